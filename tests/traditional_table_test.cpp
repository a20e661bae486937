// The conversion table reader: the load's checks of the file, the conversion by longest match, the
// form a character takes after the hanzi delivered before it; and the shipped data/fanti.dat on the
// characters with more than one traditional form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "traditional/table.h"

namespace ziziz::traditional {
namespace {

using testing::FantiFile;
using testing::FixtureFantiLines;
using Lines = std::vector<std::pair<std::string, std::string>>;

std::unique_ptr<Table> FixtureTable() {
  Loaded loaded = Table::Load(FantiFile(FixtureFantiLines()));
  EXPECT_TRUE(loaded.table) << loaded.reason;
  return std::move(loaded.table);
}

TEST(TraditionalTable, TheFixtureLoadsWithItsCountAndLongestKey) {
  const auto table = FixtureTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Size(), FixtureFantiLines().size());
  EXPECT_EQ(table->LongestKey(), 3u);  // 明天后
  EXPECT_EQ(table->Find("头发"), "頭髮");
  EXPECT_EQ(table->Find("头发型"), "");
  EXPECT_EQ(table->Find("后"), "後");
  EXPECT_EQ(table->Find(""), "");
}

TEST(TraditionalTable, ConvertsByLongestMatchThenSingleCharactersThenUnchanged) {
  const auto table = FixtureTable();
  ASSERT_TRUE(table);
  const std::pair<const char*, const char*> cases[] = {
      {"头发", "頭髮"},                  // a phrase
      {"发", "發"},                      // a single character
      {"发展", "發展"},
      {"头发型", "頭髮型"},              // the longest key from the left, then what the table lacks
      {"理发型", "理髮型"},              // 理发 before 发型
      {"干净的钱", "乾淨的錢"},
      {"干了", "幹了"},
      {"明天后天", "明天後天"},
      {"皇后", "皇后"},                  // a phrase whose form is the simplified text keeps it
      {"这里是中国", "這裡是中國"},
      {"a1, 头。发!\r\n", "a1, 頭。發!\r\n"},  // ASCII, full-width and ASCII punctuation pass
      {"ＡＢ１２“头”", "ＡＢ１２“頭”"},
      {"頭髮以後乾淨", "頭髮以後乾淨"},  // traditional text stays as it is
      {"头\xB7", "頭\xB7"},              // a lead byte at the end, alone
      {"", ""},
  };
  for (const auto& [simplified, traditional] : cases) EXPECT_EQ(table->Convert(simplified), traditional) << simplified;
}

TEST(TraditionalTable, AFirstCharacterStandingAloneTakesItsFormFromAPhraseThatStartsBeforeIt) {
  const auto table = FixtureTable();
  ASSERT_TRUE(table);
  struct Case {
    const char* before;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"头", "发", "髮"},             // 头发
      {"理", "发", "髮"},
      {"", "发", "發"},               // nothing before
      {"中", "发", "發"},             // no phrase 中发
      {"以", "后", "後"},
      {"皇", "后", "后"},             // 皇后 keeps 后
      {"天", "后", "后"},
      {"明天", "后", "後"},           // 明天后 starts earlier than 天后: the longest wins
      {"中国头", "发", "髮"},         // the phrase starts inside the hanzi before
      {"头", "发了", "髮了"},         // only the first character; the rest as ever
      {"头", "发展", "發展"},         // 发 is part of 发展: the text's own segmentation stands
      {"头", "发型", "髮型"},
      {"一二三四五六头", "发", "髮"},  // more hanzi before than the longest key
      {"头", "a发", "a發"},           // no hanzi first
      {"头", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table->ConvertAfter(c.before, c.text), c.expected) << c.before << " | " << c.text;
}

TEST(TraditionalTable, AnEmptyTableLoadsAndChangesNothing) {
  Loaded loaded = Table::Load("ziziz-fanti 1 0\n");
  ASSERT_TRUE(loaded.table) << loaded.reason;
  EXPECT_EQ(loaded.table->Size(), 0u);
  EXPECT_EQ(loaded.table->Convert("头发"), "头发");
  EXPECT_EQ(loaded.table->ConvertAfter("头", "发"), "发");
}

// Any fault refuses the whole file and says where.
TEST(TraditionalTable, ADamagedFileIsRefusedWholeWithItsReason) {
  const std::string good = FantiFile(FixtureFantiLines());
  const std::string twoLines = FantiFile({{"发", "發"}, {"头", "頭"}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"empty", "", "文件头"},
      {"header only, no line feed", "ziziz-fanti 1 0", "文件头"},
      {"another magic", "ziziz-fanty 1 1\n发\t發\n", "文件头"},
      {"another version", "ziziz-fanti 2 1\n发\t發\n", "文件头"},
      {"count not decimal", "ziziz-fanti 1 +1\n发\t發\n", "文件头"},
      {"count with a leading zero", "ziziz-fanti 1 01\n发\t發\n", "文件头"},
      {"fewer lines than the count", FantiFile({{"发", "發"}, {"头", "頭"}}, 3), "只有 2 行"},
      {"more lines than the count", FantiFile({{"发", "發"}, {"头", "頭"}}, 1), "第 3 行多出"},
      {"cut inside the last line", good.substr(0, good.size() - 3), "不完整"},
      {"cut before the last line feed", good.substr(0, good.size() - 1), "不完整"},
      {"cut inside a character", twoLines.substr(0, twoLines.size() - 2), "不完整"},
      {"out of order", FantiFile({{"头", "頭"}, {"发", "發"}}), "第 3 行"},
      {"a key twice", FantiFile({{"发", "發"}, {"发", "髮"}}), "第 3 行"},
      {"CR LF line ends", "ziziz-fanti 1 1\n发\t發\r\n", "第 2 行"},
      {"ASCII in a key", FantiFile({{"发a", "發a"}}), "第 2 行"},
      {"traditional column shorter", FantiFile({{"头发", "頭"}}), "短"},
      {"traditional column longer", FantiFile({{"发", "頭髮"}}), "长"},
      {"no tab", "ziziz-fanti 1 1\n发發\n", "第 2 行"},
      {"empty key", FantiFile({{"", "發"}}), "第 2 行"},
      {"both columns empty", FantiFile({{"", ""}}), "第 2 行"},
      {"an empty line", "ziziz-fanti 1 2\n发\t發\n\n", "第 3 行"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Table::Load(c.bytes);
    EXPECT_FALSE(loaded.table);
    EXPECT_NE(loaded.reason.find(c.reason), std::string::npos) << loaded.reason;
  }
}

// ---- The shipped table

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedTraditionalTable, GivesEachFormOfTheOneToManyCharactersInItsPhrases) {
  const std::string path = std::string(ZIZIZ_DATA_DIR) + "/fanti.dat";
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  Loaded loaded = Table::Load(ReadAll(path));
  ASSERT_TRUE(loaded.table) << loaded.reason;
  const Table& table = *loaded.table;
  EXPECT_GT(table.Size(), 10000u);

  const std::pair<const char*, const char*> words[] = {
      {"发", "發"},     {"发展", "發展"}, {"头发", "頭髮"}, {"理发", "理髮"},
      {"后", "後"},     {"以后", "以後"}, {"后天", "後天"}, {"皇后", "皇后"},
      {"干", "幹"},     {"干部", "幹部"}, {"干净", "乾淨"}, {"饼干", "餅乾"}, {"天干", "天干"},
      {"里", "裡"},     {"这里", "這裡"},
      {"台", "臺"},     {"台湾", "臺灣"}, {"讲台", "講臺"}, {"台风", "颱風"},
  };
  for (const auto& [simplified, traditional] : words) EXPECT_EQ(table.Convert(simplified), traditional) << simplified;

  // A word delivered a character at a time.
  struct After {
    const char* before;
    const char* text;
    const char* expected;
  };
  const After after[] = {
      {"头", "发", "髮"}, {"理", "发", "髮"}, {"", "发", "發"},
      {"以", "后", "後"}, {"皇", "后", "后"},
      {"饼", "干", "乾"}, {"天", "干", "干"}, {"", "干", "幹"},
      {"这", "里", "裡"},
      {"讲", "台", "臺"}, {"", "台", "臺"},
  };
  for (const After& c : after)
    EXPECT_EQ(table.ConvertAfter(c.before, c.text), c.expected) << c.before << " | " << c.text;
}

}  // namespace
}  // namespace ziziz::traditional
