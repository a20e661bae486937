// Switch scanning: the scanner as a table of cases, the rows it is given on the panel, the switch
// (a key or a mouse button) taken only while scanning is on, a press and its release taken together,
// and text entered with the switch alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "access/access.h"
#include "access/panel_menu.h"
#include "access/scan.h"
#include "access/scanning.h"
#include "fixture.h"
#include "memory/memory_tray.h"
#include "layout/layout.h"
#include "layout/roles.h"
#include "library/prediction.h"
#include "output/commit.h"
#include "panel/settings.h"
#include "predict/model.h"
#include "tray/panel_tray.h"

namespace ziziz {
namespace {

using access::ScanItem;
using access::Scanner;
using access::ScanRow;
using access::ScanSwitch;
using V = std::vector<std::string>;

// ---- The scanner as a table: rows [a b c] [d] [e f], an interval of 1 s.

enum class Do { Tick, Pick, Step };

struct ScanEvent {
  std::int64_t ms;
  Do what;
  int row, item;          // where the highlight is afterwards
  const char* picked = "";  // the item a press picked ("": none)
};

struct ScanCase {
  const char* what;
  bool twoSwitch = false;
  std::vector<ScanEvent> events;
  long long shown = -1;  // highlight places shown by the end (-1: not checked)
};

std::vector<ScanRow> Rows() { return {{{"a"}, {"b"}, {"c"}}, {{"d"}}, {{"e"}, {"f"}}}; }

TEST(Scanner, StepsPicksAndStartsAgainAsATable) {
  const std::vector<ScanCase> cases = {
      {"the highlight steps over the rows once an interval and wraps after the last",
       false,
       {{999, Do::Tick, 0, -1}, {1000, Do::Tick, 1, -1}, {2000, Do::Tick, 2, -1}, {3000, Do::Tick, 0, -1},
        {5500, Do::Tick, 2, -1}}},
      {"a press picks the row, the items step, a press picks one and the scan starts again at the first row",
       false,
       {{500, Do::Pick, 0, 0}, {1499, Do::Tick, 0, 0}, {1500, Do::Tick, 0, 1}, {1600, Do::Pick, 0, -1, "b"},
        {2599, Do::Tick, 0, -1}, {2600, Do::Tick, 1, -1}},
       5},
      {"a row of one item is picked by one press",
       false,
       {{1000, Do::Tick, 1, -1}, {1200, Do::Pick, 0, -1, "d"}},
       3},
      {"past the last item the highlight goes back to the rows, on the same row",
       false,
       {{2000, Do::Tick, 2, -1}, {2000, Do::Pick, 2, 0}, {3000, Do::Tick, 2, 1}, {4000, Do::Tick, 2, -1},
        {5000, Do::Tick, 0, -1}, {5000, Do::Pick, 0, 0}, {5100, Do::Pick, 0, -1, "a"}}},
      {"a step press does nothing with one switch",
       false,
       {{100, Do::Step, 0, -1}, {1000, Do::Tick, 1, -1}}},
      {"two switches: time does not move the highlight, one switch steps, the other picks",
       true,
       {{10000, Do::Tick, 0, -1}, {10100, Do::Step, 1, -1}, {10200, Do::Step, 2, -1}, {30000, Do::Tick, 2, -1},
        {30100, Do::Pick, 2, 0}, {30200, Do::Step, 2, 1}, {30300, Do::Pick, 0, -1, "f"}, {30400, Do::Step, 1, -1}},
       7},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scanner scan;
    scan.SetTwoSwitch(c.twoSwitch);
    scan.SetRows(Rows());
    scan.SetOn(true, 0);
    for (const ScanEvent& e : c.events) {
      SCOPED_TRACE(e.ms);
      std::optional<ScanItem> picked;
      if (e.what == Do::Tick) scan.Tick(e.ms);
      else picked = scan.Press(e.ms, e.what == Do::Pick ? ScanSwitch::Pick : ScanSwitch::Step);
      EXPECT_EQ(picked ? picked->control : "", e.picked);
      EXPECT_EQ(scan.Row(), e.row);
      EXPECT_EQ(scan.Item(), e.item);
    }
    if (c.shown >= 0) {
      EXPECT_EQ(scan.Shown(), c.shown);
    }
  }
}

TEST(Scanner, OffNothingStepsOrPicksAndNewRowsKeepTheHighlightOnlyWhereTheyStillHoldIt) {
  Scanner scan;
  scan.SetRows(Rows());
  EXPECT_FALSE(scan.Tick(5000));
  EXPECT_FALSE(scan.Press(5000, ScanSwitch::Pick));
  EXPECT_TRUE(scan.Highlighted().empty());

  scan.SetOn(true, 0);
  scan.Tick(2000);
  EXPECT_EQ(scan.Highlighted(), (std::vector<ScanItem>{{"e"}, {"f"}}));
  scan.SetRows(Rows());  // the same rows: the highlight stays
  EXPECT_EQ(scan.Row(), 2);
  std::vector<ScanRow> changed = Rows();
  changed[2].push_back({"g"});
  scan.SetRows(changed);  // its row changed: back to the first
  EXPECT_EQ(scan.Row(), 0);
}

// ---- On the panel

struct ScanPanel : testing::PanelFixture {
  static constexpr int kF12 = 0x7B;
  explicit ScanPanel(const std::string& model = "", const std::vector<std::string>& phrases = {}) {
    WriteUserFiles();
    if (!model.empty()) files().Write(predict::kModelFile, model);
    if (!phrases.empty()) WritePhraseTable(phrases);
    Start();
    AnnounceNotepad();
    desktop.ClearLog();
  }
  MemorySwitches& switches() { return desktop.switches(); }
  void Wait(int ms) {
    desktop.AdvanceClock(ms);
    access::ScanTick(p(), desktop.NowMs());
  }
  // With the switch alone: waits for the highlight to cover a row holding `want`, presses, waits for
  // it to cover `want` alone, presses. Counts the presses; false when the highlight never came.
  bool Pick(const ScanItem& want) {
    for (int phase = 0; phase < 2; ++phase) {
      for (int steps = 0;; ++steps) {
        const std::vector<ScanItem> lit = access::ScanHighlight(p());
        const bool inRow = std::find(lit.begin(), lit.end(), want) != lit.end();
        if (inRow && (phase == 1 ? lit.size() == 1 : true)) break;
        if (steps > 100) return false;
        Wait(SettingsOf(p()).scanMs);
      }
      const bool single = access::ScanHighlight(p()).size() == 1;
      if (!switches().KeyPressed(switchCode)) return false;
      ++presses;
      if (single) return true;
    }
    return true;
  }
  // The row the highlight covers whole, by its place among the rows; -1 while it is on one item of
  // a row of several.
  int HighlightedRow() {
    const std::vector<ScanItem> lit = access::ScanHighlight(p());
    const std::vector<ScanRow> rows = access::ScanRows(p());
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r] == lit) return static_cast<int>(r);
    return -1;
  }
  bool KeyShowsOn(ControlId key) { return p()[key].Background() == clLime; }
  int presses = 0;
  int switchCode = kF12;  // what Pick presses
};

// When the highlight first moves after the start (its steps are `interval` apart): the tick a
// millisecond before does not move it.
void ExpectFirstStepAfter(testing::PanelFixture& f, int interval) {
  const std::int64_t start = f.desktop.NowMs();
  EXPECT_FALSE(access::ScanTick(f.p(), start + interval - 1));
  EXPECT_TRUE(access::ScanTick(f.p(), start + interval));
}

TEST(Scanning, TheSwitchKeyIsTakenOnlyWhileScanningIsOnAndNothingElseOfTheKeyboard) {
  ScanPanel s;
  EXPECT_FALSE(SettingsOf(s.p()).scan);
  EXPECT_FALSE(s.switches().Installed());
  EXPECT_FALSE(s.switches().KeyPressed(ScanPanel::kF12));

  s.p().Fire(role::kScanMenuItem.name, EventKind::Click);
  EXPECT_TRUE(s.p()[role::kScanMenuItem].Checked());
  EXPECT_EQ(s.switches().Taken(), (std::set<int>{ScanPanel::kF12}));
  for (int other : {0x7A, 0x20, 0x0D, 0x41, 0x11})
    EXPECT_FALSE(s.switches().KeyPressed(other)) << other;
  EXPECT_TRUE(s.switches().KeyPressed(ScanPanel::kF12));
  EXPECT_NE(s.files().Read(kSettingsFile).find("scan=1"), std::string::npos);

  // The next key (Space), then two switches: Space picks, Enter steps; each proven by a press.
  s.p().Fire(role::kScanKeyMenuItem.name, EventKind::Click);
  s.p().Fire(role::kScanKeyMenuItem.name, EventKind::Click);
  EXPECT_EQ(s.p()[role::kScanKeyMenuItem].Text(), "扫描键 空格");
  EXPECT_TRUE(s.switches().KeyPressed(0x20));
  EXPECT_EQ(s.switches().Taken(), (std::set<int>{0x20}));
  s.p().Fire(role::kTwoSwitchMenuItem.name, EventKind::Click);
  EXPECT_TRUE(s.switches().KeyPressed(0x0D));
  EXPECT_EQ(s.switches().Taken(), (std::set<int>{0x20, 0x0D}));
  EXPECT_TRUE(s.p()[role::kTwoSwitchMenuItem].Checked());

  // Off: the hook goes, every key is the user's again.
  s.p().Fire(role::kScanMenuItem.name, EventKind::Click);
  EXPECT_FALSE(s.switches().Installed());
  EXPECT_FALSE(s.switches().KeyPressed(0x20));
  EXPECT_FALSE(access::Scanning(s.p()));
  EXPECT_NE(s.files().Read(kSettingsFile).find("scan=0\r\nscan_ms=1000\r\nscan_key=32\r\nscan_two=1"),
            std::string::npos);

  // Kept: on at the next start, with its key.
  testing::PanelFixture again;
  again.WriteUserFiles();
  again.WriteLines(kSettingsFile, {"scan=1", "scan_key=13", "scan_ms=2000"});
  again.Start();
  EXPECT_TRUE(access::Scanning(again.p()));
  EXPECT_EQ(again.desktop.switches().Taken(), (std::set<int>{0x0D}));
  ExpectFirstStepAfter(again, 2000);
  EXPECT_EQ(again.p()[role::kScanTimeMenuItem].Text(), "扫描间隔 2 秒");
}

TEST(Scanning, AMouseButtonAsTheSwitchIsTakenOnlyWhileScanningIsOnAndNoOtherButtonOrKeyIsTaken) {
  ScanPanel s;
  // After the four keys in the same cycle: the middle button.
  for (int i = 0; i < 4; ++i) s.p().Fire(role::kScanKeyMenuItem.name, EventKind::Click);
  EXPECT_EQ(s.p()[role::kScanKeyMenuItem].Text(), "扫描键 鼠标中键");
  // Scanning off: the press and its release reach the program under the pointer.
  EXPECT_FALSE(s.switches().KeyPressed(win::VK_MBUTTON));
  EXPECT_EQ(s.switches().Reached(), (std::vector<int>{win::VK_MBUTTON, -win::VK_MBUTTON}));

  s.p().Fire(role::kScanMenuItem.name, EventKind::Click);
  EXPECT_EQ(s.switches().Taken(), (std::set<int>{win::VK_MBUTTON}));
  for (int other : {win::VK_LBUTTON, win::VK_RBUTTON, win::VK_XBUTTON1, win::VK_XBUTTON2, ScanPanel::kF12, 0x20})
    EXPECT_FALSE(s.switches().KeyPressed(other)) << other;
  const std::size_t reached = s.switches().Reached().size();
  EXPECT_TRUE(s.switches().KeyPressed(win::VK_MBUTTON));
  EXPECT_EQ(s.switches().Reached().size(), reached);
  EXPECT_TRUE(s.switches().HeldElsewhere().empty());

  // Two switches: the right button steps.
  s.p().Fire(role::kTwoSwitchMenuItem.name, EventKind::Click);
  EXPECT_EQ(s.switches().Taken(), (std::set<int>{win::VK_MBUTTON, win::VK_RBUTTON}));
  EXPECT_NE(s.files().Read(kSettingsFile).find("scan_key=4\r\n"), std::string::npos);

  // Kept: the next start takes the button again; the side buttons are a pair of their own.
  testing::PanelFixture again;
  again.WriteUserFiles();
  again.WriteLines(kSettingsFile, {"scan=1", "scan_key=5", "scan_two=1"});
  again.Start();
  EXPECT_EQ(again.desktop.switches().Taken(), (std::set<int>{win::VK_XBUTTON1, win::VK_XBUTTON2}));
  EXPECT_EQ(again.p()[role::kScanKeyMenuItem].Text(), "扫描键 鼠标侧键1");
}

TEST(Scanning, TheMouseButtonAlonePicksWithOneSwitchAndWithTwo) {
  ScanPanel one;
  access::SetScanKey(one.p(), win::VK_MBUTTON);
  access::SetScan(one.p(), true);
  one.switchCode = win::VK_MBUTTON;
  ASSERT_TRUE(one.Pick({"l6"}));
  ASSERT_EQ(one.Committed().size(), 1u);
  EXPECT_EQ(one.presses, 2);

  // Two switches: the middle button picks the first row, the right button steps five keys on, the
  // middle button picks l6.
  ScanPanel two;
  access::SetScanKey(two.p(), win::VK_MBUTTON);
  access::SetTwoSwitch(two.p(), true);
  access::SetScan(two.p(), true);
  two.switches().KeyPressed(win::VK_MBUTTON);
  for (int i = 0; i < 5; ++i) two.switches().KeyPressed(win::VK_RBUTTON);
  two.switches().KeyPressed(win::VK_MBUTTON);
  EXPECT_EQ(two.Committed(), one.Committed());
  for (ScanPanel* s : {&one, &two}) {
    EXPECT_TRUE(s->desktop.KeysDown().empty());
    EXPECT_EQ(s->switches().Reached(), std::vector<int>{});
  }
}

// Whatever scanning does between a press and its release, both go the same way: taken, or on to the
// program under the pointer, which then holds nothing down.
TEST(Scanning, APressAndItsReleaseGoTheSameWayWhateverScanningDoesBetweenThem) {
  enum class Act { Press, Release, On, Off, OtherSwitch, ProveOther };
  using enum Act;
  struct Case {
    const char* what;
    std::vector<Act> acts;
    std::vector<int> reached;  // what reached the program: 1 the press, -1 the release
  };
  const std::vector<Case> cases = {
      {"scanning turned off between: the release is taken as its press was", {On, Press, Off, Release, Press, Release},
       {1, -1}},
      {"scanning turned on between: the release reaches the program as its press did", {Press, On, Release, Press, Release},
       {1, -1}},
      {"another switch chosen (and proven) between: the release is taken",
       {On, Press, OtherSwitch, ProveOther, Release, Press, Release}, {1, -1}},
      {"another switch chosen, not yet proven: the old one is still taken", {On, Press, OtherSwitch, Release, Press,
       Release}, {}},
      {"off and on again between: the release is taken, the next press too", {On, Press, Off, On, Release, Press, Release},
       {}},
  };
  for (int code : {win::VK_MBUTTON, ScanPanel::kF12})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(code) + ": " + c.what);
      ScanPanel s;
      access::SetScanKey(s.p(), code);
      for (Act act : c.acts) {
        if (act == Press) s.switches().Press(code);
        if (act == Release) s.switches().Release(code);
        if (act == On || act == Off) access::SetScan(s.p(), act == On);
        const int other = code == ScanPanel::kF12 ? 0x7A : win::VK_XBUTTON1;
        if (act == OtherSwitch) access::SetScanKey(s.p(), other);
        if (act == ProveOther) s.switches().KeyPressed(other);
      }
      std::vector<int> reached;
      for (int event : s.switches().Reached()) reached.push_back(event / code);
      EXPECT_EQ(reached, c.reached);
      EXPECT_TRUE(s.switches().HeldElsewhere().empty());
    }
}

// A release can go missing (Wine drops a key's release when a window closes at its press): the next
// press is still a press, and a press that passes (scanning off by then) gets its release passed too.
TEST(Scanning, APressWhoseReleaseWentMissingIsStillAPressAndItsNextReleaseGoesItsWay) {
  enum class Act { Press, Release, Stop };
  using enum Act;
  struct Step {
    Act act;
    std::uint32_t ms = 0;
    bool taken = true;
    bool first = true;  // a press the panel is told of (not a key's repeat)
  };
  struct Case {
    const char* what;
    int code;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a key held down repeats: one press", ScanPanel::kF12,
       {{Press, 0}, {Press, 500, true, false}, {Press, 533, true, false}, {Press, 1600, true, false}, {Release, 1700}}},
      {"a key pressed again long after a press whose release went missing", ScanPanel::kF12,
       {{Press, 0}, {Press, 2000}, {Release, 2100}}},
      {"the same across the wrap of the event clock", ScanPanel::kF12,
       {{Press, 0xFFFFFF00u}, {Press, 2000}, {Release, 2100}}},
      {"a mouse button never repeats: every press counts", win::VK_MBUTTON, {{Press, 0}, {Press, 100}, {Release, 150}}},
      {"released missing, then scanning off: the next press and its release both pass", ScanPanel::kF12,
       {{Press, 0}, {Stop}, {Press, 3000, false, false}, {Release, 3100, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwitchGate gate;
    gate.Take({c.code});
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(i);
      if (step.act == Stop) {
        gate.Take({});
        continue;
      }
      if (step.act == Release) {
        EXPECT_EQ(gate.Release(c.code), step.taken);
        continue;
      }
      bool first = false;
      EXPECT_EQ(gate.Press(c.code, step.ms, first), step.taken);
      EXPECT_EQ(first, step.first);
    }
    // Taking nothing and holding nothing taken, the hook may go.
    if (c.steps.back().act == Release && !c.steps.back().taken) {
      EXPECT_FALSE(gate.Wanted(false));
    }
  }
}

// A switch user who changes their switch by scanning must never lose it: while scanning is on a new
// setup holds only once its new switches have been pressed, within the time; the old one works
// meanwhile. Every case starts with scanning on, F12 the switch (F12 and F11 with two switches).
TEST(Scanning, ANewSwitchHoldsOnlyOncePressedInTimeAndTheOldOneWorksMeanwhile) {
  constexpr int kF11 = 0x7A, kSpace = 0x20, kEnter = 0x0D;
  enum class Act { Key, Two, MenuKey, Press, Wait, Off };
  using enum Act;
  struct Step {
    Act act;
    int arg = 0;
  };
  struct Case {
    const char* what;
    bool two;
    std::vector<Step> steps;
    std::set<int> taken;  // after the steps
    int key;              // kept in settings.ini
    bool keptTwo;
    const char* trace;    // the trace line after the steps
  };
  const std::vector<Case> cases = {
      {"the new key pressed in time: it is the switch, and kept", false, {{Key, kSpace}, {Wait, 9000}, {Press, kSpace}},
       {kSpace}, kSpace, false, "换成空格"},
      {"the new key not pressed: the old one stays, and the trace line says so", false, {{Key, kSpace}, {Wait, 10000}},
       {ScanPanel::kF12}, ScanPanel::kF12, false, "仍用F12"},
      {"meanwhile both are taken and nothing is kept yet", false, {{Key, kSpace}, {Wait, 9999}},
       {ScanPanel::kF12, kSpace}, ScanPanel::kF12, false, "试按空格"},
      {"a press of the new key after the time is not taken", false, {{Key, kSpace}, {Wait, 10000}, {Press, kSpace}},
       {ScanPanel::kF12}, ScanPanel::kF12, false, "仍用F12"},
      {"a mouse button as the new switch: the same", false, {{Key, win::VK_MBUTTON}, {Press, win::VK_MBUTTON}},
       {win::VK_MBUTTON}, win::VK_MBUTTON, false, "换成鼠标中键"},
      {"chosen with a click of the menu item (a pointing helper's): tentative all the same", false, {{MenuKey}},
       {ScanPanel::kF12, kF11}, ScanPanel::kF12, false, "试按F11"},
      {"the menu item clicked on past the new key: the time starts again, the old one still works", false,
       {{MenuKey}, {Wait, 6000}, {MenuKey}, {Wait, 6000}, {Press, ScanPanel::kF12}, {Press, kSpace}}, {kSpace},
       kSpace, false, "换成空格"},
      {"the old key chosen again before the new was pressed: nothing changes", false,
       {{Key, kSpace}, {Key, ScanPanel::kF12}}, {ScanPanel::kF12}, ScanPanel::kF12, false, "仍用F12"},
      {"two switches turned on: held only once the step switch is pressed", false, {{Two, 1}, {Press, kF11}},
       {ScanPanel::kF12, kF11}, ScanPanel::kF12, true, "换成F12、F11"},
      {"two switches turned on, the step switch never pressed: one switch again", false, {{Two, 1}, {Wait, 10000}},
       {ScanPanel::kF12}, ScanPanel::kF12, false, "仍用F12"},
      {"two switches turned off: the pick switch works already, at once", true, {{Two, 0}}, {ScanPanel::kF12},
       ScanPanel::kF12, false, "换成F12"},
      {"two switches, the pair's roles swapped: both work already, at once", true, {{Key, kF11}}, {ScanPanel::kF12, kF11},
       kF11, true, "换成F11、F12"},
      {"two switches, a new pair: both new ones must be pressed", true,
       {{Key, kSpace}, {Press, kSpace}, {Wait, 10000}}, {ScanPanel::kF12, kF11}, ScanPanel::kF12, true,
       "仍用F12、F11"},
      {"two switches, a new pair, one pressed: both new ones stay taken, the other is asked for", true,
       {{Key, kSpace}, {Press, kSpace}}, {ScanPanel::kF12, kF11, kSpace, kEnter}, ScanPanel::kF12, true, "试按回车"},
      {"two switches, a new pair, both pressed", true, {{Key, kSpace}, {Press, kEnter}, {Press, kSpace}},
       {kSpace, kEnter}, kSpace, true, "换成空格、回车"},
      {"scanning turned off meanwhile: the old one is kept, nothing taken", false, {{Key, kSpace}, {Off}}, {},
       ScanPanel::kF12, false, "试按空格"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanPanel s;
    access::SetTwoSwitch(s.p(), c.two);
    access::SetScan(s.p(), true);
    for (const Step& step : c.steps) {
      if (step.act == Key) access::SetScanKey(s.p(), step.arg);
      if (step.act == Two) access::SetTwoSwitch(s.p(), step.arg != 0);
      if (step.act == MenuKey) s.p().Fire(role::kScanKeyMenuItem.name, EventKind::Click);
      if (step.act == Press) s.switches().KeyPressed(step.arg);
      if (step.act == Wait) s.Wait(step.arg);
      if (step.act == Off) access::SetScan(s.p(), false);
    }
    EXPECT_EQ(s.switches().Taken(), c.taken);
    const std::string saved = s.files().Read(kSettingsFile);
    EXPECT_NE(saved.find("scan_key=" + std::to_string(c.key) + "\r\nscan_two=" + (c.keptTwo ? "1" : "0")),
              std::string::npos)
        << saved;
    EXPECT_EQ(s.p()[role::kTraceLine].Text(), c.trace);
    EXPECT_TRUE(s.switches().HeldElsewhere().empty());
  }
}

// While a new switch waits, the old one steps and picks as before; the press that proves the new one
// picks nothing; with one switch pending two, time still steps the highlight.
TEST(Scanning, WhileANewSwitchWaitsTheOldOneStillPicksAndTheNewOnesPressDoesNothingElse) {
  ScanPanel s;
  access::SetScan(s.p(), true);
  access::SetScanKey(s.p(), 0x20);
  ASSERT_TRUE(s.Pick({"l6"}));  // with F12
  EXPECT_EQ(s.Committed().size(), 1u);
  s.Wait(1000);
  const int row = s.HighlightedRow();
  ASSERT_GE(row, 0);
  EXPECT_TRUE(s.switches().KeyPressed(0x20));
  EXPECT_EQ(s.HighlightedRow(), row);
  EXPECT_EQ(s.Committed().size(), 1u);
  // Now Space picks, and F12 is the user's again.
  s.switchCode = 0x20;
  ASSERT_TRUE(s.Pick({"l6"}));
  EXPECT_EQ(s.Committed().size(), 2u);
  EXPECT_FALSE(s.switches().KeyPressed(ScanPanel::kF12));

  // Two switches asked for: until the step switch is pressed, time steps the highlight as before.
  ScanPanel two;
  access::SetScan(two.p(), true);
  access::SetTwoSwitch(two.p(), true);
  two.Wait(1000);
  EXPECT_EQ(two.HighlightedRow(), 1);
  two.switches().KeyPressed(0x7A);
  two.Wait(5000);
  EXPECT_EQ(two.HighlightedRow(), 1);  // proven: time moves nothing any more
  two.switches().KeyPressed(0x7A);
  EXPECT_EQ(two.HighlightedRow(), 2);
  EXPECT_TRUE(two.p()[role::kTwoSwitchMenuItem].Checked());

  // Chosen from the panel's open menu and not pressed: its row names the old key again.
  ScanPanel menu;
  access::SetScan(menu.p(), true);
  menu.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
  const auto rows = access::PanelMenuRows(menu.p());
  bool found = false;
  for (std::size_t list = 0; list < rows.size(); ++list)
    for (std::size_t row = 0; row < rows[list].size(); ++row)
      if (rows[list][row].item == role::kScanKeyMenuItem.name) {
        found = true;
        access::PickPanelMenuRow(menu.p(), list, static_cast<int>(row));
        const Control& shown = menu.p()[role::kPanelMenuLists[list]];
        EXPECT_NE(shown.Items()[row].find("扫描键 F11"), std::string::npos);
        menu.Wait(access::kSwitchConfirmMs);
        EXPECT_NE(shown.Items()[row].find("扫描键 F12"), std::string::npos) << shown.Items()[row];
      }
  EXPECT_TRUE(found);
  EXPECT_EQ(menu.switches().Taken(), (std::set<int>{ScanPanel::kF12}));
}

TEST(Scanning, TheRowsHoldEveryTargetOnceTheKeysFirstAndTheMenusListsWhileItIsOpen) {
  ScanPanel s;
  const std::vector<ScanRow> rows = access::ScanRows(s.p());
  ASSERT_GE(rows.size(), 4u);
  auto names = [](const ScanRow& row) {
    V out;
    for (const ScanItem& item : row) out.push_back(item.control);
    return out;
  };
  EXPECT_EQ(names(rows[0]), (V{"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10"}));
  // 右 after the first row: most of the grid's descents begin with it.
  EXPECT_EQ(names(rows[1]), (V{std::string(role::kDwellRightKey.name)}));
  EXPECT_EQ(names(rows[2]), (V{"l11", "l12", "l13", "l14", "l15", "l16", "l17", "l18", "l19", "l20"}));
  EXPECT_EQ(names(rows[3]), (V{"l21", "l22", "l23", "l24", "l25", "l26", "l27"}));
  std::set<std::pair<std::string, int>> seen;
  for (const ScanRow& row : rows)
    for (const ScanItem& item : row) {
      EXPECT_TRUE(seen.emplace(item.control, item.row).second) << item.control << " " << item.row;
      EXPECT_TRUE(access::Clickable(s.p()[ControlId{item.control}])) << item.control;
    }
  for (ControlId wanted : {role::kPanelMenuKey, role::kDwellKey, role::kDwellRightKey, role::kChooseWindowKey,
                           role::kPredictionSwitch, role::kEnglishModeButton, role::kCommitSwitch})
    EXPECT_TRUE(seen.count({std::string(wanted.name), -1})) << wanted.name;
  EXPECT_TRUE(seen.count({std::string(role::kPhraseGrid.name), 0}));
  // Nothing hidden or outside the panel: the hidden buttons and the lists beyond its right edge.
  for (const char* hidden : {"Button2", "Edit2", "ListB0", "ListBox20"})
    for (const auto& [control, row] : seen) EXPECT_NE(control, hidden);

  s.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
  const std::vector<ScanRow> menu = access::ScanRows(s.p());
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[0].front(), (ScanItem{"ListBox20", 0}));
  EXPECT_EQ(menu[1].front(), (ScanItem{"ListBox21", 0}));
  for (const ScanRow& row : menu)
    for (const ScanItem& item : row) EXPECT_NE(item.control.front(), 'l') << item.control;  // no key under it
}

TEST(Scanning, TheSwitchAloneEntersACharacterAndAPredictedWordWithThePredictedRowsFirst) {
  // 有 (a left click on y) is followed by 意思.
  ScanPanel s(testing::PredictFile({{"有", 30, {{"意思", 5}}}, {"意思", 40, {}}, {"有意思", 44, {}}}));
  access::SetScan(s.p(), true);
  s.p().Fire(role::kPredictionSwitch.name, EventKind::Click);
  ASSERT_TRUE(library::PredictionOn(s.p()));

  ASSERT_TRUE(s.Pick({"l6"}));
  EXPECT_EQ(s.Committed(), (V{"有"}));
  EXPECT_EQ(s.presses, 2);
  // Prediction shows words: the grid's rows come first now.
  const std::vector<ScanRow> rows = access::ScanRows(s.p());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].front().control, role::kPhraseGrid.name);
  EXPECT_EQ(rows[1].front().control, role::kDwellRightKey.name);
  EXPECT_EQ(rows[2].front().control, "l1");
  RowSource* grid = s.p()[role::kPhraseGrid].Rows();
  int next = -1;
  for (int row = 0; row < grid->RowCount(); ++row)
    if (grid->RowText(row) == std::string(library::kPredictionMark) + "意思") next = row;
  ASSERT_GE(next, 0);
  ASSERT_TRUE(s.Pick({std::string(role::kPhraseGrid.name), next}));
  EXPECT_EQ(s.Committed(), (V{"有", "意思"}));
  EXPECT_TRUE(s.desktop.KeysDown().empty());
}

// A panel out of sight (minimised by a double press, or hidden) is not left so: the switch's next
// press brings it back with the highlight on the first row, and picks nothing; the press after it
// scans as before.
TEST(Scanning, APressOfTheSwitchBringsBackAPanelOutOfSightAndDoesNothingElse) {
  for (const bool minimised : {true, false}) {
    SCOPED_TRACE(minimised ? "minimised" : "hidden");
    ScanPanel s;
    access::SetScan(s.p(), true);
    const std::string title = kApplicationTitle;
    const WindowHandle app = s.desktop.FindWindow(kApplicationClass, &title);
    ASSERT_NE(app, 0);
    if (minimised)
      s.desktop.SendSysCommand(app, win::SC_MINIMIZE);
    else
      s.p().form.Self().SetVisible(false);
    s.Wait(3500);  // the highlight has moved on meanwhile
    EXPECT_TRUE(s.switches().KeyPressed(ScanPanel::kF12));
    EXPECT_TRUE(s.p().form.Self().Visible());
    EXPECT_FALSE(s.desktop.IsIconic(app));
    EXPECT_EQ(s.HighlightedRow(), 0);
    EXPECT_EQ(s.Committed(), V{});
    ASSERT_TRUE(s.Pick({"l6"}));
    EXPECT_EQ(s.Committed(), (V{"有"}));
  }
}

// With prediction on, the phrase grid's row holds the rows it shows, and the strip below the panel
// is scanned too, a row for each of its grids: a pick there enters that row's phrase.
TEST(Scanning, ThePredictionStripsGridsAreRowsOfTheirOwn) {
  std::vector<std::string> phrases;
  for (const char* second : {"人", "的", "些", "关", "时", "点", "效", "限", "力", "名", "心", "意", "利", "用", "钱",
                             "趣", "害", "机", "线", "望", "数", "偿", "序", "待", "幸", "请", "为", "余", "志", "理"})
    phrases.push_back(std::string("有") + second);
  ScanPanel s(testing::PredictFile({{"有", 30, {{"意思", 5}}}, {"意思", 40, {}}}), phrases);
  access::SetScan(s.p(), true);
  s.p().Fire(role::kPredictionSwitch.name, EventKind::Click);
  ASSERT_TRUE(library::PredictionOn(s.p()));
  // A comma learnt after 意思: its row ends in a cell with the comma.
  output::CommitText(s.p(), "意思");
  output::CommitText(s.p(), "，");
  ASSERT_TRUE(s.Pick({"l6"}));
  ASSERT_EQ(s.Committed(), (V{"意思", "，", "有"}));
  const std::vector<ScanRow> rows = access::ScanRows(s.p());
  std::vector<ScanRow> strip;
  ScanItem endCell;
  library::GridRow withMark;
  for (const ScanRow& row : rows) {
    if (row.front().control == role::kPhraseGrid.name) {
      // A row each, and a predicted word's end cell right after its row.
      const auto cells = std::count_if(row.begin(), row.end(), [](const ScanItem& i) { return i.column == 1; });
      EXPECT_EQ(static_cast<int>(row.size() - cells), library::PhraseGridVisibleRows(s.p()));
      for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i].column == 1) {
          ASSERT_GT(i, 0u);
          EXPECT_EQ(row[i - 1], (ScanItem{row[i].control, row[i].row}));
          if (endCell.control.empty()) {
            endCell = row[i];
            withMark = library::PhraseGridRowAt(s.p(), s.p()[role::kPhraseGrid], endCell.row);
          }
        }
    }
    for (ControlId id : role::kPredictionStrip)
      if (row.front().control == id.name) strip.push_back(row);
  }
  ASSERT_EQ(strip.size(), role::kPredictionStrip.size());
  const ScanItem first = strip.front().front();
  const std::string phrase = s.p()[role::kPredictionStrip.front()].Rows()->RowText(0);
  ASSERT_TRUE(s.Pick(first));
  EXPECT_EQ(s.Committed(), (V{"意思", "，", "有", phrase}));

  // An end cell picked: its row's word with the mark the cell shows.
  ASSERT_FALSE(endCell.control.empty());
  ASSERT_FALSE(withMark.mark.empty());
  ScanPanel e(testing::PredictFile({{"有", 30, {{"意思", 5}}}, {"意思", 40, {}}}), phrases);
  access::SetScan(e.p(), true);
  e.p().Fire(role::kPredictionSwitch.name, EventKind::Click);
  output::CommitText(e.p(), "意思");
  output::CommitText(e.p(), "，");
  ASSERT_TRUE(e.Pick({"l6"}));
  ASSERT_TRUE(e.Pick(endCell));
  EXPECT_EQ(e.Committed(), (V{"意思", "，", "有", withMark.text + withMark.mark}));
}

TEST(Scanning, ThePickAfterTheRightKeyIsARightClickAsForADwell) {
  ScanPanel scanned;
  access::SetScan(scanned.p(), true);
  ASSERT_TRUE(scanned.Pick({std::string(role::kDwellRightKey.name)}));
  EXPECT_TRUE(scanned.KeyShowsOn(role::kDwellRightKey));
  ASSERT_TRUE(scanned.Pick({"l6"}));
  EXPECT_FALSE(scanned.KeyShowsOn(role::kDwellRightKey));

  // The same as a right press on the key, and nothing entered.
  ScanPanel pressed;
  EventArgs right;
  right.button = MouseButton::Right;
  pressed.p().Fire("l6", EventKind::MouseDown, right);
  EXPECT_EQ(scanned.p()[role::kTraceLine].Text(), pressed.p()[role::kTraceLine].Text());
  EXPECT_NE(scanned.p()[role::kTraceLine].Text(), ScanPanel().p()[role::kTraceLine].Text());
  EXPECT_EQ(scanned.Committed(), V{});
  // The next pick is a left click again: it enters.
  ASSERT_TRUE(scanned.Pick({"l6"}));
  EXPECT_EQ(scanned.Committed().size(), 1u);
}

TEST(Scanning, TheChooseWindowKeyScansTheOtherProgramsWindowsByTitleAndAPickAnnouncesOne) {
  ScanPanel s;
  const WindowHandle pad = s.desktop.AddWindow("WordPadClass", "文档 - 写字板");
  const WindowHandle edit = s.desktop.AddWindow("RICHEDIT50W", "", pad);
  s.desktop.AddWindow("Shell_TrayWnd", "");  // no title: not offered
  access::SetScan(s.p(), true);
  ASSERT_TRUE(s.Pick({std::string(role::kChooseWindowKey.name)}));
  const std::vector<ScanRow> rows = access::ScanRows(s.p());
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 3u);  // the word processor, notepad, and the key to give up
  EXPECT_EQ(rows[0].back(), (ScanItem{std::string(role::kChooseWindowKey.name), -1}));
  // The highlight on the first window names it on the trace line.
  ASSERT_TRUE(s.Pick({"", 0}));
  EXPECT_EQ(s.desktop.window(s.desktop.FormWindow("mipForm2")).caption, std::to_string(edit));
  EXPECT_FALSE(s.KeyShowsOn(role::kChooseWindowKey));
  EXPECT_EQ(access::ScanRows(s.p())[0].front().control, "l1");  // back to the panel's rows
  // Nothing went into it: no key, no paste.
  EXPECT_EQ(s.KeyEvents(), V{});
  EXPECT_EQ(s.Pasted(), V{});

  // Given up: the key again, and the target stays.
  ASSERT_TRUE(s.Pick({std::string(role::kChooseWindowKey.name)}));
  ASSERT_TRUE(s.Pick({std::string(role::kChooseWindowKey.name)}));
  EXPECT_FALSE(s.KeyShowsOn(role::kChooseWindowKey));
  EXPECT_EQ(s.desktop.window(s.desktop.FormWindow("mipForm2")).caption, std::to_string(edit));
}

TEST(Scanning, WhileABoxWaitsOnlyItsButtonsAreScannedNoFirstAndAPickAnswersIt) {
  ScanPanel s;
  access::SetScan(s.p(), true);
  std::vector<std::pair<ScanItem, bool>> clicked;
  access::SetScanClicker(s.p(), [&](const ScanItem& item, bool right) { clicked.emplace_back(item, right); });
  access::SetScanBox(s.p(), 2);  // a question: 是 (0) and 否 (1), left to right
  EXPECT_EQ(access::ScanHighlight(s.p()), (std::vector<ScanItem>{{access::kBoxButtons, 1}, {access::kBoxButtons, 0}}));
  // Two presses at once (the second a mis-pick): 否.
  s.switches().KeyPressed(ScanPanel::kF12);
  EXPECT_EQ(access::ScanHighlight(s.p()), (std::vector<ScanItem>{{access::kBoxButtons, 1}}));
  s.switches().KeyPressed(ScanPanel::kF12);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].first, (ScanItem{access::kBoxButtons, 1}));
  // 是 takes a wait of one step between the presses.
  s.switches().KeyPressed(ScanPanel::kF12);
  s.Wait(1000);
  s.switches().KeyPressed(ScanPanel::kF12);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[1].first, (ScanItem{access::kBoxButtons, 0}));
  EXPECT_EQ(s.Committed(), V{});
  // The box gone: the panel's rows again, from the first.
  access::SetScanBox(s.p(), 0);
  EXPECT_EQ(access::ScanHighlight(s.p()).front(), (ScanItem{"l1"}));
}

// Turning scanning off, or quitting, takes a switch user's only way in: while scanning is on either
// asks first, and only a yes does it. Each case picks the command with the switch alone in the
// panel's menu, or in the tray menu (a pointing user's click, the same handler).
TEST(Scanning, TurningScanningOffOrQuittingWhileScanningAsksFirstAndOnlyAYesDoesIt) {
  enum class From { Menu, Tray };
  struct Case {
    const char* what;
    bool scanning;          // before
    From from;
    const char* command;    // the tray item
    bool yes;               // the answer, if asked
    const char* question;   // "": none asked
    bool scanningAfter, closed;
  };
  using enum From;
  const char* const scan = role::kScanMenuItem.name.data();
  const char* const quit = "Exit1";
  const std::vector<Case> cases = {
      {"off by the menu, no: scanning and the switch stay", true, Menu, scan, false, access::kStopScanQuestion, true,
       false},
      {"off by the menu, yes: off, and the switch is the user's again", true, Menu, scan, true,
       access::kStopScanQuestion, false, false},
      {"off by the tray, no", true, Tray, scan, false, access::kStopScanQuestion, true, false},
      {"off by the tray, yes", true, Tray, scan, true, access::kStopScanQuestion, false, false},
      {"退出 by the menu while scanning, no: the panel stays, scanning too", true, Menu, quit, false,
       access::kQuitWhileScanningQuestion, true, false},
      {"退出 by the menu while scanning, yes: the panel closes", true, Menu, quit, true,
       access::kQuitWhileScanningQuestion, true, true},
      {"退出 by the tray while scanning, no", true, Tray, quit, false, access::kQuitWhileScanningQuestion, true, false},
      {"退出 with scanning off: no question", false, Tray, quit, false, "", false, true},
      {"on by the tray: no question", false, Tray, scan, false, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanPanel s;
    MemoryTray area;
    tray::PanelTray panelTray{s.p(), area};
    access::SetScan(s.p(), c.scanning);
    s.desktop.AnswerQuestions(c.yes);
    if (c.from == Menu) {
      ASSERT_TRUE(s.Pick({std::string(role::kPanelMenuKey.name)}));
      const auto rows = access::PanelMenuRows(s.p());
      std::optional<ScanItem> row;
      for (std::size_t list = 0; list < rows.size(); ++list)
        for (std::size_t r = 0; r < rows[list].size(); ++r)
          if (rows[list][r].item == c.command) row = ScanItem{std::string(role::kPanelMenuLists[list].name), int(r)};
      ASSERT_TRUE(row);
      ASSERT_TRUE(s.Pick(*row));
    } else {
      area.PickMenuItem(-1);
      area.Mouse(nim::RButtonDown);
      const auto& shown = area.LastMenu();
      const auto at = std::find(shown.begin(), shown.end(), s.p()[ControlId{c.command}].Text());
      ASSERT_NE(at, shown.end());
      area.PickMenuItem(static_cast<int>(at - shown.begin()));
      area.Mouse(nim::RButtonDown);
    }
    EXPECT_EQ(s.desktop.Questions(), *c.question ? V{c.question} : V{});
    EXPECT_EQ(access::Scanning(s.p()), c.scanningAfter);
    EXPECT_NE(s.files().Read(kSettingsFile).find(c.scanningAfter ? "scan=1\r\n" : "scan=0\r\n"), std::string::npos);
    EXPECT_EQ(s.p()[role::kScanMenuItem].Checked(), c.scanningAfter);
    // The switch taken by the hook while scanning goes on; released once it is off.
    EXPECT_EQ(s.switches().Installed(), c.scanningAfter);
    EXPECT_EQ(s.switches().KeyPressed(ScanPanel::kF12), c.scanningAfter);
    EXPECT_EQ(s.desktop.MainFormClosed(), c.closed);
  }
}

TEST(Scanning, WhileAWindowIsChosenItsTitleIsOnTheTraceLine) {
  ScanPanel s;
  s.desktop.AddWindow("WordPadClass", "文档 - 写字板");
  access::SetScan(s.p(), true);
  ASSERT_TRUE(s.Pick({std::string(role::kChooseWindowKey.name)}));
  s.switches().KeyPressed(ScanPanel::kF12);  // into the row: the first window
  EXPECT_EQ(s.p()[role::kTraceLine].Text(), "选窗：文档 - 写字板");
  s.Wait(1000);
  EXPECT_EQ(s.p()[role::kTraceLine].Text(), "选窗：note");
}

}  // namespace
}  // namespace ziziz
