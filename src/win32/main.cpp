// Entry point of the Windows program: the desktop services, the panel, its view, the start and the message loop.
#include "shell/handlers.h"
#include "windows_api.h"
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "panel/panel.h"
#include "shell/startup.h"
#include "tray/panel_tray.h"
#include "view/panel_view.h"
#include "boundary.h"
#include "win_application.h"
#include "win_clipboard.h"
#include "win_files.h"
#include "win_hook.h"
#include "win_input_method.h"
#include "run_figures.h"
#include "start_log.h"
#include "win_shell.h"
#include "win_tray.h"
#include "win_windows.h"

namespace {

// With ZIZIZ_FONT_LOG set, the faces the panel used are written to that file (tests read it).
void WriteFontReport(const ziziz::win32::PanelView& view) {
  const char* path = std::getenv("ZIZIZ_FONT_LOG");
  if (!path || !*path) return;
  if (std::FILE* file = std::fopen(path, "wb")) {
    const std::string report = view.FontReport();
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
  }
}

// The figures of the run (ZIZIZ_RUN_FIGURES): the hook's and the clipboard's, beside the stalls of
// the panel's thread that the message loop keeps.
void WriteRunReport(const ziziz::win32::WinMouseHook& hook, const ziziz::win32::WinClipboard& clipboard) {
  using namespace ziziz::win32;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f us", hook.LongestCallbackUs());
  SetRunFigure("longest hook callback", text);
  std::snprintf(text, sizeof text, "%.2f ms", hook.LongestDeliveryMs());
  SetRunFigure("longest hook delivery to the panel", text);
  SetRunFigure("hook reinstalls", std::to_string(hook.Reinstalls()));
  SetRunFigure("clipboard renders", std::to_string(clipboard.Renders()));
  SetRunFigure("clipboard delayed rendering", clipboard.Delayed() ? "yes" : "no (text put on at once)");
  WriteRunFigures();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace ziziz;
  using namespace ziziz::win32;

  MarkStart("entry");
  WinApplication app(instance);
  if (!app.CreationError().empty()) {
    // Without its application window the program has no forms and no message loop to run.
    WinFeedback().ErrorBox(app.CreationError());
    NoteExit("no application window", 1);
    return 1;
  }
  // A second start shows the running panel and ends: two panels would fight over the hook and captions.
  if (!app.ClaimSingleInstance()) {
    NoteExit("a panel runs already", 0);
    return 0;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  MarkStart("common controls");

  WinWindows windows;
  WinMouseHook hook(instance);
  WinClipboard clipboard;
  WinShell shell;
  WinFeedback feedback;
  WinFiles files;
  // The process ends by ExitProcess: the text the panel still only offers goes on the clipboard for
  // good first, so that it stays there after the panel.
  app.BeforeTerminate([&] {
    clipboard.RenderPending();
    WriteRunReport(hook, clipboard);
  });
  hook.SetErrorSink([&feedback](const std::string& message) { feedback.ErrorBox(message); });
  // What a window or hook procedure catches at its boundary is said in the same box.
  SetBoundaryErrorSink([&feedback](const std::string& message) { feedback.ErrorBox(message); });
  WinInputMethods inputMethods;
  Desktop desktop{windows, windows, windows, hook, clipboard, shell, feedback, files, app, &inputMethods, &hook};

  Panel panel(desktop, ziziz::shell::AllHandlers());
  PanelView view(panel, app, feedback);
  // What waits for the target's read (the next paste, the user's copy given back) goes on at once.
  clipboard.OnTaken([&panel, &feedback] {
    try {
      panel.Fire(panel[role::kOutboxTimer], EventKind::Timer);
    } catch (const std::exception& error) {
      // As the view does: nothing the queue raises goes through a window procedure.
      feedback.ErrorBox(error.what());
    }
  });
  app.SetHost(&view);
  // The tray icon comes once the panel is painted, before any input: adding it waits for the shell's
  // answer (some 20 ms under Wine) and nothing of the start needs it. It goes when this ends.
  WinTray trayPlatform(app);
  std::optional<tray::PanelTray> tray;
  app.AfterFirstPaint([&] {
    tray.emplace(panel, trayPlatform);
    MarkStart("tray icon");
  });
  MarkStart("services, panel, view");
  try {
    ziziz::shell::StartProcess(panel);
  } catch (const std::exception& error) {
    // As the framework does: the error is shown and the program goes on with what was created.
    feedback.ErrorBox(error.what());
  }
  MarkStart("process start (forms, FormCreate)");
  feedback.SetOwner(app.MainForm());
  WriteFontReport(view);
  const int exitCode = app.Run();

  // Teardown, in this order: the hook, whose procedure calls into the panel; the forms, while the
  // view that serves their windows' messages lives; then the view, the panel and the services, as
  // their scopes end (the view, built last, goes first).
  hook.Shutdown();
  clipboard.OnTaken(nullptr);
  feedback.SetOwner(nullptr);
  app.DestroyForms();
  app.SetHost(nullptr);
  clipboard.RenderPending();
  WriteRunReport(hook, clipboard);
  SetBoundaryErrorSink(nullptr);
  NoteExit("message loop ended", exitCode);
  return exitCode;
}
