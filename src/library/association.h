// Phrase association: after each entry the phrase grid lists the phrases that begin with the
// character just entered; a click on one delivers it, and the table learns new phrases.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "library/phrase_table.h"
#include "output/went_out.h"
#include "panel/panel.h"

namespace ziziz::library {

// The marker between picked and pending text in the buffer, and the key that stands for an
// empty pending text.
inline constexpr const char* kMarker = "▲";
inline constexpr const char* kEmptyPendingKey = "爱";
// A title click on an empty grid associates from this character.
inline constexpr const char* kFallbackCharacter = "一";
// A picked text longer than this also puts the text window into the sentence list.
inline constexpr long long kSentenceThreshold = 12;

// The phrase table and the two queries over it. Query1 (DBGrid1) is filtered on LastEntry,
// Query2 (DBGrid2) on LastCharacter.
struct PhraseLibrary {
  explicit PhraseLibrary(FileService& files) : table(files), query1(table), query2(table) {}
  PhraseTable table;
  PhraseQuery query1;
  PhraseQuery query2;
};

// The phrase library of this panel: open from the process start on, null before.
std::unique_ptr<PhraseLibrary>& Phrases(Panel& panel);

// Opens cz.dbf and binds the queries to the grids. Throws TableError when the table is missing or
// unusable; the panel does not start then.
void OpenPhraseLibrary(Panel& panel);
// Subscribes a follower told each time the phrase query has been filtered again (the shell
// subscribes prediction's ranking of the phrase grid).
void FollowRefilter(Panel& panel, std::function<void(Panel&)> follower);

// Sets the buffer's text and runs BufferChanged, also when the text does not change.
void SetBuffer(Panel& panel, std::string text);

// Memo1Change: the association follows the buffer (the pending text and the character entered
// last), then the grids are filtered again.
void BufferChanged(Panel& panel);
// Button5Click: the entry grid lists the phrases that begin with the pending text, the phrase grid
// those that begin with the character entered last; when no phrase begins with the pending text,
// its first character moves before the marker and the association starts again from the rest.
void Refilter(Panel& panel);
// What the entries tell the association: the character entered last (the phrase grids are filtered
// on it) and the piece of text entered last ("" for none).
void SetLastCharacter(Panel& panel, const std::string& character);
void SetLastEntry(Panel& panel, const std::string& entry);
// The phrase taken from a grid last: a text picked with nothing before the marker equals it and is
// not learnt again.
const std::string& LastPickedPhrase(Panel& panel);
// What went out (the shell subscribes it): a commit refilters the phrase grids once the target has
// read its text.
void RefilterAfterCommit(Panel& panel, const output::WentOut& wentOut);
// DBGrid1CellClick: the entry grid's row clicked (a phrase of the pending text) goes into the buffer
// in place of the pending text.
void PickEntry(Panel& panel, int row);
// A phrase picked in the phrase grid or the strip (library/prediction.h finds the row): into the
// buffer, then delivered and learnt as DeliverAndLearn does, with `mark` (a row's end cell) after it.
void PickPhrase(Panel& panel, const std::string& phrase, const std::string& mark);
// Button6Click (and a pick on the phrase grid): the picked text is delivered while "外部" is
// checked, kept as a sentence when long, and learnt by the table when new.
// `mark`: a mark delivered right after the text (a row's end cell), not learnt with it.
void DeliverAndLearn(Panel& panel, const std::string& mark = "");
// Panel22Click, Panel13Click: replaces the character just entered in the target by the phrase in
// the buffer (the marker taken out); the marker lines of the sentence list and the clipboard label
// are never delivered.
void DeliverPhrase(Panel& panel, const std::string& mark = "");
// A picked text to the target: on the clipboard, then pasted after a Backspace (replacesLast: a
// phrase replaces the character entered before it) or without one (a predicted word is appended).
void DeliverPicked(Panel& panel, const std::string& text, bool replacesLast);
// The phrase grid's title (DBGrid2TitleClick, library/prediction.h): the phrase grid associates
// from the last character of `row`, the phrase grid's current row (the entry grid's when empty).
void AssociateFrom(Panel& panel, const std::string& row);
void DeleteCurrentEntry(Panel& panel);     // DBGrid1TitleClick

void RegisterAssociationHandlers(HandlerTable& table);

}  // namespace ziziz::library
