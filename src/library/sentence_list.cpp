#include "library/sentence_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "layout/help_text.h"
#include "layout/roles.h"
#include "library/clipboard_capture.h"
#include "platform/errors.h"
#include "output/deliver.h"
#include "panel/user_files.h"
#include "platform/desktop.h"
#include "text/gbk.h"

namespace ziziz::library {
namespace {

// Nothing but spaces, tabs, line breaks and full-width spaces (or nothing at all).
bool IsBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xA1 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA1) {
      ++i;  // the full-width space
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsAreaMarker(const std::string& line) { return line == kTemporaryAreaLine || line == kSavedAreaLine; }

void LoadSentenceList(Panel& panel) {
  LoadSavingList(panel, ListFileRegistry::kSentences);
  Control& list = panel[role::kSentenceList];
  list.InsertItem(list.Items().empty() ? 0 : 1, kClipboardItem);
}

bool SentenceListLoaded(Panel& panel) {
  return ListFiles(panel)[ListFileRegistry::kSentences].state == ListFileState::Loaded;
}

void SaveSentenceList(Panel& panel) { SaveListNow(panel, ListFileRegistry::kSentences); }

bool InsertSentence(Panel& panel, const std::string& text) {
  // The text window's help text is no sentence of the user's: sent or picked along with what the
  // user wrote, only the user's part is kept.
  std::string sentence = text;
  const std::string_view help = kHelpText;
  for (std::size_t at; (at = sentence.find(help)) != std::string::npos;) sentence.erase(at, help.size());
  if (IsBlank(sentence)) return false;
  Control& list = panel[role::kSentenceList];
  const auto& items = list.Items();
  const auto same = std::find(items.begin(), items.end(), sentence);
  if (same != items.end()) {
    list.SetItemIndex(static_cast<int>(same - items.begin()));
    return false;
  }
  const int at = list.ItemIndex() + 1;
  list.InsertItem(static_cast<std::size_t>(at), std::move(sentence));
  list.SetItemIndex(at);
  return true;
}

const std::string* SentenceAt(Panel& panel, int index) {
  const auto& items = panel[role::kSentenceList].Items();
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(index)];
}

void SentenceListMouseDown(Panel& panel, Control& sender, MouseButton button) {
  if (button == MouseButton::Right) {
    // The line the last left click chose, not the one under the pointer; none on an empty list.
    const auto& items = sender.Items();
    const int current = sender.ItemIndex();
    if (current < 0 || current >= static_cast<int>(items.size())) return;
    if (CaptureBusy(panel)) return;
    output::CommitText(panel, items[static_cast<std::size_t>(current)]);
    return;
  }
  // Left or middle: the sentence in full as the tooltip. A click on ListB5 shows the sentence at
  // ListB5's index, when the sentence list has that many lines.
  if (const std::string* line = SentenceAt(panel, sender.ItemIndex())) panel[role::kSentenceList].SetHint(*line);
}

void DeleteCurrentSentence(Panel& panel) {
  Control& list = panel[role::kSentenceList];
  const int current = list.ItemIndex();
  if (current < 0 || current >= static_cast<int>(list.Items().size())) return;
  list.DeleteItem(static_cast<std::size_t>(current));
}

void DeleteSelectedSentences(Panel& panel) {
  Control& list = panel[role::kSentenceList];
  for (std::size_t i = list.Items().size(); i-- > 0;)
    if (list.Selected()[i] && !IsAreaMarker(list.Items()[i])) list.DeleteItem(i);
}

void SendPanelText(Panel& panel) {
  const std::string t = panel[role::kTextWindow].Text();
  output::Outgoing outgoing{t};
  outgoing.target = output::TargetFrom::Current;
  outgoing.fromTextWindow = true;
  if (!output::Deliver(panel, outgoing)) return;
  // The sentence and the emptied text window follow the delivery: one that fails leaves the user's
  // text where it was.
  panel.outbox.Post([&panel, t] {
    if (text::Length(t) > kShortSentText) InsertSentence(panel, t);
    return StepResult::Done;
  });
  panel.outbox.Post([&panel, t] {
    // What was typed or captured while the paste waited stays.
    Control& memo = panel[role::kTextWindow];
    const std::string now = memo.Text();
    if (now.compare(0, t.size(), t) == 0) memo.SetText(now.substr(t.size()));
    return StepResult::Done;
  });
}

void RegisterSentenceListHandlers(HandlerTable& table) {
  table.Add("ListBox1MouseDown", "library::SentenceListMouseDown",
            [](Panel& panel, Control& sender, EventArgs& args) { SentenceListMouseDown(panel, sender, args.button); });
  table.Add("ListBox1DblClick", "library::DeleteCurrentSentence",
            [](Panel& panel, Control&, EventArgs&) { DeleteCurrentSentence(panel); });
  table.Add("ListBox1MouseMove", "(nothing)", [](Panel&, Control&, EventArgs&) {});
  table.Add("Panel4Click", "library::DeleteSelectedSentences",
            [](Panel& panel, Control&, EventArgs&) { DeleteSelectedSentences(panel); });
  table.Add("Button11Click", "library::SendPanelText", [](Panel& panel, Control&, EventArgs&) { SendPanelText(panel); });
}

}  // namespace ziziz::library
