// The banner check at start, the help page, the screen saver, the built-in help text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/banner.h"
#include "extras/extras.h"
#include "layout/help_text.h"
#include "fixture.h"
#include "library/sentence_list.h"
#include "text/line_file.h"
#include "extras/state.h"
#include "output/commit.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using V = std::vector<std::string>;

// Puts atMarker right behind kBannerMarkerOffset zero bytes, so its first byte lies where the
// check begins to read. Nothing is added after it, which lets a short argument stand for a file
// that ends inside the marker.
std::string Movie(const std::string& atMarker) {
  return std::string(extras::kBannerMarkerOffset, '\0') + atMarker;
}

TEST(BannerMarker, IsTheTextAtTheOffsetCutAtZeroFirstThreeBytesTrimmed) {
  // Literals with a zero inside need the explicit length: built from the bare literal, the string
  // would end before that zero and the cut would go untested. In the fourth case the bytes are M,
  // blank, zero, S, T; the cut leaves "M " and the trim "M".
  const std::pair<std::string, std::string> cases[] = {
      {Movie(std::string("MST\0", 4)), "MST"},
      {Movie("MSTX"), "MST"},                        // no zero: still three bytes
      {Movie(std::string(" MS\0", 4)), "MS"},        // a leading blank is trimmed, and then too short
      {Movie(std::string("M \0", 3) + "ST"), "M"},  // the zero ends the text
      {Movie("MS"), ""},                            // too short to hold three bytes
      {Movie(""), ""},
      {"", ""},
  };
  for (const auto& [head, marker] : cases) EXPECT_EQ(extras::BannerMarkerOf(head), marker) << head.size();
}

TEST(Banner, TheShippedMovieLoadsIntoThePlayerAndTheStartGoesOn) {
  PanelFixture f;
  f.WriteUserFiles();
  // Replaces the made-up banner that WriteUserFiles has just written, so it has to come after that
  // call and before Start, which runs the check.
  f.files().Write("readme.swf", text::ReadFile(std::string(ZIZIZ_TEST_DATA) + "/../../data/readme.swf"));
  f.Start();
  const Control& player = f.p()[role::kMoviePlayer];
  EXPECT_EQ(player.Text(), "ShowAll");
  EXPECT_EQ(player.Picture(), f.files().CurrentDirectory() + "\\readme.swf");
  EXPECT_TRUE(f.desktop.Messages().empty());
  EXPECT_FALSE(f.desktop.MainFormClosed());
  f.p().Fire("Timer1", EventKind::Timer);  // the signal timer was not asked to close the panel
  EXPECT_FALSE(f.desktop.MainFormClosed());
  // A failed check ends the start before the lists are read, so a loaded sentence list proves that
  // the start went on past the banner.
  EXPECT_TRUE(library::SentenceListLoaded(f.p()));
}

TEST(Banner, AReadOnlyMovieStillPassesAndStaysUntouched) {
  PanelFixture f;
  f.WriteUserFiles();
  const std::string path = f.files().PathOf("readme.swf");
  const std::string before = f.files().Read("readme.swf");
  // Without write permission the start can pass only if it does not insist on opening the movie
  // for writing. A superuser is not held back by this mode, so under such an account the test
  // shows less.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  f.Start();
  EXPECT_FALSE(f.desktop.MainFormClosed());
  EXPECT_EQ(f.p()[role::kMoviePlayer].Text(), "ShowAll");
  EXPECT_EQ(f.files().Read("readme.swf"), before);
}

// A failed check shows the box, closes the panel (and asks the signal timer to close it again) and
// stops the start before any list is loaded or written.
TEST(Banner, ABadOrMissingMovieClosesThePanelAndLeavesTheFiles) {
  struct Case {
    const char* name;
    std::string movie;  // "" : no file
    bool cannotOpen;
  };
  const Case cases[] = {
      {"missing", "", true},
      {"short", Movie("MS"), false},
      {"other marker", Movie(std::string("ABC\0", 4)), false},
      {"damaged at the offset", Movie(std::string("MXT\0", 4)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFixture f;
    f.WriteUserFiles();
    if (c.movie.empty()) {
      std::remove(f.files().PathOf("readme.swf").c_str());
    } else {
      f.files().Write("readme.swf", c.movie);
    }
    const std::string sentences = f.files().Read("email.txt"), layout = f.files().Read("user5.txt");
    ::testing::internal::CaptureStderr();
    f.Start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.cannotOpen ? "Cannot open output file.\n" : "");
    EXPECT_EQ(f.desktop.Messages(), V{"广告错误!"});
    EXPECT_TRUE(f.desktop.MainFormClosed());
    // The signal timer runs on, to close the panel at each tick, though the start stopped before the hook.
    ASSERT_TRUE(f.p().Fire("Timer1", EventKind::Timer));
    EXPECT_TRUE(f.p().form["Timer1"].Enabled());
    EXPECT_FALSE(library::SentenceListLoaded(f.p()));
    EXPECT_EQ(f.p().form["l1"].Text(), f.p().form["l1"].Design().text);  // the key captions were never taken
    EXPECT_EQ(f.p()[role::kMoviePlayer].Picture(), "");
    EXPECT_EQ(f.files().Read("email.txt"), sentences);
    EXPECT_EQ(f.files().Read("user5.txt"), layout);
    if (!c.movie.empty()) EXPECT_EQ(f.files().Read("readme.swf"), c.movie);
  }
}

// The close asked from the creation step may not take (the form's window not made yet): the timers
// that run afterwards close the panel all the same, though the start stopped before the hook.
TEST(Banner, AFailedCheckEndsThePanelEvenWhenTheFirstCloseDoesNotTake) {
  PanelFixture f;
  f.WriteUserFiles();
  f.WriteBanner("XYZ");
  f.desktop.LoseMainFormCloses(true);
  f.Start();
  ASSERT_EQ(f.desktop.Messages(), V{"广告错误!"});
  ASSERT_FALSE(f.desktop.MainFormClosed());
  f.desktop.LoseMainFormCloses(false);
  for (const auto& control : f.p().form.Controls())
    if (control->GetKind() == Kind::Timer && control->Enabled()) f.p().Fire(control->Name(), EventKind::Timer);
  EXPECT_TRUE(f.desktop.MainFormClosed());
}

// Gives each test a panel that has been through a complete start. The files must be written first,
// since without a valid banner Start would close the panel. Tests that need other files at the
// start use PanelFixture directly instead.
class Extras : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteUserFiles();
    f.Start();
  }
  PanelFixture f;
};

TEST_F(Extras, HelpButtonOpensTheHelpPageOnALeftClickOnly) {
  // The right button switches the capture off and opens nothing; a right click on a button is a
  // press alone, no click.
  Control& capture = f.p()[role::kCaptureTimer];
  capture.SetEnabled(true);
  EventArgs right;
  right.button = MouseButton::Right;
  f.p().Fire("Button9", EventKind::MouseDown, right);
  EXPECT_FALSE(capture.Enabled());
  EXPECT_EQ(f.desktop.Opened(), V{});

  EventArgs left;
  f.p().Fire("Button9", EventKind::MouseDown, left);
  EXPECT_TRUE(capture.Enabled());
  EXPECT_EQ(f.desktop.Opened(), V{});  // the page opens at the click, not the press
  ASSERT_TRUE(f.p().Fire("Button9", EventKind::Click));
  EXPECT_EQ(f.desktop.Opened(), V{"_墨鼠台使用说明.html"});
}

// 屏幕保护 opens the setting's file through the shell when it is there, and says which file is
// missing otherwise. The default is a file every Windows has.
TEST(ScreenSaver, OpensTheSettingsFileWhenItIsThereAndNamesAMissingOne) {
  EXPECT_EQ(std::string(kDefaultScreenSaver), "C:\\WINDOWS\\System32\\scrnsave.scr");
  struct Case {
    const char* name;
    std::string setting;  // "" : the default
    bool present;
  };
  const Case cases[] = {
      {"the default, present", "", true},
      {"another file, present", "D:\\屏保\\星空.scr", true},
      {"the default, missing", "", false},
      {"another file, missing", "D:\\屏保\\星空.scr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFixture f;
    f.WriteUserFiles();
    f.Start();
    if (!c.setting.empty()) extras::StateOf(f.p()).ScreenSaverFile = c.setting;
    const std::string file = c.setting.empty() ? kDefaultScreenSaver : c.setting;
    if (c.present) f.files().Write(file, "MZ");
    ASSERT_TRUE(f.p().Fire("pro", EventKind::Click));
    EXPECT_EQ(f.desktop.Opened(), c.present ? V{file} : V{});
    EXPECT_EQ(f.desktop.Messages(), c.present ? V{} : V{"找不到屏幕保护程序：" + file});
  }
}

TEST_F(Extras, AClickOnTheBackgroundDoesNothing) {
  const std::string outputBefore = output::ReadyText(f.p());
  const V keysBefore = f.KeyCaptions(), tipsBefore = f.TipCaptions();
  const std::string textBefore = f.p()[role::kTextWindow].Text(), traceBefore = f.p()[role::kTraceLine].Text();
  const std::uint32_t clipboardBefore = f.desktop.ClipboardSequence();
  const int beepsBefore = f.desktop.Beeps();
  EXPECT_TRUE(f.p().Fire("Panel53", EventKind::Click));
  EventArgs right;
  right.button = MouseButton::Right;
  EXPECT_TRUE(f.p().Fire("Panel53", EventKind::MouseDown, right));
  EXPECT_EQ(f.desktop.Opened(), V{});
  EXPECT_EQ(f.desktop.Messages(), V{});
  EXPECT_EQ(f.desktop.Beeps(), beepsBefore);
  EXPECT_TRUE(f.desktop.Pastes().empty());
  EXPECT_TRUE(f.desktop.KeysDown().empty());
  EXPECT_EQ(f.desktop.ClipboardSequence(), clipboardBefore);
  EXPECT_EQ(f.p()[role::kTextWindow].Text(), textBefore);
  EXPECT_EQ(f.p()[role::kTraceLine].Text(), traceBefore);
  EXPECT_EQ(output::ReadyText(f.p()), outputBefore);
  EXPECT_EQ(f.KeyCaptions(), keysBefore);
  EXPECT_EQ(f.TipCaptions(), tipsBefore);
}

// The text window starts with the six welcome lines and the four numbered sections, each
// heading followed by an empty line, the rhyme verbatim.
TEST_F(Extras, TheTextWindowStartsWithTheFullHelpText) {
  const std::string& text = f.p().form["Memo3"].Text();
  EXPECT_EQ(text, kHelpText);
  const V lines = text::SplitLines(text);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "欢迎使用！在这里输入内容，双击清除");
  EXPECT_EQ(lines[5], "----点击[？帮助]或等更清楚的说明!");
  const V headings = {"1--如何输入汉字？", "2--如何输入英文和其他符号？", "3--如何实现遥控编辑?",
                      "4--速度如何提高，鼠标熟练运用的技巧?", "5--还有哪些功能？"};
  std::size_t at = 0;
  for (const auto& heading : headings) {
    const auto found = std::find(lines.begin() + at, lines.end(), heading);
    ASSERT_NE(found, lines.end()) << heading;
    at = static_cast<std::size_t>(found - lines.begin());
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at + 1], "") << heading;
    EXPECT_NE(lines[at + 2], "") << heading;
  }
  for (const char* verse : {"          求万了软同 有出是我平  iu an e uan ong ou u i o(uo) ing",
                            "          阿嫂电分给 怀姐夸两为   a ao ian en ei uai ie ua(ia) iang(uang) ei",
                            "              在学村正帮您妙        ai ue un eng ang in iao"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), verse), lines.end()) << verse;
  // Worked examples and the stroke classes are there.
  for (const char* part : {"“笨”", "“们”", "h(横) s(竖) p(撇) d(点) z(折)", "黄色键", "银色"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // The features beyond the first panel, one line each, in the last section.
  const auto last = std::find(lines.begin(), lines.end(), "5--还有哪些功能？");
  ASSERT_NE(last, lines.end());
  for (const char* feature : {"繁体：", "预测和学习：", "悬停点击：", "大小：", "设置："})
    EXPECT_EQ(std::count_if(last, lines.end(), [&](const std::string& line) { return line.rfind(feature, 0) == 0; }), 1)
        << feature;
}

}  // namespace
}  // namespace ziziz
