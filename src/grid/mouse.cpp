#include "grid/mouse.h"

#include "grid/english.h"
#include "grid/grid_tables.h"
#include "grid/state.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"
#include "output/editing_keys.h"
#include "platform/errors.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

using text::ByteAt;
using text::Bytes;

void CommitIfExternal(Panel& panel, const std::string& text) {
  if (output::DeliversToTarget(panel)) output::CommitText(panel, text);
}

}  // namespace

void KeyMouseDown(Panel& panel, Control& sender, const EventArgs& args) {
  const std::string caption = sender.Text();
  library::ForgetLastCapture(panel);
  library::SetPanelUsesClipboard(panel, true);
  if (panel.EnglishMode()) {
    EnterLetter(panel, sender, args);
    return;
  }
  State& grid = StateOf(panel);
  if (args.button == MouseButton::Left) {
    grid.Level = 0;
    if (library::CaptureBusy(panel)) return;
    const std::string character = Bytes(caption, 2, 3);
    library::SetLastCharacter(panel, character);
    output::SetReadyText(panel, character);
    ShowTopLevel(panel);
    EndWalk(panel);
    if (!caption.empty()) CommitIfExternal(panel, character);
    return;
  }
  // A caption that starts with no key letter (a picture, an empty key) finds no key:
  // the level stays as it was.
  const int key = MatchedKey(ByteAt(caption, 1));
  if (key < 0) return;
  grid.Level += 1;
  if (grid.Level == 1 || grid.Level == 2) {
    Descend(panel, key, caption);
    return;
  }
  // The third right click enters the character; the keys keep showing level 2.
  const std::string character = Bytes(grid.KeyLabels[key]->Text(), 2, 3);
  output::SetReadyText(panel, character);
  grid.Level = 0;
  panel.Trace(character);
  if (library::CaptureBusy(panel)) return;
  CommitIfExternal(panel, character);
}

void HoverKey(Panel& panel, Control& sender) {
  State& grid = StateOf(panel);
  // Silver is set before red, so when the pointer moves within one key that key still ends red.
  if (grid.HoverLabel) grid.HoverLabel->SetFontColor(clSilver);
  sender.SetFontColor(clRed);
  grid.HoverLabel = &sender;
  if (sender.Name() == role::kKeyZ.name || sender.Name() == role::kKeyApostrophe.name || !panel.WubiMode()) return;
  // A missing or broken picture keeps the one shown and reports nothing: the pointer
  // passes over the keys far too often for a message each time.
  const std::string picture = "wb-" + ByteAt(sender.Text(), 1) + ".bmp";
  // For the caption "q我" the name is wb-q.bmp.
  try {
    panel.desktop.files.CheckBitmap(picture);
  } catch (const FileError&) {
    return;
  }
  panel[role::kKeyPicture].SetPicture(picture);
}

void ShowHoverKey(Panel& panel, bool lit) {
  // HoverLabel is null until a key has been hovered, and then nothing changes.
  if (Control* key = StateOf(panel).HoverLabel) key->SetFontColor(lit ? clRed : clSilver);
}

void ResetToTopLevel(Panel& panel) {
  EndWalk(panel);
  StateOf(panel).Level = 0;
  ShowTopLevel(panel);
}

void PendEnter(Panel& panel) {
  output::SetPendingKey(panel, output::key::Enter, output::key::EnterScan);
}

void RegisterMouseHandlers(HandlerTable& table) {
  table.Add("l1MouseDown", "grid::KeyMouseDown",
            [](Panel& panel, Control& sender, EventArgs& args) { KeyMouseDown(panel, sender, args); });
  table.Add("l27MouseMove", "grid::HoverKey", [](Panel& panel, Control& sender, EventArgs&) { HoverKey(panel, sender); });
  // Both picture events share one function; the bool picks silver here and red below.
  table.Add("Image13MouseMove", "grid::ShowHoverKey", [](Panel& panel, Control&, EventArgs&) { ShowHoverKey(panel, false); });
  table.Add("Image25MouseMove", "grid::ShowHoverKey", [](Panel& panel, Control&, EventArgs&) { ShowHoverKey(panel, true); });
  table.Add("Label5MouseDown", "grid::ResetToTopLevel", [](Panel& panel, Control&, EventArgs&) { ResetToTopLevel(panel); });
  table.Add("Label1MouseDown", "grid::PendEnter", [](Panel& panel, Control&, EventArgs&) { PendEnter(panel); });
}

}  // namespace ziziz::grid
