// The shell (open a document, run a batch file) and user feedback (beep, message and error boxes).
#pragma once
#include "windows_api.h"


#include "platform/desktop.h"

namespace ziziz::win32 {

class WinShell final : public ShellService {
 public:
  void Open(const std::string& document) override;
  unsigned RunBatch(const std::string& file, int show) override;
};

// With the environment variable ZIZIZ_BOXES=log the boxes are appended to "ziziz-boxes.log"
// in the working directory instead of waiting for a click (used by the end-to-end tests).
class WinFeedback final : public FeedbackService {
 public:
  WinFeedback();
  void SetOwner(HWND owner) { owner_ = owner; }

  void Beep() override;
  void Message(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  bool Ask(const std::string& question) override;

  // True while a box waits for its click (timers hold back meanwhile).
  bool ShowingBox() const { return showing_ > 0; }

 private:
  int Show(const std::string& kind, const std::string& text, UINT style);

  HWND owner_ = nullptr;
  bool logOnly_ = false;
  int showing_ = 0;
};

}  // namespace ziziz::win32
