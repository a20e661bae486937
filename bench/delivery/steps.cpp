// What one delivery costs the output queue, counted on the in-memory desktop with the shipped data:
// the queued steps, the activations asked for, the clipboard writes and the key events of one left
// click on a grid key, of a phrase picked after it, and of the same click with direct typing.
// Figures only.
//
// usage: ziziz_delivery_steps [DATA_DIR]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/handlers.h"
#include "shell/startup.h"
#include "text/gbk.h"

namespace {

using namespace ziziz;

struct Counts {
  std::size_t steps, activations, writes, keys;
};

Counts Count(MemoryDesktop& desktop, Panel& panel, std::size_t stepsBefore) {
  Counts c{panel.outbox.Posted() - stepsBefore, 0, 0, 0};
  for (const std::string& call : desktop.Log()) {
    c.activations += call.rfind("SetForegroundWindow(", 0) == 0;
    c.writes += call.rfind("SetClipboardText(", 0) == 0;
    c.keys += call.rfind("keybd_event(", 0) == 0;
  }
  return c;
}

void Print(const char* what, const Counts& c) {
  std::printf("%-44s steps %2zu  activations %zu  clipboard writes %zu  key events %zu\n", what, c.steps,
              c.activations, c.writes, c.keys);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // A copy of the data: the panel writes its files (settings, lists) where it runs.
  const fs::path work = fs::temp_directory_path() / ("ziziz-delivery-steps-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::copy(argc > 1 ? argv[1] : ZIZIZ_DATA_DIR, work, fs::copy_options::recursive);
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{work};
  MemoryDesktop desktop(work.string());
  Panel panel(desktop.desktop(), shell::AllHandlers());
  shell::StartProcess(panel);
  if (!desktop.Errors().empty()) {
    std::fprintf(stderr, "start failed: %s\n", desktop.Errors()[0].c_str());
    return 1;
  }
  const WindowHandle target = desktop.AddWindow("Notepad", "target");
  desktop.AddWindow("Edit", "", target);
  desktop.window(desktop.FormWindow("mipForm2")).caption = text::Decimal(target);
  auto run = [&](const char* what, auto act) {
    desktop.ClearLog();
    const std::size_t before = panel.outbox.Posted();
    act();
    Print(what, Count(desktop, panel, before));
  };
  EventArgs left;
  run("a left click on grid key l6", [&] { panel.Fire("l6", EventKind::MouseDown, left); });
  run("a phrase picked after it (Panel22)", [&] { panel.Fire("Panel22", EventKind::Click); });
  if (panel.form.Find("Panel66")) {
    panel.Fire("Panel66", EventKind::Click);
    run("a left click on l6 with direct typing (直)", [&] { panel.Fire("l6", EventKind::MouseDown, left); });
  }
  return 0;
}
