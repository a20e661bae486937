// Reads the running panel from outside (window classes, captions, owners, rectangles, stacking) and checks it
// against the form model and the reference layout. Prints one line per check; exit code 1 when any failed.
// The panel's headers first: their names collide with macros of <windows.h>.
#include "model/form.h"
#include "win32/view/board_keys.h"
#include "win32/view/fonts.h"
#include "win32/view/paint.h"
#include "reference.h"
#include "layout/layout.h"
#include "layout/layout.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ziziz;
using ziziz::win32::IsBoardKey;

int failures = 0;
int passes = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  (ok ? passes : failures)++;
}

std::string Caption(HWND window) {
  if (!window || !IsWindow(window)) return "";
  char buffer[512] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::string ClassOf(HWND window) {
  char buffer[256] = {};
  if (window) GetClassNameA(window, buffer, sizeof buffer);
  return buffer;
}

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

BOOL CALLBACK CollectById(HWND child, LPARAM data) {
  (*reinterpret_cast<std::map<int, std::vector<HWND>>*>(data))[GetDlgCtrlID(child)].push_back(child);
  return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

// Every descendant of the panel by its control id (the control's creation number).
std::map<int, std::vector<HWND>> ChildrenById(HWND form) {
  std::map<int, std::vector<HWND>> found;
  EnumChildWindows(form, &CollectById, reinterpret_cast<LPARAM>(&found));
  return found;
}

RECT ClientRectIn(HWND form, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A control's place in the panel's client area, walking up its parents in the model.
RECT ModelClientRect(const Form& form, const Control& control) {
  const Place& place = control.Design().place;
  RECT r{place.left, place.top, place.left + place.width, place.top + place.height};
  for (const Control* parent = form.Find(control.Design().parent); parent && parent->GetKind() != Kind::Form;
       parent = form.Find(parent->Design().parent))
    OffsetRect(&r, parent->Design().place.left, parent->Design().place.top);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

void CheckProcessStart(HWND& panel) {
  const HWND app = FindWindowA("TApplication", "ziziz");
  Check(app != nullptr, "application window \"ziziz\" of class TApplication exists");
  if (app) {
    // Shown, for the task-bar button, but out of sight: no pixel of it on any monitor.
    RECT r{};
    GetWindowRect(app, &r);
    const bool outOfSight = IsRectEmpty(&r) || !MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
    Check(IsWindowVisible(app) && outOfSight,
          "application window is shown out of sight (at " + std::to_string(r.left) + "," + std::to_string(r.top) +
              ", " + std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + ")");
  }

  panel = FindWindowA("TmipForm1", nullptr);
  Check(panel != nullptr, "form mipForm1 (TmipForm1) exists");
  Check(Caption(panel) == std::string(kVersionText), "panel caption is the version text, got \"" + Caption(panel) + "\"");
  Check(panel && IsWindowVisible(panel), "panel is shown");
  if (panel && app) Check(GetWindow(panel, GW_OWNER) == app, "panel is owned by the application window");

  std::vector<HWND> hidden;
  for (const HiddenForm& form : HiddenForms()) {
    const HWND window = FindWindowA(form.className.c_str(), nullptr);
    hidden.push_back(window);
    Check(window != nullptr, "form " + form.name + " (" + form.className + ") exists");
    if (!window) continue;
    Check(Caption(window) == form.caption, form.name + " caption \"" + form.caption + "\", got \"" + Caption(window) + "\"");
    Check(!IsWindowVisible(window), form.name + " is never shown");
    if (app) Check(GetWindow(window, GW_OWNER) == app, form.name + " is owned by the application window");
  }
  // Top-level windows are stacked newest first: the hidden forms, never moved, show their creation order.
  std::vector<HWND> zorder;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&zorder));
  auto depth = [&](HWND window) {
    for (std::size_t i = 0; i < zorder.size(); ++i)
      if (zorder[i] == window) return static_cast<int>(i);
    return -1;
  };
  bool ordered = true;
  for (std::size_t i = 1; i < hidden.size(); ++i)
    ordered = ordered && hidden[i] && hidden[i - 1] && depth(hidden[i]) < depth(hidden[i - 1]);
  Check(ordered, "hidden forms created in order mipForm2 .. mipForm5");

  const HWND form4 = FindWindowA("TmipForm4", nullptr);
  const HWND button1 = form4 ? FindWindowExA(form4, nullptr, "TButton", "Button1") : nullptr;
  Check(button1 != nullptr, "mipForm4 holds Button1 (TButton)");
}

void CheckPanelWindow(HWND panel, const Form& form) {
  RECT client{};
  GetClientRect(panel, &client);
  Check(client.right == kClientWidth && client.bottom == kClientHeight,
        "client area 469x309, got " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
  RECT frame{};
  GetWindowRect(panel, &frame);
  Check(frame.left == kInitialLeft && frame.top == kInitialTop,
        "initial position 423,327, got " + std::to_string(frame.left) + "," + std::to_string(frame.top));
  const LONG style = GetWindowLongA(panel, GWL_STYLE);
  const LONG ex = GetWindowLongA(panel, GWL_EXSTYLE);
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX),
        "caption, system menu and minimise button");
  Check(!(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME), "no maximise button, not resizable");
  Check((ex & WS_EX_TOPMOST) != 0, "always on top");
  Check((ex & WS_EX_NOACTIVATE) != 0, "clicks do not activate the panel");
  (void)form;
}

void CheckControls(HWND panel, const Form& form, const std::vector<probe::ReferenceRow>& reference) {
  const auto byId = ChildrenById(panel);
  int windowed = 0, placed = 0, keys = 0, keysOnBoard = 0;
  for (const auto& control : form.Controls()) {
    const ControlDesign& design = control->Design();
    if (IsBoardKey(form, *control)) {
      // No window of its own: a press on it lands in its board's window.
      ++keys;
      const Control* board = form.Find(design.parent);
      const RECT r = ModelClientRect(form, *control);
      POINT point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(panel, &point);
      const HWND hit = WindowFromPoint(point);
      if (board && GetDlgCtrlID(hit) == board->Design().order && byId.count(design.order) == 0) ++keysOnBoard;
      else Check(false, design.name + ": painted by " + design.parent + ", no window of its own");
      continue;
    }
    if (!IsWindowed(design.kind) || design.kind == Kind::Form) continue;
    ++windowed;
    const auto found = byId.find(design.order);
    if (found == byId.end() || found->second.size() != 1) {
      Check(false, design.name + ": exactly one window with id " + std::to_string(design.order));
      continue;
    }
    const HWND window = found->second.front();
    const std::string expectedClass = probe::ClassOfReferenceKind(KindName(design.kind));
    const RECT expected = ModelClientRect(form, *control);
    const RECT actual = ClientRectIn(panel, window);
    const bool visibleStyle = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    const bool ok = ClassOf(window) == expectedClass && SameRect(expected, actual) && visibleStyle == design.visible;
    if (ok) {
      ++placed;
    } else {
      Check(false, design.name + ": class " + ClassOf(window) + " (want " + expectedClass + "), at " +
                       RectText(actual) + " (want " + RectText(expected) + "), visible " +
                       std::to_string(visibleStyle));
    }
  }
  Check(windowed > 0 && placed == windowed, "every windowed control of the form at its place, class and visibility (" +
                                                std::to_string(placed) + " of " + std::to_string(windowed) + ")");
  Check(keys > 0 && keysOnBoard == keys, "every board key painted by its board, a press on it landing there (" +
                                             std::to_string(keysOnBoard) + " of " + std::to_string(keys) + ")");

  // The reference table: every windowed control the form has stands where the table says.
  int known = 0, matching = 0, pending = 0;
  for (const auto& row : reference) {
    const std::string expectedClass = probe::ClassOfReferenceKind(row.kind);
    if (expectedClass.empty()) continue;
    const Control* control = form.Find(row.name);
    if (!control) {
      ++pending;
      continue;
    }
    if (IsBoardKey(form, *control)) continue;  // checked above
    ++known;
    const auto found = byId.find(row.order);
    // The status line ends earlier, leaving room for the menu and pause keys.
    const int width = row.name == "Edit8" ? 143 : row.width;
    const RECT expected{row.left, row.top, row.left + width, row.top + row.height};
    if (control->Design().order == row.order && found != byId.end() && found->second.size() == 1 &&
        ClassOf(found->second.front()) == expectedClass && SameRect(ClientRectIn(panel, found->second.front()), expected)) {
      ++matching;
    } else {
      Check(false, row.name + ": window with id " + std::to_string(row.order) + " of class " + expectedClass + " at " +
                       RectText(expected) + " as in the reference");
    }
  }
  Check(known > 0 && matching == known, "reference layout: " + std::to_string(matching) + " of " +
                                            std::to_string(known) + " windowed controls of the form match");
  if (pending) std::printf("note %d windowed controls of the reference are not in the form model yet\n", pending);

  // Stacking: among siblings, a later control lies on top of an earlier one.
  bool stacked = true;
  std::vector<HWND> parents{panel};
  for (const auto& [id, windows] : byId) parents.insert(parents.end(), windows.begin(), windows.end());
  for (HWND parent : parents) {
    int previous = 1 << 30;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(child);
      if (id >= previous) {
        stacked = false;
        std::printf("     %s: id %d lies above id %d\n", ClassOf(parent).c_str(), previous, id);
      }
      previous = id;
    }
  }
  Check(stacked, "siblings stacked in creation order (later on top)");
}

// A press at the centre of `place`'s control lands in the window of `expected` (a window id, or 0 with a class).
void CheckPointLandsIn(HWND panel, const Form& form, const std::string& place, int expectedId,
                       const std::string& expectedClass, const std::string& what) {
  const Control* control = form.Find(place);
  if (!control) {
    std::printf("note %s not checked: %s is not in the form model yet\n", what.c_str(), place.c_str());
    return;
  }
  const RECT r = ModelClientRect(form, *control);
  POINT point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(panel, &point);
  const HWND hit = WindowFromPoint(point);
  Check(GetDlgCtrlID(hit) == expectedId && ClassOf(hit) == expectedClass,
        what + " (got id " + std::to_string(GetDlgCtrlID(hit)) + " class " + ClassOf(hit) + ")");
}

int Usage() {
  std::fprintf(stderr,
               "usage: ziziz-probe wait SECONDS                 wait until the five forms exist and the panel shows\n"
               "       ziziz-probe check REFERENCE.tsv          check the running panel\n"
               "       ziziz-probe where CONTROL|frame [PERCENT] screen x y of a control's centre (at a scale), or the frame\n"
               "       ziziz-probe where-grid-row GRID TEXT [end] screen x y of the grid row showing TEXT (its end cell)\n"
               "       ziziz-probe grid-rows GRID [--ends]      the rows a grid shows, one a line (end cells after a tab)\n"
               "       ziziz-probe where-client X Y             screen point of a point in the panel's client area\n"
               "       ziziz-probe where-tray-icon              screen point of the first icon in Wine's notification area\n"
               "       ziziz-probe expect-position X Y          the mouse hook saw the last press at X Y\n"
               "       ziziz-probe expect-foreground CLASS      the foreground window is of CLASS (within 5 s)\n"
               "       ziziz-probe expect-signal                mipForm2's caption names notepad's edit (within 5 s)\n"
               "       ziziz-probe place CLASS X Y W H          move a top-level window of CLASS\n"
               "       ziziz-probe minimize panel               the panel's minimise button\n"
               "       ziziz-probe expect-minimize-restore      minimise and restore hide and show the panel\n"
               "       ziziz-probe expect-task-list TITLE       the task list shows the panel's process as TITLE alone\n"
               "       ziziz-probe expect-target Notepad|Memo3 [READY-FILE]   the panel's target (time it from the press)\n"
               "       ziziz-probe expect-target-stays WINDOW MS           the target does not change for MS ms\n"
               "       ziziz-probe expect-modifiers-up WHAT     no Ctrl, Shift or Alt is down after WHAT\n"
               "       ziziz-probe expect-keys-up WHAT          no key of the keyboard is down after WHAT\n"
               "       ziziz-probe expect-buttons-up WHAT       no mouse button is down after WHAT\n"
               "       ziziz-probe expect-menu shown|none WHAT  a popup menu shows (none: for 500 ms) after WHAT\n"
               "       ziziz-probe expect-held ctrl|shift       the key is down and stays down\n"
               "       ziziz-probe expect-text[-holds] WINDOW TEXT   text of notepad's edit or a panel control\n"
               "       ziziz-probe expect-selection N           notepad's selection spans N characters\n"
               "       ziziz-probe expect-panel minimised|shown [X Y]   the panel's state and frame corner\n"
               "       ziziz-probe expect-caption CLASS TEXT    a form's caption\n"
               "       ziziz-probe expect-clipboard TEXT        the clipboard's CF_TEXT\n"
               "       ziziz-probe set-clipboard TEXT [rich]    copies TEXT (and a Rich Text Format of it)\n"
               "       ziziz-probe expect-clipboard-format NAME the clipboard holds a registered format NAME\n"
               "       ziziz-probe clipboard-sequence           prints the clipboard's sequence number\n"
               "       ziziz-probe set-text WINDOW TEXT         set a text, the caret at its end\n"
               "       ziziz-probe expect-list LIST holds|lacks ITEM   a list box's items\n"
               "       ziziz-probe where-item LIST ITEM         screen point of a list item\n"
               "       ziziz-probe where-box-button            screen point of the first button of the panel's box\n"
               "       ziziz-probe close|end-session CLASS      close button, log-off of a top-level window\n"
               "       ziziz-probe wait-gone CLASS SECONDS      until no window of CLASS exists\n"
               "       ziziz-probe expect-held-capture TEXT MS  clipboard held MS ms: no capture, then one\n"
               "       ziziz-probe focus CONTROL                the keyboard focus into a panel control, no press\n"
               "       ziziz-probe expect-count CLASS N         exactly N top-level windows of CLASS\n");
  return 2;
}

// The index of an item of a list box, -1 when it holds none such. Read as UTF-16: Wine does not
// convert LB_GETTEXT between processes for the ANSI call.
int ListIndexOf(HWND list, const std::string& item) {
  if (!list) return -1;
  std::wstring wanted(item.size() + 1, L'\0');
  wanted.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, item.c_str(), static_cast<int>(item.size()), wanted.data(), static_cast<int>(wanted.size()))));
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length == LB_ERR) continue;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    if (wanted == buffer.data()) return static_cast<int>(i);
  }
  return -1;
}

// How long the panel and notepad may take to show what a step did. Ample: on a machine busy with
// other work (a build beside the checks) a paste or a poll can take a second or more; a check that
// passes does not wait for it.
constexpr int kSettleMs = 5000;

// Polls `test` every 5 ms for up to `ms` milliseconds.
template <typename Test>
bool Within(int ms, Test test) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(ms);
  while (GetTickCount() < deadline) {
    if (test()) return true;
    Sleep(5);
  }
  return test();
}


int Where(const std::string& name, int percent) {
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  if (!panel) {
    std::printf("no panel window (TmipForm1)\n");
    return 1;
  }
  if (name == "client") {
    RECT client{};
    GetClientRect(panel, &client);
    std::printf("%ld %ld\n", client.right, client.bottom);
    return 0;
  }
  if (name == "frame") {
    RECT frame{};
    GetWindowRect(panel, &frame);
    std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    return 0;
  }
  Form form(PanelLayout());
  const Control* control = form.Find(name);
  if (!control) {
    std::printf("no control %s in the layout\n", name.c_str());
    return 1;
  }
  const RECT r = ModelClientRect(form, *control);
  // At a scale (the panel at 144 DPI: 150), the centre of the control's place scaled.
  POINT point{(r.left + r.right) * percent / 200, (r.top + r.bottom) * percent / 200};
  ClientToScreen(panel, &point);
  std::printf("%ld %ld\n", point.x, point.y);
  return 0;
}

int ExpectForeground(const std::string& className) {
  const bool ok = Within(kSettleMs, [&] { return ClassOf(GetForegroundWindow()) == className; });
  Check(ok, "foreground window is " + className + " (got " + ClassOf(GetForegroundWindow()) + ")");
  return ok ? 0 : 1;
}

// The windows of the panel's process that a task bar and Alt+Tab list (shown, top-level, no tool
// window, unowned or marked as an application window): one, titled with the application's title.
int ExpectTaskList(const std::string& title) {
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  if (!panel) return 1;
  DWORD panelProcess = 0;
  GetWindowThreadProcessId(panel, &panelProcess);
  std::vector<HWND> windows;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  std::vector<std::string> listed;
  for (HWND window : windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != panelProcess || !IsWindowVisible(window)) continue;
    const LONG_PTR ex = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if (ex & WS_EX_TOOLWINDOW) continue;
    if (GetWindow(window, GW_OWNER) && !(ex & WS_EX_APPWINDOW)) continue;
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    listed.push_back(ClassOf(window) + " \"" + text + "\"");
  }
  const bool ok = listed.size() == 1 && listed[0] == "TApplication \"" + title + "\"";
  std::string all;
  for (const std::string& entry : listed) all += (all.empty() ? "" : ", ") + entry;
  Check(ok, "the task list shows the panel's process as \"" + title + "\" alone (listed: " + all + ")");
  return ok ? 0 : 1;
}

// The panel's minimise button minimises the application, which hides the panel (and its task-bar
// button); restoring the application window shows the panel again, and the application window, out of
// sight, carries the task-bar button again.
int ExpectMinimizeRestore() {
  const HWND app = FindWindowA("TApplication", "ziziz");
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  if (!app || !panel) return 1;
  SendMessageA(panel, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool hidden = Within(kSettleMs, [&] { return !IsWindowVisible(panel) && IsIconic(app); });
  Check(hidden, "the minimise button hides the panel and minimises the application");
  ShowWindow(app, SW_SHOWNORMAL);
  const bool shown = Within(kSettleMs, [&] { return IsWindowVisible(panel) && !IsIconic(app) && IsWindowVisible(app); });
  Check(shown, "restoring the application shows the panel again");
  SendMessageA(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool hiddenAgain = Within(kSettleMs, [&] { return !IsWindowVisible(panel); });
  Check(hiddenAgain, "minimising the application window hides the panel");
  ShowWindow(app, SW_SHOWNORMAL);
  const bool back = Within(kSettleMs, [&] { return IsWindowVisible(panel); });
  Check(back, "and restoring it brings the panel back");
  return hidden && shown && hiddenAgain && back ? 0 : 1;
}

// The text of the panel's visible tooltip, "" when none shows.
std::string VisibleTooltip(RECT* where = nullptr) {
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  DWORD panelProcess = 0;
  GetWindowThreadProcessId(panel, &panelProcess);
  std::vector<HWND> windows;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != panelProcess || ClassOf(window) != "tooltips_class32" || !IsWindowVisible(window)) continue;
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    if (where) GetWindowRect(window, where);
    return text[0] ? text : "(visible, no text)";
  }
  return "";
}

// With the pointer resting at a place: the tooltip shows `expected` ("" = no tooltip) after the delay.
// No tooltip is checked once, after the delay and more; a tooltip is waited for.
int ExpectTooltip(const std::string& expected) {
  Sleep(1500);
  if (!expected.empty()) Within(kSettleMs, [&] { return VisibleTooltip() == expected; });
  const std::string shown = VisibleTooltip();
  Check(shown == expected, "tooltip \"" + expected + "\" (shown: \"" + shown + "\")");
  return shown == expected ? 0 : 1;
}

int ExpectSignal() {
  const HWND notepad = FindWindowA("Notepad", nullptr);
  const HWND edit = notepad ? GetTopWindow(notepad) : nullptr;
  const std::string expected = std::to_string(reinterpret_cast<std::intptr_t>(edit));
  const bool ok = edit && Within(kSettleMs, [&] { return Caption(FindWindowA("TmipForm2", nullptr)) == expected; });
  Check(ok, "the mouse hook signalled notepad's edit " + expected + " in mipForm2's caption (got \"" +
                Caption(FindWindowA("TmipForm2", nullptr)) + "\")");
  return ok ? 0 : 1;
}


// The panel makes its windows out of sight, then its tooltips, after the first paint: built once
// every windowed control of the form (but the board keys) has its window and the panel's tooltip
// window exists.
bool PanelBuilt(HWND panel) {
  const Form form(PanelLayout());
  std::size_t windowed = 0;
  for (const auto& control : form.Controls())
    if (IsWindowed(control->Design().kind) && control->Design().kind != Kind::Form && !IsBoardKey(form, *control))
      ++windowed;
  std::size_t windows = 0;
  for (const auto& [id, found] : ChildrenById(panel)) windows += found.size();
  DWORD panelProcess = 0;
  GetWindowThreadProcessId(panel, &panelProcess);
  std::vector<HWND> topLevel;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&topLevel));
  bool tooltips = false;
  for (HWND window : topLevel) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == panelProcess && ClassOf(window) == "tooltips_class32") tooltips = true;
  }
  return tooltips && windows >= windowed;
}

// ---- The panel at work: target, texts, keys, placement ----

HWND PanelForm() { return FindWindowA("TmipForm1", nullptr); }

HWND NotepadEdit() {
  const HWND notepad = FindWindowA("Notepad", nullptr);
  return notepad ? GetTopWindow(notepad) : nullptr;
}

// "Notepad" is notepad's edit control; any other name is a windowed control of the panel.
HWND WindowNamed(const std::string& name) {
  if (name == "Notepad") return NotepadEdit();
  const HWND panel = PanelForm();
  Form form(PanelLayout());
  const Control* control = form.Find(name);
  if (!panel || !control) return nullptr;
  const auto byId = ChildrenById(panel);
  const auto found = byId.find(control->Design().order);
  return found == byId.end() ? nullptr : found->second.front();
}

// The window text as another program reads it: WM_GETTEXT in the system code page (936 here).
std::string TextOf(HWND window) {
  if (!window || !IsWindow(window)) return "";
  std::vector<char> buffer(65536, '\0');
  SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}

std::wstring WideTextOf(HWND window) {
  if (!window || !IsWindow(window)) return L"";
  std::vector<wchar_t> buffer(4096, L'\0');
  SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}

// In the system code page, as the probe prints everything.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return "";
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

double NowMs() {
  LARGE_INTEGER frequency{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Handle(HWND window) { return std::to_string(reinterpret_cast<std::intptr_t>(window)); }

// The panel's target is `window`: the hook's signal caption and the target line Edit8 both name it.
bool TargetIs(HWND window) {
  const std::string handle = Handle(window);
  const std::wstring line = std::wstring(L"当前客户窗口:=") + std::wstring(handle.begin(), handle.end());
  return window && Caption(FindWindowA("TmipForm2", nullptr)) == Handle(window) && WideTextOf(WindowNamed("Edit8")) == line;
}

std::string TargetReport() {
  return "mipForm2 \"" + Caption(FindWindowA("TmipForm2", nullptr)) + "\", Edit8 \"" +
         Narrow(WideTextOf(WindowNamed("Edit8"))) + "\"";
}

// With a ready file: written once the probe watches; the press the harness then makes is seen by the
// hook (mipForm3's caption changes) and the time from there to the target line naming the window is
// measured. The poll runs every 200 ms, so the target follows within about that; allowed: 2 s, for a
// busy machine.
int ExpectTarget(const std::string& name, const char* readyFile) {
  const HWND window = WindowNamed(name);
  const HWND positionForm = FindWindowA("TmipForm3", nullptr);
  if (!readyFile) {
    const bool ok = Within(kSettleMs, [&] { return TargetIs(window); });
    Check(ok, "the target is " + name + " " + Handle(window) + " (" + TargetReport() + ")");
    return ok ? 0 : 1;
  }
  const std::string before = Caption(positionForm);
  const bool already = TargetIs(window);
  if (std::FILE* ready = std::fopen(readyFile, "wb")) std::fclose(ready);
  const bool pressed = Within(5000, [&] { return Caption(positionForm) != before; });
  const double seen = NowMs();
  const bool ok = pressed && Within(2000, [&] { return TargetIs(window); });
  const int latency = static_cast<int>(NowMs() - seen);
  Check(!already, name + " was not the target before the press");
  Check(pressed, "the hook saw the press");
  Check(ok, "the target is " + name + " " + Handle(window) + " " + std::to_string(latency) +
                " ms after the hook saw the press (" + TargetReport() + ")");
  return !already && pressed && ok ? 0 : 1;
}

// The target stays `name` for `ms` milliseconds (longer than a poll period).
int ExpectTargetStays(const std::string& name, int ms) {
  const HWND window = WindowNamed(name);
  const bool ok = TargetIs(window) && !Within(ms, [&] { return !TargetIs(window); });
  Check(ok, "the target stays " + name + " " + Handle(window) + " for " + std::to_string(ms) + " ms (" +
                TargetReport() + ")");
  return ok ? 0 : 1;
}

struct Modifier {
  int key;
  const char* name;
};
// Alt too: an Alt left down (its release lost) turns every Ctrl+V into Ctrl+Alt+V, which pastes nothing.
constexpr Modifier kModifiers[] = {{VK_CONTROL, "VK_CONTROL"}, {VK_LCONTROL, "VK_LCONTROL"},
                                   {VK_RCONTROL, "VK_RCONTROL"}, {VK_SHIFT, "VK_SHIFT"},
                                   {VK_LSHIFT, "VK_LSHIFT"},     {VK_RSHIFT, "VK_RSHIFT"},
                                   {VK_MENU, "VK_MENU"},         {VK_LMENU, "VK_LMENU"},
                                   {VK_RMENU, "VK_RMENU"}};

bool IsDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

std::string DownModifiers() {
  std::string down;
  for (const Modifier& m : kModifiers)
    if (IsDown(m.key)) down += std::string(down.empty() ? "" : " ") + m.name;
  return down;
}

// No Ctrl, Shift or Alt, left or right, is held down (a release still in flight gets its time).
int ExpectModifiersUp(const std::string& after) {
  const bool ok = Within(kSettleMs, [] { return DownModifiers().empty(); });
  Check(ok, "no modifier key is down after " + after + (ok ? "" : " (down: " + DownModifiers() + ")"));
  return ok ? 0 : 1;
}

// No key of the keyboard at all is down (the mouse's buttons aside).
int ExpectKeysUp(const std::string& after) {
  auto down = [] {
    std::string keys;
    for (int vk = 0x08; vk <= 0xFE; ++vk)
      if (IsDown(vk)) keys += (keys.empty() ? "" : " ") + std::to_string(vk);
    return keys;
  };
  const bool ok = Within(kSettleMs, [&] { return down().empty(); });
  Check(ok, "no key is down after " + after + (ok ? "" : " (down: " + down() + ")"));
  return ok ? 0 : 1;
}

// No mouse button is down (a switch button's press taken without its release would show here).
int ExpectButtonsUp(const std::string& after) {
  auto down = [] {
    std::string buttons;
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
      if (IsDown(vk)) buttons += (buttons.empty() ? "" : " ") + std::to_string(vk);
    return buttons;
  };
  const bool ok = Within(kSettleMs, [&] { return down().empty(); });
  Check(ok, "no mouse button is down after " + after + (ok ? "" : " (down: " + down() + ")"));
  return ok ? 0 : 1;
}

// A popup menu shows (a right press that reached an edit control opens one), or none shows for 500 ms.
int ExpectMenu(bool wanted, const std::string& after) {
  auto shown = [] {
    const HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu);
  };
  const bool ok = wanted ? Within(kSettleMs, shown) : !Within(500, shown);
  Check(ok, std::string(wanted ? "a popup menu is open" : "no popup menu is open") + " after " + after);
  return ok ? 0 : 1;
}

// `key` ("ctrl" or "shift") is down and stays down for 500 ms.
int ExpectHeld(const std::string& key) {
  const int vk = key == "ctrl" ? VK_CONTROL : VK_SHIFT;
  const bool down = Within(kSettleMs, [&] { return IsDown(vk); });
  const bool held = down && !Within(500, [&] { return !IsDown(vk); });
  Check(held, key + " is held down (down: " + DownModifiers() + ")");
  return held ? 0 : 1;
}

std::string ClipboardText();

// The screen point of the row of a grid that shows `row` (its text, as the grid's window text lists
// the rows it shows, one a line, a row's end cell after a tab), at 96 DPI, by the rows' geometry
// the view paints with (layout/rows.h); with `end`, the point of the row's end cell.
int WhereGridRow(const std::string& name, const std::string& row, bool end) {
  const HWND grid = WindowNamed(name);
  Form form(PanelLayout());
  const Control* control = form.Find(name);
  if (!grid || !control) {
    std::printf("no grid %s\n", name.c_str());
    return 1;
  }
  const std::string text = TextOf(grid);
  int index = -1, at = 0;
  for (std::size_t start = 0; start <= text.size(); ++at) {
    std::size_t stop = text.find("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    const std::string line = text.substr(start, stop - start);
    if (line.substr(0, line.find('\t')) == row && (!end || line.find('\t') != std::string::npos)) {
      index = at;
      break;
    }
    start = stop + 2;
  }
  if (index < 0) {
    std::printf("no row \"%s\" among the rows shown: \"%s\"\n", row.c_str(), text.c_str());
    return 1;
  }
  win32::FontCache fonts;
  const ziziz::Font& design = control->Design().font;
  const GridGeometry rows = GridGeometryOf(Scale(), fonts.CellHeight(fonts.Get(design.face, design.height, design.bold)));
  RECT client{};
  GetClientRect(grid, &client);
  POINT point{end ? (rows.EndCellLeft(client.right) + client.right) / 2 : client.right / 2,
              rows.RowTop(index) + rows.rowHeight / 2};
  ClientToScreen(grid, &point);
  std::printf("%ld %ld\n", point.x, point.y);
  return 0;
}

int ExpectText(const std::string& name, const std::string& expected, bool whole) {
  const HWND window = WindowNamed(name);
  auto matches = [&] {
    const std::string text = TextOf(window);
    return whole ? text == expected : text.find(expected) != std::string::npos;
  };
  const bool ok = window && Within(kSettleMs, matches);
  Check(ok, name + "'s text " + (whole ? "is" : "holds") + " \"" + expected + "\" (it is \"" + TextOf(window) + "\")");
  // What a delivery that did not arrive leaves behind: where the keys went, what the panel said on
  // its trace line, what it holds in its text window, the target the hook announced, who owns the
  // clipboard. The clipboard is not opened: a check that polls while the panel's pastes are still
  // going out would take the panel's text (its rendering tells the panel the target has read it)
  // and hold the clipboard while the target tries to paste.
  if (!ok && name == "Notepad") {
    const HWND foreground = GetForegroundWindow();
    // The foreground thread's own view: its active window and the window with its keyboard focus.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &gui);
    // A thread in a menu's loop (an Alt press and release alone opens the menu bar) takes every key for
    // the menu, and holds the mouse capture until a click ends it.
    std::string menu;
    if (known && (gui.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)))
      menu = std::string(", in a menu of ") + (gui.hwndMenuOwner ? ClassOf(gui.hwndMenuOwner) : "(none)");
    if (known && gui.hwndCapture) menu += ", capture " + ClassOf(gui.hwndCapture);
    const std::string held = DownModifiers();
    std::printf("     foreground %s \"%s\" (its thread: active %s, focus %s%s); trace line \"%s\"; Memo3 \"%s\"; "
                "mipForm2 \"%s\"; clipboard owner %s, change %lu; modifiers down: %s\n",
                ClassOf(foreground).c_str(), Caption(foreground).c_str(), !known ? "?" : gui.hwndActive ? ClassOf(gui.hwndActive).c_str() : "(none)",
                !known ? "?" : gui.hwndFocus ? ClassOf(gui.hwndFocus).c_str() : "(none)", menu.c_str(),
                TextOf(WindowNamed("Edit3")).c_str(),
                TextOf(WindowNamed("Memo3")).c_str(), Caption(FindWindowA("TmipForm2", nullptr)).c_str(),
                ClassOf(GetClipboardOwner()).c_str(), static_cast<unsigned long>(GetClipboardSequenceNumber()),
                held.empty() ? "none" : held.c_str());
  }
  return ok ? 0 : 1;
}

// Notepad's selection spans `length` characters (EM_GETSEL, in UTF-16 units).
int ExpectSelection(int length) {
  const HWND edit = NotepadEdit();
  DWORD start = 0, end = 0;
  auto selection = [&] {
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start) == length;
  };
  const bool ok = edit && Within(kSettleMs, selection);
  Check(ok, "notepad's selection spans " + std::to_string(length) + " character(s) (" + std::to_string(start) + ".." +
                std::to_string(end) + ")");
  return ok ? 0 : 1;
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(clipboard busy)";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) text = bytes;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Minimised: the panel hidden and the application iconic. Shown: the panel visible, its frame at x, y
// when they are given.
int ExpectPanel(bool shown, const int* at) {
  const HWND app = FindWindowA("TApplication", "ziziz");
  const HWND panel = PanelForm();
  RECT frame{};
  auto state = [&] {
    GetWindowRect(panel, &frame);
    if (!shown) return !IsWindowVisible(panel) && IsIconic(app);
    return IsWindowVisible(panel) && !IsIconic(app) && (!at || (frame.left == at[0] && frame.top == at[1]));
  };
  const bool ok = app && panel && Within(kSettleMs, state);
  Check(ok, std::string(shown ? "the panel shows" : "the panel is minimised") +
                (at ? " at " + std::to_string(at[0]) + "," + std::to_string(at[1]) : "") + " (visible " +
                std::to_string(IsWindowVisible(panel) != FALSE) + ", frame at " + std::to_string(frame.left) + "," +
                std::to_string(frame.top) + ")");
  return ok ? 0 : 1;
}

}  // namespace

// Screen point of the first icon in Wine's notification area, a window of its own without a desktop:
// icons sit in square cells as high as its client area, the first at the left.
int WhereTrayIcon() {
  const HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  RECT client{};
  if (!tray || !GetClientRect(tray, &client) || client.bottom <= 0) return 1;
  POINT point{client.bottom / 2, client.bottom / 2};
  ClientToScreen(tray, &point);
  std::printf("%ld %ld\n", point.x, point.y);
  return 0;
}

// Screen point in the middle of the first button of the panel's message box ("ziziz").
int WhereBoxButton() {
  const HWND box = FindWindowA("#32770", "ziziz");
  const HWND button = box ? FindWindowExA(box, nullptr, "Button", nullptr) : nullptr;
  RECT rect{};
  if (!button || !GetWindowRect(button, &rect)) return 1;
  std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return 0;
}

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // every line reaches the log, even if the probe dies
  if (argc == 2 && std::string(argv[1]) == "expect-signal") return ExpectSignal();
  if (argc == 2 && std::string(argv[1]) == "expect-minimize-restore") return ExpectMinimizeRestore();
  if (argc == 2 && std::string(argv[1]) == "expect-tooltip") return ExpectTooltip("");
  if (argc == 2 && std::string(argv[1]) == "where-tray-icon") return WhereTrayIcon();
  if (argc == 2 && std::string(argv[1]) == "clipboard-sequence") {
    std::printf("%lu\n", static_cast<unsigned long>(GetClipboardSequenceNumber()));
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "where-box-button") return WhereBoxButton();
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "wait") {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    while (GetTickCount() < deadline) {
      const HWND panel = FindWindowA("TmipForm1", nullptr);
      if (FindWindowA("TmipForm5", nullptr) && panel && IsWindowVisible(panel) && PanelBuilt(panel)) return 0;
      Sleep(100);
    }
    std::printf("FAIL the panel did not start within %s s\n", argv[2]);
    return 1;
  }
  if (command == "where-grid-row" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "end")))
    return WhereGridRow(argv[2], argv[3], argc == 5);
  if (command == "grid-rows" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "--ends"))) {
    // The rows a grid shows, one a line (its window text); their end cells after a tab with --ends.
    std::string rows = TextOf(WindowNamed(argv[2]));
    if (argc == 3)
      for (std::size_t tab; (tab = rows.find('\t')) != std::string::npos;) rows.erase(tab, rows.find("\r\n", tab) - tab);
    std::printf("%s\n", rows.c_str());
    return rows.empty() ? 1 : 0;
  }
  if (command == "where") return Where(argv[2], argc > 3 ? std::atoi(argv[3]) : 100);
  if (command == "expect-tooltip") return ExpectTooltip(argc > 2 ? argv[2] : "");
  if (command == "expect-hint-of" && argc == 3) {
    // The designed hint of a control, as the tooltip should show it.
    Form form(PanelLayout());
    const Control* control = form.Find(argv[2]);
    if (!control) return 1;
    const int shown = ExpectTooltip(control->Hint());
    // The tip lies outside the panel: it covers none of its keys.
    RECT tip{}, frame{}, both{};
    VisibleTooltip(&tip);
    GetWindowRect(FindWindowA("TmipForm1", nullptr), &frame);
    const bool outside = !IntersectRect(&both, &tip, &frame);
    Check(outside, "the tip " + RectText(tip) + " lies outside the panel " + RectText(frame));
    return shown == 0 && outside ? 0 : 1;
  }
  if (command == "where-client" && argc == 4) {
    // Screen point of a point in the panel's client area.
    const HWND panel = FindWindowA("TmipForm1", nullptr);
    POINT point{std::atoi(argv[2]), std::atoi(argv[3])};
    ClientToScreen(panel, &point);
    std::printf("%ld %ld\n", point.x, point.y);
    return panel ? 0 : 1;
  }
  if (command == "save-text" && argc == 4) {
    // The window text of a control of the panel (as GBK bytes) into a file, for a later comparison.
    Form form(PanelLayout());
    const Control* control = form.Find(argv[2]);
    const HWND panel = FindWindowA("TmipForm1", nullptr);
    const auto byId = panel && control ? ChildrenById(panel) : std::map<int, std::vector<HWND>>{};
    const auto found = control ? byId.find(control->Design().order) : byId.end();
    if (found == byId.end()) return 1;
    char buffer[8192] = {};
    SendMessageA(found->second.front(), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) return 1;
    std::fputs(buffer, file);
    std::fclose(file);
    return 0;
  }
  if (command == "expect-clipboard-file") {
    // The clipboard's text (CF_TEXT, GBK) equals the contents of the file.
    std::string expected;
    if (std::FILE* file = std::fopen(argv[2], "rb")) {
      char chunk[1024];
      std::size_t got = 0;
      while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) expected.append(chunk, got);
      std::fclose(file);
    }
    auto clipboard = [] {
      std::string text;
      if (!OpenClipboard(nullptr)) return text;
      if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) text = bytes;
        GlobalUnlock(data);
      }
      CloseClipboard();
      return text;
    };
    const bool ok = !expected.empty() && Within(kSettleMs, [&] { return clipboard() == expected; });
    Check(ok, "the clipboard holds \"" + expected + "\" (it holds \"" + clipboard() + "\")");
    return ok ? 0 : 1;
  }
  if (command == "expect-minimize-restore") return ExpectMinimizeRestore();
  if (command == "expect-task-list" && argc == 3) return ExpectTaskList(argv[2]);
  if (command == "expect-notepad-text") {
    // What the panel typed arrived in notepad's edit (read as another program reads it).
    const HWND notepad = FindWindowA("Notepad", nullptr);
    const HWND edit = notepad ? GetTopWindow(notepad) : nullptr;
    auto text = [&] {
      char buffer[4096] = {};
      if (edit) SendMessageA(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
      return std::string(buffer);
    };
    const bool ok = Within(kSettleMs, [&] { return text().find(argv[2]) != std::string::npos; });
    Check(ok, "notepad's text holds \"" + std::string(argv[2]) + "\" (it is \"" + text() + "\")");
    return ok ? 0 : 1;
  }
  if (command == "expect-position" && argc == 4) {
    // The hook saw a press at x, y: mipForm3's caption is the decimal x followed by the decimal y.
    const std::string key = std::string(argv[2]) + argv[3];
    const bool ok = Within(kSettleMs, [&] { return Caption(FindWindowA("TmipForm3", nullptr)) == key; });
    Check(ok, "the mouse hook saw the press at " + std::string(argv[2]) + "," + argv[3] + " (mipForm3 \"" +
                  Caption(FindWindowA("TmipForm3", nullptr)) + "\")");
    return ok ? 0 : 1;
  }
  if (command == "minimize" && argc == 3 && std::string(argv[2]) == "panel") {
    // The panel's minimise button, as its title bar sends it.
    const HWND panel = PanelForm();
    if (panel) SendMessageA(panel, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return panel ? 0 : 1;
  }
  if (command == "place" && argc == 7) {
    // Moves another program's window (e.g. notepad out of the panel's way).
    const HWND window = FindWindowA(argv[2], nullptr);
    return window && SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                  std::atoi(argv[6]), SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == "expect-target" && (argc == 3 || argc == 4)) return ExpectTarget(argv[2], argc == 4 ? argv[3] : nullptr);
  if (command == "expect-target-stays" && argc == 4) return ExpectTargetStays(argv[2], std::atoi(argv[3]));
  if (command == "expect-modifiers-up") return ExpectModifiersUp(argv[2]);
  if (command == "expect-keys-up") return ExpectKeysUp(argv[2]);
  if (command == "expect-buttons-up") return ExpectButtonsUp(argv[2]);
  if (command == "expect-menu" && argc == 4) return ExpectMenu(std::string(argv[2]) == "shown", argv[3]);
  if (command == "expect-held") return ExpectHeld(argv[2]);
  if (command == "expect-text" && argc == 4) return ExpectText(argv[2], argv[3], true);
  if (command == "expect-text-holds" && argc == 4) return ExpectText(argv[2], argv[3], false);
  if (command == "expect-selection") return ExpectSelection(std::atoi(argv[2]));
  if (command == "expect-panel" && (argc == 3 || argc == 5)) {
    const int at[2] = {argc == 5 ? std::atoi(argv[3]) : 0, argc == 5 ? std::atoi(argv[4]) : 0};
    return ExpectPanel(std::string(argv[2]) == "shown", argc == 5 ? at : nullptr);
  }
  if (command == "expect-caption" && argc == 4) {
    // A form's caption, read as the hook's readers read it (GetWindowTextA).
    const HWND form = FindWindowA(argv[2], nullptr);
    const bool ok = form && Within(kSettleMs, [&] { return Caption(form) == argv[3]; });
    Check(ok, std::string(argv[2]) + "'s caption is \"" + argv[3] + "\" (it is \"" + Caption(form) + "\")");
    return ok ? 0 : 1;
  }
  if (command == "expect-clipboard" && argc == 3) {
    const bool ok = Within(kSettleMs, [&] { return ClipboardText() == argv[2]; });
    Check(ok, "the clipboard holds \"" + std::string(argv[2]) + "\" (it holds \"" + ClipboardText() + "\")");
    return ok ? 0 : 1;
  }
  if (command == "set-clipboard" && (argc == 3 || argc == 4)) {
    // Copies as another program would: the text (CF_TEXT in the ANSI code page, the system makes the
    // rest), and with "rich" a "Rich Text Format" of the same text too.
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    auto put = [](UINT format, const std::string& bytes) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
      if (!block) return;
      if (char* to = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(to, bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(block);
      }
      if (!SetClipboardData(format, block)) GlobalFree(block);
    };
    put(CF_TEXT, argv[2]);
    if (argc == 4 && std::string(argv[3]) == "rich") put(RegisterClipboardFormatA("Rich Text Format"), std::string("{\\rtf1 ") + argv[2] + "}");
    CloseClipboard();
    return 0;
  }
  if (command == "expect-clipboard-format" && argc == 3) {
    // The clipboard holds a format registered under this name.
    const UINT format = RegisterClipboardFormatA(argv[2]);
    const bool ok = Within(kSettleMs, [&] { return IsClipboardFormatAvailable(format) != FALSE; });
    Check(ok, std::string("the clipboard holds the format \"") + argv[2] + "\"");
    return ok ? 0 : 1;
  }
  if (command == "set-text" && argc == 4) {
    // Setting up a known text, the caret at its end.
    const HWND window = WindowNamed(argv[2]);
    if (!window) return 1;
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(length), length);
    return TextOf(window) == argv[3] ? 0 : 1;
  }
  if (command == "set-foreground" && argc == 3) {
    // Hands the foreground to a top-level window of CLASS, or to the desktop ("desktop").
    const HWND window = std::string(argv[2]) == "desktop" ? GetDesktopWindow() : FindWindowA(argv[2], nullptr);
    return window && SetForegroundWindow(window) ? 0 : 1;
  }
  // The sentence list and the close, from outside.
  if (command == "expect-list" && argc == 5) {
    // A list box of the panel holds (or lacks) an item, read with LB_GETTEXT in the system code page.
    const bool wanted = std::string(argv[3]) == "holds";
    const bool ok = Within(kSettleMs, [&] { return (ListIndexOf(WindowNamed(argv[2]), argv[4]) >= 0) == wanted; });
    Check(ok, std::string(argv[2]) + (wanted ? " lists \"" : " does not list \"") + argv[4] + "\"");
    return ok ? 0 : 1;
  }
  if (command == "where-item" && argc == 4) {
    // Screen point in the middle of a list item.
    const HWND list = WindowNamed(argv[2]);
    const int index = ListIndexOf(list, argv[3]);
    RECT item{};
    if (index < 0 || SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
      return 1;
    POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &point);
    std::printf("%ld %ld\n", point.x, point.y);
    return 0;
  }
  if (command == "close" && argc == 3) {
    // What the close button of a window's caption does.
    const HWND window = FindWindowA(argv[2], nullptr);
    return window && PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  }
  if (command == "end-session" && argc == 3) {
    // What Windows sends every top-level window at log-off.
    const HWND window = FindWindowA(argv[2], nullptr);
    DWORD_PTR answer = 0;
    if (!window || !SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer))
      return 1;
    return SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer) ? 0 : 1;
  }
  if (command == "wait-gone" && argc == 4) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[3])) * 1000;
    while (FindWindowA(argv[2], nullptr))
      if (GetTickCount() > deadline) return 1; else Sleep(50);
    return 0;
  }
  if (command == "expect-held-capture" && argc == 4) {
    // Another program puts TEXT on the clipboard and keeps the clipboard open for MS milliseconds: the
    // panel's text window must not take it meanwhile, and must take it once soon after the release.
    const std::string text = argv[2];
    const DWORD hold = static_cast<DWORD>(std::atoi(argv[3]));
    const HWND memo = WindowNamed("Memo3");
    auto occurrences = [&] {
      const std::string memoText = TextOf(memo);
      int n = 0;
      for (std::size_t at = memoText.find(text); at != std::string::npos; at = memoText.find(text, at + text.size())) ++n;
      return n;
    };
    const HWND owner = CreateWindowA("STATIC", "holder", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    bool opened = false;
    for (int i = 0; i < 100 && !opened; ++i) opened = OpenClipboard(owner) || (Sleep(10), false);
    if (!memo || !opened) {
      Check(false, "the probe holds the clipboard (Memo3 found: " + std::to_string(memo != nullptr) + ")");
      return 1;
    }
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
      std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
      GlobalUnlock(block);
      if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    const DWORD start = GetTickCount();
    int during = 0;
    while (GetTickCount() - start < hold) {
      during = std::max(during, occurrences());
      Sleep(20);
    }
    CloseClipboard();
    const DWORD released = GetTickCount();
    const bool taken = Within(kSettleMs, [&] { return occurrences() > 0; });
    const DWORD after = GetTickCount() - released;
    Sleep(500);
    const int total = occurrences();
    DestroyWindow(owner);
    Check(during == 0, "nothing captured while the clipboard was held for " + std::to_string(hold) + " ms");
    Check(taken, "captured " + std::to_string(after) + " ms after the release");
    Check(total == 1, "captured once (" + std::to_string(total) + " time(s))");
    return during == 0 && taken && total == 1 ? 0 : 1;
  }
  if (command == "focus" && argc == 3) {
    // The keyboard focus into a windowed control of the panel without a press, as switching back to
    // the panel by keyboard does: the mouse hook sees nothing, so the target stays where it was.
    const HWND panel = PanelForm();
    const HWND window = WindowNamed(argv[2]);
    if (!panel || !window) return 1;
    const DWORD self = GetCurrentThreadId();
    const DWORD owner = GetWindowThreadProcessId(panel, nullptr);
    AttachThreadInput(self, owner, TRUE);
    SetForegroundWindow(panel);
    SetFocus(window);
    AttachThreadInput(self, owner, FALSE);
    const bool ok = Within(kSettleMs, [&] { return GetForegroundWindow() == panel; });
    Check(ok, std::string("the panel has the focus in ") + argv[2]);
    return ok ? 0 : 1;
  }
  if (command == "expect-foreground") return ExpectForeground(argv[2]);
  if (command == "expect-count" && argc == 4) {
    // Exactly N top-level windows of CLASS (one panel, not two).
    std::vector<HWND> windows;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    int count = 0;
    for (HWND window : windows) count += ClassOf(window) == argv[2];
    Check(count == std::atoi(argv[3]), std::to_string(count) + " window(s) of class " + argv[2] + ", expected " + argv[3]);
    return count == std::atoi(argv[3]) ? 0 : 1;
  }
  if (command == "expect-signal") return ExpectSignal();
  if (command != "check") return Usage();

  std::vector<probe::ReferenceRow> reference;
  try {
    reference = probe::ReadReference(argv[2]);
  } catch (const std::exception& error) {
    std::printf("FAIL %s\n", error.what());
    return 1;
  }
  Form form(PanelLayout());
  HWND panel = nullptr;
  CheckProcessStart(panel);
  if (panel) {
    CheckPanelWindow(panel, form);
    CheckControls(panel, form, reference);
    const Control* memo3 = form.Find("Memo3");
    const Control* panel53 = form.Find("Panel53");
    if (memo3) CheckPointLandsIn(panel, form, "Panel22", memo3->Design().order, "TMemo", "a press on Panel22's place lands in Memo3");
    if (panel53)
      CheckPointLandsIn(panel, form, "l6", panel53->Design().order, "TPanel",
                        "a press on grid key l6 reaches its parent Panel53 (class TPanel)");
  }
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures ? 1 : 0;
}
