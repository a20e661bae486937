// The window classes of the panel's controls, named as other programs (and the mouse hook) see them.
#pragma once
#include "../windows_api.h"


#include "model/control.h"

namespace ziziz::win32 {

// "TPanel", "TDBGrid" and "TShockwaveFlash" are the panel's own classes; "TEdit", "TMemo", "TButton",
// "TCheckBox", "TRadioButton" and "TListBox" wrap the system's controls under the panel's names.
void RegisterControlClasses(HINSTANCE instance, WNDPROC ownProc);

const wchar_t* ClassNameOf(Kind kind);

// Own classes are drawn and driven entirely by the panel; the others are subclassed system controls.
bool IsOwnClass(Kind kind);

}  // namespace ziziz::win32
