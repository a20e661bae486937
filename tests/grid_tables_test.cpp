/*
 * Turns grid keys into data file names and checks what the grid shows once such a file is loaded.
 * The first test calls the naming functions alone. The others start a panel, write level files,
 * set the level and call Descend or ShowLevelFile, then read back captions, tips, the ready text
 * and Edit3. The level has to be set before Descend, since the same key opens a finals file at
 * level 1 and a syllable file at level 2. Typed keys go through Memo3 and share that state.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "grid/grid_tables.h"
#include "output/commit.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using testing::TopLevelCaptions;
using V = std::vector<std::string>;

// The initial rule runs first and its result is joined to the final. "v" becomes "zh", so "v" with
// "eng-h" gives bbzheng-h.txt; "i" becomes "sh", "u" becomes "ch", while "a", "o" and "e" become
// nothing. ";" and "q" pass through unchanged.
TEST(GridTables, FileNamesFollowTheInitialRule) {
  struct Case {
    const char* initial;
    const char* final;
    const char* file;
  };
  const Case cases[] = {
      {"v", "eng-h", "bbzheng-h.txt"}, {"a", "i-hs", "bbi-hs.txt"}, {";", "x", "bb;x.txt"},
      {"i", "ang", "bbshang.txt"},     {"u", "i", "bbchi.txt"},     {"o", "", "bb.txt"},
      {"e", "r", "bbr.txt"},           {"q", "iu", "bbqiu.txt"},    {"y", "i-hs", "bbyi-hs.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grid::SyllableFileName(grid::ApplyInitialRule(c.initial), c.final), c.file) << c.initial;
  EXPECT_EQ(grid::FinalsFileName("q"), "newq.dat");
  EXPECT_EQ(grid::WubiFirstFileName("我"), "wb我.txt");
  EXPECT_EQ(grid::WubiSecondFileName("z", "a"), "wbza.txt");
  // The result is a zero-based position in the key order, so "m" is 26, the last of 27. Matching
  // is case-sensitive, and -1 answers both "Q" and an empty text.
  EXPECT_EQ(grid::MatchedKey("q"), 0);
  EXPECT_EQ(grid::MatchedKey(";"), 19);
  EXPECT_EQ(grid::MatchedKey("m"), 26);
  EXPECT_EQ(grid::MatchedKey(""), -1);
  EXPECT_EQ(grid::MatchedKey("Q"), -1);
}

class Grid : public ::testing::Test {
 protected:
  // The user files must exist before Start. Level files can be written afterwards, because they
  // are read on descent.
  void SetUp() override {
    f.WriteUserFiles();
    f.Start();
    ASSERT_TRUE(f.desktop.Errors().empty());
  }
  // Types a key into the panel's text window; returns the key as the window gets it (0: swallowed).
  char Type(char key) {
    EventArgs args;
    // The event carries a pointer to the local key, so a handler that writes 0 through it changes
    // what is returned.
    args.key = &key;
    f.p().Fire("Memo3", EventKind::KeyPress, args);
    return key;
  }
  PanelFixture f;
};

TEST_F(Grid, ThirtyLineFinalsFileFillsAllKeysAndKeepsTheRestInTheList) {
  V lines;
  // The lines run from "一f0" to "一f29", three more than there are keys. The caption takes the
  // whole line and the tip what follows the first character: "q一f0" and "f0".
  for (int i = 0; i < 30; ++i) lines.push_back("一" + std::string("f") + std::to_string(i));
  f.WriteLines("newq.dat", lines);
  grid::SetLevel(f.p(), 1);
  ASSERT_EQ(grid::Descend(f.p(), 0, "q求"), grid::ShowResult::Shown);
  const V captions = f.KeyCaptions();
  const V tips = f.TipCaptions();
  for (int k = 0; k < 27; ++k) {
    EXPECT_EQ(captions[k], std::string(grid::kKeyOrder[k]) + lines[k]);
    EXPECT_EQ(tips[k], "f" + std::to_string(k));
  }
  EXPECT_EQ(f.p().form["ListB0"].Items(), lines);
  EXPECT_EQ(output::ReadyText(f.p()), "求");
  EXPECT_EQ(grid::CurrentInitial(f.p()), "q");
  EXPECT_EQ(grid::SyllableFile(f.p()), "newq.dat");
  // Every key of the level is kept: one level down and back up shows all 27 again.
  f.WriteLines("bbqf0.txt", {"七"});
  EXPECT_EQ(Type('q'), 0);
  ASSERT_EQ(f.KeyCaptions()[0], "q七");
  EXPECT_EQ(Type('\''), 0);
  EXPECT_EQ(f.KeyCaptions(), captions);
  EXPECT_EQ(f.TipCaptions(), tips);
}

TEST_F(Grid, MissingFinalsFileLeavesLevelAndKeysAsTheyWere) {
  // The level is raised first on purpose: a failed Descend must put it back to 0.
  grid::SetLevel(f.p(), 1);
  EXPECT_EQ(grid::Descend(f.p(), 0, "q求"), grid::ShowResult::Missing);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.p().form["Edit3"].Text(), "newq.dat不存在");
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
}

TEST_F(Grid, SecondDescentUsesTheFinalUnderTheKeyAndTheInitialRule) {
  f.WriteLines("newv.dat", {"正eng-h", "整eng-s"});
  f.WriteLines("bbzheng-h.txt", {"正", "征", "争"});
  grid::SetLevel(f.p(), 1);
  ASSERT_EQ(grid::Descend(f.p(), grid::MatchedKey("v"), "v正"), grid::ShowResult::Shown);
  grid::SetLevel(f.p(), 2);
  ASSERT_EQ(grid::Descend(f.p(), 0, f.p().form["l1"].Text()), grid::ShowResult::Shown);
  EXPECT_EQ(grid::CurrentInitial(f.p()), "zh");
  EXPECT_EQ(grid::SyllableFile(f.p()), "bbzheng-h.txt");  // the final "eng-h" under key 0
  // Keys 0..2 show the syllable's characters with empty tips; key 3 keeps level 1's.
  EXPECT_EQ(f.KeyCaptions()[0], "q正");
  EXPECT_EQ(f.KeyCaptions()[1], "w征");
  EXPECT_EQ(f.KeyCaptions()[2], "e争");
  EXPECT_EQ(f.TipCaptions()[0], "");
  // newv.dat has two lines and the syllable file three, so neither reaches key 3 and the top
  // level's caption is still there.
  EXPECT_EQ(f.KeyCaptions()[3], "r软");
  // Level 1 was kept as it was shown: back up, key 1 shows its final again.
  EXPECT_EQ(Type('\''), 0);
  EXPECT_EQ(f.KeyCaptions()[1], "w整eng-s");
  EXPECT_EQ(f.TipCaptions()[1], "eng-s");
}

TEST_F(Grid, WubiRenderingTakesTipFromByteOneAndCharacterFromBytesTwoAndThree) {
  // One line for each shape: tip and character, tip alone, blank, and text past the first
  // character, which is dropped.
  f.WriteLines("wbtest.txt", {"k中", "a", "", "x以外的"});
  f.p().context.SetChineseMode(Mode::Wubi);
  grid::ShowTopLevel(f.p());
  EXPECT_EQ(f.KeyCaptions()[25], "zz");
  EXPECT_EQ(f.KeyCaptions()[26], "");
  grid::SetLevel(f.p(), 1);
  ASSERT_EQ(grid::ShowLevelFile(f.p(), "wbtest.txt", grid::Rendering::Wubi), grid::ShowResult::Shown);
  EXPECT_EQ(f.KeyCaptions()[0], "q中");
  EXPECT_EQ(f.TipCaptions()[0], "k");
  EXPECT_EQ(f.KeyCaptions()[1], "w");
  EXPECT_EQ(f.TipCaptions()[1], "a");
  EXPECT_EQ(f.KeyCaptions()[2], "e");
  EXPECT_EQ(f.KeyCaptions()[3], "r以");
  EXPECT_EQ(f.KeyCaptions()[4], "t和");  // beyond the file: unchanged
}

TEST_F(Grid, WubiDescentFromTheZzKeyMatchesKeyTwenty) {
  f.p().context.SetChineseMode(Mode::Wubi);
  grid::ShowTopLevel(f.p());
  f.WriteLines("wbz.txt", {"a工"});
  grid::SetLevel(f.p(), 1);
  const std::string clicked = f.p().form["l26"].Text();
  ASSERT_EQ(clicked, "zz");
  // The clicked key sits at position 25, but "z" matches another one, so 经 becomes the ready text
  // and not the caption's second z.
  ASSERT_EQ(grid::Descend(f.p(), grid::MatchedKey("z"), clicked), grid::ShowResult::Shown);
  EXPECT_EQ(output::ReadyText(f.p()), "经");
  EXPECT_EQ(grid::SyllableFile(f.p()), "wbz.txt");
  f.WriteLines("wbza.txt", {"b民"});
  grid::SetLevel(f.p(), 2);
  ASSERT_EQ(grid::Descend(f.p(), 0, "a工"), grid::ShowResult::Shown);
  EXPECT_EQ(grid::SyllableFile(f.p()), "wbza.txt");
}

TEST_F(Grid, BadDataFilesNeverCrash) {
  f.files().Write("newq.dat", "");
  grid::SetLevel(f.p(), 1);
  EXPECT_EQ(grid::Descend(f.p(), 0, "q求"), grid::ShowResult::Shown);
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());  // nothing to show

  // The third line is one run of 10,485,760 bytes. Two go to the character, which leaves
  // 10,485,758 for the tip. The last line has no line end and still fills key 3.
  std::string huge(10 * 1024 * 1024, '\xB0');
  f.files().Write("neww.dat", "\xFF\xFF\r\n\xB0\n" + huge + "\r\nab");
  grid::SetLevel(f.p(), 1);
  EXPECT_EQ(grid::Descend(f.p(), 1, "w万"), grid::ShowResult::Shown);
  EXPECT_EQ(f.KeyCaptions()[0], "q\xFF\xFF");
  EXPECT_EQ(f.TipCaptions()[0], "");
  EXPECT_EQ(f.KeyCaptions()[1], "w\xB0");
  EXPECT_EQ(f.TipCaptions()[2].size(), huge.size() - 2);
  EXPECT_EQ(f.KeyCaptions()[3], "rab");
}

}  // namespace
}  // namespace ziziz
