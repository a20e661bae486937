#include "library/sentence_list.h"

#include <vector>

#include "model/errors.h"
#include "platform/desktop.h"

namespace ziziz::library {
namespace {

bool IsClipboardLabel(const std::string& line) { return line == kClipboardItem; }

}  // namespace

bool IsAreaMarker(const std::string& line) { return line == kTemporaryAreaLine || line == kSavedAreaLine; }

void LoadSentenceList(Panel& panel) {
  Control& list = panel[kSentenceList];
  FileService& files = panel.desktop.files;
  std::vector<std::string> lines;
  bool loaded = true;
  if (files.Exists(kSentenceFile)) {
    try {
      // The label is the list's own, not a sentence: a file that holds it (from an older version,
      // or edited by hand) does not get it twice.
      for (std::string& line : files.LoadLines(kSentenceFile))
        if (!IsClipboardLabel(line)) lines.push_back(std::move(line));
    } catch (const FileError& error) {
      // The user is told; the start goes on, and the close leaves the file as it is.
      panel.desktop.feedback.ErrorBox(error.what());
      loaded = false;
    }
  }
  list.SetItems(std::move(lines));
  list.InsertItem(list.Items().empty() ? 0 : 1, kClipboardItem);
  panel.state.SentenceListLoaded = loaded;
}

void SaveSentenceList(Panel& panel) {
  if (!panel.state.SentenceListLoaded) return;
  std::vector<std::string> lines;
  for (const std::string& line : panel[kSentenceList].Items())
    if (!IsClipboardLabel(line)) lines.push_back(line);
  panel.desktop.files.SaveLines(kSentenceFile, lines);
}

void InsertSentence(Panel& panel, const std::string& text) {
  Control& list = panel[kSentenceList];
  const int at = list.ItemIndex() + 1;
  list.InsertItem(static_cast<std::size_t>(at), text);
  list.SetItemIndex(at);
}

const std::string* SentenceAt(Panel& panel, int index) {
  const auto& items = panel[kSentenceList].Items();
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(index)];
}

void SentenceListMouseDown(Panel& panel, Control& sender, MouseButton button) {
  if (button == MouseButton::Right) {
    // The line the last left click chose, not the one under the pointer; none on an empty list.
    const auto& items = sender.Items();
    const int current = sender.ItemIndex();
    if (current < 0 || current >= static_cast<int>(items.size())) return;
    if (panel.state.ClipboardCaptureBusy == 1) return;
    panel.state.OutputText = items[static_cast<std::size_t>(current)];
    panel.Click("Panel2");
    return;
  }
  // Left or middle: the sentence in full as the tooltip. A click on ListB5 shows the sentence at
  // ListB5's index, when the sentence list has that many lines.
  if (const std::string* line = SentenceAt(panel, sender.ItemIndex())) panel[kSentenceList].SetHint(*line);
}

void DeleteCurrentSentence(Panel& panel) {
  Control& list = panel[kSentenceList];
  const int current = list.ItemIndex();
  if (current < 0 || current >= static_cast<int>(list.Items().size())) return;
  list.DeleteItem(static_cast<std::size_t>(current));
}

void DeleteSelectedSentences(Panel& panel) {
  Control& list = panel[kSentenceList];
  for (std::size_t i = list.Items().size(); i-- > 0;)
    if (list.Selected()[i] && !IsAreaMarker(list.Items()[i])) list.DeleteItem(i);
}

void RegisterSentenceListHandlers(HandlerTable& table) {
  table.Add("ListBox1MouseDown",
            [](Panel& panel, Control& sender, EventArgs& args) { SentenceListMouseDown(panel, sender, args.button); });
  table.Add("ListBox1DblClick", [](Panel& panel, Control&, EventArgs&) { DeleteCurrentSentence(panel); });
  table.Add("ListBox1MouseMove", [](Panel&, Control&, EventArgs&) {});
  table.Add("Panel4Click", [](Panel& panel, Control&, EventArgs&) { DeleteSelectedSentences(panel); });
}

}  // namespace ziziz::library
