#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "layout/layout.h"
#include "text/gbk.h"
#include "tracking/mailboxes.h"
#include "tracking/tracking.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using V = std::vector<std::string>;

// The panel's windows as a started process has them (the panel form with its version caption,
// the hidden forms, the application window), with the hook procedure installed directly. The
// hook needs nothing else: no data files, no creation step.
struct HookDesk : PanelFixture {
  WindowHandle panelForm = 0, signalForm = 0, positionForm = 0, placementForm = 0, app = 0;
  WindowHandle editor = 0;  // another program's edit control, owning the caret

  HookDesk() {
    // The title is set first because the application window is looked up below by its class and
    // this title.
    desktop.SetTitle("ziziz");
    panelForm = desktop.CreateForm("mipForm1", "TmipForm1", kVersionText, true);
    p().SetFormWindow(panelForm);
    for (const HiddenForm& form : HiddenForms()) desktop.CreateForm(form.name, form.className, form.caption, false);
    signalForm = desktop.FormWindow("mipForm2");
    positionForm = desktop.FormWindow("mipForm3");
    placementForm = desktop.FormWindow("mipForm4");
    const std::string title = "ziziz";
    app = desktop.FindWindow("TApplication", &title);
    editor = desktop.AddWindow("Edit", "");
    desktop.window(editor).ownsCaret = true;
    desktop.Install(tracking::MouseHookProcedure(p()));
  }

  void Press(Point point, WindowHandle window, std::uint32_t message = win::WM_LBUTTONDOWN) {
    // The class name sent with the press is read from the window itself, so a test chooses what
    // the hook sees by the class it gives AddWindow.
    desktop.Press({message, point, window, desktop.window(window).className});
  }
  std::string Caption(WindowHandle window) { return desktop.window(window).caption; }
  // It is the application window that gets minimised, not the panel form, so the state is read
  // there.
  bool Minimised() { return desktop.window(app).iconic; }
  // Whether the panel was put on top of the other windows, and where.
  bool PanelMoved() { return desktop.window(panelForm).topmost; }
  Point PanelPosition() { return desktop.window(panelForm).position; }
};

// Whether the placement key switches the placement form found at the last press (before any press
// it has no form to write).
bool PlacementKeyReachesItsForm(Panel& panel, MemoryDesktop& desktop) {
  const WindowHandle form = desktop.FormWindow("mipForm4");
  const std::string before = desktop.window(form).caption;
  EXPECT_TRUE(panel.Fire("Panel14", EventKind::Click));
  return desktop.window(form).caption != before;
}

std::string Num(WindowHandle handle) { return std::to_string(handle); }

TEST(MouseHook, FirstPressAnnouncesTheWindowAndNeverToggles) {
  HookDesk d;
  d.Press({100, 200}, d.editor);
  EXPECT_EQ(d.Caption(d.signalForm), Num(d.editor));
  EXPECT_EQ(d.Caption(d.positionForm), "100200");
  EXPECT_FALSE(d.Minimised());
  EXPECT_FALSE(d.PanelMoved());
  EXPECT_EQ(d.desktop.Active(), 0);
  EXPECT_EQ(d.desktop.Foreground(), 0);
  // Every press refreshes the handles the other handlers use: the panel's window, the placement form.
  EXPECT_EQ(tracking::PanelWindow(d.p()), d.panelForm);
  EXPECT_TRUE(PlacementKeyReachesItsForm(d.p(), d.desktop));
}

TEST(MouseHook, DoublePressInACaretWindowHidesThePanelAndAThirdBringsItBackNextToThePress) {
  HookDesk d;
  d.Press({1000, 700}, d.editor);
  d.Press({1000, 700}, d.editor);
  EXPECT_TRUE(d.Minimised());
  EXPECT_FALSE(d.PanelMoved());
  // The focus goes back to the pressed window.
  EXPECT_EQ(d.desktop.Active(), d.editor);
  EXPECT_EQ(d.desktop.Foreground(), d.editor);

  d.desktop.SetForeground(0);
  d.Press({1000, 700}, d.editor);
  EXPECT_FALSE(d.Minimised());
  EXPECT_TRUE(d.PanelMoved());
  EXPECT_EQ(d.PanelPosition(), (Point{525, 318}));
  EXPECT_EQ(d.desktop.Foreground(), d.editor);
  EXPECT_EQ(d.Caption(d.signalForm), Num(d.editor));

  // At 200% on a 1280 x 1024 screen the panel is too tall for either side of the press: beside it,
  // on the screen.
  d.desktop.window(d.panelForm).width = 938;
  d.desktop.window(d.panelForm).height = 680;
  d.desktop.SetWorkAreas({{0, 0, 1280, 1024}});
  d.Press({1000, 700}, d.editor);  // the fourth press at the point: hidden again
  ASSERT_TRUE(d.Minimised());
  d.desktop.SetForeground(0);
  d.Press({1000, 700}, d.editor);
  EXPECT_FALSE(d.Minimised());
  EXPECT_EQ(d.PanelPosition(), (Point{42, 344}));
}

TEST(MouseHook, InFixedModeTheRestoredPanelStaysWhereItWas) {
  HookDesk d;
  // A placement caption other than "float" means fixed mode. The panel starts minimised below so
  // that the double press restores it, which is when follow mode would have moved it.
  d.desktop.SetWindowText(d.placementForm, "!");
  d.desktop.window(d.app).iconic = true;
  d.Press({40, 40}, d.editor);
  d.Press({40, 40}, d.editor);
  EXPECT_FALSE(d.Minimised());
  EXPECT_FALSE(d.PanelMoved());
  EXPECT_EQ(d.desktop.Foreground(), d.editor);
}

TEST(MouseHook, TheSamePositionKeyTogglesOnlyInACaretWindow) {
  struct Case {
    Point first, second;
    bool caret;
    bool toggles;
  } const cases[] = {
      {{12, 345}, {123, 45}, true, false},  // the same caption key "12345", but not the same point
      {{1, 23}, {12, 3}, true, false},
      {{7, 7}, {7, 7}, true, true},
      {{12, 345}, {12, 346}, true, false},
      {{7, 7}, {77, 0}, true, false},      // "77" and "770"
      {{7, 7}, {7, 7}, false, false},
  };
  for (const Case& c : cases) {
    // A new desk for each case, since the hook remembers the last press and could pair it with the
    // first press of the next case.
    HookDesk d;
    // The third and the last row press the same point twice and differ only in the caret, so the
    // caret decides there.
    d.desktop.window(d.editor).ownsCaret = c.caret;
    d.Press(c.first, d.editor);
    d.Press(c.second, d.editor);
    EXPECT_EQ(d.Minimised(), c.toggles) << c.first.x << "," << c.first.y << " then " << c.second.x << "," << c.second.y;
  }
}

TEST(MouseHook, PressesOnSkippedClassesLeaveTheSignalCaption) {
  for (const char* skipped : {"TPanel", "Button", "TLabel", "#32770:Dialog", "TListBox", "TrayNotifyWnd"}) {
    HookDesk d;
    d.Press({5, 5}, d.editor);
    const WindowHandle key = d.desktop.AddWindow(skipped, "");
    // The point matches the editor's press and this window owns the caret too, so only its class
    // is left to stop the toggle.
    d.desktop.window(key).ownsCaret = true;
    d.Press({5, 5}, key);  // also a double press: a skipped window never toggles
    EXPECT_EQ(d.Caption(d.signalForm), Num(d.editor)) << skipped;
    EXPECT_FALSE(d.Minimised()) << skipped;
    EXPECT_EQ(d.Caption(d.positionForm), "55") << skipped;
  }
}

TEST(MouseHook, PressesOnOtherClassesAnnounceThatWindow) {
  // Another program's windows count by their class alone, even where it is one the panel uses;
  // the comparison is exact.
  for (const char* announced :
       {"TMemo", "TButton", "TRadioButton", "TDBGrid", "TmipForm1", "tpanel", "TPanel ", "TrayNotifyWnd2", ""}) {
    HookDesk d;
    // Gives the signal a known value first: a class skipped by mistake would leave the editor's
    // handle in the caption.
    d.Press({5, 5}, d.editor);
    const WindowHandle window = d.desktop.AddWindow(announced, "");
    d.Press({6, 6}, window);
    EXPECT_EQ(d.Caption(d.signalForm), Num(window)) << '"' << announced << '"';
  }
}

TEST(MouseHook, OnlyLeftButtonPressesAreSeen) {
  // For window classes with CS_DBLCLKS, Windows sends WM_LBUTTONDBLCLK in place of the second
  // WM_LBUTTONDOWN of a quick double click. The hook does not count that message as a press.
  for (std::uint32_t message : {win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN, win::WM_LBUTTONDBLCLK}) {
    HookDesk d;
    d.Press({9, 9}, d.editor);
    const WindowHandle other = d.desktop.AddWindow("Edit", "");
    // Had this been counted, the signal would name the other window and the position would read
    // 5060.
    d.Press({50, 60}, other, message);
    EXPECT_EQ(d.Caption(d.signalForm), Num(d.editor)) << message;
    EXPECT_EQ(d.Caption(d.positionForm), "99") << message;
    // The same point as the first press, in the caret window, so only the kind of message keeps
    // this from toggling.
    d.Press({9, 9}, d.editor, message);  // no double press either
    EXPECT_FALSE(d.Minimised()) << message;
    EXPECT_EQ(d.desktop.Foreground(), 0) << message;
  }
}

// The windows of a desktop where the panel's form is missing from the first lookups by its class
// alone, as while it is between windows.
struct LateFormWindows : WindowService {
  // Only a reference is kept, so the wrapped service must outlive this object.
  explicit LateFormWindows(WindowService& inner) : inner_(inner) {}

  WindowHandle FindWindow(const std::string& className, const std::string* windowName) override {
    if (className == tracking::kPanelClass && !windowName && missedLookups > 0) {
      --missedLookups;
      return 0;
    }
    return inner_.FindWindow(className, windowName);
  }
  std::string GetWindowText(WindowHandle window, int maxCount) override { return inner_.GetWindowText(window, maxCount); }
  void SetWindowText(WindowHandle window, const std::string& text) override { inner_.SetWindowText(window, text); }
  std::string GetClassName(WindowHandle window, int maxCount) override { return inner_.GetClassName(window, maxCount); }
  WindowHandle GetTopWindow(WindowHandle window) override { return inner_.GetTopWindow(window); }
  WindowHandle WindowFromPoint(Point point) override { return inner_.WindowFromPoint(point); }
  Point GetCursorPos() override { return inner_.GetCursorPos(); }
  ScreenRect WindowRect(WindowHandle window) override { return inner_.WindowRect(window); }
  ScreenRect WorkAreaAt(Point point) override { return inner_.WorkAreaAt(point); }
  bool IsOwnWindow(WindowHandle window) override { return inner_.IsOwnWindow(window); }
  WindowHandle TopLevelOf(WindowHandle window) override { return inner_.TopLevelOf(window); }
  bool Elevated(WindowHandle window) override { return inner_.Elevated(window); }

  WindowService& inner_;
  int missedLookups = 0;
};

TEST(MouseHook, ThePanelFormIsLookedForTenTimesAndAPressWithoutItIsIgnored) {
  struct Case {
    int missedLookups;
    bool seen;
  } const cases[] = {{0, true}, {9, true}, {10, false}, {1000, false}};
  for (const Case& c : cases) {
    PanelFixture f;
    LateFormWindows windows(f.desktop);
    windows.missedLookups = c.missedLookups;
    Desktop& desktop = f.desktop.desktop();
    Desktop late{windows, desktop.activation, desktop.keys, desktop.hook, desktop.clipboard,
                 desktop.shell, desktop.feedback, desktop.files, desktop.app};
    Panel panel(late, shell::AllHandlers());
    f.desktop.CreateForm("mipForm1", "TmipForm1", kVersionText, true);
    for (const HiddenForm& form : HiddenForms()) f.desktop.CreateForm(form.name, form.className, form.caption, false);
    const WindowHandle editor = f.desktop.AddWindow("Edit", "");
    tracking::MouseHookProc(panel, {win::WM_LBUTTONDOWN, {1, 2}, editor, "Edit"});
    const std::string signal = f.desktop.window(f.desktop.FormWindow("mipForm2")).caption;
    const std::string position = f.desktop.window(f.desktop.FormWindow("mipForm3")).caption;
    EXPECT_EQ(signal, c.seen ? Num(editor) : "mipForm2") << c.missedLookups;
    EXPECT_EQ(position, c.seen ? "12" : "mipForm3") << c.missedLookups;
    // The forms are found only after the panel: an ignored press leaves the placement key no form.
    EXPECT_EQ(PlacementKeyReachesItsForm(panel, f.desktop), c.seen) << c.missedLookups;
  }
}

TEST(MouseHook, NotificationAreaPressRaisesThePanelCaptionSignalWithTwoBeeps) {
  HookDesk d;
  const WindowHandle tray = d.desktop.AddWindow("TrayNotifyWnd", "");
  d.Press({5, 5}, d.editor);
  EXPECT_EQ(d.desktop.Beeps(), 0);
  d.Press({900, 1000}, tray);
  EXPECT_EQ(d.Caption(d.signalForm), Num(d.editor));
  EXPECT_EQ(d.Caption(d.panelForm), Num(d.editor));
  EXPECT_EQ(d.p().form.Self().Text(), Num(d.editor));
  EXPECT_EQ(d.desktop.Beeps(), 2);

  // While the signal stands the panel is not found by its version caption: the next press
  // beeps again but writes nowhere.
  const WindowHandle other = d.desktop.AddWindow("Edit", "");
  d.Press({5, 5}, other);
  d.Press({900, 1000}, tray);
  EXPECT_EQ(tracking::PanelWindow(d.p()), 0);
  EXPECT_EQ(d.Caption(d.panelForm), Num(d.editor));
  EXPECT_EQ(d.p().form.Self().Text(), Num(d.editor));
  EXPECT_EQ(d.desktop.Beeps(), 4);

  // While the position caption holds the notification area's class name (any program may write
  // it), a press there raises nothing.
  d.Press({5, 5}, d.editor);
  d.desktop.SetWindowText(d.positionForm, "TrayNotifyWnd");
  d.Press({900, 1000}, tray);
  EXPECT_EQ(d.desktop.Beeps(), 4);
}

TEST(FollowPlacement, ThePanelGoesNextToThePressAndStaysOnTheScreen) {
  // The panel at 96 DPI and 100% on a screen of 1024 x 768: below and right of the press where it fits.
  struct Case {
    Point press, corner;
  } const cases[] = {
      {{1000, 700}, {525, 318}}, {{30, 10}, {30, 30}}, {{560, 410}, {85, 28}},
      {{549, 0}, {549, 20}},     {{550, 0}, {75, 20}}, {{0, 406}, {0, 426}},
      {{0, 407}, {0, 25}},       {{-30, -8}, {0, 20}}, {{200, 300}, {200, 320}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tracking::FollowPlacement(c.press, 475, 342, {0, 0, 1024, 768}), c.corner) << c.press.x << "," << c.press.y;
  // No work area known: below the press, not into a corner of the screen.
  EXPECT_EQ(tracking::FollowPlacement({600, 500}, 475, 342, {}), (Point{600, 520}));
}

// Handlers of the started panel (the whole process start on the usual files).
class Tracking : public ::testing::Test {
 protected:
  // Google Test builds a new fixture object for each test, so targets, captions and handles start
  // afresh. The editor is added after the start and plays another program's window that owns the
  // caret.
  void SetUp() override {
    f.WriteUserFiles();
    f.Start();
    const std::string title = "ziziz";
    app = f.desktop.FindWindow("TApplication", &title);
    panelForm = f.desktop.FormWindow("mipForm1");
    signalForm = f.desktop.FormWindow("mipForm2");
    placementForm = f.desktop.FormWindow("mipForm4");
    editor = f.desktop.AddWindow("Edit", "");
    f.desktop.window(editor).ownsCaret = true;
  }

  Panel& p() { return f.p(); }
  void Press(Point point, WindowHandle window) {
    f.desktop.Press({win::WM_LBUTTONDOWN, point, window, f.desktop.window(window).className});
  }
  void Tick(const char* timer) { p().Fire(timer, EventKind::Timer); }
  std::string Caption(WindowHandle window) { return f.desktop.window(window).caption; }
  // The beeps since the last mark.
  void MarkBeeps() { beepMark = f.desktop.Beeps(); }
  int Beeps() { return f.desktop.Beeps() - beepMark; }
  // The target before the current one, as the signal timer shows it: a panel caption signal that
  // names the panel itself is answered with it (and a beep). The caption gets its version text back.
  WindowHandle PreviousTarget() {
    f.desktop.SetWindowText(panelForm, Num(panelForm));
    Tick("Timer1");
    const std::string shown = Caption(panelForm);
    f.desktop.SetWindowText(panelForm, kVersionText);
    Tick("Timer1");
    return std::stoll(shown);
  }
  // Target and previous target as the signal timer leaves them when it takes up a signal while
  // `previous` is the target, which another part then changes.
  void TargetAfter(WindowHandle target, WindowHandle previous) {
    p().context.TargetWindow = previous;
    f.desktop.SetWindowText(panelForm, "1");
    Tick("Timer1");
    p().context.TargetWindow = target;
  }
  // The same as the poll leaves them when the signal caption names `previous`, then `target`.
  void AnnounceInTurn(WindowHandle previous, WindowHandle target) {
    f.desktop.SetWindowText(signalForm, Num(previous));
    f.desktop.SetWindowText(signalForm, Num(target));
  }

  PanelFixture f;
  int beepMark = 0;
  WindowHandle app = 0, panelForm = 0, signalForm = 0, placementForm = 0, editor = 0;
};

TEST_F(Tracking, StartInstallsTheHookStartsTimer1AndLeavesFollowMode) {
  EXPECT_TRUE(f.desktop.HookInstalled());
  EXPECT_TRUE(p().form["Timer1"].Enabled());
  EXPECT_EQ(f.desktop.Messages(), V{});
  EXPECT_EQ(p().form["Panel14"].Text(), "跟随");
  EXPECT_EQ(p().form["Panel14"].Hint(), "跟随定位");
  EXPECT_EQ(Caption(placementForm), "float");
  EXPECT_TRUE(f.desktop.Errors().empty());
  // The panel kept the hook it installed: its removal takes it out.
  tracking::RemoveMouseHook(p());
  EXPECT_FALSE(f.desktop.HookInstalled());
}

TEST(TrackingStart, AHookThatCannotBeInstalledIsReportedAndTheStartGoesOn) {
  PanelFixture f;
  f.WriteUserFiles();
  f.desktop.FailHookInstall(true);
  f.Start();
  EXPECT_EQ(f.desktop.Messages(), V{"\t设置error"});
  EXPECT_FALSE(f.p().form["Timer1"].Enabled());
  EXPECT_EQ(f.p().form["Panel14"].Text(), "跟随");  // the creation step ran to its end
  // No hook raises signals: a caption set on the panel form starts no signal timer.
  f.desktop.SetWindowText(f.desktop.FormWindow("mipForm1"), "123");
  EXPECT_FALSE(f.p().form["Timer1"].Enabled());

  // Nothing is announced by presses; a click into the text window still sets the target.
  const WindowHandle editor = f.desktop.AddWindow("Edit", "");
  f.desktop.Press({win::WM_LBUTTONDOWN, {1, 1}, editor, "Edit"});
  const WindowHandle memo = f.desktop.AddControlWindow("Memo3", "TMemo");
  EXPECT_EQ(f.desktop.window(f.desktop.FormWindow("mipForm2")).caption, "mipForm2");
  f.p().Fire("Memo3", EventKind::Click);
  EXPECT_EQ(f.p().context.TargetWindow, memo);
  EXPECT_EQ(f.desktop.window(f.desktop.FormWindow("mipForm2")).caption, std::to_string(memo));
}

TEST_F(Tracking, PollFollowsTheSignalCaption) {
  struct Case {
    const char* signal;
    WindowHandle target, previous;  // after the tick, from target 500 and previous 33
  } const cases[] = {
      {"mipForm2", 500, 33}, {"", 500, 33},    {"777", 777, 500}, {"-1", 500, 500},
      {"0", 500, 500},       {"12ab", 500, 33}, {"0x10", 500, 33}, {"99999999999999999999", 500, 33},
  };
  // The same by the tick and by the caption's own notice, which runs the poll at once.
  for (const bool byTick : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(byTick ? "the tick" : "the caption's notice");
      if (byTick) f.desktop.SetWindowText(signalForm, c.signal);
      TargetAfter(500, 33);
      if (byTick)
        Tick("Timer6");
      else
        f.desktop.SetWindowText(signalForm, c.signal);
      EXPECT_EQ(p().context.TargetWindow, c.target) << c.signal;
      EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=" + std::to_string(c.target)) << c.signal;
      EXPECT_EQ(PreviousTarget(), c.previous) << c.signal;
    }
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST_F(Tracking, FreshPanelShowsNoTarget) {
  // The signal caption still holds the form's name, which is no number, so this poll changes only
  // the text shown in Edit8.
  Tick("Timer6");
  EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=0");
  EXPECT_EQ(p().context.TargetWindow, 0);
}

TEST_F(Tracking, PressedWindowBecomesTheTargetAtOnce) {
  const WindowHandle button = f.desktop.AddWindow("TButton", "");
  const WindowHandle gridKey = f.desktop.AddWindow("TPanel", "");
  Press({10, 10}, editor);
  EXPECT_EQ(p().context.TargetWindow, editor);
  Tick("Timer6");
  EXPECT_EQ(p().context.TargetWindow, editor);
  Press({20, 20}, gridKey);
  Tick("Timer6");
  EXPECT_EQ(p().context.TargetWindow, editor);
  Press({30, 30}, button);
  EXPECT_EQ(p().context.TargetWindow, button);
  EXPECT_EQ(PreviousTarget(), editor);
  Tick("Timer6");  // the poll's next run: the target was the button already
  EXPECT_EQ(p().context.TargetWindow, button);
  EXPECT_EQ(PreviousTarget(), button);
}

TEST_F(Tracking, PressesOnThePanelsOwnWindowsLeaveTheTarget) {
  const WindowHandle memo = f.desktop.AddControlWindow("Memo3", "TMemo");
  // Made before the table because the scroll bar is created with this window as its last argument:
  // a window inside one of the panel's controls must count as the panel's own too.
  const WindowHandle grid = f.desktop.AddControlWindow("DBGrid2", "TDBGrid");
  struct Case {
    const char* what;
    WindowHandle window;
  } const cases[] = {
      {"the main form's title bar", panelForm},
      {"a radio button", f.desktop.AddControlWindow("RadioButton2", "TRadioButton")},
      {"the phrase grid", grid},
      {"a scroll bar of the grid", f.desktop.AddWindow("ScrollBar", "", grid)},
      {"a push button", f.desktop.AddControlWindow("Button5", "TButton")},
      {"an edit box", f.desktop.AddControlWindow("Edit3", "TEdit")},
      {"a hidden form", placementForm},
      {"the application window", app},
  };
  Press({10, 10}, editor);
  Tick("Timer6");
  for (const Case& c : cases) {
    // Twice at the same point, in a window that owns the caret: no double press either.
    f.desktop.window(c.window).ownsCaret = true;
    Press({40, 40}, c.window);
    Press({40, 40}, c.window);
    Tick("Timer6");
    EXPECT_EQ(Caption(signalForm), std::to_string(editor)) << c.what;
    EXPECT_EQ(p().context.TargetWindow, editor) << c.what;
    EXPECT_FALSE(f.desktop.window(app).iconic) << c.what;
    EXPECT_EQ(Caption(f.desktop.FormWindow("mipForm3")), "4040") << c.what;  // the press is still seen
    Press({10, 10}, editor);
  }

  // The text window is the exception: a press in it announces it.
  Press({20, 20}, memo);
  EXPECT_EQ(Caption(signalForm), std::to_string(memo));
  Tick("Timer6");
  EXPECT_EQ(p().context.TargetWindow, memo);
}

TEST_F(Tracking, Timer1TakesUpThePanelCaptionSignal) {
  struct Case {
    std::string caption;
    std::string after;
    WindowHandle previous;  // from target 500 and previous 33
    int beeps;
  };
  const std::string version = kVersionText;
  const Case cases[] = {
      {version, version, 33, 0},
      {"777", version, 500, 0},
      {"not a number", version, 33, 0},
      {std::to_string(panelForm), "33", 33, 1},  // names the panel itself
  };
  for (const Case& c : cases) {
    AnnounceInTurn(33, 500);
    f.desktop.SetWindowText(panelForm, c.caption);
    MarkBeeps();
    Tick("Timer1");
    EXPECT_EQ(Caption(panelForm), c.after) << c.caption;
    EXPECT_EQ(p().form.Self().Text(), c.after) << c.caption;
    EXPECT_EQ(Beeps(), c.beeps) << c.caption;
    EXPECT_EQ(PreviousTarget(), c.previous) << c.caption;
  }
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST_F(Tracking, Timer1BeepsWhileTheSignalNamesThePanelUntilAnotherWindowIsTheTarget) {
  const WindowHandle tray = f.desktop.AddWindow("TrayNotifyWnd", "");
  // No press announces the panel itself; any program can write the signal caption, though.
  f.desktop.SetWindowText(signalForm, std::to_string(panelForm));
  Tick("Timer6");
  Tick("Timer6");
  ASSERT_EQ(PreviousTarget(), panelForm);
  MarkBeeps();
  Press({2, 2}, tray);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(Caption(panelForm), std::to_string(panelForm));

  MarkBeeps();
  Tick("Timer1");
  Tick("Timer1");
  EXPECT_EQ(Beeps(), 2);
  Press({3, 3}, editor);  // the poll runs at once: the editor is the target
  Tick("Timer1");
  EXPECT_EQ(Beeps(), 3);  // the previous target is still the panel
  Tick("Timer6");  // the poll's second run: the previous target is the editor
  Tick("Timer1");
  EXPECT_EQ(Beeps(), 4);
  EXPECT_EQ(Caption(panelForm), std::to_string(editor));
  Tick("Timer1");
  EXPECT_EQ(Beeps(), 4);
  EXPECT_EQ(Caption(panelForm), kVersionText);
}

// The target poll ticks while it has something to do: a caption set on the signal form, by the hook
// or by any other program, or a target set by another part wakes it; the tick that changes nothing
// stops it. Woken, it does what its ticks always did.
TEST_F(Tracking, TheTargetPollRunsOnlyWhileASignalOrATargetWaitsForIt) {
  const Control& poll = p().form["Timer6"];
  EXPECT_TRUE(poll.Enabled());  // from the start: the status line shows the target once
  Tick("Timer6");
  EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=0");
  EXPECT_TRUE(poll.Enabled());
  Tick("Timer6");  // nothing changed
  EXPECT_FALSE(poll.Enabled());

  const WindowHandle memo = f.desktop.AddControlWindow("Memo3", "TMemo");
  const WindowHandle other = f.desktop.AddWindow("Edit", "");
  struct Case {
    const char* what;
    std::function<void()> wake;
    bool atOnce;          // a caption set: the poll ran at once; else its timer was woken
    WindowHandle target;  // once the poll sleeps again
  } const cases[] = {
      {"a press the hook announces", [&] { Press({10, 10}, editor); }, true, editor},
      {"another program writes the signal caption", [&] { f.desktop.SetWindowText(signalForm, Num(other)); }, true, other},
      {"the same caption set again", [&] { f.desktop.SetWindowText(signalForm, Num(other)); }, true, other},
      {"a click into the text window", [&] { p().Fire("Memo3", EventKind::Click); }, true, memo},
      // The sentence list is the target until the poll takes up the signal caption again.
      {"a right click on the editing block",
       [&] { p().Fire("Panel10", EventKind::MouseDown, {.button = MouseButton::Right}); }, false, memo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.wake();
    if (c.atOnce) {
      EXPECT_EQ(p().context.TargetWindow, c.target);
      EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=" + Num(c.target));
    } else {
      EXPECT_NE(p().context.TargetWindow, c.target);
      EXPECT_TRUE(poll.Enabled());
    }
    int ticks = 0;
    while (poll.Enabled() && ticks < 10) {
      Tick("Timer6");
      ++ticks;
    }
    EXPECT_LE(ticks, 3);
    EXPECT_EQ(p().context.TargetWindow, c.target);
    EXPECT_EQ(PreviousTarget(), c.target);
    EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=" + Num(c.target));
  }
  // A caption set on another form wakes nothing.
  f.desktop.SetWindowText(placementForm, "!");
  EXPECT_FALSE(poll.Enabled());
}

// The signal timer runs while a panel caption signal stands (and the hook that raises them is in):
// it takes the signal up at its next tick and stops; it keeps ticking (and beeping) while the signal
// names the panel itself.
TEST_F(Tracking, TheSignalTimerRunsOnlyWhileAPanelCaptionSignalStands) {
  const Control& timer = p().form["Timer1"];
  EXPECT_TRUE(timer.Enabled());  // started by the hook's install
  Tick("Timer1");
  EXPECT_FALSE(timer.Enabled());

  const WindowHandle tray = f.desktop.AddWindow("TrayNotifyWnd", "");
  Press({3, 3}, editor);
  Press({2, 2}, tray);
  EXPECT_EQ(Caption(panelForm), Num(editor));
  EXPECT_TRUE(timer.Enabled());
  Tick("Timer1");
  EXPECT_EQ(Caption(panelForm), kVersionText);
  EXPECT_FALSE(timer.Enabled());

  // Named the panel: beeps at every tick, and stays on, until the previous target is another window.
  f.desktop.SetWindowText(signalForm, Num(panelForm));
  Tick("Timer6");
  Tick("Timer6");
  f.desktop.SetWindowText(panelForm, Num(panelForm));
  EXPECT_TRUE(timer.Enabled());
  MarkBeeps();
  for (int i = 0; i < 3; ++i) Tick("Timer1");
  EXPECT_EQ(Beeps(), 3);
  EXPECT_TRUE(timer.Enabled());
  Press({4, 4}, editor);
  while (p().form["Timer6"].Enabled()) Tick("Timer6");
  Tick("Timer1");
  Tick("Timer1");
  EXPECT_EQ(Caption(panelForm), kVersionText);
  EXPECT_EQ(Beeps(), 4);  // the tick that still found the panel named
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(Tracking, Timer1ClosesThePanelWhenTheStartAskedForIt) {
  Tick("Timer1");
  EXPECT_FALSE(f.desktop.MainFormClosed());
  // This only records the request; the next Timer1 tick carries it out. The tick before it shows
  // that a tick closes nothing without the request.
  tracking::CloseAtSignalTick(p());
  EXPECT_FALSE(f.desktop.MainFormClosed());
  Tick("Timer1");
  EXPECT_TRUE(f.desktop.MainFormClosed());
}

TEST_F(Tracking, Panel14FlipsTheModeOnceTheHookHasFoundThePlacementForm) {
  // Before any press the switch finds no placement form: the mode stays "float".
  p().Fire("Panel14", EventKind::Click);
  EXPECT_EQ(Caption(placementForm), "float");
  EXPECT_EQ(p().form["Panel14"].Text(), "跟随");

  // The class TPanel is skipped, so the target is left alone, but the press still looks up the
  // hidden forms and so gives the switch its window.
  Press({280, 410}, f.desktop.AddWindow("TPanel", ""));  // the click's own mouse-down
  p().Fire("Panel14", EventKind::Click);
  EXPECT_EQ(Caption(placementForm), "!");
  EXPECT_EQ(p().form["Panel14"].Text(), "固定");
  EXPECT_EQ(p().form["Panel14"].Hint(), "固定定位");
  p().Fire("Panel14", EventKind::Click);
  EXPECT_EQ(Caption(placementForm), "float");
  EXPECT_EQ(p().form["Panel14"].Text(), "跟随");
  EXPECT_EQ(p().form["Panel14"].Hint(), "跟随定位");

  // Any other text counts as fixed mode.
  f.desktop.SetWindowText(placementForm, "Float");
  p().Fire("Panel14", EventKind::Click);
  EXPECT_EQ(Caption(placementForm), "float");
}

TEST_F(Tracking, ClickIntoTheTextWindowMakesItTheTargetAtOnce) {
  const WindowHandle memo = f.desktop.AddControlWindow("Memo3", "TMemo");
  // Leaves the editor's handle in the signal caption. The click has to overwrite it together with
  // the target, or the next poll would make the editor the target again.
  Press({5, 5}, editor);
  p().Fire("Memo3", EventKind::Click);
  EXPECT_EQ(p().context.TargetWindow, memo);
  EXPECT_EQ(Caption(signalForm), std::to_string(memo));
  Tick("Timer6");
  EXPECT_EQ(p().context.TargetWindow, memo);
  EXPECT_EQ(p().form["Edit8"].Text(), "当前客户窗口:=" + std::to_string(memo));
}

// ---- The mailboxes on their own: the captions as another program writes and reads them.

TEST_F(Tracking, MailboxesReadTheSignalCaptionAsADeliveryAndAsThePollDo) {
  const std::string zeros(26, '0');
  struct Case {
    std::string caption;
    std::optional<WindowHandle> target, polled;
  } const cases[] = {
      {"mipForm2", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"12ab", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {" 777", std::nullopt, std::nullopt},
      {"777", 777, 777},
      {"+777", 777, 777},
      {"-1", -1, -1},
      {"0", 0, 0},
      {zeros + "777", 777, 777},       // 29 bytes: read whole by both
      {zeros + "0777", 77, 777},       // 30 bytes: a delivery reads the first 29
      {zeros + "00000000000777", 0, 777},  // 40 bytes: the poll reads them all
      {zeros + "000000000000007", 0, 0},   // 41 bytes: the poll reads the first 40
  };
  for (const Case& c : cases) {
    f.desktop.SetWindowText(signalForm, c.caption);
    EXPECT_EQ(tracking::AnnouncedTarget(p()), c.target) << '"' << c.caption << '"';
    EXPECT_EQ(tracking::MailboxesOf(p()).PolledTarget(), c.polled) << '"' << c.caption << '"';
    EXPECT_EQ(Caption(signalForm), c.caption);  // reading leaves the caption
  }
  tracking::MailboxesOf(p()).AnnounceTarget(0x1234);
  EXPECT_EQ(Caption(signalForm), "4660");
  EXPECT_EQ(tracking::AnnouncedTarget(p()), 0x1234);
}

TEST(Mailboxes, WithoutTheSignalFormNothingIsAnnouncedAndNothingWritten) {
  PanelFixture f;
  EXPECT_EQ(tracking::AnnouncedTarget(f.p()), std::nullopt);
  EXPECT_EQ(tracking::MailboxesOf(f.p()).PolledTarget(), std::nullopt);
  const WindowHandle other = f.desktop.AddWindow("Edit", "mipForm2");
  tracking::MailboxesOf(f.p()).AnnounceTarget(0x1234);
  EXPECT_EQ(f.desktop.window(other).caption, "mipForm2");
}

TEST_F(Tracking, MailboxesTogglePlacementOnTheFormFoundAtThePress) {
  struct Case {
    std::string caption, after;
    tracking::Placement mode;
  } const cases[] = {
      {"float", "!", tracking::Placement::Fixed},
      {"!", "float", tracking::Placement::Follow},
      {"", "float", tracking::Placement::Follow},
      {"Float", "float", tracking::Placement::Follow},
      {"float ", "float", tracking::Placement::Follow},
      {"floatfloat", "float", tracking::Placement::Follow},
      {"floatfloat1", "float", tracking::Placement::Follow},  // read to 10 bytes: still not "float"
  };
  tracking::Mailboxes mailboxes = tracking::MailboxesOf(p());
  // Before any press no form is known: nothing is read or written.
  f.desktop.SetWindowText(placementForm, "float");
  // The result Follow does not come from a caption here: with no form known, Follows is false at
  // the same time.
  EXPECT_EQ(mailboxes.TogglePlacement(), tracking::Placement::Follow);
  EXPECT_EQ(Caption(placementForm), "float");
  EXPECT_FALSE(mailboxes.Follows());

  // Supplies the handle that the two calls above lacked. The object taken before this call sees
  // it, so it need not be fetched again.
  mailboxes.FindForms();
  for (const Case& c : cases) {
    f.desktop.SetWindowText(placementForm, c.caption);
    // Checked before the toggle, which rewrites the caption. Only the exact text "float" turns
    // into "!"; the other texts, even with a different case or a trailing space, turn back into
    // "float".
    EXPECT_EQ(mailboxes.Follows(), c.caption == "float") << c.caption;
    EXPECT_EQ(mailboxes.TogglePlacement(), c.mode) << c.caption;
    EXPECT_EQ(Caption(placementForm), c.after) << c.caption;
  }
}

TEST_F(Tracking, MailboxesReadThePanelCaptionSignal) {
  struct Case {
    std::string caption;
    bool stands;
    std::optional<WindowHandle> window;
  } const cases[] = {
      {kVersionText, false, std::nullopt}, {"", false, std::nullopt},   {"777", true, 777},
      {"abc", true, std::nullopt},         {"-5", true, -5},             {std::string(kVersionText) + " ", true, std::nullopt},
  };
  for (const Case& c : cases) {
    f.desktop.SetWindowText(panelForm, c.caption);
    // A signal stands when the caption is neither empty nor the version text. Whether it names a
    // window is a separate question: "abc" stands with no window, so Timer1 can clear it without
    // touching the previous target.
    const auto signal = tracking::MailboxesOf(p()).StandingPanelSignal();
    EXPECT_EQ(signal.has_value(), c.stands) << c.caption;
    if (signal) EXPECT_EQ(signal->window, c.window) << c.caption;
  }
  // Both the window's caption and the form's own text must change together, when a signal is set
  // and again when it is cleared.
  tracking::MailboxesOf(p()).SetPanelCaption("42");
  EXPECT_EQ(Caption(panelForm), "42");
  EXPECT_EQ(p().form.Self().Text(), "42");
  tracking::MailboxesOf(p()).ClearPanelSignal();
  EXPECT_EQ(Caption(panelForm), kVersionText);
  EXPECT_EQ(p().form.Self().Text(), kVersionText);
}

}  // namespace
}  // namespace ziziz
