#include "grid/mouse.h"

#include "boards/english.h"
#include "grid/grid_tables.h"
#include "model/errors.h"
#include "output/commit.h"
#include "text/gbk.h"
#include "grid/state.h"
#include "library/state.h"
#include "output/state.h"

namespace ziziz::grid {
namespace {

using text::ByteAt;
using text::Bytes;

void CommitIfExternal(Panel& panel) {
  if (panel["CheckBox2"].Checked()) panel.Click("Panel2");
}

// Keys and the two pictures beside the grid: left enters, any other button descends.
void l1MouseDown(Panel& panel, Control& sender, EventArgs& args) {
  const std::string caption = sender.Text();
  library::CaptureOf(panel).LastCapturedClip = "";
  output::StateOf(panel).PanelUsesClipboard = 1;
  if (panel.EnglishMode()) {
    boards::EnterLetter(panel, sender, args);
    return;
  }
  if (args.button == MouseButton::Left) {
    grid::StateOf(panel).Level = 0;
    if (library::CaptureOf(panel).ClipboardCaptureBusy == 1) return;
    library::AssociationOf(panel).LastCharacter = Bytes(caption, 2, 3);
    panel.context.OutputText = library::AssociationOf(panel).LastCharacter;
    ShowTopLevel(panel);
    grid::StateOf(panel).WubiKeyCount = 0;
    if (!caption.empty()) CommitIfExternal(panel);
    return;
  }
  // A caption that starts with no key letter (a picture, an empty key) finds no key:
  // the level stays as it was.
  const int key = MatchedKey(ByteAt(caption, 1));
  if (key < 0) return;
  grid::StateOf(panel).Level += 1;
  if (grid::StateOf(panel).Level == 1 || grid::StateOf(panel).Level == 2) {
    Descend(panel, key, caption);
    return;
  }
  // The third right click enters the character; the keys keep showing level 2.
  panel.context.OutputText = Bytes(grid::StateOf(panel).KeyLabels[key]->Text(), 2, 3);
  grid::StateOf(panel).Level = 0;
  panel.Trace(panel.context.OutputText);
  if (library::CaptureOf(panel).ClipboardCaptureBusy == 1) return;
  output::PutOnClipboard(panel, panel.context.OutputText, false);
  CommitIfExternal(panel);
}

void l27MouseMove(Panel& panel, Control& sender, EventArgs&) {
  if (grid::StateOf(panel).HoverLabel) grid::StateOf(panel).HoverLabel->SetFontColor(clSilver);
  sender.SetFontColor(clRed);
  grid::StateOf(panel).HoverLabel = &sender;
  if (sender.Name() == "l20" || sender.Name() == "l27" || !panel.WubiMode()) return;
  // A missing or broken picture keeps the one shown and reports nothing: the pointer
  // passes over the keys far too often for a message each time.
  const std::string picture = "wb-" + ByteAt(sender.Text(), 1) + ".bmp";
  try {
    panel.desktop.files.CheckBitmap(picture);
  } catch (const FileError&) {
    return;
  }
  panel["Image4"].SetPicture(picture);
}

void Image13MouseMove(Panel& panel, Control&, EventArgs&) {
  if (grid::StateOf(panel).HoverLabel) grid::StateOf(panel).HoverLabel->SetFontColor(clSilver);
}

void Image25MouseMove(Panel& panel, Control&, EventArgs&) {
  if (grid::StateOf(panel).HoverLabel) grid::StateOf(panel).HoverLabel->SetFontColor(clRed);
}

void Label5MouseDown(Panel& panel, Control&, EventArgs&) {
  grid::StateOf(panel).WubiKeyCount = 0;
  grid::StateOf(panel).Level = 0;
  ShowTopLevel(panel);
}

// The hidden page indicators only leave Enter as the pending key.
void Label1MouseDown(Panel& panel, Control&, EventArgs&) {
  output::StateOf(panel).PendingVirtualKey = 13;
  output::StateOf(panel).PendingScanCode = 0x1C;
}

}  // namespace

void RegisterMouseHandlers(HandlerTable& table) {
  table.Add("l1MouseDown", l1MouseDown);
  table.Add("l27MouseMove", l27MouseMove);
  table.Add("Image13MouseMove", Image13MouseMove);
  table.Add("Image25MouseMove", Image25MouseMove);
  table.Add("Label5MouseDown", Label5MouseDown);
  table.Add("Label1MouseDown", Label1MouseDown);
}

}  // namespace ziziz::grid
