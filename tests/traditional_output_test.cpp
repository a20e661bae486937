// 繁 output on a started panel through its real handlers: what the target pastes from grid clicks,
// phrase picks, lists, the send key and the sentence list, a word delivered a character at a time;
// the switch on the panel and in the tray menu; a missing or damaged table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "memory/memory_tray.h"
#include "output/traditional.h"
#include "tray/panel_tray.h"

namespace ziziz {
namespace {

using testing::FantiFile;
using testing::FixtureFantiLines;
using V = std::vector<std::string>;

constexpr int kMenuItem = 2;  // 繁体输出 in the tray menu

// A started panel with a small phrase table, the fixture conversion table (or these bytes for it, or
// none), the level files by which three right clicks enter 钱, notepad announced, and the tray icon.
struct Traditional {
  explicit Traditional(std::optional<std::string> table = FantiFile(FixtureFantiLines())) {
    f.WritePhraseTable({"头发", "发了", "发型", "以后", "中国"});
    f.WriteUserFiles();
    f.WriteLines("newq.dat", {"去u", "全uan", "却ue", "亲in", "请ing", "求iu", "区u-x", "群un", "桥iao", "巧iao-s",
                              "前ian", "强iang", "穷iong", "七i-hs"});
    f.WriteLines("bbqian.txt", {"前", "钱", "千"});
    if (table) f.files().Write(output::kTraditionalTableFile, *table);
    f.Start();
    EXPECT_EQ(f.desktop.Errors(), V{});
    f.AnnounceNotepad();
  }

  // The 繁 box clicked, as the view does it: the box turns over, then its click runs.
  void ClickBox() { f.p().Fire("CheckBox3", EventKind::Click); }
  void PickInTray(int item) {
    area.PickMenuItem(item);
    area.Mouse(nim::RButtonDown);
  }
  bool BoxChecked() { return f.p().form["CheckBox3"].Checked(); }
  // Whether the tray menu shows 繁体输出 checked, popped up and dismissed.
  bool MenuChecked() {
    area.Mouse(nim::RButtonDown);
    const V checked = area.LastMenuChecked();
    return std::find(checked.begin(), checked.end(), "繁体输出") != checked.end();
  }

  // A grid key entering this character (left click on l1 showing it).
  void Enter(const std::string& character) {
    f.p().form["l1"].SetText("x" + character);
    EventArgs args;
    f.p().Fire("l1", EventKind::MouseDown, args);
  }
  void Mouse(int key, MouseButton button) {
    EventArgs args;
    args.button = button;
    f.p().Fire("l" + std::to_string(key + 1), EventKind::MouseDown, args);
  }
  // A phrase of the phrase grid, picked.
  void Pick(const std::string& phrase) {
    RowSource* rows = f.p().form["DBGrid2"].Rows();
    for (int row = 0; row < rows->RowCount(); ++row)
      if (rows->RowText(row) == phrase) {
        EventArgs click;
        click.row = row;
        f.p().Fire("DBGrid2", EventKind::CellClick, click);
        return;
      }
    ADD_FAILURE() << "the phrase grid does not list " << phrase;
  }
  void Bar(MouseButton button) {
    EventArgs args;
    args.button = button;
    f.p().Fire("Panel61", EventKind::MouseDown, args);
  }
  // Selects the item and presses the list.
  void PressItem(const char* list, const std::string& item, MouseButton button) {
    f.p().form[list].SetItems({item});
    f.p().form[list].SetItemIndex(0);
    EventArgs args;
    args.button = button;
    f.p().Fire(list, EventKind::MouseDown, args);
  }

  testing::PanelFixture f;
  MemoryTray area;
  tray::PanelTray panelTray{f.p(), area};
};

// ---- Deliveries

struct DeliveryCase {
  const char* name;
  bool on;
  std::function<void(Traditional&)> act;
  V pasted;
};

TEST(TraditionalOutput, EachDeliveryGoesOutInTheFormItsWordGivesIt) {
  using T = Traditional;
  const std::vector<DeliveryCase> cases = {
      {"off: simplified, whatever the path", false,
       [](T& t) { t.Enter("头"), t.Enter("发"), t.Enter("头"), t.Pick("头发"); }, {"头", "发", "头", "头发"}},
      {"a word a character at a time", true, [](T& t) { t.Enter("头"), t.Enter("发"); }, {"頭", "髮"}},
      {"以 then 后", true, [](T& t) { t.Enter("以"), t.Enter("后"); }, {"以", "後"}},
      {"皇 then 后 keeps 后", true, [](T& t) { t.Enter("皇"), t.Enter("后"); }, {"皇", "后"}},
      {"no phrase: the character's own form", true, [](T& t) { t.Enter("中"), t.Enter("发"); }, {"中", "發"}},
      {"the longest phrase reaching back decides", true,
       [](T& t) { t.Enter("明"), t.Enter("天"), t.Enter("后"); }, {"明", "天", "後"}},
      {"a phrase picked after its first character replaces it, as one", true,
       [](T& t) { t.Enter("头"), t.Pick("头发"); }, {"頭", "頭髮"}},
      {"the replaced character is no context of the phrase", true,
       [](T& t) { t.Enter("头"), t.Enter("发"), t.Pick("发了"); }, {"頭", "髮", "髮了"}},
      {"Enter starts afresh", true, [](T& t) { t.Enter("头"), t.Bar(MouseButton::Left), t.Enter("发"); }, {"頭", "發"}},
      {"Backspace takes the last character off", true,
       [](T& t) { t.Enter("皇"), t.Enter("头"), t.Bar(MouseButton::Right), t.Enter("后"); }, {"皇", "頭", "后"}},
      {"Backspace of the only character", true,
       [](T& t) { t.Enter("头"), t.Bar(MouseButton::Right), t.Enter("发"); }, {"頭", "發"}},
      {"what went out before 繁 was switched on is no context", false,
       [](T& t) { t.Enter("头"), t.ClickBox(), t.Enter("发"); }, {"头", "發"}},
      {"punctuation starts afresh", true, [](T& t) { t.Enter("头"), t.Enter("。"), t.Enter("发"); }, {"頭", "。", "發"}},
      {"another target window starts afresh", true,
       [](T& t) { t.Enter("头"), t.f.AnnounceNotepad(), t.Enter("发"); }, {"頭", "發"}},
      {"the caret nudge of a combo box keeps the word", true,
       [](T& t) {
         const WindowHandle dialog = t.f.desktop.AddWindow("Dialog", "d");
         t.f.desktop.AddWindow("ComboBox", "", dialog);
         t.f.desktop.window(t.f.desktop.FormWindow("mipForm2")).caption = std::to_string(dialog);
         t.Enter("头"), t.Enter("发");
       },
       {"頭", "髮"}},
      {"a symbol list's character", true,
       [](T& t) { t.Enter("头"), t.PressItem("ListBox5", "x发", MouseButton::Left); }, {"頭", "髮"}},
      {"the third right click of the levels", true,
       [](T& t) { t.Mouse(0, MouseButton::Right), t.Mouse(10, MouseButton::Right), t.Mouse(1, MouseButton::Right); },
       {"錢"}},
      {"a sentence list line", true,
       [](T& t) { t.PressItem("ListBox1", "干净的钱", MouseButton::Right); }, {"乾淨的錢"}},
      {"the send key", true,
       [](T& t) { t.f.p().form["Memo3"].SetText("头发，以后。OK"), t.f.p().Fire("Button11", EventKind::Click); },
       {"頭髮，以後。OK"}},
      {"traditional and ASCII pass", true, [](T& t) { t.Enter("頭"), t.Enter("a"), t.Enter("发"); }, {"頭", "a", "發"}},
  };
  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Traditional t;
    if (c.on) t.ClickBox();
    ASSERT_EQ(output::TraditionalOn(t.f.p()), c.on);
    c.act(t);
    EXPECT_EQ(t.f.Pasted(), c.pasted);
  }
}

TEST(TraditionalOutput, ThePanelKeepsShowingSimplified) {
  Traditional t;
  t.ClickBox();
  t.f.p().form["Memo3"].SetText("头发，以后都是中国");
  t.f.p().Fire("Button11", EventKind::Click);
  ASSERT_EQ(t.f.Pasted(), V{"頭髮，以後都是中國"});
  const V& sentences = t.f.p().form["ListBox1"].Items();
  EXPECT_NE(std::find(sentences.begin(), sentences.end(), "头发，以后都是中国"), sentences.end());
  EXPECT_EQ(t.f.p().form["Memo3"].Text(), "");

  t.Enter("头");
  RowSource* rows = t.f.p().form["DBGrid2"].Rows();
  ASSERT_EQ(rows->RowCount(), 1);
  EXPECT_EQ(rows->RowText(0), "头发");
  EXPECT_EQ(t.f.p().form["l1"].Text(), "q求");
}

TEST(TraditionalOutput, TheUsersOwnMarkHandedBackToTheTextWindowIsNotConverted) {
  Traditional t;
  t.ClickBox();
  t.f.p().form["Memo3"].SetText("");
  t.PressItem("ListBox6", "发后", MouseButton::Left);
  EXPECT_EQ(t.f.desktop.ClipboardText(), std::nullopt);  // the clipboard stays the user's
  EXPECT_EQ(t.f.p().form["Memo3"].Text(), "发");
  EXPECT_EQ(t.f.Pasted(), V{});
}

// A phrase picked once the user has clicked into another window: the hanzi before it in the first
// window are none of its context.
TEST(TraditionalOutput, APhrasePickedInAnotherWindowTakesNoContextFromTheFirst) {
  Traditional t;
  t.ClickBox();
  t.Enter("头");
  t.Enter("发");
  t.f.AnnounceNotepad();
  t.Pick("发了");
  EXPECT_EQ(t.f.Pasted(), (V{"頭", "髮", "發了"}));
}

// ---- The switch

TEST(TraditionalOutput, TheBoxAndTheTrayItemSwitchOneModeAndBothShowIt) {
  Traditional t;
  EXPECT_FALSE(output::TraditionalOn(t.f.p()));
  EXPECT_FALSE(t.BoxChecked());
  EXPECT_FALSE(t.MenuChecked());

  t.ClickBox();
  EXPECT_TRUE(output::TraditionalOn(t.f.p()));
  EXPECT_TRUE(t.BoxChecked());
  EXPECT_TRUE(t.MenuChecked());

  t.PickInTray(kMenuItem);
  EXPECT_FALSE(output::TraditionalOn(t.f.p()));
  EXPECT_FALSE(t.BoxChecked());
  EXPECT_FALSE(t.MenuChecked());
  t.Enter("发");
  EXPECT_EQ(t.f.Pasted(), V{"发"});

  t.PickInTray(kMenuItem);
  EXPECT_TRUE(output::TraditionalOn(t.f.p()));
  EXPECT_TRUE(t.BoxChecked());
  EXPECT_TRUE(t.MenuChecked());
  t.Enter("发");
  EXPECT_EQ(t.f.Pasted(), (V{"发", "發"}));

  t.ClickBox();
  EXPECT_FALSE(output::TraditionalOn(t.f.p()));
  EXPECT_FALSE(t.MenuChecked());
  EXPECT_EQ(t.f.desktop.Messages(), V{});
}

// The table is read at the first switch-on, and only then: the start does not look at it, and once
// read, a table gone from the disk changes nothing.
TEST(TraditionalOutput, TheTableIsReadAtTheFirstSwitchOnOnly) {
  {
    Traditional damaged("damaged");
    EXPECT_EQ(damaged.f.desktop.Messages(), V{});
    EXPECT_EQ(damaged.f.p().form["Edit3"].Text().find(output::kTraditionalTableUnusable), std::string::npos);
    damaged.ClickBox();
    EXPECT_EQ(damaged.f.desktop.Messages().size(), 1u);
  }
  Traditional t;
  t.ClickBox();
  t.PickInTray(kMenuItem);
  std::filesystem::remove(t.f.dir.path() + "/" + output::kTraditionalTableFile);
  t.PickInTray(kMenuItem);
  EXPECT_TRUE(output::TraditionalOn(t.f.p()));
  t.Enter("发");
  EXPECT_EQ(t.f.Pasted(), V{"發"});
  EXPECT_EQ(t.f.desktop.Messages(), V{});
}

TEST(TraditionalOutput, AMissingOrDamagedTableKeepsTheModeOffAndSaysSo) {
  const std::string good = FantiFile(FixtureFantiLines());
  struct Case {
    const char* name;
    std::optional<std::string> table;
    const char* reason;  // a part of the message box's second line
  };
  const Case cases[] = {
      {"missing", std::nullopt, "fanti.dat"},
      {"truncated", good.substr(0, good.size() / 2), "不完整"},
      {"out of order", FantiFile({{"头", "頭"}, {"发", "發"}}), "第 3 行"},
  };
  for (const Case& c : cases) {
    for (const bool byTray : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byTray ? ", from the tray" : ", from the box"));
      Traditional t(c.table);
      if (byTray)
        t.PickInTray(kMenuItem);
      else
        t.ClickBox();
      EXPECT_FALSE(output::TraditionalOn(t.f.p()));
      EXPECT_FALSE(t.BoxChecked());
      EXPECT_FALSE(t.MenuChecked());
      EXPECT_EQ(t.f.p().form["Edit3"].Text(), output::kTraditionalTableUnusable);
      ASSERT_EQ(t.f.desktop.Messages().size(), 1u);
      const std::string& message = t.f.desktop.Messages()[0];
      const std::size_t lineEnd = message.find('\n');
      EXPECT_EQ(message.substr(0, lineEnd), output::kTraditionalTableUnusable);
      ASSERT_NE(lineEnd, std::string::npos);
      EXPECT_NE(message.find(c.reason, lineEnd), std::string::npos) << message;
      // The panel goes on in simplified.
      t.Enter("头");
      t.Enter("发");
      EXPECT_EQ(t.f.Pasted(), (V{"头", "发"}));
      // A table put right is read at the next switch-on.
      t.f.files().Write(output::kTraditionalTableFile, good);
      t.ClickBox();
      EXPECT_TRUE(output::TraditionalOn(t.f.p()));
      t.Enter("发");
      EXPECT_EQ(t.f.Pasted().back(), "發");
    }
  }
}

}  // namespace
}  // namespace ziziz
