// Prints docs/CONTROLS.md: every control of the panel form and the hidden forms, with its role and,
// for each event it binds, the handler and the function that implements it. tools/controls-doc.sh
// writes the file or checks it against this output.
//
//   ziziz-controls-doc <path of src/layout/roles.h>
//
// The roles are read from roles.h as text: its constants are names, not a table the program can walk.
// The texts of the control table are GBK; the document is UTF-8.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layout.h"
#include "model/control.h"
#include "panel/panel.h"
#include "shell/handlers.h"

namespace {

using ziziz::ControlDesign;
using ziziz::HandlerTable;

// Pure ASCII is returned unchanged, with no converter opened. Other text goes through iconv in a
// single call, and bytes that are invalid or end halfway through a character throw, which ends the
// program through main's handler.
std::string Utf8FromGbk(const std::string& gbk) {
  if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return gbk;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  std::string in = gbk;
  // Three output bytes for each input byte are enough: a two-byte GBK character takes at most
  // three bytes in UTF-8. The conversion therefore cannot stop for lack of room.
  std::string out(in.size() * 3 + 4, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // Closed before the result is tested, so that the throw below does not leak the descriptor.
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) throw std::runtime_error("text of the control table is not GBK: " + gbk);
  // Cuts off the unused tail. One two-byte character gives a buffer of 2 * 3 + 4 = 10 bytes; with
  // 7 left over, 3 are kept.
  out.resize(out.size() - outLeft);
  return out;
}

// A caption fit for one table cell: the first line, at most 24 characters, "|" escaped.
std::string Cell(const std::string& gbk) {
  // Converted before any searching: the second byte of a GBK character can have the value of "|"
  // or "`", and escaping the raw bytes would split such a character.
  std::string text = Utf8FromGbk(gbk);
  bool cut = false;
  // A line break counts as a cut even when nothing follows it: "OK\r\n" becomes "OK ...".
  if (const auto eol = text.find_first_of("\r\n"); eol != std::string::npos) {
    text.resize(eol);
    cut = true;
  }
  std::string out;
  int chars = 0;
  // Steps by whole UTF-8 characters, taking each length from the lead byte, so the limit counts
  // characters and never splits one.
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // Tested before the 25th character is added: a text of exactly 24 characters gets no " ...".
    if (chars == 24) {
      cut = true;
      break;
    }
    const std::string ch = text.substr(i, len);
    // The added backslash is not counted in `chars`, so escaping does not shorten the caption.
    out += ch == "|" ? "\\|" : ch == "`" ? "\\`" : ch;
    ++chars;
    i += len;
  }
  if (cut) out += " ...";
  return out;
}

// An empty name gives an empty string instead of a bare pair of backticks.
std::string Code(const std::string& s) { return s.empty() ? "" : "`" + s + "`"; }

// Designer name -> the role constants that name it ("role::kKeys[19]", "role::kKeyZ").
std::map<std::string, std::vector<std::string>> ReadRoles(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::stringstream all;
  all << file.rdbuf();
  std::string text = all.str();
  // Drop comments so that a name in one is not taken for a role.
  text = std::regex_replace(text, std::regex(R"re(//[^\n]*)re"), "");

  std::map<std::string, std::vector<std::string>> roles;
  std::map<std::string, std::vector<std::string>> arrays;
  const std::regex single(R"re(constexpr\s+ControlId\s+(\w+)\s*\{\s*"([^"]*)"\s*\})re");
  // The second group runs from the outer brace to the first semicolon, inner braces included;
  // `element` then picks out each innermost {"name"}.
  const std::regex array(R"re(constexpr\s+std::array<\s*ControlId\s*,\s*\w+\s*>\s*(\w+)\s*\{([^;]*);)re");
  const std::regex alias(R"re(constexpr\s+ControlId\s+(\w+)\s*=\s*(\w+)\s*\[\s*(\d+)\s*\]\s*;)re");
  const std::regex element(R"re(\{\s*"([^"]*)"\s*\})re");
  // Every declaration of a role, whatever its form: each must be one of the three read below.
  const std::regex any(R"re(constexpr\s+(std::array<\s*)?ControlId\b[^;]*;)re");
  // `declared` counts what the loose pattern `any` finds, `read` what the three strict ones take
  // in. A difference at the end means that a declaration was missed.
  size_t declared = 0, read = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), any), end; it != end; ++it) ++declared;
  // Each kind of declaration in turn: a control that is both an array element and an alias lists the
  // element first.
  for (std::sregex_iterator it(text.begin(), text.end(), single), end; it != end; ++it) {
    roles[(*it)[2]].push_back("role::" + (*it)[1].str());
    ++read;
  }
  for (std::sregex_iterator it(text.begin(), text.end(), array), end; it != end; ++it) {
    const std::string name = (*it)[1];
    const std::string body = (*it)[2];
    auto& items = arrays[name];
    // Once for the whole array, not for each element, because `any` also matches an array as one
    // declaration.
    ++read;
    for (std::sregex_iterator e(body.begin(), body.end(), element); e != end; ++e) {
      // The size before the push is the element's index: the first gets [0], the second [1].
      // Pushing first would shift every index by one.
      roles[(*e)[1]].push_back("role::" + name + "[" + std::to_string(items.size()) + "]");
      items.push_back((*e)[1]);
    }
  }
  // Must run after the array loop, whose `arrays` it looks up. An alias is filed under the
  // designer name of the element it points to.
  for (std::sregex_iterator it(text.begin(), text.end(), alias), end; it != end; ++it) {
    const auto found = arrays.find((*it)[2]);
    const size_t index = std::stoul((*it)[3]);
    // Checked against the elements actually read: with three of them, indexes 0 to 2 pass and 3
    // throws.
    if (found == arrays.end() || index >= found->second.size())
      throw std::runtime_error("role " + (*it)[1].str() + " names no element of a role array");
    roles[found->second[index]].push_back("role::" + (*it)[1].str());
    ++read;
  }
  // Needed besides the count below: in a file with no role declarations both counts are 0 and
  // would agree.
  if (roles.empty()) throw std::runtime_error("no role found in " + path);
  if (read != declared)
    throw std::runtime_error(path + " declares " + std::to_string(declared) + " roles, " + std::to_string(read) +
                             " of them in a form this program reads: write the others as the rest are written");
  return roles;
}

// The separator goes in only once `out` holds something, so an empty list gives "" and empty parts
// at the start leave no separator.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

}  // namespace

// The try covers the whole body: any standard exception ends in exit code 1, wrong usage in 2. A
// caption that fails to convert throws after part of the document is printed, so callers must go
// by the exit code.
int main(int argc, char** argv) try {
  if (argc != 2) {
    std::cerr << "usage: ziziz-controls-doc <path of src/layout/roles.h>\n";
    return 2;
  }
  const auto roles = ReadRoles(argv[1]);
  const HandlerTable handlers = ziziz::shell::AllHandlers();
  const auto registered = handlers.Names();
  // A set for quick lookup; `registered` itself is kept to list the unbound handlers later.
  const std::set<std::string> known(registered.begin(), registered.end());
  // Filled while the panel table is printed and read by the two handler sections after it, so that
  // loop has to come first.
  std::map<std::string, std::vector<std::string>> boundBy;  // handler -> controls binding it
  std::set<std::string> designed;

  std::ostream& out = std::cout;
  out << "# The controls of the panel\n\n"
         "Generated from the control table (`src/layout/layout.cpp`), the roles (`src/layout/roles.h`) and\n"
         "the handler table (`AllHandlers()`, `src/shell/handlers.cpp`) by `tools/controls-doc.sh`; do not\n"
         "edit it by hand. `tools/controls-doc.sh --check` (a test) fails while it is out of date.\n\n"
         "Each event a control binds is listed as event: handler -> the function that does its work.\n"
         "Captions show their first line, at most 24 characters.\n\n"
         "## The panel form\n\n"
         "Controls in creation order, then the components.\n\n"
         "| Control | Kind | Caption | Role | Events |\n"
         "|---|---|---|---|---|\n";
  for (const ControlDesign& control : ziziz::PanelLayout()) {
    designed.insert(control.name);
    std::vector<std::string> events;
    for (const auto& binding : control.events) {
      // Recorded whether or not the handler is registered, since both later sections need it. A
      // control that binds one handler to two events is listed twice.
      boundBy[binding.handler].push_back(control.name);
      std::string cell = std::string(ziziz::EventKindName(binding.event)) + ": " + Code(binding.handler);
      if (!known.count(binding.handler)) cell += " (not registered)";
      else if (const auto by = handlers.ImplementedBy(binding.handler); !by.empty()) cell += " -> " + Code(by);
      events.push_back(cell);
    }
    const auto role = roles.find(control.name);
    // The separator closes one code span and opens the next, so two roles come out as two spans
    // with a comma between them.
    out << "| " << control.name << " | " << ziziz::KindName(control.kind) << " | " << Cell(control.text) << " | "
        << (role == roles.end() ? "" : "`" + Join(role->second, "`, `") + "`") << " | " << Join(events, "<br>")
        << " |\n";
  }

  out << "\n## The hidden forms\n\n"
         "Windows of their own, never shown; their captions carry messages between the panel and the hook.\n\n"
         "| Form | Class | Caption | Role |\n"
         "|---|---|---|---|\n";
  for (const auto& form : ziziz::HiddenForms()) {
    // Hidden forms count as designed too; otherwise their roles would be reported as naming no
    // control.
    designed.insert(form.name);
    const auto role = roles.find(form.name);
    out << "| " << form.name << " | " << form.className << " | " << Cell(form.caption) << " | "
        << (role == roles.end() ? "" : "`" + Join(role->second, "`, `") + "`") << " |\n";
  }

  out << "\n## Handlers bound but not registered\n\n"
         "A control binds these names, but no subsystem registers a handler under them: the event does nothing.\n\n";
  bool any = false;
  for (const auto& [handler, controls] : boundBy) {
    if (known.count(handler)) continue;
    out << "- `" << handler << "` (" << Join(controls, ", ") << ")\n";
    any = true;
  }
  if (!any) out << "None.\n";

  out << "\n## Handlers registered but not bound\n\n"
         "Registered, but no control of the table binds them.\n\n";
  any = false;
  for (const auto& name : registered) {
    if (boundBy.count(name)) continue;
    const auto by = handlers.ImplementedBy(name);
    out << "- `" << name << "`" << (by.empty() ? "" : " -> `" + by + "`") << "\n";
    any = true;
  }
  if (!any) out << "None.\n";

  out << "\n## Roles naming no control\n\n";
  any = false;
  // The keys are designer names, so a name misspelt in roles.h turns up here with the constants
  // that use it.
  for (const auto& [name, constants] : roles) {
    if (designed.count(name)) continue;
    out << "- `" << Join(constants, "`, `") << "`: " << name << "\n";
    any = true;
  }
  if (!any) out << "None.\n";
  return 0;
} catch (const std::exception& e) {
  // Goes to stderr, because stdout carries the document.
  std::cerr << "ziziz-controls-doc: " << e.what() << "\n";
  return 1;
}
