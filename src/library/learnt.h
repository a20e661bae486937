// What the panel has learnt from use: how often each word was delivered, and each pair of words one
// after the other, weighted to favour the recent (each new count weighs a little more than the one
// before it: half as much as one kHalfLifeWords words later).
//
// The file (GBK text lines, CR LF): a first line kLearntHeader, then one line per word,
// "w<TAB>word<TAB>weight<TAB>uses", and one per pair, "p<TAB>word<TAB>next<TAB>weight". Weights are
// relative to the file's own scale.
//
// The file stays under kLearntBound bytes: past it the entries of least weight (the least used,
// and the least lately) go first, down to kLearntPrunedTo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ziziz::library {

inline constexpr const char* kLearntHeader = "ziziz learnt 1";
inline constexpr double kHalfLifeWords = 20000;
// A word delivered this often (in pieces or whole) is offered as a completion.
inline constexpr int kUsesToOffer = 2;
// The most the learnt file holds, in bytes, and what a prune leaves (room for the counts to come).
inline constexpr std::size_t kLearntBound = 1 << 20;
inline constexpr std::size_t kLearntPrunedTo = kLearntBound / 8 * 7;

class Learnt {
 public:
  // Counts a word, after the word before it ("" when none).
  void Count(const std::string& word, const std::string& before);
  bool Empty() const { return words_.empty(); }
  // The weight of a word, and of a pair; 0 when never counted.
  double Weight(std::string_view word) const;
  int Uses(std::string_view word) const;
  double PairWeight(std::string_view before, std::string_view next) const;
  // The words counted after `before`, with their weights; the sum of those weights.
  const std::unordered_map<std::string, double>* Next(std::string_view before) const;
  double NextTotal(std::string_view before) const;
  // The words of at least two characters that begin with `first` and were used kUsesToOffer times.
  std::vector<std::string> Offered(std::string_view first) const;
  // The weight a count has now (the scale of Weight).
  double Unit() const { return unit_; }

  // Grows at each count and each clear.
  std::uint64_t Version() const { return version_; }

  void Clear();
  std::vector<std::string> Lines() const;
  // At most the bytes Lines() takes in the file (each weight counted at its widest).
  std::size_t FileBytes() const { return bytes_; }
  // Drops the entries of least weight until FileBytes() is at most `bytes`.
  void PruneTo(std::size_t bytes);
  // The counts a file's lines give; nullopt with the line that is wrong in *problem.
  static std::optional<Learnt> Parse(const std::vector<std::string>& lines, std::string* problem);

 private:
  struct Word {
    double weight = 0;
    int uses = 0;
  };
  struct Pairs {
    std::unordered_map<std::string, double> next;
    double total = 0;
  };
  void Rescale();
  void BoundSize();

  std::unordered_map<std::string, Word> words_;
  std::unordered_map<std::string, Pairs> pairs_;
  // Offered words by their first character.
  std::unordered_map<std::string, std::vector<std::string>> offered_;
  double unit_ = 1;
  std::uint64_t version_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace ziziz::library
