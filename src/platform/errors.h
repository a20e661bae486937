// The errors the panel reports instead of crashing: raised by the desktop (files, the clipboard), the
// text files and the controls; the event dispatch shows them in an error box and stops the handler.
#pragma once

#include <stdexcept>
#include <string>

namespace ziziz {

// Base of every error the panel reports to the user instead of crashing.
struct PanelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A data file that cannot be opened, read or written.
struct FileError : PanelError {
  using PanelError::PanelError;
};

// A list item that does not exist.
struct ListIndexError : PanelError {
  using PanelError::PanelError;
};

// The clipboard could not be opened because another program holds it.
struct ClipboardError : PanelError {
  using PanelError::PanelError;
};

}  // namespace ziziz
