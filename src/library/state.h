// What the phrase library keeps between events: the last entries the association filters on, and
// the clipboard capture's memory of the clips it saw.
#pragma once

#include <cstdint>
#include <string>

#include "panel/panel.h"

namespace ziziz::library {

struct AssociationState {
  // The character and the piece of text entered last: the phrase grids are filtered on them.
  std::string LastCharacter;
  std::string LastEntry;
  std::string LastPickedPhrase;
  long long MarkerPosition = 0;
  long long BufferLength = 0;
};

// The capture's own (library/clipboard_capture.h): others ask and tell it through its functions.
struct CaptureState {
  // 1 while a capture tick works: entries wait.
  int ClipboardCaptureBusy = 0;
  // Set by every handler that enters text (the capture then keeps off the clipboard); keys asked of
  // the target that use the clipboard are on their way; the one clip the capture is to pass over.
  int PanelUsesClipboard = 0;
  int RemoteCopyPending = 0;
  int SkipNextCapture = 0;
  // The clip taken last.
  std::string LastCapturedClip;
  // The clipboard's sequence number when the capture last looked at it (or at the start).
  std::uint32_t LastSeenClipSequence = 0;
};

inline AssociationState& AssociationOf(Panel& panel) { return panel.Get<AssociationState>(); }
inline CaptureState& CaptureOf(Panel& panel) { return panel.Get<CaptureState>(); }

}  // namespace ziziz::library
