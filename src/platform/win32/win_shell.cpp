// ShellExecuteA "open", WinExec, MessageBeep and MessageBoxA.
#include "win_shell.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ziziz::win32 {

void WinShell::Open(const std::string& document) {
  ShellExecuteA(nullptr, "open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

unsigned WinShell::RunBatch(const std::string& file, int show) {
  // WinExec does not wait for the program to finish; a result above 31 means it was started.
  return WinExec(file.c_str(), static_cast<UINT>(show));
}

WinFeedback::WinFeedback() {
  // Read once at construction, so a later change of the variable has no effect on this object.
  const char* mode = std::getenv("ZIZIZ_BOXES");
  logOnly_ = mode && std::strcmp(mode, "log") == 0;
}

void WinFeedback::Beep() { MessageBeep(0xFFFFFFFF); }

void WinFeedback::Message(const std::string& text) { Show("message", text, MB_OK); }

void WinFeedback::ErrorBox(const std::string& text) { Show("error", text, MB_OK | MB_ICONERROR); }

void WinFeedback::Show(const std::string& kind, const std::string& text, UINT style) {
  if (logOnly_) {
    // Binary append keeps earlier entries and writes the \r\n as it stands.
    if (std::FILE* log = std::fopen("ziziz-boxes.log", "ab")) {
      std::fprintf(log, "%s: %s\r\n", kind.c_str(), text.c_str());
      std::fclose(log);
    }
    return;
  }
  // A count, not a flag: MessageBoxA runs its own message loop, so a second box can open before
  // the first one closes.
  ++showing_;
  MessageBoxA(owner_, text.c_str(), "ziziz", style | MB_TOPMOST);
  --showing_;
}

}  // namespace ziziz::win32
