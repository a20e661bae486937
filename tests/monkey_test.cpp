// The monkey: random events fired through the panel on the in-memory desktop, with the shipped data -
// clicks with each button on random controls, key presses, timer ticks, presses seen by the hook,
// clipboard changes and holds by another program, data files removed or damaged between events.
// After every event: no modifier key left down unless its latch shows it, no data file torn, the
// panel still answers. Run it under AddressSanitizer and UndefinedBehaviorSanitizer (the sanitize
// build) to catch memory faults as well.
//
//   ZIZIZ_MONKEY_EVENTS  number of events (default 3000: the CI run)
//   ZIZIZ_MONKEY_SEED    seed (default fixed); the seed is printed for replay
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/handlers.h"
#include "fixture.h"
#include "platform/errors.h"
#include "memory/disk_files.h"
#include "memory/memory_desktop.h"
#include "shell/startup.h"
#include "text/line_file.h"

namespace ziziz {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12;

long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// The files of the working directory as the panel sees them, with every save remembered: a save
// must leave exactly what it was given, or the old file when it raised.
class WatchedFiles final : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override {
    inner_.SaveLines(name, lines);
    saved_[name] = text::JoinLines(lines);
    ++saves_;
  }
  long saves() const { return saves_; }

  // The monkey changed the file behind the panel's back: its last save no longer stands.
  void Forget(const std::string& name) { saved_.erase(name); }
  const std::map<std::string, std::string>& Saved() const { return saved_; }

 private:
  std::map<std::string, std::string> saved_;
  long saves_ = 0;
};

class Monkey {
 public:
  Monkey(std::uint32_t seed, const fs::path& data) : random_(seed) {
    for (const auto& entry : fs::directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
      dataFiles_.push_back(entry.path().filename().string());
    }
    data_ = data;
    StartPanel();
  }

  // One random event; returns a description of the fault it left, "" when none.
  std::string Step(long index) {
    lastEvent_.clear();
    const int kind = Pick(100);
    try {
      if (kind < 55) ControlEvent();
      else if (kind < 70) TimerTick();
      else if (kind < 80) HookPress();
      else if (kind < 88) Clipboard();
      else if (kind < 93) KeyIntoTextWindow();
      else if (kind < 97) DamageFile();
      else RestoreFiles();
    } catch (const PanelError&) {
      // Shown in the error box by the framework; the panel goes on.
    } catch (const std::exception& error) {
      return "event " + std::to_string(index) + " (" + lastEvent_ + ") raised " + error.what();
    }
    if (memory().ExitCode() || memory().MainFormClosed()) {
      ++restarts_;
      StartPanel();
    }
    return Check(index);
  }

  long restarts() const { return restarts_; }
  const std::map<std::string, long>& fired() const { return fired_; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <typename T>
  const T& PickOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
  }

  // A fresh process on the same working directory: a new desktop (the old one remembers the exit)
  // and a new panel.
  void StartPanel() {
    panel_.reset();
    // The clipboard belongs to the system: it outlives the process.
    const std::optional<std::string> clip = memoryPtr_ ? memoryPtr_->ClipboardText() : std::nullopt;
    memoryPtr_ = std::make_unique<MemoryDesktop>(temp_.path());
    memoryPtr_->SetClipboardText(clip);
    memoryPtr_->HoldClipboard(held_);
    desktop_ = std::make_unique<Desktop>(Desktop{memory(), memory(), memory(), memory(), memory(), memory(),
                                                 memory(), files_, memory()});
    panel_ = std::make_unique<Panel>(*desktop_, shell::AllHandlers());
    down_.clear();
    try {
      shell::StartProcess(*panel_);
    } catch (const PanelError&) {
    }
    controls_.clear();
    for (const auto& control : panel_->form.Controls())
      if (!control->Design().events.empty()) controls_.push_back(control.get());
  }

  std::string RandomText() {
    static const std::vector<std::string> samples = {
        "", "a", "中", "中文输入", "abc\r\ndef", "\x81", "\xff\xfe\xfd", "[--保存信息区--]", "智能粘贴板", "▲",
        std::string(300, 'x'), "12345", "-5", "0"};
    if (Pick(4) > 0) return PickOf(samples);
    std::string text(static_cast<std::size_t>(Pick(40)), '\0');
    for (char& c : text) c = static_cast<char>(Pick(256));
    return text;
  }

  EventArgs RandomArgs(char& key, int& virtualKey, bool& accept) {
    EventArgs args;
    const int button = Pick(3);
    args.button = button == 0 ? MouseButton::Left : button == 1 ? MouseButton::Right : MouseButton::Middle;
    args.shift = static_cast<unsigned>(Pick(128));
    args.x = Pick(120) - 10;
    args.y = Pick(60) - 10;
    static constexpr std::string_view kTyped = "abcdefghijklmnopqrstuvwxyz ;\b\r0123456789";
    key = static_cast<char>(Pick(4) == 0 ? Pick(256) : kTyped[static_cast<std::size_t>(Pick(static_cast<int>(kTyped.size())))]);
    virtualKey = Pick(2) ? Pick(256) : 0x25 + Pick(4);
    args.key = &key;
    args.virtualKey = &virtualKey;
    args.accept = &accept;
    args.column = Pick(2);
    return args;
  }

  void Fire(Control& control, EventKind kind) {
    char key = 0;
    int virtualKey = 0;
    bool accept = true;
    EventArgs args = RandomArgs(key, virtualKey, accept);
    lastEvent_ = control.Name() + " " + EventKindName(kind);
    if (panel_->Fire(control.Name(), kind, args)) ++fired_[lastEvent_];
  }

  void ControlEvent() {
    Control& control = *PickOf(controls_);
    const Binding& binding = PickOf(control.Design().events);
    // The creation step runs once, at the start; timers tick in TimerTick.
    if (binding.event == EventKind::Create || binding.event == EventKind::Timer) return;
    Fire(control, binding.event);
  }

  void TimerTick() {
    std::vector<Control*> running;
    for (Control* control : controls_)
      if (control->GetKind() == Kind::Timer && control->Enabled()) running.push_back(control);
    if (!running.empty()) Fire(*PickOf(running), EventKind::Timer);
  }

  void HookPress() {
    MouseHookEvent event;
    static const std::vector<std::uint32_t> messages = {win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK,
                                                       win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN};
    event.message = PickOf(messages);
    event.point = {Pick(1280), Pick(1024)};
    if (Pick(3) == 0) event.point = lastPress_;  // the same point twice: shows or hides the panel
    lastPress_ = event.point;
    static const std::vector<std::string> classes = {"Edit", "Notepad", "TMemo", "Shell_TrayWnd", "TmipForm1",
                                                    "SysListView32", ""};
    event.className = PickOf(classes);
    event.window = Pick(4) == 0 ? panel_->FormWindow() : 0x9000 + Pick(8);
    lastEvent_ = "hook press " + event.className;
    memory().Press(event);
  }

  void Clipboard() {
    if (Pick(3) == 0) {
      held_ = !held_;
      memory().HoldClipboard(held_);
      lastEvent_ = held_ ? "clipboard held by another program" : "clipboard let go";
    } else {
      lastEvent_ = "clipboard changed by another program";
      memory().SetClipboardText(Pick(8) == 0 ? std::nullopt : std::optional<std::string>(RandomText()));
    }
  }

  void KeyIntoTextWindow() {
    for (const char* name : {"Memo3", "Edit5", "Edit6"}) {
      Control* control = panel_->form.Find(name);
      if (!control || Pick(2)) continue;
      Fire(*control, Pick(2) ? EventKind::KeyPress : EventKind::KeyDown);
      return;
    }
    Fire(panel_->form.Self(), Pick(2) ? EventKind::KeyPress : EventKind::KeyDown);
  }

  void DamageFile() {
    const std::string& name = PickOf(dataFiles_);
    const fs::path path = dir_ / name;
    damaged_.insert(name);
    files_.Forget(name);
    std::string bytes;
    switch (Pick(6)) {
      case 0:
        lastEvent_ = "removed " + name;
        fs::remove(path);
        return;
      case 1: lastEvent_ = "emptied " + name; break;
      case 2:
        lastEvent_ = "invalid GBK in " + name;
        bytes = "\x81\r\n\xff\xff\r\n\x80\x80\x80";
        break;
      case 3:
        lastEvent_ = "lead byte at a line end in " + name;
        bytes = "a\xb0\r\n\xb0\r\nq求\r\n";
        break;
      case 4:
        lastEvent_ = "a long line in " + name;
        bytes = std::string(1 << 16, 'z');
        break;
      default: {
        lastEvent_ = "truncated " + name;
        std::error_code ignored;
        const auto size = fs::file_size(path, ignored);
        if (!ignored && size > 0) fs::resize_file(path, static_cast<std::uintmax_t>(Pick(static_cast<int>(size))));
        return;
      }
    }
    disk_.Write(name, bytes);
  }

  void RestoreFiles() {
    lastEvent_ = "restored the damaged files";
    for (const std::string& name : damaged_) {
      fs::copy_file(data_ / name, dir_ / name, fs::copy_options::overwrite_existing);
      files_.Forget(name);
    }
    damaged_.clear();
  }

  // The keys the desktop holds down now. The call log is never read: it is cleared to keep a long
  // run small.
  void TrackKeys() {
    const std::vector<std::uint8_t> down = memory().KeysDown();
    down_ = std::set<unsigned>(down.begin(), down.end());
    memory().ClearLog();
  }

  std::string Check(long index) {
    const std::string where = "after event " + std::to_string(index) + " (" + lastEvent_ + "): ";
    TrackKeys();
    const bool ctrlLatched = (*panel_).form["Panel44"].Background() == clWhite;
    const bool shiftLatched = (*panel_).form["Panel45"].Background() == clWhite;
    if (down_.count(kCtrl) && !ctrlLatched) return where + "Ctrl left down without its latch";
    if (down_.count(kShift) && !shiftLatched) return where + "Shift left down without its latch";
    if (down_.count(kAlt)) return where + "Alt left down";
    // A save leaves no temporary file beside its target (the folder is large: looked at now and then).
    if (index % 64 == 0 || files_.saves() != savesChecked_) {
      savesChecked_ = files_.saves();
      for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
          return where + "a temporary file was left: " + entry.path().filename().string();
    }
    for (const auto& [name, bytes] : files_.Saved())
      if (disk_.Read(name) != bytes) return where + "\"" + name + "\" does not hold what was saved (torn)";
    // The panel answers: the target poll runs.
    try {
      panel_->Fire("Timer6", EventKind::Timer);
    } catch (const std::exception& error) {
      return where + "the target poll raised " + error.what();
    }
    return "";
  }

  std::mt19937 random_;
  testing::TempDir temp_;
  fs::path dir_{temp_.path()};
  fs::path data_;
  MemoryDesktop& memory() { return *memoryPtr_; }
  std::unique_ptr<MemoryDesktop> memoryPtr_;
  DiskFiles disk_{temp_.path()};
  WatchedFiles files_{disk_};
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Panel> panel_;
  std::vector<Control*> controls_;
  std::vector<std::string> dataFiles_;
  std::set<std::string> damaged_;
  std::set<unsigned> down_;
  Point lastPress_;
  bool held_ = false;
  long restarts_ = 0;
  long savesChecked_ = 0;
  std::string lastEvent_;
  std::map<std::string, long> fired_;
};

TEST(Monkey, RandomEventsLeaveNoKeyDownNoTornFileAndAPanelThatAnswers) {
  const long events = EnvNumber("ZIZIZ_MONKEY_EVENTS", 3000);
  const auto seed = static_cast<std::uint32_t>(EnvNumber("ZIZIZ_MONKEY_SEED", 20261215));
  std::cout << "monkey: " << events << " events, seed " << seed << " (replay: ZIZIZ_MONKEY_SEED=" << seed
            << " ZIZIZ_MONKEY_EVENTS=" << events << ")\n";
  Monkey monkey(seed, ZIZIZ_DATA_DIR);
  std::vector<std::string> faults;
  for (long i = 1; i <= events && faults.size() < 10; ++i) {
    std::string fault = monkey.Step(i);
    if (!fault.empty()) faults.push_back(std::move(fault));
  }
  std::cout << "monkey: " << monkey.fired().size() << " distinct handler events fired, " << monkey.restarts()
            << " restarts after a close\n";
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace ziziz
