// The next-word table reader: which end of the text is the context, the order and number of the
// next words, the unigram score; damaged files refused with a reason; and the shipped
// data/predict.dat on common words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "memory/disk_files.h"
#include "predict/model.h"

namespace ziziz::predict {
namespace {

using Word = testing::PredictWord;
using testing::PredictFile;

// Each word carries its unigram cost and its next words with costs of their own; a lower cost
// means likelier. The expectations below depend on these numbers: twelve words, four of which (中华,
// 中华人民, 人民, 人) have next words. Every next word is also listed as a word itself, which the reader
// demands, as the case of a successor not in the index shows.
std::vector<Word> FixtureWords() {
  return {
      {"中华", 60, {{"人民", 5}, {"民族", 10}, {"文化", 12}}},
      {"中华人民", 90, {{"共和国", 1}}},
      {"人民", 50, {{"的", 8}, {"群众", 9}}},
      {"华人", 70, {}},  // a word without next words
      {"人", 40, {{"们", 3}}},
      {"们", 45, {}},
      {"民族", 55, {}},
      {"文化", 52, {}},
      {"共和国", 80, {}},
      {"群众", 66, {}},
      {"的", 10, {}},
      {"鲲", kNoCost, {}},  // no count
  };
}

// Builds the table in memory, so tests that use it need no file; the reader's reason goes into the
// failure message.
Model FixtureModel() {
  std::string why;
  std::optional<Model> model = Model::FromBytes(PredictFile(FixtureWords()), &why);
  EXPECT_TRUE(model) << why;
  return std::move(*model);
}

// Keeps the order of the predictions, so comparing the result also checks the ranking.
std::vector<std::string> WordsOf(const std::vector<Prediction>& predictions) {
  std::vector<std::string> out;
  for (const Prediction& p : predictions) out.push_back(p.word);
  return out;
}

TEST(PredictModel, TheContextIsTheLongestEndOfTheTextThatHasNextWords) {
  const Model model = FixtureModel();
  EXPECT_EQ(model.WordCount(), FixtureWords().size());
  EXPECT_EQ(model.ContextCount(), 4u);
  // Each pair is a text and the context expected from it, with an empty string where no end of the
  // text qualifies. 华人 shows that being a word is not enough: it has no next words, so the search
  // falls back to the shorter 人.
  const std::pair<const char*, const char*> cases[] = {
      {"中华", "中华"},
      {"我爱中华", "中华"},
      {"中华人民", "中华人民"},   // not 人民
      {"我们的人民", "人民"},
      {"abc人民", "人民"},        // ASCII before the word
      {"华人", "人"},             // 华人 is a word, but has no next words
      {"\xB0中华", ""},           // B0 D6 | D0 BB | AA: 中华's bytes end the text, but not on its characters
      {"中华。", ""},             // punctuation ends the context
      {"中华 ", ""},
      {"共和国", ""},
      {"", ""},
  };
  for (const auto& [text, context] : cases) EXPECT_EQ(model.ContextOf(text), context) << text;
}

TEST(PredictModel, NextWordsComeLikeliestFirstWithTheirScoresAndAtMostMax) {
  const Model model = FixtureModel();
  // Asks for more than the three there are, so the whole list comes back.
  const std::vector<Prediction> all = model.NextWords("我爱中华", 10);
  EXPECT_EQ(WordsOf(all), (std::vector<std::string>{"人民", "民族", "文化"}));
  // Stops the test here on a wrong size, before the elements are indexed.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].score, -5);
  EXPECT_EQ(all[2].score, -12);
  // The limit drops the costliest: 文化 at 12 goes, 5 and 10 stay.
  EXPECT_EQ(WordsOf(model.NextWords("中华", 2)), (std::vector<std::string>{"人民", "民族"}));
  EXPECT_TRUE(model.NextWords("中华", 0).empty());
  // This text also ends in 人民, which would give 的 and 群众; the longer context wins outright and the
  // lists are not merged.
  EXPECT_EQ(WordsOf(model.NextWords("中华人民", 5)), (std::vector<std::string>{"共和国"}));
  EXPECT_EQ(WordsOf(model.NextWords("伟大的人", 5)), (std::vector<std::string>{"们"}));
  EXPECT_TRUE(model.NextWords("abc", 5).empty());
  EXPECT_TRUE(model.NextWords("华人。", 5).empty());
}

TEST(PredictModel, WordScoreIsMinusTheUnigramCostAndNoneForUnknownOrUncounted) {
  const Model model = FixtureModel();
  EXPECT_EQ(model.WordScore("的"), -10);
  EXPECT_EQ(model.WordScore("中华人民"), -90);
  // A word without next words still has a score.
  EXPECT_EQ(model.WordScore("华人"), -70);
  // 鲲 is in the index, but kNoCost gives it no score, the same answer as for an absent word.
  EXPECT_EQ(model.WordScore("鲲"), std::nullopt);
  EXPECT_EQ(model.WordScore("中"), std::nullopt);
  // 中华人 is only the beginning of 中华人民; a lookup has to match a whole entry.
  EXPECT_EQ(model.WordScore("中华人"), std::nullopt);
  EXPECT_EQ(model.WordScore(""), std::nullopt);
}

// Writes the low byte first, so 2 becomes 02 00 00 00. The four bytes from `at` must already
// exist, as the string is not grown.
void SetU32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Starts at the high byte and shifts it up. Without the cast, a byte such as B0 would be
  // negative where char is signed, and its sign bits would overwrite the bytes already gathered.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(PredictModel, DamagedFilesAreRefusedWithAReason) {
  const std::string good = PredictFile(FixtureWords());
  const std::size_t words = FixtureWords().size();
  // Both offsets come from the header of the good file, so the damage lands in the intended
  // section even when the fixture words change.
  const std::size_t successorsAt = GetU32(good, 28);
  const std::size_t stringsAt = GetU32(good, 20);
  // Works on a fresh copy, so each case has only its own damage.
  const auto edited = [&good](auto edit) {
    std::string bytes = good;
    edit(bytes);
    return bytes;
  };
  // A file cut short keeps its size field: every cut is refused.
  const auto cut = [&good](std::size_t n) { return good.substr(0, n); };
  // The huge counts also try the size arithmetic: 0x40000000 entries of at least 12 bytes need
  // more than 32 bits, so a product kept in 32 bits would wrap to a small number.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"wrong magic", edited([](std::string& b) { b[0] = 'X'; })},
      {"a text file", std::string("ziziz-fanti 1 1\n头\t頭\n")},
      {"wrong version", edited([](std::string& b) { SetU32(b, 8, 2); })},
      {"cut inside the header", cut(20)},
      {"cut after the header", cut(kHeaderBytes)},
      {"cut inside the index", cut(kHeaderBytes + 5 * kEntryBytes + 3)},
      {"cut inside the successors", cut(successorsAt + 6)},
      {"cut inside the word bytes", cut(stringsAt + 3)},
      {"last byte missing", cut(good.size() - 1)},
      {"a byte too many", good + "x"},
      {"index past the end", edited([&](std::string& b) { SetU32(b, 16, static_cast<std::uint32_t>(good.size())); })},
      {"word count past the end", edited([](std::string& b) { SetU32(b, 12, 0x40000000); })},
      {"successor count past the end", edited([](std::string& b) { SetU32(b, 32, 0xFFFFFFFF); })},
      {"word bytes past the end", edited([](std::string& b) { SetU32(b, 24, 0x7FFFFFF0); })},
      {"a word past the word bytes", edited([](std::string& b) { SetU32(b, kHeaderBytes, 0xFFFFFF00); })},
      {"a word of odd length", edited([](std::string& b) { b[kHeaderBytes + 4] = 3; })},
      {"a word of ASCII", edited([&](std::string& b) { b[stringsAt] = 'a'; })},
      {"unsorted index", edited([](std::string& b) {
         // Exchanges the first two entries whole, so each stays valid by itself and only their
         // order is wrong.
         std::swap_ranges(b.begin() + kHeaderBytes, b.begin() + kHeaderBytes + kEntryBytes,
                          b.begin() + kHeaderBytes + kEntryBytes);
       })},
      {"successors past the table", edited([&](std::string& b) {
         // Changes every entry, so those that have next words are hit wherever they stand; 1000 is
         // far beyond the fixture's seven successors.
         for (std::size_t i = 0; i < words; ++i) SetU32(b, kHeaderBytes + i * kEntryBytes + 8, 1000);
       })},
      {"a successor not in the index", edited([&](std::string& b) { SetU32(b, successorsAt, 0x05FFFFFF); })},
  };
  // The reason starts empty for each case, so one left by an earlier case cannot pass.
  for (const auto& [what, bytes] : cases) {
    std::string why;
    EXPECT_FALSE(Model::FromBytes(bytes, &why)) << what;
    EXPECT_FALSE(why.empty()) << what;
  }
  // The same bytes untouched open.
  std::string why;
  // Shows that the refusals above come from the edits and not from a fixture the reader would
  // reject anyway.
  EXPECT_TRUE(Model::FromBytes(good, &why)) << why;
}

// Gives each test an empty directory of its own under the system's temporary one, named after the
// running test so that two tests do not share files.
class PredictModelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ziziz-predict-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left; a directory that does not exist
    // is no error.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PredictModelFile, OpensThroughTheFilesAndNamesTheFileWhenRefused) {
  DiskFiles files(dir_.string());
  std::string why;
  EXPECT_FALSE(Model::Open(files, kModelFile, &why));
  EXPECT_NE(why.find(kModelFile), std::string::npos) << why;

  // Eight bytes end just where the version field would begin, so the file exists but its header is
  // incomplete.
  files.Write(kModelFile, "ZZPREDCT");
  why.clear();
  EXPECT_FALSE(Model::Open(files, kModelFile, &why));
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // reason begins with the file name.
  EXPECT_EQ(why.rfind(std::string(kModelFile) + ": ", 0), 0u) << why;

  files.Write(kModelFile, PredictFile(FixtureWords()));
  // The reason is optional: a caller that does not want it passes null.
  const std::optional<Model> model = Model::Open(files, kModelFile, nullptr);
  ASSERT_TRUE(model);
  EXPECT_EQ(WordsOf(model->NextWords("中华", 1)), std::vector<std::string>{"人民"});
}

TEST(PredictModelShipped, OpensAndPredictsForCommonWords) {
  DiskFiles files(ZIZIZ_DATA_DIR);
  std::string why;
  const std::optional<Model> model = Model::Open(files, kModelFile, &why);
  ASSERT_TRUE(model) << why;
  // Lower bounds rather than exact counts, so the table can be rebuilt without changing the test.
  EXPECT_GT(model->WordCount(), 100000u);
  EXPECT_GT(model->ContextCount(), 50000u);
  const auto first = [&](const char* text, std::size_t n) { return WordsOf(model->NextWords(text, n)); };
  const auto has = [](const std::vector<std::string>& words, const char* w) {
    return std::find(words.begin(), words.end(), w) != words.end();
  };
  // Only a place among the first five is asked of these pairs; 的 after 我们 must come first.
  EXPECT_TRUE(has(first("中华", 5), "人民"));
  EXPECT_TRUE(has(first("经济", 5), "发展"));
  EXPECT_EQ(first("我们", 1), std::vector<std::string>{"的"});
  EXPECT_EQ(model->ContextOf("我们热爱中华"), "中华");
  const std::vector<Prediction> after = model->NextWords("中华", 30);
  // With this comparison equal scores count as sorted; only a score higher than the one before it
  // fails.
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                             [](const Prediction& a, const Prediction& b) { return a.score > b.score; }));
  // Checks that both scores exist before they are dereferenced below.
  ASSERT_TRUE(model->WordScore("的") && model->WordScore("中华"));
  // Scores are negated costs, so the commoner word has the greater one.
  EXPECT_GT(*model->WordScore("的"), *model->WordScore("中华"));
  EXPECT_EQ(model->WordScore("經濟"), std::nullopt);  // traditional script is left out
}

}  // namespace
}  // namespace ziziz::predict
