// Includes the Windows API after the panel's platform interfaces, whose names the API's macros would rewrite.
#pragma once

// First: desktop.h names constants (SW_SHOW, WM_LBUTTONDOWN ...) and methods (FindWindow, GetWindowText ...)
// that <windows.h> defines as macros.
#include "platform/desktop.h"
#include "platform/switch_gate.h"

#include <windows.h>

#undef FindWindow
#undef GetWindowText
#undef SetWindowText
#undef GetClassName
