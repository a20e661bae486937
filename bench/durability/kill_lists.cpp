// ziziz_kill_lists: the panel's core at work on the in-memory desktop with real files in a folder,
// capturing sentences from the clipboard and adding Wubi words until it is killed, with its save
// timer ticking on the real clock; and the check after the kill (bench/durability/kill-lists.sh).
//
// usage: ziziz_kill_lists run DIR RUN        start the panel in DIR and work until killed; after
//                                            each change, one line "TIME_NS SENTENCES WORDS LAST_S
//                                            LAST_W" is appended to DIR/journal with write(2)
//        ziziz_kill_lists check DIR KILL_NS RUN
//                                            start a panel in DIR as the user would (every file must
//                                            load) and check that email.txt and mywb.txt hold at
//                                            least what the lists of run RUN held 2 s before KILL_NS,
//                                            and at least what the last check found (DIR/floor)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "library/sentence_list.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/startup.h"
#include "panel/user_files.h"

namespace {

using namespace ziziz;

constexpr long long kLookBackNs = 2'000'000'000LL;  // the lists as they were 2 s before the kill

long long RealNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

long long MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Sentence n of run r; every fifth one holds a line break, as copied paragraphs do.
std::string Sentence(int run, int n) {
  std::string s = "第" + std::to_string(run) + "轮复制的第" + std::to_string(n) + "段文字";
  if (n % 5 == 0) s += "\r\n它的第二行";
  return s;
}
std::string Word(int run, int n) { return "r" + std::to_string(run) + "w" + std::to_string(n) + "词"; }

struct Counts {
  long long sentences = 0, words = 0;
};

Counts ListCounts(Panel& panel) {
  return {static_cast<long long>(LinesToSave(panel, ListFileRegistry::kSentences).size()),
          static_cast<long long>(panel.form["ListBox3"].Items().size())};
}

bool Holds(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

int Run(const std::string& dir, int run) {
  MemoryDesktop desktop(dir);
  Panel panel(desktop.desktop(), shell::AllHandlers());
  const long long started = MonotonicMs();
  auto syncClock = [&] { desktop.AdvanceClock(MonotonicMs() - started - desktop.NowMs()); };
  shell::StartProcess(panel);
  if (!desktop.Errors().empty()) {
    std::fprintf(stderr, "ziziz_kill_lists: the start failed: %s\n", desktop.Errors()[0].c_str());
    return 1;
  }
  const int journal = ::open((dir + "/journal").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (journal < 0) return 1;
  std::mt19937 random(static_cast<unsigned>(run) * 7919u + 17u);
  std::uniform_int_distribution<int> pause(5, 30);
  int sentence = 0, word = 0, lastSentence = 0, lastWord = 0;
  long long nextTick = kSaveTickMs;
  for (;;) {
    syncClock();
    if (random() % 2 == 0) {
      // Another program copies a text; the capture tick takes it in.
      const std::string text = Sentence(run, ++sentence);
      desktop.OtherProgramCopies(text);
      panel.Fire("Timer2", EventKind::Timer);
      if (Holds(panel.form["ListBox1"].Items(), text)) lastSentence = sentence;
    } else {
      Control& words = panel.form["ListBox3"];
      words.InsertItem(words.Items().size(), Word(run, ++word));
      lastWord = word;
    }
    const Counts held = ListCounts(panel);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%lld %lld %lld %d %d\n", RealNs(), held.sentences, held.words,
                                lastSentence, lastWord);
    if (::write(journal, line, static_cast<std::size_t>(n)) != n) return 1;
    if (desktop.NowMs() >= nextTick) {
      panel.Fire(role::kSaveTimer.name, EventKind::Timer);
      nextTick = std::max(nextTick + kSaveTickMs, static_cast<long long>(desktop.NowMs()));
    }
    ::usleep(static_cast<useconds_t>(pause(random)) * 1000);
  }
}

struct Entry {
  long long at = 0;
  Counts counts;
  int lastSentence = 0, lastWord = 0;
};

int Check(const std::string& dir, long long killNs, int run) {
  // What the lists held 2 s before the kill: the last journal line written by then.
  Entry needed;
  {
    std::ifstream in(dir + "/journal");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      Entry e;
      if (!(fields >> e.at >> e.counts.sentences >> e.counts.words >> e.lastSentence >> e.lastWord)) break;
      if (e.at > killNs - kLookBackNs) break;
      needed = e;
    }
  }
  Counts floor;
  {
    std::ifstream in(dir + "/floor");
    in >> floor.sentences >> floor.words;
  }
  MemoryDesktop desktop(dir);
  Panel panel(desktop.desktop(), shell::AllHandlers());
  shell::StartProcess(panel);
  if (!desktop.Errors().empty()) {
    std::printf("FAIL: a file did not load: %s\n", desktop.Errors()[0].c_str());
    return 1;
  }
  const Counts found = ListCounts(panel);
  const auto& sentences = panel.form["ListBox1"].Items();
  const auto& words = panel.form["ListBox3"].Items();
  const bool ok = found.sentences >= std::max(needed.counts.sentences, floor.sentences) &&
                  found.words >= std::max(needed.counts.words, floor.words) &&
                  (needed.lastSentence == 0 || Holds(sentences, Sentence(run, needed.lastSentence))) &&
                  (needed.lastWord == 0 || Holds(words, Word(run, needed.lastWord)));
  std::printf("%s%s: sentences %lld (2 s before the kill: %lld), words %lld (2 s before: %lld)\n", ok ? "ok" : "FAIL",
              needed.at ? ", checked" : "", found.sentences, needed.counts.sentences, found.words,
              needed.counts.words);
  std::ofstream(dir + "/floor") << found.sentences << ' ' << found.words << '\n';
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "run") == 0) return Run(argv[2], std::atoi(argv[3]));
  if (argc == 5 && std::strcmp(argv[1], "check") == 0) return Check(argv[2], std::atoll(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: ziziz_kill_lists run DIR RUN | check DIR KILL_NS RUN\n");
  return 2;
}
