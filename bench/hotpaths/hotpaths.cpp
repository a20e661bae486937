// Hot paths of the panel on the in-memory desktop with the shipped data: the creation step,
// showing a level file, and a three-key descent from the keyboard and the mouse.
// Figures only; nothing here passes or fails on time.
//
// usage: ziziz_hotpaths [--data DIR] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "grid/grid_tables.h"
#include "platform/memory/memory_desktop.h"
#include "shell/panel.h"
#include "shell/startup.h"
#include "text/gbk.h"

namespace {

using namespace ziziz;

std::string g_data = ZIZIZ_DATA_DIR;

struct Started {
  MemoryDesktop desktop{g_data};
  Panel panel{desktop.desktop()};
  Started() {
    StartProcess(panel);
    if (!desktop.Errors().empty()) throw std::runtime_error("start failed: " + desktop.Errors()[0]);
    const WindowHandle target = desktop.AddWindow("Notepad", "target");
    desktop.AddWindow("Edit", "", target);
    desktop.window(desktop.FormWindow("mipForm2")).caption = text::Decimal(target);
    desktop.ClearLog();
  }
  void Type(char key) {
    EventArgs args;
    args.key = &key;
    panel.Fire("Memo3", EventKind::KeyPress, args);
  }
  void Click(int key, MouseButton button) {
    EventArgs args;
    args.button = button;
    std::string name = "l";  // in two steps: GCC 12 warns wrongly on "l" + std::to_string at -O2
    name += std::to_string(key + 1);
    panel.Fire(name, EventKind::MouseDown, args);
  }
};

// The form with every control, before the process start.
void BM_PanelForm(benchmark::State& state) {
  MemoryDesktop desktop(g_data);
  for (auto _ : state) {
    Panel panel(desktop.desktop());
    benchmark::DoNotOptimize(&panel);
  }
}
BENCHMARK(BM_PanelForm)->Unit(benchmark::kMicrosecond);

// FormCreate: the process start (title, the panel form and its creation step, the hidden
// forms) on the full shipped data folder. The form object is built outside the timing.
void BM_FormCreate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto desktop = std::make_unique<MemoryDesktop>(g_data);
    auto panel = std::make_unique<Panel>(desktop->desktop());
    state.ResumeTiming();
    StartProcess(*panel);
    benchmark::DoNotOptimize(panel->state.PinyinKeyCaptions);
    state.PauseTiming();
    if (!desktop->Errors().empty()) state.SkipWithError(desktop->Errors()[0].c_str());
    panel.reset();
    desktop.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FormCreate)->Unit(benchmark::kMicrosecond);

// ShowLevelFile: a level-1 finals file (27 lines) and a level-2 syllable file.
void BM_ShowLevelFile(benchmark::State& state, const char* name, int level) {
  Started s;
  s.panel.state.Level = level;
  for (auto _ : state) {
    auto shown = grid::ShowLevelFile(s.panel, name, grid::Rendering::Pinyin);
    if (shown != grid::ShowResult::Shown) state.SkipWithError("level file missing");
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK_CAPTURE(BM_ShowLevelFile, level1_newq, "newq.dat", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShowLevelFile, level2_bbqian, "bbqian-hsp.txt", 2)->Unit(benchmark::kMicrosecond);

// The keyboard descent of three keys: q opens the finals of q, d the syllable under key d
// (qian, second stroke group), f enters the character on key f (commit through the
// clipboard and Ctrl+V included).
void BM_KeyboardDescent(benchmark::State& state) {
  Started s;
  for (auto _ : state) {
    s.Type('q');
    s.Type('d');
    s.Type('f');
    s.desktop.ClearLog();
  }
  if (s.panel.state.Level != 0 || s.panel.state.SyllableFileName != "bbqian-pdz.txt")
    state.SkipWithError("the descent did not pass bbqian-pdz.txt back to the top level");
}
BENCHMARK(BM_KeyboardDescent)->Unit(benchmark::kMicrosecond);

// The same with the mouse: right q, right d, left f.
void BM_MouseDescent(benchmark::State& state) {
  Started s;
  for (auto _ : state) {
    s.Click(0, MouseButton::Right);
    s.Click(12, MouseButton::Right);
    s.Click(13, MouseButton::Left);
    s.desktop.ClearLog();
  }
  if (s.panel.state.Level != 0 || s.panel.state.SyllableFileName != "bbqian-pdz.txt")
    state.SkipWithError("the descent did not pass bbqian-pdz.txt back to the top level");
}
BENCHMARK(BM_MouseDescent)->Unit(benchmark::kMicrosecond);

// One click entering a top-level character.
void BM_TopLevelClick(benchmark::State& state) {
  Started s;
  for (auto _ : state) {
    s.Click(0, MouseButton::Left);
    s.desktop.ClearLog();
  }
}
BENCHMARK(BM_TopLevelClick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--data") == 0) {
      g_data = argv[i + 1];
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      break;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
