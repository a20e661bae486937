// The simplified-to-traditional conversion table (fanti.dat) and the conversion of GBK text by it.
//
// The file is GBK text with LF line ends: a header "ziziz-fanti 1 <N>", then N lines
// "<simplified>\t<traditional>", sorted by the bytes of the simplified column (unsigned), keys
// unique, both columns two-byte characters only and of the same length. The table keeps the file's
// bytes as they are and finds keys by binary search in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ziziz::traditional {

inline constexpr std::string_view kMagic = "ziziz-fanti";
inline constexpr std::string_view kFormatVersion = "1";

class Table;

// What a load gives: the table, or none and the reason the file was refused.
struct Loaded {
  std::unique_ptr<Table> table;
  std::string reason;
};

class Table {
 public:
  // The table of a file's bytes, checked whole in one pass: the header, the count, the shape of
  // every line (two columns of whole two-byte characters of the same length), the order and
  // uniqueness of the keys. Any fault refuses the whole file, with the line it is on.
  static Loaded Load(std::string bytes);

  std::size_t Size() const { return lines_.size() - 1; }
  // The longest key, in characters.
  std::size_t LongestKey() const { return longestKey_; }

  // The traditional form of exactly this key, "" when the table has no such key.
  std::string_view Find(std::string_view key) const;

  // The longest key that starts `text`: its length in bytes (0 when no key does) and its form.
  struct Match {
    std::size_t bytes = 0;
    std::string_view traditional;
  };
  Match LongestAt(std::string_view text) const;

  // The text in traditional characters: at each place the longest key that starts there, else the
  // character as it is (a character the table lacks, ASCII, punctuation, a traditional character).
  std::string Convert(std::string_view text) const;

  // The same, for a text that follows `before` in the target (the simplified hanzi delivered just
  // before it, the latest last): when the text's first character is a segment of its own, the
  // longest key that ends with that character and starts inside `before` gives its form
  // (头 before 发: the key 头发 makes it 髮).
  std::string ConvertAfter(std::string_view before, std::string_view text) const;

 private:
  Table() = default;
  std::string_view KeyAt(std::size_t i) const;
  std::string_view ValueAt(std::size_t i) const;
  void ConvertInto(std::string_view text, std::string& out) const;

  std::string bytes_;
  // Where each entry line starts in bytes_, and one more entry: the end of the last line.
  std::vector<std::uint32_t> lines_;
  std::size_t longestKey_ = 0;
};

}  // namespace ziziz::traditional
