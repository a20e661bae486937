// The one record of state that all handlers of the panel share, with its start values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "extras/settings.h"
#include "platform/desktop.h"

namespace ziziz {

class Control;

inline constexpr int kKeyCount = 27;
inline constexpr int kUserListCount = 6;
inline constexpr int kListPageBufferSize = 104;

struct PanelState {
  // Identity
  std::string VersionText = "墨鼠台" ZIZIZ_VERSION;  // ZIZIZ_VERSION: the file VERSION, through CMake

  // Output hand-off
  std::string OutputText;
  std::string LastCharacter;
  std::string LastEntry;
  WindowHandle TargetWindow = 0;
  WindowHandle PreviousTargetWindow = 0;

  // Clipboard co-ordination
  int ClipboardCaptureBusy = 0;
  int PanelUsesClipboard = 0;
  int RemoteCopyPending = 0;
  int SkipNextCapture = 0;
  std::string LastCapturedClip;
  // The clipboard's sequence number when the capture last looked at it (or at the start).
  std::uint32_t LastSeenClipSequence = 0;

  // Key synthesis
  int PendingVirtualKey = 0;
  std::uint8_t PendingScanCode = 0;
  int ShiftWithKey = 0;
  int CtrlLatched = 0;

  // Target tracking
  WindowHandle PanelWindow = 0;
  WindowHandle SignalFormWindow = 0;
  WindowHandle PlacementFormWindow = 0;
  std::int64_t MouseHook = 0;
  int BannerCheckFailed = 0;
  // The screen point of the previous left-button press the hook saw (none before the first).
  std::optional<Point> LastPressPoint;

  // Pinyin grid
  std::array<Control*, kKeyCount> KeyLabels{};
  std::array<Control*, kKeyCount> TipLabels{};
  Control* HoverLabel = nullptr;
  int Level = 0;
  std::string CurrentInitial;
  std::string CurrentFinal;
  std::string SyllableFileName;
  std::array<std::string, kKeyCount> PinyinKeyCaptions{};
  std::array<std::string, kKeyCount> WubiKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyTips{};
  std::array<Control*, kUserListCount> UserLists{};
  std::array<std::string, kUserListCount> UserFileNames{};

  // Wubi
  std::array<std::string, 26> WubiFirstLevelLetters{};
  std::array<std::string, 26> WubiFirstLevelChars{};
  int WubiKeyCount = 0;
  std::string WubiCode;

  // Letter boards
  std::array<std::string, kListPageBufferSize> ListPageBuffer{};

  // Phrase library
  std::string LastPickedPhrase;
  long long MarkerPosition = 0;
  long long BufferLength = 0;

  // Extras: the one setting, the full path of the screen-saver file the tray menu opens.
  std::string ScreenSaverFile = extras::kDefaultScreenSaver;
};

}  // namespace ziziz
