// The tray icon component on an in-memory notification area, and the panel's icon and menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "panel/settings.h"
#include "memory/memory_tray.h"
#include "tray/panel_tray.h"

namespace ziziz {
namespace {

using tray::TrayComp;
using tray::TrayCompButtonClick;
using V = std::vector<std::string>;

// A menu that only counts its popups.
struct CountingMenu : tray::PopupMenu {
  // One entry for each popup, in order: the size tells how often the menu opened, the entries
  // where.
  std::vector<Point> popups;
  void Popup(Point at) override { popups.push_back(at); }
};

// `comp` is built on `area`, so `area` is declared first and outlives it: the component's
// destructor takes its icon off the area.
class Tray : public ::testing::Test {
 protected:
  MemoryTray area;
  TrayComp comp{area};
  tray::ImageList images{"ImageList1", 8};

  // With no icon the placeholder text comes back, so a missing icon cannot pass for an icon with
  // an empty tip.
  std::string Tip() const { return area.Icon() ? area.Icon()->tip : "<no icon>"; }
  // Read apart from the text, because removing a tip is seen in this flag while the icon itself
  // stays.
  bool TipFlag() const { return area.Icon() && (area.Icon()->flags & nim::FlagTip); }
};

// The record is complete before any icon is shown; adding it to the area waits for
// SetVisible(true). The defaults checked here are relied on by later tests, such as the double
// click that restores.
TEST_F(Tray, ConstructionFillsTheRecordAndAddsNothing) {
  const auto& r = comp.Record();
  EXPECT_EQ(r.size, 88u);
  EXPECT_EQ(r.flags, nim::FlagMessage | nim::FlagIcon);
  EXPECT_EQ(r.callbackMessage, 1124u);
  EXPECT_NE(r.window, 0);
  EXPECT_EQ(area.IconName(r.icon), "application");
  EXPECT_FALSE(area.Icon());
  EXPECT_TRUE(comp.Hide());
  EXPECT_EQ(comp.RestoreOn(), TrayCompButtonClick::arLeftDblClick);
  EXPECT_EQ(comp.PopupMenuOn(), TrayCompButtonClick::arNone);
  EXPECT_EQ(comp.Interval(), 1000);
  EXPECT_FALSE(area.TimerEnabled());

  // The shell tells icons apart by window and id, so two components alive together need different
  // ids.
  TrayComp second{area};
  EXPECT_NE(second.Record().id, comp.Record().id);
}

// 63 bytes is the longest hint taken. A longer one changes neither the stored hint nor the tip on
// the icon, so the previous text stays.
TEST_F(Tray, HintsShorterThan64BytesAreShownWholeLongerOnesIgnored) {
  comp.SetVisible(true);
  const std::string b63(63, 'h'), b64(64, 'x');
  comp.SetHint(b63);
  EXPECT_EQ(Tip(), b63);
  EXPECT_TRUE(TipFlag());
  comp.SetHint(b64);
  EXPECT_EQ(comp.Hint(), b63);
  EXPECT_EQ(Tip(), b63);
  // A two-byte character that would straddle the limit is refused whole as well.
  comp.SetHint(std::string(62, 'a') + "墨");
  // 62 + 2 = 64 bytes, one too many. Cutting the text to 63 would leave half a character in the
  // tip.
  EXPECT_EQ(Tip(), b63);
}

// Clearing the hint must drop the tip flag alone: without the message flag the icon would stop
// reporting clicks, which the press at the end checks.
TEST_F(Tray, AnEmptyHintRemovesTheTipAndKeepsTheIconAnswering) {
  int presses = 0;
  comp.OnLButtonDown = [&] { ++presses; };
  comp.SetVisible(true);
  comp.SetHint("欢迎使用墨鼠台");
  ASSERT_TRUE(TipFlag());
  comp.SetHint("");
  ASSERT_TRUE(area.Icon());
  EXPECT_FALSE(TipFlag());
  EXPECT_EQ(area.Icon()->flags & (nim::FlagMessage | nim::FlagIcon), nim::FlagMessage | nim::FlagIcon);
  area.Mouse(nim::LButtonDown);
  EXPECT_EQ(presses, 1);
}

TEST_F(Tray, AnimationCyclesThroughAllEightImagesInOrder) {
  comp.SetIcons(&images);
  comp.SetVisible(true);
  comp.Loaded();
  comp.SetInterval(100);
  comp.SetAnimate(true);
  EXPECT_TRUE(area.TimerEnabled());
  EXPECT_EQ(area.TimerInterval(), 100);
  V shown;
  // 17 ticks go round the eight images twice and one further, so the wrap from image 7 to image 0
  // is passed two times.
  for (int i = 0; i < 17; ++i) {
    area.Tick();
    shown.push_back(area.ShownIcon());
  }
  V expected;
  // A tick advances first and then shows. From image 0, the first tick (i = 0) gives 1, the eighth
  // (i = 7) gives 8 % 8 = 0, and the last (i = 16) gives 17 % 8 = 1.
  for (int i = 0; i < 17; ++i) expected.push_back("ImageList1[" + std::to_string((i + 1) % 8) + "]");
  EXPECT_EQ(shown, expected);
  comp.SetAnimate(false);
  area.Tick();
  EXPECT_EQ(area.ShownIcon(), "ImageList1[1]");  // where the 17th tick left it
}

// Without an image list the request to animate is refused, not remembered: Animate() reads false
// afterwards. SetIcons therefore has to come before SetAnimate(true).
TEST_F(Tray, AnimateWithoutIconsLeavesTheTimerOff) {
  comp.SetVisible(true);
  comp.SetAnimate(true);
  EXPECT_FALSE(comp.Animate());
  EXPECT_FALSE(area.TimerEnabled());
  comp.OnAnimation();  // a stray tick still shows something
  EXPECT_EQ(area.ShownIcon(), "application");
}

TEST_F(Tray, MouseMessagesRunRestoreThenMenuThenTheEvent) {
  CountingMenu menu;
  // Each handler notes how many popups there were when it ran, which places the menu between the
  // two events without the menu writing to this list.
  V order;
  comp.SetPopupMenu(&menu);
  comp.SetVisible(true);
  comp.SetRestoreOn(TrayCompButtonClick::arRightClick);
  comp.SetPopupMenuOn(TrayCompButtonClick::arRightClick);
  comp.OnRestore = [&] { order.push_back("restored, menus " + std::to_string(menu.popups.size())); };
  comp.OnRButtonDown = [&] { order.push_back("event, menus " + std::to_string(menu.popups.size())); };
  area.SetCursor({900, 760});
  // Minimised first, so that the right press has something to restore.
  area.UserMinimize();
  area.Mouse(nim::RButtonDown);
  EXPECT_FALSE(area.Minimized());
  ASSERT_EQ(menu.popups.size(), 1u);
  EXPECT_EQ(menu.popups[0], (Point{900, 760}));
  // The application's own restore event comes first (it is the component's), then its OnRestore ran once more.
  EXPECT_EQ(order.back(), "event, menus 1");
  // Zero menus at the restore and one at the button event give the order restore, menu, event.
  EXPECT_EQ(order.front(), "restored, menus 0");

  // Each message reaches only its own operation; other values are ignored.
  const std::pair<std::uint32_t, TrayCompButtonClick> cases[] = {
      {nim::LButtonDown, TrayCompButtonClick::arLeftClick},
      {nim::LButtonUp, TrayCompButtonClick::arLeftClickUp},
      {nim::LButtonDblClk, TrayCompButtonClick::arLeftDblClick},
      {nim::RButtonUp, TrayCompButtonClick::arRightClickUp},
      {nim::RButtonDblClk, TrayCompButtonClick::arRightDblClick}};
  // The right press is missing from the cases because it was tried above. RestoreOn is still the
  // right click, which none of these messages is, so only the menu is at work here.
  for (const auto& [message, action] : cases) {
    menu.popups.clear();
    comp.SetPopupMenuOn(action);
    area.Mouse(0x0200);  // WM_MOUSEMOVE: nothing
    EXPECT_TRUE(menu.popups.empty());
    area.Mouse(message);
    EXPECT_EQ(menu.popups.size(), 1u) << message;
  }
  // With arNone no message may open the menu, the right press included, hence the extra call after
  // the loop.
  comp.SetPopupMenuOn(TrayCompButtonClick::arNone);
  menu.popups.clear();
  for (const auto& [message, action] : cases) area.Mouse(message);
  area.Mouse(nim::RButtonDown);
  EXPECT_TRUE(menu.popups.empty());
}

// Relies on the constructor's defaults: Hide is on and the left double click restores.
TEST_F(Tray, MinimiseHidesTheTaskBarWindowUntilRestored) {
  comp.SetVisible(true);
  area.UserMinimize();  // the title bar's minimise is the application's
  EXPECT_TRUE(area.Minimized());
  EXPECT_FALSE(area.ApplicationWindowShown());
  area.Mouse(nim::LButtonDblClk);
  EXPECT_FALSE(area.Minimized());
  EXPECT_TRUE(area.ApplicationWindowShown());

  // Without Hide the task-bar window stays.
  comp.SetHide(false);
  area.UserMinimize();
  EXPECT_TRUE(area.ApplicationWindowShown());
}

// Visible() reports what was asked for, not what the shell did: it is true after a failed add and
// false after a failed delete, though the icon is then still there.
TEST_F(Tray, FailingAddOrDeleteShowsTheBoxAndAsksToTerminate) {
  area.FailAdd(true);
  comp.SetVisible(true);
  EXPECT_FALSE(area.Icon());
  EXPECT_EQ(area.Errors(), V{"Application Error: Cannot Create System Shell Notification Icon"});
  EXPECT_TRUE(area.TerminateAsked());
  EXPECT_TRUE(comp.Visible());

  // A fresh area, since the first one has already been asked to terminate and could not show that
  // the failed delete asks too.
  MemoryTray other;
  TrayComp shown{other};
  shown.SetVisible(true);
  other.FailDelete(true);
  ASSERT_FALSE(other.TerminateAsked());
  shown.SetVisible(false);
  EXPECT_TRUE(other.Icon());  // the shell kept it
  EXPECT_EQ(other.Errors(), V{"Application Error: Cannot Remove System Shell Notification Icon"});
  EXPECT_TRUE(other.TerminateAsked());
  EXPECT_FALSE(shown.Visible());
  // Hide was true after construction, so SetVisible(false) has switched it off as well.
  EXPECT_FALSE(shown.Hide());
}

TEST_F(Tray, VisibleTwiceKeepsOneIconAndNoBox) {
  comp.SetVisible(true);
  comp.SetVisible(true);
  EXPECT_TRUE(area.Icon());
  // IconStates keeps the sequence of states the icon went through; a second add or update would
  // appear as a second entry.
  EXPECT_EQ(area.IconStates(), V{"application, flags 3, tip \"\""});
  EXPECT_EQ(area.Errors(), V{});
  EXPECT_FALSE(area.TerminateAsked());
}

// The query is answered with 1, which agrees to the session's end. The icon goes only when the end
// message carries a non-zero value; zero means the shutdown was called off.
TEST_F(Tray, SessionMessages) {
  comp.SetVisible(true);
  EXPECT_EQ(area.SendMessage(nim::QueryEndSession), 1);
  area.SendMessage(nim::EndSessionMessage, 0);  // shutdown cancelled: the icon stays
  EXPECT_TRUE(area.Icon());
  EXPECT_EQ(area.SendMessage(0x0400), 0);
  area.SendMessage(nim::EndSessionMessage, 1);
  EXPECT_FALSE(area.Icon());
}

// A restarted shell has lost its icons. The component must add its own again with the current
// image and tip, not the ones it started with, and must add nothing while invisible.
TEST_F(Tray, ANewShellGetsTheIconBackAsItWas) {
  comp.SetIcons(&images);
  comp.SetVisible(true);
  comp.SetHint("欢迎使用墨鼠台");
  comp.SetIconIndex(5);
  area.RestartShell();
  ASSERT_TRUE(area.Icon());
  EXPECT_EQ(area.ShownIcon(), "ImageList1[5]");
  EXPECT_EQ(Tip(), "欢迎使用墨鼠台");

  comp.SetVisible(false);
  area.RestartShell();
  EXPECT_FALSE(area.Icon());
}

TEST(TrayLifetime, DestroyingTheComponentRemovesTheIconAndItsWindow) {
  MemoryTray area;
  {
    TrayComp comp{area};
    comp.SetVisible(true);
    ASSERT_TRUE(area.Icon());
  }
  // The scope has ended without SetVisible(false), so the destructor alone did the removal.
  EXPECT_FALSE(area.Icon());
  EXPECT_FALSE(area.HasMessageWindow());
}

// ---- The panel's icon and menu

class PanelTrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteUserFiles();
    f.Start();
  }

  // Members are built before SetUp runs, so the tray is attached to a panel that has not been
  // started yet. `panelTray` uses both others and must stay last.
  testing::PanelFixture f;
  MemoryTray area;
  tray::PanelTray panelTray{f.p(), area};
};

TEST(PanelTrayRead, TheIconComesWithTheApplicationIconThenTheHintThenImage0) {
  testing::PanelFixture f;
  MemoryTray area;
  tray::PanelTray panelTray{f.p(), area};
  // Start is not called: constructing PanelTray produces all three states. Setting the hint adds
  // the tip flag, 3 + 4 = 7, and choosing the image then leaves flags and tip alone.
  EXPECT_EQ(area.IconStates(), (V{"application, flags 3, tip \"\"", "application, flags 7, tip \"欢迎使用墨鼠台\"",
                                  "ImageList1[0], flags 7, tip \"欢迎使用墨鼠台\""}));
  // The interval is set but no animation runs.
  EXPECT_FALSE(area.TimerEnabled());
  EXPECT_EQ(area.TimerInterval(), 100);
  EXPECT_EQ(panelTray.Comp().PopupMenuOn(), TrayCompButtonClick::arRightClick);
  EXPECT_EQ(panelTray.Comp().RestoreOn(), TrayCompButtonClick::arLeftDblClick);
}

TEST_F(PanelTrayTest, ALeftPressBeepsOnceAndShowsThePanel) {
  // The panel hidden and the application minimised, as the user left them.
  f.p().form.Self().SetVisible(false);
  // The form's own visibility and the desktop window's are separate states; both are cleared so
  // that the press is seen to bring back each.
  f.desktop.window(f.p().FormWindow()).shown = false;
  f.desktop.Minimize();
  // Only the difference is checked, so beeps from the start do not count.
  const int beeps = f.desktop.Beeps();
  area.Mouse(nim::LButtonDown);
  EXPECT_EQ(f.desktop.Beeps() - beeps, 1);
  EXPECT_TRUE(f.desktop.window(f.p().FormWindow()).shown);
  EXPECT_FALSE(f.desktop.ApplicationMinimized());
  EXPECT_TRUE(f.p().form.Self().Visible());
}

TEST_F(PanelTrayTest, ADoubleClickShowsThePanelAndRestoresTheApplication) {
  area.UserMinimize();
  // The shell sends a press before the double click.
  const int beeps = f.desktop.Beeps();
  area.Mouse(nim::LButtonDown);
  area.Mouse(nim::LButtonUp);
  area.Mouse(nim::LButtonDblClk);
  EXPECT_FALSE(area.Minimized());
  EXPECT_TRUE(area.ApplicationWindowShown());
  // One beep for the whole sequence: the press gives it, the release and the double click add
  // none.
  EXPECT_EQ(f.desktop.Beeps() - beeps, 1);
}

TEST_F(PanelTrayTest, ARightPressPopsUpTheMenuAndTheChoiceRunsItsItem) {
  area.SetCursor({1200, 1000});
  area.Mouse(nim::RButtonDown);
  EXPECT_EQ(area.LastMenu(), (V{"屏幕保护", "ziziz", "繁体输出", "预测", "直接输入", "清除学习", "-", "悬停点击", "悬停 0.3 秒", "悬停 0.5 秒",
                                "悬停 0.8 秒", "悬停 1.2 秒", "悬停 2 秒", "悬停 3 秒", "-", "扫描", "两键扫描",
                                "扫描键 F12", "扫描间隔 1 秒", "-", "大小 100%", "大小 125%",
                                "大小 150%", "大小 200%", "大小 250%", "大小 300%", "-", "退出"}));
  // The dwell time and the zoom in use.
  EXPECT_EQ(area.LastMenuChecked(), (V{"悬停 0.8 秒", "大小 100%"}));
  EXPECT_EQ(area.LastMenuAt(), (Point{1200, 1000}));
  // Dismissed: nothing ran.
  EXPECT_EQ(f.desktop.Opened(), V{});
  EXPECT_EQ(f.desktop.Messages(), V{});
  EXPECT_FALSE(f.desktop.ShowMainForm());
  EXPECT_FALSE(f.desktop.MainFormClosed());

  f.files().Write(kDefaultScreenSaver, "MZ");  // the screen saver is there
  // The choice is set before the press, because the menu opens and runs the chosen item within
  // that press. The first press above had no choice and so counts as dismissed.
  area.PickMenuItem(0);
  area.Mouse(nim::RButtonDown);
  EXPECT_EQ(f.desktop.Opened(), (V{kDefaultScreenSaver}));
  EXPECT_FALSE(f.desktop.ShowMainForm());

  // Minimised and hidden again, so that the second item has both to undo.
  f.desktop.Minimize();
  f.desktop.window(f.p().FormWindow()).shown = false;
  area.PickMenuItem(1);
  area.Mouse(nim::RButtonDown);
  EXPECT_TRUE(f.desktop.ShowMainForm());
  EXPECT_FALSE(f.desktop.ApplicationMinimized());
  EXPECT_TRUE(f.desktop.window(f.p().FormWindow()).shown);

  // 退出 runs the exit command, which closes the panel form (the close ends the program).
  EXPECT_FALSE(f.desktop.MainFormClosed());
  // Positions count from 0 and include the separators: the list above has 28 entries, four of them
  // "-", which puts 退出 at 27. An entry added before it shifts this number.
  area.PickMenuItem(27);
  area.Mouse(nim::RButtonDown);
  EXPECT_TRUE(f.desktop.MainFormClosed());
}

}  // namespace
}  // namespace ziziz
