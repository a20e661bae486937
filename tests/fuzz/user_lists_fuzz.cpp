// The start on outside files: the input, cut at NUL bytes, is user0.txt .. user5.txt, email.txt and
// the Wubi user list mywb.txt; the start runs, then a few clicks on the grid, the sentence list and
// the Wubi switch.
#include "fuzz_desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  const std::string_view input = fuzz::AsText(data, size);
  fuzz::FuzzPanel f;
  static const char* const kNames[] = {"user0.txt", "user1.txt", "user2.txt", "user3.txt",
                                       "user4.txt", "user5.txt", "email.txt", "mywb.txt"};
  std::size_t from = 0;
  for (const char* name : kNames) {
    if (from > input.size()) break;
    const std::size_t end = std::min(input.find('\0', from), input.size());
    f.files.files[name] = std::string(input.substr(from, end - from));
    from = end + 1;
  }
  fuzz::WriteSharedFiles(f.files);
  if (!f.Start()) return 0;
  f.Fire("l6", EventKind::MouseDown, MouseButton::Left);
  f.Fire("l6", EventKind::MouseDown, MouseButton::Right);
  f.Fire("ListBox1", EventKind::MouseDown, MouseButton::Right);
  f.Fire("ListBox1", EventKind::DblClick);
  f.Fire("Panel15", EventKind::Click);
  f.Fire("l6", EventKind::MouseDown, MouseButton::Right);
  f.Fire("l6", EventKind::MouseDown, MouseButton::Left);
  return 0;
}
