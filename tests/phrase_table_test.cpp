// The dBASE table layer and the phrase queries, against files of other writers and readers
// (shapelib's dbfcreate/dbfadd write, python3-dbfread reads).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fixture.h"
#include "library/phrase_table.h"
#include "text/line_file.h"

namespace ziziz::library {
namespace {

using testing::DbaseFile;
using testing::TempDir;
using V = std::vector<std::string>;

constexpr const char* kPython = "/usr/bin/python3";

bool Have(const std::string& program) { return std::filesystem::exists(program); }

// Turns each byte into two lower-case hex digits, the form Python's bytes.hex() prints, so the two
// sides can be compared as plain text whatever encoding the values are in.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[3];
  // The loop variable is unsigned because a plain char may be signed. 0xC4 would then be widened
  // to ffffffc4, and the three-byte buffer would keep just "ff".
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x", c);
    out += buffer;
  }
  return out;
}

// Returns what the command prints. A non-zero exit status adds "<failed>", which is not hex, so
// output from a failed command cannot match an expected list.
std::string RunOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) out += "<failed>";
  }
  return out;
}

// The CIZU values python3-dbfread lists (live records only), as hex of the bytes, one per line.
std::string DbfreadValues(const std::string& path) {
  // raw=True leaves the values as undecoded bytes, and rstrip removes the blanks that pad a value
  // to the field width.
  const std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], raw=True)\n"
      "for r in t: print(r['CIZU'].rstrip(b' ').hex())\n";
  const std::string scriptPath = path + ".py";
  text::WriteFileAtomically(scriptPath, script);
  // 2>&1 puts a Python traceback into the returned text, so a failing comparison shows it.
  return RunOutput(std::string(kPython) + " " + scriptPath + " " + path + " 2>&1");
}

// Builds the text DbfreadValues should return: one line of hex per value, each ended by a newline.
std::string HexLines(const V& values) {
  std::string out;
  for (const std::string& v : values) out += Hex(v) + "\n";
  return out;
}

V Listed(PhraseQuery& query) {
  V out;
  for (int row = 0; row < query.RowCount(); ++row) out.push_back(query.RowText(row));
  return out;
}

// Opens the table anew, so the result comes from what is in the file and not from what another
// PhraseTable holds in memory. The query has no prefix set and lists every live record.
V LiveValues(FileService& files) {
  PhraseTable table(files);
  PhraseQuery all(table);
  return Listed(all);
}

class PhraseTableFile : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) { files.Write("cz.dbf", bytes); }
  std::string Path() { return files.PathOf("cz.dbf"); }

  // dir must stay declared before files: members are built in this order, and files takes its path
  // from dir.
  TempDir dir;
  DiskFiles files{dir.path()};
};

TEST_F(PhraseTableFile, ReadsATableMadeByShapelib) {
  if (!Have("/usr/bin/dbfcreate")) GTEST_SKIP() << "shapelib's dbfcreate is not installed";
  const std::string path = Path();
  const std::string commands = "dbfcreate '" + path + "' -s CIZU 18 && dbfadd '" + path + "' '你好' && dbfadd '" + path +
                               "' 'abc' && dbfadd '" + path + "' '你们好'";
  // An assertion that ends the test, since without the table there is nothing to read back.
  ASSERT_EQ(std::system(commands.c_str()), 0);
  EXPECT_EQ(LiveValues(files), (V{"你好", "abc", "你们好"}));
}

TEST_F(PhraseTableFile, WhatWeAppendAndDeleteIsWhatDbfreadLists) {
  if (!Have(kPython)) GTEST_SKIP() << "no /usr/bin/python3";
  // The last argument holds one mark per record; the '*' makes the third, "中国", a deleted one from
  // the start.
  Write(DbaseFile({{"CIZU", 18}}, {{"你好"}, {"好人"}, {"中国"}}, "  *"));
  {
    PhraseTable table(files);
    table.Append("一二三四五六七八九十");  // 20 bytes: the first nine characters
    table.Append("a一二三四五六七八九");   // 19 bytes: the half character at byte 18 is dropped
    table.Append("爱国");
    // Records count from 0 and include deleted ones, so this deletes "好人".
    table.Delete(1);
  }
  const V expected{"你好", "一二三四五六七八九", "a一二三四五六七八", "爱国"};
  EXPECT_EQ(LiveValues(files), expected);
  EXPECT_EQ(DbfreadValues(Path()), HexLines(expected));
  const std::string bytes = files.Read("cz.dbf");
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 6u);  // the count, deleted records included
  // The header is 32 bytes, plus 32 for the one field and 1 to end the field list: 65. Each of the
  // six records is a deletion mark and 18 bytes of text, and the end mark adds 1, giving 180.
  EXPECT_EQ(bytes.size(), 65u + 6 * 19 + 1);
}

// A file that stops taking writes after a number of them, as a process killed between two of its
// writes leaves the table.
class CutFiles final : public testing::ForwardingFiles {
 public:
  CutFiles(DiskFiles& files, int writes) : ForwardingFiles(files), writes_(writes) {}
  // Each open starts with the full number of writes, so the count belongs to one opened file and
  // not to the whole CutFiles.
  std::unique_ptr<DataFile> OpenData(const std::string& name) override {
    return std::make_unique<Cut>(inner_.OpenData(name), writes_);
  }

 private:
  struct Cut final : DataFile {
    Cut(std::unique_ptr<DataFile> file, int writes) : file(std::move(file)), writes(writes) {}
    std::uint64_t Size() override { return file->Size(); }
    std::string Read(std::uint64_t offset, std::size_t count) override { return file->Read(offset, count); }
    void Write(std::uint64_t offset, std::string_view bytes) override {
      // With writes at 2, two writes go through and the third throws before any of its bytes reach
      // the file. The count keeps falling, so later writes throw too. Reads and Sync are not
      // counted.
      if (writes-- <= 0) throw FileError("killed");
      file->Write(offset, bytes);
    }
    void Sync() override { file->Sync(); }
    std::unique_ptr<DataFile> file;
    int writes;
  };
  int writes_;
};

TEST_F(PhraseTableFile, AnAppendCutAfterAnyWriteLeavesOldOrOldPlusNew) {
  const bool python = Have(kPython);
  const V before{"你好", "好人"};
  const V after{"你好", "好人", "中国人"};
  // With and without the end mark some writers leave out.
  for (bool endMark : {true, false}) {
    for (int writes = 0; writes <= 4; ++writes) {
      SCOPED_TRACE("end mark " + std::to_string(endMark) + ", writes " + std::to_string(writes));
      std::string table = DbaseFile({{"CIZU", 18}}, {{"你好"}, {"好人"}});
      // The end mark is the last byte of the file, so dropping it leaves the records whole.
      if (!endMark) table.pop_back();
      Write(table);
      bool finished = true;
      try {
        CutFiles cut(files, writes);
        PhraseTable(cut).Append("中国人");
      } catch (const FileError&) {
        finished = false;
      }
      // Reads through the plain files, not the cut ones, as a program started after the kill
      // would.
      const V ours = LiveValues(files);
      EXPECT_TRUE(ours == before || ours == after);
      // An append that returned without an error must be in the table. One that threw may have
      // left either state.
      if (finished) {
        EXPECT_EQ(ours, after);
      }
      if (python) {
        const std::string theirs = DbfreadValues(Path());
        EXPECT_TRUE(theirs == HexLines(before) || theirs == HexLines(after)) << theirs;
      }
    }
  }
}

TEST_F(PhraseTableFile, UnusableTablesGiveAnErrorNamingTheFileAndTheReason) {
  const std::string good = DbaseFile({{"CIZU", 18}}, {{"你好"}, {"好人"}});
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // good is 65 + 2 * 19 + 1 = 104 bytes. Cutting at 40 ends inside the field description; dropping
  // 12 leaves 92, so the second record, starting at 84, has 8 of its 19 bytes. Byte 64 is the one
  // that ends the field list.
  const std::vector<Case> cases = {
      {"text file", "你好\r\n好人\r\n你们\r\n中国\r\n爱国\r\n你好吗\r\n", "not a dBASE"},
      {"empty file", "", "too short"},
      {"header cut", good.substr(0, 40), "does not fit"},
      {"records cut", good.substr(0, good.size() - 12), "truncated"},
      {"no end of fields", good.substr(0, 64) + '\0' + good.substr(65), "cut off"},
      {"two fields", DbaseFile({{"CIZU", 18}, {"PY", 10}}, {{"你好", "nihao"}}), "CIZU"},
      {"other name", DbaseFile({{"WORD", 18}}, {{"你好"}}), "WORD"},
      {"other length", DbaseFile({{"CIZU", 20}}, {{"你好"}}), "CIZU C(20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    try {
      PhraseTable table(files);
      // The constructor itself has to throw; reaching this line means a bad table was accepted.
      ADD_FAILURE() << "opened";
    } catch (const TableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("cz.dbf"), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  std::filesystem::remove(Path());
  try {
    PhraseTable table(files);
    ADD_FAILURE() << "opened a missing table";
  } catch (const TableError& error) {
    EXPECT_NE(std::string(error.what()).find("\"cz.dbf\". The file does not exist"), std::string::npos);
  }
}

TEST_F(PhraseTableFile, PrefixFiltersListLiveRecordsInStoredOrder) {
  Write(DbaseFile({{"CIZU", 18}}, {{"你们"}, {"中国"}, {"你好"}, {"你好吗"}, {"a"}, {"ab"}, {"你好人"}, {"爱国"}},
                  "      * "));
  PhraseTable table(files);
  PhraseQuery query(table);
  struct Case {
    std::string key;
    V listed;
  };
  const std::vector<Case> cases = {
      {"", {"你们", "中国", "你好", "你好吗", "a", "ab", "爱国"}},
      {"你", {"你们", "你好", "你好吗"}},
      {"你好", {"你好", "你好吗"}},
      {"你好吗", {"你好吗"}},
      {"你好人", {}},  // deleted
      {"a", {"a", "ab"}},
      {"ab", {"ab"}},
      {"abc", {}},
      {"A", {}},  // case-sensitive
      {std::string(1, '\xC4'), {"你们", "你好", "你好吗"}},  // bytes, not characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // One query serves all the cases, so a new prefix must replace the one before it: "a" has to
    // find rows again after "你好人" found none.
    query.SetPrefix(c.key);
    EXPECT_EQ(Listed(query), c.listed);
    // Setting a prefix makes the first row current, and with no rows the current text is empty.
    EXPECT_EQ(query.CurrentText(), c.listed.empty() ? "" : c.listed.front());
    EXPECT_EQ(query.FilterText(), "CIZU='" + c.key + "*'");
  }
}

TEST_F(PhraseTableFile, AppendsAndDeletesReachBothQueriesAtOnce) {
  Write(DbaseFile({{"CIZU", 18}}, {{"你们"}, {"你好吗"}}));
  PhraseTable table(files);
  PhraseQuery one(table), two(table);
  one.SetPrefix("你好");  // answered from the records that share the first two bytes
  two.SetPrefix("你");
  // "你们" shares the first two bytes with the prefix but must still be left out.
  EXPECT_EQ(Listed(one), (V{"你好吗"}));
  table.Append("你好");
  EXPECT_EQ(Listed(one), (V{"你好吗", "你好"}));
  EXPECT_EQ(Listed(two), (V{"你们", "你好吗", "你好"}));
  two.SetCurrentRow(1);
  // Delete takes a record number, not a row, so the row is translated first. Row 1 of this query
  // is "你好吗".
  table.Delete(two.RecordOf(two.CurrentRow()));
  EXPECT_EQ(Listed(one), (V{"你好"}));
  EXPECT_EQ(Listed(two), (V{"你们", "你好"}));
  EXPECT_EQ(two.CurrentText(), "你好");  // the row after the deleted one
  // table is still open here, so both changes must already be in the file without waiting for it
  // to close.
  EXPECT_EQ(LiveValues(files), (V{"你们", "你好"}));
}

}  // namespace
}  // namespace ziziz::library
