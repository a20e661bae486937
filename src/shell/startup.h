// Process start (application title, the five forms) and the panel's creation step.
#pragma once

#include "panel/panel.h"

namespace ziziz::shell {

// The exit code of a start that could not open the phrase table.
inline constexpr int kFailedStartExitCode = 1;

// Sets the application title, creates the panel form (which runs its creation step) and then
// the hidden forms, in that order. The platform's message loop runs afterwards.
void StartProcess(Panel& panel);

// The creation step of the panel form ("FormCreate"): fills the state, loads the user lists,
// takes the key captions and runs the set-up actions of the other subsystems.
void FormCreate(Panel& panel);

// The form sees keys before the focused control, and is told when it is activated; it leaves both
// to the controls.
void LeaveToControls(Panel& panel);

void RegisterShellHandlers(HandlerTable& table);

}  // namespace ziziz::shell
