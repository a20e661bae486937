// The smart clipboard: twenty times a second a new text on the system clipboard is taken into the
// panel's text window (and, when long enough, the sentence list) and removed from the clipboard.
#pragma once

#include <string>

#include "shell/panel.h"

namespace ziziz::library {

// The capture timer, and the key whose mouse press switches it.
inline constexpr const char* kCaptureTimer = "Timer2";
// Captured texts longer than this many bytes also become a line of the sentence list.
inline constexpr long long kShortCapture = 6;

// One capture tick (Timer2Timer). A clipboard that another program holds ends the tick without a
// capture and without a message; ClipboardCaptureBusy is 0 again on every way out.
void CaptureClipboard(Panel& panel);

// Button9MouseDown: the left button switches the capture on, any other button off.
void SwitchCapture(Panel& panel, MouseButton button);

// For boards that enter their text through the capture (ListBox6): puts text on the clipboard,
// clears PanelUsesClipboard so that the next tick takes it into the text window, and makes the
// panel the active and foreground window. Throws ClipboardError when the clipboard stays held.
void HandToCapture(Panel& panel, const std::string& text);

// The start: what the clipboard holds now was there before the panel and is never captured.
void IgnoreCurrentClip(Panel& panel);

void RegisterClipboardCaptureHandlers(HandlerTable& table);

}  // namespace ziziz::library
