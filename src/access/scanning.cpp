#include "access/scanning.h"

#include <algorithm>
#include <cstdio>

#include "access/access.h"
#include "access/panel_menu.h"
#include "access/state.h"
#include "layout/layout.h"
#include "layout/rows.h"
#include "layout/roles.h"
#include "library/prediction.h"
#include "panel/settings.h"
#include "tracking/tracking.h"
#include "tray/panel_tray.h"

namespace ziziz::access {
namespace {

// A band of targets across the panel: their middles at most this far apart, top to bottom.
constexpr int kBandSlack = 8;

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

// The rows of a list a scan offers: those it shows without scrolling.
ScanRow ListRow(const Control& list, const Place& place) {
  ScanRow row;
  const int shown = ListRowsInSight(place.height, list.Design().itemHeight);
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

std::string KeyName(int key) {
  for (std::size_t i = 0; i < role::kScanKeyChoices.size(); ++i)
    if (role::kScanKeyChoices[i] == key) return std::string(role::kScanKeyNames[i]);
  return "F12";
}

// The switches a setup takes: the pick switch, and in two-switch mode its step partner.
std::vector<int> SwitchesOf(int key, bool two) {
  std::vector<int> keys{key};
  if (two) keys.push_back(StepKeyOf(key));
  return keys;
}

// A setup as the trace line names it: "F12", or with two switches the pick's and the step's, "F12、F11".
std::string SetupName(int key, bool two) { return two ? KeyName(key) + "、" + KeyName(StepKeyOf(key)) : KeyName(key); }

// The setup the menu shows: the one chosen last, proven or not.
int ChosenKey(Panel& panel) {
  const auto& pending = StateOf(panel).PendingSwitch;
  return pending ? pending->key : SettingsOf(panel).scanKey;
}
bool ChosenTwo(Panel& panel) {
  const auto& pending = StateOf(panel).PendingSwitch;
  return pending ? pending->two : SettingsOf(panel).scanTwo;
}

void ShowScan(Panel& panel) {
  const PanelSettings& settings = SettingsOf(panel);
  panel[role::kScanMenuItem].SetChecked(settings.scan);
  panel[role::kTwoSwitchMenuItem].SetChecked(ChosenTwo(panel));
  panel[role::kScanKeyMenuItem].SetText("扫描键 " + KeyName(ChosenKey(panel)));
  panel[role::kScanTimeMenuItem].SetText("扫描间隔 " + Seconds(settings.scanMs) + " 秒");
  RefreshPanelMenu(panel);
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
      keys = SwitchesOf(settings.scanKey, settings.scanTwo);
      // A new setup not yet proven: its switches are taken beside the old ones.
      if (const auto& pending = state.PendingSwitch)
        for (int key : SwitchesOf(pending->key, pending->two))
          if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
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

// The trace line shows about seven characters: what it says of the switch is a two-character word
// and the key's name, nothing after it.
void Say(Panel& panel, const std::string& text) { panel[role::kTraceLine].SetText(text); }

// A new setup waits: the trace line asks for its next switch not yet pressed, one at a time.
void AskForPress(Panel& panel) { Say(panel, "试按" + KeyName(StateOf(panel).PendingSwitch->unpressed.front())); }

// The new setup proven: it is the switch from now on, and kept.
void ConfirmSwitch(Panel& panel) {
  State& state = StateOf(panel);
  PanelSettings& settings = SettingsOf(panel);
  settings.scanKey = state.PendingSwitch->key;
  settings.scanTwo = state.PendingSwitch->two;
  state.PendingSwitch.reset();
  Save(panel);
  Say(panel, "换成" + SetupName(settings.scanKey, settings.scanTwo));
}

// The time is up with the new setup not proven: the old one stays, alone.
void ExpireSwitchChange(Panel& panel, std::int64_t nowMs) {
  State& state = StateOf(panel);
  if (!state.PendingSwitch || nowMs < state.PendingSwitch->untilMs) return;
  state.PendingSwitch.reset();
  UpdateScanner(panel);
  const PanelSettings& settings = SettingsOf(panel);
  Say(panel, "仍用" + SetupName(settings.scanKey, settings.scanTwo));
}

// A new setup chosen. With scanning off it is taken at once. With scanning on the user may depend on
// the old switch: the new setup's switches it does not share are taken beside it, and the change
// holds only once each of them has been pressed within kSwitchConfirmMs. Meanwhile the old switch
// works as before (and the new setup's presses do nothing else).
void ChangeSwitch(Panel& panel, int key, bool two) {
  State& state = StateOf(panel);
  PanelSettings& settings = SettingsOf(panel);
  const bool had = state.PendingSwitch.has_value();
  state.PendingSwitch.reset();
  if (!settings.scan) {
    settings.scanKey = key;
    settings.scanTwo = two;
    Save(panel);
    return;
  }
  if (key == settings.scanKey && two == settings.scanTwo) {
    // Back to the setup in use: nothing to prove.
    UpdateScanner(panel);
    if (had) Say(panel, "仍用" + SetupName(key, two));
    return;
  }
  const std::vector<int> old = SwitchesOf(settings.scanKey, settings.scanTwo);
  State::SwitchChange change{key, two, panel.desktop.app.NowMs() + kSwitchConfirmMs, {}};
  for (int k : SwitchesOf(key, two))
    if (std::find(old.begin(), old.end(), k) == old.end()) change.unpressed.push_back(k);
  if (change.unpressed.empty()) {
    // The same switches in other roles (two-switch mode's pick and step swapped, or two-switch mode
    // off): every one of them works already.
    state.PendingSwitch = change;
    ConfirmSwitch(panel);
    return;
  }
  state.PendingSwitch = change;
  UpdateScanner(panel);
  AskForPress(panel);
}

// A press while a new setup waits: true when it was one of the new switches (it proves that one,
// and does nothing else).
bool ProvePress(Panel& panel, int virtualKey) {
  State& state = StateOf(panel);
  ExpireSwitchChange(panel, panel.desktop.app.NowMs());
  if (!state.PendingSwitch) return false;
  std::vector<int>& unpressed = state.PendingSwitch->unpressed;
  const auto found = std::find(unpressed.begin(), unpressed.end(), virtualKey);
  if (found == unpressed.end()) return false;
  unpressed.erase(found);
  if (unpressed.empty()) ConfirmSwitch(panel);
  else AskForPress(panel);
  return true;
}

// The panel out of sight (minimised, or hidden by a double press or the tray): a press of the switch
// brings it back and does nothing else, so that a user who scans is never left without it.
bool BringBack(Panel& panel) {
  const WindowHandle app = panel.ApplicationWindow();
  const bool iconic = app && panel.desktop.activation.IsIconic(app);
  if (panel.form.Self().Visible() && !iconic) return false;
  if (iconic) panel.desktop.activation.ShowWindow(app, win::SW_SHOWNORMAL);
  tray::RestorePanel(panel);
  return true;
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
    for (int i = state.ScanBoxButtons - 1; i >= 0; --i) buttons.push_back({kBoxButtons, i});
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

  // The phrase grid's rows in sight, and the prediction strip's (a row for each of its grids); a
  // row's end cell after it.
  auto gridRows = [&panel](ControlId id, int limit) {
    ScanRow row;
    Place place;
    const Control& control = panel[id];
    if (RowSource* source = control.Rows(); source && ShownAt(panel, control, place))
      for (int i = 0; i < source->RowCount() && i < limit; ++i) {
        row.push_back({std::string(id.name), i});
        if (!source->RowEnd(i).empty()) row.push_back({std::string(id.name), i, 1});
      }
    return row;
  };
  const int gridLimit = std::min(library::ShownRows(panel), library::PhraseGridVisibleRows(panel));
  const ScanRow grid = gridRows(role::kPhraseGrid, gridLimit);
  std::vector<ScanRow> strip;
  const int stripLimit = library::PredictionStripRows() / static_cast<int>(role::kPredictionStrip.size());
  if (library::ShownRows(panel) > library::PhraseGridVisibleRows(panel))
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
  // Off: nothing is taken, and a new setup not yet proven is given up (the old one is kept).
  if (!on) StateOf(panel).PendingSwitch.reset();
  SettingsOf(panel).scan = on;
  Save(panel);
}

bool MayEndScanning(Panel& panel, const char* question) {
  return !Scanning(panel) || panel.desktop.feedback.Ask(question);
}

void ToggleScan(Panel& panel) {
  if (!SettingsOf(panel).scan) SetScan(panel, true);
  else if (MayEndScanning(panel, kStopScanQuestion)) SetScan(panel, false);
}

void SetScanTime(Panel& panel, int ms) {
  if (std::find(role::kScanTimeChoicesMs.begin(), role::kScanTimeChoicesMs.end(), ms) == role::kScanTimeChoicesMs.end())
    return;
  SettingsOf(panel).scanMs = ms;
  Save(panel);
}

void SetScanKey(Panel& panel, int virtualKey) {
  if (!StepKeyOf(virtualKey)) return;
  ChangeSwitch(panel, virtualKey, ChosenTwo(panel));
}

void SetTwoSwitch(Panel& panel, bool on) { ChangeSwitch(panel, ChosenKey(panel), on); }

bool Scanning(Panel& panel) { return StateOf(panel).Scan.On(); }

bool ScanTick(Panel& panel, std::int64_t nowMs) {
  Scanner& scan = StateOf(panel).Scan;
  if (!scan.On()) return false;
  ExpireSwitchChange(panel, nowMs);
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
  if (!state.Scan.On() || ProvePress(panel, virtualKey)) return;
  const std::int64_t now = panel.desktop.app.NowMs();
  if (BringBack(panel)) {
    state.Scan.SetRows(ScanRows(panel));
    state.Scan.Restart(now);
    return;
  }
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
        args.column = item.column;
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
  table.Add("Scan1Click", "access::ToggleScan", [](Panel& panel, Control&, EventArgs&) { ToggleScan(panel); });
  table.Add("ScanTwo1Click", "access::SetTwoSwitch",
            [](Panel& panel, Control&, EventArgs&) { SetTwoSwitch(panel, !ChosenTwo(panel)); });
  table.Add("ScanKey1Click", "access::SetScanKey", [](Panel& panel, Control&, EventArgs&) {
    const auto& keys = role::kScanKeyChoices;
    const auto at = std::find(keys.begin(), keys.end(), ChosenKey(panel));
    SetScanKey(panel, at == keys.end() || at + 1 == keys.end() ? keys.front() : *(at + 1));
  });
  table.Add("ScanTime1Click", "access::SetScanTime", [](Panel& panel, Control&, EventArgs&) {
    const auto& times = role::kScanTimeChoicesMs;
    const auto at = std::find(times.begin(), times.end(), SettingsOf(panel).scanMs);
    SetScanTime(panel, at == times.end() || at + 1 == times.end() ? times.front() : *(at + 1));
  });
}

}  // namespace ziziz::access
