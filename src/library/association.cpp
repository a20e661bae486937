#include "library/association.h"

#include <functional>
#include <utility>
#include <vector>

#include "layout/roles.h"
#include "library/clipboard_capture.h"
#include "library/sentence_list.h"
#include "output/commit.h"
#include "output/state.h"
#include "output/went_out.h"
#include "panel/user_files.h"
#include "text/gbk.h"
#include "tracking/mailboxes.h"

namespace ziziz::library {

namespace {
struct PhraseSlot {
  std::unique_ptr<PhraseLibrary> phrases;
  // Those told each time the phrase query was filtered again (prediction ranks the phrase grid).
  std::vector<std::function<void(Panel&)>> refiltered;
};

void TellRefiltered(Panel& panel) {
  for (const auto& follower : panel.Get<PhraseSlot>().refiltered) follower(panel);
}

// What the association keeps between events. Its own: the entries tell it through SetLastCharacter
// and SetLastEntry, and it tells the grids through the queries' filters.
struct AssociationState {
  // The character and the piece of text entered last: the phrase grids are filtered on them.
  std::string LastCharacter;
  std::string LastEntry;
  std::string LastPickedPhrase;
  // Where the marker stood in the buffer at its last change, and the buffer's length then.
  long long MarkerPosition = 0;
  long long BufferLength = 0;
};

AssociationState& AssociationOf(Panel& panel) { return panel.Get<AssociationState>(); }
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
  return text::From(panel[role::kAssociationBuffer].Text(), AssociationOf(panel).MarkerPosition + 2);
}

}  // namespace

void OpenPhraseLibrary(Panel& panel) {
  Phrases(panel) = std::make_unique<PhraseLibrary>(panel.desktop.files);
  auto bind = [&panel](PhraseQuery& query, ControlId grid) {
    Control& control = panel[grid];
    control.SetRows(&query);
    query.OnChange([&control] { control.RowsChanged(); });
  };
  bind(Phrases(panel)->query1, role::kEntryGrid);
  bind(Phrases(panel)->query2, role::kPhraseGrid);
}

void FollowRefilter(Panel& panel, std::function<void(Panel&)> follower) {
  panel.Get<PhraseSlot>().refiltered.push_back(std::move(follower));
}

void SetBuffer(Panel& panel, std::string text) {
  panel[role::kAssociationBuffer].SetText(std::move(text));
  BufferChanged(panel);
}

void BufferChanged(Panel& panel) {
  const std::string t = panel[role::kAssociationBuffer].Text();
  AssociationState& association = AssociationOf(panel);
  association.MarkerPosition = text::PosChar(kMarker, t);
  association.BufferLength = text::Length(t);
  association.LastEntry = text::From(t, association.MarkerPosition + 2);
  association.LastCharacter = LastTwoBytes(t);
  if (association.LastCharacter == kMarker) {
    // Nothing pending: associate from the character before the marker, if there are two.
    const long long length = association.BufferLength;
    association.LastCharacter = length >= 5 ? text::Bytes(t, length - 3, length - 2) : "";
    association.LastEntry = kEmptyPendingKey;
  }
  Refilter(panel);
}

void Refilter(Panel& panel) {
  if (!Phrases(panel)) return;
  PhraseLibrary& library = *Phrases(panel);
  const AssociationState& association = AssociationOf(panel);
  library.query1.SetPrefix(association.LastEntry);
  library.query2.SetPrefix(association.LastCharacter);
  TellRefiltered(panel);
  if (!library.query1.CurrentText().empty()) return;
  // No phrase begins with the pending text: its first character moves before the marker, and
  // the association starts again from the rest. Nothing is left to move once the pending text
  // is empty (a table without a phrase beginning with the empty-pending key).
  if (association.LastEntry.empty()) return;
  if (association.LastEntry == kEmptyPendingKey && PendingText(panel).empty()) return;
  const std::string t = panel[role::kAssociationBuffer].Text();
  const std::string pending = association.LastEntry;
  const std::string step = FirstStep(pending);
  SetBuffer(panel, text::Bytes(t, 1, association.MarkerPosition - 1) + step + kMarker + pending.substr(step.size()));
}

namespace {

// A picked phrase takes the place of the pending text in the buffer, before the marker.
void TakeIntoBuffer(Panel& panel, const std::string& phrase) {
  const std::string t = panel[role::kAssociationBuffer].Text();
  SetBuffer(panel, text::Bytes(t, 1, AssociationOf(panel).MarkerPosition - 1) + phrase + kMarker);
  AssociationOf(panel).LastPickedPhrase = phrase;
}

}  // namespace

void PickEntry(Panel& panel, int row) {
  if (!Phrases(panel)) return;
  TakeIntoBuffer(panel, Phrases(panel)->query1.RowText(row));
}

void PickPhrase(Panel& panel, const std::string& phrase, const std::string& mark) {
  TakeIntoBuffer(panel, phrase);
  DeliverAndLearn(panel, mark);
}

void DeliverAndLearn(Panel& panel, const std::string& mark) {
  const std::string t = panel[role::kAssociationBuffer].Text();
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
  if (output::DeliversToTarget(panel)) DeliverPhrase(panel, mark);
  if (Phrases(panel)) {
    // Learnt once: the whole table is asked, not only the rows of the pending text's filter.
    const bool known = Phrases(panel)->table.Holds(picked);
    if (!known && picked != AssociationOf(panel).LastPickedPhrase && text::Length(picked) > 2) {
      Phrases(panel)->table.Append(picked);
    }
  }
  SetBuffer(panel, kMarker);
}

void AssociateFrom(Panel& panel, const std::string& row) {
  if (!Phrases(panel)) return;
  PhraseLibrary& library = *Phrases(panel);
  const std::string p = row.empty() ? library.query1.CurrentText() : row;
  std::string& last = AssociationOf(panel).LastCharacter;
  last = LastTwoBytes(p);
  if (last.empty()) last = kFallbackCharacter;
  library.query2.SetPrefix(last);
  TellRefiltered(panel);
}

void DeleteCurrentEntry(Panel& panel) {
  if (!Phrases(panel)) return;
  Phrases(panel)->query1.DeleteCurrentRow();
}

void DeliverPhrase(Panel& panel, const std::string& mark) {
  const std::string t = panel[role::kAssociationBuffer].Text();
  const long long m = text::PosChar(kMarker, t);
  // Without a marker (m = 0) this drops the first byte.
  const std::string phrase = text::Bytes(t, 1, m - 1) + text::From(t, m + 2);
  // The marker lines of the sentence list are never delivered as phrases.
  if (IsAreaMarker(phrase) || phrase == kClipboardItem) return;

  DeliverPicked(panel, phrase + mark, true);
}

void DeliverPicked(Panel& panel, const std::string& text, bool replacesLast) {
  if (!output::Deliver(panel, {text, replacesLast ? output::Delivery::ReplacesLast : output::Delivery::Follows}))
    return;
  // The Wubi keys typed so far end with the paste; the trace line names the target.
  output::WentOut pasted;
  pasted.what = output::WentOut::What::Pasted;
  pasted.window = panel.context.TargetWindow;
  output::Tell(panel, std::move(pasted));
  panel[role::kTraceLine].SetText(output::TargetTraceLine(panel.context.TargetWindow));
  SetPanelUsesClipboard(panel, true);
  // Once the text is on the clipboard: a delivery that fails leaves the next copy to be captured.
  panel.outbox.Post([&panel] {
    PassOverNextClip(panel);
    return StepResult::Done;
  });
}

void SetLastCharacter(Panel& panel, const std::string& character) { AssociationOf(panel).LastCharacter = character; }

void SetLastEntry(Panel& panel, const std::string& entry) { AssociationOf(panel).LastEntry = entry; }

const std::string& LastPickedPhrase(Panel& panel) { return AssociationOf(panel).LastPickedPhrase; }

void RefilterAfterCommit(Panel& panel, const output::WentOut& wentOut) {
  if (wentOut.what != output::WentOut::What::Committed) return;
  // Once the target has read the text: its request for the text is answered first, not after this work.
  output::AfterPasteRead(panel, [&panel] { Refilter(panel); });
}

void RegisterAssociationHandlers(HandlerTable& table) {
  table.Add("Memo1Change", "library::BufferChanged", [](Panel& panel, Control&, EventArgs&) { BufferChanged(panel); });
  table.Add("Button5Click", "library::Refilter", [](Panel& panel, Control&, EventArgs&) { Refilter(panel); });
  table.Add("DBGrid1CellClick", "library::PickEntry", [](Panel& panel, Control&, EventArgs& args) { PickEntry(panel, args.row); });
  table.Add("Button6Click", "library::DeliverAndLearn", [](Panel& panel, Control&, EventArgs&) { DeliverAndLearn(panel); });
  table.Add("Panel22Click", "library::DeliverPhrase", [](Panel& panel, Control&, EventArgs&) { DeliverPhrase(panel); });
  table.Add("DBGrid1TitleClick", "library::DeleteCurrentEntry",
            [](Panel& panel, Control&, EventArgs&) { DeleteCurrentEntry(panel); });
  // The filter text alone decides which records a query lists.
  table.Add("Query1FilterRecord", "(accepts every record)", [](Panel&, Control&, EventArgs& args) {
    if (args.accept) *args.accept = true;
  });
  for (const char* name : {"DBGrid2Enter", "DBGrid2ColEnter", "DBGrid2EditButtonClick", "Memo1KeyPress"})
    table.Add(name, "(nothing)", [](Panel&, Control&, EventArgs&) {});
}

}  // namespace ziziz::library
