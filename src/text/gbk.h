// Byte-string helpers for GBK text: 1-based byte positions, clamped copies, character-aware search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ziziz::text {

// A byte of 0x81 or more starts a two-byte character.
constexpr bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x81; }

// The width in bytes of the character that starts text: 2 for a lead byte with a byte after it, else 1.
inline std::size_t CharacterWidth(std::string_view text) { return text.size() >= 2 && IsLeadByte(text[0]) ? 2 : 1; }

// A two-byte GBK character that is a hanzi (GB2312 levels 1 and 2, GBK/3, GBK/4): not a symbol, a
// full-width letter or digit, nor a user-defined character.
bool IsHanzi(std::string_view character);

// Bytes start .. start + count - 1 of s, counted from 1. A start below 1 counts as 1;
// a start past the end or a count below 1 gives ""; the copy stops at the end.
std::string Copy(std::string_view s, long long start, long long count);

// Bytes first .. last of s (both counted from 1), with the rules of Copy.
std::string Bytes(std::string_view s, long long first, long long last);

// Bytes from first to the end.
std::string From(std::string_view s, long long first);

// Byte i of s as a one-byte string, "" when i is outside s.
std::string ByteAt(std::string_view s, long long i);

// 1-based byte position of the first occurrence of needle, 0 when absent; raw bytes.
long long Pos(std::string_view needle, std::string_view s);

// 1-based position of the first occurrence of needle that starts on a character
// boundary of s, 0 when absent. Use it to find two-byte characters such as "▲".
long long PosChar(std::string_view needle, std::string_view s);

// Length in bytes, as a signed count.
inline long long Length(std::string_view s) { return static_cast<long long>(s.size()); }

// Strict signed decimal text ("-5", "1234"): optional sign, digits only, fits in 64 bits.
std::optional<std::int64_t> ParseDecimal(std::string_view s);

std::string Decimal(std::int64_t value);

}  // namespace ziziz::text
