// Hot paths of the panel on the in-memory desktop with the shipped data: the creation step,
// showing a level file, a three-key descent from the keyboard and the mouse, the phrase table, 繁
// output and the next-word table.
// Figures only; nothing here passes or fails on time.
//
// usage: ziziz_hotpaths [--data DIR] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "grid/grid_tables.h"
#include "library/association.h"
#include "library/learnt.h"
#include "library/prediction.h"
#include "output/commit.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/startup.h"
#include "text/gbk.h"
#include "grid/state.h"
#include "output/state.h"
#include "output/traditional.h"
#include "traditional/table.h"
#include "memory/disk_files.h"
#include "predict/model.h"

namespace {

using namespace ziziz;

std::string g_data = ZIZIZ_DATA_DIR;

struct Started {
  MemoryDesktop desktop;
  Panel panel{desktop.desktop(), shell::AllHandlers()};
  explicit Started(const std::string& dir = g_data) : desktop(dir) {
    shell::StartProcess(panel);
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
    Panel panel(desktop.desktop(), shell::AllHandlers());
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
    auto panel = std::make_unique<Panel>(desktop->desktop(), shell::AllHandlers());
    state.ResumeTiming();
    shell::StartProcess(*panel);
    benchmark::DoNotOptimize(grid::StateOf((*panel)).PinyinKeyCaptions);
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
  grid::StateOf(s.panel).Level = level;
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
  if (grid::StateOf(s.panel).Level != 0 || grid::StateOf(s.panel).SyllableFileName != "bbqian-pdz.txt")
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
  if (grid::StateOf(s.panel).Level != 0 || grid::StateOf(s.panel).SyllableFileName != "bbqian-pdz.txt")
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

// ---- Phrase table ------------------------------------------------------------------------

// A copy of the data folder whose cz.dbf holds the shipped phrases repeated to `phrases` records
// (the buckets of the index grow with it), in a temporary folder removed at exit.
class PhraseData {
 public:
  explicit PhraseData(std::size_t phrases) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziziz-hotpaths-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::copy(g_data, dir_, std::filesystem::copy_options::recursive);
    if (phrases == 0) return;
    const std::string path = dir_ + "/cz.dbf";
    std::string bytes;
    {
      std::FILE* in = std::fopen(path.c_str(), "rb");
      char chunk[65536];
      std::size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
      std::fclose(in);
    }
    const std::size_t header = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    const std::size_t length = static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8);
    const std::string records = bytes.substr(header, bytes.size() - header - 1);
    std::string out = bytes.substr(0, header);
    std::size_t count = 0;
    while (count < phrases)
      for (std::size_t at = 0; at < records.size() && count < phrases; at += length, ++count)
        out += records.substr(at, length);
    out += '\x1A';
    for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
  }
  ~PhraseData() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Opening cz.dbf as the process start does: reading it and building the index.
void BM_OpenPhraseTable(benchmark::State& state) {
  PhraseData data(static_cast<std::size_t>(state.range(0)));
  MemoryDesktop desktop(data.dir());
  for (auto _ : state) {
    library::PhraseLibrary library(desktop.files());
    benchmark::DoNotOptimize(library.table.LiveCount());
  }
}
BENCHMARK(BM_OpenPhraseTable)->Arg(0)->Arg(300000)->Unit(benchmark::kMicrosecond);

// Button5Click with both filters, as after every entry: Query1 on the pending text (here the
// empty-pending key "爱"), Query2 on the character entered. The characters cycle through common
// ones with many phrases, and the empty key (every phrase).
void BM_Refilter(benchmark::State& state) {
  PhraseData data(static_cast<std::size_t>(state.range(0)));
  MemoryDesktop desktop(data.dir());
  Panel panel(desktop.desktop(), shell::AllHandlers());
  shell::StartProcess(panel);
  if (!desktop.Errors().empty()) state.SkipWithError(desktop.Errors()[0].c_str());
  const std::vector<std::string> characters = {"的", "中", "一", "不", "人", "是", "大", ""};
  std::size_t i = 0;
  long long rows = 0;
  for (auto _ : state) {
    library::SetLastCharacter(panel, characters[i++ % characters.size()]);
    library::Refilter(panel);
    rows += library::Phrases(panel)->query2.RowCount();
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Refilter)->Arg(0)->Arg(300000)->Unit(benchmark::kMicrosecond);

// The same with a pending text longer than one character on Query1 ("中国"): the records that
// share its first two bytes are compared.
void BM_RefilterLongKey(benchmark::State& state) {
  PhraseData data(static_cast<std::size_t>(state.range(0)));
  MemoryDesktop desktop(data.dir());
  Panel panel(desktop.desktop(), shell::AllHandlers());
  shell::StartProcess(panel);
  if (!desktop.Errors().empty()) state.SkipWithError(desktop.Errors()[0].c_str());
  for (auto _ : state) {
    library::SetLastEntry(panel, "中国");
    library::SetLastCharacter(panel, "国");
    library::Refilter(panel);
    benchmark::DoNotOptimize(library::Phrases(panel)->query1.RowCount());
  }
}
BENCHMARK(BM_RefilterLongKey)->Arg(0)->Arg(300000)->Unit(benchmark::kMicrosecond);

// A learnt phrase: the durable append (record, end mark and count each synced to the disk).
void BM_AppendPhrase(benchmark::State& state) {
  PhraseData data(0);
  MemoryDesktop desktop(data.dir());
  library::PhraseTable table(desktop.files());
  for (auto _ : state) table.Append("基准测试短语");
}
BENCHMARK(BM_AppendPhrase)->Unit(benchmark::kMicrosecond)->Iterations(200);

// ---- 繁 output -----------------------------------------------------------------------------

// The first switch-on of 繁 output: fanti.dat read through the desktop's files, checked whole and
// kept. A fresh panel each time (made outside the timing), as the table is read once.
void BM_TraditionalSwitchOn(benchmark::State& state) {
  MemoryDesktop desktop(g_data);
  if (!desktop.files().Exists(output::kTraditionalTableFile)) {
    state.SkipWithError("no fanti.dat in the data folder");
    return;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<Panel>(desktop.desktop(), shell::AllHandlers());
    state.ResumeTiming();
    output::SetTraditional(*panel, true);
    state.PauseTiming();
    if (!output::TraditionalOn(*panel)) state.SkipWithError("the table was refused");
    entries = output::StateOf(*panel).TraditionalTable ? output::StateOf(*panel).TraditionalTable->Size() : 0;
    panel.reset();
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_TraditionalSwitchOn)->Unit(benchmark::kMillisecond);

// One delivery's conversion: a character after the hanzi before it (发 after 头), a phrase, and a
// text window of 120 characters sent whole.
void BM_TraditionalConversion(benchmark::State& state, const char* before, std::string text) {
  MemoryDesktop desktop(g_data);
  Panel panel(desktop.desktop(), shell::AllHandlers());
  output::SetTraditional(panel, true);
  if (!output::TraditionalOn(panel)) {
    state.SkipWithError("no usable fanti.dat in the data folder");
    return;
  }
  const traditional::Table& table = *output::StateOf(panel).TraditionalTable;
  for (auto _ : state) benchmark::DoNotOptimize(table.ConvertAfter(before, text));
}
std::string TextWindow() {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "以后我们的头发干净了，台风过后这里的发展和后台管理都要干起来。";
  return text;
}
BENCHMARK_CAPTURE(BM_TraditionalConversion, character_after_word, "头", std::string("发"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TraditionalConversion, phrase, "", std::string("头发"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TraditionalConversion, text_window_120, "", TextWindow())->Unit(benchmark::kMicrosecond);

// A top-level click with 繁 output on, commit and paste included (BM_TopLevelClick without it).
void BM_TopLevelClickTraditional(benchmark::State& state) {
  Started s;
  output::SetTraditional(s.panel, true);
  if (!output::TraditionalOn(s.panel)) {
    state.SkipWithError("no usable fanti.dat in the data folder");
    return;
  }
  for (auto _ : state) {
    s.Click(0, MouseButton::Left);
    s.desktop.ClearLog();
  }
}
BENCHMARK(BM_TopLevelClickTraditional)->Unit(benchmark::kMicrosecond);

// ---- Next-word prediction ------------------------------------------------------------------

// predict.dat opened through the files of the data folder: read whole, checked whole, kept.
void BM_PredictOpen(benchmark::State& state) {
  DiskFiles files(g_data);
  std::size_t bytes = 0, words = 0, contexts = 0;
  for (auto _ : state) {
    std::string why;
    std::optional<predict::Model> model = predict::Model::Open(files, predict::kModelFile, &why);
    if (!model) {
      state.SkipWithError(why.c_str());
      return;
    }
    bytes = model->FileBytes();
    words = model->WordCount();
    contexts = model->ContextCount();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["words"] = static_cast<double>(words);
  state.counters["context_words"] = static_cast<double>(contexts);
}
BENCHMARK(BM_PredictOpen)->Unit(benchmark::kMillisecond);

// Resident memory of this process (kB, VmRSS of /proc/self/status), 0 where there is none.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// What an open model adds to the resident memory (measured once). Run it alone
// (--benchmark_filter=PredictResident): memory an earlier benchmark freed is reused without
// showing.
void BM_PredictResident(benchmark::State& state) {
  DiskFiles files(g_data);
  long added = 0;
  for (auto _ : state) {
    const long before = ResidentKb();
    std::optional<predict::Model> model = predict::Model::Open(files, predict::kModelFile, nullptr);
    added = ResidentKb() - before;
    benchmark::DoNotOptimize(model);
  }
  state.counters["resident_kb_added"] = static_cast<double>(added);
}
BENCHMARK(BM_PredictResident)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the panel needs after an entry: the next words (up to 27, the phrase grid) after the text
// delivered so far, each with its unigram score, for a text of n sentences ending in 经济.
void BM_PredictAfterEntry(benchmark::State& state) {
  DiskFiles files(g_data);
  std::string why;
  const std::optional<predict::Model> model = predict::Model::Open(files, predict::kModelFile, &why);
  if (!model) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "我们在文件管理系统里保存了这份报告，";
  text += "中国的经济";
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<predict::Prediction> next = model->NextWords(text, 27);
    int sum = 0;
    for (const predict::Prediction& p : next) sum += model->WordScore(p.word).value_or(-255);
    benchmark::DoNotOptimize(sum);
    found = next.size();
  }
  state.counters["predictions"] = static_cast<double>(found);
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PredictAfterEntry)->Arg(0)->Arg(6)->Arg(200)->Unit(benchmark::kMicrosecond);

// A copy of the shipped data in a temporary folder, gone with it: for a panel that writes its
// settings or what it learnt into its folder.
struct DataCopy {
  std::string dir;
  DataCopy() {
    char pattern[] = "/tmp/ziziz-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    dir = pattern;
    std::filesystem::copy(g_data, dir, std::filesystem::copy_options::recursive);
  }
  ~DataCopy() { std::filesystem::remove_all(dir); }
};

// The phrase grid after an entry, as the panel computes it once the target has the character: the
// filter on the character and the ranking of its rows, with prediction off (arg 0: the table's
// order) and on (arg 1: completions and next words after the text delivered so far, by the clicks
// they save), side by side; the rows in sight read (11 with it off, 31 with the prediction strip). The
// characters cycle through common ones after the text 中国的经济.
void BM_NextGrid(benchmark::State& state) {
  const DataCopy copy;
  Started s(copy.dir);
  Panel& panel = s.panel;
  library::SetLearning(panel, false);
  if (state.range(0) == 1) library::SetPrediction(panel, true);
  if (state.range(0) == 1 && !library::PredictionOn(panel)) {
    state.SkipWithError("the model cannot be used");
    return;
  }
  output::CommitText(panel, "中国的经济");
  const std::vector<std::string> characters = {"的", "中", "一", "不", "人", "是", "大", "发"};
  std::size_t i = 0;
  long long shown = 0;
  for (auto _ : state) {
    library::SetLastCharacter(panel, characters[i++ % characters.size()]);
    library::Refilter(panel);
    shown += static_cast<long long>(library::PhraseGridRows(panel, library::ShownRows(panel)).size());
  }
  state.counters["rows_shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NextGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


// A save of a learnt file at its bound, as the save tick does it on the panel's thread: the lines
// built from the counts (arg 0), and those lines written to the disk with the atomic replace of
// the in-memory desktop's files (arg 1).
void BM_LearntSave(benchmark::State& state) {
  library::Learnt learnt;
  auto hanzi = [](int k) { return std::string{static_cast<char>(0xB0 + k / 94), static_cast<char>(0xA1 + k % 94)}; };
  // Two-character words, each counted after the one before it, until the bound prunes.
  std::string before;
  for (int n = 0; learnt.FileBytes() < library::kLearntPrunedTo + (library::kLearntBound - library::kLearntPrunedTo) / 2; ++n) {
    const std::string word = hanzi(n / 3000 % 6768) + hanzi(n * 7 % 6768);
    learnt.Count(word, before);
    before = word;
  }
  const DataCopy copy;
  DiskFiles files(copy.dir);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::string> lines = learnt.Lines();
    if (state.range(0) == 1) files.SaveLines(library::kLearntFile, lines);
    bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + 2;
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LearntSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The prune of a learnt file at its bound, as a count that takes it over does on the panel's thread:
// the entries sorted by weight and the least down to 7/8 of the bound removed (a copy pruned each time).
void BM_LearntPrune(benchmark::State& state) {
  library::Learnt full;
  auto hanzi = [](int k) { return std::string{static_cast<char>(0xB0 + k / 94), static_cast<char>(0xA1 + k % 94)}; };
  std::string before;
  for (int n = 0; full.FileBytes() < library::kLearntBound - 64; ++n) {
    const std::string word = hanzi(n / 3000 % 6768) + hanzi(n * 7 % 6768);
    full.Count(word, before);
    before = word;
  }
  std::size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    library::Learnt copy = full;
    state.ResumeTiming();
    copy.PruneTo(library::kLearntPrunedTo);
    left = copy.FileBytes();
  }
  state.counters["bound_bytes_before"] = static_cast<double>(full.FileBytes());
  state.counters["bound_bytes_after"] = static_cast<double>(left);
}
BENCHMARK(BM_LearntPrune)->Unit(benchmark::kMillisecond);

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
