#include "text/gbk.h"

#include <charconv>

namespace ziziz::text {

bool IsHanzi(std::string_view character) {
  if (character.size() != 2) return false;
  const unsigned lead = static_cast<unsigned char>(character[0]), trail = static_cast<unsigned char>(character[1]);
  if (trail == 0x7F || trail < 0x40 || trail > 0xFE) return false;
  if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) return true;  // GB2312 hanzi
  if (lead >= 0x81 && lead <= 0xA0) return true;                   // GBK/3
  return lead >= 0xAA && lead <= 0xFE && trail <= 0xA0;            // GBK/4
}

std::string Copy(std::string_view s, long long start, long long count) {
  // Only the start moves, the count stays: Copy("abcd", -1, 2) gives "ab".
  if (start < 1) start = 1;
  const long long size = Length(s);
  if (start > size || count < 1) return {};
  const long long available = size - start + 1;
  // Comparing with what is left avoids forming start + count, which could overflow for a huge
  // count.
  if (count > available) count = available;
  return std::string(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

std::string Bytes(std::string_view s, long long first, long long last) {
  // Clamped before the length is worked out: Bytes("abcd", -1, 2) asks for 2 bytes, where the raw
  // first would ask for 4.
  if (first < 1) first = 1;
  return Copy(s, first, last - first + 1);
}

std::string From(std::string_view s, long long first) { return Copy(s, first, Length(s)); }

std::string ByteAt(std::string_view s, long long i) {
  if (i < 1 || i > Length(s)) return {};
  return std::string(1, s[static_cast<std::size_t>(i - 1)]);
}

long long Pos(std::string_view needle, std::string_view s) {
  if (needle.empty()) return 0;
  const auto at = s.find(needle);
  return at == std::string_view::npos ? 0 : static_cast<long long>(at) + 1;
}

long long PosChar(std::string_view needle, std::string_view s) {
  if (needle.empty()) return 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, needle.size(), needle) == 0) return static_cast<long long>(i) + 1;
    // Stepping over both bytes keeps the needle from matching at a second byte, which can equal an
    // ASCII letter or a lead byte.
    i += IsLeadByte(s[i]) ? 2 : 1;
  }
  return 0;
}

std::optional<std::int64_t> ParseDecimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  if (i == s.size()) return std::nullopt;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  std::int64_t value = 0;
  // from_chars takes a leading minus but no plus, so a plus is skipped here.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
  // A number too large for 64 bits passes the digit scan and is turned away here.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string Decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace ziziz::text
