// The panel's settings, in one header: the settings file (where the panel was left, its zoom, dwell
// clicking and its time, switch scanning: on, its interval, its key, two-switch mode) and the
// screen saver's default. The file is a few "key=value" lines in the user's folder, written whole and
// atomically after each change.
//
// A missing file gives the defaults and says nothing (the first start). A file that cannot be read
// or holds a line the panel does not understand gives the defaults too; its lines are copied beside
// it (kDamagedSettingsFile) before anything is written over it, and the user is told. Keys of a
// later version are kept as they were.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/scale.h"
#include "platform/desktop.h"

namespace ziziz {

class Panel;

inline constexpr const char* kSettingsFile = "settings.ini";
inline constexpr const char* kDamagedSettingsFile = "settings.damaged.ini";

inline constexpr int kDefaultDwellMs = 800;
inline constexpr int kMinDwellMs = 300;
inline constexpr int kMaxDwellMs = 3000;

struct PanelSettings {
  std::optional<Point> position;  // the panel window's top-left corner on the screen; none: the designed place
  int zoom = kDefaultZoom;        // one of kZoomChoices
  bool dwell = false;             // dwell clicking on
  int dwellMs = kDefaultDwellMs;  // kMinDwellMs .. kMaxDwellMs
  bool predict = false;           // prediction (预测) on
  bool direct = false;            // direct typing (直接输入) on
  bool scan = false;              // switch scanning on
  int scanMs = 1000;              // the scan interval, one of role::kScanTimeChoicesMs
  int scanKey = 0x7B;             // the switch: a key's or a mouse button's code of role::kScanKeyChoices (F12)
  bool scanTwo = false;           // two-switch mode
  std::vector<std::string> unknown;  // lines of keys this version does not know, written back unchanged

  bool operator==(const PanelSettings&) const = default;
};

// The screen saver the tray menu starts: a program file under the system folder
// (extras::State::ScreenSaverFile holds the one in use; not a line of the file). The default is the
// blank screen saver every Windows installs (in the 32-bit system folder too, where a 32-bit panel on
// 64-bit Windows is sent).
inline constexpr const char* kDefaultScreenSaver = "C:\\WINDOWS\\System32\\scrnsave.scr";

// The settings a file's lines give. A line the panel cannot take (no "=", a value that is not a
// number or out of its range, a key again) is passed over: its setting keeps its default, the others
// hold (a user who scans or dwells keeps that way in when one other line is bad), and *problem
// names the first such line.
PanelSettings ParseSettings(const std::vector<std::string>& lines, std::string* problem);
std::vector<std::string> FormatSettings(const PanelSettings& settings);

// This panel's settings (the defaults until LoadSettings).
PanelSettings& SettingsOf(Panel& panel);

// At the start, before the form is made. Returns the message for the user when the file was
// damaged (empty otherwise); the caller shows it once the panel is up.
std::string LoadSettings(Panel& panel);
// Writes the settings now. A failure is said on the trace line; the settings stay as they are in
// the panel and go out with the next change. Never writes over a file the start found damaged
// before its lines were copied aside.
bool SaveSettings(Panel& panel);

// Where the panel window of this size goes at the start: the saved corner when enough of the title
// bar would be on some monitor to take hold of it (kGripPixels wide and tall), else the designed
// corner; either moved as little as needed to keep the whole window on that monitor's work area.
inline constexpr int kGripPixels = 24;
Point StartPlace(const std::optional<Point>& saved, int width, int height, const std::vector<ScreenRect>& monitors,
                 Point designed);

// The work area that holds point, else the nearest one (an empty rectangle when there is none).
ScreenRect AreaFor(Point point, const std::vector<ScreenRect>& areas);
// The corner nearest to corner at which a window of this size lies whole on area; a window larger
// than the area keeps its top-left corner (and with it the title bar) on it. An empty area changes
// nothing.
Point KeepOnArea(Point corner, int width, int height, const ScreenRect& area);

}  // namespace ziziz
