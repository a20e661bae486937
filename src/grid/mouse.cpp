#include "grid/mouse.h"

#include "boards/english.h"
#include "grid/grid_tables.h"
#include "model/errors.h"
#include "output/commit.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

using text::ByteAt;
using text::Bytes;

void CommitIfExternal(Panel& panel) {
  if (panel["CheckBox2"].Checked()) panel.Click("Panel2");
}

// Keys and the two pictures beside the grid: left enters, any other button descends.
void l1MouseDown(Panel& panel, Control& sender, EventArgs& args) {
  PanelState& s = panel.state;
  const std::string caption = sender.Text();
  s.LastCapturedClip = "";
  s.PanelUsesClipboard = 1;
  if (panel.EnglishMode()) {
    boards::EnterLetter(panel, sender, args);
    return;
  }
  if (args.button == MouseButton::Left) {
    s.Level = 0;
    if (s.ClipboardCaptureBusy == 1) return;
    s.LastCharacter = Bytes(caption, 2, 3);
    s.OutputText = s.LastCharacter;
    ShowTopLevel(panel);
    s.WubiKeyCount = 0;
    if (!caption.empty()) CommitIfExternal(panel);
    return;
  }
  // A caption that starts with no key letter (a picture, an empty key) finds no key:
  // the level stays as it was.
  const int key = MatchedKey(ByteAt(caption, 1));
  if (key < 0) return;
  s.Level += 1;
  if (s.Level == 1 || s.Level == 2) {
    Descend(panel, key, caption);
    return;
  }
  // The third right click enters the character; the keys keep showing level 2.
  s.OutputText = Bytes(s.KeyLabels[key]->Text(), 2, 3);
  s.Level = 0;
  panel.Trace(s.OutputText);
  if (s.ClipboardCaptureBusy == 1) return;
  output::PutOnClipboard(panel, s.OutputText, false);
  CommitIfExternal(panel);
}

void l27MouseMove(Panel& panel, Control& sender, EventArgs&) {
  PanelState& s = panel.state;
  if (s.HoverLabel) s.HoverLabel->SetFontColor(clSilver);
  sender.SetFontColor(clRed);
  s.HoverLabel = &sender;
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
  if (panel.state.HoverLabel) panel.state.HoverLabel->SetFontColor(clSilver);
}

void Image25MouseMove(Panel& panel, Control&, EventArgs&) {
  if (panel.state.HoverLabel) panel.state.HoverLabel->SetFontColor(clRed);
}

void Label5MouseDown(Panel& panel, Control&, EventArgs&) {
  panel.state.WubiKeyCount = 0;
  panel.state.Level = 0;
  ShowTopLevel(panel);
}

// The hidden page indicators only leave Enter as the pending key.
void Label1MouseDown(Panel& panel, Control&, EventArgs&) {
  panel.state.PendingVirtualKey = 13;
  panel.state.PendingScanCode = 0x1C;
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
