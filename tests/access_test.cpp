// Dwell clicking, the zoom and the settings file that keeps them and the panel's place.
#include <gtest/gtest.h>

#include "access/access.h"
#include "access/dwell.h"
#include "access/panel_menu.h"
#include "fixture.h"
#include "layout/layout.h"
#include "layout/roles.h"
#include "layout/rows.h"
#include "layout/scale.h"
#include "model/control.h"
#include "panel/settings.h"
#include "text/gbk.h"
#include "tracking/tracking.h"

namespace ziziz {
namespace {

using access::DwellClick;
using access::Dweller;
using testing::PanelFixture;
using V = std::vector<std::string>;

// ---- The dwell as a table: samples every 50 ms, each (ms, x, y, target) → the click it gives.

struct Sample {
  std::int64_t ms;
  Point at;
  std::uintptr_t target;
  DwellClick expect = DwellClick::None;
  bool press = false;  // a real button goes down here first
};

// One run of the pointer with the two switches it starts from. Rows are filled by position, so the
// order of the members matters.
struct DwellCase {
  const char* what;
  bool on = true;
  bool rightNext = false;
  std::vector<Sample> samples;
};

TEST(Dwell, ClicksOnceForAPointerHeldStillForTheDwellTime) {
  constexpr std::uintptr_t kKey = 7, kOther = 8;
  constexpr auto L = DwellClick::Left, R = DwellClick::Right;
  const std::vector<DwellCase> cases = {
      {"still for the time: one click, then none while it rests",
       true, false,
       {{0, {10, 10}, kKey}, {750, {10, 10}, kKey}, {800, {10, 10}, kKey, L}, {1700, {10, 10}, kKey},
        {5000, {11, 10}, kKey}}},
      {"a drift within the slack does not restart it",
       true, false,
       {{0, {10, 10}, kKey}, {400, {14, 6}, kKey}, {800, {13, 7}, kKey, L}}},
      {"a move beyond the slack restarts it",
       true, false,
       {{0, {10, 10}, kKey}, {500, {15, 10}, kKey}, {800, {15, 10}, kKey}, {1299, {15, 10}, kKey},
        {1300, {15, 10}, kKey, L}}},
      {"another target restarts it",
       true, false,
       {{0, {10, 10}, kKey}, {700, {10, 10}, kOther}, {800, {10, 10}, kOther}, {1500, {10, 10}, kOther, L}}},
      {"after a click: leaving and coming back starts a new dwell",
       true, false,
       {{0, {10, 10}, kKey}, {800, {10, 10}, kKey, L}, {900, {30, 10}, 0}, {1000, {10, 10}, kKey},
        {1800, {10, 10}, kKey, L}}},
      {"after a click: another target under the resting pointer (the panel changed) clicks nothing",
       true, false,
       {{0, {10, 10}, kKey}, {800, {10, 10}, kKey, L}, {900, {10, 10}, kOther}, {5000, {10, 10}, kOther},
        {5100, {20, 10}, kOther}, {5900, {20, 10}, kOther, L}}},
      {"after a click: moving on the same target starts a new dwell",
       true, false,
       {{0, {10, 10}, kKey}, {800, {10, 10}, kKey, L}, {900, {20, 10}, kKey}, {1700, {20, 10}, kKey, L}}},
      {"nothing to click under the pointer: no click however long",
       true, false,
       {{0, {10, 10}, 0}, {5000, {10, 10}, 0}}},
      {"the right toggle: one right click, then left again",
       true, true,
       {{0, {10, 10}, kKey}, {800, {10, 10}, kKey, R}, {900, {30, 10}, kKey}, {1700, {30, 10}, kKey, L}}},
      {"a real press: the pointer resting there after it clicks nothing",
       true, false,
       {{0, {10, 10}, kKey}, {300, {10, 10}, kKey, DwellClick::None, true}, {1100, {10, 10}, kKey},
        {5000, {12, 9}, kKey}}},
      {"a real press on another target than the running dwell's: none there either",
       true, false,
       {{0, {10, 10}, kKey}, {300, {40, 10}, kOther, DwellClick::None, true}, {5000, {40, 10}, kOther}}},
      {"after a real press: moving on starts a dwell again",
       true, false,
       {{0, {10, 10}, kKey, DwellClick::None, true}, {900, {20, 10}, kKey}, {1700, {20, 10}, kKey, L}}},
      {"off: never a click",
       false, false,
       {{0, {10, 10}, kKey}, {800, {10, 10}, kKey}, {5000, {10, 10}, kKey}}},
  };
  for (const DwellCase& c : cases) {
    SCOPED_TRACE(c.what);
    Dweller dweller;
    dweller.SetOn(c.on);
    dweller.SetDwellMs(800);
    dweller.SetRightNext(c.rightNext);
    for (const Sample& sample : c.samples) {
      if (sample.press) dweller.Pressed(sample.at, sample.target);
      EXPECT_EQ(dweller.Sample(sample.ms, sample.at, sample.target), sample.expect) << "at " << sample.ms << " ms";
    }
  }
}

TEST(Dwell, ProgressRunsFromZeroToOneOverTheDwellTime) {
  Dweller dweller;
  dweller.SetOn(true);
  dweller.SetDwellMs(1000);
  // The first sample starts the dwell at 0 ms, and nothing runs before it.
  dweller.Sample(0, {5, 5}, 3);
  // Progress takes the time of asking and needs no new sample: 250 of 1000 ms gives 0.25.
  EXPECT_DOUBLE_EQ(dweller.Progress(250), 0.25);
  EXPECT_EQ(dweller.Target(), 3u);
  // This sample completes the dwell and uses up the click, which ends the progress.
  dweller.Sample(1000, {5, 5}, 3);
  EXPECT_DOUBLE_EQ(dweller.Progress(1100), 0.0);  // clicked: nothing runs until the pointer moves or leaves
}

// ---- Scaling

// A grid's rows at a scale, in the height its font takes on screen: the title row, then rows of that
// height and the lines; a point finds the row drawn there, the last pixel of a row still in it.
TEST(Scale, AGridsRowsFollowItsFontsHeightOnScreenAtEveryScale) {
  const struct {
    int dpi, zoom, cell;  // cell: the font's height on screen, pixels
    int clientHeight;
    int titleHeight, rowHeight, inSight;
  } cases[] = {
      {96, 100, 13, 203, 18, 16, 11},   // the phrase grid as designed
      {96, 100, 16, 203, 18, 19, 9},    // its font taller on screen than its 13 pixels
      {144, 100, 20, 305, 27, 25, 11},  // 150%: 27 + 11 * 25 = 302
      {144, 100, 24, 305, 27, 29, 9},
      {96, 100, 13, 20, 18, 16, 1},     // never fewer than one row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, cell " + std::to_string(c.cell));
    const GridGeometry grid = GridGeometryOf(Scale(c.dpi, c.zoom), c.cell);
    EXPECT_EQ(grid.titleHeight, c.titleHeight);
    EXPECT_EQ(grid.rowHeight, c.rowHeight);
    EXPECT_EQ(grid.RowsInSight(c.clientHeight), c.inSight);
    EXPECT_EQ(grid.RowAt(c.titleHeight - 1), -1);
    for (int row : {0, 1, c.inSight - 1}) {
      EXPECT_EQ(grid.RowAt(grid.RowTop(row)), row);
      EXPECT_EQ(grid.RowAt(grid.RowTop(row) + c.rowHeight - 1), row);
    }
  }
  // A list: the rows of its item height that its height holds whole.
  EXPECT_EQ(ListRowsInSight(208, 17), 12);
  EXPECT_EQ(ListRowsInSight(96, 18), 5);
  EXPECT_EQ(ListRowsInSight(10, 18), 1);
}

TEST(Scale, EveryControlScalesByTheDpiAndTheZoomAndNeighboursStillTouch) {
  // Runs over the real layout, so a control added there is checked here as well.
  const std::vector<ControlDesign> layout = PanelLayout();
  struct Case {
    int dpi, zoom;
    double factor;
  };
  // The factor is dpi / 96 times zoom / 100. The last case makes both uneven: 1.25 * 1.25 =
  // 1.5625.
  for (const Case c : {Case{96, 100, 1.0}, Case{120, 100, 1.25}, Case{144, 100, 1.5}, Case{192, 100, 2.0},
                       Case{96, 250, 2.5}, Case{144, 200, 3.0}, Case{120, 125, 1.5625}}) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.zoom) + "%");
    const Scale scale(c.dpi, c.zoom);
    for (const ControlDesign& design : layout) {
      const Place& p = design.place;
      const Place s = scale.Of(p);
      // Each edge within half a pixel of the exact product.
      EXPECT_NEAR(s.left, p.left * c.factor, 0.5) << design.name;
      EXPECT_NEAR(s.top, p.top * c.factor, 0.5) << design.name;
      // The right and bottom edges are compared rather than width and height. Two edges, each
      // rounded by up to half a pixel, can leave a width up to one pixel off its exact product.
      EXPECT_NEAR(s.left + s.width, (p.left + p.width) * c.factor, 0.5) << design.name;
      EXPECT_NEAR(s.top + s.height, (p.top + p.height) * c.factor, 0.5) << design.name;
      // Designs without a positive font height are left out of the comparison.
      if (design.font.height > 0) EXPECT_NEAR(scale.FontHeight(design.font.height), design.font.height * c.factor, 0.5);
    }
    // Keys that touch in the layout touch on screen: the grid's first row, key to key.
    for (int i = 0; i + 1 < 10; ++i) {
      // Looks a key up by name. A name not in the layout gives an empty Place.
      const auto find = [&](ControlId id) {
        for (const ControlDesign& d : layout)
          if (d.name == id.name) return d.place;
        return Place{};
      };
      const Place a = find(role::kKeys[i]), b = find(role::kKeys[i + 1]);
      const int gap = b.left - (a.left + a.width);
      const Place sa = scale.Of(a), sb = scale.Of(b);
      // The gap on screen must be the difference of the two edges rounded separately. Scaling the
      // gap by itself could round differently and shift the neighbour by a pixel.
      EXPECT_EQ(sb.left - (sa.left + sa.width), scale.Px(b.left) - scale.Px(a.left + a.width)) << i;
      // Touching keys share one edge value, which must round to the same pixel for both, leaving
      // neither a gap nor an overlap.
      if (gap == 0) EXPECT_EQ(sb.left, sa.left + sa.width) << i;
    }
    // A pixel of the screen back in layout units: the handlers' coordinates.
    EXPECT_EQ(scale.Units(scale.Px(100)), 100);
  }
  // The client area of the panel.
  EXPECT_EQ(Scale(192, 100).Px(kClientWidth), 938);
  EXPECT_EQ(Scale(144, 100).Px(kClientHeight), 464);  // 463.5 rounds up
  // A zoom that is not a choice is taken as 100%.
  EXPECT_EQ(Scale(96, 130).Zoom(), 100);
}

// ---- The settings file

TEST(Settings, WhatIsSavedComesBackAtTheNextStartAndUnknownKeysSurvive) {
  PanelFixture f;
  f.WriteUserFiles();
  f.WriteLines(kSettingsFile, {"x=812", "y=-40", "zoom=150", "dwell=1", "dwell_ms=1200", "later=7",
                                 "scan=1", "scan_ms=500", "scan_key=32", "scan_two=1"});
  f.Start();
  const PanelSettings& loaded = SettingsOf(f.p());
  EXPECT_EQ(loaded.position, (Point{812, -40}));
  EXPECT_EQ(loaded.zoom, 150);
  EXPECT_TRUE(loaded.dwell);
  EXPECT_EQ(loaded.dwellMs, 1200);
  EXPECT_TRUE(loaded.scan && loaded.scanTwo);
  EXPECT_EQ(loaded.scanMs, 500);
  EXPECT_EQ(loaded.scanKey, 0x20);
  EXPECT_EQ(f.desktop.Zoom(), 150);  // the view was told before the form was made
  EXPECT_TRUE(f.p()[role::kDwellMenuItem].Checked());
  EXPECT_TRUE(f.p()[role::kDwellTimeMenuItems[3]].Checked());
  EXPECT_TRUE(f.p()[role::kZoomMenuItems[2]].Checked());
  EXPECT_TRUE(access::Sampling(f.p()));
  EXPECT_EQ(f.desktop.Messages(), V{});

  // A change is written at once, whole: the later version's key stays.
  access::SetZoom(f.p(), 200);
  EXPECT_EQ(f.desktop.Zoom(), 200);
  EXPECT_EQ(f.files().Read(kSettingsFile),
            "x=812\r\ny=-40\r\nzoom=200\r\ndwell=1\r\ndwell_ms=1200\r\npredict=0\r\ndirect=0\r\nscan=1\r\nscan_ms=500\r\nscan_key=32\r\nscan_two=1\r\nlater=7\r\n");

  PanelFixture again;
  again.WriteUserFiles();
  again.files().Write(kSettingsFile, f.files().Read(kSettingsFile));
  again.Start();
  EXPECT_EQ(SettingsOf(again.p()).zoom, 200);
}

TEST(Settings, AMissingFileGivesTheDefaultsSilentlyAndIsWrittenOnlyOnAChange) {
  PanelFixture f;
  f.WriteUserFiles();
  f.Start();
  EXPECT_EQ(SettingsOf(f.p()), PanelSettings{});
  EXPECT_EQ(f.desktop.Messages(), V{});
  EXPECT_FALSE(f.files().Exists(kSettingsFile));
  EXPECT_FALSE(access::Sampling(f.p()));
  f.p().Fire(role::kDwellKey.name, EventKind::Click);
  EXPECT_EQ(f.files().Read(kSettingsFile), "zoom=100\r\ndwell=1\r\ndwell_ms=800\r\npredict=0\r\ndirect=0\r\nscan=0\r\nscan_ms=1000\r\nscan_key=123\r\nscan_two=0\r\n");
}

TEST(Settings, ADamagedLineGivesItsDefaultAMessageAndTheFileIsCopiedAsideBeforeItIsWrittenOver) {
  // What a change of the dwell time to 500 ms writes over the defaults.
  static const std::string kDefaults =
      "zoom=100\r\ndwell=0\r\ndwell_ms=500\r\npredict=0\r\ndirect=0\r\nscan=0\r\nscan_ms=1000\r\nscan_key=123\r\nscan_two=0\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string saved = kDefaults;
    const char* said = "";  // the line the message names
  };
  const std::vector<Case> cases = {
      {"a zoom that is no choice", "zoom=130\r\n"},
      {"a switch that is not 0 or 1", "dwell=2\r\n"},
      {"a dwell time out of range", "dwell_ms=100\r\n"},
      {"a scan interval that is no choice", "scan_ms=700\r\n"},
      {"a switch key that is no choice", "scan_key=65\r\n"},
      {"the left mouse button as the switch (it would take every click)", "scan_key=1\r\n"},
      {"a place that is not a number", "x=1e3\r\ny=5\r\n"},
      {"half a place", "x=10\r\n"},
      {"a key twice: the first holds", "zoom=150\r\nzoom=200\r\n",
       "zoom=150\r\ndwell=0\r\ndwell_ms=500\r\npredict=0\r\ndirect=0\r\nscan=0\r\nscan_ms=1000\r\nscan_key=123\r\nscan_two=0\r\n",
       "第 2 行重复了 zoom"},
      {"a line without =", "zoom 150\r\n"},
      {"bytes of something else", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
      // The good lines beside a bad one hold: scanning and its switch stay, so the user who scans
      // can answer the message.
      {"a bad zoom after the scan settings", "scan=1\r\nscan_key=122\r\nzoom=130\r\ndwell=1\r\n",
       "zoom=100\r\ndwell=1\r\ndwell_ms=500\r\npredict=0\r\ndirect=0\r\nscan=1\r\nscan_ms=1000\r\nscan_key=122\r\nscan_two=0\r\n",
       "第 3 行的缩放比例"},
      {"the first of two bad lines is said", "zoom=130\r\ndwell=2\r\n", kDefaults, "第 1 行的缩放比例"}, 
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelFixture f;
    f.WriteUserFiles();
    f.files().Write(kSettingsFile, c.bytes);
    f.Start();
    ASSERT_EQ(f.desktop.Messages().size(), 1u);
    EXPECT_NE(f.desktop.Messages()[0].find("有误的设置已改用默认值"), std::string::npos) << f.desktop.Messages()[0];
    EXPECT_NE(f.desktop.Messages()[0].find(c.said), std::string::npos) << f.desktop.Messages()[0];
    EXPECT_NE(f.desktop.Messages()[0].find(kDamagedSettingsFile), std::string::npos);
    // The file is untouched until the user changes a setting, and its lines are beside it.
    EXPECT_EQ(f.files().Read(kSettingsFile), c.bytes);
    EXPECT_TRUE(f.files().Exists(kDamagedSettingsFile));
    access::SetDwellTime(f.p(), 500);
    EXPECT_EQ(f.files().Read(kSettingsFile), c.saved);
    EXPECT_TRUE(f.files().Exists(kDamagedSettingsFile));
  }
}

TEST(Settings, ThePanelStartsWhereItWasLeftWhenThatIsOnAMonitor) {
  const Point designed{kInitialLeft, kInitialTop};
  const std::vector<ScreenRect> one = {{0, 0, 1920, 1040}};
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1040}, {1920, -200, 3840, 1000}};
  struct Case {
    const char* what;
    std::optional<Point> saved;
    std::vector<ScreenRect> monitors;
    Point expect;
  };
  const std::vector<Case> cases = {
      {"nothing saved", std::nullopt, one, designed},
      {"on the monitor", Point{600, 300}, one, {600, 300}},
      {"low on the monitor: moved up just enough to be whole on it", Point{600, 800}, one, {600, 360}},
      {"at the right edge, the title bar's left part on it: moved left onto it", Point{1800, 500}, one, {982, 360}},
      {"beyond the right edge", Point{1910, 500}, one, designed},
      {"above the top: the title bar out of reach", Point{600, -10}, one, designed},
      {"on a second monitor that is gone", Point{2500, -100}, one, designed},
      {"on the second monitor, above the first one's top", Point{2500, -100}, two, {2500, -100}},
      {"no monitor known", Point{600, 400}, {}, designed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartPlace(c.saved, 938, 680, c.monitors, designed), c.expect) << c.what;
}

// The panel's frame at a DPI and zoom: the scaled client area, a border and a title bar.
struct Frame {
  int width, height;
};
Frame FrameAt(int dpi, int zoom) {
  const Scale scale(dpi, zoom);
  const int border = 3 * dpi / 96, caption = 23 * dpi / 96;
  return {scale.Px(kClientWidth) + 2 * border, scale.Px(kClientHeight) + caption + 2 * border};
}

// Whole on the area along one axis, or, when longer than the area, from its near edge.
bool OnAxis(int at, int length, int low, int high) {
  return length <= high - low ? at >= low && at + length <= high : at == low;
}

TEST(Placement, TheWholePanelStaysOnTheWorkAreaAtEveryDpiZoomAndScreen) {
  const std::vector<ScreenRect> screens = {
      {0, 0, 1024, 738}, {0, 0, 1280, 994}, {0, 0, 1920, 1040}, {0, 0, 3840, 2120}, {-1280, 0, 0, 1024}};
  for (const int dpi : {96, 120, 144, 192}) {
    for (const int zoom : kZoomChoices) {
      const Frame frame = FrameAt(dpi, zoom);
      for (const ScreenRect& area : screens) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(zoom) + "%, work area " +
                     std::to_string(area.right - area.left) + " x " + std::to_string(area.bottom - area.top));
        const Point topLeft{area.left, area.top};
        // Too large for the screen: its title bar (the top-left corner) stays on it.
        auto check = [&](Point corner, const char* what) {
          EXPECT_TRUE(OnAxis(corner.x, frame.width, area.left, area.right) &&
                      OnAxis(corner.y, frame.height, area.top, area.bottom))
              << what << " at " << corner.x << "," << corner.y;
        };
        check(StartPlace(std::nullopt, frame.width, frame.height, {area}, {area.left + kInitialLeft, kInitialTop}),
              "the designed place");
        check(StartPlace(Point{area.right - 100, area.bottom - 100}, frame.width, frame.height, {area}, topLeft),
              "a saved place near the far corner");
        check(KeepOnArea({area.right - 200, area.top + 300}, frame.width, frame.height, area), "a zoom near the edge");
        for (const Point press : {Point{area.left + 10, area.top + 10}, Point{area.right - 10, area.bottom - 10},
                                  Point{(area.left + area.right) / 2, (area.top + area.bottom) / 2},
                                  Point{area.right - 10, area.top + 10}, Point{area.left + 10, area.bottom - 10}}) {
          const Point corner = tracking::FollowPlacement(press, frame.width, frame.height, area);
          check(corner, "follow placement");
          // Beside the press, not over it, whenever the panel fits on one side of it.
          const bool roomBeside = press.y + 20 + frame.height <= area.bottom || press.y - 40 - frame.height >= area.top ||
                                  press.x + 20 + frame.width <= area.right || press.x - 20 - frame.width >= area.left;
          const bool covers = press.x >= corner.x && press.x < corner.x + frame.width && press.y >= corner.y &&
                              press.y < corner.y + frame.height;
          if (roomBeside) EXPECT_FALSE(covers) << "a press at " << press.x << "," << press.y;
        }
      }
    }
  }
}

// ---- The dwell keys, the tray items and choosing the target without a click

struct AccessPanel : PanelFixture {
  // The user files must be there before Start, which reads them.
  AccessPanel() {
    WriteUserFiles();
    Start();
  }
  // A key that is switched on is shown by a lime background.
  bool KeyShowsOn(ControlId key) { return p()[key].Background() == clLime; }
};

TEST(Access, TheDwellKeyAndTheTrayItemSwitchDwellClickingAndBothShowIt) {
  AccessPanel a;
  EXPECT_FALSE(a.KeyShowsOn(role::kDwellKey));
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  EXPECT_TRUE(SettingsOf(a.p()).dwell);
  EXPECT_TRUE(a.KeyShowsOn(role::kDwellKey));
  EXPECT_TRUE(a.p()[role::kDwellMenuItem].Checked());
  EXPECT_TRUE(access::Sampling(a.p()));

  a.p().Fire(role::kDwellMenuItem.name, EventKind::Click);
  EXPECT_FALSE(SettingsOf(a.p()).dwell);
  EXPECT_FALSE(a.KeyShowsOn(role::kDwellKey));
  EXPECT_FALSE(a.p()[role::kDwellMenuItem].Checked());
  EXPECT_FALSE(access::Sampling(a.p()));

  // A time from the tray: the sampler uses it, one item shows it.
  a.p().Fire(role::kDwellTimeMenuItems[5].name, EventKind::Click);
  EXPECT_EQ(SettingsOf(a.p()).dwellMs, 3000);
  int checked = 0;
  for (ControlId item : role::kDwellTimeMenuItems) checked += a.p()[item].Checked();
  EXPECT_EQ(checked, 1);
  // Dwell clicking on again: a pointer resting on a key clicks after that time, not before.
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  EXPECT_EQ(access::PointerSample(a.p(), 10000, {5, 5}, 11, 0, ""), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 12999, {5, 5}, 11, 0, ""), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 13000, {5, 5}, 11, 0, ""), DwellClick::Left);
}

TEST(Access, TurningDwellOnWithAClickOnItsKeyKeepsItOnWhileThePointerRestsThere) {
  AccessPanel a;
  constexpr std::uintptr_t kDwellKeyTarget = 21;
  // The press goes down with dwell off, the click turns it on, the pointer stays.
  access::RealPress(a.p(), {30, 40}, kDwellKeyTarget);
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  ASSERT_TRUE(SettingsOf(a.p()).dwell);
  for (std::int64_t ms = 0; ms <= 5000; ms += 50)
    if (access::PointerSample(a.p(), ms, {31, 40}, kDwellKeyTarget, 0, "") == DwellClick::Left)
      a.p().Fire(role::kDwellKey.name, EventKind::Click);  // what the view would do with it
  EXPECT_TRUE(SettingsOf(a.p()).dwell);
  // Moved away and back: a dwell on the key turns it off as before.
  access::PointerSample(a.p(), 5100, {90, 40}, 0, 0, "");
  EXPECT_EQ(access::PointerSample(a.p(), 5200, {30, 40}, kDwellKeyTarget, 0, ""), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 6000, {30, 40}, kDwellKeyTarget, 0, ""), DwellClick::Left);
}

// The right toggle lasts for one click: the key goes dark with it, and the next dwell gives a left
// click.
TEST(Access, TheRightKeyMakesTheNextDwellARightClickOnly) {
  AccessPanel a;
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  a.p().Fire(role::kDwellRightKey.name, EventKind::Click);
  EXPECT_TRUE(a.KeyShowsOn(role::kDwellRightKey));
  // The dwell time is the default 800 ms, so a dwell begun at 0 clicks at 800.
  EXPECT_EQ(access::PointerSample(a.p(), 0, {5, 5}, 11, 0, ""), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 800, {5, 5}, 11, 0, ""), DwellClick::Right);
  EXPECT_FALSE(a.KeyShowsOn(role::kDwellRightKey));
  // The new place and target start another dwell at 900, due at 900 + 800 = 1700.
  EXPECT_EQ(access::PointerSample(a.p(), 900, {50, 5}, 12, 0, ""), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 1700, {50, 5}, 12, 0, ""), DwellClick::Left);
}

TEST(Access, ADwellOutsideThePanelChoosesTheTargetOnlyAfterTheChooseKeyAndNeverClicks) {
  AccessPanel a;
  // The panel announces a chosen window by writing its handle, in decimal, into this window's
  // caption. The test reads the caption to see whether a choice was made.
  const WindowHandle signal = a.desktop.FormWindow("mipForm2");
  const WindowHandle notepad = a.desktop.AddWindow("Notepad", "note");
  const WindowHandle edit = a.desktop.AddWindow("Edit", "", notepad);
  // Emptied first, so that any announcement shows.
  a.desktop.window(signal).caption = "";
  a.p().Fire(role::kDwellKey.name, EventKind::Click);

  // Dwell on, no choosing: a dwell over another program does nothing at all.
  EXPECT_EQ(access::PointerSample(a.p(), 0, {700, 700}, 0, edit, "Edit"), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 5000, {700, 700}, 0, edit, "Edit"), DwellClick::None);
  EXPECT_EQ(a.desktop.window(signal).caption, "");

  // The choose key, then a dwell in notepad's edit: announced as a press there announces it.
  a.p().Fire(role::kChooseWindowKey.name, EventKind::Click);
  EXPECT_TRUE(a.KeyShowsOn(role::kChooseWindowKey));
  // From here the log holds only what the choosing itself does, which the checks for key events
  // and activations rely on.
  a.desktop.ClearLog();
  // The pointer has not moved since 5000 ms, yet the choose key makes the dwell start again: 6799
  // is one millisecond short and 6800 announces. The answer is None even then, so the caller has
  // no click to send.
  EXPECT_EQ(access::PointerSample(a.p(), 6000, {700, 700}, 0, edit, "Edit"), DwellClick::None);
  EXPECT_EQ(access::PointerSample(a.p(), 6799, {700, 700}, 0, edit, "Edit"), DwellClick::None);
  EXPECT_EQ(a.desktop.window(signal).caption, "");
  EXPECT_EQ(access::PointerSample(a.p(), 6800, {700, 700}, 0, edit, "Edit"), DwellClick::None);
  EXPECT_EQ(a.desktop.window(signal).caption, text::Decimal(edit));
  EXPECT_FALSE(a.KeyShowsOn(role::kChooseWindowKey));
  EXPECT_EQ(a.KeyEvents(), V{});  // nothing was sent into notepad
  EXPECT_EQ(a.Activations(), std::vector<WindowHandle>{});

  // Choosing with dwell clicking off: the dwell still chooses; a skipped class is not announced.
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  a.p().Fire(role::kChooseWindowKey.name, EventKind::Click);
  // Choosing needs the samples by itself, even with dwell clicking off.
  EXPECT_TRUE(access::Sampling(a.p()));
  const WindowHandle tray = a.desktop.AddWindow("TrayNotifyWnd", "");
  access::PointerSample(a.p(), 10000, {5, 1000}, 0, tray, "TrayNotifyWnd");
  access::PointerSample(a.p(), 10800, {5, 1000}, 0, tray, "TrayNotifyWnd");
  // The caption still names the edit from before, so the skipped class left the earlier choice in
  // place.
  EXPECT_EQ(a.desktop.window(signal).caption, text::Decimal(edit));
  // The dwell on a skipped class still uses up the choosing, and with dwell clicking off nothing
  // needs samples any more.
  EXPECT_FALSE(access::Sampling(a.p()));
}

}  // namespace
}  // namespace ziziz

// ---- The panel's own menu and the pause key

namespace ziziz {
namespace {

struct MenuPanel : PanelFixture {
  MenuPanel() {
    WriteUserFiles();
    Start();
    AnnounceNotepad();
    desktop.ClearLog();
  }
  // A pick in the panel's menu, as a press on the row (the list's focus moves there as it takes it).
  void Pick(std::size_t list, int row) {
    EventArgs press;
    press.row = row;
    p().Fire(p()[role::kPanelMenuLists[list]], EventKind::MouseDown, press);
  }
  // What a command leaves behind: the calls on the desktop, the boxes and questions, the settings
  // file, what the tray's items show.
  std::vector<std::string> Outcome() {
    std::vector<std::string> seen = desktop.Log();
    for (const std::string& m : desktop.Messages()) seen.push_back("message " + m);
    for (const std::string& q : desktop.Questions()) seen.push_back("question " + q);
    seen.push_back("settings " + (files().Exists(kSettingsFile) ? files().Read(kSettingsFile) : "-"));
    for (const auto& control : p().form.Controls())
      if (control->GetKind() == Kind::MenuItem) seen.push_back(control->Name() + (control->Checked() ? " on" : " off"));
    return seen;
  }
};

// The tray menu's commands as the layout has them: every item of the tray's menu but its separators.
std::vector<std::string> TrayCommands() {
  std::vector<std::string> names;
  for (const ControlDesign& design : PanelLayout())
    if (design.kind == Kind::MenuItem && design.parent == role::kTrayMenu.name && design.text != "-")
      names.push_back(design.name);
  return names;
}

TEST(PanelMenu, EveryTrayCommandIsARowThatDoesWhatTheTrayItemDoes) {
  const std::vector<std::string> commands = TrayCommands();
  ASSERT_GE(commands.size(), 18u);
  MenuPanel listed;
  const auto rows = access::PanelMenuRows(listed.p());
  ASSERT_EQ(rows.size(), 2u);
  std::vector<std::string> inRows;
  for (std::size_t list = 0; list < rows.size(); ++list)
    for (std::size_t row = 0; row < rows[list].size(); ++row) {
      if (rows[list][row].item.empty()) continue;
      inRows.push_back(rows[list][row].item);
      EXPECT_EQ(rows[list][row].caption, listed.p().form[rows[list][row].item].Text());
    }
  EXPECT_EQ(inRows, commands);  // each once, in the tray's order
  EXPECT_EQ(rows[1].back().caption, access::kCloseMenuRow);
  // Every row in sight without the scroll bar, which neither dwell nor scanning can use, at every
  // zoom on the usual screens.
  for (std::size_t list = 0; list < rows.size(); ++list) {
    const ControlDesign& design = listed.p()[role::kPanelMenuLists[list]].Design();
    for (const int dpi : {96, 120, 144, 168, 192})
      for (const int zoom : kZoomChoices) {
        const Scale scale(dpi, zoom);
        EXPECT_LE(static_cast<int>(rows[list].size()),
                  ListRowsInSight(scale.Px(design.place.height) - kClientEdge, scale.Px(design.itemHeight)))
            << role::kPanelMenuLists[list].name << " at " << dpi << " dpi, " << zoom << "%";
      }
  }

  for (std::size_t list = 0; list < rows.size(); ++list)
    for (std::size_t row = 0; row < rows[list].size(); ++row) {
      const std::string item = rows[list][row].item;
      if (item.empty()) continue;
      SCOPED_TRACE(item);
      // From the start's state, and where the start's choice is the command's own (the zoom and
      // dwell time in use), from other choices, so that it does something to compare.
      bool changed = false;
      for (const bool otherChoices : {false, true}) {
        MenuPanel tray, menu;
        if (otherChoices)
          for (MenuPanel* panel : {&tray, &menu}) {
            panel->p().Fire(role::kZoomMenuItems[4].name, EventKind::Click);
            panel->p().Fire(role::kDwellTimeMenuItems[4].name, EventKind::Click);
            panel->desktop.ClearLog();
          }
        const std::vector<std::string> before = tray.Outcome();
        tray.p().Fire(item, EventKind::Click);
        menu.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
        ASSERT_TRUE(access::PanelMenuOpen(menu.p()));
        menu.Pick(list, static_cast<int>(row));
        EXPECT_EQ(menu.Outcome(), tray.Outcome());
        changed |= tray.Outcome() != before;
      }
      EXPECT_TRUE(changed);
    }
}

TEST(PanelMenu, ItsKeyOpensItsRowsShowTheCheckMarksAndTheCloseRowClosesIt) {
  MenuPanel m;
  EXPECT_FALSE(m.p()[role::kPanelMenuLists[0]].Visible());
  m.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
  for (ControlId list : role::kPanelMenuLists) EXPECT_TRUE(m.p()[list].Visible());
  const auto rows = access::PanelMenuRows(m.p());
  auto shown = [&](std::string_view item) {
    for (std::size_t list = 0; list < rows.size(); ++list)
      for (std::size_t row = 0; row < rows[list].size(); ++row)
        if (rows[list][row].item == item) return m.p()[role::kPanelMenuLists[list]].Items()[row];
    return std::string("(none)");
  };
  EXPECT_EQ(shown(role::kZoomMenuItems[0].name), "√大小 100%");
  EXPECT_EQ(shown(role::kZoomMenuItems[3].name), "  大小 200%");
  // A pick keeps the menu open with the new marks; the close row closes it.
  for (std::size_t list = 0; list < rows.size(); ++list)
    for (std::size_t row = 0; row < rows[list].size(); ++row)
      if (rows[list][row].item == role::kZoomMenuItems[3].name) m.Pick(list, static_cast<int>(row));
  EXPECT_EQ(SettingsOf(m.p()).zoom, 200);
  EXPECT_EQ(shown(role::kZoomMenuItems[0].name), "  大小 100%");
  EXPECT_EQ(shown(role::kZoomMenuItems[3].name), "√大小 200%");
  EXPECT_TRUE(access::PanelMenuOpen(m.p()));
  m.Pick(1, static_cast<int>(rows[1].size()) - 1);
  for (ControlId list : role::kPanelMenuLists) EXPECT_FALSE(m.p()[list].Visible());
  // A press below the last row (no row) does nothing.
  m.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
  m.Pick(0, -1);
  EXPECT_TRUE(access::PanelMenuOpen(m.p()));
  m.p().Fire(role::kPanelMenuKey.name, EventKind::Click);
  EXPECT_FALSE(access::PanelMenuOpen(m.p()));
}

TEST(Access, ThePauseKeyHoldsDwellBackUntilADwellOnItLetsItGoOn) {
  AccessPanel a;
  constexpr std::uintptr_t kKey = 5, kPause = 9;
  const std::string key = "l6", pause(role::kDwellPauseKey.name);
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  // What the view does with each sample: names the target through the pause, clicks what comes back.
  std::int64_t ms = 0;
  auto rest = [&](std::uintptr_t target, const std::string& control, Point at) {
    int clicks = 0;
    for (const std::int64_t end = ms + 2000; ms < end; ms += 50)
      if (access::PointerSample(a.p(), ms, at, access::DwellTarget(a.p(), target, control), 0, "") == DwellClick::Left) {
        ++clicks;
        a.p().Fire(control, EventKind::Click);
      }
    return clicks;
  };
  EXPECT_EQ(rest(kPause, pause, {40, 80}), 1);
  EXPECT_TRUE(a.KeyShowsOn(role::kDwellPauseKey));
  EXPECT_EQ(rest(kKey, key, {100, 120}), 0);
  EXPECT_EQ(rest(kPause, pause, {40, 80}), 1);
  EXPECT_FALSE(a.KeyShowsOn(role::kDwellPauseKey));
  EXPECT_EQ(rest(kKey, key, {100, 120}), 1);

  // Dwell clicking turned off ends a pause; with it off the pause key pauses nothing.
  a.p().Fire(role::kDwellPauseKey.name, EventKind::Click);
  EXPECT_EQ(access::DwellTarget(a.p(), kKey, key), 0u);
  a.p().Fire(role::kDwellKey.name, EventKind::Click);
  EXPECT_EQ(access::DwellTarget(a.p(), kKey, key), kKey);
  a.p().Fire(role::kDwellPauseKey.name, EventKind::Click);
  EXPECT_FALSE(a.KeyShowsOn(role::kDwellPauseKey));
}

}  // namespace
}  // namespace ziziz
