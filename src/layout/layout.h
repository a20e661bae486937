// The designed panel form: every control with its place, look and event bindings, in creation order.
#pragma once

#include <string>
#include <vector>

#include "model/control.h"

namespace ziziz {

// The panel form mipForm1 first, then its controls in creation order, then its components.
std::vector<ControlDesign> PanelLayout();

// The hidden forms that serve as mailboxes, in creation order after the panel.
struct HiddenForm {
  std::string name;
  std::string className;
  std::string caption;
};
const std::vector<HiddenForm>& HiddenForms();

// The application window, found by its class and title, and the signal form's class.
inline constexpr const char* kApplicationClass = "TApplication";
inline constexpr const char* kApplicationTitle = "ziziz";
inline constexpr const char* kSignalFormClass = "TmipForm2";

// The panel's caption: the program's name and version (ZIZIZ_VERSION: the file VERSION, through CMake).
inline constexpr const char* kVersionText = "墨鼠台" ZIZIZ_VERSION;

inline constexpr int kClientWidth = 469;
inline constexpr int kClientHeight = 309;
inline constexpr int kInitialLeft = 423;
inline constexpr int kInitialTop = 327;

}  // namespace ziziz
