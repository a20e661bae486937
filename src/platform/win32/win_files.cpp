// FileService: CreateFileA reads, an atomic save (temporary file beside the target, then MoveFileExA).
#include "windows_api.h"
#include "win_files.h"


#include "handles.h"
#include "model/errors.h"
#include "text/line_file.h"

namespace ziziz::win32 {
namespace {

std::string SystemMessage(DWORD error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address here,
  // hence the cast of &buffer. The memory comes from LocalAlloc and goes back through LocalFree.
  // An error without a system text, say 5, becomes "error 5".
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length ? std::string(buffer, length) : "error " + std::to_string(error);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// The reason comes from the thread's last error, so no other Win32 call that might change it may
// come between the failure and this call.
[[noreturn]] void Fail(const std::string& what, const std::string& name) {
  throw FileError(what + " \"" + name + "\". " + SystemMessage(GetLastError()));
}

std::string ReadAll(const std::string& name) {
  // Sharing for reading only makes the open fail while another program has the file open for
  // writing.
  File file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    // INVALID_HANDLE_VALUE is not a handle to close; closing it would also replace the error that
    // Fail is about to report.
    file.Release();
    Fail("Cannot open file", name);
  }
  std::string data;
  // A 40000-byte file arrives as 16384, 16384 and 7232 bytes; the next read gets 0 and ends the
  // loop.
  char chunk[16384];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) data.append(chunk, got);
  return data;
}

void WriteAll(const std::string& name, const std::string& bytes) {
  File file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.Release();
    Fail("Cannot create file", name);
  }
  DWORD written = 0;
  // Empty content skips the write, as CREATE_ALWAYS has already left a file of length zero.
  if (!bytes.empty() &&
      (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
       written != bytes.size()))
    Fail("Cannot write file", name);
}

}  // namespace

bool WinFiles::Exists(const std::string& name) {
  // INVALID_FILE_ATTRIBUTES has all bits set, so it is ruled out before the directory bit is
  // tested. A directory of that name counts as no file.
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> WinFiles::LoadLines(const std::string& name) { return text::SplitLines(ReadAll(name)); }

void WinFiles::SaveLines(const std::string& name, const std::vector<std::string>& lines) {
  // Beside the target means on the same volume, where the move is a rename. Until that move the
  // old file stays untouched, so a failed write costs only the temporary file.
  const std::string temp = name + ".tmp~";
  try {
    WriteAll(temp, text::JoinLines(lines));
  } catch (...) {
    // The exception already holds its message, so this delete cannot disturb the reported error.
    DeleteFileA(temp.c_str());
    throw;
  }
  if (!MoveFileExA(temp.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // DeleteFileA may overwrite the last error, so the move's error is kept and put back for Fail.
    const DWORD error = GetLastError();
    DeleteFileA(temp.c_str());
    SetLastError(error);
    Fail("Cannot replace file", name);
  }
}

void WinFiles::CheckBitmap(const std::string& name) {
  const std::string data = ReadAll(name);
  // The length is tested first, so the two signature bytes exist when they are read.
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') throw FileError("Bitmap image is not valid: " + name);
}

std::optional<std::string> WinFiles::ReadHead(const std::string& name, std::size_t maxBytes) {
  // Unlike ReadAll, this also opens a file that another program is writing, and a failed open
  // gives nullopt instead of an exception.
  File file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.Release();
    return std::nullopt;
  }
  std::string data(maxBytes, '\0');
  std::size_t have = 0;
  DWORD got = 0;
  // A read may deliver less than asked, so it continues until maxBytes or the end. With maxBytes
  // 100 and a 30-byte file, have stops at 30 and the string is cut to that.
  while (have < maxBytes &&
         ReadFile(file.get(), data.data() + have, static_cast<DWORD>(maxBytes - have), &got, nullptr) && got > 0)
    have += got;
  data.resize(have);
  return data;
}

std::string WinFiles::CurrentDirectory() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // If the buffer is too small the call returns the size it needs, which is at least sizeof
  // buffer; that case and a failure (0) both give an empty string.
  return std::string(buffer, length < sizeof buffer ? length : 0);
}

}  // namespace ziziz::win32
