// FileService: names converted from GBK to UTF-16 at the seam, whole-file reads that fail loudly,
// an atomic save (temporary file beside the target, then MoveFileExW).
#include "windows_api.h"
#include "win_files.h"


#include "codepage.h"
#include "handles.h"
#include "run_figures.h"
#include "platform/errors.h"
#include "text/line_file.h"

namespace ziziz::win32 {

// Loads, saves and probes whole files, and gives random access to a file kept open. Whole reads go
// from ReadAll through ReadWhole, which gathers chunks until one comes back empty; LoadLines and
// CheckBitmap work on that result. Failures meet in Fail, which turns the thread's last error into
// a FileError, so no other system call may come between the failing call and it. Exists, ReadHead
// and CurrentDirectory report failure through their return values instead.
std::string SystemMessage(unsigned long error) {
  wchar_t* buffer = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // buffer, hence the cast of a pointer's address; LocalFree must release it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length ? GbkFromWide(std::wstring(buffer, length)) : "error " + std::to_string(error);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& name) {
  throw FileError(what + " \"" + name + "\". " + SystemMessage(GetLastError()));
}

// Shares the file for reading only, so the open fails while a handle with write access exists,
// such as one from OpenData.
std::string ReadAll(const std::string& name) {
  File file(CreateFileW(WideFromGbk(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("Cannot open file", name);
  return ReadWhole(
      [&file](char* buffer, unsigned long size, unsigned long& got) {
        DWORD read = 0;
        const bool ok = ReadFile(file.get(), buffer, size, &read, nullptr) != FALSE;
        got = read;
        return ok;
      },
      name);
}

// path is the file written, while name serves only the error messages: SaveLines passes its
// temporary path but the user's own file name.
void WriteAll(const std::wstring& path, const std::string& name, const std::string& bytes) {
  File file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("Cannot create file", name);
  DWORD written = 0;
  if (!bytes.empty() &&
      (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
       written != bytes.size()))
    Fail("Cannot write file", name);
  // Flushed before SaveLines renames the file, so the target is not replaced by data still in the
  // system's cache.
  if (!FlushFileBuffers(file.get())) Fail("Cannot write file", name);
}

// A file open for reading and writing in place; other programs may read and write it too.
class WinDataFile final : public DataFile {
 public:
  WinDataFile(HANDLE handle, std::string name) : file_(handle), name_(std::move(name)) {}

  std::uint64_t Size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) Fail("Cannot read file", name_);
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  // Returns fewer than count bytes when the file ends first: at offset 90 of a 100-byte file, a
  // count of 20 gives 10.
  std::string Read(std::uint64_t offset, std::size_t count) override {
    std::string out(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      OVERLAPPED at{};
      // The 64-bit position is split into halves: 0x100000010 becomes Offset 0x10 and OffsetHigh
      // 1.
      at.Offset = static_cast<DWORD>(offset + got);
      at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
      DWORD n = 0;
      if (!ReadFile(file_.get(), out.data() + got, static_cast<DWORD>(count - got), &n, &at)) {
        // A read with an explicit offset at or past the end fails with this code, which is a
        // normal end here.
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        Fail("Cannot read file", name_);
      }
      if (n == 0) break;
      got += n;
    }
    out.resize(got);
    return out;
  }

  void Write(std::uint64_t offset, std::string_view bytes) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) ||
        written != bytes.size())
      Fail("Cannot write file", name_);
  }

  void Sync() override {
    const double started = PreciseMs();
    if (!FlushFileBuffers(file_.get())) Fail("Cannot write file", name_);
    NoteStall("data file sync", PreciseMs() - started);
  }

 private:
  File file_;
  std::string name_;
};

}  // namespace

// The reader must leave the last error set when it returns false. A 40000-byte file arrives as
// chunks of 16384, 16384 and 7232, then 0.
std::string ReadWhole(const ChunkReader& read, const std::string& name) {
  std::string data;
  char chunk[16384];
  for (;;) {
    unsigned long got = 0;
    // A read that fails part way raises: the part read is not the file.
    if (!read(chunk, sizeof chunk, got)) Fail("Cannot read file", name);
    if (got == 0) break;
    data.append(chunk, got);
  }
  return data;
}

std::unique_ptr<DataFile> WinFiles::OpenData(const std::string& name) {
  HANDLE handle = CreateFileW(WideFromGbk(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail("Cannot open file", name);
  return std::make_unique<WinDataFile>(handle, name);
}

// A directory counts as absent, and so does a name whose attributes cannot be read.
bool WinFiles::Exists(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(WideFromGbk(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> WinFiles::LoadLines(const std::string& name) { return text::SplitLines(ReadAll(name)); }

void WinFiles::SaveLines(const std::string& name, const std::vector<std::string>& lines) {
  const std::wstring target = WideFromGbk(name);
  const std::wstring temp = target + L".tmp~";
  try {
    WriteAll(temp, name, text::JoinLines(lines));
  } catch (...) {
    // WriteAll's file object is already destroyed here, so its unshared handle does not block the
    // deletion.
    DeleteFileW(temp.c_str());
    throw;
  }
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Kept because DeleteFileW may overwrite the last error, which Fail reads for the move's
    // reason.
    const DWORD error = GetLastError();
    DeleteFileW(temp.c_str());
    SetLastError(error);
    Fail("Cannot replace file", name);
  }
}

void WinFiles::CheckBitmap(const std::string& name) {
  const std::string data = ReadAll(name);
  // The length is tested first, so an empty file is refused before its first two bytes are looked
  // at.
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') throw FileError("Bitmap image is not valid: " + name);
}

// Shares writing too, so it can read a file that OpenData holds open. A read error after the open
// just ends the data early.
std::optional<std::string> WinFiles::ReadHead(const std::string& name, std::size_t maxBytes) {
  File file(CreateFileW(WideFromGbk(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The owner holds no handle when the open failed (INVALID_HANDLE_VALUE is taken as none).
  if (!file) return std::nullopt;
  std::string data(maxBytes, '\0');
  std::size_t have = 0;
  DWORD got = 0;
  while (have < maxBytes &&
         ReadFile(file.get(), data.data() + have, static_cast<DWORD>(maxBytes - have), &got, nullptr) && got > 0)
    have += got;
  data.resize(have);
  return data;
}

std::string WinFiles::CurrentDirectory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  // The first call counts the terminating zero, the second does not: C:\data gives 8, then 7. A
  // length of needed or more means the directory changed to a longer one in between.
  if (length == 0 || length >= needed) return {};
  buffer.resize(length);
  return GbkFromWide(buffer);
}

}  // namespace ziziz::win32
