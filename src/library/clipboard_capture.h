// The smart clipboard: at each tick of its timer (which the Windows view runs when the clipboard
// changes, and once a second) a text another program put on the system clipboard is taken into the
// panel's text window (and, when long enough, the sentence list). The clipboard is left as it is: the
// text, and every other format with it, stays for the user to paste.
#pragma once

#include <string>

#include "output/went_out.h"
#include "panel/panel.h"

namespace ziziz::library {

// Captured texts longer than this many bytes also become a line of the sentence list.
inline constexpr long long kShortCapture = 6;

// What others ask and tell the capture:
// - whether a tick is at work now (an entry made meanwhile is dropped);
bool CaptureBusy(Panel& panel);
// - the panel enters text (on: the capture keeps off the clipboard) or has stopped using it;
void SetPanelUsesClipboard(Panel& panel, bool on);
bool PanelUsesClipboard(Panel& panel);
// - the clip taken last is forgotten: the same text may be taken again;
void ForgetLastCapture(Panel& panel);
const std::string& LastCapture(Panel& panel);
// - whether keys asked of the target that use the clipboard are still on their way;
bool TargetClipboardPending(Panel& panel);
// - whether the next clip is passed over, and that it is to be (a phrase's own text, once it is on
//   the clipboard);
bool SkipsNextClip(Panel& panel);
void PassOverNextClip(Panel& panel);
// - what went out (the shell subscribes it): keys that use the clipboard keep the capture off
//   until they have gone out, and a copy asked of the target ends the panel's own use.
void CaptureFollowsWentOut(Panel& panel, const output::WentOut& wentOut);

// One capture tick (Timer2Timer). A clip is looked at once, when the clipboard's sequence number
// has changed since the last look; an unchanged number ends the tick without opening the
// clipboard. Never captured: the panel's own clips, private clips, text the panel's code page
// cannot hold exactly. A clipboard that another program holds ends the tick without a capture and
// without a message (a later tick looks again); ClipboardCaptureBusy is 0 again on every way out.
void CaptureClipboard(Panel& panel);

// Button9MouseDown: the left button switches the capture on, any other button off.
void SwitchCapture(Panel& panel, MouseButton button);

// For boards that enter their text through the capture (ListBox6): the text goes into the text
// window (and the sentence list) as a capture would take it; the clipboard is not touched.
// The panel's use of the clipboard ends and the panel becomes the active and foreground window.
void HandToCapture(Panel& panel, const std::string& text);

// The start: what the clipboard holds now was there before the panel and is never captured.
void IgnoreCurrentClip(Panel& panel);

void RegisterClipboardCaptureHandlers(HandlerTable& table);

}  // namespace ziziz::library
