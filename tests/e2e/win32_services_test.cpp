// Checks of the Win32 platform services that only the real API can show: code page 936 conversions,
// the clipboard in both formats, atomic saves under GBK file names (stored as their UTF-16 names
// whatever the system code page), read errors, captions, the caret test, the hook, the batch start,
// handle ownership and the teardown of the panel's windows.
// Runs under Wine from tests/e2e/run.sh; prints one line per check, exit code 1 when any failed.
#include "shell/handlers.h"
#include "windows_api.h"

#include <cstdio>
#include <cstring>
#include <atomic>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary.h"
#include "codepage.h"
#include "handle_cast.h"
#include "handles.h"
#include "platform/errors.h"
#include "panel/panel.h"
#include "view/board_keys.h"
#include "view/panel_view.h"
#include "win_application.h"
#include "win_clipboard.h"
#include "win_files.h"
#include "win_hook.h"
#include "win_input_method.h"
#include "win_shell.h"
#include "win_tray.h"
#include "win_windows.h"

namespace {

using namespace ziziz;
using namespace ziziz::win32;

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string ReadBytes(const std::string& name) {
  std::string bytes;
  if (std::FILE* f = _wfopen(ziziz::win32::WideFromGbk(name).c_str(), L"rb")) {
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
  }
  return bytes;
}

template <typename Error, typename Action>
bool Throws(Action action) {
  try {
    action();
  } catch (const Error&) {
    return true;
  }
  return false;
}

void CodePage() {
  struct Case {
    const char* gbk;
    const wchar_t* wide;
  };
  const std::vector<Case> cases = {
      {"墨鼠台2002.07.01", L"\u58A8\u9F20\u53F02002.07.01"}, {"", L""}, {"abc", L"abc"}, {"▲", L"\u25B2"}};
  for (const Case& c : cases) {
    Check(WideFromGbk(c.gbk) == c.wide, std::string("936 -> UTF-16: \"") + c.gbk + "\"");
    Check(GbkFromWide(c.wide) == c.gbk, std::string("UTF-16 -> 936: \"") + c.gbk + "\"");
  }
}

void Clipboard(HWND owner) {
  WinClipboard clipboard;
  Check(clipboard.TextTaken(), "nothing offered yet: taken");
  Check(clipboard.Open(), "clipboard opens");
  Check(!clipboard.Open(), "a second open while open fails");
  clipboard.SetText("墨鼠台abc");
  clipboard.Close();
  Check(clipboard.Delayed(), "the text is offered by delayed rendering");
  Check(!clipboard.TextTaken(), "an offered text nobody read is not taken");
  clipboard.Open();
  const auto own = clipboard.GetText();
  clipboard.Close();
  Check(own && *own == "墨鼠台abc" && !clipboard.TextTaken() && clipboard.Renders() == 0,
        "the panel reads its own offer without making it");

  // What another program sees: both formats, each in its own encoding.
  OpenClipboard(nullptr);
  HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  const auto* wide = unicode ? static_cast<const wchar_t*>(GlobalLock(unicode)) : nullptr;
  Check(wide && std::wstring(wide) == L"\u58A8\u9F20\u53F0abc", "CF_UNICODETEXT holds the text converted from GBK");
  if (wide) GlobalUnlock(unicode);
  HANDLE ansi = GetClipboardData(CF_TEXT);
  const auto* bytes = ansi ? static_cast<const char*>(GlobalLock(ansi)) : nullptr;
  // In the system's code page: the GBK bytes under 936; under another, its own bytes (no GBK in them).
  Check(bytes && (GetACP() == 936 ? std::string(bytes) == "墨鼠台abc"
                                  : std::string(bytes).size() >= 3 && std::string(bytes).substr(std::string(bytes).size() - 3) == "abc" &&
                                        std::string(bytes).find("墨") == std::string::npos),
        "CF_TEXT holds the text in the system code page");
  if (bytes) GlobalUnlock(ansi);
  CloseClipboard();
  Check(clipboard.TextTaken() && clipboard.Renders() == 2, "reading the formats makes them, and the text is taken");

  // Text another program put there only as UTF-16 reads back as GBK.
  OpenClipboard(owner);
  EmptyClipboard();
  const std::wstring theirs = L"\u4F60\u597D";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (theirs.size() + 1) * sizeof(wchar_t));
  std::wmemcpy(static_cast<wchar_t*>(GlobalLock(block)), theirs.c_str(), theirs.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  Check(clipboard.TextTaken(), "another program's text on the clipboard: the panel's is taken");
  clipboard.Open();
  const auto read = clipboard.GetText();
  Check(read && *read == "你好", "UTF-16 clipboard text is read as GBK");
  clipboard.Empty();
  Check(!clipboard.GetText(), "an emptied clipboard has no text");
  clipboard.Close();
  Check(!clipboard.GetText(), "a closed clipboard gives no text");
}

void Files() {
  WinFiles files;
  const std::string name = "测试列表.txt";
  files.SaveLines(name, {"甲", "", "乙"});
  Check(ReadBytes(name) == "甲\r\n\r\n乙\r\n", "lines saved with CR LF under a GBK file name");
  Check(files.Exists(name) && !files.Exists(name + ".tmp~"), "the save leaves no temporary file");
  files.SaveLines(name, {"丙"});
  Check(files.LoadLines(name) == std::vector<std::string>{"丙"}, "a save replaces the old file");
  Check(Throws<FileError>([&] { files.LoadLines("no such file.txt"); }), "loading a missing file raises FileError");
  Check(Throws<FileError>([&] { files.CheckBitmap(name); }), "a text file is no bitmap");
  Check(!files.Exists(".") , "a folder is not a file");
  // The name on disk is the UTF-16 name of the GBK one, whatever the system code page.
  const wchar_t* wideName = L"\u6D4B\u8BD5\u5217\u8868.txt";  // 测试列表.txt
  Check(GetFileAttributesW(wideName) != INVALID_FILE_ATTRIBUTES, "a GBK file name is stored as its Unicode name");
  DeleteFileW(wideName);

  // A read that fails part way (a network drive gone, a bad sector) raises instead of passing the
  // part read off as the whole file.
  int calls = 0;
  const auto failsSecond = [&calls](char* buffer, unsigned long size, unsigned long& got) {
    if (++calls == 2) {
      SetLastError(ERROR_NETNAME_DELETED);
      return false;
    }
    got = calls == 1 ? size : 0;
    if (got) std::memset(buffer, 'x', got);
    return true;
  };
  Check(Throws<FileError>([&] { ReadWhole(failsSecond, "a.txt"); }), "a read error mid-file raises FileError");
  calls = 0;
  const auto whole = [&calls](char* buffer, unsigned long size, unsigned long& got) {
    got = ++calls <= 2 ? size : 0;
    if (got) std::memset(buffer, 'y', got);
    return true;
  };
  Check(ReadWhole(whole, "b.txt").size() == 2 * 16384, "reads to the end, chunk after chunk");
  const std::string big = "读全.txt";
  files.SaveLines(big, std::vector<std::string>(20000, "0123456789"));
  Check(files.LoadLines(big).size() == 20000, "a file of many chunks reads whole");
  DeleteFileW(WideFromGbk(big).c_str());

  // ReadHead: a missing file is none, an empty one is "".
  Check(!files.ReadHead("no such file.txt", 16), "ReadHead of a missing file gives nothing");
  files.SaveLines("头.txt", {});
  const auto head = files.ReadHead("头.txt", 16);
  Check(head && head->empty(), "ReadHead of an empty file gives \"\"");
  files.SaveLines("头.txt", {"0123456789"});
  Check(files.ReadHead("头.txt", 4) == std::optional<std::string>("0123"), "ReadHead gives at most its count");

  // What one learnt phrase costs the panel's thread: three writes, each made durable (the table's append).
  // A figure, not a check.
  {
    auto table = files.OpenData("头.txt");
    LARGE_INTEGER frequency{}, started{}, ended{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    for (int i = 0; i < 3; ++i) {
      table->Write(static_cast<std::uint64_t>(i), "x");
      table->Sync();
    }
    QueryPerformanceCounter(&ended);
    std::printf("info three synced writes (one learnt phrase): %.2f ms\n",
                static_cast<double>(ended.QuadPart - started.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
  }
  DeleteFileW(WideFromGbk("头.txt").c_str());
}

void Handles() {
  File invalid(INVALID_HANDLE_VALUE);
  Check(!invalid, "INVALID_HANDLE_VALUE is an empty handle");
  File missing(CreateFileW(L"no such file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  Check(!missing && missing.get() == nullptr, "a failed CreateFile gives an empty handle, never closed");
}

void Batch() {
  // The installation's batch file, started as WinExec starts it (result above 31).
  std::FILE* bat = std::fopen("ziziz-test.bat", "wb");
  if (bat) {
    std::fputs("@echo started> ziziz-test.out\r\n", bat);
    std::fclose(bat);
  }
  WinShell shell;
  Check(shell.RunBatch("ziziz-test.bat", SW_HIDE) > 31, "a batch file starts");
  bool ran = false;
  for (int i = 0; i < 200 && !ran; ++i) {
    ran = GetFileAttributesW(L"ziziz-test.out") != INVALID_FILE_ATTRIBUTES;
    if (!ran) Sleep(25);
  }
  Check(ran, "and runs");
  Check(shell.RunBatch("no-such-batch.bat", SW_HIDE) <= 31, "a missing batch file does not start");
  Sleep(100);
  DeleteFileW(L"ziziz-test.bat");
  DeleteFileW(L"ziziz-test.out");
}

// Runs this thread's messages until done() or the time is up; true when done.
template <typename Done>
bool PumpUntil(Done done, DWORD milliseconds) {
  const DWORD deadline = GetTickCount() + milliseconds;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (done()) return true;
    if (GetTickCount() > deadline) return false;
    Sleep(2);
  }
}

std::wstring UnicodeOnClipboard() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) text = chars;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// The text is made when another thread or program asks for it, while the panel's thread runs its
// messages; it stays on the clipboard after the panel's clipboard is gone.
void DelayedRendering() {
  {
    WinClipboard clipboard;
    clipboard.Open();
    clipboard.SetText("别的线程");
    clipboard.Close();
    // The system's own clipboard work (Wine's bridge to the X selection) asks for nothing by itself.
    PumpUntil([] { return false; }, 1000);
    Check(!clipboard.TextTaken() && clipboard.Renders() == 0, "an offer nobody asks for stays unmade (1 s)");
    struct Reader {
      std::atomic<bool> done{false};
      std::wstring seen;
      static DWORD WINAPI Run(void* self) {
        auto* reader = static_cast<Reader*>(self);
        reader->seen = UnicodeOnClipboard();
        reader->done = true;
        return 0;
      }
    } reader;
    File thread(CreateThread(nullptr, 0, &Reader::Run, &reader, 0, nullptr));
    PumpUntil([&] { return reader.done.load(); }, 5000);
    WaitForSingleObject(thread.get(), 5000);
    const std::wstring& seen = reader.seen;
    Check(seen == L"\u522B\u7684\u7EBF\u7A0B" && clipboard.TextTaken() && clipboard.Renders() == 1,
          "another thread's read is answered by the owner's message loop, and the text is taken");
  }
  {
    WinClipboard clipboard;
    clipboard.Open();
    clipboard.SetText("留下");
    clipboard.Close();
  }
  Check(UnicodeOnClipboard() == L"\u7559\u4E0B", "a text offered at the end is made and stays after the panel");
  {
    WinClipboard clipboard;
    clipboard.Open();
    clipboard.SetText("第二");
    clipboard.Close();
    clipboard.RenderPending();
    Check(UnicodeOnClipboard() == L"\u7B2C\u4E8C" && clipboard.Renders() == 0,
          "RenderPending (before ExitProcess) puts the offered text on for good");
  }
}

void SendChord(WORD modifier, WORD key) {
  INPUT inputs[4] = {};
  const WORD keys[4] = {modifier, key, key, modifier};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, inputs, sizeof(INPUT));
}

// Notepad's Ctrl+V asks the owner for the offered text: delayed rendering works with a real target.
void NotepadPaste() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  wchar_t command[] = L"notepad.exe";
  if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    Check(false, "notepad starts");
    return;
  }
  File process(started.hProcess);
  File thread(started.hThread);
  WaitForInputIdle(process.get(), 10000);
  HWND notepad = nullptr;
  PumpUntil([&] { return (notepad = FindWindowW(L"Notepad", nullptr)) != nullptr; }, 10000);
  const HWND edit = notepad ? FindWindowExW(notepad, nullptr, L"Edit", nullptr) : nullptr;
  WinClipboard clipboard;
  clipboard.Open();
  clipboard.SetText("记事本");
  clipboard.Close();
  SetForegroundWindow(notepad);
  PumpUntil([&] { return GetForegroundWindow() == notepad; }, 2000);
  SetFocus(edit);
  SendChord(VK_CONTROL, 'V');
  // Answered from the message loop, as the panel's own loop answers it after its Ctrl+V.
  const bool taken = PumpUntil([&] { return clipboard.TextTaken(); }, 5000);
  Check(taken && clipboard.Renders() >= 1, "notepad's Ctrl+V makes the offered text (WM_RENDERFORMAT), answered by the message loop");
  wchar_t text[64] = {};
  DWORD_PTR got = 0;
  if (edit) SendMessageTimeoutW(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &got);
  Check(std::wstring(text) == L"\u8BB0\u4E8B\u672C", "and notepad holds the text");
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 5000);
}

// The real desktop services and a panel on them, as the program builds them.
struct RealPanel {
  explicit RealPanel(HINSTANCE instance) : hook(instance), app(instance) {}
  WinWindows windows;
  WinMouseHook hook;
  WinClipboard clipboard;
  WinShell shell;
  WinFeedback feedback;
  WinFiles files;
  WinApplication app;
  Desktop desktop{windows, windows, windows, hook, clipboard, shell, feedback, files, app};
  Panel panel{desktop, ziziz::shell::AllHandlers()};
};

// The panel's view goes before the application at exit: the forms must be gone by then, or their
// window procedures would call into the destroyed view.
void Teardown(HINSTANCE instance) {
  RealPanel real(instance);
  WinApplication& app = real.app;
  Panel& panel = real.panel;
  WinFeedback& feedback = real.feedback;
  HWND form = nullptr;
  HWND control = nullptr;
  {
    PanelView view(panel, app, feedback);
    app.SetHost(&view);
    form = ToHwnd(app.CreateForm("mipForm1", "TmipForm1", "1728", false));
    control = ToHwnd(app.ControlWindow("Memo3"));
    Check(form && IsWindow(form) && control && IsWindow(control), "the panel form and its controls are created");
  }
  Check(!IsWindow(form) && !IsWindow(control), "the view takes the panel's windows with it when it goes");
  Check(app.ControlWindow("Memo3") == 0, "and the application no longer asks it");
}

// Nothing thrown passes a window procedure: what the handling of a message throws is said in the
// error box, and the window goes on answering its messages.
struct ThrowingSink final : MessageSink {
  std::int64_t OnMessage(std::uint32_t, std::uint64_t, std::int64_t) override {
    throw std::runtime_error("the tray's handler failed");
  }
  void OnTimer() override {}
  void OnShellRestarted() override {}
};

void Boundaries(HINSTANCE instance) {
  WinApplication app(instance);
  WinTray tray(app);
  ThrowingSink sink;
  std::vector<std::string> said;
  SetBoundaryErrorSink([&said](const std::string& text) { said.push_back(text); });
  const HWND window = ToHwnd(tray.CreateMessageWindow(sink));
  SendMessageW(window, nim::CallbackMessage, 0, WM_LBUTTONUP);
  Check(said.size() == 1 && said[0].find("the tray's handler failed") != std::string::npos,
        "a throw in a window procedure is caught at its boundary and said in the error box (" +
            (said.empty() ? std::string("nothing said") : said[0]) + ")");
  SendMessageW(window, nim::CallbackMessage, 0, WM_LBUTTONUP);
  Check(IsWindow(window) && said.size() == 2, "and the window goes on: the next message is handled and said again");
  SetBoundaryErrorSink(nullptr);
  tray.DestroyMessageWindow(FromHwnd(window));
}

BOOL CALLBACK CountOne(HWND, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

int CountChildren(HWND form) {
  int count = 0;
  EnumChildWindows(form, &CountOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Siblings lie in creation order, the later on top, whenever their windows were made.
bool StackedInCreationOrder(HWND parent) {
  int above = 1 << 30;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) >= above || !StackedInCreationOrder(child)) return false;
    above = GetDlgCtrlID(child);
  }
  return true;
}

// The windows nobody sees at start (hidden, or outside the form) are made after the first paint, at
// idle; one asked for or shown earlier is made at once.
void WindowsOutOfSight(HINSTANCE instance) {
  RealPanel real(instance);
  WinApplication& app = real.app;
  Panel& panel = real.panel;
  WinFeedback& feedback = real.feedback;
  PanelView view(panel, app, feedback);
  app.SetHost(&view);
  const HWND form = ToHwnd(app.CreateForm("mipForm1", "TmipForm1", "1728", false));
  int windowed = 0;
  for (const auto& control : panel.form.Controls())
    if (IsWindowed(control->GetKind()) && control->GetKind() != Kind::Form && !IsBoardKey(panel.form, *control))
      ++windowed;
  const int atFirst = CountChildren(form);
  Check(atFirst > 0 && atFirst < windowed, "only the windows in sight are made with the form (" +
                                               std::to_string(atFirst) + " of " + std::to_string(windowed) + ")");
  const HWND list = ToHwnd(app.ControlWindow("ListB3"));
  Check(list && IsWindow(list) && CountChildren(form) == atFirst + 1, "a window out of sight asked for is made at once");
  panel.form["Panel8"].SetVisible(true);
  const HWND shown = ToHwnd(app.ControlWindow("Panel8"));
  Check(shown && (GetWindowLongW(shown, GWL_STYLE) & WS_VISIBLE) && CountChildren(form) == atFirst + 2,
        "a hidden control shown before its turn gets its window at once, visible");
  // ListB5 lies wholly beneath the phrase grid DBGrid2, a later window of the form.
  const HWND back = ToHwnd(app.ControlWindow("Panel53"));
  const int listB5 = panel.form["ListB5"].Design().order;
  Check(back && !GetDlgItem(back, listB5), "a window wholly beneath a later window waits too");
  panel.form["DBGrid2"].SetVisible(false);
  Check(GetDlgItem(back, listB5) && CountChildren(form) == windowed,
        "a window hidden while some wait has them all made at once: one may come into view");
  panel.form["DBGrid2"].SetVisible(true);
  Check(view.BuildPending(), "the tooltips are still to come");
  // What the message loop does while no message waits.
  int steps = 0;
  while (view.IdleStep() && steps < 1000) ++steps;
  Check(!view.BuildPending() && CountChildren(form) == windowed, "after the idle steps every windowed control has its window");
  Check(StackedInCreationOrder(form), "and every window lies in creation order among its siblings");
  bool tooltips = false;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(top, name, 64);
    if (GetWindow(top, GW_OWNER) == form && std::wstring(name) == TOOLTIPS_CLASSW) tooltips = true;
  }
  Check(tooltips, "and the tooltips come last");
}

void Windows(HWND window) {
  WinWindows windows;
  Check(windows.GetWindowText(0, 100).empty(), "no window: empty caption");
  windows.SetWindowText(FromHwnd(window), "墨鼠台");
  Check(windows.GetWindowText(FromHwnd(window), 100) == "墨鼠台", "a GBK caption reads back unchanged");
  Check(windows.GetWindowText(FromHwnd(window), 3) == "墨", "a caption read is cut at the maximum");
  Check(windows.GetWindowText(FromHwnd(window), 4) == "墨", "the cut never leaves half a character");
  wchar_t wide[32] = {};
  GetWindowTextW(window, wide, 32);
  Check(std::wstring(wide) == L"\u58A8\u9F20\u53F0", "other programs read the caption as its Unicode text");
  const std::string caption = "墨鼠台";
  Check(windows.FindWindow("ZizizServicesTest", &caption) == FromHwnd(window), "a window is found by a GBK caption");
  Check(windows.GetClassName(FromHwnd(window), 100) == "ZizizServicesTest", "class name read");
  Check(!windows.OwnsCaret(FromHwnd(window)), "a window without a caret does not own it");
  CreateCaret(window, nullptr, 1, 10);
  ShowCaret(window);
  Check(windows.OwnsCaret(FromHwnd(window)), "the window with the caret owns it");
  DestroyCaret();
  Check(windows.IsOwnWindow(FromHwnd(window)), "a window of this process is its own");
  Check(!windows.IsOwnWindow(FromHwnd(GetDesktopWindow())), "the desktop window is another process's");
  Check(!windows.IsOwnWindow(0), "no window is nobody's own");
}

void MoveCursor(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// The button messages the hook's target window got.
std::vector<UINT> buttonMessages;

LRESULT CALLBACK ButtonTarget(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
    buttonMessages.push_back(message);
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && wparam == VK_F12) buttonMessages.push_back(message);
  return DefWindowProcW(window, message, wparam, lparam);
}

void MouseHook(HINSTANCE instance) {
  WinMouseHook hook(instance);
  std::vector<MouseHookEvent> seen;
  const std::int64_t handle = hook.Install([&](const MouseHookEvent& event) { seen.push_back(event); });
  Check(handle != 0, "the low-level mouse hook installs");

  // A window of this process under the pointer: the hook's thread sees the press, this one gets it.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ButtonTarget;
  wc.hInstance = instance;
  wc.lpszClassName = L"ZizizHookTarget";
  RegisterClassExW(&wc);
  Window target(CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 300, 300, 200, 200,
                                nullptr, nullptr, instance, nullptr));
  PumpUntil([] { return false; }, 200);
  MoveCursor(350, 350);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof(INPUT));
  PumpUntil([&] { return !seen.empty(); }, 3000);
  Check(seen.size() == 1 && seen[0].message == WM_LBUTTONDOWN && seen[0].className == "ZizizHookTarget",
        "the hook on its own thread reports a press with its window's class to this thread");

  // The watchdog: a pointer that moved while the hook heard it is left alone ...
  hook.CheckHookAlive();
  const std::uint64_t before = hook.Callbacks();
  MoveCursor(360, 360);
  PumpUntil([&] { return hook.Callbacks() != before; }, 3000);
  hook.CheckHookAlive();
  Check(hook.Reinstalls() == 0, "a hook that hears the pointer is not put in again");
  // ... one the system took out is put in again, and works.
  hook.DropHookForTest();
  // The watchdog's view from here on: a late callback of the move above counts before it, not after.
  hook.CheckHookAlive();
  MoveCursor(370, 370);
  PumpUntil([] { return false; }, 300);
  hook.CheckHookAlive();
  Check(hook.Reinstalls() == 1, "a hook that missed a pointer move is put in again");
  seen.clear();
  SendInput(2, press, sizeof(INPUT));
  PumpUntil([&] { return !seen.empty(); }, 3000);
  Check(seen.size() == 1, "and sees the next press");
  Check(hook.LongestCallbackUs() > 0, "the hook's longest callback is measured");

  // A mouse button as the switch: taken from every program (the window under the pointer gets
  // nothing of it, nor does the tracking), told to this thread once a press; the other buttons pass.
  std::vector<int> switched;
  hook.TakeKeys({VK_MBUTTON}, [&](int code) { switched.push_back(code); });
  buttonMessages.clear();
  seen.clear();
  auto send = [](DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  };
  send(MOUSEEVENTF_MIDDLEDOWN);
  send(MOUSEEVENTF_MIDDLEUP);
  send(MOUSEEVENTF_RIGHTDOWN);
  send(MOUSEEVENTF_RIGHTUP);
  PumpUntil([&] { return buttonMessages.size() >= 2 && !switched.empty(); }, 3000);
  PumpUntil([] { return false; }, 200);
  Check(switched == std::vector<int>{VK_MBUTTON}, "the switch button's press is told to this thread, once");
  Check(buttonMessages == std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP},
        "the window under the pointer gets the other button, and nothing of the switch button");
  Check(seen.size() == 1 && seen[0].message == WM_RBUTTONDOWN, "the tracking sees the other button's press only");
  // Taken no more between a press and its release: the release is taken with its press.
  buttonMessages.clear();
  send(MOUSEEVENTF_MIDDLEDOWN);
  PumpUntil([&] { return switched.size() == 2; }, 3000);
  hook.TakeKeys({}, nullptr);
  send(MOUSEEVENTF_MIDDLEUP);
  send(MOUSEEVENTF_MIDDLEDOWN);
  send(MOUSEEVENTF_MIDDLEUP);
  PumpUntil([&] { return buttonMessages.size() >= 2; }, 3000);
  PumpUntil([] { return false; }, 200);
  Check(buttonMessages == std::vector<UINT>{WM_MBUTTONDOWN, WM_MBUTTONUP},
        "a release after the switch went is taken with its press; the next press and release pass");

  // A switch key another program injects (switch software does) is taken; the panel's own keys,
  // tagged, pass.
  SetForegroundWindow(target.get());
  SetFocus(target.get());
  switched.clear();
  hook.TakeKeys({VK_F12}, [&](int code) { switched.push_back(code); });
  auto key = [](DWORD flags, ULONG_PTR tag) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_F12;
    input.ki.dwFlags = flags;
    input.ki.dwExtraInfo = tag;
    SendInput(1, &input, sizeof input);
  };
  buttonMessages.clear();
  key(0, 0);
  key(KEYEVENTF_KEYUP, 0);
  PumpUntil([&] { return !switched.empty(); }, 3000);
  PumpUntil([] { return false; }, 200);
  Check(switched == std::vector<int>{VK_F12} && buttonMessages.empty(),
        "an injected switch key is taken from the window with the focus and told to this thread");
  key(0, kOwnKeyTag);
  key(KEYEVENTF_KEYUP, kOwnKeyTag);
  PumpUntil([&] { return buttonMessages.size() >= 2; }, 3000);
  Check(switched.size() == 1 && buttonMessages == std::vector<UINT>{WM_KEYDOWN, WM_KEYUP},
        "the panel's own tagged key passes to the window with the focus");
  // The keyboard hook is renewed every 15 watchdog checks while keys are taken, and still takes them.
  for (int i = 0; i < 15; ++i) hook.CheckHookAlive();
  PumpUntil([] { return false; }, 300);
  buttonMessages.clear();
  key(0, 0);
  key(KEYEVENTF_KEYUP, 0);
  PumpUntil([&] { return switched.size() == 2; }, 3000);
  PumpUntil([] { return false; }, 200);
  Check(hook.KeyHookRenewals() == 1 && switched.size() == 2 && buttonMessages.empty(),
        "the keyboard hook renewed after 15 checks still takes the switch key, from everyone");
  hook.TakeKeys({}, nullptr);

  Check(hook.Remove(handle), "the hook is removed by the handle Install gave");
  Check(!hook.Remove(handle), "a removed hook cannot be removed again");
  seen.clear();
  SendInput(2, press, sizeof(INPUT));
  PumpUntil([] { return false; }, 300);
  Check(seen.empty(), "a removed hook reports nothing");
  Check(hook.Install([](const MouseHookEvent&) {}) != 0, "and installs again");
  hook.Shutdown();
}

}  // namespace

// The keyboard layouts the system lists, each once, and an activation that makes one of them the
// thread's layout. (Wine installs no Chinese input method: the named one is not found here.)
void InputMethods() {
  WinInputMethods methods;
  const std::vector<KeyboardLayout> layouts = methods.InstalledLayouts();
  Check(!layouts.empty(), "at least one keyboard layout is installed");
  bool named = false;
  for (const KeyboardLayout& layout : layouts) named = named || layout.description.rfind("中文 (简体) - 微软拼音", 0) == 0;
  std::printf("services: %zu keyboard layout(s), the named input method %s\n", layouts.size(),
              named ? "among them" : "not installed");
  if (layouts.empty()) return;
  const HKL keyboard = methods.LayoutOf(layouts.front().handle);
  methods.ActivateLayout(layouts.front().handle);
  Check(keyboard && GetKeyboardLayout(0) == keyboard, "an activated keyboard layout is the thread's layout");
}

int main() {
  std::printf("services: ANSI code page %u\n", GetACP());
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "ZizizServicesTest";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);

  CodePage();
  Clipboard(window);
  DelayedRendering();
  NotepadPaste();
  Files();
  Windows(window);
  MouseHook(instance);
  Handles();
  Batch();
  Teardown(instance);
  Boundaries(instance);
  WindowsOutOfSight(instance);
  InputMethods();
  DestroyWindow(window);
  std::printf("%s\n", failures ? "services: some checks failed" : "services: all checks passed");
  return failures ? 1 : 0;
}
