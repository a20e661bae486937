// The phrase grid in the clicks tool: the rows DBGrid2 lists after an entry, what a row costs to
// reach, and the cheapest mix of grid entries and phrase picks for a run of text.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "library/prediction.h"
#include "panel/panel.h"

namespace ziziz::bench {

// Rows of DBGrid2 that show whole without scrolling: client height 203 (207 less the sunken edge),
// less the 18-pixel title row, over rows of 16 pixels ("宋体" 13 px and 3 pixels of lines).
inline constexpr int kPhraseGridRows = 11;

// A row of the grid costs its click, plus one click in the scroll bar's trough per page of rows
// that must pass before it shows.
inline int RowClicks(int row, int visible = kPhraseGridRows) { return row / visible + 1; }

// The rows of every phrase of the table, in the lists the grid shows: filtered on its first
// character (after a character was entered) and unfiltered (after a phrase was picked).
class PhraseRows {
 public:
  explicit PhraseRows(Panel& panel);
  // The live phrases of a table in stored order.
  explicit PhraseRows(const std::vector<std::string>& phrases);
  int AfterCharacter(const std::string& phrase) const { return Find(afterCharacter_, phrase); }
  int InAll(const std::string& phrase) const { return Find(all_, phrase); }
  std::size_t Size() const { return all_.size(); }

 private:
  static int Find(const std::unordered_map<std::string, int>& rows, const std::string& phrase) {
    auto it = rows.find(phrase);
    return it == rows.end() ? -1 : it->second;
  }
  std::unordered_map<std::string, int> afterCharacter_;
  std::unordered_map<std::string, int> all_;
};

// One step of a plan: a character by its grid route, or a phrase row of DBGrid2 that replaces the
// character entered last with the phrase.
struct Step {
  bool phrase = false;
  std::size_t from = 0;    // first character of the run the step enters (a phrase: the one it replaces)
  std::size_t to = 0;      // one past the last
  int row = -1;            // phrase: its row
  int clicks = 0;
  bool predicted = false;  // a predicted word (phrase too): it appends, from is its first character
  int column = 0;          // phrase: 1 for the row's end cell
  // The characters the step adds to the text.
  std::size_t Added() const { return phrase && !predicted ? to - from - 1 : to - from; }
};

// The characters of a run (GBK, each with the clicks of its grid route) and the cheapest steps
// that enter them: dynamic programming over the run, or greedy (the longest phrase among the
// rows shown without scrolling, else the next character).
std::vector<Step> PlanRun(const std::vector<std::string>& chars, const std::vector<int>& routeClicks,
                          const PhraseRows& rows, bool greedy);

// ---- Prediction: the rows the grid showed while the text was entered --------------------------

// The longest text a row of the grid holds, in characters: cz.dbf's field is 18 bytes.
inline constexpr std::size_t kLongestRow = 9;

// A row of the phrase grid that runs on with the text: entered at character `at` of a stretch, it
// brings the text to character `to` (a completion replaces character at - 1 and runs on to to - 1;
// a predicted word is characters at .. to - 1).
struct RowMatch {
  int row = -1;
  bool predicted = false;
  std::size_t to = 0;
  int column = 0;  // 1: the row's end cell (the word with its mark)
};

// A stretch of text (GBK) split into its characters: the byte where each begins, and its end.
class Stretch {
 public:
  explicit Stretch(const std::vector<std::string>& chars);
  std::size_t Size() const { return starts_.size() - 1; }
  // The rows that run on with the text when characters 0 .. at - 1 are entered, in row order.
  std::vector<RowMatch> Match(const std::vector<library::GridRow>& rows, std::size_t at) const;
  const std::string& Bytes() const { return bytes_; }
  std::size_t Start(std::size_t i) const { return starts_[i]; }

 private:
  // Byte b as a character boundary: index + 1 of the character that begins there (n + 1 at the
  // end), 0 inside a character.
  std::size_t EndsAt(std::size_t b) const { return b < charAt_.size() ? charAt_[b] : 0; }
  std::string bytes_;
  std::vector<std::size_t> starts_;  // n + 1
  std::vector<std::size_t> charAt_;  // byte -> index + 1 of the character that begins there, 0 inside one
};

// The greedy user at character at: the visible row (above row `visible`) that brings the text
// furthest, the topmost of equals; without one, the grid route of the next character.
Step GreedyStep(const std::vector<RowMatch>& matches, std::size_t at, int routeClicks, int visible);

// The steps that enter a stretch with the rows seen at each character (offers[i]: the rows that
// matched once characters 0 .. i - 1 were entered; empty where the grid was not read, as at 0 and
// inside a row picked on the way): the cheapest by dynamic programming over the characters (a row
// costs RowClicks(row, visible)), or the greedy user's, who follows GreedyStep from character 0.
std::vector<Step> PlanWithRows(const std::vector<int>& routeClicks, const std::vector<std::vector<RowMatch>>& offers,
                               int visible, bool greedy);

}  // namespace ziziz::bench
