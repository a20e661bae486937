// The controls the boards address by designer name, by what they are to the boards.
#pragma once

namespace ziziz::boards {

// The mode buttons "中" and "英"; English mode is on while the second is checked.
inline constexpr const char* kChineseModeButton = "RadioButton1";
inline constexpr const char* kEnglishModeButton = "RadioButton2";
// "外部": while checked, what a board enters goes out to the target window.
inline constexpr const char* kCommitSwitch = "CheckBox2";
// Its click action delivers OutputText to the target window.
inline constexpr const char* kCommitKey = "Panel2";
// The sentence key; the lists trace what they enter while its font is blue.
inline constexpr const char* kSentenceKey = "Panel22";
// The trace line.
inline constexpr const char* kTraceLine = "Edit3";
// The first two user lists, whose order a syllable opened from them changes.
inline constexpr const char* kFirstUserList = "ListB0";
inline constexpr const char* kSecondUserList = "ListB1";
inline constexpr const char* kThirdUserList = "ListB2";

}  // namespace ziziz::boards
