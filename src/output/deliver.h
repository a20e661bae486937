// The one way a finished text goes out to the target window: the target, one activation, the 繁
// conversion, the text itself (on the clipboard with a Ctrl+V, or typed as characters), and what
// went out told to those who follow it. The clipboard is only borrowed: what the user had copied is
// kept before the panel writes its text and put back once the target has read the paste.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "panel/panel.h"

namespace ziziz::output {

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
