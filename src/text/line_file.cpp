#include "text/line_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors.h"

namespace ziziz::text {

std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(data.substr(start, i - start));
      // CR LF is consumed as one end, so "a\r\nb" gives two items; taken singly, the LF would add
      // an empty one between them.
      i += (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // After a closing line end start equals the size, so "a\r\n" gives one item and no empty one
  // after it.
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string JoinText(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

std::string EscapeLineBreaks(std::string_view item) {
  std::string out;
  out.reserve(item.size());
  for (const char c : item) {
    if (c == '\r') {
      out += kEscape;
      out += 'r';
    } else if (c == '\n') {
      out += kEscape;
      out += 'n';
    } else if (c == kEscape) {
      out += kEscape;
      out += kEscape;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeLineBreaks(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (c == kEscape && (next == 'r' || next == 'n' || next == kEscape)) {
      out += next == 'r' ? '\r' : next == 'n' ? '\n' : kEscape;
      // The second byte is used up as well: ESC ESC r reads back as ESC and a plain r. Without the
      // skip, the second ESC would pair with the r and add a CR.
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) throw FileError("Cannot open file \"" + path + "\"");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("Cannot read file \"" + path + "\"");
  return data;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  const fs::path target = fs::path(path);
  fs::path temp = target;
  // Extending the full path keeps both names in one folder, so the rename need not cross volumes.
  temp += ".tmp~";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("Cannot create file \"" + path + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a write error shows in the test below and not
    // unnoticed in the destructor.
    out.flush();
    if (!out) {
      // Windows does not delete a file that this stream still holds open.
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw FileError("Cannot write file \"" + path + "\"");
    }
  }
  std::error_code error;
  // The inner block has closed the stream by now, which Windows needs before it renames the file.
  fs::rename(temp, target, error);
  if (error) {
    // A failed removal is ignored so that the exception reports why the rename failed.
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw FileError("Cannot replace file \"" + path + "\": " + error.message());
  }
}

}  // namespace ziziz::text
