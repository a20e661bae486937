#include "library/prediction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "layout/layout.h"
#include "layout/rows.h"
#include "layout/roles.h"
#include "library/association.h"
#include "library/learnt.h"
#include "output/deliver.h"
#include "output/state.h"
#include "panel/settings.h"
#include "predict/model.h"
#include "text/gbk.h"

namespace ziziz::library {
namespace {

// What a character costs on the grid, on average (the clicks tool's figure): what a row saves.
constexpr double kClicksPerHanzi = 1.8;
// The weight the model's estimate has beside the learnt counts, in counts.
constexpr double kModelWeight = 2;
// The model's scores order the next words of one context but are no probabilities: they are shared
// out over this chance that the next word is one of those listed (about the share of next words the
// table's first 10 hit on the tuning corpus, docs/DATA.md).
constexpr double kListedNextWordChance = 0.2;
// The rows each grid of the prediction strip lists (the layout makes room for them).
constexpr int kRowsPerStripGrid = 5;
// Hanzi entered one by one before they are counted as words.
constexpr std::size_t kRunCharacters = 8;
// Completions of the table looked at for the rows shown first.
constexpr int kCompletionsConsidered = 300;
constexpr std::size_t kPredictionsConsidered = 40;
// The longest word the segmentation of characters entered one by one looks for.
constexpr std::size_t kLongestWord = 4;
// Learnt counts reach their file once they have been still this long, or changed this long ago.
constexpr std::int64_t kLearntStillMs = 1000;
constexpr std::int64_t kLearntMaxDelayMs = 3000;
// After a save that failed the next waits this long, twice as long after each failure, at most the
// longest (a folder that cannot be written is not tried four times a second).
constexpr std::int64_t kLearntRetryFirstMs = 2000;
constexpr std::int64_t kLearntRetryLongestMs = 60000;

// The punctuation marks offered after a word, each with its chance after a word when nothing was
// learnt about the word (about its share among what follows a word in modern prose, for the three
// most common; the others are offered once learnt after the word), and the clicks it costs on the
// symbol keys.
struct FollowingMark {
  const char* mark;
  double chance;
  int gridClicks;
};
constexpr FollowingMark kFollowingMarks[] = {
    {"，", 0.07, 2}, {"。", 0.05, 2}, {"、", 0.012, 2}, {"：", 0, 2}, {"；", 0, 2},
    {"？", 0, 2},    {"！", 0, 2},    {"”", 0, 2},     {"“", 0, 2}, {"）", 0, 2},
    {"（", 0, 2},    {"」", 0, 3},    {"「", 0, 3},    {"》", 0, 2}, {"《", 0, 2},
};

// The brackets and quotes, each opening mark with the one that closes it. A mark that closes one the
// text opened is likely once some words followed the opening one.
constexpr std::pair<const char*, const char*> kBracketPairs[] = {
    {"「", "」"}, {"“", "”"}, {"（", "）"}, {"《", "》"}};
constexpr double kClosingChance = 0.2;
// A word's row ends in a cell with a mark that follows the word at least this often.
constexpr double kEndCellChance = 0.1;
constexpr std::size_t kOpenBracketsKept = 4;

const char* ClosingMarkOf(std::string_view opening) {
  for (const auto& [open, close] : kBracketPairs)
    if (opening == open) return close;
  return nullptr;
}

bool IsClosingMark(std::string_view mark) {
  for (const auto& [open, close] : kBracketPairs)
    if (mark == close) return true;
  return false;
}

const FollowingMark* FollowingMarkOf(std::string_view text) {
  for (const FollowingMark& m : kFollowingMarks)
    if (text == m.mark) return &m;
  return nullptr;
}

using text::IsHanzi;

std::size_t WidthAt(std::string_view s, std::size_t i) { return text::CharacterWidth(s.substr(i)); }

bool AllHanzi(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); i += 2)
    if (!IsHanzi(s.substr(i, 2))) return false;
  return true;
}

std::string LastCharacterOf(std::string_view s) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size(); i += WidthAt(s, i)) last = i;
  return std::string(s.substr(last));
}

double Probability(int score) { return std::min(1.0, std::pow(10.0, score / 20.0)); }

// DBGrid2's rows: the ranked rows first, then the rest of the phrase query in its order (the rows
// ranked first left out). With nothing ranked it is the query itself.
class GridRows final : public RowSource {
 public:
  struct Row {
    std::string text;
    bool predicted = false;
    int queryRow = -1;  // the row of the phrase query it is, -1 for a word not in the table
    std::string mark;   // the mark its end cell adds ("" none)
  };

  void Bind(PhraseQuery* query, Control* grid) {
    query_ = query;
    grid_ = grid;
  }
  // A grid that lists some of these rows too (the prediction strip): told of every change.
  void Follow(Control* grid) { followers_.push_back(grid); }
  void Set(std::vector<Row> top) {
    top_ = std::move(top);
    skipped_.clear();
    for (const Row& row : top_)
      if (row.queryRow >= 0) skipped_.push_back(row.queryRow);
    std::sort(skipped_.begin(), skipped_.end());
    current_ = 0;
    Changed();
  }
  const std::vector<Row>& Top() const { return top_; }

  int RowCount() override {
    return static_cast<int>(top_.size()) + (query_ ? query_->RowCount() : 0) - static_cast<int>(skipped_.size());
  }
  std::string RowText(int row) override {
    if (row < 0 || row >= RowCount()) return {};
    if (row < static_cast<int>(top_.size())) {
      const Row& r = top_[static_cast<std::size_t>(row)];
      return r.predicted ? kPredictionMark + r.text : r.text;
    }
    return query_->RowText(QueryRow(row));
  }
  std::string RowEnd(int row) override {
    return row >= 0 && row < static_cast<int>(top_.size()) ? top_[static_cast<std::size_t>(row)].mark : std::string();
  }
  // The row as the grid lists it, the prediction mark left out.
  GridRow At(int row) {
    if (row < 0 || row >= RowCount()) return {};
    if (row < static_cast<int>(top_.size())) {
      const Row& r = top_[static_cast<std::size_t>(row)];
      return {r.text, r.predicted, r.mark};
    }
    return {query_->RowText(QueryRow(row)), false};
  }
  int CurrentRow() override { return RowCount() == 0 ? -1 : std::min(current_, RowCount() - 1); }
  void SetCurrentRow(int row) override {
    const int count = RowCount();
    if (count == 0) return;
    current_ = std::clamp(row, 0, count - 1);
    const int queryRow = QueryRowOf(current_);
    if (queryRow >= 0) query_->SetCurrentRow(queryRow);
    Changed();
  }
  bool DeleteCurrentRow() override {
    const int queryRow = QueryRowOf(CurrentRow());
    if (queryRow < 0) return false;
    query_->SetCurrentRow(queryRow);
    const bool deleted = query_->DeleteCurrentRow();
    top_.clear();
    skipped_.clear();
    return deleted;
  }

 private:
  void Changed() {
    if (grid_) grid_->RowsChanged();
    for (Control* follower : followers_) follower->RowsChanged();
  }
  // The query row of a row after the ranked ones.
  int QueryRow(int row) const {
    int queryRow = row - static_cast<int>(top_.size());
    for (int skipped : skipped_)
      if (skipped <= queryRow) ++queryRow;
    return queryRow;
  }
  int QueryRowOf(int row) const {
    if (row < 0) return -1;
    if (row < static_cast<int>(top_.size())) return top_[static_cast<std::size_t>(row)].queryRow;
    return QueryRow(row);
  }

  PhraseQuery* query_ = nullptr;
  Control* grid_ = nullptr;
  std::vector<Control*> followers_;
  std::vector<Row> top_;
  std::vector<int> skipped_;
  int current_ = 0;
};

// A grid of the prediction strip: rows first .. first + count - 1 of the phrase grid's, their
// current row the phrase grid's. A click on one makes it the phrase grid's current row, so it is
// picked as a click on the phrase grid picks it.
class StripRows final : public RowSource {
 public:
  void Bind(GridRows* rows, int first, int count) {
    rows_ = rows;
    first_ = first;
    count_ = count;
  }
  int RowCount() override {
    return rows_ ? std::clamp(rows_->RowCount() - first_, 0, count_) : 0;
  }
  std::string RowText(int row) override {
    return row >= 0 && row < RowCount() ? rows_->RowText(first_ + row) : std::string();
  }
  std::string RowEnd(int row) override {
    return row >= 0 && row < RowCount() ? rows_->RowEnd(first_ + row) : std::string();
  }
  int CurrentRow() override {
    const int current = rows_ ? rows_->CurrentRow() - first_ : -1;
    return current >= 0 && current < RowCount() ? current : -1;
  }
  void SetCurrentRow(int row) override {
    if (RowCount() > 0) rows_->SetCurrentRow(first_ + std::clamp(row, 0, RowCount() - 1));
  }
  bool DeleteCurrentRow() override { return false; }
  GridRow At(int row) { return row >= 0 && row < RowCount() ? rows_->At(first_ + row) : GridRow{}; }

 private:
  GridRows* rows_ = nullptr;
  int first_ = 0;
  int count_ = 0;
};

// The rows a grid of the form shows whole at the designed size: its client area (its place less the
// sunken edge) in rows of its font's height on screen (cellHeight: the font's character height
// asked for -> its height on screen), as the view paints them.
template <typename CellHeight>
int DesignedGridRows(const ControlId& grid, CellHeight cellHeight) {
  for (const ControlDesign& design : PanelLayout())
    if (design.name == grid.name)
      return GridGeometryOf(Scale(), cellHeight(design.font)).RowsInSight(design.place.height - kClientEdge);
  return 1;
}

struct PredictionState {
  bool on = false;
  bool learning = true;
  // The model, read at first need; why it cannot be used.
  std::optional<predict::Model> model;
  bool modelTried = false;
  std::string modelProblem;
  // The learnt counts; whether the file may be written (not over one that could not be read).
  Learnt learnt;
  bool learntWritable = true;
  std::uint64_t savedVersion = 0;
  std::uint64_t seenVersion = 0;
  std::int64_t changedAt = 0;
  std::int64_t dirtySince = 0;
  bool saveFailureTold = false;
  std::int64_t retryAt = 0;
  std::int64_t retryDelay = 0;
  // The hanzi entered one by one, not yet counted; the word counted last. (The hanzi that went into
  // the target lately are the record's of what went out: output/went_out.h.)
  std::string run;
  std::string lastWord;
  // The closing marks of the brackets the text opened and did not close yet, the innermost last;
  // the closing mark delivered last, when nothing came after it yet (marks may follow it).
  std::vector<std::string> open;
  std::string afterClosing;
  // The text ended with an opening mark (nothing is inside the bracket yet) or a mark that goes on
  // inside a clause (，、：；): the bracket does not close here.
  bool noClosingHere = false;
  // The text ended with a letter or a digit (a word of English, a number): marks may follow it.
  bool afterLatin = false;
  GridRows rows;
  std::array<StripRows, role::kPredictionStrip.size()> strip;
  int shownRows = 0;  // 0: the layout's
  int gridRowsInSight = 0;  // the phrase grid's rows in sight; 0 until first asked
};

PredictionState& StateOf(Panel& panel) { return panel.Get<PredictionState>(); }

const predict::Model* ModelOf(Panel& panel) {
  PredictionState& state = StateOf(panel);
  if (!state.modelTried) {
    state.modelTried = true;
    state.model = predict::Model::Open(panel.desktop.files, predict::kModelFile, &state.modelProblem);
  }
  return state.model ? &*state.model : nullptr;
}

bool KnownWord(Panel& panel, std::string_view word) {
  const PredictionState& state = StateOf(panel);
  if (state.learnt.Uses(word) > 0) return true;
  const predict::Model* model = state.model ? &*state.model : nullptr;
  return model && model->WordScore(word).has_value();
}

// Counts the hanzi entered one by one as words: the longest known word from the left each time.
void CountRun(Panel& panel) {
  PredictionState& state = StateOf(panel);
  if (state.run.empty()) return;
  if (!state.learning) {
    state.run.clear();
    return;
  }
  ModelOf(panel);
  const std::string run = std::move(state.run);
  state.run.clear();
  for (std::size_t at = 0; at < run.size();) {
    std::size_t length = std::min(kLongestWord * 2, run.size() - at);
    while (length > 2 && !KnownWord(panel, std::string_view(run).substr(at, length))) length -= 2;
    const std::string word = run.substr(at, length);
    state.learnt.Count(word, state.lastWord);
    state.lastWord = word;
    at += length;
  }
}

void EndOfWords(PredictionState& state) {
  state.lastWord.clear();
}

// Another window, a line break, a key that is not text: the brackets opened before it are over too.
void EndOfText(PredictionState& state) {
  EndOfWords(state);
  state.open.clear();
  state.afterClosing.clear();
  state.afterLatin = false;
  state.noClosingHere = false;
}

// A text that went into the target: the context follows it, and the panel learns from it.
void TextWentOut(Panel& panel, const std::string& text) {
  PredictionState& state = StateOf(panel);
  // A word with its mark (a row of both): the word counted whole, then the mark.
  for (const FollowingMark& m : kFollowingMarks) {
    const std::string_view mark = m.mark;
    if (text.size() > mark.size() + 2 && text.ends_with(mark) && AllHanzi(std::string_view(text).substr(0, text.size() - mark.size()))) {
      TextWentOut(panel, text.substr(0, text.size() - mark.size()));
      TextWentOut(panel, std::string(mark));
      return;
    }
  }
  if (AllHanzi(text) && text.size() > 2 && text.size() <= kLongestWord * 2) {
    // A word at once (a phrase, a predicted word, a Wubi word): counted as it is.
    CountRun(panel);
    if (state.learning) state.learnt.Count(text, state.lastWord);
    state.lastWord = text;
    state.afterClosing.clear();
    state.afterLatin = false;
    state.noClosingHere = false;
  } else {
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t width = WidthAt(text, i);
      const std::string c = text.substr(i, width);
      i += width;
      if (IsHanzi(c)) {
        state.run += c;
        if (state.run.size() >= kRunCharacters * 2) CountRun(panel);
      } else {
        CountRun(panel);
        // Which words the marks follow is learnt as the words are (and which marks follow a
        // closing one).
        const std::string& before = state.lastWord.empty() ? state.afterClosing : state.lastWord;
        if (state.learning && !before.empty() && FollowingMarkOf(c)) state.learnt.Count(c, before);
        EndOfWords(state);
        state.afterLatin = c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || ((c[0] | 0x20) >= 'a' && (c[0] | 0x20) <= 'z'));
        if (const char* closing = ClosingMarkOf(c)) {
          if (state.open.size() == kOpenBracketsKept) state.open.erase(state.open.begin());
          state.open.push_back(closing);
        } else if (!state.open.empty() && state.open.back() == c) {
          state.open.pop_back();
        }
        state.afterClosing = IsClosingMark(c) ? c : "";
        state.noClosingHere = ClosingMarkOf(c) != nullptr || c == "，" || c == "、" || c == "：" || c == "；";
        continue;
      }
      state.afterClosing.clear();
      state.afterLatin = false;
      state.noClosingHere = false;
    }
  }
}

void FollowWhatWentOut(Panel& panel, const output::WentOut& wentOut) {
  using What = output::WentOut::What;
  if (wentOut.what != What::Text && wentOut.what != What::Key) return;
  PredictionState& state = StateOf(panel);
  if (wentOut.anotherWindow) {
    CountRun(panel);
    EndOfText(state);
  }
  if (wentOut.what == What::Text) {
    TextWentOut(panel, wentOut.text);
    return;
  }
  if (wentOut.virtualKey == output::key::Backspace && !wentOut.ctrl) {
    // The character before the caret goes from what is not counted yet.
    if (!state.run.empty()) state.run.erase(state.run.size() - LastCharacterOf(state.run).size());
    return;
  }
  // Any other key (a line break, an arrow, a chord) ends the words before it.
  CountRun(panel);
  EndOfText(state);
}

bool Unsaved(const PredictionState& state) {
  return state.learntWritable && state.learnt.Version() != state.savedVersion;
}

}  // namespace

void PredictionFollowsWentOut(Panel& panel, const output::WentOut& wentOut) {
  FollowWhatWentOut(panel, wentOut);
  // The save timer runs while something waits to be saved: what was just learnt does.
  if (Unsaved(StateOf(panel))) panel[role::kSaveTimer].SetEnabled(true);
}

namespace {

struct Candidate {
  struct Row {
    std::string text;
    bool predicted = false;
  } row;  // the end cell's mark comes once the rows in sight are known
  int queryRow = -1;
  double value = 0;
  int order = 0;  // the order it came in, for ties
};

// The mark most likely to follow a word: what was learnt of the marks after it, beside their chance
// after any word, and the closing mark of a bracket left open; "" for a text that is not a word, and
// where no mark follows the word often enough to be worth a cell (and a scanning step).
std::string MarkAfter(const PredictionState& state, const std::string& word) {
  if (!AllHanzi(word)) return {};
  const Learnt& learnt = state.learnt;
  const auto* following = learnt.Next(word);  // one look-up for the word, then one for each mark
  std::string_view best;
  double bestWeight = 0;
  auto consider = [&](std::string_view mark, double chance) {
    double weight = kModelWeight * chance;
    if (following)
      if (const auto found = following->find(std::string(mark)); found != following->end())
        weight += found->second / learnt.Unit();
    if (weight > bestWeight) {
      bestWeight = weight;
      best = mark;
    }
  };
  if (!state.open.empty()) consider(state.open.back(), kClosingChance);
  for (const FollowingMark& m : kFollowingMarks) consider(m.mark, m.chance);
  const double total = following ? learnt.NextTotal(word) / learnt.Unit() : 0;
  if (bestWeight / (total + kModelWeight) < kEndCellChance) return {};
  return std::string(best);
}

// The rows shown first: with prediction off, the completions the user delivered, the most used
// first; with it on, the completions and the next words, by the clicks each is expected to save.
void Rank(Panel& panel) {
  PredictionState& state = StateOf(panel);
  const std::string& context = output::RecentOut(panel).text;
  if (!Phrases(panel)) return;
  PhraseQuery& query = Phrases(panel)->query2;
  const std::string first = query.Prefix();
  if (!state.on && (state.learnt.Empty() || first.empty())) {
    state.rows.Set({});
    return;
  }
  const Learnt& learnt = state.learnt;
  const predict::Model* model = state.on ? ModelOf(panel) : nullptr;
  const double unit = learnt.Unit();

  // Completions: the table's (as many as are looked at) and the words learnt in pieces.
  std::vector<Candidate> completions;
  const int considered = first.empty() ? 0 : std::min(query.RowCount(), kCompletionsConsidered);
  for (int row = 0; row < considered; ++row)
    completions.push_back({{query.RowText(row), false}, row, 0, row});
  if (!first.empty())
    for (const std::string& word : learnt.Offered(first)) {
      const bool listed = std::any_of(completions.begin(), completions.end(),
                                      [&](const Candidate& c) { return c.row.text == word; });
      if (!listed) completions.push_back({{word, false}, -1, 0, static_cast<int>(completions.size())});
    }
  // Their chances: the learnt share among them (the first character alone counted too) beside the
  // model's.
  double learntTotal = learnt.Weight(first) / unit, modelTotal = 0;
  std::vector<double> modelShare(completions.size(), 0);
  for (std::size_t i = 0; i < completions.size(); ++i) {
    learntTotal += learnt.Weight(completions[i].row.text) / unit;
    if (model)
      if (const auto score = model->WordScore(completions[i].row.text)) modelShare[i] = Probability(*score);
    modelTotal += modelShare[i];
  }
  if (model)
    if (const auto score = model->WordScore(first)) modelTotal += Probability(*score);
  for (std::size_t i = 0; i < completions.size(); ++i) {
    Candidate& c = completions[i];
    const double learntCount = learnt.Weight(c.row.text) / unit;
    const double fromModel = modelTotal > 0 ? modelShare[i] / modelTotal : 0;
    const double chance = (learntCount + kModelWeight * fromModel) / (learntTotal + kModelWeight);
    const double characters = static_cast<double>(c.row.text.size()) / 2;
    c.value = state.on ? chance * ((characters - 1) * kClicksPerHanzi - 1) : learntCount;
  }

  std::vector<Candidate> ranked;
  if (!state.on) {
    for (const Candidate& c : completions)
      if (c.value > 0) ranked.push_back(c);
  } else {
    ranked = completions;
    // Next words: the model's after the longest end of the context it knows, and the learnt ones
    // after the longest end that has any.
    std::vector<Candidate> next;
    std::string before;
    for (std::size_t length = std::min(kLongestWord * 2, context.size()); length >= 2; length -= 2) {
      const std::string end = context.substr(context.size() - length);
      if (learnt.Next(end)) {
        before = end;
        break;
      }
    }
    // Right after a closing mark: what was learnt after it.
    if (context.empty() && learnt.Next(state.afterClosing)) before = state.afterClosing;
    const double pairTotal = before.empty() ? 0 : learnt.NextTotal(before) / unit;
    auto add = [&](const std::string& word, double fromModel) {
      for (const Candidate& c : next)
        if (c.row.text == word) return;
      const double pairs = before.empty() ? 0 : learnt.PairWeight(before, word) / unit;
      const double chance = (pairs + kModelWeight * fromModel) / (pairTotal + kModelWeight);
      // What the row saves: the clicks of its characters on the grid (of a mark on the symbol keys)
      // less its own click.
      const FollowingMark* mark = FollowingMarkOf(word);
      const double clicks = mark ? mark->gridClicks : static_cast<double>(word.size()) / 2 * kClicksPerHanzi;
      next.push_back({{word, true}, -1, chance * (clicks - 1), static_cast<int>(next.size())});
    };
    if (model && !context.empty()) {
      const std::vector<predict::Prediction> predicted = model->NextWords(context, kPredictionsConsidered);
      double sum = 0;
      for (const predict::Prediction& p : predicted) sum += std::pow(10.0, p.score / 20.0);
      for (const predict::Prediction& p : predicted)
        add(p.word, sum > 0 ? kListedNextWordChance * std::pow(10.0, p.score / 20.0) / sum : 0);
    }
    if (const auto* following = before.empty() ? nullptr : learnt.Next(before)) {
      std::vector<std::pair<double, std::string>> byWeight;
      for (const auto& [word, weight] : *following)
        if (!FollowingMarkOf(word)) byWeight.emplace_back(weight, word);
      std::sort(byWeight.begin(), byWeight.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      if (byWeight.size() > kPredictionsConsidered) byWeight.resize(kPredictionsConsidered);
      for (const auto& [weight, word] : byWeight) add(word, 0);
    }
    // After hanzi or a word of English or a number, the marks that end a word: what was learnt of
    // them after this context, beside their chance after any word.
    const bool afterWord = !context.empty() || state.afterLatin;
    // A bracket left open closes after what was put inside it: a word, a space, the end of a sentence.
    if (!state.open.empty() && !state.noClosingHere) add(state.open.back(), kClosingChance);
    if (afterWord || !state.afterClosing.empty())
      for (const FollowingMark& m : kFollowingMarks)
        if (m.chance > 0 || (!before.empty() && learnt.PairWeight(before, m.mark) > 0)) add(m.mark, m.chance);
    for (Candidate& c : next) c.order += static_cast<int>(completions.size());
    ranked.insert(ranked.end(), next.begin(), next.end());
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    return a.value != b.value ? a.value > b.value : a.order < b.order;
  });
  if (state.on && ranked.size() > static_cast<std::size_t>(ShownRows(panel)))
    ranked.resize(static_cast<std::size_t>(ShownRows(panel)));
  std::vector<GridRows::Row> top;
  for (const Candidate& c : ranked)
    top.push_back({c.row.text, c.row.predicted, c.queryRow, state.on ? MarkAfter(state, c.row.text) : ""});
  state.rows.Set(std::move(top));
}

// The counts to their file (atomically); a failure is said once on the trace line, until a save
// goes through, and the next save waits a while.
void WriteLearnt(Panel& panel) {
  PredictionState& state = StateOf(panel);
  try {
    panel.desktop.files.SaveLines(kLearntFile, state.learnt.Lines());
    state.savedVersion = state.learnt.Version();
    state.saveFailureTold = false;
    state.retryDelay = 0;
  } catch (const std::exception&) {
    if (!state.saveFailureTold) panel.Trace(std::string(kLearntFile) + " 保存失败，稍后再试");
    state.saveFailureTold = true;
    state.retryDelay = state.retryDelay == 0 ? kLearntRetryFirstMs : std::min(state.retryDelay * 2, kLearntRetryLongestMs);
    state.retryAt = panel.desktop.app.NowMs() + state.retryDelay;
  }
}

void Show(Panel& panel, bool on) {
  panel[role::kPredictionSwitch].SetChecked(on);
  panel[role::kPredictionMenuItem].SetChecked(on);
  for (const ControlId& grid : role::kPredictionStrip) panel[grid].SetVisible(on);
}

std::string DamagedMessage(const std::string& problem, const std::string& kept) {
  return std::string("学习文件 ") + kLearntFile + " 已损坏（" + problem + "），已从头学起" + kept + "。";
}

}  // namespace

void SetPrediction(Panel& panel, bool on) {
  PredictionState& state = StateOf(panel);
  if (on && !ModelOf(panel)) {
    on = false;
    panel[role::kTraceLine].SetText("预测模型不能用，预测未打开");
    panel.desktop.feedback.Message("预测模型不能用，预测未打开。\n" + state.modelProblem);
  }
  state.on = on;
  Show(panel, on);
  PanelSettings& settings = SettingsOf(panel);
  if (settings.predict != on) {
    settings.predict = on;
    SaveSettings(panel);
  }
  Rank(panel);
}

bool PredictionOn(Panel& panel) { return StateOf(panel).on; }

void SetLearning(Panel& panel, bool on) { StateOf(panel).learning = on; }

std::vector<GridRow> PhraseGridRows(Panel& panel, int limit) {
  std::vector<GridRow> rows;
  GridRows& source = StateOf(panel).rows;
  const int count = limit >= 0 ? std::min(limit, source.RowCount()) : source.RowCount();
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) rows.push_back(source.At(row));
  return rows;
}

int PhraseGridVisibleRows(Panel& panel) {
  int& rows = StateOf(panel).gridRowsInSight;
  if (rows == 0)
    rows = DesignedGridRows(role::kPhraseGrid, [&panel](const Font& font) {
      return panel.desktop.app.FontCellHeight(font.face, font.height, font.bold);
    });
  return rows;
}

int PhraseGridDesignedRows() {
  return DesignedGridRows(role::kPhraseGrid, [](const Font& font) { return font.height; });
}

int PredictionStripRows() { return static_cast<int>(role::kPredictionStrip.size()) * kRowsPerStripGrid; }

int ShownRows(Panel& panel) {
  const PredictionState& state = StateOf(panel);
  if (state.shownRows > 0) return state.shownRows;
  return PhraseGridVisibleRows(panel) + (state.on ? PredictionStripRows() : 0);
}

void SetShownRows(Panel& panel, int rows) {
  StateOf(panel).shownRows = std::max(rows, 0);
  Rank(panel);
}

std::string PredictionContext(Panel& panel) { return output::RecentOut(panel).text; }

void BindPhraseGrid(Panel& panel) {
  PredictionState& state = StateOf(panel);
  Control& grid = panel[role::kPhraseGrid];
  state.rows.Bind(&Phrases(panel)->query2, &grid);
  grid.SetRows(&state.rows);
  // The strip goes on where the phrase grid's rows in sight end.
  int first = PhraseGridVisibleRows(panel);
  for (std::size_t i = 0; i < role::kPredictionStrip.size(); ++i) {
    Control& strip = panel[role::kPredictionStrip[i]];
    const int count = kRowsPerStripGrid;
    state.strip[i].Bind(&state.rows, first, count);
    first += count;
    strip.SetRows(&state.strip[i]);
    state.rows.Follow(&strip);
  }
}

void RankPhraseGrid(Panel& panel) { Rank(panel); }

GridRow CurrentGridRow(Panel& panel) {
  GridRows& rows = StateOf(panel).rows;
  return rows.At(rows.CurrentRow());
}

GridRow PhraseGridRowAt(Panel& panel, const Control& grid, int row) {
  PredictionState& state = StateOf(panel);
  for (StripRows& strip : state.strip)
    if (grid.Rows() == &strip) return strip.At(row);
  return state.rows.At(row);
}

void PickGridRow(Panel& panel, const Control& grid, int picked, int column) {
  if (!Phrases(panel)) return;
  const GridRow row = PhraseGridRowAt(panel, grid, picked);
  // The row's end cell: the word with the mark it shows.
  const std::string mark = column == 1 ? row.mark : "";
  if (row.predicted) {
    PickPrediction(panel, row.text + mark);
    return;
  }
  PickPhrase(panel, row.text, mark);
  FollowPick(panel, row.text + mark);
}

void PickPrediction(Panel& panel, const std::string& word) {
  if (output::DeliversToTarget(panel)) DeliverPicked(panel, word, false);
  FollowPick(panel, word);
}

void FollowPick(Panel& panel, const std::string& picked) {
  if (!StateOf(panel).on) return;
  // Once the target has the text: the grid goes on from its last character and what went out.
  output::AfterPasteRead(panel, [&panel, last = LastCharacterOf(picked)] {
    SetLastCharacter(panel, last);
    Phrases(panel)->query2.SetPrefix(last);
    Rank(panel);
  });
}

std::string LoadPrediction(Panel& panel) {
  PredictionState& state = StateOf(panel);
  std::string message;
  FileService& files = panel.desktop.files;
  if (files.Exists(kLearntFile)) {
    std::vector<std::string> lines;
    bool read = true;
    try {
      lines = files.LoadLines(kLearntFile);
    } catch (const std::exception& error) {
      read = false;
      state.learntWritable = false;
      message = std::string("学习文件 ") + kLearntFile + " 无法读取（" + error.what() + "），本次学到的不会保存。";
    }
    std::string problem;
    std::optional<Learnt> learnt = read ? Learnt::Parse(lines, &problem) : std::nullopt;
    if (learnt) {
      state.learnt = std::move(*learnt);
    } else if (read) {
      try {
        files.SaveLines(kDamagedLearntFile, lines);
        message = DamagedMessage(problem, std::string("，原文件另存为 ") + kDamagedLearntFile);
      } catch (const std::exception&) {
        state.learntWritable = false;
        message = DamagedMessage(problem, "，原文件保留不动，本次学到的不会保存");
      }
    }
  }
  state.savedVersion = state.seenVersion = state.learnt.Version();
  if (SettingsOf(panel).predict) SetPrediction(panel, true);
  Show(panel, state.on);
  return message;
}

void SaveLearntTick(Panel& panel) {
  PredictionState& state = StateOf(panel);
  const std::int64_t now = panel.desktop.app.NowMs();
  const std::uint64_t version = state.learnt.Version();
  if (version == state.savedVersion || !state.learntWritable) return;
  if (version != state.seenVersion) {
    if (state.seenVersion == state.savedVersion) state.dirtySince = now;
    state.seenVersion = version;
    state.changedAt = now;
  }
  if (now - state.changedAt < kLearntStillMs && now - state.dirtySince < kLearntMaxDelayMs) return;
  if (state.retryDelay > 0 && now < state.retryAt) return;
  WriteLearnt(panel);
}

bool LearntUnsaved(Panel& panel) { return Unsaved(StateOf(panel)); }

void SaveLearntNow(Panel& panel) {
  PredictionState& state = StateOf(panel);
  CountRun(panel);
  if (state.learnt.Version() == state.savedVersion || !state.learntWritable) return;
  WriteLearnt(panel);
}

void ClearLearning(Panel& panel) {
  if (!panel.desktop.feedback.Ask("清除学到的全部词语和词序？")) return;
  PredictionState& state = StateOf(panel);
  state.learnt.Clear();
  state.run.clear();
  state.lastWord.clear();
  state.learntWritable = true;
  SaveLearntNow(panel);
  Rank(panel);
}

void RegisterPredictionHandlers(HandlerTable& table) {
  table.Add("CheckBox4Click", "library::SetPrediction",
            [](Panel& panel, Control&, EventArgs&) { SetPrediction(panel, panel[role::kPredictionSwitch].Checked()); });
  table.Add("Predict1Click", "library::SetPrediction",
            [](Panel& panel, Control&, EventArgs&) { SetPrediction(panel, !PredictionOn(panel)); });
  table.Add("DBGrid2CellClick", "library::PickGridRow",
            [](Panel& panel, Control& grid, EventArgs& args) { PickGridRow(panel, grid, args.row, args.column); });
  // A row of the strip is picked as the same row of the phrase grid.
  for (const ControlId& grid : role::kPredictionStrip)
    table.Add(std::string(grid.name) + "CellClick", "library::PickGridRow",
              [](Panel& panel, Control& sender, EventArgs& args) { PickGridRow(panel, sender, args.row, args.column); });
  table.Add("DBGrid2TitleClick", "library::AssociateFrom",
            [](Panel& panel, Control&, EventArgs&) { AssociateFrom(panel, CurrentGridRow(panel).text); });
  table.Add("ClearLearning1Click", "library::ClearLearning",
            [](Panel& panel, Control&, EventArgs&) { ClearLearning(panel); });
}

}  // namespace ziziz::library
