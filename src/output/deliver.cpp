#include "output/deliver.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "layout/roles.h"
#include "output/state.h"
#include "output/steps.h"
#include "output/traditional.h"
#include "output/went_out.h"
#include "panel/settings.h"
#include "tracking/tracking.h"

namespace ziziz::output {
namespace {

// A key event for the target, queued. `tail` false: the key leaves the 繁 tail and prediction's
// words as they are (the caret nudge of a commit, which comes back to where it was).
void SendKey(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool down, bool tail = true) {
  panel.outbox.Post([&panel, virtualKey, scanCode, down, tail, target = panel.context.TargetWindow] {
    const bool ctrl = panel.outbox.HeldKeys().count(key::Ctrl) > 0;
    if (!SendKeyEvents(panel, {{virtualKey, scanCode, down}})) return StepResult::Done;
    if (down) {
      if (virtualKey == key::V && ctrl) panel.outbox.SetPasteSent(true);
      if (tail && virtualKey != key::Ctrl && virtualKey != key::Shift) {
        // Any key but a delivery's own paste (a Backspace takes a character off, anything else ends
        // the words before it).
        WentOut key;
        key.what = WentOut::What::Key;
        key.window = target;
        key.virtualKey = virtualKey;
        key.ctrl = ctrl;
        Tell(panel, std::move(key));
      }
    }
    return StepResult::Done;
  });
}

}  // namespace

void TraceOnce(Panel& panel, const std::string& message) {
  const std::string& trace = panel[role::kTraceLine].Text();
  if (trace.size() < message.size() || trace.compare(trace.size() - message.size(), message.size(), message) != 0)
    panel.Trace(message);
}

bool SendKeyEvents(Panel& panel, const std::vector<KeyEvent>& events) {
  auto& held = panel.outbox.HeldKeys();
  for (const KeyEvent& event : events) {
    const std::uint32_t flags =
        event.down ? win::KEYEVENTF_EXTENDEDKEY : win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY;
    if (!panel.desktop.keys.SendKeyEvent(event.virtualKey, event.scanCode, flags)) {
      // What the queue holds down stays on its record: the close lets go of it.
      TraceOnce(panel, kInputRefusedMessage);
      return false;
    }
    if (event.down)
      held[event.virtualKey] = event.scanCode;
    else
      held.erase(event.virtualKey);
  }
  return true;
}

void AfterPasteRead(Panel& panel, std::function<void()> action) {
  panel.outbox.Post([&panel, action = std::move(action), wait = WaitClock{}]() mutable {
    if (!panel.desktop.clipboard.TextTaken() && !wait.Over(panel, kAfterPasteWaitMs)) return StepResult::Wait;
    action();
    return StepResult::Done;
  });
}

void Press(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) { SendKey(panel, virtualKey, scanCode, true); }

void Release(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) { SendKey(panel, virtualKey, scanCode, false); }

void Tap(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  Press(panel, virtualKey, scanCode);
  Release(panel, virtualKey, scanCode);
}

void ActivateWindow(Panel& panel, WindowHandle window) {
  panel.outbox.Post([&panel, window, asked = false, wait = WaitClock{}]() mutable {
    if (!asked) {
      panel.desktop.activation.SetActiveWindow(window);
      panel.desktop.activation.SetForegroundWindow(window);
      asked = true;
    }
    // Keys sent before the switch lands would reach the window that is leaving: wait for it, bounded.
    const bool landed = panel.desktop.activation.ForegroundReached(window);
    return landed || wait.Over(panel, kForegroundWaitMs) ? StepResult::Done : StepResult::Wait;
  });
}

void ActivateTarget(Panel& panel) { ActivateWindow(panel, panel.context.TargetWindow); }

void ReleaseHeldKeys(Panel& panel) {
  panel.outbox.Drop();
  LetGoOfHeldKeys(panel);
}

void LetGoOfHeldKeys(Panel& panel) {
  auto& held = panel.outbox.HeldKeys();
  for (const auto& [virtualKey, scanCode] : held)
    panel.desktop.keys.SendKeyEvent(virtualKey, scanCode, win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY);
  held.clear();
  // A latch may show white with its key already up (a chord or a Shift stroke let go of it) and
  // ShiftWithKey may be 1 with no Shift down (a right-button stroke): both end released.
  State& state = StateOf(panel);
  state.CtrlLatched = 0;
  state.ShiftWithKey = 0;
  panel[role::kCtrlLatchKey].SetBackground(clSilver);
  panel[role::kShiftLatchKey].SetBackground(clSilver);
}

void SendKeyStroke(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool withShift) {
  State& state = StateOf(panel);
  state.PendingVirtualKey = virtualKey;
  state.PendingScanCode = scanCode;
  state.ShiftWithKey = withShift ? 1 : 0;
  ActivateTarget(panel);
  if (state.ShiftWithKey == 1) Press(panel, key::Shift, key::ShiftScan);
  Tap(panel, virtualKey, scanCode);
  if (state.ShiftWithKey == 1) Release(panel, key::Shift, key::ShiftScan);
}

void SendCtrlChord(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  Press(panel, key::Ctrl, key::CtrlScan);
  Tap(panel, virtualKey, scanCode);
  Release(panel, key::Ctrl, key::CtrlScan);
}

bool DeliversToTarget(Panel& panel) { return StateOf(panel).DeliverToTarget; }

void SetDeliverToTarget(Panel& panel, bool on) {
  StateOf(panel).DeliverToTarget = on;
  panel[role::kCommitSwitch].SetChecked(on);
}

void SetReadyText(Panel& panel, const std::string& text) { StateOf(panel).ReadyText = text; }

const std::string& ReadyText(Panel& panel) { return StateOf(panel).ReadyText; }

namespace {

// Window classes whose programs take characters typed as VK_PACKET wrongly or not at all; they
// always get the clipboard and Ctrl+V.
// - ConsoleWindowClass (the console host) and CASCADIA_HOSTING_WINDOW_CLASS (Windows Terminal): the
//   characters arrive as other characters (microsoft/terminal issue 12977: "，：" come out as "翿";
//   the console's cooked read and the terminal's win32 input mode).
// - TscShellContainerClass (Remote Desktop Connection): the remote session takes keyboard input as
//   scan codes (MS-RDPBCGR 2.2.8.1.1.3.1.1.1), so typed characters injected on this side are lost.
constexpr const char* kNoTypedCharacters[] = {
    "ConsoleWindowClass",
    "CASCADIA_HOSTING_WINDOW_CLASS",
    "TscShellContainerClass",
};

// The text of a delivery that could not go out stays with the user: at the end of the text window,
// from where 发送 can take it later.
void KeepInTextWindow(Panel& panel, const Outgoing& outgoing) {
  if (outgoing.fromTextWindow) return;
  Control& memo = panel[role::kTextWindow];
  memo.SetText(memo.Text() + outgoing.text);
}

// Tells those who follow the target what went in: the 繁 tail, prediction and learning.
void TellDelivered(Panel& panel, WindowHandle target, const Outgoing& outgoing) {
  WentOut text;
  text.what = WentOut::What::Text;
  text.window = target;
  text.text = outgoing.text;
  text.how = outgoing.how;
  Tell(panel, std::move(text));
}

void Forget(State::ClipboardLoan& loan) {
  loan.active = false;
  loan.copy.reset();
  loan.clear = false;
}

// Inside an open clipboard, just before the panel's text goes on: what the user had is kept, unless
// a copy is kept already for a delivery whose text is still there (a burst of deliveries keeps the
// one copy the user made).
void Borrow(Panel& panel) {
  ClipboardService& clipboard = panel.desktop.clipboard;
  State::ClipboardLoan& loan = StateOf(panel).Loan;
  const std::uint32_t sequence = clipboard.SequenceNumber();
  if (loan.active && loan.ownSequence == sequence) return;
  // Someone wrote since the panel's last text: that newer copy is the one to keep.
  Forget(loan);
  loan.active = true;
  // The panel's own text from before (its copy could not be put back): nothing to give back.
  if (loan.ownSequence == sequence) return;
  if (IsPrivateClip(clipboard)) {
    loan.clear = true;
    return;
  }
  loan.copy = clipboard.Keep();
  const std::vector<std::string> missed = loan.copy->Missed();
  if (missed.empty()) return;
  std::string names;
  for (const std::string& name : missed) names += (names.empty() ? "" : " ") + name;
  TraceOnce(panel, kFormatsNotKeptMessage + names);
}

// One try at giving the user's copy back; true once it is over (given back, or not to be).
bool TryGiveBack(Panel& panel, bool waitForRead) {
  State::ClipboardLoan& loan = StateOf(panel).Loan;
  if (!loan.active) return true;
  ClipboardService& clipboard = panel.desktop.clipboard;
  // A newer copy always wins: another program wrote since the panel's text went on.
  if (clipboard.SequenceNumber() != loan.ownSequence) {
    Forget(loan);
    return true;
  }
  const std::int64_t now = panel.desktop.app.NowMs();
  if (waitForRead && !clipboard.TextTaken()) {
    if (loan.readSince < 0) loan.readSince = now;
    if (now - loan.readSince < kPasteReadWaitMs) return false;
  }
  if (!clipboard.Open()) {
    if (loan.heldSince < 0) loan.heldSince = now;
    if (now - loan.heldSince < kGiveBackHeldWaitMs) return false;
    TraceOnce(panel, kGiveBackFailedMessage);
    Forget(loan);
    return true;
  }
  // Looked at again inside: another program may have written just before the panel opened it.
  if (clipboard.SequenceNumber() == loan.ownSequence) {
    if (loan.copy)
      clipboard.PutBack(*loan.copy);
    else if (loan.clear)
      clipboard.Empty();
  }
  clipboard.Close();
  Forget(loan);
  return true;
}

void ScheduleGiveBack(Panel& panel) {
  State::ClipboardLoan& loan = StateOf(panel).Loan;
  loan.readSince = loan.heldSince = -1;
  if (loan.scheduled) return;
  loan.scheduled = true;
  panel.outbox.Background([&panel] {
    State::ClipboardLoan& loan = StateOf(panel).Loan;
    // While the next delivery's text waits to go on, the copy stays kept for it.
    if (panel.outbox.Waiting(kClipboardWriteTag) > 0) return false;
    if (!TryGiveBack(panel, true)) return false;
    loan.scheduled = false;
    return true;
  });
}

// The clipboard write of a delivery: it waits until the target has read the text before (bounded),
// and while another program holds the clipboard; a clipboard that stays held drops the delivery.
void PostClipboardWrite(Panel& panel, WindowHandle target, const Outgoing& outgoing) {
  panel.outbox.Post(
      [&panel, target, outgoing, read = WaitClock{}, open = WaitClock{}]() mutable {
        ClipboardService& clipboard = panel.desktop.clipboard;
        if (panel.outbox.PasteSent() && !clipboard.TextTaken() && !read.Over(panel, kPasteReadWaitMs))
          return StepResult::Wait;
        if (!clipboard.Open()) {
          // The target may hold the clipboard while it pastes the text before: ask again at later
          // pumps, the panel going on meanwhile, and give up only when it stays held.
          if (!open.Over(panel, kClipboardOpenWaitMs)) return StepResult::Wait;
          TraceOnce(panel, kClipboardWriteFailedMessage);
          return StepResult::Abandon;
        }
        Borrow(panel);
        clipboard.SetText(ConvertedFor(panel, target, outgoing.text, outgoing.how));
        clipboard.Close();
        // Read after the close: closing may move the number on again (the system adds the formats it
        // makes from the text).
        StateOf(panel).Loan.ownSequence = clipboard.SequenceNumber();
        panel.outbox.SetPasteSent(false);
        ScheduleGiveBack(panel);
        return StepResult::Done;
      },
      kClipboardWriteTag);
}

// Ctrl+V, and what went out told once its keys are up again.
void PostPaste(Panel& panel, WindowHandle target, const Outgoing& outgoing) {
  panel.outbox.Post([&panel, target, outgoing] {
    const bool pasted = SendKeyEvents(panel, {{key::Ctrl, key::CtrlScan, true}, {key::V, key::VScan, true}});
    if (pasted) panel.outbox.SetPasteSent(true);
    // Both releases, each on its own, whatever went down: no key stays down.
    SendKeyEvents(panel, {{key::V, key::VScan, false}});
    SendKeyEvents(panel, {{key::Ctrl, key::CtrlScan, false}});
    if (pasted) TellDelivered(panel, target, outgoing);
    return StepResult::Done;
  });
}

// The text typed as characters. A batch the system took only in part: the keys are let go of, the
// trace line says so, and the text stays in the text window.
void PostTyping(Panel& panel, WindowHandle target, const Outgoing& outgoing) {
  panel.outbox.Post([&panel, target, outgoing] {
    const KeyInput::Typed typed =
        panel.desktop.keys.TypeText(ConvertedFor(panel, target, outgoing.text, outgoing.how));
    if (typed.sent < typed.asked) {
      LetGoOfHeldKeys(panel);
      TraceOnce(panel, kTypingCutShortMessage);
      KeepInTextWindow(panel, outgoing);
      // What went in is not known to the character: the words before end here.
      WentOut end;
      end.what = WentOut::What::Key;
      end.window = target;
      end.virtualKey = key::Enter;
      Tell(panel, std::move(end));
      return StepResult::Abandon;
    }
    TellDelivered(panel, target, outgoing);
    return StepResult::Done;
  });
}

bool ListOrCombo(const std::string& className) { return className == "SysListView32" || className == "ComboBox"; }

}  // namespace

bool TakesNoTypedCharacters(const std::string& className) {
  return std::any_of(std::begin(kNoTypedCharacters), std::end(kNoTypedCharacters),
                     [&](const char* name) { return className == name; });
}

bool IsPrivateClip(ClipboardService& clipboard) {
  if (clipboard.HasFormat(kExcludeFromMonitorFormat) || clipboard.HasFormat(kViewerIgnoreFormat)) return true;
  if (!clipboard.HasFormat(kHistoryFormat)) return false;
  const std::optional<std::uint32_t> history = clipboard.FormatNumber(kHistoryFormat);
  return !history || *history == 0;
}

bool Deliver(Panel& panel, const Outgoing& outgoing) {
  WindowService& windows = panel.desktop.windows;
  if (outgoing.target == TargetFrom::Announced) {
    const std::optional<WindowHandle> announced = tracking::AnnouncedTarget(panel);
    if (!announced) return false;
    if (panel.context.TargetWindow != *announced) tracking::WakeTargetPoll(panel);  // the status line follows
    panel.context.TargetWindow = *announced;
    if (panel.context.TargetWindow <= 0) return false;
  }
  const WindowHandle target = panel.context.TargetWindow;
  if (target > 0 && windows.Elevated(target)) {
    TraceOnce(panel, kElevatedTargetMessage);
    panel.desktop.feedback.Beep();
    KeepInTextWindow(panel, outgoing);
    return false;
  }
  State& state = StateOf(panel);
  state.LastDelivered = outgoing;
  panel.outbox.BeginDelivery();

  // List views and combo boxes take a paste only after the caret has moved once.
  const WindowHandle child = windows.GetTopWindow(target);
  const std::string childClass = child ? windows.GetClassName(child, kClassNameLength) : std::string();
  auto typesCharacters = [&] {
    const WindowHandle top = windows.TopLevelOf(target);
    return !TakesNoTypedCharacters(windows.GetClassName(target, kClassNameLength)) &&
           !TakesNoTypedCharacters(top ? windows.GetClassName(top, kClassNameLength) : std::string());
  };
  const bool typed = state.DirectTyping && typesCharacters();

  ActivateTarget(panel);
  if (!typed && ListOrCombo(childClass)) {
    // The caret comes back to where it was: the 繁 tail and prediction's words stay as they are.
    panel.outbox.Post([&panel, scan = state.PendingScanCode] {
      SendKeyEvents(panel, {{key::Left, scan, true}, {key::Left, scan, false}, {key::Right, key::RightScan, true},
                            {key::Right, key::RightScan, false}});
      return StepResult::Done;
    });
  }
  // A text that replaces the character entered just before: its Backspace first, once the text is
  // on the clipboard (a write that fails takes nothing away).
  auto backspace = [&] {
    if (outgoing.how != Delivery::ReplacesLast) return;
    state.PendingVirtualKey = key::Backspace;
    state.PendingScanCode = key::BackspaceScan;
    state.ShiftWithKey = 0;
    Tap(panel, key::Backspace, key::BackspaceScan);
  };
  if (typed) {
    backspace();
    PostTyping(panel, target, outgoing);
  } else {
    PostClipboardWrite(panel, target, outgoing);
    backspace();
    PostPaste(panel, target, outgoing);
  }
  return true;
}

void CommitText(Panel& panel, const std::string& text) {
  SetReadyText(panel, text);
  if (!Deliver(panel, {text})) return;
  // Those who follow a commit: the Wubi grid starts again at its first level, the phrase grids are
  // filtered once the target has read the text.
  WentOut committed;
  committed.what = WentOut::What::Committed;
  committed.window = panel.context.TargetWindow;
  committed.text = text;
  Tell(panel, std::move(committed));
}

const std::optional<Outgoing>& LastDelivery(Panel& panel) { return StateOf(panel).LastDelivered; }

void SetDirectTyping(Panel& panel, bool on) {
  StateOf(panel).DirectTyping = on;
  panel[role::kDirectTypingKey].SetBackground(on ? clLime : clSilver);
  panel[role::kDirectTypingMenuItem].SetChecked(on);
  PanelSettings& settings = SettingsOf(panel);
  if (settings.direct != on) {
    settings.direct = on;
    SaveSettings(panel);
  }
}

bool DirectTypingOn(Panel& panel) { return StateOf(panel).DirectTyping; }

void PostGiveBack(Panel& panel) {
  // Waits as a paste waits for the read before it (kPasteReadWaitMs) and for a held clipboard
  // (kClipboardOpenWaitMs); after that the keys go on, and the copy comes back in the background as
  // soon as it can.
  panel.outbox.Post([&panel, open = WaitClock{}]() mutable {
    if (TryGiveBack(panel, true)) return StepResult::Done;
    const bool held = StateOf(panel).Loan.heldSince >= 0;
    return held && open.Over(panel, kClipboardOpenWaitMs) ? StepResult::Done : StepResult::Wait;
  });
}

void GiveBackNow(Panel& panel) {
  // No read to wait for any more; the platform's retries are all the time there is.
  State::ClipboardLoan& loan = StateOf(panel).Loan;
  if (!loan.active) return;
  loan.heldSince = panel.desktop.app.NowMs() - kGiveBackHeldWaitMs;
  TryGiveBack(panel, false);
}

}  // namespace ziziz::output
