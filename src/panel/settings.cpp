#include "panel/settings.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "layout/roles.h"
#include "panel/panel.h"

namespace ziziz {
namespace {

struct SettingsState {
  PanelSettings settings;
  bool damagedKeptAside = true;  // false while a damaged file is still only where it was
  // Set by a failed save and cleared by a good one, so a run of failures puts one message on the
  // trace line, not one per change.
  bool failureTold = false;
};

SettingsState& StateOf(Panel& panel) { return panel.Get<SettingsState>(); }

// The whole text has to be one int: "-5" gives -5, while "", "12a", "+5" and a number too large
// for int give none.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Takes one line of the file into settings (and the place's halves into x and y): why it cannot,
// when it cannot (its setting then keeps what it had).
std::optional<std::string> TakeLine(std::string_view line, PanelSettings& settings,
                                    std::set<std::string, std::less<>>& seen, std::optional<int>& x,
                                    std::optional<int>& y) {
  line = Trimmed(line);
  if (line.empty() || line.front() == '#' || line.front() == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::string("不是“名=值”");
  const std::string_view key = Trimmed(line.substr(0, equals));
  const std::string_view text = Trimmed(line.substr(equals + 1));
  if (!seen.emplace(key).second) return std::string("重复了 " + std::string(key));
  const std::optional<int> value = Number(text);
  const bool known =
      key == "x" || key == "y" || key == "zoom" || key == "dwell" || key == "dwell_ms" || key == "predict" ||
                     key == "direct" || key == "scan" || key == "scan_ms" || key == "scan_key" || key == "scan_two";
  if (!known) {
    settings.unknown.emplace_back(line);
    return std::nullopt;
  }
  if (!value) return std::string("的值不是数：" + std::string(text));
  if (key == "x") x = value;
  if (key == "y") y = value;
  if (key == "zoom") {
    if (!IsZoomChoice(*value)) return std::string("的缩放比例不在 100、125、150、200、250、300 之中");
    settings.zoom = *value;
  }
  if (key == "dwell") {
    if (*value != 0 && *value != 1) return std::string("的悬停点击开关不是 0 或 1");
    settings.dwell = *value == 1;
  }
  if (key == "predict") {
    if (*value != 0 && *value != 1) return std::string("的预测开关不是 0 或 1");
    settings.predict = *value == 1;
  }
  if (key == "direct") {
    if (*value != 0 && *value != 1) return std::string("的直接输入开关不是 0 或 1");
    settings.direct = *value == 1;
  }
  if (key == "scan" || key == "scan_two") {
    if (*value != 0 && *value != 1) return std::string("的扫描开关不是 0 或 1");
    (key == "scan" ? settings.scan : settings.scanTwo) = *value == 1;
  }
  if (key == "scan_ms") {
    if (std::find(role::kScanTimeChoicesMs.begin(), role::kScanTimeChoicesMs.end(), *value) ==
        role::kScanTimeChoicesMs.end())
      return std::string("的扫描间隔不在 300、500、1000、1500、2000、3000 毫秒之中");
    settings.scanMs = *value;
  }
  if (key == "scan_key") {
    if (std::find(role::kScanKeyChoices.begin(), role::kScanKeyChoices.end(), *value) == role::kScanKeyChoices.end())
      return std::string("的扫描键不是 F12、F11、空格、回车或鼠标的中键、右键、侧键");
    settings.scanKey = *value;
  }
  if (key == "dwell_ms") {
    if (*value < kMinDwellMs || *value > kMaxDwellMs) return std::string("的悬停时间不在 300 至 3000 毫秒之间");
    settings.dwellMs = *value;
  }
  return std::nullopt;
}

}  // namespace

PanelSettings ParseSettings(const std::vector<std::string>& lines, std::string* problem) {
  PanelSettings settings;
  std::set<std::string, std::less<>> seen;
  std::optional<int> x, y;
  // The first line passed over is said.
  auto fail = [&](std::size_t line, const std::string& why) {
    if (problem && problem->empty()) *problem = "第 " + std::to_string(line + 1) + " 行" + why;
  };
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (const std::optional<std::string> why = TakeLine(lines[i], settings, seen, x, y)) fail(i, *why);
  if (x.has_value() != y.has_value())
    fail(lines.size() - 1, "后：位置只有 x 或 y 一个");
  else if (x)
    settings.position = Point{*x, *y};
  return settings;
}

std::vector<std::string> FormatSettings(const PanelSettings& settings) {
  std::vector<std::string> lines;
  if (settings.position) {
    lines.push_back("x=" + std::to_string(settings.position->x));
    lines.push_back("y=" + std::to_string(settings.position->y));
  }
  lines.push_back("zoom=" + std::to_string(settings.zoom));
  lines.push_back(std::string("dwell=") + (settings.dwell ? "1" : "0"));
  lines.push_back("dwell_ms=" + std::to_string(settings.dwellMs));
  lines.push_back(std::string("predict=") + (settings.predict ? "1" : "0"));
  lines.push_back(std::string("direct=") + (settings.direct ? "1" : "0"));
  lines.push_back(std::string("scan=") + (settings.scan ? "1" : "0"));
  lines.push_back("scan_ms=" + std::to_string(settings.scanMs));
  lines.push_back("scan_key=" + std::to_string(settings.scanKey));
  lines.push_back(std::string("scan_two=") + (settings.scanTwo ? "1" : "0"));
  lines.insert(lines.end(), settings.unknown.begin(), settings.unknown.end());
  return lines;
}

PanelSettings& SettingsOf(Panel& panel) { return StateOf(panel).settings; }

std::string LoadSettings(Panel& panel) {
  SettingsState& state = StateOf(panel);
  state.settings = {};
  FileService& files = panel.desktop.files;
  if (!files.Exists(kSettingsFile)) return {};
  std::vector<std::string> lines;
  std::string problem;
  try {
    lines = files.LoadLines(kSettingsFile);
  } catch (const std::exception& error) {
    // Unreadable: nothing of it can be copied; it is not written over in this session.
    state.damagedKeptAside = false;
    return std::string("设置文件 ") + kSettingsFile + " 无法读取（" + error.what() + "），本次使用默认设置，更改不会保存。";
  }
  state.settings = ParseSettings(lines, &problem);
  if (problem.empty()) return {};
  std::string kept;
  try {
    files.SaveLines(kDamagedSettingsFile, lines);
    kept = std::string("，原文件另存为 ") + kDamagedSettingsFile;
  } catch (const std::exception&) {
    state.damagedKeptAside = false;
    kept = "，原文件保留不动";
  }
  return std::string("设置文件 ") + kSettingsFile + " 已损坏（" + problem + "），有误的设置已改用默认值" + kept + "。";
}

bool SaveSettings(Panel& panel) {
  SettingsState& state = StateOf(panel);
  // Nothing here sets the flag back to true, so the refusal lasts as long as the panel; it adds
  // nothing to the trace line.
  if (!state.damagedKeptAside) return false;
  try {
    panel.desktop.files.SaveLines(kSettingsFile, FormatSettings(state.settings));
    state.failureTold = false;
    return true;
  } catch (const std::exception&) {
    if (!state.failureTold) panel.Trace(std::string(kSettingsFile) + " 保存失败，下次更改时再试");
    state.failureTold = true;
    return false;
  }
}

Point StartPlace(const std::optional<Point>& saved, int width, int height, const std::vector<ScreenRect>& monitors,
                 Point designed) {
  if (saved) {
    // The strip of the title bar a user takes hold of: its left part, kGripPixels square at least.
    const int gripRight = saved->x + std::min(std::max(width, kGripPixels), 4 * kGripPixels);
    for (const ScreenRect& monitor : monitors) {
      const int left = std::max(saved->x, monitor.left), right = std::min(gripRight, monitor.right);
      const int top = std::max(saved->y, monitor.top), bottom = std::min(saved->y + kGripPixels, monitor.bottom);
      if (right - left >= kGripPixels && bottom - top >= kGripPixels) return KeepOnArea(*saved, width, height, monitor);
    }
  }
  return KeepOnArea(designed, width, height, AreaFor(designed, monitors));
}

ScreenRect AreaFor(Point point, const std::vector<ScreenRect>& areas) {
  ScreenRect best;
  long long bestDistance = -1;
  for (const ScreenRect& area : areas) {
    const long long dx = point.x < area.left ? area.left - point.x : point.x >= area.right ? point.x - area.right + 1 : 0;
    const long long dy = point.y < area.top ? area.top - point.y : point.y >= area.bottom ? point.y - area.bottom + 1 : 0;
    const long long distance = dx * dx + dy * dy;
    if (bestDistance < 0 || distance < bestDistance) {
      best = area;
      bestDistance = distance;
    }
  }
  return best;
}

Point KeepOnArea(Point corner, int width, int height, const ScreenRect& area) {
  if (area.right <= area.left || area.bottom <= area.top) return corner;
  // The far edges first, then the near ones: a window too large for the area keeps its corner on it.
  corner.x = std::max(std::min(corner.x, area.right - width), area.left);
  corner.y = std::max(std::min(corner.y, area.bottom - height), area.top);
  return corner;
}

}  // namespace ziziz
