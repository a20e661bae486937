// The input method of the panel's text controls: every edit, memo, list box and data grid names one,
// and it is switched on when such a control takes the focus, where it is installed.
#pragma once

#include "panel/panel.h"

namespace ziziz {

inline constexpr const char* kInputMethodName = "中文 (简体) - 微软拼音";

// True for the kinds of control that name the input method.
bool NamesInputMethod(const Control& control);

// A control took the keyboard focus. For a control that names the input method: the installed
// layout whose input method carries that name (or that name with a version after it) is activated;
// with none installed nothing happens and nothing is said.
void ControlTookFocus(Panel& panel, const Control& control);

}  // namespace ziziz
