#include "traditional/table.h"

#include "text/gbk.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ziziz::traditional {
namespace {

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// A whole two-byte GBK character at i: lead 0x81..0xFE, trail 0x40..0xFE but 0x7F.
bool TwoByteCharacterAt(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return false;
  const unsigned lead = Byte(s, i), trail = Byte(s, i + 1);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

std::string LineFault(std::size_t line, const std::string& what) { return "第 " + std::to_string(line) + " 行" + what; }

// The entry count of the header: decimal digits, no sign, no leading zero, at most nine.
bool ParseCount(std::string_view digits, std::size_t& count) {
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return false;
  count = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

}  // namespace

namespace {

// Why the entry line at `start` is wrong (one the quick check refused): read again a character at a
// time, to name the fault.
std::string EntryFault(std::string_view s, std::size_t start, std::size_t line) {
  std::size_t pos = start;
  while (pos < s.size() && s[pos] != '\t') {
    if (!TwoByteCharacterAt(s, pos)) {
      if (pos + 1 >= s.size()) return LineFault(line, "不完整");
      if (s[pos] == '\n') return LineFault(line, "缺少制表符和繁体栏");
      return LineFault(line, "的简体栏含有非双字节字符");
    }
    pos += 2;
  }
  const std::size_t keyBytes = pos - start;
  if (pos == s.size()) return LineFault(line, "不完整");
  if (keyBytes == 0) return LineFault(line, "的简体栏是空的");
  ++pos;  // the tab
  for (std::size_t k = 0; k < keyBytes; k += 2, pos += 2) {
    if (pos < s.size() && s[pos] == '\n') return LineFault(line, "的繁体栏比简体栏短");
    if (pos + 1 >= s.size()) return LineFault(line, "不完整");
    if (!TwoByteCharacterAt(s, pos)) return LineFault(line, "的繁体栏含有非双字节字符");
  }
  if (pos == s.size()) return LineFault(line, "不完整：缺少换行");
  return LineFault(line, TwoByteCharacterAt(s, pos) ? "的繁体栏比简体栏长" : "的繁体栏后不是换行");
}

// Whether bytes [from, to) are whole two-byte GBK characters.
bool TwoByteCharacters(const unsigned char* from, const unsigned char* to) {
  bool ok = true;
  for (; from < to; from += 2) {
    const unsigned lead = from[0], trail = from[1];
    ok &= (lead - 0x81u) <= 0x7Du && (trail - 0x40u) <= 0xBEu && trail != 0x7Fu;
  }
  return ok;
}

}  // namespace

Loaded Table::Load(std::string bytes) {
  Loaded result;
  auto refuse = [&result](std::string reason) {
    result.reason = std::move(reason);
    return std::move(result);
  };
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) return refuse("文件太大");

  std::unique_ptr<Table> table(new Table());
  const std::string_view s = table->bytes_ = std::move(bytes);
  const std::size_t headerEnd = s.find('\n');
  if (headerEnd == std::string_view::npos) return refuse("文件头不完整");
  const std::string_view header = s.substr(0, headerEnd);
  const std::string prefix = std::string(kMagic) + " " + std::string(kFormatVersion) + " ";
  std::size_t count = 0;
  if (header.substr(0, prefix.size()) != prefix || !ParseCount(header.substr(prefix.size()), count))
    return refuse("文件头不对（应为 \"" + prefix + "<行数>\"）");

  // Every entry line takes at least six bytes: no more lines can follow than the rest holds.
  table->lines_.reserve(std::min(count, (s.size() - headerEnd) / 6) + 1);
  const auto* bytesAt = reinterpret_cast<const unsigned char*>(s.data());
  std::string_view previous;
  std::size_t pos = headerEnd + 1;
  for (std::size_t entry = 0; pos < s.size(); ++entry) {
    const std::size_t line = entry + 2;  // the header is line 1
    if (entry == count) return refuse(LineFault(line, "多出：文件头说共 " + std::to_string(count) + " 行"));
    // A line is 2k bytes of characters, a tab, 2k bytes of characters and a line feed (k > 0).
    const void* feed = std::memchr(s.data() + pos, '\n', s.size() - pos);
    const std::size_t length = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - s.data()) - pos : 0;
    const std::size_t keyBytes = length / 2;
    if (!feed || length % 4 != 1 || keyBytes == 0 || s[pos + keyBytes] != '\t' ||
        !TwoByteCharacters(bytesAt + pos, bytesAt + pos + keyBytes) ||
        !TwoByteCharacters(bytesAt + pos + keyBytes + 1, bytesAt + pos + length))
      return refuse(EntryFault(s, pos, line));
    const std::string_view key = s.substr(pos, keyBytes);
    if (entry > 0 && !(previous < key)) return refuse(LineFault(line, "的简体栏不在前一行之后（次序不对或重复）"));
    previous = key;
    table->lines_.push_back(static_cast<std::uint32_t>(pos));
    table->longestKey_ = std::max(table->longestKey_, keyBytes / 2);
    pos += length + 1;
  }
  if (table->lines_.size() < count)
    return refuse("不完整：只有 " + std::to_string(table->lines_.size()) + " 行，文件头说共 " + std::to_string(count) + " 行");
  table->lines_.push_back(static_cast<std::uint32_t>(pos));
  result.table = std::move(table);
  return result;
}

std::string_view Table::KeyAt(std::size_t i) const {
  const std::size_t lineBytes = lines_[i + 1] - lines_[i] - 1;  // without the line feed
  return std::string_view(bytes_).substr(lines_[i], (lineBytes - 1) / 2);
}

std::string_view Table::ValueAt(std::size_t i) const {
  const std::size_t keyBytes = (lines_[i + 1] - lines_[i] - 2) / 2;
  return std::string_view(bytes_).substr(lines_[i] + keyBytes + 1, keyBytes);
}

std::string_view Table::Find(std::string_view key) const {
  std::size_t lo = 0, hi = Size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int order = KeyAt(mid).compare(key);
    if (order == 0) return ValueAt(mid);
    if (order < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return {};
}

Table::Match Table::LongestAt(std::string_view text) const {
  // The keys that start with the first n characters of text are one run of the sorted lines, and
  // each run lies inside the one before: narrow it a character at a time. A key equal to the
  // characters themselves comes first in its run.
  Match best;
  std::size_t lo = 0, hi = Size();
  for (std::size_t n = 2; n <= text.size() && n <= 2 * longestKey_; n += 2) {
    if (!TwoByteCharacterAt(text, n - 2)) break;
    const std::string_view prefix = text.substr(0, n);
    auto below = [this, n, prefix](std::size_t i) { return KeyAt(i).substr(0, n) < prefix; };
    auto within = [this, n, prefix](std::size_t i) { return KeyAt(i).substr(0, n) <= prefix; };
    std::size_t a = lo, b = hi;
    while (a < b) {
      const std::size_t mid = a + (b - a) / 2;
      if (below(mid)) a = mid + 1; else b = mid;
    }
    lo = a;
    b = hi;
    while (a < b) {
      const std::size_t mid = a + (b - a) / 2;
      if (within(mid)) a = mid + 1; else b = mid;
    }
    hi = a;
    if (lo == hi) break;
    if (KeyAt(lo).size() == n) best = {n, ValueAt(lo)};
  }
  return best;
}

void Table::ConvertInto(std::string_view text, std::string& out) const {
  for (std::size_t i = 0; i < text.size();) {
    const Match match = LongestAt(text.substr(i));
    if (match.bytes > 0) {
      out += match.traditional;
      i += match.bytes;
      continue;
    }
    const std::size_t width = text::CharacterWidth(text.substr(i));
    out += text.substr(i, width);
    i += width;
  }
}

std::string Table::Convert(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  ConvertInto(text, out);
  return out;
}

std::string Table::ConvertAfter(std::string_view before, std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  if (TwoByteCharacterAt(text, 0) && LongestAt(text).bytes <= 2 && before.size() % 2 == 0) {
    const std::string_view first = text.substr(0, 2);
    std::string key;
    key.reserve(before.size() + 2);
    // From the earliest start: the longest key wins.
    for (std::size_t start = 0; start < before.size(); start += 2) {
      if ((before.size() - start) / 2 + 1 > longestKey_) continue;
      key.assign(before.substr(start)).append(first);
      const std::string_view form = Find(key);
      if (form.empty()) continue;
      out += form.substr(form.size() - 2);
      ConvertInto(text.substr(2), out);
      return out;
    }
  }
  ConvertInto(text, out);
  return out;
}

}  // namespace ziziz::traditional
