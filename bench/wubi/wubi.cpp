// ziziz_wubi: how the panel's Wubi mode enters the hanzi of a corpus, by keyboard and by mouse,
// beside a Wubi keyboard input method that types the full Wubi 86 code.
//
// usage: ziziz_wubi --data DIR --corpus DIR [--codes FILE]
//   --data    the panel's data folder (read only), e.g. data/
//   --corpus  a folder of UTF-8 .txt files
//   --codes   the full Wubi 86 codes written by bench/wubi/codes.py (the yardstick)
//
// Every route is found by firing the real handlers in Wubi mode on the in-memory desktop: every
// key sequence of one to three code letters (or a first key that is no letter, then one or two
// letters) followed by a space typed into the text window, and every click sequence the grid
// offers from the Wubi top level. What counts as entered is what the target window received.
// Then each character of the corpus that has a route is entered once more along it, and checked.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "clicks/clicks.h"

namespace fs = std::filesystem;
using namespace ziziz;
using namespace ziziz::bench;

namespace {

// Ends the process with status 2, apart from the 1 that main returns for a mismatch or an
// exception.
[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "ziziz_wubi: %s\nusage: ziziz_wubi --data DIR --corpus DIR [--codes FILE]\n", why);
  std::exit(2);
}

// Reads the bytes unchanged, since text mode translates line ends on some platforms. A file that
// cannot be opened comes back as an empty string and so adds no hanzi.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The order matters: sequences are built by walking this string, and of two equally long routes to
// one character the one built first is kept.
constexpr const char* kCodeLetters = "qwertyuiopasdfghjklmzxcvbn";
// A first key that is no code letter (the fallback list).
constexpr char kOtherKey = ';';

// ---- Keyboard -------------------------------------------------------------------------------

// Types keys into the panel's text window, then a space; returns what the target received.
std::string TypeCode(PanelRig& rig, const std::string& keys) {
  // Both calls come first: the sequence has to start from the top level, and text left from an
  // earlier one must not be taken for its result.
  rig.BackToTop();
  rig.TakeEntered();
  for (char k : keys + " ") {
    EventArgs args;
    args.key = &k;
    rig.panel().Fire("Memo3", EventKind::KeyPress, args);
  }
  rig.desktop().ClearLog();
  return rig.TakeEntered();
}

// GBK text -> the shortest key sequence (letters before the space) that enters it.
std::unordered_map<std::string, std::string> ExploreKeyboard(PanelRig& rig, long long& fired) {
  // Built by rising length, because the loop that types them keeps the first route it finds. In
  // all 26 + (676 + 26) + (17576 + 676) = 18980 sequences are typed.
  std::vector<std::string> sequences;
  for (int n = 1; n <= 3; ++n) {
    std::vector<std::string> next = {""};
    // Each pass puts every letter behind every string so far, so "" grows to 26 strings, then 676,
    // then 17576.
    for (int k = 0; k < n; ++k) {
      std::vector<std::string> longer;
      for (const auto& s : next)
        for (const char* c = kCodeLetters; *c; ++c) longer.push_back(s + *c);
      next = std::move(longer);
    }
    sequences.insert(sequences.end(), next.begin(), next.end());
    if (n >= 2) {
      // The other key counts towards the length, so n = 2 gives ";q" to ";n" and n = 3 gives ";qq"
      // to ";nn". A lone ";" is not tried.
      std::vector<std::string> fallback = {std::string(1, kOtherKey)};
      for (int k = 1; k < n; ++k) {
        std::vector<std::string> longer;
        for (const auto& s : fallback)
          for (const char* c = kCodeLetters; *c; ++c) longer.push_back(s + *c);
        fallback = std::move(longer);
      }
      // Placed behind the plain codes of the same length, so that a character reachable both ways
      // keeps the route made of letters only.
      sequences.insert(sequences.end(), fallback.begin(), fallback.end());
    }
  }
  std::unordered_map<std::string, std::string> routes;
  for (const auto& keys : sequences) {
    const std::string entered = TypeCode(rig, keys);
    ++fired;
    if (!entered.empty()) routes.emplace(entered, keys);  // the first, shortest, wins
  }
  return routes;
}

// ---- Mouse ----------------------------------------------------------------------------------

std::string ClickFromTop(PanelRig& rig, const Clicks& clicks) {
  rig.BackToTop();
  rig.TakeEntered();
  rig.Press(clicks);
  return rig.TakeEntered();
}

// Only the last click of a sequence is a left one; the clicks before it are right ones. With N
// keys this tries N + N*N + N*N*N sequences, shorter before longer, so the route kept for a
// character has the fewest clicks of those that enter it.
std::unordered_map<std::string, Clicks> ExploreMouse(PanelRig& rig, long long& fired) {
  std::unordered_map<std::string, Clicks> routes;
  auto tryClicks = [&](const Clicks& clicks) {
    const std::string entered = ClickFromTop(rig, clicks);
    ++fired;
    if (!entered.empty()) routes.emplace(entered, clicks);
  };
  const MouseButton L = MouseButton::Left, R = MouseButton::Right;
  for (int a = 0; a < role::kKeyCount; ++a) tryClicks({{a, L}});
  for (int a = 0; a < role::kKeyCount; ++a)
    for (int b = 0; b < role::kKeyCount; ++b) tryClicks({{a, R}, {b, L}});
  for (int a = 0; a < role::kKeyCount; ++a)
    for (int b = 0; b < role::kKeyCount; ++b)
      for (int c = 0; c < role::kKeyCount; ++c) tryClicks({{a, R}, {b, R}, {c, L}});
  return routes;
}

// ---- Yardstick ------------------------------------------------------------------------------

struct Code {
  // Only printed beside the characters that were not reached; the key counts use letters.
  std::string full;
  int letters = 0;  // typed until the code is unique
};

// Reads one character per line as three tab-separated fields: the character, its full code and the
// number of letters needed. Lines with a missing field, or with a first field that is not exactly
// one character, are skipped, while a file that cannot be opened throws and ends the run with
// status 1.
std::unordered_map<std::string, Code> LoadCodes(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::unordered_map<std::string, Code> codes;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string ch, full, letters;
    if (!std::getline(fields, ch, '\t') || !std::getline(fields, full, '\t') || !std::getline(fields, letters)) continue;
    const std::u32string c = DecodeUtf8(ch);
    if (c.size() != 1) continue;
    // Keyed by GBK bytes like the routes, so that the tallies can look up both with one key. A
    // character listed twice keeps its last line, unlike the routes, where the first stays.
    codes[ToGbk(c[0])] = {full, std::atoi(letters.c_str())};
  }
  return codes;
}

// ---- Report ---------------------------------------------------------------------------------

std::string Fixed(double v, int digits = 2) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

// Percent(1, 8) gives "12.5%"; a whole of 0 gives "-" instead of a division by zero.
std::string Percent(long long part, long long whole, int digits = 1) {
  return whole ? Fixed(100.0 * double(part) / double(whole), digits) + "%" : "-";
}

std::string Utf8OfGbk(const std::string& gbk, const std::map<std::string, std::string>& names) {
  const auto it = names.find(gbk);
  return it == names.end() ? "?" : it->second;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, corpus, codesPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--data") data = value();
    else if (a == "--corpus") corpus = value();
    else if (a == "--codes") codesPath = value();
    else Usage(("unknown argument " + a).c_str());
  }
  if (data.empty() || corpus.empty()) Usage("--data and --corpus are required");

  try {
    // The hanzi of the corpus, by occurrence.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus))
      if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) Usage(("no .txt files in " + corpus).c_str());
    std::map<std::string, long long> occurrences;  // GBK character -> count
    std::map<std::string, std::string> utf8;       // GBK character -> UTF-8
    long long hanzi = 0, outsideGbk = 0;
    for (const auto& file : files)
      for (char32_t c : DecodeUtf8(ReadAll(file))) {
        if (Classify(c) != CharClass::Hanzi) continue;
        ++hanzi;
        const std::string gbk = ToGbk(c);
        // Such a character is not looked up in the routes. It stays in the hanzi total, which the
        // percentages are taken of, but gets no entry in the tallies: with 1000 hanzi of which 10
        // fall outside, reaching all the others shows 99.00%.
        if (gbk.size() != 2) {
          ++outsideGbk;
          continue;
        }
        ++occurrences[gbk];
        utf8.emplace(gbk, EncodeUtf8(c));
      }

    PanelRig rig(data);
    // Has to come before any route is searched; the check after it stops the run rather than
    // measure another mode.
    rig.panel().Fire("Panel15", EventKind::Click);  // Wubi mode
    if (!rig.panel().WubiMode()) throw std::runtime_error("the panel did not switch to Wubi mode");
    long long keyFired = 0, mouseFired = 0;
    const auto keyRoutes = ExploreKeyboard(rig, keyFired);
    const auto mouseRoutes = ExploreMouse(rig, mouseFired);
    std::unordered_map<std::string, Code> codes;
    if (!codesPath.empty()) codes = LoadCodes(codesPath);

    // Each character of the corpus once more along its routes, checked.
    long long mismatches = 0, replayed = 0;
    // The routes were found one after another in the same rig, so one might have worked only
    // through state left by the sequence before it. Entering it again in another order, after all
    // the exploring, can bring that to light.
    for (const auto& [gbk, count] : occurrences) {
      if (auto k = keyRoutes.find(gbk); k != keyRoutes.end()) {
        ++replayed;
        mismatches += TypeCode(rig, k->second) != gbk;
      }
      if (auto m = mouseRoutes.find(gbk); m != mouseRoutes.end()) {
        ++replayed;
        mismatches += ClickFromTop(rig, m->second) != gbk;
      }
    }
    // However many errors the rig counted, they add one mismatch, which is enough to make the exit
    // status 1.
    if (rig.ErrorCount() != 0) ++mismatches;
    if (!rig.panel().WubiMode()) ++mismatches;

    // Tallies over occurrences.
    long long keyReached = 0, keyStrokes = 0, mouseReached = 0, mouseClicks = 0;
    long long coded = 0, codeStrokes = 0, codeStrokesOnKeyReached = 0, codeStrokesOnMouseReached = 0;
    long long bothMissed = 0;
    std::array<long long, 4> keyByLength{}, mouseByLength{};
    std::vector<std::pair<long long, std::string>> missed, mouseMissed;
    for (const auto& [gbk, count] : occurrences) {
      const auto code = codes.find(gbk);
      const bool hasCode = code != codes.end();
      // The selection key adds one: a code that is unique after 3 letters costs 4 keys.
      const long long yard = hasCode ? code->second.letters + 1 : 0;
      if (hasCode) {
        coded += count;
        codeStrokes += count * yard;
      }
      const auto k = keyRoutes.find(gbk);
      const auto m = mouseRoutes.find(gbk);
      if (k != keyRoutes.end()) {
        keyReached += count;
        // The space is typed too, so a route of two letters for a character met 100 times adds 300
        // keys.
        keyStrokes += count * static_cast<long long>(k->second.size() + 1);
        // Indexed by the keys before the space. Routes have 1 to 3 of them, so slot 0 stays empty
        // and four slots are enough; ";a" counts under 2.
        keyByLength[k->second.size()] += count;
        if (hasCode) codeStrokesOnKeyReached += count * yard;
      } else {
        missed.emplace_back(count, gbk);
      }
      if (m != mouseRoutes.end()) {
        mouseReached += count;
        mouseClicks += count * static_cast<long long>(m->second.size());
        mouseByLength[m->second.size()] += count;
        if (hasCode) codeStrokesOnMouseReached += count * yard;
      }
      if (m == mouseRoutes.end()) mouseMissed.emplace_back(count, gbk);
      if (k == keyRoutes.end() && m == mouseRoutes.end()) bothMissed += count;
    }
    // The most frequent come first; equal counts are ordered by GBK bytes, so the lists come out
    // in the same order on each run.
    const auto byCount = [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); };
    std::sort(missed.begin(), missed.end(), byCount);
    std::sort(mouseMissed.begin(), mouseMissed.end(), byCount);

    const double perKey = keyReached ? double(keyStrokes) / double(keyReached) : 0;
    const double perMouse = mouseReached ? double(mouseClicks) / double(mouseReached) : 0;
    // Gathered in memory and printed in one go at the end, so an exception on the way leaves no
    // half report on standard output.
    std::ostringstream out;
    out << "## Wubi mode, " << files.size() << " texts, " << hanzi << " hanzi (" << outsideGbk
        << " outside GBK)\n\n";
    out << "Routes found through the handlers: " << keyRoutes.size() << " characters by keyboard (" << keyFired
        << " key sequences typed), " << mouseRoutes.size() << " by mouse (" << mouseFired
        << " click sequences). Corpus characters entered again along their routes and checked: " << replayed
        << ", mismatches: " << mismatches << ".\n\n";
    out << "| path | hanzi reached | per hanzi reached | 1 | 2 | 3 | yardstick on the same hanzi | ratio |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    auto row = [&](const char* name, long long reached, double per, const std::array<long long, 4>& byLength,
                   long long yardOnReached, int offset) {
      out << "| " << name << " | " << Percent(reached, hanzi, 2) << " (" << hanzi - reached << " not) | " << Fixed(per);
      // Shares of what was reached, not of all hanzi, so the three add up to 100% apart from
      // rounding.
      for (int n = 1; n <= 3; ++n) out << " | " << Percent(byLength[n - offset], reached);
      const double yard = reached && !codes.empty() ? double(yardOnReached) / double(reached) : 0;
      // A path at 3.00 per hanzi against a yardstick of 4.00 shows 0.75, so below 1 the path needs
      // fewer strokes.
      out << " | " << (codes.empty() ? "-" : Fixed(yard)) << " | " << (yard > 0 ? Fixed(per / yard) : "-") << " |\n";
    };
    row("keyboard: code letters + space (keys per hanzi)", keyReached, perKey, keyByLength, codeStrokesOnKeyReached, 0);
    row("mouse: clicks from the Wubi top level (clicks per hanzi)", mouseReached, perMouse, mouseByLength,
        codeStrokesOnMouseReached, 0);
    out << "\nColumns 1, 2, 3: the share of the reached hanzi entered with 1, 2 or 3 code letters (keyboard) or "
           "clicks (mouse).\n";
    if (!codes.empty())
      out << "Yardstick, full Wubi 86 codes typed until unique plus a selection key: " << Percent(coded, hanzi)
          << " of the hanzi have a code, " << Fixed(coded ? double(codeStrokes) / double(coded) : 0)
          << " keys per hanzi over all of them.\n";
    out << "Reached by neither path: " << bothMissed << " hanzi (" << Percent(bothMissed, hanzi, 2) << ").\n";
    auto listMissed = [&](const char* path, const std::vector<std::pair<long long, std::string>>& list) {
      out << "\nMost frequent hanzi the " << path << " cannot reach (occurrences, full code):\n\n";
      long long top = 0;
      // The list is already sorted, so its head holds the most frequent characters; one with fewer
      // than 30 entries is shown whole.
      const std::size_t shown = std::min<std::size_t>(list.size(), 30);
      for (std::size_t i = 0; i < shown; ++i) {
        top += list[i].first;
        const auto code = codes.find(list[i].second);
        out << (i ? ", " : "") << Utf8OfGbk(list[i].second, utf8) << " " << list[i].first
            << (code != codes.end() ? " " + code->second.full : "");
      }
      out << "\n\nThese " << shown << " together: " << top << " hanzi (" << Percent(top, hanzi, 2) << ").\n";
    };
    listMissed("keyboard", missed);
    listMissed("mouse", mouseMissed);
    std::cout << out.str();
    return mismatches == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ziziz_wubi: %s\n", e.what());
    return 1;
  }
}
