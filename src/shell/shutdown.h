// Closing the panel: the sentence list and the Wubi user list are saved, the mouse hook removed,
// the program installed on its first close, and the process ends.
#pragma once

#include "panel/panel.h"

namespace ziziz::shell {

// First-run installation: the installed program, the batch file that installs it and the marker
// the batch file leaves when it is done.
inline constexpr const char* kInstalledProgram = "C:\\墨鼠台\\_墨鼠台.exe";
inline constexpr const char* kInstallBatch = "mcopy.bat";
inline constexpr const char* kInstallMarker = "install.ok";
inline constexpr const char* kInstalledMessage = "安装完毕!";
inline constexpr const char* kInstallNotStartedMessage = "安装没有完成：无法运行 mcopy.bat。";
inline constexpr const char* kInstallTimedOutMessage = "安装没有完成：mcopy.bat 两分钟内没有做完（没有 install.ok）。";
// The wait for the marker: a test every kInstallPollMs, for at most kInstallWaitMs.
inline constexpr int kInstallPollMs = 200;
inline constexpr int kInstallWaitMs = 120000;

// The close event of the panel form (FormClose): lets go of held keys, saves the lists that were
// loaded (a list never loaded leaves its file alone; the list of an unreadable file goes beside it,
// and the user is told where), removes the hook, installs on the first close and ends the process.
// A list that cannot be written raises FileError: the rest does not run, the panel stays open, and
// the file on disk stays as it was.
void FormClose(Panel& panel);

// The tray menu's 退出 (Exit1Click): closes the panel form, which runs FormClose.
void Exit1Click(Panel& panel);

// Windows ends the session (log-off, shut-down): held keys are let go, the same lists are saved
// and the hook is removed; no installation and no message, since nobody is there to answer one. A list that
// cannot be written does not keep the other from being written.
void EndSession(Panel& panel);

// Runs the installation batch file and waits, bounded, for its marker; tells the user the outcome.
void InstallOnFirstClose(Panel& panel);

void RegisterShutdownHandlers(HandlerTable& table);

}  // namespace ziziz::shell
