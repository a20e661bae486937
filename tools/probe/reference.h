// The reference layout table (tab-separated: name, kind, parent, creation#, left, top, width, height, visible).
#pragma once

#include <string>
#include <vector>

namespace ziziz::probe {

struct ReferenceRow {
  std::string name, kind, parent;
  int order = 0;
  int left = 0, top = 0, width = 0, height = 0;  // in the panel's client area
  std::string visible;                           // "yes", "no", "partly", "hidden"
};

// Throws std::runtime_error when the file cannot be read or a row is malformed.
std::vector<ReferenceRow> ReadReference(const std::string& path);

// Window class a control of this reference kind has; "" for kinds without a window.
std::string ClassOfReferenceKind(const std::string& kind);

}  // namespace ziziz::probe
