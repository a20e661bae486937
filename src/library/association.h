// Phrase association: after each entry the phrase grid lists the phrases that begin with the
// character just entered; a click on one delivers it, and the table learns new phrases.
#pragma once

#include <memory>
#include <string>

#include "library/phrase_table.h"
#include "panel/panel.h"

namespace ziziz::library {

// Controls by their role.
inline constexpr const char* kAssociationBuffer = "Memo1";  // hidden: picked text, marker, pending text
inline constexpr const char* kTextWindow = "Memo3";
inline constexpr const char* kRefilterButton = "Button5";
inline constexpr const char* kPhraseGrid = "DBGrid2";      // the grid the user works with (Query2)
inline constexpr const char* kEntryGrid = "DBGrid1";       // beneath it (Query1)
inline constexpr const char* kFocusFlag = "CheckBox1";
inline constexpr const char* kDeliverFlag = "CheckBox2";
inline constexpr const char* kDeliverPhrase = "Panel22";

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

// Sets the buffer's text and runs Memo1Change, also when the text does not change.
void SetBuffer(Panel& panel, std::string text);

void BufferChanged(Panel& panel);          // Memo1Change
void Refilter(Panel& panel);               // Button5Click
void PickPhrase(Panel& panel, bool fromPhraseGrid);  // DBGrid2CellClick, DBGrid1CellClick
void DeliverAndLearn(Panel& panel);        // Button6Click
void AssociateFromCurrent(Panel& panel);   // DBGrid2TitleClick
void DeleteCurrentEntry(Panel& panel);     // DBGrid1TitleClick

void RegisterAssociationHandlers(HandlerTable& table);

}  // namespace ziziz::library
