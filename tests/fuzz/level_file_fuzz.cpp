// Grid level files and Wubi lists: the input is every finals, syllable and Wubi file the grid asks
// for; the grid descends by mouse and by keyboard and commits.
#include "fuzz_desktop.h"
#include "grid/grid_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  const std::string input(fuzz::AsText(data, size));
  fuzz::FuzzPanel f;
  fuzz::WriteUserFiles(f.files);
  if (!f.Start()) return 0;
  f.files.fallback = [&input](const std::string& name, std::string& bytes) {
    if (name.rfind("new", 0) != 0 && name.rfind("bb", 0) != 0 && name.rfind("wb", 0) != 0) return false;
    bytes = input;
    return true;
  };
  try {
    grid::ShowLevelFile(*f.panel, "wbxx.txt", grid::Rendering::Wubi);
    grid::ShowLevelFile(*f.panel, "newq.dat", grid::Rendering::Pinyin);
  } catch (const PanelError&) {
  }
  // Mouse: down two levels on each key, then a left click enters a character.
  const std::size_t keys = size % 27 + 1;
  for (std::size_t k = 1; k <= keys; k += 5) {
    const std::string key = "l" + std::to_string(k);
    f.Fire("Label5", EventKind::Click);
    f.Fire(key, EventKind::MouseDown, MouseButton::Right);
    f.Fire(key, EventKind::MouseDown, MouseButton::Right);
    f.Fire(key, EventKind::MouseDown, MouseButton::Left);
  }
  // Keyboard: letters descend, a third letter or space enters.
  for (char key : std::string("qa vtq ;;; zzz")) f.Fire("Edit6", EventKind::KeyPress, MouseButton::Left, key);
  return 0;
}
