#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "fixture.h"
#include "grid/grid_tables.h"
#include "shell/startup.h"
#include "panel/user_files.h"
#include "text/line_file.h"
#include "tracking/tracking.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using testing::TopLevelCaptions;
using V = std::vector<std::string>;

// A form's window as the desktop holds it: its class, its caption, whether it is shown.
std::string FormSeen(MemoryDesktop& desktop, const std::string& form) {
  const WindowHandle window = desktop.FormWindow(form);
  if (!window) return "(none)";
  const MemoryDesktop::Window& seen = desktop.window(window);
  return seen.className + " \"" + seen.caption + "\" " + (seen.shown ? "shown" : "hidden");
}

// The key captions after the mode switch is clicked twice: the top level the start kept for pinyin.
V KeptTopLevel(Panel& panel) {
  EXPECT_TRUE(panel.Fire("Panel15", EventKind::Click));
  EXPECT_TRUE(panel.Fire("Panel15", EventKind::Click));
  V captions;
  for (int i = 1; i <= 27; ++i) captions.push_back(panel.form["l" + std::to_string(i)].Text());
  return captions;
}

// Types a key into the pinyin box.
void TypePinyin(Panel& panel, char key) {
  EventArgs args;
  args.key = &key;
  EXPECT_TRUE(panel.Fire("Edit6", EventKind::KeyPress, args));
}

TEST(Startup, NormalStartLeavesTheTopLevelAndTheFilledState) {
  PanelFixture f;
  f.WriteUserFiles();
  f.desktop.OtherProgramCopies("old text", {{"HTML Format", "<b>old text</b>"}});
  f.Start();

  EXPECT_EQ(f.desktop.Title(), "ziziz");
  // The panel form first, then the hidden forms in order (the desktop numbers windows as they come).
  const V forms = {"mipForm1", "mipForm2", "mipForm3", "mipForm4", "mipForm5"};
  V seen;
  for (const std::string& form : forms) seen.push_back(FormSeen(f.desktop, form));
  EXPECT_EQ(seen, (V{"TmipForm1 \"墨鼠台2002.07.01\" shown", "TmipForm2 \"mipForm2\" hidden",
                     "TmipForm3 \"mipForm3\" hidden", "TmipForm4 \"float\" hidden", "TmipForm5 \"0,0\" hidden"}));
  for (std::size_t i = 1; i < forms.size(); ++i)
    EXPECT_LT(f.desktop.FormWindow(forms[i - 1]), f.desktop.FormWindow(forms[i])) << forms[i];
  EXPECT_EQ(f.desktop.window(f.desktop.FormWindow("mipForm1")).caption, "墨鼠台2002.07.01");
  EXPECT_EQ(f.p().form.Self().Text(), "墨鼠台2002.07.01");
  EXPECT_TRUE(f.desktop.Errors().empty());

  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
  for (int i = 1; i <= 27; ++i) EXPECT_EQ(f.p().form["l" + std::to_string(i)].FontColor(), clSilver);
  EXPECT_EQ(f.p().form["Memo1"].Text(), "▲");
  // Until the pointer passes over a key the first key counts as the one under it: lighting the key
  // under the pointer lights it.
  ASSERT_TRUE(f.p().Fire("Image2", EventKind::MouseMove));
  EXPECT_EQ(f.p().form["l1"].FontColor(), clRed);
  ASSERT_TRUE(f.p().Fire("Image3", EventKind::MouseMove));
  EXPECT_EQ(f.p().form["l1"].FontColor(), clSilver);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.p().form["Panel15"].Text(), "五笔");

  // The top level is kept for the way back: through the mode switch, and one level down and back
  // up with the apostrophe (the captions and blank tips of the top level again).
  EXPECT_EQ(KeptTopLevel(f.p()), TopLevelCaptions());
  f.WriteLines("newq.dat", {"去u", "全uan"});
  TypePinyin(f.p(), 'q');
  ASSERT_NE(f.KeyCaptions(), TopLevelCaptions());
  ASSERT_NE(f.TipCaptions(), V(27, ""));
  TypePinyin(f.p(), '\'');
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
  EXPECT_EQ(grid::Level(f.p()), 0);

  // The layout list is ListB5, read from user5.txt: the lists' reload reads it again.
  EXPECT_EQ(f.p().form["ListB5"].Items(), TopLevelCaptions());
  V layout = TopLevelCaptions();
  layout[0] = "q新";
  f.WriteLines("user5.txt", layout);
  ASSERT_TRUE(f.p().Fire("Panel58", EventKind::Click));
  EXPECT_EQ(f.p().form["ListB5"].Items(), layout);
  f.WriteLines("user5.txt", TopLevelCaptions());
  EXPECT_EQ(f.p().form["ListB0"].Items(), (V{"天", "不"}));
  EXPECT_EQ(f.p().form["ListBox1"].Items(), (V{"[--临时信息区--]", "智能粘贴板", "[--保存信息区--]"}));
  // The user's copy stays on the clipboard, with its other formats, and is not taken in.
  EXPECT_EQ(f.desktop.ClipboardText(), "old text");
  EXPECT_EQ(f.desktop.ClipboardFormats().count("HTML Format"), 1u);
  EXPECT_FALSE(f.desktop.ClipboardOwnedByPanel());
  EXPECT_FALSE(f.desktop.ClipboardOpen());
  EXPECT_FALSE(f.desktop.ShowMainForm());
}

TEST(Startup, ThePanelFormIsMadeWithItsDesignCaptionWhichTheCreationStepReplaces) {
  // A start that stops early (no banner movie) leaves the caption the form was made with; the
  // hidden forms are made all the same.
  PanelFixture f;
  f.WriteUserFiles();
  std::filesystem::remove(f.files().PathOf("readme.swf"));
  ::testing::internal::CaptureStderr();
  f.Start();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(FormSeen(f.desktop, "mipForm1"), "TmipForm1 \"1728\" shown");
  EXPECT_EQ(FormSeen(f.desktop, "mipForm5"), "TmipForm5 \"0,0\" hidden");
}

TEST(Startup, PanelWindowIsThePanelsOwnWindowWhateverLiesAtAScreenPoint) {
  // Another program's window lies where the panel once looked (750, 200). Before the first press,
  // "select line" (Panel12) must hand the focus back to the panel, never to that program.
  PanelFixture f;
  f.WriteUserFiles();
  const WindowHandle other = f.desktop.AddWindow("OtherApp", "another program");
  f.desktop.PlaceWindowAt({750, 200}, other);
  f.Start();
  const WindowHandle panelWindow = f.desktop.FormWindow("mipForm1");
  ASSERT_NE(panelWindow, 0);
  EXPECT_EQ(tracking::PanelWindow(f.p()), panelWindow);

  f.desktop.SetForeground(0);
  f.p().Fire("Panel12", EventKind::MouseDown);
  EXPECT_EQ(f.desktop.Foreground(), panelWindow);
  EXPECT_EQ(f.desktop.Active(), panelWindow);
}

// A missing user list is created with its default and the start goes on; the lists that exist are
// loaded and never rewritten, whichever one is missing (user0.txt included).
TEST(Startup, AMissingUserListIsCreatedWithItsDefaultAndTheOthersAreLeftAsTheyAre) {
  for (int missing = 0; missing < 6; ++missing) {
    SCOPED_TRACE(missing);
    PanelFixture f;
    f.WriteUserFiles();
    const std::string name = "user" + std::to_string(missing) + ".txt";
    std::filesystem::remove(f.files().PathOf(name));
    std::map<int, std::string> before;
    for (int k = 0; k < 6; ++k)
      if (k != missing) before[k] = f.files().Read("user" + std::to_string(k) + ".txt");
    f.Start();

    EXPECT_TRUE(f.desktop.Errors().empty());
    EXPECT_FALSE(f.desktop.ShowMainForm());  // the start ran to its end
    const Control& list = f.p().form["ListB" + std::to_string(missing)];
    const V expected = missing == 5 ? V(kDefaultLayout.begin(), kDefaultLayout.end()) : list.Design().items;
    EXPECT_EQ(f.files().LoadLines(name), expected);
    EXPECT_EQ(list.Items(), expected);
    for (const auto& [k, bytes] : before) EXPECT_EQ(f.files().Read("user" + std::to_string(k) + ".txt"), bytes) << k;
    EXPECT_EQ(f.KeyCaptions(), missing == 5 ? expected : TopLevelCaptions());
  }
}

// The layout list's default is the layout the shipped data holds, byte for byte.
TEST(Startup, TheDefaultLayoutIsTheShippedLayoutList) {
  const std::string shipped = text::ReadFile(std::string(ZIZIZ_TEST_DATA) + "/../../data/user5.txt");
  EXPECT_EQ(text::JoinLines(V(kDefaultLayout.begin(), kDefaultLayout.end())), shipped);
}

TEST(Startup, OnlyTheFirst27LayoutLinesBecomeKeyCaptions) {
  PanelFixture f;
  V layout = TopLevelCaptions();
  layout.insert(layout.end(), {"x1", "x2", "x3"});
  f.WriteUserFiles(layout);
  f.Start();
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.p().form["ListB5"].Items().size(), 30u);
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST(Startup, ShortOrEmptyLayoutLinesGiveShortCaptions) {
  PanelFixture f;
  V layout = TopLevelCaptions();
  layout[0] = "";
  layout[1] = "w";
  layout[2] = "e\xB0";  // a lead byte with nothing after it
  f.WriteUserFiles(layout);
  f.Start();
  EXPECT_EQ(f.p().form["l1"].Text(), "");
  EXPECT_EQ(f.p().form["l2"].Text(), "w");
  EXPECT_EQ(f.p().form["l3"].Text(), "e\xB0");
  EXPECT_TRUE(f.desktop.Errors().empty());
}

// What the start meets besides the user lists does not stop it: an empty or missing sentence file
// gives the list its clipboard entry alone, a clipboard another program holds is left alone; the
// steps after the sentence list run (the key tables and the Wubi tables are filled).
TEST(Startup, AnEmptyOrMissingSentenceFileOrAHeldClipboardDoesNotStopTheStart) {
  struct Case {
    const char* name;
    void (*prepare)(PanelFixture&);
    V sentences;
  };
  const Case cases[] = {
      {"empty sentence file", [](PanelFixture& f) { f.files().Write("email.txt", ""); }, {"智能粘贴板"}},
      {"missing sentence file",
       [](PanelFixture& f) { std::filesystem::remove(f.files().PathOf("email.txt")); }, {"智能粘贴板"}},
      {"clipboard held by another program", [](PanelFixture& f) { f.desktop.HoldClipboard(true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFixture f;
    f.WriteUserFiles();
    c.prepare(f);
    f.Start();
    EXPECT_TRUE(f.desktop.Errors().empty());
    if (!c.sentences.empty()) EXPECT_EQ(f.p().form["ListBox1"].Items(), c.sentences);
    EXPECT_EQ(KeptTopLevel(f.p()), TopLevelCaptions());
    EXPECT_FALSE(f.desktop.ShowMainForm());  // the start ran to its end
  }
}

}  // namespace
}  // namespace ziziz
