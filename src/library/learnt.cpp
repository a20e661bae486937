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

// The widest a weight (%.6g) and a count of uses take, and the line ends (CR LF).
constexpr std::size_t kWeightWidth = 12;
constexpr std::size_t kUsesWidth = 10;
constexpr std::size_t kHeaderBytes = std::string_view(kLearntHeader).size() + 2;
std::size_t WordLineBytes(std::string_view word) { return 2 + word.size() + 1 + kWeightWidth + 1 + kUsesWidth + 2; }
std::size_t PairLineBytes(std::string_view before, std::string_view next) {
  return 2 + before.size() + 1 + next.size() + 1 + kWeightWidth + 2;
}

}  // namespace

void Learnt::Count(const std::string& word, const std::string& before) {
  if (word.empty()) return;
  if (bytes_ == 0) bytes_ = kHeaderBytes;
  Word& entry = words_[word];
  if (entry.uses == 0) bytes_ += WordLineBytes(word);
  entry.weight += unit_;
  entry.uses += 1;
  if (entry.uses == kUsesToOffer && text::Length(word) > 2) offered_[FirstCharacter(word)].push_back(word);
  if (!before.empty()) {
    Pairs& pairs = pairs_[before];
    auto [next, added] = pairs.next.try_emplace(word, 0.0);
    if (added) bytes_ += PairLineBytes(before, word);
    next->second += unit_;
    pairs.total += unit_;
  }
  unit_ *= kGrowth;
  if (unit_ > kRescaleAbove) Rescale();
  BoundSize();
  ++version_;
}

void Learnt::BoundSize() {
  if (bytes_ > kLearntBound) PruneTo(kLearntPrunedTo);
}

void Learnt::PruneTo(std::size_t bytes) {
  if (bytes_ <= bytes) return;
  // Every entry by its weight, the least first; ties in the order of their text, so that the same
  // counts lose the same entries.
  struct Entry {
    double weight;
    const std::string* first;
    const std::string* second;  // null for a word
  };
  std::vector<Entry> entries;
  entries.reserve(words_.size() + pairs_.size() * 2);
  for (const auto& [word, entry] : words_) entries.push_back({entry.weight, &word, nullptr});
  for (const auto& [before, pairs] : pairs_)
    for (const auto& [next, weight] : pairs.next) entries.push_back({weight, &before, &next});
  auto less = [](const Entry& a, const Entry& b) {
    if (a.weight != b.weight) return a.weight < b.weight;
    if (*a.first != *b.first) return *a.first < *b.first;
    if (!a.second || !b.second) return !a.second && b.second;
    return *a.second < *b.second;
  };
  std::sort(entries.begin(), entries.end(), less);
  // Which go: the least, until what stays fits. Their keys are copied before any is erased.
  std::size_t left = bytes_;
  std::vector<std::pair<std::string, std::string>> dropWords, dropPairs;
  for (const Entry& e : entries) {
    if (left <= bytes) break;
    if (e.second) {
      left -= PairLineBytes(*e.first, *e.second);
      dropPairs.emplace_back(*e.first, *e.second);
    } else {
      left -= WordLineBytes(*e.first);
      dropWords.emplace_back(*e.first, FirstCharacter(*e.first));
    }
  }
  for (const auto& [word, first] : dropWords) {
    words_.erase(word);
    const auto offered = offered_.find(first);
    if (offered != offered_.end()) {
      std::erase(offered->second, word);
      if (offered->second.empty()) offered_.erase(offered);
    }
  }
  for (const auto& [before, next] : dropPairs) {
    const auto pairs = pairs_.find(before);
    const auto found = pairs->second.next.find(next);
    pairs->second.total -= found->second;
    pairs->second.next.erase(found);
    if (pairs->second.next.empty()) pairs_.erase(pairs);
  }
  bytes_ = left;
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
  bytes_ = 0;
  ++version_;
}

std::vector<std::string> Learnt::Lines() const {
  // In the maps' order, each line built once: a save of a full file stays cheap on the panel's thread.
  std::vector<std::string> lines;
  lines.reserve(1 + words_.size() + pairs_.size() * 2);
  lines.emplace_back(kLearntHeader);
  char number[32];
  auto format = [&](double value) {
    const auto end = std::to_chars(number, number + sizeof number, value, std::chars_format::general, 6).ptr;
    return std::string_view(number, static_cast<std::size_t>(end - number));
  };
  for (const auto& [word, entry] : words_) {
    std::string& line = lines.emplace_back("w\t");
    line += word;
    line += '\t';
    line += format(entry.weight / unit_);
    line += '\t';
    line += std::to_string(entry.uses);
  }
  for (const auto& [before, following] : pairs_)
    for (const auto& [next, weight] : following.next) {
      std::string& line = lines.emplace_back("p\t");
      line += before;
      line += '\t';
      line += next;
      line += '\t';
      line += format(weight / unit_);
    }
  return lines;
}

std::optional<Learnt> Learnt::Parse(const std::vector<std::string>& lines, std::string* problem) {
  auto fail = [&](std::size_t line, const char* why) {
    if (problem) *problem = "第 " + std::to_string(line + 1) + " 行" + why;
    return std::nullopt;
  };
  if (lines.empty() || lines[0] != kLearntHeader) return fail(0, "不是学习文件的开头");
  Learnt learnt;
  learnt.bytes_ = kHeaderBytes;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = Fields(lines[i]);
    if (fields[0] == "w" && fields.size() == 4) {
      const auto weight = Number(fields[2]);
      const auto uses = Number(fields[3]);
      if (!ValidWord(fields[1]) || !weight || !uses || *uses != std::floor(*uses) || *uses > 1e9)
        return fail(i, "的词条不对");
      Word& entry = learnt.words_[std::string(fields[1])];
      if (entry.uses != 0) return fail(i, "的词重复了");
      learnt.bytes_ += WordLineBytes(fields[1]);
      entry.weight = *weight;
      entry.uses = std::max(static_cast<int>(*uses), 1);
      if (entry.uses >= kUsesToOffer && text::Length(std::string(fields[1])) > 2)
        learnt.offered_[FirstCharacter(fields[1])].push_back(std::string(fields[1]));
    } else if (fields[0] == "p" && fields.size() == 4) {
      const auto weight = Number(fields[3]);
      if (!ValidWord(fields[1]) || !ValidWord(fields[2]) || !weight) return fail(i, "的词对不对");
      Pairs& pairs = learnt.pairs_[std::string(fields[1])];
      auto [next, added] = pairs.next.try_emplace(std::string(fields[2]), 0.0);
      if (added) learnt.bytes_ += PairLineBytes(fields[1], fields[2]);
      next->second += *weight;
      pairs.total += *weight;
    } else {
      return fail(i, "既不是词也不是词对");
    }
  }
  // A file from before the bound, or from a larger one: what the panel keeps is bounded all the same.
  learnt.BoundSize();
  return learnt;
}

}  // namespace ziziz::library
