// The phrase table cz.dbf (one character field CIZU of 18 bytes) with an index of its live
// records by their first bytes, and the prefix-filtered queries that the phrase grids show.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/dbase_table.h"
#include "model/control.h"

namespace ziziz::library {

class PhraseQuery;

inline constexpr const char* kPhraseFile = "cz.dbf";
inline constexpr const char* kPhraseField = "CIZU";
inline constexpr int kPhraseFieldLength = 18;

class PhraseTable {
 public:
  using Records = std::vector<std::uint32_t>;

  // Opens the table; throws TableError when it is missing, no dBASE table, damaged, or has
  // another layout than the one CIZU field.
  PhraseTable(FileService& files, const std::string& name = kPhraseFile);

  // The live records whose phrase begins with key (bytes compared as they are), in stored order;
  // an empty key gives every live record. Keys of up to two bytes are answered from the index
  // itself, longer ones from the records that share their first two bytes. Refers to storage of
  // the table or of scratch; valid until the next call or change.
  const Records& Matching(std::string_view key, Records& scratch) const;

  std::string_view Phrase(std::uint32_t record) const { return table_.Value(record, 0); }
  std::size_t LiveCount() const { return all_.size(); }

  // Whether a live record holds the phrase as Append would store it (cut to the field).
  bool Holds(std::string_view phrase) const;
  // Appends a phrase (cut to whole characters within the field) and makes it durable.
  void Append(std::string_view phrase);
  // Deletes a live record, durable at once.
  void Delete(std::uint32_t record);
  // Grows by one at every append and delete.
  std::uint64_t Version() const { return version_; }

  // The queries told of every append and delete.
  void Attach(PhraseQuery* query) { queries_.push_back(query); }
  void Detach(PhraseQuery* query) { std::erase(queries_, query); }

 private:
  void Changed();
  void Index(std::uint32_t record);
  static void Remove(Records& records, std::uint32_t record);
  static std::size_t PairOf(std::string_view phrase) {
    return (static_cast<std::size_t>(static_cast<unsigned char>(phrase[0])) << 8) |
           static_cast<unsigned char>(phrase[1]);
  }

  DbaseTable table_;
  Records all_;
  std::array<Records, 256> byFirstByte_;
  std::vector<Records> byFirstPair_;  // 65536 buckets: first two bytes
  std::uint64_t version_ = 0;
  std::vector<PhraseQuery*> queries_;
};

// A live, filtered view of the phrase table with a current record, as a grid shows it.
class PhraseQuery final : public RowSource {
 public:
  explicit PhraseQuery(PhraseTable& table) : table_(table) { table_.Attach(this); }
  ~PhraseQuery() override { table_.Detach(this); }
  PhraseQuery(const PhraseQuery&) = delete;
  PhraseQuery& operator=(const PhraseQuery&) = delete;

  // Lets through exactly the phrases that begin with key; the first of them becomes current.
  void SetPrefix(std::string key);
  const std::string& Prefix() const { return prefix_; }
  // The filter as text: CIZU='key*'.
  std::string FilterText() const;

  int RowCount() override { return static_cast<int>(Rows().size()); }
  std::string RowText(int row) override;
  int CurrentRow() override;
  void SetCurrentRow(int row) override;
  // Deletes the current record from the table (Ctrl+Delete in the grid).
  bool DeleteCurrentRow() override;

  // The phrase of the current record, "" when the query lists nothing.
  std::string CurrentText() { return RowText(CurrentRow()); }
  // The record number of a row, for deletes.
  std::uint32_t RecordOf(int row) { return Rows()[static_cast<std::size_t>(row)]; }

  // Called after the filter, the rows or the current row changed (the grid repaints).
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }
  void Changed() {
    if (changed_) changed_();
  }

 private:
  const PhraseTable::Records& Rows();

  PhraseTable& table_;
  std::string prefix_;
  const PhraseTable::Records* rows_ = nullptr;
  PhraseTable::Records scratch_;
  std::uint64_t version_ = 0;
  int current_ = 0;
  std::function<void()> changed_;
};

}  // namespace ziziz::library
