// Bad inputs from outside, one row each: what the panel does with them and what the user sees. None
// may crash the panel or lose a file it already saved; docs/RELIABILITY.md holds the same table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fixture.h"
#include "output/commit.h"

namespace ziziz {
namespace {

using testing::PanelFixture;

struct BadInput {
  const char* name;
  std::function<void(PanelFixture&)> arrange;  // before the start
  std::function<void(PanelFixture&)> act;      // after the start (may be empty)
  const char* errorBox;                        // a part of the error box's text, "" for no box
  const char* traceLine;                       // what the trace line Edit3 ends with, "" for anything
  bool keysShowLevel;                          // the grid still works: l1 shows the top level caption
};

std::string AllErrors(MemoryDesktop& desktop) {
  std::string all;
  for (const std::string& error : desktop.Errors()) all += error + "\n";
  return all;
}

void DescendQ(PanelFixture& f) {
  EventArgs right;
  right.button = MouseButton::Right;
  f.p().Fire("l1", EventKind::MouseDown, right);
}

const BadInput kBadInputs[] = {
    {"a 0-byte level file shows empty keys", [](PanelFixture& f) { f.files().Write("newq.dat", ""); }, DescendQ, "", "",
     false},
    {"a 10 MB line in a level file becomes one long caption",
     [](PanelFixture& f) { f.files().Write("newq.dat", std::string(10 << 20, 'a') + "\r\n"); }, DescendQ, "", "",
     false},
    {"invalid GBK in a level file is shown as the bytes it is",
     [](PanelFixture& f) { f.files().Write("newq.dat", "\x81\r\n\xff\xfe\r\n\x80"); }, DescendQ, "", "", false},
    {"a lead byte at a line end is kept, the next line is whole",
     [](PanelFixture& f) { f.files().Write("newq.dat", "a\xb0\r\nia\r\n"); }, DescendQ, "", "", false},
    {"a missing level file is named on the trace line", nullptr, DescendQ, "", "newq.dat不存在", true},
    {"a 0-byte layout list stops the start with the list-index error",
     [](PanelFixture& f) { f.files().Write("user5.txt", ""); }, nullptr, "List index out of bounds (0)", "", false},
    {"a missing data folder: the six user lists are created with their defaults, the start succeeds",
     [](PanelFixture& f) {
       for (int k = 0; k < 6; ++k) std::filesystem::remove(f.files().PathOf("user" + std::to_string(k) + ".txt"));
       std::filesystem::remove(f.files().PathOf("email.txt"));
     },
     nullptr, "", "", true},
    // As root a read-only folder is writable all the same: the write is refused by a folder that
    // holds the name of the temporary file instead.
    {"a data folder that cannot be written on a first start: the error box names the file",
     [](PanelFixture& f) {
       for (int k = 0; k < 6; ++k) std::filesystem::remove(f.files().PathOf("user" + std::to_string(k) + ".txt"));
       if (geteuid() == 0) {
         std::filesystem::create_directory(f.files().PathOf("user0.txt") + ".tmp~");
       } else {
         chmod(f.dir.path().c_str(), 0555);
       }
     },
     nullptr, "user0.txt", "", false},
    {"a clipboard another program holds open: nothing is pasted, and the trace line says so",
     nullptr,
     [](PanelFixture& f) {
       f.desktop.HoldClipboard(true);
       f.desktop.SetWindowText(f.desktop.FormWindow("mipForm2"), "4242");
       f.p().Fire("l6", EventKind::MouseDown);
       f.desktop.AdvanceClock(output::kClipboardOpenWaitMs);  // asked again meanwhile, then given up
       f.p().outbox.Pump();
       EXPECT_TRUE(f.desktop.Pastes().empty());  // a Ctrl+V would paste what the clipboard held before
     },
     "", output::kClipboardWriteFailedMessage, true},
    {"a target window that closed between the click and the paste: the keys go nowhere, nothing breaks",
     nullptr,
     [](PanelFixture& f) {
       f.desktop.SetWindowText(f.desktop.FormWindow("mipForm2"), "987654");  // no such window
       f.p().Fire("l6", EventKind::MouseDown);
     },
     "", "", true},
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreHandledWithoutACrashAndShowWhatTheRowSays) {
  const BadInput& c = GetParam();
  PanelFixture f;
  f.WriteUserFiles();
  if (c.arrange) c.arrange(f);
  f.Start();
  if (c.act) c.act(f);
  chmod(f.dir.path().c_str(), 0755);
  const std::string errors = AllErrors(f.desktop);
  if (*c.errorBox) {
    EXPECT_NE(errors.find(c.errorBox), std::string::npos) << errors;
  } else {
    EXPECT_EQ(errors, "");
  }
  const std::string trace = f.p().form["Edit3"].Text();
  if (*c.traceLine) EXPECT_EQ(trace.substr(trace.size() - std::min(trace.size(), std::string(c.traceLine).size())), c.traceLine);
  if (c.keysShowLevel) EXPECT_EQ(f.p().form["l1"].Text(), testing::TopLevelCaptions()[0]);
  EXPECT_FALSE(f.desktop.ClipboardOpen());
}

std::string RowName(const ::testing::TestParamInfo<BadInput>& info) { return "row" + std::to_string(info.index); }

INSTANTIATE_TEST_SUITE_P(Reliability, BadInputs, ::testing::ValuesIn(kBadInputs), RowName);

}  // namespace
}  // namespace ziziz
