#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/errors.h"
#include "text/gbk.h"
#include "text/line_file.h"

namespace ziziz {
namespace {

struct CopyCase {
  const char* s;
  long long start, count;
  const char* expected;
};

TEST(Text, CopyClampsLikeTheByteRules) {
  // A start below 1 is raised to 1 without shortening the count: from -5 with count 2 the result
  // is "ab". A count that runs past the end is cut, and a start past the end gives the empty
  // string.
  const CopyCase cases[] = {
      {"abcdef", 1, 3, "abc"},  {"abcdef", 0, 3, "abc"},   {"abcdef", -5, 2, "ab"}, {"abcdef", 4, 100, "def"},
      {"abcdef", 6, 1, "f"},    {"abcdef", 7, 1, ""},      {"abcdef", 2, 0, ""},    {"abcdef", 2, -1, ""},
      {"", 1, 1, ""},           {"q求", 2, 2, "求"},       {"q", 2, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::Copy(c.s, c.start, c.count), c.expected) << c.s << " " << c.start << " " << c.count;
  // Bytes takes a first and a last position, both included, so 2 to 3 is the two-byte 求.
  EXPECT_EQ(text::Bytes("q求abc", 2, 3), "求");
  EXPECT_EQ(text::Bytes("q求", 4, 9), "");
  EXPECT_EQ(text::From("一i-hs", 3), "i-hs");
  EXPECT_EQ(text::ByteAt("q求", 1), "q");
  EXPECT_EQ(text::ByteAt("", 1), "");
}

TEST(Text, CharacterSearchMatchesOnlyAtCharacterBoundaries) {
  // "▲" is A1 F8. In "\xB0\xA1\xF8" the bytes A1 F8 straddle two characters and must not match.
  const std::string marker = "▲";
  ASSERT_EQ(marker, "\xA1\xF8");
  // Pos compares raw bytes and finds A1 F8 at byte 2; PosChar steps over B0 A1 and then F8 41 as
  // whole characters.
  EXPECT_EQ(text::Pos(marker, "\xB0\xA1\xF8\x41"), 2);
  EXPECT_EQ(text::PosChar(marker, "\xB0\xA1\xF8\x41"), 0);
  EXPECT_EQ(text::PosChar(marker, "ab▲"), 3);
  EXPECT_EQ(text::PosChar(marker, "中▲"), 3);
  EXPECT_EQ(text::PosChar(marker, "a\xB0"), 0);  // lead byte at the end
  EXPECT_EQ(text::PosChar("", "abc"), 0);
}

TEST(Text, HanziAreTheTwoByteCharactersOfTheHanziAreasOnly) {
  struct Case {
    const char* character;
    bool hanzi;
  };
  const Case cases[] = {
      {"中", true},         {"\xB0\xA1", true},  {"\xF7\xFE", true},  // GB2312 levels 1 and 2
      {"\x81\x40", true},  {"\xA0\xFE", true},                        // GBK/3
      {"\xAA\x40", true},  {"\xFE\xA0", true},                        // GBK/4
      {"，", false},        {"▲", false},         {"Ａ", false},        // symbols, a full-width letter
      {"\xAA\xA1", false}, {"\xF8\xA1", false},                       // user-defined areas
      {"\x81\x7F", false}, {"\x81\x3F", false}, {"\xB0\xFF", false}, // no trail byte
      {"a", false},         {"", false},          {"中a", false},       // not one two-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(text::IsHanzi(c.character), c.hanzi) << c.character;
  EXPECT_EQ(text::CharacterWidth("中a"), 2u);
  EXPECT_EQ(text::CharacterWidth("a中"), 1u);
  EXPECT_EQ(text::CharacterWidth("\xB0"), 1u);  // a lead byte at the end stands alone
}

TEST(Text, ParseDecimalAcceptsOnlySignedDigits) {
  EXPECT_EQ(text::ParseDecimal("1234"), 1234);
  EXPECT_EQ(text::ParseDecimal("-5"), -5);
  EXPECT_EQ(text::ParseDecimal("0"), 0);
  // The last text is all digits but too large for the result, so it is refused and not wrapped.
  for (const char* bad : {"", "-", "12a", " 12", "mipForm2", "0x10", "99999999999999999999"})
    EXPECT_FALSE(text::ParseDecimal(bad).has_value()) << bad;
}

TEST(LineFile, EveryLineEndEndsALine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(text::SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(text::SplitLines("a\rb\nc"), (V{"a", "b", "c"}));
  // CR LF is one line end but CR CR LF is two: the first CR ends b, then CR LF ends an empty line.
  EXPECT_EQ(text::SplitLines("a\n\nb\r\r\n"), (V{"a", "", "b", ""}));
  EXPECT_EQ(text::SplitLines("\n"), (V{""}));
  EXPECT_EQ(text::SplitLines(""), V{});
  EXPECT_EQ(text::SplitLines("no end"), (V{"no end"}));
  EXPECT_EQ(text::SplitLines("x\xB0\r\ny"), (V{"x\xB0", "y"}));  // a lead byte before the line end
  EXPECT_EQ(text::JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(LineFile, SaveReplacesAtomicallyAndKeepsTheOldFileWhenItFails) {
  testing::TempDir dir;
  DiskFiles files(dir.path());
  files.SaveLines("list.txt", {"one", "two"});
  EXPECT_EQ(files.Read("list.txt"), "one\r\ntwo\r\n");
  files.SaveLines("list.txt", {"三"});
  EXPECT_EQ(files.LoadLines("list.txt"), std::vector<std::string>{"三"});

  // A temporary file that cannot be created (a folder in its place) makes the save fail.
  std::filesystem::create_directory(files.PathOf("list.txt") + ".tmp~");
  // The child keeps the folder non-empty, so a plain remove cannot delete it and let the save
  // through.
  std::filesystem::create_directory(files.PathOf("list.txt") + ".tmp~/x");
  EXPECT_THROW(files.SaveLines("list.txt", {"lost"}), FileError);
  EXPECT_EQ(files.Read("list.txt"), "三\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(files.PathOf("list.txt") + ".tmp~"));
}

TEST(LineFile, MissingFileRaisesFileErrorNamingIt) {
  testing::TempDir dir;
  DiskFiles files(dir.path());
  try {
    files.LoadLines("user3.txt");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("user3.txt"), std::string::npos);
  }
}

TEST(LineFile, GbkNamesAreFoundOnDisk) {
  testing::TempDir dir;
  DiskFiles files(dir.path());
  files.SaveLines("wb我.txt", {"q我"});
  EXPECT_TRUE(files.Exists("wb我.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/wb\xE6\x88\x91.txt"));  // UTF-8 on disk
}

}  // namespace
}  // namespace ziziz
