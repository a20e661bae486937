// A dBASE III table file read and written in place: the header, the field descriptors, the
// records with their deletion flag and the end-of-file marker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/desktop.h"

namespace ziziz::library {

// A table file that cannot be opened, is not a dBASE table, is damaged, or cannot be written.
// The message names the file and the reason.
struct TableError : FileError {
  using FileError::FileError;
};

struct DbaseField {
  std::string name;   // as stored, up to 10 bytes
  char type = 'C';    // 'C' character, 'N' numeric, ...
  int length = 0;     // bytes in a record
  int offset = 0;     // from the start of a record; the deletion flag is byte 0
};

class DbaseTable {
 public:
  // Opens an existing table and reads all of it. Throws TableError when the file is missing,
  // is no dBASE III table, or is shorter than its header says.
  DbaseTable(FileService& files, const std::string& name);

  const std::string& Name() const { return name_; }
  const std::vector<DbaseField>& Fields() const { return fields_; }
  // Records as stored, deleted ones included; record numbers count from 0.
  std::size_t RecordCount() const { return count_; }
  // Only a record flagged blank is live; "*" marks a deleted one.
  bool Live(std::size_t record) const;
  // The value of a field without its trailing blanks.
  std::string_view Value(std::size_t record, std::size_t field) const;

  // Appends a live record and returns its number. Values are cut to their field's length,
  // never inside a two-byte character, and padded with blanks. Before it returns, the record
  // and the new count are on the disk; a process stopped at any moment leaves a table that
  // lists either the old records or the old ones and the new one.
  std::size_t Append(const std::vector<std::string>& values);
  // Flags a record as deleted, on the disk before it returns.
  void Delete(std::size_t record);

  // The value as a field of this many bytes stores it: whole characters only, padded with blanks.
  static std::string Fit(std::string_view value, int length);

 private:
  std::uint64_t RecordOffset(std::size_t record) const {
    return headerLength_ + static_cast<std::uint64_t>(record) * recordLength_;
  }

  std::string name_;
  std::unique_ptr<DataFile> file_;
  std::vector<DbaseField> fields_;
  std::size_t count_ = 0;
  std::uint32_t headerLength_ = 0;
  std::uint32_t recordLength_ = 0;
  std::string records_;  // every stored record, as in the file
};

}  // namespace ziziz::library
