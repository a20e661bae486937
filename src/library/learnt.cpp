/*
 * Counts words, and the pairs they form with the word before, so that recent uses weigh more. Old
 * weights are not aged one by one: each Count adds the current unit, and the unit then grows by a
 * fixed factor, which makes earlier additions smaller in comparison. A weight therefore has
 * meaning relative to other weights or to the unit, not by itself. Lines writes the weights
 * divided by the unit, and Parse rebuilds the tables from such lines or, at the first bad line,
 * gives nothing.
 */
#include "library/learnt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/gbk.h"

namespace ziziz::library {
namespace {

// The growth of the weight of one count over the one before it.
const double kGrowth = std::pow(2.0, 1.0 / kHalfLifeWords);
// Past this the weights are scaled down together, so that they stay finite.
constexpr double kRescaleAbove = 1e12;

std::string FirstCharacter(std::string_view word) {
  if (word.empty()) return {};
  const std::size_t width = text::IsLeadByte(word[0]) && word.size() >= 2 ? 2 : 1;
  return std::string(word.substr(0, width));
}

// The fields of a line split at tabs.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  // Pushed even when empty, so there is at least one field and Parse may read fields[0] unchecked.
  fields.push_back(line.substr(start));
  return fields;
}

std::optional<double> Number(std::string_view text) {
  if (text.empty() || text.size() > 40) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // Refuses a number with something after it (12x), and also inf, nan and 1e999.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// A word of the file: whole GBK characters, no tab, no line break, at most 16 bytes.
bool ValidWord(std::string_view word) {
  if (word.empty() || word.size() > 16) return false;
  // Byte by byte is enough: the second byte of a GBK character is 0x40 or higher, so none of these
  // four can be half of one.
  for (char c : word)
    if (c == '\r' || c == '\n' || c == '\t' || c == '\0') return false;
  for (std::size_t i = 0; i < word.size(); i += text::IsLeadByte(word[i]) ? 2 : 1)
    if (text::IsLeadByte(word[i]) && i + 1 >= word.size()) return false;  // half a character
  return true;
}

std::string Format(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

}  // namespace

void Learnt::Count(const std::string& word, const std::string& before) {
  if (word.empty()) return;
  Word& entry = words_[word];
  entry.weight += unit_;
  entry.uses += 1;
  // The == lists a word once, at the use that reaches the threshold; >= would add it again at
  // every later use. A length above 2 leaves out single two-byte characters.
  if (entry.uses == kUsesToOffer && text::Length(word) > 2) offered_[FirstCharacter(word)].push_back(word);
  if (!before.empty()) {
    Pairs& pairs = pairs_[before];
    pairs.next[word] += unit_;
    // total has to stay the sum of the weights in next, so Rescale and Parse change both together.
    pairs.total += unit_;
  }
  // After kHalfLifeWords counts the unit has doubled, so a use that far back weighs half as much
  // as a new one.
  unit_ *= kGrowth;
  if (unit_ > kRescaleAbove) Rescale();
  ++version_;
}

void Learnt::Rescale() {
  // One factor for words, pairs and totals keeps their ratios: at unit 2e12 a weight of 1e12
  // becomes 0.5 and the unit 1.
  const double factor = 1 / unit_;
  for (auto& [word, entry] : words_) entry.weight *= factor;
  for (auto& [word, pairs] : pairs_) {
    for (auto& [next, weight] : pairs.next) weight *= factor;
    pairs.total *= factor;
  }
  unit_ = 1;
}

// Rescale can make this value drop, so compare it with weights read without a Count in between.
double Learnt::Weight(std::string_view word) const {
  const auto found = words_.find(std::string(word));
  return found == words_.end() ? 0 : found->second.weight;
}

int Learnt::Uses(std::string_view word) const {
  const auto found = words_.find(std::string(word));
  return found == words_.end() ? 0 : found->second.uses;
}

double Learnt::PairWeight(std::string_view before, std::string_view next) const {
  const auto* following = Next(before);
  if (!following) return 0;
  const auto found = following->find(std::string(next));
  return found == following->end() ? 0 : found->second;
}

// The pointer leads into pairs_: Clear ends its life, and a Count can change the map behind it.
const std::unordered_map<std::string, double>* Learnt::Next(std::string_view before) const {
  const auto found = pairs_.find(std::string(before));
  return found == pairs_.end() ? nullptr : &found->second.next;
}

double Learnt::NextTotal(std::string_view before) const {
  const auto found = pairs_.find(std::string(before));
  return found == pairs_.end() ? 0 : found->second.total;
}

std::vector<std::string> Learnt::Offered(std::string_view first) const {
  const auto found = offered_.find(std::string(first));
  return found == offered_.end() ? std::vector<std::string>{} : found->second;
}

void Learnt::Clear() {
  words_.clear();
  pairs_.clear();
  offered_.clear();
  unit_ = 1;
  ++version_;
}

std::vector<std::string> Learnt::Lines() const {
  std::vector<std::string> lines{kLearntHeader};
  // Sorted, so that the same counts give the same file.
  std::vector<const std::pair<const std::string, Word>*> words;
  for (const auto& entry : words_) words.push_back(&entry);
  std::sort(words.begin(), words.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : words)
    lines.push_back("w\t" + entry->first + "\t" + Format(entry->second.weight / unit_) + "\t" +
                    std::to_string(entry->second.uses));
  std::vector<std::string> pairs;
  for (const auto& [before, following] : pairs_)
    for (const auto& [next, weight] : following.next)
      pairs.push_back("p\t" + before + "\t" + next + "\t" + Format(weight / unit_));
  std::sort(pairs.begin(), pairs.end());
  lines.insert(lines.end(), pairs.begin(), pairs.end());
  return lines;
}

std::optional<Learnt> Learnt::Parse(const std::vector<std::string>& lines, std::string* problem) {
  auto fail = [&](std::size_t line, const char* why) {
    if (problem) *problem = "第 " + std::to_string(line + 1) + " 行" + why;
    return std::nullopt;
  };
  if (lines.empty() || lines[0] != kLearntHeader) return fail(0, "不是学习文件的开头");
  Learnt learnt;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = Fields(lines[i]);
    if (fields[0] == "w" && fields.size() == 4) {
      const auto weight = Number(fields[2]);
      const auto uses = Number(fields[3]);
      if (!ValidWord(fields[1]) || !weight || !uses || *uses != std::floor(*uses) || *uses > 1e9)
        return fail(i, "的词条不对");
      Word& entry = learnt.words_[std::string(fields[1])];
      // Entries are stored with at least 1 use, so 0 means that operator[] has just made this one;
      // anything else is a repeated word.
      if (entry.uses != 0) return fail(i, "的词重复了");
      entry.weight = *weight;
      entry.uses = std::max(static_cast<int>(*uses), 1);
      // Here >= is needed, as a loaded count may already be past the threshold; Count will not
      // list such a word again.
      if (entry.uses >= kUsesToOffer && text::Length(std::string(fields[1])) > 2)
        learnt.offered_[FirstCharacter(fields[1])].push_back(std::string(fields[1]));
    } else if (fields[0] == "p" && fields.size() == 4) {
      const auto weight = Number(fields[3]);
      if (!ValidWord(fields[1]) || !ValidWord(fields[2]) || !weight) return fail(i, "的词对不对");
      Pairs& pairs = learnt.pairs_[std::string(fields[1])];
      // A pair listed twice is added up, not refused as a repeated word is.
      pairs.next[std::string(fields[2])] += *weight;
      pairs.total += *weight;
    } else {
      return fail(i, "既不是词也不是词对");
    }
  }
  return learnt;
}

}  // namespace ziziz::library
