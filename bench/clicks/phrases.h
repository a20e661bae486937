// The phrase grid in the clicks tool: the rows DBGrid2 lists after an entry, what a row costs to
// reach, and the cheapest mix of grid entries and phrase picks for a run of text.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "panel/panel.h"

namespace ziziz::bench {

// Rows of DBGrid2 that show whole without scrolling: client height 203 (207 less the sunken edge),
// less the 18-pixel title row, over rows of 16 pixels ("宋体" 13 px and 3 pixels of lines).
inline constexpr int kPhraseGridRows = 11;

// A row of the grid costs its click, plus one click in the scroll bar's trough per page of rows
// that must pass before it shows.
inline int RowClicks(int row) { return row / kPhraseGridRows + 1; }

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
};

// The characters of a run (GBK, each with the clicks of its grid route) and the cheapest steps
// that enter them: dynamic programming over the run, or greedy (the longest phrase among the
// rows shown without scrolling, else the next character).
std::vector<Step> PlanRun(const std::vector<std::string>& chars, const std::vector<int>& routeClicks,
                          const PhraseRows& rows, bool greedy);

}  // namespace ziziz::bench
