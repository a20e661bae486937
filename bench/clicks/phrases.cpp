/*
 * Plans how a run of characters is entered, either with the fewest clicks or as a greedy user
 * would, mixing grid routes with phrase rows. PhraseRows turns the order of the table into row
 * numbers, and PlanRun plans from those alone. The other way starts from rows read off the grid:
 * Stretch::Match finds those that run on with the text, and GreedyStep and PlanWithRows choose
 * among the matches. Plans come out in text order, and a completion's step starts at the character
 * it replaces, so it overlaps the step before it by one character.
 */
#include "clicks/phrases.h"

#include <algorithm>
#include <array>
#include <limits>

#include "library/association.h"

namespace ziziz::bench {
namespace {

// The longest phrase the table holds: 18 bytes.
constexpr std::size_t kLongestPhrase = 9;

// What was entered last decides which list rowOf looks in: the phrases beginning with that
// character, or the whole table after a phrase. At Start no row is considered, which also keeps i
// - 1 from going below zero.
enum State { Start = 0, AfterCharacter = 1, AfterPhrase = 2 };

}  // namespace

namespace {
std::vector<std::string> LivePhrases(Panel& panel) {
  std::vector<std::string> out;
  if (!library::Phrases(panel)) return out;
  library::PhraseQuery all(library::Phrases(panel)->table);
  for (int row = 0; row < all.RowCount(); ++row) out.push_back(all.RowText(row));
  return out;
}
}  // namespace

PhraseRows::PhraseRows(Panel& panel) : PhraseRows(LivePhrases(panel)) {}

// Row numbers are positions in the given order, so the phrases must come in the order the grid
// lists them. A repeated phrase keeps its first row.
PhraseRows::PhraseRows(const std::vector<std::string>& phrases) {
  std::unordered_map<std::string, int> perCharacter;
  for (int row = 0; row < static_cast<int>(phrases.size()); ++row) {
    const std::string& phrase = phrases[static_cast<std::size_t>(row)];
    all_.try_emplace(phrase, row);
    if (phrase.size() < 2) continue;
    int& next = perCharacter[phrase.substr(0, 2)];
    // The counter moves on even when the phrase is already there, so a duplicate still takes up a
    // row and the rows after it keep their numbers.
    afterCharacter_.try_emplace(phrase, next++);
  }
}

std::vector<Step> PlanRun(const std::vector<std::string>& chars, const std::vector<int>& routeClicks,
                          const PhraseRows& rows, bool greedy) {
  const std::size_t n = chars.size();
  // The phrase that replaces character i - 1 and runs on to j - 1, and its row in the list the
  // grid shows in that state; -1 when the table does not hold it.
  auto rowOf = [&](int state, std::size_t i, std::size_t j) {
    std::string phrase;
    for (std::size_t k = i - 1; k < j; ++k) phrase += chars[k];
    return state == AfterCharacter ? rows.AfterCharacter(phrase) : rows.InAll(phrase);
  };
  auto character = [&](std::size_t i) { return Step{false, i, i + 1, -1, routeClicks[i]}; };

  std::vector<Step> plan;
  if (greedy) {
    int state = Start;
    std::size_t i = 0;
    while (i < n) {
      bool picked = false;
      if (state != Start) {
        // Tries the longest phrase first. The span counts the replaced character: with i = 3 a
        // phrase covers characters 2 to 10 at most, so j starts at 11 or at the end of the run.
        for (std::size_t j = std::min(n, i - 1 + kLongestPhrase); j > i && !picked; --j) {
          const int row = rowOf(state, i, j);
          if (row >= 0 && row < kPhraseGridRows) {
            plan.push_back({true, i - 1, j, row, RowClicks(row)});
            i = j;
            state = AfterPhrase;
            picked = true;
          }
        }
      }
      if (!picked) {
        plan.push_back(character(i));
        ++i;
        state = AfterCharacter;
      }
    }
    return plan;
  }

  // A quarter of the maximum, so that adding a step's clicks cannot overflow.
  constexpr long long kNone = std::numeric_limits<long long>::max() / 4;
  // Cheapest clicks by characters entered and by state. The state is needed because the same
  // phrase can sit at different rows in the two lists, and so cost differently.
  std::vector<std::array<long long, 3>> best(n + 1, {kNone, kNone, kNone});
  std::vector<std::array<Step, 3>> how(n + 1);
  std::vector<std::array<int, 3>> came(n + 1, {-1, -1, -1});
  best[0][Start] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (int state = Start; state <= AfterPhrase; ++state) {
      if (best[i][state] >= kNone) continue;
      auto offer = [&](std::size_t j, int next, const Step& step) {
        // Strictly cheaper only, so the first step offered wins a tie and a grid entry beats a
        // phrase of equal cost from the same place.
        if (best[i][state] + step.clicks < best[j][next]) {
          best[j][next] = best[i][state] + step.clicks;
          how[j][next] = step;
          came[j][next] = state;
        }
      };
      offer(i + 1, AfterCharacter, character(i));
      if (state == Start) continue;
      for (std::size_t j = i + 1; j <= std::min(n, i - 1 + kLongestPhrase); ++j) {
        const int row = rowOf(state, i, j);
        if (row >= 0) offer(j, AfterPhrase, Step{true, i - 1, j, row, RowClicks(row)});
      }
    }
  }
  int state = best[n][AfterCharacter] <= best[n][AfterPhrase] ? AfterCharacter : AfterPhrase;
  std::size_t at = n;
  while (at > 0) {
    const Step step = how[at][state];
    plan.push_back(step);
    state = came[at][state];
    // For example, a phrase entered at position 2 has from = 1, so the walk back goes on at 2.
    at = step.phrase ? step.from + 1 : step.from;  // a phrase started from the state after step.from
  }
  std::reverse(plan.begin(), plan.end());
  return plan;
}

Stretch::Stretch(const std::vector<std::string>& chars) {
  for (const std::string& c : chars) {
    starts_.push_back(bytes_.size());
    bytes_ += c;
  }
  starts_.push_back(bytes_.size());
  charAt_.assign(bytes_.size() + 1, 0);
  // Stored one up so that 0 can mean no boundary: two characters of two bytes each give 1, 0, 2,
  // 0, 3.
  for (std::size_t i = 0; i < starts_.size(); ++i) charAt_[starts_[i]] = i + 1;
}

// A row can match twice, for its word alone and for the word with its mark (column 1). Every match
// ends past at, since an empty remainder is skipped.
std::vector<RowMatch> Stretch::Match(const std::vector<library::GridRow>& rows, std::size_t at) const {
  std::vector<RowMatch> out;
  if (at >= Size()) return out;
  const std::string_view rest = std::string_view(bytes_).substr(starts_[at]);
  // At the start only a predicted row can bring the first character (after text the stretch does
  // not hold): a completion replaces a character of the stretch.
  const std::string_view last =
      at == 0 ? std::string_view() : std::string_view(bytes_).substr(starts_[at - 1], starts_[at] - starts_[at - 1]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const library::GridRow& row = rows[r];
    std::string_view word = row.text;
    if (!row.predicted) {  // the last character, then what it adds
      if (at == 0 || word.size() <= last.size() || word.substr(0, last.size()) != last) continue;
      word.remove_prefix(last.size());
    }
    if (word.empty() || rest.substr(0, word.size()) != word) continue;
    const std::size_t end = EndsAt(starts_[at] + word.size());  // 0: inside a character
    if (end > 0) out.push_back({static_cast<int>(r), row.predicted, end - 1});
    // The end cell: the word with its mark.
    if (end > 0 && !row.mark.empty() && rest.substr(word.size(), row.mark.size()) == row.mark)
      if (const std::size_t withMark = EndsAt(starts_[at] + word.size() + row.mark.size()); withMark > 0)
        out.push_back({static_cast<int>(r), row.predicted, withMark - 1, 1});
  }
  return out;
}

namespace {
Step RowStep(const RowMatch& m, std::size_t at, int visible) {
  Step step{true, m.predicted ? at : at - 1, m.to, m.row, RowClicks(m.row, visible)};
  step.predicted = m.predicted;
  step.column = m.column;
  return step;
}
}  // namespace

// The farthest reach wins among the visible rows, and the first match on a tie; without one the
// character is entered by its route.
Step GreedyStep(const std::vector<RowMatch>& matches, std::size_t at, int routeClicks, int visible) {
  const RowMatch* best = nullptr;
  for (const RowMatch& m : matches)
    if (m.row < visible && (!best || m.to > best->to)) best = &m;
  return best ? RowStep(*best, at, visible) : Step{false, at, at + 1, -1, routeClicks};
}

// Unlike PlanRun it needs no state, since offers[i] already holds the rows seen at position i.
// Positions past the end of offers have the grid route only.
std::vector<Step> PlanWithRows(const std::vector<int>& routeClicks, const std::vector<std::vector<RowMatch>>& offers,
                               int visible, bool greedy) {
  const std::size_t n = routeClicks.size();
  auto offered = [&](std::size_t i) -> const std::vector<RowMatch>& {
    static const std::vector<RowMatch> none;
    return i < offers.size() ? offers[i] : none;
  };
  std::vector<Step> plan;
  if (greedy) {
    for (std::size_t i = 0; i < n; i = plan.back().to) plan.push_back(GreedyStep(offered(i), i, routeClicks[i], visible));
    return plan;
  }
  constexpr long long kNone = std::numeric_limits<long long>::max() / 4;
  std::vector<long long> best(n + 1, kNone);
  std::vector<Step> how(n + 1);
  std::vector<std::size_t> came(n + 1, 0);
  best[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (best[i] >= kNone) continue;
    auto offer = [&](const Step& step) {
      if (best[i] + step.clicks < best[step.to]) {
        best[step.to] = best[i] + step.clicks;
        how[step.to] = step;
        came[step.to] = i;
      }
    };
    offer(Step{false, i, i + 1, -1, routeClicks[i]});
    for (const RowMatch& m : offered(i))
      if (m.to > i && m.to <= n) offer(RowStep(m, i, visible));
  }
  // Follows came rather than step.from, which for a completion lies one character before the
  // position it was chosen at.
  for (std::size_t at = n; at > 0; at = came[at]) plan.push_back(how[at]);
  std::reverse(plan.begin(), plan.end());
  return plan;
}

}  // namespace ziziz::bench
