// ziziz_clicks: clicks per character of the panel on a corpus, beside the pinyin keyboards.
//
// usage: ziziz_clicks --data DIR --corpus DIR [--yardsticks FILE] [--sample N]
//   --data        the panel's data folder (read only), e.g. data/
//   --corpus      a folder of UTF-8 .txt files; each is entered and reported on its own
//   --yardsticks  the pinyin candidate table written by bench/clicks/yardsticks.py
//   --sample N    fire the handlers for every N-th run of Chinese text only (default 1: all)
//   --start-only  start the panel on the data folder and stop (a whole-process start on Linux)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "clicks/ascii.h"
#include "clicks/clicks.h"

namespace fs = std::filesystem;
using namespace ziziz::bench;

namespace {

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "ziziz_clicks: %s\nusage: ziziz_clicks --data DIR (--corpus DIR [--yardsticks FILE] [--sample N] | --start-only)\n",
               why);
  std::exit(2);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, corpus, yardsticksPath;
  ReplayOptions options;
  bool startOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--data") data = value();
    else if (a == "--corpus") corpus = value();
    else if (a == "--yardsticks") yardsticksPath = value();
    else if (a == "--sample") options.sampleEvery = std::atoi(value().c_str());
    else if (a == "--start-only") startOnly = true;
    else Usage(("unknown argument " + a).c_str());
  }
  if (startOnly && !data.empty()) {
    try {
      PanelRig rig(data);
      return rig.AtTopLevel() ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ziziz_clicks: %s\n", e.what());
      return 1;
    }
  }
  if (data.empty() || corpus.empty()) Usage("--data and --corpus are required");
  if (options.sampleEvery < 1) Usage("--sample wants a positive number");

  try {
    const auto start = std::chrono::steady_clock::now();
    PanelRig rig(data);
    const RouteMap routes = ExploreFromTop(rig);
    const auto explored = std::chrono::steady_clock::now();
    Yardsticks yardsticks;
    if (!yardsticksPath.empty()) yardsticks = Yardsticks::Load(yardsticksPath);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus))
      if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) Usage(("no .txt files in " + corpus).c_str());

    Replayer replayer(rig, routes, yardsticksPath.empty() ? nullptr : &yardsticks);
    std::vector<NamedTally> texts;
    for (const auto& file : files) texts.push_back({file.filename().string(), replayer.Enter(ReadAll(file), options)});
    // The ASCII characters of the same texts, after the hanzi: their mode switches leave the
    // hanzi figures alone.
    AsciiReplayer ascii(rig);
    std::vector<NamedAsciiTally> asciiTexts;
    for (const auto& file : files) asciiTexts.push_back({file.filename().string(), ascii.Enter(ReadAll(file), options)});
    const auto done = std::chrono::steady_clock::now();

    std::cout << Report(texts, routes, options, !yardsticksPath.empty());
    std::cout << "\n" << AsciiReport(asciiTexts);
    const auto secs = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("\nTime: %.1f s exploring the routes, %.1f s entering the texts (hanzi and ASCII).\n", secs(start, explored),
                secs(explored, done));
    long long mismatches = 0;
    for (const auto& t : texts) mismatches += t.tally.mismatches;
    for (const auto& t : asciiTexts) mismatches += t.tally.mismatches;
    return mismatches == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ziziz_clicks: %s\n", e.what());
    return 1;
  }
}
