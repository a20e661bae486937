// Every control of the panel form that the logic works with, by what it is to the logic. The names
// are the designer names of the control table (layout.cpp); the logic never spells one itself, so a
// mistyped role does not compile. Which handler each event runs: docs/CONTROLS.md.
#pragma once

#include <array>
#include <string_view>

namespace ziziz {

// A control of the panel form, named by its role.
struct ControlId {
  std::string_view name;
};

namespace role {

// The form itself.
inline constexpr ControlId kForm{"mipForm1"};

// The 27-key grid: the keys l1..l27, the tips tip0..tip26 under them.
inline constexpr int kKeyCount = 27;
inline constexpr std::array<ControlId, kKeyCount> kKeys{{
    {"l1"}, {"l2"}, {"l3"}, {"l4"}, {"l5"}, {"l6"}, {"l7"}, {"l8"}, {"l9"}, {"l10"}, {"l11"}, {"l12"}, {"l13"}, {"l14"},
    {"l15"}, {"l16"}, {"l17"}, {"l18"}, {"l19"}, {"l20"}, {"l21"}, {"l22"}, {"l23"}, {"l24"}, {"l25"}, {"l26"}, {"l27"}}};
inline constexpr std::array<ControlId, kKeyCount> kTips{{
    {"tip0"}, {"tip1"}, {"tip2"}, {"tip3"}, {"tip4"}, {"tip5"}, {"tip6"}, {"tip7"}, {"tip8"}, {"tip9"},
    {"tip10"}, {"tip11"}, {"tip12"}, {"tip13"}, {"tip14"}, {"tip15"}, {"tip16"}, {"tip17"}, {"tip18"},
    {"tip19"}, {"tip20"}, {"tip21"}, {"tip22"}, {"tip23"}, {"tip24"}, {"tip25"}, {"tip26"}}};
// The two keys of the bottom row that carry no Wubi root (z and the apostrophe key).
inline constexpr ControlId kKeyZ = kKeys[19];
inline constexpr ControlId kKeyApostrophe = kKeys[26];

// The six user lists ListB0..ListB5 (user0.txt .. user5.txt); ListB0 also holds a level file's lines.
inline constexpr int kUserListCount = 6;
inline constexpr std::array<ControlId, kUserListCount> kUserLists{
    {{"ListB0"}, {"ListB1"}, {"ListB2"}, {"ListB3"}, {"ListB4"}, {"ListB5"}}};

// Modes: "中" / "英" (English while the second is checked) and the pinyin/Wubi switch, whose
// caption names the mode a click switches to; Alt+K presses the switch.
inline constexpr ControlId kChineseModeButton{"RadioButton1"};
inline constexpr ControlId kEnglishModeButton{"RadioButton2"};
inline constexpr ControlId kModeSwitch{"Panel15"};
inline constexpr ControlId kModeSwitchButton{"Button8"};

// Output: "外部" (while checked, what is entered goes out to the target), the key whose click
// delivers the text to the target, the Enter and Backspace keys of the editing block.
inline constexpr ControlId kCommitSwitch{"CheckBox2"};
inline constexpr ControlId kCommitKey{"Panel2"};
inline constexpr ControlId kCtrlLatchKey{"Panel44"};
inline constexpr ControlId kShiftLatchKey{"Panel45"};
// 繁 output (traditional characters to the target): the check box beside 中/英 and the tray menu's
// item; both show the mode.
inline constexpr ControlId kTraditionalSwitch{"CheckBox3"};
inline constexpr ControlId kTraditionalMenuItem{"Traditional1"};

// Dwell clicking and zoom: the dwell key (on and off), the key that makes the next dwell a right
// click, the key that makes the next dwell outside the panel choose the target window (each shows
// by its colour what it has on), and the tray menu's dwell item, dwell times and zooms.
inline constexpr ControlId kDwellKey{"Panel63"};
inline constexpr ControlId kDwellRightKey{"Panel64"};
inline constexpr ControlId kChooseWindowKey{"Panel65"};
inline constexpr ControlId kDwellMenuItem{"Dwell1"};
inline constexpr std::array<ControlId, 6> kDwellTimeMenuItems{
    {{"DwellTime1"}, {"DwellTime2"}, {"DwellTime3"}, {"DwellTime4"}, {"DwellTime5"}, {"DwellTime6"}}};
inline constexpr std::array<int, 6> kDwellTimeChoicesMs{300, 500, 800, 1200, 2000, 3000};
inline constexpr std::array<ControlId, 6> kZoomMenuItems{
    {{"Zoom1"}, {"Zoom2"}, {"Zoom3"}, {"Zoom4"}, {"Zoom5"}, {"Zoom6"}}};

// The panel's own menu (its key, its two lists, each row a command of the tray menu) and the key
// that pauses dwell clicking.
inline constexpr ControlId kPanelMenuKey{"Panel70"};
inline constexpr std::array<ControlId, 2> kPanelMenuLists{{{"ListBox20"}, {"ListBox21"}}};
inline constexpr ControlId kDwellPauseKey{"Panel71"};

// Switch scanning: the tray's items for scanning on and off and for two-switch mode (checked while
// on), and those that go on to the next switch and the next interval (their captions name the one
// in use). The switches are virtual-key codes: the keys F12, F11, Space, Enter, and the mouse's
// middle, right and two side buttons (pressed anywhere: a switch interface often sends a click; the
// left button never, it would take every click of the pointer, the panel's own too). In two-switch
// mode the switch beside the chosen one in this list (F12 and F11, Space and Enter, the middle and
// the right button, the two side buttons) steps.
inline constexpr ControlId kScanMenuItem{"Scan1"};
inline constexpr ControlId kTwoSwitchMenuItem{"ScanTwo1"};
inline constexpr ControlId kScanKeyMenuItem{"ScanKey1"};
inline constexpr ControlId kScanTimeMenuItem{"ScanTime1"};
inline constexpr std::array<int, 8> kScanKeyChoices{0x7B, 0x7A, 0x20, 0x0D, 0x04, 0x02, 0x05, 0x06};
inline constexpr std::array<std::string_view, 8> kScanKeyNames{"F12",      "F11",      "空格",      "回车",
                                                               "鼠标中键", "鼠标右键", "鼠标侧键1", "鼠标侧键2"};
inline constexpr std::array<int, 6> kScanTimeChoicesMs{300, 500, 1000, 1500, 2000, 3000};

// Prediction (预测): the check box beside 繁's row, the tray menu's item (both show it) and the tray's
// item that empties what the panel learnt.
inline constexpr ControlId kPredictionSwitch{"CheckBox4"};
inline constexpr ControlId kPredictionMenuItem{"Predict1"};
inline constexpr ControlId kClearLearningMenuItem{"ClearLearning1"};

// Direct typing (直接输入): the key 直 between 英 and 繁 and the tray menu's item (both show it).
inline constexpr ControlId kDirectTypingKey{"Panel66"};
inline constexpr ControlId kDirectTypingMenuItem{"Direct1"};

// The panel that holds the others: a press on it does nothing.
inline constexpr ControlId kBackground{"Panel53"};

// The text window, the trace line, the status line.
inline constexpr ControlId kTextWindow{"Memo3"};
inline constexpr ControlId kTraceLine{"Edit3"};
inline constexpr ControlId kStatusLine{"Edit8"};

// The phrase library: the hidden buffer (picked text, marker, pending text), the refilter button,
// the phrase grid the user works with and the one beneath it, the focus flag, the sentence key
// (its click delivers a picked phrase; the lists trace what they enter while its font is blue), and
// the hidden button that adds a picked phrase to the table.
inline constexpr ControlId kAssociationBuffer{"Memo1"};
inline constexpr ControlId kRefilterButton{"Button5"};
inline constexpr ControlId kPhraseGrid{"DBGrid2"};
inline constexpr ControlId kEntryGrid{"DBGrid1"};
inline constexpr ControlId kFocusFlag{"CheckBox1"};
inline constexpr ControlId kSentenceKey{"Panel22"};
inline constexpr ControlId kLearnPhraseButton{"Button6"};
// The prediction strip: grids below the panel that list the phrase grid's rows after those it shows
// whole, in sight while prediction is on.
inline constexpr std::array<ControlId, 4> kPredictionStrip{
    ControlId{"DBGrid3"}, ControlId{"DBGrid4"}, ControlId{"DBGrid5"}, ControlId{"DBGrid6"}};

// The sentence list, the Wubi candidate list, the Wubi user list.
inline constexpr ControlId kSentenceList{"ListBox1"};
inline constexpr ControlId kCandidateList{"ListBox2"};
inline constexpr ControlId kWubiUserList{"ListBox3"};

// Wubi: the frame of the key picture and the picture (the roots of the key under the pointer), the
// label naming the list the keyboard loaded last, the hidden edit whose key handler is a keyboard step.
inline constexpr ControlId kKeyPictureFrame{"Panel16"};
inline constexpr ControlId kKeyPicture{"Image4"};
inline constexpr ControlId kListNameLabel{"Label1"};
inline constexpr ControlId kKeyStepEdit{"Edit5"};

// Placement: the key that switches between fixed and following placement; the hidden edit whose
// click closes the panel.
inline constexpr ControlId kPlacementKey{"Panel14"};
inline constexpr ControlId kCloseEdit{"Edit2"};
// The hidden button whose click installs the mouse hook.
inline constexpr ControlId kHookButton{"Button2"};

// Timers: the one that takes up the panel caption signal (started by the hook's install), the
// clipboard capture, the target poll.
inline constexpr ControlId kSignalTimer{"Timer1"};
inline constexpr ControlId kCaptureTimer{"Timer2"};
inline constexpr ControlId kPollTimer{"Timer6"};
// The save timer of the user's lists (panel/user_files.h).
inline constexpr ControlId kSaveTimer{"SaveTimer"};
// Runs the output queue while something in it waits (off while it is empty).
inline constexpr ControlId kOutboxTimer{"OutboxTimer"};

// The banner movie; the tray icon, its menu and its images.
inline constexpr ControlId kMoviePlayer{"ShockwaveFlash1"};
inline constexpr ControlId kTrayIcon{"TrayComp1"};
inline constexpr ControlId kTrayMenu{"PopupMenu1"};
inline constexpr ControlId kTrayImages{"ImageList1"};

}  // namespace role
}  // namespace ziziz
