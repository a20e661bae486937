// The way out to the target window, for every key and every text: the keys (each queued, each let go
// of), the activation, and the one way a finished text goes out: the target, one activation, the 繁
// conversion, the text itself (on the clipboard with a Ctrl+V, or typed as characters), and what
// went out told to those who follow it. The clipboard is only borrowed: what the user had copied is
// kept before the panel writes its text and put back once the target has read the paste.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "panel/panel.h"

namespace ziziz::output {

// Key codes (virtual key / scan code).
namespace key {
inline constexpr std::uint8_t Ctrl = 0x11, CtrlScan = 0x1D, CtrlPasteScan = 0x30;
inline constexpr std::uint8_t Shift = 0x10, ShiftScan = 0x2A;
inline constexpr std::uint8_t V = 0x56, VScan = 0x2F, VPasteScan = 0x30;
inline constexpr std::uint8_t Enter = 0x0D, EnterScan = 0x1C;
inline constexpr std::uint8_t Backspace = 0x08, BackspaceScan = 0x0E;
inline constexpr std::uint8_t Left = 0x25, Right = 0x27, RightScan = 0x4D;
}  // namespace key

// The longest window class name read.
inline constexpr int kClassNameLength = 30;

// On the trace line when a delivery could not put its text on the clipboard: nothing was pasted.
inline constexpr const char* kClipboardWriteFailedMessage = "剪贴板被其他程序占用,文字未送出";
// How long a paste waits for the target to read the one before it, and keys for a foreground switch.
inline constexpr std::int64_t kPasteReadWaitMs = 1000;
inline constexpr std::int64_t kForegroundWaitMs = 200;
// How long a clipboard write asks again, between other work, while another program holds the clipboard.
inline constexpr std::int64_t kClipboardOpenWaitMs = 500;
// How long the work that follows a paste waits for the target to read the text.
inline constexpr std::int64_t kAfterPasteWaitMs = 30;
// On the trace line when the system refuses synthesized keys (a target window of higher integrity).
inline constexpr const char* kInputRefusedMessage = "系统拒绝了模拟按键,文字未送到目标窗口";

// One key event, queued: a press carries the extended-key bit, the release carries it too, so that
// the system lets go of the very key it pressed (an extended Ctrl is the right Ctrl).
void Press(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);
void Release(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);
void Tap(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);  // press, then release

// Queues work that follows a paste (the phrase association): it runs once the target has read the
// text, or after kAfterPasteWaitMs, so that the target's request is answered before it.
void AfterPasteRead(Panel& panel, std::function<void()> action);

// SetActiveWindow, then SetForegroundWindow, on TargetWindow; results are not examined. What is
// queued after it waits until the switch has landed, at most kForegroundWaitMs.
void ActivateTarget(Panel& panel);
void ActivateWindow(Panel& panel, WindowHandle window);

// Lets go of every key the panel holds down (the Ctrl and Shift latches, a chord cut short) and
// forgets what still waits to be sent; both latches show released, whichever way their keys went
// up. The close and the end of the session run it: no key stays down for the desktop.
void ReleaseHeldKeys(Panel& panel);
// The same without forgetting what waits (a batch of keys the system took only in part).
void LetGoOfHeldKeys(Panel& panel);

// Remembers the key as the pending key, activates the target and strokes the key, wrapped
// in Shift when withShift is set.
void SendKeyStroke(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool withShift);

// Ctrl + key; activates nothing.
void SendCtrlChord(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);

// Whether entries go to the target window (the 外部 check box), and the switch the box's click runs.
bool DeliversToTarget(Panel& panel);
void SetDeliverToTarget(Panel& panel, bool on);

// The text the commit key (Panel2) enters: the one committed or made ready last (a level's
// character, a Wubi candidate, an entry kept in the panel). A space at the grid's top level enters
// it again; the trace line of some boards shows it as the previous output.
void SetReadyText(Panel& panel, const std::string& text);
const std::string& ReadyText(Panel& panel);

// Makes the text ready and delivers it to the announced target (output/deliver.h); a queued
// delivery is told to those who follow a commit (output/went_out.h: in Wubi mode the Wubi grid
// starts again at its first level, and once the target has read the text the phrase grids are
// filtered again). The commit key (Panel2) commits the ready text.
void CommitText(Panel& panel, const std::string& text);

// How a delivery stands to the text the panel delivered before it: it follows it, or it replaces
// its last character (a phrase picked after the character it starts with: Backspace first).
enum class Delivery { Follows, ReplacesLast };

// Which window a delivery goes to: the one the hook announced last (read from the signal caption
// now), or the current target as the poll left it (发送).
enum class TargetFrom { Announced, Current };

struct Outgoing {
  std::string text;  // as the panel entered it (simplified, GBK)
  Delivery how = Delivery::Follows;
  TargetFrom target = TargetFrom::Announced;
  // The text comes from the panel's own text window (发送): a delivery that cannot go out leaves it
  // there and adds nothing to it.
  bool fromTextWindow = false;
};

// On the trace line (and with a beep) when the target runs with higher rights than the panel: the
// system would drop the keys and the paste without a word, so nothing is sent.
inline constexpr const char* kElevatedTargetMessage = "目标窗口以管理员身份运行，无法输入；请以管理员身份运行本程序";
// On the trace line when the system took only part of a typed text.
inline constexpr const char* kTypingCutShortMessage = "直接输入未能全部送出,文字留在文本窗口";
// On the trace line when the user's copy could not be put back (another program kept the clipboard).
inline constexpr const char* kGiveBackFailedMessage = "剪贴板被其他程序占用,原来复制的内容未能放回";
// On the trace line, followed by their names, when some formats of the user's copy cannot be kept.
inline constexpr const char* kFormatsNotKeptMessage = "剪贴板的这些格式无法保留:";
// How long the give-back asks again while another program holds the clipboard.
inline constexpr std::int64_t kGiveBackHeldWaitMs = 5000;

// Queues the delivery. False when nothing was queued: no target announced, a target of 0 or less,
// or a target the panel cannot reach (then said, and the text kept in the text window).
bool Deliver(Panel& panel, const Outgoing& outgoing);

// The delivery that went out last, for the repeat key; none before the first.
const std::optional<Outgoing>& LastDelivery(Panel& panel);

// Direct typing (直接输入): every delivery typed as characters instead of pasted, except into the
// windows that take no typed characters (TakesNoTypedCharacters). Off at the start; kept in the
// settings. The switch shows on the key 直 and the tray item.
void SetDirectTyping(Panel& panel, bool on);
bool DirectTypingOn(Panel& panel);
// Window classes known to take characters typed this way wrongly or not at all.
bool TakesNoTypedCharacters(const std::string& className);

// A copy on the clipboard that its program marked as private (a password manager's): the panel
// neither captures it nor keeps a copy of it. A history flag that cannot be read counts as private.
bool IsPrivateClip(ClipboardService& clipboard);

// Queues a step after which the user's copy is back on the clipboard (before the paste key's
// Ctrl+V, so that it pastes what the user has; before the copy and cut keys, so that the target's
// copy is never overwritten).
void PostGiveBack(Panel& panel);
// The close: the user's copy is put back at once if it is still due.
void GiveBackNow(Panel& panel);

}  // namespace ziziz::output
