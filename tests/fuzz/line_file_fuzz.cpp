// Line files (user lists, sentence list, level and Wubi lists): any bytes split into lines, and a
// save of those lines reads back as the same lines.
#include <cstdlib>

#include "fuzz_desktop.h"
#include "text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  const std::string_view input = fuzz::AsText(data, size);
  const std::vector<std::string> lines = text::SplitLines(input);
  if (text::SplitLines(text::JoinLines(lines)) != lines) std::abort();
  for (const std::string& line : lines) {
    // The GBK helpers the readers use on every line.
    (void)text::PosChar("▲", line);
    (void)text::Copy(line, 2, 2);
    (void)text::Bytes(line, -3, static_cast<long long>(line.size()) + 3);
  }
  return 0;
}
