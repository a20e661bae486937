// Parsing of the reference layout table.
#include "reference.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ziziz::probe {

// Rows keep file order. The first non-empty line is skipped as the header without checking its
// text, so a file holding only that line gives an empty vector.
std::vector<ReferenceRow> ReadReference(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<ReferenceRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Binary mode keeps the '\r' of CRLF endings, which would otherwise turn the last cell into
    // "yes\r" and make blank lines look non-empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, '\t')) cells.push_back(cell);
    // Empty middle cells count, but a trailing tab adds no cell, so a row with an empty ninth
    // column yields 8 and throws. Cells past the ninth are ignored.
    if (cells.size() < 9) throw std::runtime_error("malformed reference row: " + line);
    ReferenceRow row;
    row.name = cells[0];
    row.kind = cells[1];
    row.parent = cells[2];
    row.order = std::stoi(cells[3]);
    row.left = std::stoi(cells[4]);
    row.top = std::stoi(cells[5]);
    row.width = std::stoi(cells[6]);
    row.height = std::stoi(cells[7]);
    row.visible = cells[8];
    rows.push_back(row);
  }
  return rows;
}

std::string ClassOfReferenceKind(const std::string& kind) {
  // Matching is exact and case-sensitive: "Panel" falls through to "".
  if (kind == "panel") return "TPanel";
  if (kind == "list box") return "TListBox";
  if (kind == "button") return "TButton";
  if (kind == "edit") return "TEdit";
  if (kind == "memo") return "TMemo";
  if (kind == "check box") return "TCheckBox";
  if (kind == "radio button") return "TRadioButton";
  if (kind == "data grid") return "TDBGrid";
  if (kind == "movie player control") return "TShockwaveFlash";
  return "";
}

}  // namespace ziziz::probe
