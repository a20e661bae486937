// The sentence list at work: loading and saving "email.txt", the mouse on ListBox1 (and ListB5),
// both deletes and InsertSentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "fixture.h"
#include "layout/roles.h"
#include "library/sentence_list.h"
#include "output/commit.h"
#include "platform/errors.h"
#include "shell/startup.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;
constexpr const char* kLabel = "智能粘贴板";
constexpr const char* kTemp = "[--临时信息区--]";
constexpr const char* kSaved = "[--保存信息区--]";

struct SentenceFixture : testing::PanelFixture {
  explicit SentenceFixture(const V& file = {kTemp, "第一句话在这里", kSaved}) {
    WriteUserFiles();
    WriteLines("email.txt", file);
    Start();
    notepad = AnnounceNotepad();
  }
  // The texts notepad read from its pastes.
  V Entered() {
    V out;
    for (const auto& paste : desktop.Pastes()) {
      EXPECT_EQ(paste.window, notepad);
      out.push_back(paste.text.value_or("(nothing)"));
    }
    return out;
  }
  WindowHandle notepad = 0;
  Control& List() { return p().form["ListBox1"]; }
  void Mouse(const std::string& control, MouseButton button) {
    EventArgs args;
    args.button = button;
    p().Fire(control, EventKind::MouseDown, args);
  }
  void LeftClickLine(int index) {  // the list moves the focus frame and selects as it takes the press
    EventArgs args;
    args.row = index;
    p().Fire("ListBox1", EventKind::MouseDown, args);
  }
};

TEST(SentenceList, LoadPutsTheLabelSecondAndSavingKeepsTheFileAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;  // email.txt as found
    V list;             // ListBox1 after the start
    std::string saved;  // email.txt after a save
  };
  const std::string three = "甲句\r\n乙句\r\n丙句\r\n";
  const std::vector<Case> cases = {
      {"three lines", three, {"甲句", kLabel, "乙句", "丙句"}, three},
      {"lone CR and LF, no end on the last", "甲句\r乙句\n丙句", {"甲句", kLabel, "乙句", "丙句"}, three},
      {"empty file", "", {kLabel}, ""},
      // A file that an older version saved with the label in it: listed once, saved without it.
      {"label saved by an older version", "甲句\r\n智能粘贴板\r\n乙句\r\n丙句\r\n", {"甲句", kLabel, "乙句", "丙句"}, three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PanelFixture f;
    f.WriteUserFiles();
    f.files().Write("email.txt", c.bytes);
    f.Start();
    EXPECT_EQ(f.p().form["ListBox1"].Items(), c.list);
    library::SaveSentenceList(f.p());
    EXPECT_EQ(f.files().Read("email.txt"), c.saved);
  }
}

TEST(SentenceList, TheLabelDoesNotMultiplyFromRunToRun) {
  testing::PanelFixture f;
  f.WriteUserFiles();
  f.WriteLines("email.txt", {"甲句", "乙句"});
  for (int run = 0; run < 3; ++run) {
    f.panel = std::make_unique<Panel>(f.desktop.desktop(), shell::AllHandlers());
    f.Start();
    EXPECT_EQ(f.p().form["ListBox1"].Items(), (V{"甲句", kLabel, "乙句"}));
    library::SaveSentenceList(f.p());
  }
  EXPECT_EQ(f.files().Read("email.txt"), "甲句\r\n乙句\r\n");
}

TEST(SentenceList, MissingFileGivesTheLabelAloneAndSavingCreatesTheFile) {
  testing::PanelFixture f;
  f.WriteUserFiles();
  std::filesystem::remove(f.files().PathOf("email.txt"));
  f.Start();
  EXPECT_EQ(f.p().form["ListBox1"].Items(), V{kLabel});
  library::InsertSentence(f.p(), "新的一句话");
  library::SaveSentenceList(f.p());
  EXPECT_EQ(f.files().Read("email.txt"), "新的一句话\r\n");
}

TEST(SentenceList, SavingBeforeTheListWasLoadedLeavesTheFileAlone) {
  testing::PanelFixture f;
  f.WriteLines("email.txt", {"保存的句子"});
  // No start: the list box holds its designed items only.
  library::SaveSentenceList(f.p());
  EXPECT_EQ(f.files().Read("email.txt"), "保存的句子\r\n");
}

// Insertions go below the current line (at the top without one), each after the one before, and
// the current line follows them; a selection above them stays where it was.
TEST(SentenceList, InsertionsFollowOneAnotherBelowTheCurrentLineOrAtTheTop) {
  struct Case {
    const char* name;
    V file;
    int current;  // -1: none
    V inserted;
    V items;
    int itemIndex;
  };
  const Case cases[] = {
      {"below the sixth line", {"一", "二", "三", "四", "五", "六"}, 5, {"甲", "乙", "丙"},
       {"一", kLabel, "二", "三", "四", "五", "甲", "乙", "丙", "六"}, 8},
      {"no current line", {"一", "二"}, -1, {"甲"}, {"甲", "一", kLabel, "二"}, 0},
      {"no current line, two", {"一", "二"}, -1, {"甲", "乙"}, {"甲", "乙", "一", kLabel, "二"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SentenceFixture f(c.file);  // list: the first line, the label, the rest
    if (c.current >= 0) f.List().SetItemIndex(c.current);
    ASSERT_EQ(f.List().ItemIndex(), c.current);
    if (c.current >= 0) f.List().SetSelected(2, true);
    for (const std::string& text : c.inserted) library::InsertSentence(f.p(), text);
    EXPECT_EQ(f.List().Items(), c.items);
    EXPECT_EQ(f.List().ItemIndex(), c.itemIndex);
    if (c.current >= 0) {
      EXPECT_TRUE(f.List().Selected()[2]);
      EXPECT_FALSE(f.List().Selected()[static_cast<std::size_t>(c.itemIndex)]);
    }
  }
}

// 发送 while the target has not read the paste before: the text window keeps what it held until its
// paste goes out, and then loses only the text sent, not what was typed meanwhile.
TEST(SentenceList, SendKeepsWhatWasTypedWhileItsPasteWaited) {
  SentenceFixture f;
  f.desktop.DeferPasteReads(true);
  output::CommitText(f.p(), "中");  // its paste is not read yet
  Control& memo = f.p()[role::kTextWindow];
  memo.SetText("要发送的");
  f.p().Fire("Button11", EventKind::Click);
  EXPECT_EQ(memo.Text(), "要发送的");
  memo.SetText("要发送的又打的");  // typed while the paste waits
  while (f.desktop.ReadPendingPaste()) f.p().Fire("OutboxTimer", EventKind::Timer);
  EXPECT_TRUE(f.p().outbox.Empty());
  EXPECT_EQ(f.Entered(), (V{"中", "要发送的"}));
  EXPECT_EQ(memo.Text(), "又打的");
}

TEST(SentenceList, LeftClickShowsTheLineRightClickEntersTheLineTheLeftClickChose) {
  SentenceFixture f;
  f.LeftClickLine(2);
  EXPECT_EQ(f.List().Hint(), "第一句话在这里");
  EXPECT_TRUE(f.Entered().empty());
  // The right button does not move the focus frame: the line of the last left click is entered.
  f.Mouse("ListBox1", MouseButton::Right);
  EXPECT_EQ(f.Entered(), V{"第一句话在这里"});
  f.Mouse("ListBox1", MouseButton::Middle);
  EXPECT_EQ(f.Entered().size(), 1u);
}

TEST(SentenceList, RightClickEntersNothingWhileCaptureRunsOrWithoutACurrentLine) {
  SentenceFixture f;
  f.Mouse("ListBox1", MouseButton::Right);  // no line chosen yet
  f.LeftClickLine(0);
  f.WhileCaptureWorks([&] { f.Mouse("ListBox1", MouseButton::Right); });
  EXPECT_TRUE(f.Entered().empty());
  SentenceFixture empty(V{});
  empty.List().SetItems({});
  empty.Mouse("ListBox1", MouseButton::Right);
  empty.p().Fire("ListBox1", EventKind::DblClick);
  EXPECT_TRUE(empty.Entered().empty());
  EXPECT_TRUE(empty.desktop.Errors().empty());
}

TEST(SentenceList, ListB5EntersItsOwnItemAndShowsTheSentenceAtItsIndex) {
  SentenceFixture f;  // sentences: [--临时信息区--] label 第一句话在这里 [--保存信息区--]
  Control& symbols = f.p().form["ListB5"];
  symbols.SetItems({"1!", "2@", "3#", "4$", "5%"});
  symbols.SetItemIndex(2);
  f.Mouse("ListB5", MouseButton::Left);
  EXPECT_EQ(f.List().Hint(), "第一句话在这里");
  f.Mouse("ListB5", MouseButton::Right);
  EXPECT_EQ(f.Entered(), V{"3#"});
  // Past the end of the sentence list: the hint stays as it was.
  symbols.SetItemIndex(4);
  f.Mouse("ListB5", MouseButton::Left);
  EXPECT_EQ(f.List().Hint(), "第一句话在这里");
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST(SentenceList, DoubleClickDeletesAnyLineAndPanel4SparesTheMarkers) {
  SentenceFixture f({kTemp, "甲句", "乙句", kSaved, "丙句"});  // list: temp label 甲 乙 saved 丙
  f.List().SetItemIndex(0);
  f.p().Fire("ListBox1", EventKind::DblClick);
  EXPECT_EQ(f.List().Items(), (V{kLabel, "甲句", "乙句", kSaved, "丙句"}));

  f.List().SetItems({kTemp, kLabel, "甲句", "乙句", kSaved, "丙句"});
  for (std::size_t i : {0u, 2u, 4u, 5u}) f.List().SetSelected(i, true);
  f.p().Fire("Panel4", EventKind::Click);
  EXPECT_EQ(f.List().Items(), (V{kTemp, kLabel, "乙句", kSaved}));
}

}  // namespace
}  // namespace ziziz

namespace ziziz {
namespace {

// Files as on disk, except that the sentence file exists but cannot be read.
class UnreadableSentences final : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  std::vector<std::string> LoadLines(const std::string& name) override {
    if (name == "email.txt") throw FileError("Cannot open file \"email.txt\". Access is denied.");
    return inner_.LoadLines(name);
  }
};

// The list selects as it takes a left press, wherever the press comes from: alone, one line; with Ctrl,
// a line more or less; with Shift, the lines from the last press on; a double click's second press by
// its DblClick only. A right press or one below the last line selects nothing. Panel4 then deletes
// what the presses selected.
TEST(SentenceList, PressesSelectLinesAsAMultiSelectListDoesAndPanel4DeletesThem) {
  SentenceFixture f({kTemp, "甲句", "乙句", "丙句", kSaved, "丁句"});  // temp label 甲 乙 丙 saved 丁
  auto press = [&](int row, unsigned state, MouseButton button = MouseButton::Left, EventKind kind = EventKind::MouseDown) {
    EventArgs args;
    args.row = row;
    args.shift = state;
    args.button = button;
    f.p().Fire("ListBox1", kind, args);
  };
  auto selected = [&] {
    std::vector<int> rows;
    for (std::size_t i = 0; i < f.List().Selected().size(); ++i)
      if (f.List().Selected()[i]) rows.push_back(static_cast<int>(i));
    return rows;
  };
  press(2, 0);
  EXPECT_EQ(selected(), std::vector<int>{2});
  press(4, shift::Ctrl);
  EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
  press(2, shift::Ctrl);
  EXPECT_EQ(selected(), std::vector<int>{4});
  press(6, shift::Shift);  // from the last press, row 2
  EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(f.List().ItemIndex(), 6);
  press(3, 0, MouseButton::Right);
  press(-1, 0);  // below the last line
  EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(f.List().ItemIndex(), 6);
  press(2, 0);
  press(6, shift::Ctrl | shift::Double);  // a double click's press: its DblClick selected
  EXPECT_EQ(selected(), std::vector<int>{2});
  press(6, shift::Ctrl);
  f.p().Fire("Panel4", EventKind::Click);
  EXPECT_EQ(f.List().Items(), (V{kTemp, kLabel, "乙句", "丙句", kSaved}));
  // The double click deletes the line it selected.
  press(3, 0, MouseButton::Left, EventKind::DblClick);
  EXPECT_EQ(f.List().Items(), (V{kTemp, kLabel, "乙句", kSaved}));
}

TEST(SentenceList, AnUnreadableFileIsReportedTheStartGoesOnAndTheCloseLeavesItAlone) {
  testing::PanelFixture f;
  f.WriteUserFiles();
  f.WriteLines("email.txt", {"读不到的句子"});
  f.files().Write("C:\\墨鼠台\\_墨鼠台.exe", "exe");
  UnreadableSentences files(f.files());
  MemoryDesktop& d = f.desktop;
  Desktop desktop{d, d, d, d, d, d, d, files, d};
  Panel panel(desktop, shell::AllHandlers());
  shell::StartProcess(panel);
  ASSERT_EQ(d.Errors().size(), 1u);
  EXPECT_NE(d.Errors()[0].find("email.txt"), std::string::npos);
  EXPECT_EQ(panel.form["ListBox1"].Items(), V{kLabel});
  // The start went on: it kept the top level, which the mode switch clicked twice shows again.
  panel.Fire("Panel15", EventKind::Click);
  panel.Fire("Panel15", EventKind::Click);
  EXPECT_EQ(panel.form["l1"].Text(), testing::TopLevelCaptions()[0]);
  library::InsertSentence(panel, "这一句不会覆盖旧文件");
  panel.Fire("mipForm1", EventKind::Close);
  EXPECT_EQ(f.files().Read("email.txt"), "读不到的句子\r\n");
  EXPECT_EQ(d.ExitCode(), 0);
}

}  // namespace
}  // namespace ziziz
