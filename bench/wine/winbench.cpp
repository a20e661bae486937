// ziziz-winbench: measures the running panel from outside, as another Windows program, under Wine or on
// Windows. Figures only; it asserts nothing about speed. Times come from QueryPerformanceCounter.
//
//   ziziz-winbench noop                           exits at once (the cost of starting a program at all)
//   ziziz-winbench start EXE RUNS CONTROLS [SETTLE_MS]
//       starts EXE (in the working directory) RUNS times, one after the other; each time measures from
//       CreateProcess to a ready panel, then waits SETTLE_MS (default 2000) and reads the process's peak
//       working set; ends the process it started and waits for its exit. Ready = TmipForm1 of that process
//       is shown with the version caption, TmipForm5 exists, the panel has CONTROLS descendant windows
//       (0: any number) and its message loop answers.
//   ziziz-winbench spawn RUNS                     starts `ziziz-winbench noop` RUNS times: CreateProcess to its
//                                                 exit, the cost of any process start under this system
//   ziziz-winbench controls                       number of descendant windows of the running panel
//   ziziz-winbench edit-length                    characters in notepad's edit
//   ziziz-winbench memory                         working set figures of the running panel's process
//   ziziz-winbench latency X Y RUNS EXPECTED_HEX [GAP_MS [POLL_MS]]
//       clicks into notepad's edit (so that the panel's hook announces it as the target), then RUNS times, in
//       turn: a synthesized left click on the panel at screen X, Y (a grid key) until the key's character
//       (UTF-16 code EXPECTED_HEX) has arrived in notepad; this program's own clipboard write and Ctrl+V of
//       that character (what the panel does to commit, without the panel); one synthesized letter key into
//       notepad (the yardstick). Each is timed until notepad's edit has grown (WM_GETTEXTLENGTH) and checked
//       with WM_GETTEXT. Between two reads the poll sleeps POLL_MS (default 1) or yields the processor (0);
//       GAP_MS (default 100) separates one input from the next. Prints medians, 95th percentiles, ratios.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The panel's caption "墨鼠台2002.07.01" in code page 936.
const char kVersionCaption[] = "\xc4\xab\xca\xf3\xcc\xa8" "2002.07.01";

LARGE_INTEGER frequency;

double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string Caption(HWND window) {
  if (!window || !IsWindow(window)) return "";
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

int CountControls(HWND panel) {
  int count = 0;
  EnumChildWindows(panel, &CountChild, reinterpret_cast<LPARAM>(&count));
  return count;
}

struct Stats {
  double median = 0, p95 = 0, min = 0, max = 0, mean = 0;
};

Stats Summarise(std::vector<double> values) {
  Stats s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.p95 = values[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];  // nearest rank
  s.min = values.front();
  s.max = values.back();
  for (double v : values) s.mean += v / static_cast<double>(n);
  return s;
}

void PrintStats(const char* what, const std::vector<double>& values) {
  const Stats s = Summarise(values);
  std::printf("%s: n %zu  median %.2f ms  p95 %.2f ms  mean %.2f  min %.2f  max %.2f\n", what, values.size(), s.median,
              s.p95, s.mean, s.min, s.max);
}

// The panel of process `pid` (0: any) once it is ready, else nullptr.
HWND ReadyPanel(DWORD pid, int controls) {
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  if (!panel || !IsWindowVisible(panel)) return nullptr;
  DWORD owner = 0;
  GetWindowThreadProcessId(panel, &owner);
  if (pid && owner != pid) return nullptr;
  if (Caption(panel) != kVersionCaption || !FindWindowA("TmipForm5", nullptr)) return nullptr;
  if (controls > 0 && CountControls(panel) < controls) return nullptr;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(panel, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result)) return nullptr;
  return panel;
}

void PrintMemory(HANDLE process, const char* prefix) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    std::printf("%sGetProcessMemoryInfo failed (error %lu)\n", prefix, GetLastError());
    return;
  }
  std::printf("%speak working set %.1f MiB  working set %.1f MiB  pagefile %.1f MiB\n", prefix,
              counters.PeakWorkingSetSize / 1048576.0, counters.WorkingSetSize / 1048576.0,
              counters.PagefileUsage / 1048576.0);
}

int Start(const char* exe, int runs, int controls, int settleMs) {
  std::vector<double> ready;
  std::vector<double> peaks;
  for (int run = 1; run <= runs; ++run) {
    if (FindWindowA("TmipForm1", nullptr)) {
      std::printf("FAIL a panel is already running\n");
      return 1;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string commandLine = exe;
    const double t0 = NowMs();
    if (!CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      std::printf("FAIL CreateProcess %s (error %lu)\n", exe, GetLastError());
      return 1;
    }
    double t1 = 0;
    while (NowMs() - t0 < 60000) {
      if (ReadyPanel(info.dwProcessId, controls)) {
        t1 = NowMs();
        break;
      }
      if (WaitForSingleObject(info.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    if (t1 == 0) {
      std::printf("FAIL run %d: no ready panel (controls %d of %d)\n", run,
                  CountControls(FindWindowA("TmipForm1", nullptr)), controls);
      TerminateProcess(info.hProcess, 1);
      return 1;
    }
    ready.push_back(t1 - t0);
    Sleep(static_cast<DWORD>(settleMs));
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(info.hProcess, &counters, sizeof counters))
      peaks.push_back(counters.PeakWorkingSetSize / 1048576.0);
    std::printf("run %d: ready after %.1f ms; ", run, t1 - t0);
    PrintMemory(info.hProcess, "");
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // The next run starts only once the windows of this one are gone.
    for (int i = 0; i < 200 && FindWindowA("TmipForm1", nullptr); ++i) Sleep(10);
  }
  PrintStats("start to ready panel", ready);
  if (!peaks.empty()) {
    const Stats s = Summarise(peaks);
    std::printf("peak working set after start: median %.1f MiB  min %.1f  max %.1f\n", s.median, s.min, s.max);
  }
  return 0;
}

int Spawn(int runs) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string commandLine = std::string("\"") + self + "\" noop";
    const double t0 = NowMs();
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      std::printf("FAIL CreateProcess (error %lu)\n", GetLastError());
      return 1;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    times.push_back(NowMs() - t0);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  PrintStats("start and exit of a program that does nothing", times);
  return 0;
}

HANDLE OpenPanelProcess() {
  const HWND panel = FindWindowA("TmipForm1", nullptr);
  DWORD pid = 0;
  if (panel) GetWindowThreadProcessId(panel, &pid);
  return pid ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
}

// Notepad's edit: the text as UTF-16, read as another program reads it.
std::wstring EditText(HWND edit) {
  wchar_t buffer[8192] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutW(edit, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 2000, &got);
  return buffer;
}

long EditLength(HWND edit) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 2000, &length)) return -1;
  return static_cast<long>(length);
}

void Click(int x, int y, bool send = true) {
  SetCursorPos(x, y);
  if (!send) return;
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

void Letter(WORD vk) {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
  inputs[0].ki.wScan = inputs[1].ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// What the panel does to commit, done directly: the text on the clipboard (CF_UNICODETEXT), then Ctrl+V.
bool Paste(wchar_t character) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 2 * sizeof(wchar_t));
  if (auto* text = static_cast<wchar_t*>(GlobalLock(memory))) {
    text[0] = character;
    text[1] = 0;
    GlobalUnlock(memory);
  }
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  INPUT inputs[4] = {};
  for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[3].ki.wVk = VK_CONTROL;
  inputs[1].ki.wVk = inputs[2].ki.wVk = 'V';
  inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
  for (INPUT& input : inputs) input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(input.ki.wVk, MAPVK_VK_TO_VSC));
  SendInput(4, inputs, sizeof(INPUT));
  return set;
}

// Polls notepad's edit until it is longer than `before`; the time of arrival in ms, or -1 after 5 s.
// Between two reads the poll sleeps pollMs (timeBeginPeriod(1): about 1 ms), or yields the processor (0).
// Sleeping disturbs less: a yielding poll keeps notepad and the wine server busy answering it.
int pollMs = 1;

double WaitForGrowth(HWND edit, long before, double t0) {
  while (NowMs() - t0 < 5000) {
    if (EditLength(edit) > before) return NowMs();
    Sleep(static_cast<DWORD>(pollMs));
  }
  return -1;
}

// The panel marks its own text on the clipboard for monitors: the mark is there from the panel's
// write until the user's copy is back.
bool PanelTextOnClipboard() {
  static const UINT mark = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
  return IsClipboardFormatAvailable(mark) != FALSE;
}

// From the text's arrival in notepad (about when notepad read the paste) to the user's copy back on
// the clipboard, in ms; -1 when it is not back within 5 s.
double WaitForGiveBack(double arrived) {
  while (NowMs() - arrived < 5000) {
    if (!PanelTextOnClipboard()) return NowMs() - arrived;
    Sleep(static_cast<DWORD>(pollMs));
  }
  return -1;
}

int Latency(int keyX, int keyY, int runs, wchar_t expected, int gapMs, bool direct) {
  const HWND notepad = FindWindowA("Notepad", nullptr);
  const HWND edit = notepad ? GetTopWindow(notepad) : nullptr;
  const HWND signal = FindWindowA("TmipForm2", nullptr);
  if (!edit || !signal || !FindWindowA("TmipForm1", nullptr)) {
    std::printf("FAIL needs notepad and a running panel\n");
    return 1;
  }
  // A click into notepad: the panel's hook announces notepad's edit in mipForm2's caption.
  RECT r{};
  GetWindowRect(edit, &r);
  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const std::string announced = std::to_string(reinterpret_cast<std::intptr_t>(edit));
  for (int i = 0; i < 100 && Caption(signal) != announced; ++i) Sleep(20);
  if (Caption(signal) != announced) {
    std::printf("FAIL the panel did not announce notepad's edit (mipForm2 \"%s\")\n", Caption(signal).c_str());
    return 1;
  }
  std::vector<double> panel, letter, paste, giveBack;
  int wrong = 0, lost = 0, notBack = 0;
  for (int run = 0; run < runs; ++run) {
    if (run % 20 == 0) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // The panel: the pointer rests on the key, then one click.
    Click(keyX, keyY, false);
    Sleep(static_cast<DWORD>(gapMs));
    long before = EditLength(edit);
    double t0 = NowMs();
    Click(keyX, keyY);
    double t1 = WaitForGrowth(edit, before, t0);
    if (t1 < 0) {
      ++lost;
    } else {
      panel.push_back(t1 - t0);
      const std::wstring text = EditText(edit);
      if (text.empty() || text.back() != expected) ++wrong;
      if (!direct) {
        const double back = WaitForGiveBack(t1);
        if (back < 0)
          ++notBack;
        else
          giveBack.push_back(back);
      }
    }
    Sleep(static_cast<DWORD>(gapMs));
    // The panel's way without the panel: this program writes the clipboard and sends Ctrl+V.
    before = EditLength(edit);
    t0 = NowMs();
    const bool set = Paste(expected);
    t1 = WaitForGrowth(edit, before, t0);
    if (t1 < 0 || !set) {
      ++lost;
    } else {
      paste.push_back(t1 - t0);
      const std::wstring text = EditText(edit);
      if (text.empty() || text.back() != expected) ++wrong;
    }
    Sleep(static_cast<DWORD>(gapMs));
    // The yardstick: one letter key into notepad, which has the focus.
    before = EditLength(edit);
    t0 = NowMs();
    Letter('A');
    t1 = WaitForGrowth(edit, before, t0);
    Sleep(static_cast<DWORD>(gapMs));
    if (t1 < 0) {
      ++lost;
    } else {
      letter.push_back(t1 - t0);
      const std::wstring text = EditText(edit);
      if (text.empty() || (text.back() != L'a' && text.back() != L'A')) ++wrong;
    }
  }
  std::printf("QueryPerformanceCounter frequency %lld Hz\n", static_cast<long long>(frequency.QuadPart));
  PrintStats(direct ? "panel click to text in notepad, direct typing" : "panel click to text in notepad, clipboard", panel);
  if (!direct) PrintStats("text in notepad to the user's copy back on the clipboard", giveBack);
  PrintStats("synthesized letter to text in notepad", letter);
  PrintStats("clipboard + Ctrl+V from this program to text in notepad", paste);
  const Stats p = Summarise(panel), l = Summarise(letter), v = Summarise(paste);
  if (l.median > 0 && l.p95 > 0)
    std::printf("ratio panel / letter: median %.2f  p95 %.2f;  clipboard + Ctrl+V / letter: median %.2f  p95 %.2f\n",
                p.median / l.median, p.p95 / l.p95, v.median / l.median, v.p95 / l.p95);
  if (v.median > 0 && v.p95 > 0)
    std::printf("ratio panel / clipboard + Ctrl+V from this program: median %.2f  p95 %.2f\n", p.median / v.median,
                p.p95 / v.p95);
  std::printf("wrong text %d, nothing arrived within 5 s %d%s\n", wrong, lost,
              direct ? "" : (", copy not back within 5 s " + std::to_string(notBack)).c_str());
  const bool ctrlDown = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  if (ctrlDown) std::printf("note: a Ctrl key is still down after the run\n");
  return wrong || lost || notBack || static_cast<int>(panel.size()) != runs ? 1 : 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ziziz-winbench noop | controls | memory | spawn RUNS\n"
               "       ziziz-winbench start EXE RUNS CONTROLS [SETTLE_MS]\n"
               "       ziziz-winbench latency X Y RUNS EXPECTED_HEX [GAP_MS [POLL_MS [direct]]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QueryPerformanceFrequency(&frequency);
  timeBeginPeriod(1);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "noop") return 0;
  if (command == "spawn" && argc == 3) return Spawn(std::atoi(argv[2]));
  if (command == "controls") {
    const HWND panel = FindWindowA("TmipForm1", nullptr);
    if (!panel) return 1;
    std::printf("%d\n", CountControls(panel));
    return 0;
  }
  if (command == "edit-length") {
    // Characters in notepad's edit, and how many of them differ from the last one.
    const HWND notepad = FindWindowA("Notepad", nullptr);
    const HWND edit = notepad ? GetTopWindow(notepad) : nullptr;
    if (!edit) return 1;
    const std::wstring text = EditText(edit);
    const long others = text.empty() ? 0 : static_cast<long>(std::count_if(text.begin(), text.end(), [&](wchar_t c) {
      return c != text.back();
    }));
    std::printf("%zu (%ld of them not the last one)\n", text.size(), others);
    return 0;
  }
  if (command == "memory") {
    const HANDLE process = OpenPanelProcess();
    if (!process) return 1;
    PrintMemory(process, "panel process: ");
    CloseHandle(process);
    return 0;
  }
  if (command == "start" && (argc == 5 || argc == 6))
    return Start(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 2000);
  if (command == "latency" && argc >= 6 && argc <= 9) {
    if (argc >= 8) pollMs = std::atoi(argv[7]);
    return Latency(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                   static_cast<wchar_t>(std::strtol(argv[5], nullptr, 16)), argc >= 7 ? std::atoi(argv[6]) : 100,
                   argc == 9 && std::string(argv[8]) == "direct");
  }
  return Usage();
}
