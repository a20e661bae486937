// The controls of the panel form that Wubi entry works with, by role.
#pragma once

namespace ziziz::wubi {

// The pinyin/Wubi switch; its caption names the mode a click switches to.
inline constexpr const char* kModeSwitch = "Panel15";
inline constexpr const char* kModeSwitchToWubi = "五笔";    // shown in pinyin mode
inline constexpr const char* kModeSwitchToPinyin = "拼音";  // shown in Wubi mode
// The Alt+K button, which presses the switch.
inline constexpr const char* kModeSwitchButton = "Button8";
// The Wubi candidate list beside the phrase grid: shown in Wubi mode, never filled.
inline constexpr const char* kCandidateList = "ListBox2";
// The frame of the key picture and the picture itself (the roots of the key under the pointer).
inline constexpr const char* kKeyPictureFrame = "Panel16";
inline constexpr const char* kKeyPicture = "Image4";
// Names the Wubi list the keyboard loaded last.
inline constexpr const char* kListNameLabel = "Label1";
// The hidden edit whose key handler is the Wubi keyboard step.
inline constexpr const char* kKeyStepEdit = "Edit5";

}  // namespace ziziz::wubi
