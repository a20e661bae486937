// Registration of the panel's window classes: own classes and superclasses of EDIT, BUTTON and LISTBOX.
#include "control_classes.h"

namespace ziziz::win32 {
namespace {

// The class gets no background brush, so the system erases nothing for these windows and the
// window procedure has to paint the whole face. CS_DBLCLKS is needed for double-click messages to
// arrive at all.
void RegisterOwn(HINSTANCE instance, WNDPROC proc, const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// Copies the system class, its window procedure and extra bytes included, so the wrapper behaves
// like the original under another name. If the system class is not found, nothing is registered.
void RegisterWrapper(HINSTANCE instance, const wchar_t* system, const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(nullptr, system, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.style |= CS_DBLCLKS;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

void RegisterControlClasses(HINSTANCE instance, WNDPROC ownProc) {
  RegisterOwn(instance, ownProc, L"TPanel");
  RegisterOwn(instance, ownProc, L"TDBGrid");
  RegisterOwn(instance, ownProc, L"TShockwaveFlash");
  RegisterWrapper(instance, L"EDIT", L"TEdit");
  RegisterWrapper(instance, L"EDIT", L"TMemo");
  RegisterWrapper(instance, L"BUTTON", L"TButton");
  RegisterWrapper(instance, L"BUTTON", L"TCheckBox");
  RegisterWrapper(instance, L"BUTTON", L"TRadioButton");
  RegisterWrapper(instance, L"LISTBOX", L"TListBox");
}

// The names must match those registered above, or CreateWindowExW fails for that kind.
const wchar_t* ClassNameOf(Kind kind) {
  switch (kind) {
    case Kind::Panel: return L"TPanel";
    case Kind::DataGrid: return L"TDBGrid";
    case Kind::MoviePlayer: return L"TShockwaveFlash";
    case Kind::Edit: return L"TEdit";
    case Kind::Memo: return L"TMemo";
    case Kind::Button: return L"TButton";
    case Kind::CheckBox: return L"TCheckBox";
    case Kind::RadioButton: return L"TRadioButton";
    case Kind::ListBox: return L"TListBox";
    default: return L"TPanel";
  }
}

// Must list exactly the kinds registered with ownProc: CreateWindowFor sends WM_SETFONT and
// attaches its subclass only where this is false.
bool IsOwnClass(Kind kind) {
  return kind == Kind::Panel || kind == Kind::DataGrid || kind == Kind::MoviePlayer;
}

}  // namespace ziziz::win32
