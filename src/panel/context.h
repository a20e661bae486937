// What the subsystems of the panel share: the target and the mode. Everything
// else a subsystem keeps lives with that subsystem (Panel::Get).
#pragma once

#include <string>

#include "platform/desktop.h"

namespace ziziz {

// What the grid's keys enter.
enum class Mode { Pinyin, Wubi, English };

struct Context {
  // The window that receives pasted text and synthesized keys.
  WindowHandle TargetWindow = 0;

  // The mode: English ("英") is on over a Chinese mode, pinyin or Wubi, which "中" returns to.
  Mode CurrentMode() const { return english_ ? Mode::English : chinese_; }
  Mode ChineseMode() const { return chinese_; }
  bool WubiMode() const { return chinese_ == Mode::Wubi; }
  bool EnglishMode() const { return english_; }
  void SetEnglish(bool on) { english_ = on; }
  void SetChineseMode(Mode mode) { chinese_ = mode == Mode::Wubi ? Mode::Wubi : Mode::Pinyin; }

 private:
  Mode chinese_ = Mode::Pinyin;
  bool english_ = false;
};

}  // namespace ziziz
