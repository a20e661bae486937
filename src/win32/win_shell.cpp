// ShellExecuteW "open", a batch file started with CreateProcessW, MessageBeep and MessageBoxW.
#include "win_shell.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.h"
#include "handles.h"
#include "platform/errors.h"
#include "win_files.h"

namespace ziziz::win32 {

void WinShell::Open(const std::string& document) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", WideFromGbk(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // 32 or less: nothing was started; the handler's error box says what and why.
  if (result <= 32) {
    const DWORD error = GetLastError();
    throw PanelError("Cannot open \"" + document + "\". " +
                     (error ? SystemMessage(error) : "The shell gave error " + std::to_string(result) + "."));
  }
}

unsigned WinShell::RunBatch(const std::string& file, int show) {
  // What WinExec does, with a wide command line: the result is above 31 when the program started,
  // else the system's error code (2: file not found, 3: path not found).
  std::wstring command = WideFromGbk(file);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    const DWORD error = GetLastError();
    return error > 0 && error <= 31 ? static_cast<unsigned>(error) : 0u;
  }
  File process(started.hProcess);
  File thread(started.hThread);
  return 33;
}

WinFeedback::WinFeedback() {
  const char* mode = std::getenv("ZIZIZ_BOXES");
  logOnly_ = mode && std::strcmp(mode, "log") == 0;
}

void WinFeedback::Beep() { MessageBeep(0xFFFFFFFF); }

void WinFeedback::Message(const std::string& text) { Show("message", text, MB_OK); }

void WinFeedback::ErrorBox(const std::string& text) { Show("error", text, MB_OK | MB_ICONERROR); }

// Logged only (ZIZIZ_BOXES=log): a question is answered Yes.
bool WinFeedback::Ask(const std::string& question) {
  return Show("question", question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int WinFeedback::Show(const std::string& kind, const std::string& text, UINT style) {
  if (logOnly_) {
    if (std::FILE* log = std::fopen("ziziz-boxes.log", "ab")) {
      std::fprintf(log, "%s: %s\r\n", kind.c_str(), text.c_str());
      std::fclose(log);
    }
    return IDYES;
  }
  ++showing_;
  const int answer = MessageBoxW(owner_, WideFromGbk(text).c_str(), L"ziziz", style | MB_TOPMOST);
  --showing_;
  return answer;
}

}  // namespace ziziz::win32
