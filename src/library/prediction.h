// Prediction (预测) and learning: what the phrase grid offers after each entry.
//
// With prediction off the grid lists the phrases of the table that begin with the character entered
// last (a pick replaces that character), ordered as the table stores them, or, once the panel has
// learnt from use, the ones the user delivered most first. With prediction on it lists, in the rows
// that show without scrolling, those completions and the words likely to come next after the text
// delivered so far (a pick appends the word; such a row begins with kPredictionMark), ordered by
// the clicks each is expected to save; the rest of the completions follow.
//
// The panel learns from every text it delivers (grid characters, phrases, Wubi, the boards, sentence
// list lines, 发送), never from the clipboard capture: the words and the pairs of words, counted
// with decay. A word entered character by character twice becomes a completion of its first
// character. The counts live in kLearntFile in the user's folder, saved atomically soon after a
// change; "清除学习" in the tray menu empties them after a question.
#pragma once

#include <string>
#include <vector>

#include "output/went_out.h"
#include "panel/panel.h"

namespace ziziz::library {

// Shown before a predicted word in the grid.
inline constexpr const char* kPredictionMark = "→";
inline constexpr const char* kLearntFile = "learnt.txt";
inline constexpr const char* kDamagedLearntFile = "learnt.damaged.txt";

// One row of the phrase grid.
struct GridRow {
  std::string text;        // the phrase or the word (GBK), without the mark
  bool predicted = false;  // a next word: a pick appends it; else a completion: it replaces the last character
  std::string mark;        // with prediction on: the mark its row's end cell adds to it ("" none)
};

// Prediction on or off (the 预测 box, the tray item); saved in the settings. Off at first.
void SetPrediction(Panel& panel, bool on);
bool PredictionOn(Panel& panel);
// Learning from what goes out: on unless a tool measures the panel as it is without it (the clicks
// tool's figures of the grid and the phrase rows as the table orders them).
void SetLearning(Panel& panel, bool on);

// The rows the phrase grid lists now, in order (the mark left out); the first `limit` of them when
// limit >= 0 (after a pick with prediction off the grid lists the whole table).
std::vector<GridRow> PhraseGridRows(Panel& panel, int limit = -1);
// The rows of the phrase grid that show whole without scrolling: its place in the layout in rows of
// its font's height on screen (layout/rows.h).
int PhraseGridVisibleRows(Panel& panel);
// The same where the fonts take their designed heights on screen (the clicks tool's figures).
int PhraseGridDesignedRows();
// The rows of the prediction strip (the grids below the panel, in sight while prediction is on): the
// phrase grid's rows after its first PhraseGridVisibleRows(panel), from the layout.
int PredictionStripRows();
// The rows that show without scrolling: the phrase grid's, and with prediction on the strip's too
// (those are the rows ranked first), unless a tool measuring the clicks sets another count.
int ShownRows(Panel& panel);
void SetShownRows(Panel& panel, int rows);

// The text delivered to the target lately, as prediction sees it (GBK; since the last punctuation,
// line break or key that is not text).
std::string PredictionContext(Panel& panel);

// What went out (the shell subscribes it): prediction learns from the texts and ends the words
// before a key that is not text or another window.
void PredictionFollowsWentOut(Panel& panel, const output::WentOut& wentOut);

// At the start: the model (predict.dat) and the learnt counts. A model or a learnt file that cannot
// be used is said once (the panel goes on without it); returns the message, "" when all is well.
std::string LoadPrediction(Panel& panel);
// The save timer's tick: the learnt counts go to their file soon after a change (debounced).
void SaveLearntTick(Panel& panel);
// Whether learnt counts wait for the save timer (a file that cannot be written waits for nothing).
bool LearntUnsaved(Panel& panel);
// "清除学习": after the user says yes, every learnt count goes, and the file is emptied.
void ClearLearning(Panel& panel);

// Saves what was learnt now (the close).
void SaveLearntNow(Panel& panel);

// The phrase grid's rows: bound to the grid once the phrase library is open (the start), ranked
// again each time the association has filtered the phrase query again (the shell subscribes it).
void BindPhraseGrid(Panel& panel);
void RankPhraseGrid(Panel& panel);
GridRow CurrentGridRow(Panel& panel);
// A row of the phrase grid or of a grid of the strip (its row there); empty outside its rows.
GridRow PhraseGridRowAt(Panel& panel, const Control& grid, int row);
// DBGrid2CellClick and the strip's: the row clicked in that grid is picked, a predicted word
// (PickPrediction) or a phrase (library::PickPhrase, then FollowPick). Column 1, a row's end cell:
// the row's word with the mark the cell shows (the mark is not learnt into the phrase table with it).
void PickGridRow(Panel& panel, const Control& grid, int row, int column = 0);
// A predicted word delivered (appended to what went before); what follows a pick once the target
// has it.
void PickPrediction(Panel& panel, const std::string& word);
void FollowPick(Panel& panel, const std::string& picked);

void RegisterPredictionHandlers(HandlerTable& table);

}  // namespace ziziz::library
