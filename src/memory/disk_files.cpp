/*
 * Serves named files out of one directory, with names given as GBK and turned into UTF-8 paths by
 * PathOf on the way to the disk. Whole-file saves go through text::WriteFileAtomically, while
 * OpenData hands out a DiskDataFile that reads and writes in place through its own descriptor.
 * In-place writes count as durable only once Sync has succeeded. Failures found here are thrown as
 * FileError carrying the name the caller gave, not the path; Exists and ReadHead answer with false
 * and nullopt instead.
 */
#include "memory/disk_files.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>

#include "platform/errors.h"
#include "text/line_file.h"

namespace ziziz {
namespace {

// File names travel as GBK bytes; on this disk they are UTF-8, as a Windows
// program under a Chinese locale sees them.
std::string NameOnDisk(const std::string& gbk) {
  bool ascii = true;
  for (char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // ASCII bytes are the same in GBK and UTF-8, so such names skip iconv.
  if (ascii) return gbk;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
  // A two-byte GBK character takes at most three bytes in UTF-8, so twice the length is room
  // enough: a 4-byte name of two such characters gets 12 bytes, fills 6, and the resize below cuts
  // off the 6 left over.
  std::string out(gbk.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // A name that is not valid GBK is used byte for byte, as when no converter can be opened.
  if (result == static_cast<std::size_t>(-1)) return gbk;
  out.resize(out.size() - outLeft);
  return out;
}

// Call it straight after the failed system call, before another one changes errno.
std::string Reason() { return std::strerror(errno); }

// A file descriptor with positioned reads and writes; fsync makes writes durable.
class DiskDataFile final : public DataFile {
 public:
  // Takes ownership of fd and closes it on destruction; copying is deleted because two owners
  // would close it twice.
  DiskDataFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskDataFile() override { ::close(fd_); }
  DiskDataFile(const DiskDataFile&) = delete;
  DiskDataFile& operator=(const DiskDataFile&) = delete;

  std::uint64_t Size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw FileError("Cannot read file \"" + name_ + "\". " + Reason());
    return static_cast<std::uint64_t>(info.st_size);
  }

  // Returns fewer bytes than asked only at the end of the file: 100 bytes at offset 950 of a
  // 1000-byte file give 50, then pread returns 0 and the result is cut to 50.
  std::string Read(std::uint64_t offset, std::size_t count) override {
    std::string out(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::pread(fd_, out.data() + got, count - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError("Cannot read file \"" + name_ + "\". " + Reason());
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
  }

  void Write(std::uint64_t offset, std::string_view bytes) override {
    ssize_t n;
    do n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    // A short count sets no errno, hence the fixed message; the bytes that did fit stay in the
    // file.
    if (n != static_cast<ssize_t>(bytes.size()))
      throw FileError("Cannot write file \"" + name_ + "\". " + (n < 0 ? Reason() : "The disk is full."));
  }

  void Sync() override {
    if (::fsync(fd_) != 0) throw FileError("Cannot write file \"" + name_ + "\". " + Reason());
  }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

DiskFiles::DiskFiles(std::string directory) : directory_(std::move(directory)) {}

std::string DiskFiles::PathOf(const std::string& name) const {
  return (std::filesystem::path(directory_) / NameOnDisk(name)).string();
}

bool DiskFiles::Exists(const std::string& name) {
  // With an error code passed in, a failed lookup gives false instead of an exception.
  std::error_code error;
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
  // Only the length and the first two bytes are checked; the picture itself is not decoded.
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') throw FileError("Bitmap image is not valid: " + name);
}

std::optional<std::string> DiskFiles::ReadHead(const std::string& name, std::size_t maxBytes) {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string data(maxBytes, '\0');
  in.read(data.data(), static_cast<std::streamsize>(maxBytes));
  // A file shorter than maxBytes makes read fail, yet gcount still tells how much arrived, so the
  // short head is returned.
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

std::string DiskFiles::CurrentDirectory() { return directory_; }

std::unique_ptr<DataFile> DiskFiles::OpenData(const std::string& name) {
  const std::string path = PathOf(name);
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    throw FileError("Cannot open file \"" + name + "\". The file does not exist.");
  if (!std::filesystem::is_regular_file(path, error))
    throw FileError("Cannot open file \"" + name + "\". It is not a file.");
  // Without O_CREAT a file that vanished since the checks is an error, not a new empty file; a
  // file without write permission fails here too.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot open file \"" + name + "\". " + Reason());
  return std::make_unique<DiskDataFile>(fd, name);
}

void DiskFiles::Write(const std::string& name, const std::string& bytes) {
  text::WriteFileAtomically(PathOf(name), bytes);
}

std::string DiskFiles::Read(const std::string& name) { return text::ReadFile(PathOf(name)); }

}  // namespace ziziz
