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

struct CaptureState {
  // 1 while a capture tick works: entries wait.
  int ClipboardCaptureBusy = 0;
  // The clip taken last.
  std::string LastCapturedClip;
  // The clipboard's sequence number when the capture last looked at it (or at the start).
  std::uint32_t LastSeenClipSequence = 0;
};

inline AssociationState& AssociationOf(Panel& panel) { return panel.Get<AssociationState>(); }
inline CaptureState& CaptureOf(Panel& panel) { return panel.Get<CaptureState>(); }

}  // namespace ziziz::library
