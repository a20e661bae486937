#include "library/phrase_table.h"

#include <algorithm>

namespace ziziz::library {

PhraseTable::PhraseTable(FileService& files, const std::string& name)
    : table_(files, name), byFirstPair_(65536) {
  const auto& fields = table_.Fields();
  if (fields.size() != 1 || fields[0].name != kPhraseField || fields[0].type != 'C' ||
      fields[0].length != kPhraseFieldLength) {
    std::string found;
    for (const DbaseField& field : fields)
      found += (found.empty() ? "" : ", ") + field.name + " " + field.type + "(" + std::to_string(field.length) + ")";
    throw TableError("Cannot open table \"" + name + "\". It must hold the one character field " + kPhraseField +
                     " of " + std::to_string(kPhraseFieldLength) + " bytes; it holds " + found + ".");
  }
  all_.reserve(table_.RecordCount());
  for (std::size_t record = 0; record < table_.RecordCount(); ++record)
    if (table_.Live(record)) Index(static_cast<std::uint32_t>(record));
}

// Pushes at the end, so records must come in rising order for Remove's binary search to work. A
// phrase starting with bytes B0 A1 goes into pair bucket 0xB0A1 (45217); an empty one is listed in
// all_ only.
void PhraseTable::Index(std::uint32_t record) {
  const std::string_view phrase = Phrase(record);
  all_.push_back(record);
  if (phrase.size() >= 1) byFirstByte_[static_cast<unsigned char>(phrase[0])].push_back(record);
  if (phrase.size() >= 2) byFirstPair_[PairOf(phrase)].push_back(record);
}

void PhraseTable::Remove(Records& records, std::uint32_t record) {
  // Records are kept in stored order, which is ascending.
  const auto at = std::lower_bound(records.begin(), records.end(), record);
  if (at != records.end() && *at == record) records.erase(at);
}

const PhraseTable::Records& PhraseTable::Matching(std::string_view key, Records& scratch) const {
  if (key.empty()) return all_;
  if (key.size() == 1) return byFirstByte_[static_cast<unsigned char>(key[0])];
  const Records& pair = byFirstPair_[PairOf(key)];
  if (key.size() == 2) return pair;
  scratch.clear();
  // substr stops at the phrase's end, so a phrase shorter than key simply compares unequal.
  for (std::uint32_t record : pair)
    if (Phrase(record).substr(0, key.size()) == key) scratch.push_back(record);
  return scratch;
}

bool PhraseTable::Holds(std::string_view phrase) const {
  std::string stored = DbaseTable::Fit(phrase, kPhraseFieldLength);
  stored.erase(stored.find_last_not_of(' ') + 1);
  Records scratch;
  for (const std::uint32_t record : Matching(stored, scratch))
    if (Phrase(record) == stored) return true;
  return false;
}

void PhraseTable::Append(std::string_view phrase) {
  const auto record = static_cast<std::uint32_t>(table_.Append({std::string(phrase)}));
  Index(record);
  ++version_;
  Changed();
}

void PhraseTable::Changed() {
  for (PhraseQuery* query : queries_) query->Changed();
}

void PhraseTable::Delete(std::uint32_t record) {
  if (!table_.Live(record)) return;
  const std::string_view phrase = Phrase(record);
  Remove(all_, record);
  if (phrase.size() >= 1) Remove(byFirstByte_[static_cast<unsigned char>(phrase[0])], record);
  if (phrase.size() >= 2) Remove(byFirstPair_[PairOf(phrase)], record);
  table_.Delete(record);
  ++version_;
  Changed();
}

void PhraseQuery::SetPrefix(std::string key) {
  prefix_ = std::move(key);
  // The version tracks table changes only, so a new prefix must drop the cached rows itself.
  rows_ = nullptr;
  current_ = 0;
  Changed();
}

std::string PhraseQuery::FilterText() const { return std::string(kPhraseField) + "='" + prefix_ + "*'"; }

const PhraseTable::Records& PhraseQuery::Rows() {
  if (!rows_ || version_ != table_.Version()) {
    rows_ = &table_.Matching(prefix_, scratch_);
    version_ = table_.Version();
  }
  return *rows_;
}

std::string PhraseQuery::RowText(int row) {
  const auto& rows = Rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
  return std::string(table_.Phrase(rows[static_cast<std::size_t>(row)]));
}

int PhraseQuery::CurrentRow() {
  const int count = RowCount();
  if (count == 0) return -1;
  // A delete leaves current_ as it was: with current_ 4 and four rows left, this gives row 3.
  return std::clamp(current_, 0, count - 1);
}

void PhraseQuery::SetCurrentRow(int row) {
  // The max keeps the upper bound at 0 for an empty list; std::clamp is undefined when it lies
  // below the lower one.
  current_ = std::clamp(row, 0, std::max(RowCount() - 1, 0));
  Changed();
}

bool PhraseQuery::DeleteCurrentRow() {
  const int row = CurrentRow();
  if (row < 0) return false;
  table_.Delete(RecordOf(row));
  return true;
}

}  // namespace ziziz::library
