// ziziz_clicks: clicks per character of the panel on a corpus, beside the pinyin keyboards.
//
// usage: ziziz_clicks --data DIR --corpus DIR [--yardsticks FILE] [--sample N]
//   --data        the panel's data folder (read only), e.g. data/
//   --corpus      a folder of UTF-8 .txt files; each is entered and reported on its own
//   --yardsticks  the pinyin candidate table written by bench/clicks/yardsticks.py
//   --sample N    fire the handlers for every N-th run of Chinese text only (default 1: all)
//   --start-only  start the panel on the data folder and stop (a whole-process start on Linux)
//   --no-phrases  the grid's routes alone, without the phrase grid
//   --twice       enter the corpus a second time on the same panel (what the phrase table learnt)
//   --predict     prediction on: the phrase grid's completions and predicted words, read after every
//                 entry; the text entered as the greedy user enters it, the cheapest plan over the
//                 rows seen beside it (with --twice the second pass follows the first at once); the
//                 text between the runs goes to the panel uncounted (a line break as the Enter
//                 bar's key); no ASCII replay (its figures do not depend on prediction: run without
//                 --predict)
//   --learn-only  as --predict, with the switch off: learning alone (the completions in the order of
//                 what was learnt, and the words learnt in pieces among them)
//   --no-learning as --predict, with nothing learnt from what is entered: the model's next words alone
//                 (what text unlike any the panel has seen gets)
//   --rows N      with --predict: N rows ranked first and shown without scrolling instead of the
//                 layout's (what more candidates in sight would give)
//   --all-rows    with --predict: read every row of the grid through library::PhraseGridRows, not
//                 only those a plan could take (slow; the figures must come out the same)
//   --scan        also count what switch scanning costs the greedy choice: highlight steps and switch
//                 presses per hanzi for the panel's scan order and for the keys always first, and the
//                 time per hanzi at 1.0 s a step
//   --no-ascii    leave out the ASCII replay (on the whole corpus it takes far longer than the hanzi)
//   --digits N    with --predict: the clicks per hanzi with N decimals (default 2)
//   --traditional DIR  then turn 繁 output on (its check box) and enter the corpus again, comparing
//                 what the target received with the file of the same name in DIR: the text in
//                 traditional characters (OpenCC s2tw), as long as the text in characters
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
  std::fprintf(stderr, "ziziz_clicks: %s\nusage: ziziz_clicks --data DIR (--corpus DIR [--yardsticks FILE] [--sample N] [--no-phrases] "
               "[--twice] [--predict|--learn-only|--no-learning [--all-rows] [--rows N] [--digits N]] [--no-ascii] [--scan] [--traditional DIR] | --start-only)\n",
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
  std::string data, corpus, yardsticksPath, traditionalDir;
  ReplayOptions options;
  bool startOnly = false;
  bool twice = false;
  bool withAscii = true;
  options.phrases = true;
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
    else if (a == "--no-phrases") options.phrases = false;
    else if (a == "--twice") twice = true;
    else if (a == "--predict") options.predict = true, withAscii = false;
    else if (a == "--all-rows") options.allRows = true;
    else if (a == "--learn-only") options.predict = options.learnOnly = true, withAscii = false;
    else if (a == "--no-learning") options.predict = options.noLearning = true, withAscii = false;
    else if (a == "--rows") options.shownRows = std::atoi(value().c_str());
    else if (a == "--no-ascii") withAscii = false;
    else if (a == "--scan") options.scan = true;
    else if (a == "--digits") options.digits = std::atoi(value().c_str());
    else if (a == "--traditional") traditionalDir = value();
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
  if (options.shownRows < 0 || (options.shownRows > 0 && !options.predict)) Usage("--rows wants a positive number and --predict");
  if (!traditionalDir.empty() && !options.phrases) Usage("--traditional replays with the phrase grid: drop --no-phrases");
  if (options.predict && !options.phrases) Usage("--predict offers its rows in the phrase grid: drop --no-phrases");
  if (options.learnOnly && options.noLearning) Usage("--learn-only and --no-learning leave nothing to measure: choose one");
  if (options.predict && !traditionalDir.empty()) Usage("--predict and --traditional do not go together");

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

    // The texts in traditional characters, checked before any work: each as long as its source.
    std::vector<std::string> references;
    if (!traditionalDir.empty()) {
      for (const auto& file : files) {
        const fs::path path = fs::path(traditionalDir) / file.filename();
        if (!fs::is_regular_file(path)) throw std::runtime_error("no traditional text " + path.string());
        references.push_back(ReadAll(path));
        const std::size_t source = DecodeUtf8(ReadAll(file)).size(), converted = DecodeUtf8(references.back()).size();
        if (source != converted)
          throw std::runtime_error(path.string() + " has " + std::to_string(converted) + " characters and " + file.string() +
                                   " " + std::to_string(source) +
                                   ": not a conversion character for character (s2tw keeps the length); refused");
      }
    }

    Replayer replayer(rig, routes, yardsticksPath.empty() ? nullptr : &yardsticks);
    std::vector<NamedTally> texts;
    for (const auto& file : files) texts.push_back({file.filename().string(), replayer.Enter(ReadAll(file), options)});
    // With prediction the second pass follows at once: the ASCII replay would teach the panel too.
    std::vector<NamedTally> again;
    std::size_t phrasesBefore = 0;
    auto secondPass = [&] {
      phrasesBefore = PhraseCount(rig.panel());
      replayer.RereadPhrases();
      for (const auto& file : files) again.push_back({file.filename().string(), replayer.Enter(ReadAll(file), options)});
    };
    if (twice && options.predict) secondPass();
    const auto plain = std::chrono::steady_clock::now();

    // The same texts with 繁 output on: a replayer of its own takes the same runs and plans them alike.
    std::vector<NamedTally> traditionalTexts;
    if (!traditionalDir.empty()) {
      if (!rig.SetTraditional(true))
        throw std::runtime_error("the 繁 box did not turn traditional output on: is " + data +
                                 "/fanti.dat there and whole?");
      Replayer traditional(rig, routes, nullptr);
      for (std::size_t i = 0; i < files.size(); ++i)
        traditionalTexts.push_back(
            {files[i].filename().string(), traditional.Enter(ReadAll(files[i]), options, &references[i])});
      rig.SetTraditional(false);
    }
    const auto traditionalDone = std::chrono::steady_clock::now();
    // The hanzi figures now: the ASCII replay after them takes far longer on the whole corpus.
    std::cout << Report(texts, routes, options, !yardsticksPath.empty());
    if (options.scan) std::cout << ScanReport(texts, options.predict);
    if (!traditionalDir.empty())
      std::cout << "\n## Traditional output (繁)\n\nReference: the texts of " << traditionalDir << ".\n\n"
                << TraditionalReport(texts, traditionalTexts);
    std::cout.flush();

    // The ASCII characters of the same texts, after the hanzi: their mode switches leave the
    // hanzi figures alone.
    AsciiReplayer ascii(rig);
    std::vector<NamedAsciiTally> asciiTexts;
    if (withAscii)
      for (const auto& file : files) asciiTexts.push_back({file.filename().string(), ascii.Enter(ReadAll(file), options)});
    const auto done = std::chrono::steady_clock::now();
    if (twice) {
      if (!options.predict) secondPass();
      const std::size_t after = PhraseCount(rig.panel());
      std::cout << "\n## The same texts entered a second time\n\nThe phrase table held " << phrasesBefore
                << " phrases after the first pass and " << after << " after the second.\n\n"
                << Report(again, routes, options, !yardsticksPath.empty());
      for (const auto& t : again) texts.push_back(t);
    }
    if (withAscii) std::cout << "\n" << AsciiReport(asciiTexts);
    const auto secs = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("\nTime: %.1f s exploring the routes, %.1f s entering the texts (hanzi%s %.1f s, ", secs(start, explored),
                secs(explored, done), twice && options.predict ? ", both passes," : "", secs(explored, plain));
    if (!traditionalDir.empty()) std::printf("hanzi with 繁 output on %.1f s, ", secs(plain, traditionalDone));
    if (withAscii)
      std::printf("ASCII %.1f s).\n", secs(traditionalDone, done));
    else
      std::printf("no ASCII replay).\n");
    long long mismatches = 0;
    for (const auto& t : traditionalTexts) mismatches += t.tally.mismatches;
    for (const auto& t : texts) mismatches += t.tally.mismatches;
    for (const auto& t : asciiTexts) mismatches += t.tally.mismatches;
    return mismatches == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ziziz_clicks: %s\n", e.what());
    return 1;
  }
}
