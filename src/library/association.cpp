#include "library/association.h"

#include "library/sentence_list.h"
#include "output/commit.h"
#include "text/gbk.h"
#include "library/state.h"

namespace ziziz::library {

namespace {
struct PhraseSlot {
  std::unique_ptr<PhraseLibrary> phrases;
};
}  // namespace

std::unique_ptr<PhraseLibrary>& Phrases(Panel& panel) { return panel.Get<PhraseSlot>().phrases; }
namespace {

// The first character of s: two bytes for a two-byte character, else the first two bytes unless
// the second starts a two-byte character (a character is never split).
std::string FirstStep(const std::string& s) {
  if (s.size() >= 2 && !text::IsLeadByte(s[0]) && text::IsLeadByte(s[1])) return s.substr(0, 1);
  return text::Bytes(s, 1, 2);
}

std::string LastTwoBytes(const std::string& s) { return text::Bytes(s, text::Length(s) - 1, text::Length(s)); }

// The text after the marker.
std::string PendingText(Panel& panel) {
  return text::From(panel[kAssociationBuffer].Text(), library::AssociationOf(panel).MarkerPosition + 2);
}

}  // namespace

void OpenPhraseLibrary(Panel& panel) {
  Phrases(panel) = std::make_unique<PhraseLibrary>(panel.desktop.files);
  auto bind = [&panel](PhraseQuery& query, const char* grid) {
    Control& control = panel[grid];
    control.SetRows(&query);
    query.OnChange([&control] { control.RowsChanged(); });
  };
  bind(Phrases(panel)->query1, kEntryGrid);
  bind(Phrases(panel)->query2, kPhraseGrid);
}

void SetBuffer(Panel& panel, std::string text) {
  panel[kAssociationBuffer].SetText(std::move(text));
  panel.Run(kAssociationBuffer, EventKind::Change);
}

void BufferChanged(Panel& panel) {
  const std::string t = panel[kAssociationBuffer].Text();
  library::AssociationOf(panel).MarkerPosition = text::PosChar(kMarker, t);
  library::AssociationOf(panel).BufferLength = text::Length(t);
  library::AssociationOf(panel).LastEntry = text::From(t, library::AssociationOf(panel).MarkerPosition + 2);
  library::AssociationOf(panel).LastCharacter = LastTwoBytes(t);
  if (library::AssociationOf(panel).LastCharacter == kMarker) {
    // Nothing pending: associate from the character before the marker, if there are two.
    library::AssociationOf(panel).LastCharacter = library::AssociationOf(panel).BufferLength >= 5 ? text::Bytes(t, library::AssociationOf(panel).BufferLength - 3, library::AssociationOf(panel).BufferLength - 2) : "";
    library::AssociationOf(panel).LastEntry = kEmptyPendingKey;
  }
  panel.Click(kRefilterButton);
}

void Refilter(Panel& panel) {
  if (!Phrases(panel)) return;
  PhraseLibrary& library = *Phrases(panel);
  library.query1.SetPrefix(library::AssociationOf(panel).LastEntry);
  library.query2.SetPrefix(library::AssociationOf(panel).LastCharacter);
  if (!library.query1.CurrentText().empty()) return;
  // No phrase begins with the pending text: its first character moves before the marker, and
  // the association starts again from the rest. Nothing is left to move once the pending text
  // is empty (a table without a phrase beginning with the empty-pending key).
  if (library::AssociationOf(panel).LastEntry.empty()) return;
  if (library::AssociationOf(panel).LastEntry == kEmptyPendingKey && PendingText(panel).empty()) return;
  const std::string t = panel[kAssociationBuffer].Text();
  const std::string step = FirstStep(library::AssociationOf(panel).LastEntry);
  SetBuffer(panel, text::Bytes(t, 1, library::AssociationOf(panel).MarkerPosition - 1) + step + kMarker + library::AssociationOf(panel).LastEntry.substr(step.size()));
}

void PickPhrase(Panel& panel, bool fromPhraseGrid) {
  if (!Phrases(panel)) return;
  PhraseQuery& query = fromPhraseGrid ? Phrases(panel)->query2 : Phrases(panel)->query1;
  const std::string p = query.CurrentText();
  const std::string t = panel[kAssociationBuffer].Text();
  SetBuffer(panel, text::Bytes(t, 1, library::AssociationOf(panel).MarkerPosition - 1) + p + kMarker);
  library::AssociationOf(panel).LastPickedPhrase = p;
  if (fromPhraseGrid) panel.Click("Button6");
}

void DeliverAndLearn(Panel& panel) {
  const std::string t = panel[kAssociationBuffer].Text();
  const long long p = text::PosChar(kMarker, t);
  const std::string picked = text::Bytes(t, 1, p - 1) + text::From(t, p + 2);
  // A long pick is kept as a sentence: the phrase itself, not the whole text window.
  if (text::Length(picked) > kSentenceThreshold) InsertSentence(panel, picked);
  if (t == kMarker) {
    output::ActivateTarget(panel);
    return;
  }
  // The focus move to the text window (CheckBox1) has nothing to do here: the panel never takes
  // the focus from the target on a click, and the delivery activates the target.
  if (panel[kDeliverFlag].Checked()) panel.Click(kDeliverPhrase);
  if (Phrases(panel)) {
    PhraseQuery& query = Phrases(panel)->query1;
    bool known = false;
    for (int row = 0; row < query.RowCount() && !known; ++row) known = query.RowText(row) == picked;
    if (!known && picked != library::AssociationOf(panel).LastPickedPhrase && text::Length(picked) > 2) {
      Phrases(panel)->table.Append(picked);
    }
  }
  SetBuffer(panel, kMarker);
}

void AssociateFromCurrent(Panel& panel) {
  if (!Phrases(panel)) return;
  PhraseLibrary& library = *Phrases(panel);
  std::string p = library.query2.CurrentText();
  if (p.empty()) p = library.query1.CurrentText();
  library::AssociationOf(panel).LastCharacter = LastTwoBytes(p);
  if (library::AssociationOf(panel).LastCharacter.empty()) library::AssociationOf(panel).LastCharacter = kFallbackCharacter;
  library.query2.SetPrefix(library::AssociationOf(panel).LastCharacter);
}

void DeleteCurrentEntry(Panel& panel) {
  if (!Phrases(panel)) return;
  Phrases(panel)->query1.DeleteCurrentRow();
}

void RegisterAssociationHandlers(HandlerTable& table) {
  table.Add("Memo1Change", [](Panel& panel, Control&, EventArgs&) { BufferChanged(panel); });
  table.Add("Button5Click", [](Panel& panel, Control&, EventArgs&) { Refilter(panel); });
  table.Add("DBGrid2CellClick", [](Panel& panel, Control&, EventArgs&) { PickPhrase(panel, true); });
  table.Add("DBGrid1CellClick", [](Panel& panel, Control&, EventArgs&) { PickPhrase(panel, false); });
  table.Add("Button6Click", [](Panel& panel, Control&, EventArgs&) { DeliverAndLearn(panel); });
  table.Add("DBGrid2TitleClick", [](Panel& panel, Control&, EventArgs&) { AssociateFromCurrent(panel); });
  table.Add("DBGrid1TitleClick", [](Panel& panel, Control&, EventArgs&) { DeleteCurrentEntry(panel); });
  // The filter text alone decides which records a query lists.
  table.Add("Query1FilterRecord", [](Panel&, Control&, EventArgs& args) {
    if (args.accept) *args.accept = true;
  });
  for (const char* name : {"DBGrid2Enter", "DBGrid2ColEnter", "DBGrid2EditButtonClick", "Memo1KeyPress"})
    table.Add(name, [](Panel&, Control&, EventArgs&) {});
}

}  // namespace ziziz::library
