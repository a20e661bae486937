#include "wubi/wubi_lists.h"

#include "panel/user_files.h"
#include "text/gbk.h"
#include "grid/grid_tables.h"

namespace ziziz::wubi {

std::string Candidate(Panel& panel, int i) {
  return text::Bytes(grid::UserList(panel, 0).Item(static_cast<std::size_t>(i)), 2, 3);
}

void LoadUserWubiList(Panel& panel) { LoadSavingList(panel, ListFileRegistry::kWubi); }

}  // namespace ziziz::wubi
