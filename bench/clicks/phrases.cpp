#include "clicks/phrases.h"

#include <algorithm>
#include <array>
#include <limits>

#include "library/association.h"

namespace ziziz::bench {
namespace {

// The longest phrase the table holds: 18 bytes.
constexpr std::size_t kLongestPhrase = 9;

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

PhraseRows::PhraseRows(const std::vector<std::string>& phrases) {
  std::unordered_map<std::string, int> perCharacter;
  for (int row = 0; row < static_cast<int>(phrases.size()); ++row) {
    const std::string& phrase = phrases[static_cast<std::size_t>(row)];
    all_.try_emplace(phrase, row);
    if (phrase.size() < 2) continue;
    int& next = perCharacter[phrase.substr(0, 2)];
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

  constexpr long long kNone = std::numeric_limits<long long>::max() / 4;
  std::vector<std::array<long long, 3>> best(n + 1, {kNone, kNone, kNone});
  std::vector<std::array<Step, 3>> how(n + 1);
  std::vector<std::array<int, 3>> came(n + 1, {-1, -1, -1});
  best[0][Start] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (int state = Start; state <= AfterPhrase; ++state) {
      if (best[i][state] >= kNone) continue;
      auto offer = [&](std::size_t j, int next, const Step& step) {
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
    at = step.phrase ? step.from + 1 : step.from;  // a phrase started from the state after step.from
  }
  std::reverse(plan.begin(), plan.end());
  return plan;
}

}  // namespace ziziz::bench
