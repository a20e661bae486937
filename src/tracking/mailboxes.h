// The mailboxes: captions through which the panel, its mouse hook and any other program pass
// windows to each other. The signal form mipForm2 holds the handle of the window the user pressed
// last; the position form mipForm3 the point of that press; the placement form mipForm4 "float"
// while the panel follows the pointer; the panel's own caption its version text, or a handle the
// signal timer takes up. Captions are the interface: their texts, the lengths read and the moments
// of each read and write are what other programs see.
#pragma once

#include <optional>
#include <string>

#include "layout/layout.h"
#include "panel/panel.h"
#include "platform/desktop.h"

namespace ziziz::tracking {

// Window classes by which every party finds the panel's forms.
inline constexpr const char* kPanelClass = "TmipForm1";
using ziziz::kSignalFormClass;
inline constexpr const char* kPositionFormClass = "TmipForm3";
inline constexpr const char* kPlacementFormClass = "TmipForm4";

// The signal form's name.
inline constexpr const char* kSignalForm = "mipForm2";
// The signal form's design caption: its mailbox holds nothing yet.
inline constexpr const char* kNothingSignalled = "mipForm2";
// The placement form's captions: "float" follows the pointer; any other text, none included, is fixed.
inline constexpr const char* kFollowMode = "float";
inline constexpr const char* kFixedMode = "!";

// The lengths read: a delivery reads the signal caption up to kSignalReadLength - 1 bytes; the hook
// and the target poll read any form up to kCaptionLimit bytes, the placement switch up to
// kPlacementCaptionLimit, the signal timer the panel's caption up to kPanelCaptionLimit (long enough
// for any handle or the version text).
inline constexpr int kSignalReadLength = 30;
inline constexpr int kCaptionLimit = 40;
inline constexpr int kPlacementCaptionLimit = 10;
inline constexpr int kPanelCaptionLimit = 255;

enum class Placement { Follow, Fixed };

// A signal standing in the panel's caption: the window it names; none for text that is no number.
struct PanelSignal {
  std::optional<WindowHandle> window;
};

// Finds each form, reads, parses and writes its caption. The forms found are kept in the tracking
// state (the hook finds them afresh at each press); the object itself keeps nothing.
class Mailboxes {
 public:
  explicit Mailboxes(Panel& panel) : panel_(panel) {}

  // ---- The signal form
  // The handle the hook announced as the target poll reads it: the form found afresh, read up to
  // kCaptionLimit bytes, and not read at all when there is no form (a delivery reads it as
  // tracking::AnnouncedTarget says).
  std::optional<WindowHandle> PolledTarget();
  // Finds the form and writes the handle there (a click into the panel's text window).
  void AnnounceTarget(WindowHandle window);

  // ---- At a press, as the hook sees it
  // The panel's form, found by its class alone; it may be between windows for a moment, so it is
  // looked for up to kPanelLookups times. 0 when not found.
  static constexpr int kPanelLookups = 10;
  WindowHandle FindPanelForm();
  // Finds the signal, position and placement forms, in that order, for the calls below.
  void FindForms();
  std::string SignalCaption();
  std::string PositionCaption();
  void WriteSignal(const std::string& text);
  void WritePosition(const std::string& text);
  // Whether the placement form found last says "float" (read up to kCaptionLimit bytes).
  bool Follows();
  // Finds the panel by its version caption and keeps it as the panel window: not found while a
  // signal stands in the caption.
  void FindPanelByVersion();
  // Raises the panel caption signal: the text goes into the caption of the panel found by
  // FindPanelByVersion (the panel's own form keeps its text in step with its window).
  void RaisePanelSignal(const std::string& signal);

  // ---- The placement form
  // The placement switch: reads the placement form found at the last press (up to
  // kPlacementCaptionLimit bytes) and writes the other mode; returns the mode written. Before any
  // press there is no form: nothing is written, and the mode returned is Follow.
  Placement TogglePlacement();

  // ---- The panel's caption
  // The signal standing in the panel's caption (read up to kPanelCaptionLimit bytes); none while it
  // holds the version text or nothing.
  std::optional<PanelSignal> StandingPanelSignal();
  // Sets the caption of the panel form and its window.
  void SetPanelCaption(const std::string& caption);
  // The version text back in the panel's caption: no signal stands.
  void ClearPanelSignal() { SetPanelCaption(kVersionText); }

 private:
  Panel& panel_;
};

inline Mailboxes MailboxesOf(Panel& panel) { return Mailboxes(panel); }

}  // namespace ziziz::tracking
