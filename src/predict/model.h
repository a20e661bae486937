// The next-word table predict.dat: the words likely to follow a word, and how common each word is.
//
// The file (made by tools/datagen/predict.py; integers little-endian):
//   header, 40 bytes: the magic "ZZPREDCT", then u32 fields: format version (1), W the number of
//     words, the offset of the word index, the offset and size of the word bytes, the offset of the
//     successor table and S its number of entries, the size of the whole file;
//   word index, W entries of 12 bytes, sorted by the bytes of the word (unsigned), words unique:
//     u32 offset in the word bytes, u8 length in bytes (two-byte GBK characters only), u8 unigram
//     cost (255: none), u16 number of successors, u32 index of the first one in the successor table;
//   successor table, S entries of u32: the word's index (low 24 bits) | its cost << 24, each
//     word's successors in order of cost.
// A cost is round(-20 * log10 p): 0 is certain, 20 one in ten. Scores given out are minus the cost,
// so a higher score is a likelier word.
//
// The model keeps the file's bytes and checks all of them once when it opens: every offset, length
// and index against the sizes, the shape of every word and the order of the index. Lookups then
// binary-search the index in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace ziziz::predict {

inline constexpr const char* kModelFile = "predict.dat";
inline constexpr std::string_view kMagic{"ZZPREDCT", 8};
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderBytes = 40;
inline constexpr std::size_t kEntryBytes = 12;
inline constexpr std::size_t kSuccessorBytes = 4;
inline constexpr std::uint8_t kNoCost = 255;
// A file larger than this is refused before it is read.
inline constexpr std::uint64_t kMaxFileBytes = 64u << 20;

struct Prediction {
  std::string word;  // GBK
  int score = 0;     // minus the cost: 0 is certain, -20 one in ten
};

class Model {
 public:
  // The model of the data file `name`; nullopt when it is missing, cannot be read, is no
  // next-word table, of another format version, truncated or damaged, with the reason in *whyNot
  // (when given): a text for the user that names the file.
  static std::optional<Model> Open(FileService& files, const std::string& name, std::string* whyNot);
  // The same for bytes already read; the reason does not name a file.
  static std::optional<Model> FromBytes(std::string bytes, std::string* whyNot);

  // The words likely to follow the text delivered so far (GBK), likeliest first, at most max. The
  // context is the longest end of the text that is a word with next words; none when no end is.
  std::vector<Prediction> NextWords(std::string_view textGbk, std::size_t max) const;
  // That context: the end of the text it is, "" when there is none.
  std::string_view ContextOf(std::string_view textGbk) const;

  // How common a word is on its own (minus its unigram cost); nullopt for a word the model does
  // not have or has no count for.
  std::optional<int> WordScore(std::string_view wordGbk) const;

  std::size_t WordCount() const { return words_; }
  // The words that have next words.
  std::size_t ContextCount() const { return contexts_; }
  std::size_t FileBytes() const { return bytes_.size(); }

 private:
  Model() = default;
  std::uint32_t U32(std::size_t at) const;
  std::string_view WordAt(std::uint32_t index) const;
  std::size_t EntryAt(std::uint32_t index) const { return indexAt_ + std::size_t{index} * kEntryBytes; }
  std::optional<std::uint32_t> Find(std::string_view word) const;
  // The index of the longest end of text that has next words.
  std::optional<std::uint32_t> Context(std::string_view text) const;

  std::string bytes_;
  std::uint32_t words_ = 0;
  std::size_t indexAt_ = 0;
  std::size_t stringsAt_ = 0;
  std::size_t successorsAt_ = 0;
  std::uint32_t successorCount_ = 0;
  std::size_t contexts_ = 0;
  // The longest word with next words, in characters.
  std::size_t longestContext_ = 0;
};

}  // namespace ziziz::predict
