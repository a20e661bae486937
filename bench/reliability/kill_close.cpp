// Kills the panel's close at random points and checks what is left on disk: the sentence list
// (email.txt) and the Wubi user list (mywb.txt) must each be either the old file or the new one,
// whole, however early or late the kill comes.
//
// Each trial forks a child that starts a panel on the in-memory desktop (real files in a temporary
// folder), adds sentences and Wubi entries, reports ready, and runs the close; the parent sends
// SIGKILL after a random delay spread over the time a close takes, then compares both files with
// the old and the new bytes.
//
//   ziziz_kill_close [TRIALS=200] [SEED=time]
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "library/sentence_list.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "text/line_file.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kOldSentences = 4000;
constexpr int kNewSentences = 50;
constexpr int kWubiEntries = 3000;

long long NowMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(missing)";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

Lines Numbered(const std::string& stem, int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) lines.push_back(stem + " " + std::to_string(i) + ": the quick brown fox jumps");
  return lines;
}

struct Files {
  fs::path dir;
  std::string oldEmail, newEmail, oldWubi, newWubi;
  Lines newSentences, newWubiItems;
};

// The data folder of a panel with an installed program (no installation at close) and old lists.
Files Prepare() {
  Files f;
  std::string pattern = (fs::temp_directory_path() / "ziziz-kill-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::exit(2);
  f.dir = pattern;
  Lines layout;
  for (char c : std::string("qwertyuiopasdfghjkl;zxcvbnm")) layout.push_back(std::string(1, c) + "AB");
  for (int k = 0; k < 5; ++k) Write(f.dir / ("user" + std::to_string(k) + ".txt"), ziziz::text::JoinLines({"x"}));
  Write(f.dir / "user5.txt", ziziz::text::JoinLines(layout));
  Write(f.dir / ziziz::shell::kInstalledProgram, "installed");
  // The banner movie the start checks.
  fs::copy_file(fs::path(ZIZIZ_DATA_DIR) / "readme.swf", f.dir / "readme.swf", fs::copy_options::overwrite_existing);
  // The phrase table the start opens.
  fs::copy_file(fs::path(ZIZIZ_DATA_DIR) / "cz.dbf", f.dir / "cz.dbf", fs::copy_options::overwrite_existing);
  const Lines oldSentences = Numbered("old sentence", kOldSentences);
  f.oldEmail = ziziz::text::JoinLines(oldSentences);
  f.oldWubi = ziziz::text::JoinLines(Numbered("old wubi", kWubiEntries / 2));
  f.newSentences = Numbered("new sentence", kNewSentences);
  f.newWubiItems = Numbered("new wubi", kWubiEntries);
  Lines newEmail = f.newSentences;  // inserted one after another at the top (no current line at start)
  newEmail.insert(newEmail.end(), oldSentences.begin(), oldSentences.end());
  f.newEmail = ziziz::text::JoinLines(newEmail);
  f.newWubi = ziziz::text::JoinLines(f.newWubiItems);
  return f;
}

void Reset(const Files& f) {
  Write(f.dir / "email.txt", f.oldEmail);
  Write(f.dir / "mywb.txt", f.oldWubi);
  std::error_code ignored;
  fs::remove(f.dir / "email.txt.tmp~", ignored);
  fs::remove(f.dir / "mywb.txt.tmp~", ignored);
}

// The child: a panel at work, then its close. Writes one byte to `ready` just before the close.
[[noreturn]] void Child(const Files& f, int ready) {
  ziziz::MemoryDesktop desktop(f.dir.string());
  ziziz::Panel panel(desktop.desktop(), ziziz::shell::AllHandlers());
  ziziz::shell::StartProcess(panel);
  for (const std::string& sentence : f.newSentences) ziziz::library::InsertSentence(panel, sentence);
  panel.form["ListBox3"].SetItems(f.newWubiItems);
  const char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(3);
  panel.Fire("mipForm1", ziziz::EventKind::Close);
  _exit(desktop.ExitCode() == 0 ? 0 : 4);
}

// Runs one close; kills it after delayMicros (< 0: lets it finish). Returns the close's duration
// when it finished, -1 when it was killed.
long long Trial(const Files& f, long long delayMicros) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::exit(2);
  const pid_t child = fork();
  if (child < 0) std::exit(2);
  if (child == 0) {
    close(pipeFds[0]);
    Child(f, pipeFds[1]);
  }
  close(pipeFds[1]);
  char byte = 0;
  if (read(pipeFds[0], &byte, 1) != 1) std::exit(2);
  close(pipeFds[0]);
  const long long started = NowMicros();
  if (delayMicros >= 0) {
    while (NowMicros() - started < delayMicros) {
    }
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const long long took = NowMicros() - started;
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the close failed in the child (status %d)\n", WEXITSTATUS(status));
    std::exit(2);
  }
  return WIFSIGNALED(status) ? -1 : took;
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                 : static_cast<unsigned>(time(nullptr));
  const Files f = Prepare();

  // How long a close takes, undisturbed: the kills are spread over 1.5 times that.
  std::vector<long long> durations;
  for (int i = 0; i < 9; ++i) {
    Reset(f);
    durations.push_back(Trial(f, -1));
    if (Read(f.dir / "email.txt") != f.newEmail || Read(f.dir / "mywb.txt") != f.newWubi) {
      std::fprintf(stderr, "an undisturbed close did not write the new files\n");
      return 2;
    }
  }
  std::sort(durations.begin(), durations.end());
  const long long median = durations[durations.size() / 2];
  const long long window = median * 3 / 2 + 1;

  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> delay(0, window);
  std::map<std::string, int> outcomes;
  int torn = 0, killed = 0;
  for (int i = 0; i < trials; ++i) {
    Reset(f);
    if (Trial(f, delay(random)) < 0) ++killed;
    const std::string email = Read(f.dir / "email.txt"), wubi = Read(f.dir / "mywb.txt");
    const char* e = email == f.oldEmail ? "old" : email == f.newEmail ? "new" : nullptr;
    const char* w = wubi == f.oldWubi ? "old" : wubi == f.newWubi ? "new" : nullptr;
    if (!e || !w) {
      ++torn;
      std::printf("TORN at trial %d: email.txt %zu bytes, mywb.txt %zu bytes\n", i, email.size(), wubi.size());
      continue;
    }
    ++outcomes[std::string("email.txt ") + e + ", mywb.txt " + w];
  }
  std::printf("kill during close: %d trials, seed %u, close median %lld us (%zu + %zu bytes written), kills spread over 0..%lld us\n",
              trials, seed, median, f.newEmail.size(), f.newWubi.size(), window);
  std::printf("  killed before the close ended: %d; finished first: %d\n", killed, trials - killed);
  for (const auto& [what, count] : outcomes) std::printf("  %-34s %d\n", what.c_str(), count);
  std::printf("  torn or missing files: %d\n", torn);
  std::error_code ignored;
  fs::remove_all(f.dir, ignored);
  return torn == 0 ? 0 : 1;
}
