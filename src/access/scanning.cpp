#include "access/scanning.h"

#include <algorithm>
#include <cstdio>

#include "access/access.h"
#include "access/panel_menu.h"
#include "access/state.h"
#include "layout/layout.h"
#include "layout/roles.h"
#include "library/prediction.h"
#include "panel/settings.h"
#include "tracking/tracking.h"

namespace ziziz::access {
namespace {

// A band of targets across the panel: their middles at most this far apart, top to bottom.
constexpr int kBandSlack = 8;
// The rows of the lists a scan offers: those a list of the panel shows without scrolling.
constexpr int kListRowPixels = 13;

const Control* ParentOf(Panel& panel, const Control& control) {
  if (control.GetKind() == Kind::Form) return nullptr;
  return panel.form.Find(control.Design().parent);
}

// Shown, with every parent, and its middle inside the panel's client area; its place there.
// The form's client area grows down by the prediction strip while the strip shows.
int ClientHeight(Panel& panel) {
  int height = kClientHeight;
  for (ControlId id : role::kPredictionStrip) {
    const Control& grid = panel[id];
    if (grid.Visible()) height = std::max(height, grid.Design().place.top + grid.Design().place.height);
  }
  return height;
}

bool ShownAt(Panel& panel, const Control& control, Place& place) {
  place = control.Design().place;
  for (const Control* c = &control; c && c->GetKind() != Kind::Form; c = ParentOf(panel, *c)) {
    if (!c->Visible()) return false;
    if (c != &control) {
      place.left += c->Design().place.left;
      place.top += c->Design().place.top;
    }
  }
  const int midX = place.left + place.width / 2, midY = place.top + place.height / 2;
  return place.width > 0 && place.height > 0 && midX >= 0 && midY >= 0 && midX < kClientWidth &&
         midY < ClientHeight(panel);
}

bool Inside(const Place& place, int x, int y) {
  return x >= place.left && y >= place.top && x < place.left + place.width && y < place.top + place.height;
}

struct Target {
  const Control* control;
  Place place;
};

ScanRow ListRow(const Control& list, const Place& place) {
  ScanRow row;
  const int shown = std::max(place.height / kListRowPixels, 1);
  for (int i = 0; i < static_cast<int>(list.Items().size()) && i < shown; ++i) row.push_back({list.Name(), i});
  return row;
}

bool IsKey(std::string_view name) {
  for (ControlId key : role::kKeys)
    if (key.name == name) return true;
  for (ControlId tip : role::kTips)
    if (tip.name == name) return true;
  return false;
}

bool IsMenuList(std::string_view name) {
  for (ControlId list : role::kPanelMenuLists)
    if (list.name == name) return true;
  return false;
}

std::string Seconds(int ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", ms / 1000.0);
  return text;
}

// The step switch of two-switch mode: the key beside the chosen one.
int StepKeyOf(int pickKey) {
  for (std::size_t i = 0; i < role::kScanKeyChoices.size(); ++i)
    if (role::kScanKeyChoices[i] == pickKey) return role::kScanKeyChoices[i ^ 1];
  return 0;
}

void ShowScan(Panel& panel) {
  const PanelSettings& settings = SettingsOf(panel);
  panel[role::kScanMenuItem].SetChecked(settings.scan);
  panel[role::kTwoSwitchMenuItem].SetChecked(settings.scanTwo);
  std::string key = "F12";
  for (std::size_t i = 0; i < role::kScanKeyChoices.size(); ++i)
    if (role::kScanKeyChoices[i] == settings.scanKey) key = std::string(role::kScanKeyNames[i]);
  panel[role::kScanKeyMenuItem].SetText("扫描键 " + key);
  panel[role::kScanTimeMenuItem].SetText("扫描间隔 " + Seconds(settings.scanMs) + " 秒");
}

void UpdateScanner(Panel& panel) {
  State& state = StateOf(panel);
  const PanelSettings& settings = SettingsOf(panel);
  Scanner& scan = state.Scan;
  scan.SetIntervalMs(settings.scanMs);
  scan.SetTwoSwitch(settings.scanTwo);
  if (settings.scan) scan.SetRows(ScanRows(panel));
  scan.SetOn(settings.scan, panel.desktop.app.NowMs());
  if (SwitchService* switches = panel.desktop.switches) {
    std::vector<int> keys;
    if (settings.scan) {
      keys.push_back(settings.scanKey);
      if (settings.scanTwo) keys.push_back(StepKeyOf(settings.scanKey));
    }
    Panel* owner = &panel;
    switches->TakeKeys(keys, [owner](int virtualKey) { SwitchPressed(*owner, virtualKey); });
  }
  ShowScan(panel);
}

// While a window is chosen: the title of the one the highlight is on, on the trace line.
void ShowChoice(Panel& panel) {
  const State& state = StateOf(panel);
  if (!state.ChoosingWindow || !state.Scan.On()) return;
  const std::vector<ScanItem> lit = state.Scan.Highlighted();
  if (lit.size() == 1 && lit[0].control.empty() && static_cast<std::size_t>(lit[0].row) < state.ScanWindows.size())
    panel[role::kTraceLine].SetText("选窗：" + state.ScanWindows[static_cast<std::size_t>(lit[0].row)].title);
  else
    panel[role::kTraceLine].SetText("选窗");
}

void Save(Panel& panel) {
  SaveSettings(panel);
  UpdateScanner(panel);
}

}  // namespace

bool Clickable(const Control& control) {
  switch (control.GetKind()) {
    case Kind::Button: case Kind::CheckBox: case Kind::RadioButton: case Kind::ListBox: case Kind::DataGrid:
    case Kind::Memo:
      return control.Enabled();
    default:
      break;
  }
  if (!control.Enabled() || control.Name() == role::kBackground.name) return false;
  for (const Binding& binding : control.Design().events)
    if (binding.event == EventKind::Click || binding.event == EventKind::MouseDown ||
        binding.event == EventKind::DblClick)
      return true;
  return false;
}

std::vector<ScanRow> ScanRows(Panel& panel) {
  const State& state = StateOf(panel);
  if (state.ScanBoxButtons > 0) {
    ScanRow buttons;
    for (int i = 0; i < state.ScanBoxButtons; ++i) buttons.push_back({kBoxButtons, i});
    return {buttons};
  }
  if (state.ChoosingWindow && state.Scan.On()) {
    ScanRow choice;
    for (std::size_t i = 0; i < state.ScanWindows.size(); ++i) choice.push_back({"", static_cast<int>(i)});
    choice.push_back({std::string(role::kChooseWindowKey.name), -1});
    return {choice};
  }
  const bool menuOpen = PanelMenuOpen(panel);
  std::vector<ScanRow> rows;
  if (menuOpen)
    for (ControlId list : role::kPanelMenuLists) {
      Place place;
      const Control& control = panel[list];
      if (ShownAt(panel, control, place) && !control.Items().empty()) rows.push_back(ListRow(control, place));
    }

  // The phrase grid's rows in sight, and the prediction strip's (a row for each of its grids).
  auto gridRows = [&panel](ControlId id, int limit) {
    ScanRow row;
    Place place;
    const Control& control = panel[id];
    if (RowSource* source = control.Rows(); source && ShownAt(panel, control, place))
      for (int i = 0; i < source->RowCount() && i < limit; ++i) row.push_back({std::string(id.name), i});
    return row;
  };
  const int gridLimit = std::min(library::ShownRows(panel), library::PhraseGridVisibleRows());
  const ScanRow grid = gridRows(role::kPhraseGrid, gridLimit);
  std::vector<ScanRow> strip;
  const int stripLimit = library::PredictionStripRows() / static_cast<int>(role::kPredictionStrip.size());
  if (library::ShownRows(panel) > library::PhraseGridVisibleRows())
    for (ControlId id : role::kPredictionStrip)
      if (ScanRow row = gridRows(id, stripLimit); !row.empty()) strip.push_back(std::move(row));
  const bool gridFirst = !grid.empty() && library::PredictionOn(panel);
  if (gridFirst) rows.push_back(grid);
  if (!menuOpen)
    for (int first : {0, 10, 20}) {
      ScanRow keys;
      for (int i = first; i < first + 10 && i < role::kKeyCount; ++i) {
        Place place;
        const Control& key = panel[role::kKeys[static_cast<std::size_t>(i)]];
        if (ShownAt(panel, key, place) && Clickable(key)) keys.push_back({key.Name(), -1});
      }
      if (!keys.empty()) rows.push_back(std::move(keys));
    }
  if (!gridFirst && !grid.empty()) rows.push_back(grid);

  // Everything else the panel shows that a press answers, and is not covered by another control.
  std::vector<Target> shown;
  for (const auto& control : panel.form.Controls()) {
    if (control->GetKind() == Kind::Form || IsComponent(control->GetKind()) || control->GetKind() == Kind::MenuItem)
      continue;
    Place place;
    if (ShownAt(panel, *control, place)) shown.push_back({control.get(), place});
  }
  std::vector<Target> others, lists;
  for (const Target& t : shown) {
    const Control& c = *t.control;
    if (!Clickable(c) || IsKey(c.Name()) || IsMenuList(c.Name()) || c.GetKind() == Kind::DataGrid) continue;
    const int midX = t.place.left + t.place.width / 2, midY = t.place.top + t.place.height / 2;
    if (menuOpen) {
      Place menu;
      bool under = false;
      for (ControlId list : role::kPanelMenuLists)
        if (ShownAt(panel, panel[list], menu) && Inside(menu, midX, midY)) under = true;
      if (under) continue;
    }
    // Covered: a window of the same parent over its middle (windows lie above what their parent
    // paints), or a later sibling of its own sort.
    bool covered = false;
    for (const Target& o : shown) {
      if (o.control == t.control || o.control->Design().parent != c.Design().parent) continue;
      const bool above = IsWindowed(o.control->GetKind()) == IsWindowed(c.GetKind())
                             ? o.control->Design().order > c.Design().order
                             : IsWindowed(o.control->GetKind());
      if (above && Inside(o.place, midX, midY)) covered = true;
    }
    if (covered) continue;
    (c.GetKind() == Kind::ListBox ? lists : others).push_back(t);
  }
  auto mid = [](const Target& t) { return t.place.top + t.place.height / 2; };
  std::stable_sort(others.begin(), others.end(), [&](const Target& a, const Target& b) {
    return mid(a) != mid(b) ? mid(a) < mid(b) : a.place.left < b.place.left;
  });
  for (std::size_t i = 0; i < others.size();) {
    std::size_t end = i;
    while (end < others.size() && mid(others[end]) - mid(others[i]) <= kBandSlack) ++end;
    std::vector<Target> band(others.begin() + static_cast<long>(i), others.begin() + static_cast<long>(end));
    std::stable_sort(band.begin(), band.end(), [](const Target& a, const Target& b) { return a.place.left < b.place.left; });
    ScanRow row;
    for (const Target& t : band) row.push_back({t.control->Name(), -1});
    rows.push_back(std::move(row));
    i = end;
  }
  for (const Target& t : lists) {
    ScanRow row = ListRow(*t.control, t.place);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  // The strip's rows (the 12th and after) last: the rows before them are wanted more often.
  rows.insert(rows.end(), strip.begin(), strip.end());
  // 右 comes before most of the grid's descents: a row of its own right after the first row (while
  // the keys are scanned).
  const ScanItem rightKey{std::string(role::kDwellRightKey.name), -1};
  for (std::size_t r = 0; r < rows.size() && !menuOpen; ++r) {
    const auto found = std::find(rows[r].begin(), rows[r].end(), rightKey);
    if (found == rows[r].end()) continue;
    rows[r].erase(found);
    if (rows[r].empty()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
    rows.insert(rows.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(rows.size())), ScanRow{rightKey});
    break;
  }
  return rows;
}

void SetScan(Panel& panel, bool on) {
  SettingsOf(panel).scan = on;
  Save(panel);
}

void SetScanTime(Panel& panel, int ms) {
  if (std::find(role::kScanTimeChoicesMs.begin(), role::kScanTimeChoicesMs.end(), ms) == role::kScanTimeChoicesMs.end())
    return;
  SettingsOf(panel).scanMs = ms;
  Save(panel);
}

void SetScanKey(Panel& panel, int virtualKey) {
  if (!StepKeyOf(virtualKey)) return;
  SettingsOf(panel).scanKey = virtualKey;
  Save(panel);
}

void SetTwoSwitch(Panel& panel, bool on) {
  SettingsOf(panel).scanTwo = on;
  Save(panel);
}

bool Scanning(Panel& panel) { return StateOf(panel).Scan.On(); }

bool ScanTick(Panel& panel, std::int64_t nowMs) {
  Scanner& scan = StateOf(panel).Scan;
  if (!scan.On()) return false;
  scan.SetRows(ScanRows(panel));
  const bool moved = scan.Tick(nowMs);
  if (moved) ShowChoice(panel);
  return moved;
}

void SetScanBox(Panel& panel, int buttons) {
  State& state = StateOf(panel);
  if (state.ScanBoxButtons == buttons) return;
  state.ScanBoxButtons = std::max(buttons, 0);
  // A box came or went: the scan starts again at the first row.
  if (state.Scan.On()) {
    state.Scan.SetOn(false, 0);
    state.Scan.SetRows(ScanRows(panel));
    state.Scan.SetOn(true, panel.desktop.app.NowMs());
  }
}

void BeginScanChoice(Panel& panel) {
  State& state = StateOf(panel);
  state.ScanWindows = panel.desktop.windows.ChoosableWindows(kMaxChoosableWindows);
  state.Scan.SetRows(ScanRows(panel));
  ShowChoice(panel);
}

void SwitchPressed(Panel& panel, int virtualKey) {
  State& state = StateOf(panel);
  const PanelSettings& settings = SettingsOf(panel);
  if (!state.Scan.On()) return;
  const std::int64_t now = panel.desktop.app.NowMs();
  state.Scan.SetRows(ScanRows(panel));
  state.Scan.Tick(now);
  std::optional<ScanItem> picked;
  if (virtualKey == settings.scanKey) picked = state.Scan.Press(now, ScanSwitch::Pick);
  else if (settings.scanTwo && virtualKey == StepKeyOf(settings.scanKey)) state.Scan.Press(now, ScanSwitch::Step);
  if (!picked) {
    ShowChoice(panel);
    return;
  }
  if (picked->control.empty()) {
    // A window chosen: announced as a press in it would announce it; nothing goes into it.
    if (static_cast<std::size_t>(picked->row) < state.ScanWindows.size()) {
      const ChoosableWindow chosen = state.ScanWindows[static_cast<std::size_t>(picked->row)];
      tracking::AnnounceChosenWindow(panel, chosen.window, chosen.className);
    }
    if (state.ChoosingWindow) ToggleChooseWindow(panel);
    state.Scan.SetRows(ScanRows(panel));
    return;
  }
  if (picked->control == kBoxButtons) {
    // The box's button: the view answers the box with it (no right click there).
    if (state.ScanClick) state.ScanClick(*picked, false);
    return;
  }
  // The right key's arming, as for a dwell: this one click is a right click.
  const bool right = state.Dwell.RightNext() && picked->control != role::kDwellRightKey.name;
  if (right) ToggleRightNext(panel);
  if (state.ScanClick) state.ScanClick(*picked, right);
  else ClickItem(panel, *picked, right);
  if (state.Scan.On()) state.Scan.SetRows(ScanRows(panel));
}

std::vector<ScanItem> ScanHighlight(Panel& panel) {
  Scanner& scan = StateOf(panel).Scan;
  if (scan.On()) scan.SetRows(ScanRows(panel));
  return scan.Highlighted();
}

void SetScanClicker(Panel& panel, ScanClicker clicker) { StateOf(panel).ScanClick = std::move(clicker); }

void ClickItem(Panel& panel, const ScanItem& item, bool right) {
  Control* control = panel.form.Find(item.control);
  if (!control) return;
  EventArgs args;
  args.button = right ? MouseButton::Right : MouseButton::Left;
  args.x = control->Design().place.width / 2;
  args.y = control->Design().place.height / 2;
  switch (control->GetKind()) {
    case Kind::DataGrid:
      if (RowSource* rows = control->Rows(); rows && !right && item.row >= 0 && item.row < rows->RowCount()) {
        args.row = item.row;
        panel.Fire(*control, EventKind::CellClick, args);
      }
      return;
    case Kind::ListBox:
      // The press selects the item (Control::TakeEvent), as a click on it does.
      if (item.row >= 0 && static_cast<std::size_t>(item.row) < control->Items().size()) args.row = item.row;
      panel.Fire(*control, EventKind::MouseDown, args);
      return;
    default:
      break;
  }
  panel.Fire(*control, EventKind::MouseDown, args);
  if (!right) panel.Fire(*control, EventKind::Click);  // a box checks itself as it takes the click
}

void ApplyScanSettings(Panel& panel) { UpdateScanner(panel); }

void RegisterScanHandlers(HandlerTable& table) {
  table.Add("Scan1Click", "access::SetScan",
            [](Panel& panel, Control&, EventArgs&) { SetScan(panel, !SettingsOf(panel).scan); });
  table.Add("ScanTwo1Click", "access::SetTwoSwitch",
            [](Panel& panel, Control&, EventArgs&) { SetTwoSwitch(panel, !SettingsOf(panel).scanTwo); });
  table.Add("ScanKey1Click", "access::SetScanKey", [](Panel& panel, Control&, EventArgs&) {
    const auto& keys = role::kScanKeyChoices;
    const auto at = std::find(keys.begin(), keys.end(), SettingsOf(panel).scanKey);
    SetScanKey(panel, at == keys.end() || at + 1 == keys.end() ? keys.front() : *(at + 1));
  });
  table.Add("ScanTime1Click", "access::SetScanTime", [](Panel& panel, Control&, EventArgs&) {
    const auto& times = role::kScanTimeChoicesMs;
    const auto at = std::find(times.begin(), times.end(), SettingsOf(panel).scanMs);
    SetScanTime(panel, at == times.end() || at + 1 == times.end() ? times.front() : *(at + 1));
  });
}

}  // namespace ziziz::access
