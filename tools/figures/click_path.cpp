// The way of one left click on grid key l6 through the code (or, with --pick, of the pick of the
// phrase grid's first row after that click), on the in-memory desktop with the shipped data, fired
// at the control as the Windows view fires it, in two parts: the functions that run from the click's event until the paste's keys are up
// again (Ctrl let go after the Ctrl+V that pasted the text: the text is in the target), and those
// that run after that until the output queue is empty (those told what went out, the user's copy
// given back). Built with -finstrument-functions (tools/issue-figures.sh makes that build): every
// function entered is noted once for its part and each place it was called from, and printed as
// "PART ADDRESS CALLER" (PART 1 or 2; the function's address and the call's return address, both
// relative to the program's base), one per line, for addr2line to name their source files: the
// caller tells the core's work from the in-memory desktop's own helpers.
// Functions of the standard library are not instrumented in that build, and this file's own are
// left out here.
//
// usage: ziziz-click-path [--pick] [DATA_DIR]
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/handlers.h"
#include "shell/startup.h"
#include "text/gbk.h"

namespace {

// The calls made in each part, once each (a function and the place it was called from):
// open-addressing sets that call nothing instrumented. Part 0 is not recorded.
struct Call {
  void* function;
  void* caller;
};
constexpr std::size_t kSlots = 1 << 17;
Call g_seen[3][kSlots];
int g_part = 0;
std::size_t g_count[3];

__attribute__((no_instrument_function)) void Note(void* function, void* caller) {
  Call* seen = g_seen[g_part];
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(function) * 31 + reinterpret_cast<std::uintptr_t>(caller);
  std::size_t slot = (key >> 2) & (kSlots - 1);
  while (seen[slot].function && (seen[slot].function != function || seen[slot].caller != caller))
    slot = (slot + 1) & (kSlots - 1);
  if (!seen[slot].function && g_count[g_part] < kSlots / 2) {
    seen[slot] = {function, caller};
    ++g_count[g_part];
  }
}

}  // namespace

extern "C" {
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void* caller) {
  if (g_part > 0) Note(function, caller);
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}
}

int main(int argc, char** argv) {
  using namespace ziziz;
  namespace fs = std::filesystem;
  const bool pick = argc > 1 && std::string(argv[1]) == "--pick";
  if (pick) --argc, ++argv;
  // A copy of the data: the panel writes its files (settings, lists) where it runs.
  const fs::path work = fs::temp_directory_path() / ("ziziz-click-path-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::copy(argc > 1 ? argv[1] : ZIZIZ_DATA_DIR, work, fs::copy_options::recursive);
  int status = 0;
  {
    MemoryDesktop desktop(work.string());
    Panel panel(desktop.desktop(), shell::AllHandlers());
    shell::StartProcess(panel);
    if (!desktop.Errors().empty()) {
      std::fprintf(stderr, "start failed: %s\n", desktop.Errors()[0].c_str());
      status = 1;
    } else {
      // Notepad is the target, announced as the hook announces it, and the poll has taken it up.
      const WindowHandle target = desktop.AddWindow("Notepad", "target");
      desktop.AddWindow("Edit", "", target);
      desktop.SetWindowText(desktop.FormWindow("mipForm2"), text::Decimal(target));
      for (int i = 0; i < 10; ++i) panel.Fire("Timer6", EventKind::Timer);
      // What still waits in the output queue goes on as its timer would run it.
      auto pump = [&] {
        for (int i = 0; i < 100 && panel.form["OutboxTimer"].Enabled(); ++i) {
          desktop.AdvanceClock(15);
          panel.Fire(panel.form["OutboxTimer"], EventKind::Timer);
        }
      };
      EventArgs left;
      Control& key = panel.form["l6"];
      if (pick) {
        // The phrase grid holds the phrases and next words after the key's character.
        panel.Fire(key, EventKind::MouseDown, left);
        pump();
      }
      desktop.ClearLog();

      // The second part starts as Ctrl goes up after a V went down while it was held.
      bool ctrl = false, pasteDown = false;
      desktop.OnKeyEvent([&](std::uint8_t virtualKey, bool down) {
        constexpr std::uint8_t kCtrl = 0x11, kV = 0x56;
        if (virtualKey == kCtrl) {
          if (!down && pasteDown) g_part = 2;
          ctrl = down;
        } else if (virtualKey == kV && down && ctrl) {
          pasteDown = true;
        }
      });

      Control& grid = panel.form["DBGrid2"];
      EventArgs firstRow;
      firstRow.row = 0;
      g_part = 1;
      if (pick)
        panel.Fire(grid, EventKind::CellClick, firstRow);
      else
        panel.Fire(key, EventKind::MouseDown, left);
      pump();
      const int lastPart = g_part;
      g_part = 0;
      desktop.OnKeyEvent(nullptr);

      bool pasted = false;
      for (const std::string& call : desktop.Log()) pasted |= call.rfind("keybd_event(86", 0) == 0;
      if (!pasted || lastPart != 2) {
        std::fprintf(stderr, pasted ? "the paste's Ctrl was never let go\n" : "the click pasted nothing\n");
        status = 1;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  if (status) return status;

  Dl_info self{};
  for (int part = 1; part <= 2; ++part) {
    for (const Call& call : g_seen[part]) {
      if (!call.function) continue;
      if (!dladdr(call.function, &self) || !self.dli_fbase) continue;
      const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
      // The return address less one: the call instruction itself, inside the caller; 0 for a caller
      // outside this program (the standard library's own code).
      Dl_info from{};
      const bool here = dladdr(call.caller, &from) && from.dli_fbase == self.dli_fbase;
      const std::uintptr_t caller = here ? reinterpret_cast<std::uintptr_t>(call.caller) - 1 - base : 0;
      std::printf("%d %#lx %#lx\n", part, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(call.function) - base),
                  static_cast<unsigned long>(caller));
    }
  }
  return 0;
}
