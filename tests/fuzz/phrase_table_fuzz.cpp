// The phrase table cz.dbf as any bytes: a file that is not a usable table gives a TableError; one that
// opens lists only values that fit its field, takes an append and a delete, and a second reader of the
// changed bytes lists what the first one holds. Then the panel starts on it and the grids are used.
#include <algorithm>
#include <cstdlib>

#include "fuzz_desktop.h"
#include "library/phrase_table.h"

namespace {

using namespace ziziz;

std::vector<std::string> Listed(library::PhraseTable& table) {
  library::PhraseQuery all(table);
  std::vector<std::string> rows;
  for (int row = 0; row < all.RowCount(); ++row) rows.push_back(all.RowText(row));
  return rows;
}

void UseTable(fuzz::MemoryFiles& files) {
  library::PhraseTable table(files);
  std::vector<std::string> rows = Listed(table);
  if (rows.size() != table.LiveCount()) std::abort();
  for (const std::string& row : rows)
    if (row.size() > static_cast<std::size_t>(library::kPhraseFieldLength)) std::abort();
  // A prefix query lists a subset, each row beginning with the key.
  if (!rows.empty() && !rows.front().empty()) {
    library::PhraseQuery some(table);
    const std::string key = rows.front().substr(0, std::min<std::size_t>(rows.front().size(), 3));
    some.SetPrefix(key);
    if (some.RowCount() < 1) std::abort();
    for (int row = 0; row < some.RowCount(); ++row)
      if (some.RowText(row).compare(0, key.size(), key) != 0) std::abort();
    if (some.DeleteCurrentRow() && table.LiveCount() != rows.size() - 1) std::abort();
  }
  table.Append("新学的词语很长很长很长");  // cut to whole characters within the field
  rows = Listed(table);
  if (rows.empty() || rows.back() != "新学的词语很长很长") std::abort();
  library::PhraseTable again(files);
  if (Listed(again) != rows) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    fuzz::MemoryFiles files;
    files.files[library::kPhraseFile] = std::string(fuzz::AsText(data, size));
    try {
      UseTable(files);
    } catch (const library::TableError&) {
      return 0;  // not a usable table: the start says so and stops
    }
  }
  fuzz::FuzzPanel f;
  fuzz::WriteUserFiles(f.files);
  f.files.files[library::kPhraseFile] = std::string(fuzz::AsText(data, size));
  if (!f.Start()) return 0;
  f.Fire("l6", EventKind::MouseDown, MouseButton::Left);
  f.Fire("DBGrid2", EventKind::CellClick);
  f.Fire("DBGrid1", EventKind::CellClick);
  f.Fire("DBGrid2", EventKind::TitleClick);
  f.Fire("Button6", EventKind::Click);
  f.Fire("DBGrid1", EventKind::TitleClick);
  return 0;
}
