/*
 * Loads a dBASE table whole when it is opened, after checking that header, field list and file
 * size agree, and answers lookups from that copy in memory. Append and Delete write to the file
 * first and change the copy last, so an exception on the way leaves the copy as it was. A record
 * number is a position in the file and stays valid, since a deletion changes the flag byte and
 * moves nothing.
 */
#include "library/dbase_table.h"

#include <ctime>

#include "text/gbk.h"

namespace ziziz::library {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kFieldsEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';

unsigned Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::uint32_t Little(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  // From the last byte down, so the first ends up lowest: bytes 10 27 (hex) give 0x2710, which is
  // 10000.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | Byte(s, at + static_cast<std::size_t>(i));
  return value;
}

void PutLittle(std::string& s, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// dBASE III and the later versions that keep its layout: the low three bits are 3.
bool IsDbaseVersion(unsigned version) { return (version & 0x07) == 0x03; }

// Bytes 1 to 7 of the header: the date of the last update (year - 1900, month, day) and the count.
std::string DateAndCount(std::size_t count) {
  const std::time_t now = std::time(nullptr);
  const std::tm* today = std::localtime(&now);
  std::string bytes(7, '\0');
  if (today) {
    bytes[0] = static_cast<char>(today->tm_year & 0xFF);
    bytes[1] = static_cast<char>(today->tm_mon + 1);
    bytes[2] = static_cast<char>(today->tm_mday);
  }
  PutLittle(bytes, 3, static_cast<std::uint32_t>(count), 4);
  return bytes;
}

}  // namespace

DbaseTable::DbaseTable(FileService& files, const std::string& name) : name_(name) {
  try {
    file_ = files.OpenData(name);
  } catch (const FileError& error) {
    throw TableError(error.what());
  }
  auto bad = [&](const std::string& reason) {
    return TableError("Cannot open table \"" + name + "\". " + reason);
  };
  const std::uint64_t size = file_->Size();
  const std::string header = file_->Read(0, kHeaderSize);
  if (header.size() < kHeaderSize) throw bad("The file is too short for a dBASE table header.");
  if (!IsDbaseVersion(Byte(header, 0))) throw bad("The file is not a dBASE III table.");
  count_ = Little(header, 4, 4);
  headerLength_ = Little(header, 8, 2);
  recordLength_ = Little(header, 10, 2);
  // At least one byte must follow the fixed header, for the end mark; this also keeps the unsigned
  // subtraction below from wrapping.
  if (headerLength_ < kHeaderSize + 1 || headerLength_ > size)
    throw bad("The header length " + std::to_string(headerLength_) + " does not fit the file.");

  const std::string descriptors = file_->Read(kHeaderSize, headerLength_ - kHeaderSize);
  std::size_t at = 0;
  int offset = 1;
  while (true) {
    if (at >= descriptors.size()) throw bad("The field list has no end mark.");
    // Tested before the 32-byte check, because the mark is a single byte and may be the last one
    // of the header.
    if (descriptors[at] == kFieldsEnd) break;
    if (at + kDescriptorSize > descriptors.size()) throw bad("A field descriptor is cut off.");
    DbaseField field;
    const std::string raw = descriptors.substr(at, 11);
    field.name = raw.substr(0, raw.find('\0'));
    field.type = descriptors[at + 11];
    field.length = static_cast<int>(Byte(descriptors, at + 16));
    // A character field can be longer than 255 bytes and has its high byte in byte 17: 44 and 1
    // give 44 + 256 = 300.
    if (field.type == 'C') field.length += static_cast<int>(Byte(descriptors, at + 17)) << 8;
    field.offset = offset;
    offset += field.length;
    fields_.push_back(field);
    at += kDescriptorSize;
  }
  if (fields_.empty()) throw bad("The table has no fields.");
  // offset is now 1 for the flag plus the field lengths: fields of 10 and 20 bytes need records of
  // 31. Value relies on this to stay inside a record.
  if (static_cast<std::uint32_t>(offset) != recordLength_)
    throw bad("The record length " + std::to_string(recordLength_) + " differs from the fields' " +
              std::to_string(offset) + " bytes.");

  // Widened before multiplying, since count times length can pass 32 bits. Bytes beyond this size,
  // such as the end mark, are accepted.
  const std::uint64_t needed = headerLength_ + static_cast<std::uint64_t>(count_) * recordLength_;
  if (size < needed)
    throw bad("The file is truncated: its header counts " + std::to_string(count_) + " records of " +
              std::to_string(recordLength_) + " bytes, " + std::to_string(needed) + " bytes in all, but it holds " +
              std::to_string(size) + ".");
  records_ = file_->Read(headerLength_, static_cast<std::size_t>(needed - headerLength_));
  if (records_.size() != needed - headerLength_) throw bad("The file could not be read to its end.");
}

bool DbaseTable::Live(std::size_t record) const {
  return record < count_ && records_[record * recordLength_] == kLiveFlag;
}

// The view points into records_, which Append may reallocate, so it must not be kept across an
// Append. A record or field number out of range gives an empty view, as a blank field does.
std::string_view DbaseTable::Value(std::size_t record, std::size_t field) const {
  if (record >= count_ || field >= fields_.size()) return {};
  const DbaseField& f = fields_[field];
  std::string_view value(records_.data() + record * recordLength_ + static_cast<std::size_t>(f.offset),
                         static_cast<std::size_t>(f.length));
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return value;
}

std::string DbaseTable::Fit(std::string_view value, int length) {
  std::size_t keep = 0;
  const std::size_t limit = static_cast<std::size_t>(length);
  while (keep < value.size()) {
    // With length 5 and three two-byte characters, keep goes 0, 2, 4; 6 would be too long, so 4
    // bytes and one blank are stored.
    const std::size_t step = text::IsLeadByte(value[keep]) && keep + 1 < value.size() ? 2 : 1;
    if (keep + step > limit) break;
    keep += step;
  }
  std::string out(value.substr(0, keep));
  out.resize(limit, ' ');
  return out;
}

std::size_t DbaseTable::Append(const std::vector<std::string>& values) {
  std::string record(1, kLiveFlag);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    record += Fit(i < values.size() ? std::string_view(values[i]) : std::string_view(), fields_[i].length);

  const std::uint64_t end = RecordOffset(count_);
  // The new record goes in behind the end mark first, with a new end mark after it; then one byte,
  // the record's flag over the old end mark, makes it part of the table; then the header counts it.
  // Readers that stop at the end mark and readers that trust the count see whole records only.
  const std::string atEnd = file_->Read(end, 1);
  if (atEnd.size() != 1 || atEnd[0] != kEndOfFile) file_->Write(end, std::string(1, kEndOfFile));
  file_->Write(end + 1, record.substr(1) + kEndOfFile);
  // Must finish before the flag is written; otherwise a stop in between could show a record whose
  // bytes had not reached the disk.
  file_->Sync();
  file_->Write(end, std::string(1, kLiveFlag));
  file_->Sync();
  file_->Write(1, DateAndCount(count_ + 1));
  file_->Sync();

  // Reached once the file steps are through. If one threw, count_ still names the same place and
  // the next Append starts over there, putting the end mark back first.
  records_ += record;
  return count_++;
}

void DbaseTable::Delete(std::size_t record) {
  if (record >= count_) return;
  file_->Write(RecordOffset(record), std::string(1, kDeletedFlag));
  file_->Sync();
  records_[record * recordLength_] = kDeletedFlag;
}

}  // namespace ziziz::library
