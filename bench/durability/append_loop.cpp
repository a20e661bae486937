// ziziz_append_loop: appends phrases to the phrase table of a folder until it is killed, as the
// panel appends a learnt phrase (record, end mark, count; on the disk before the next one).
//
// usage: ziziz_append_loop DIR          append "测试1", "测试2", ... to DIR/cz.dbf forever
//        ziziz_append_loop --check DIR  open DIR/cz.dbf as the panel does; print its live records
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "library/phrase_table.h"
#include "memory/disk_files.h"

int main(int argc, char** argv) {
  using namespace ziziz;
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: ziziz_append_loop [--check] DIR\n");
    return 2;
  }
  DiskFiles files(argv[argc - 1]);
  try {
    library::PhraseTable table(files);
    if (check) {
      std::printf("%zu\n", table.LiveCount());
      return 0;
    }
    // The table is open: the killer starts its clock now.
    std::printf("appending\n");
    std::fflush(stdout);
    for (unsigned long long n = 1;; ++n) table.Append("测试" + std::to_string(n));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ziziz_append_loop: %s\n", error.what());
    return 1;
  }
}
