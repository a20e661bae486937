/*
 * Keeps the panel's files in one directory on the local disk. The calls that take a name pass it
 * through PathOf, which turns GBK bytes into UTF-8 and joins them to directory_. SaveLines and
 * Write both end in WriteFileAtomically, while the other calls only look at or read a file. A
 * missing file is a FileError in LoadLines and CheckBitmap, but an empty optional in ReadHead.
 */
#include "platform/memory/disk_files.h"

#include <iconv.h>

#include <filesystem>
#include <fstream>

#include "model/errors.h"
#include "text/line_file.h"

namespace ziziz {
namespace {

// File names travel as GBK bytes; on this disk they are UTF-8, as a Windows
// program under a Chinese locale sees them.
std::string NameOnDisk(const std::string& gbk) {
  bool ascii = true;
  for (char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return gbk;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
  // Twice the input is enough, since a two-byte GBK character becomes at most three UTF-8 bytes. A
  // two-byte character plus ".txt" is 6 bytes in, 16 reserved and 7 written; outLeft ends at 9, so
  // the resize keeps 16 - 9 = 7.
  std::string out(gbk.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return gbk;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

DiskFiles::DiskFiles(std::string directory) : directory_(std::move(directory)) {}

std::string DiskFiles::PathOf(const std::string& name) const {
  return (std::filesystem::path(directory_) / NameOnDisk(name)).string();
}

bool DiskFiles::Exists(const std::string& name) {
  std::error_code error;
  // With the error_code overload a failed lookup gives false instead of throwing; a directory also
  // gives false.
  return std::filesystem::is_regular_file(PathOf(name), error);
}

std::vector<std::string> DiskFiles::LoadLines(const std::string& name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(PathOf(name), error))
    throw FileError("Cannot open file \"" + name + "\". The file does not exist.");
  return text::SplitLines(text::ReadFile(PathOf(name)));
}

void DiskFiles::SaveLines(const std::string& name, const std::vector<std::string>& lines) {
  text::WriteFileAtomically(PathOf(name), text::JoinLines(lines));
}

void DiskFiles::CheckBitmap(const std::string& name) {
  if (!Exists(name)) throw FileError("Cannot open file \"" + name + "\". The file does not exist.");
  const std::string data = text::ReadFile(PathOf(name));
  // The size test comes first, so an empty file never reaches data[0].
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') throw FileError("Bitmap image is not valid: " + name);
}

std::optional<std::string> DiskFiles::ReadHead(const std::string& name, std::size_t maxBytes) {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string data(maxBytes, '\0');
  in.read(data.data(), static_cast<std::streamsize>(maxBytes));
  // A file shorter than maxBytes is no failure: gcount trims the buffer to the bytes read, and an
  // empty file gives "".
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

std::string DiskFiles::CurrentDirectory() { return directory_; }

void DiskFiles::Write(const std::string& name, const std::string& bytes) {
  text::WriteFileAtomically(PathOf(name), bytes);
}

std::string DiskFiles::Read(const std::string& name) { return text::ReadFile(PathOf(name)); }

}  // namespace ziziz
