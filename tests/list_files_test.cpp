// The user's list files (email.txt, mywb.txt, user0.txt .. user5.txt) through every path: a start
// that stops early never writes them, an empty folder starts twice, sentences keep their line
// breaks, an unreadable file is never written over, and the save timer keeps the disk close behind
// the lists, so that a killed panel loses little.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "layout/help_text.h"
#include "fixture.h"
#include "access/access.h"
#include "library/learnt.h"
#include "library/prediction.h"
#include "library/sentence_list.h"
#include "output/commit.h"
#include "panel/settings.h"
#include "platform/errors.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "panel/user_files.h"
#include "text/line_file.h"

namespace ziziz {
namespace {

namespace fs = std::filesystem;
using testing::PanelFixture;
using V = std::vector<std::string>;
using Folder = std::map<std::string, std::string>;

constexpr const char* kLabel = "智能粘贴板";

// Every file of the folder with its bytes.
Folder Snapshot(PanelFixture& f) {
  Folder out;
  for (const auto& entry : fs::directory_iterator(f.dir.path()))
    if (entry.is_regular_file()) out[entry.path().filename().string()] = f.files().Read(entry.path().filename().string());
  return out;
}

// Files as on disk, except those named here: they exist but cannot be read.
class UnreadableFiles final : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  std::set<std::string> unreadable;
  std::vector<std::string> LoadLines(const std::string& name) override {
    if (unreadable.count(name)) throw FileError("Cannot open file \"" + name + "\". Access is denied.");
    return inner_.LoadLines(name);
  }
};

// A panel whose files go through UnreadableFiles.
struct ListFilesFixture : PanelFixture {
  UnreadableFiles files_{files()};
  Desktop filtered{desktop, desktop, desktop, desktop, desktop, desktop, desktop, files_, desktop};

  ListFilesFixture() {
    WriteUserFiles();
    WriteLines("email.txt", {"[--临时信息区--]", "旧句子", "[--保存信息区--]"});
    WriteLines("mywb.txt", {"旧词"});
    files().Write(shell::kInstalledProgram, "exe");
    panel = std::make_unique<Panel>(filtered, shell::AllHandlers());
  }
  void Tick() { p().Fire(role::kSaveTimer.name, EventKind::Timer); }
  void AddWord(const std::string& word) {
    Control& words = p().form["ListBox3"];
    words.InsertItem(words.Items().size(), word);
  }
  // The user at work: a sentence, a Wubi word, and the save timer ticking for 3 s.
  void Work(const std::string& sentence = "会话里的新句子", const std::string& word = "新词") {
    library::InsertSentence(p(), sentence);
    AddWord(word);
    for (int i = 0; i < 12; ++i) {
      desktop.AdvanceClock(kSaveTickMs);
      Tick();
    }
  }
  void Close() { p().Fire("mipForm1", EventKind::Close); }
};

TEST(ListFiles, AStartThatStopsEarlyWritesNoListFileWhateverEndsTheSession) {
  struct Case {
    const char* name;
    std::function<void(ListFilesFixture&)> arrange;
  };
  const std::vector<Case> cases = {
      {"a failed banner check", [](ListFilesFixture& f) { f.WriteBanner("XYZ"); }},
      {"a layout list of 5 lines", [](ListFilesFixture& f) { f.WriteLines("user5.txt", {"1!", "2@", "3#", "4$", "5%"}); }},
      {"an empty layout list", [](ListFilesFixture& f) { f.files().Write("user5.txt", ""); }},
      {"a user list that cannot be read", [](ListFilesFixture& f) { f.files_.unreadable.insert("user2.txt"); }},
  };
  const std::vector<std::pair<const char*, std::function<void(ListFilesFixture&)>>> ends = {
      {"close", [](ListFilesFixture& f) { f.Close(); }},
      {"session end", [](ListFilesFixture& f) { shell::EndSession(f.p()); }},
  };
  for (const Case& c : cases)
    for (const auto& [endName, end] : ends) {
      SCOPED_TRACE(std::string(c.name) + ", then " + endName);
      ListFilesFixture f;
      c.arrange(f);
      const Folder before = Snapshot(f);
      f.Start();
      ASSERT_FALSE(f.desktop.Errors().empty() && f.desktop.Messages().empty()) << "the start did not stop";
      f.Work();
      end(f);
      EXPECT_EQ(Snapshot(f), before);
    }
}

TEST(ListFiles, AnEmptyFolderStartsAndSoDoesTheNextStart) {
  PanelFixture f;
  f.WriteBanner();
  f.Start();
  EXPECT_TRUE(f.desktop.Errors().empty());
  EXPECT_EQ(f.KeyCaptions(), V(kDefaultLayout.begin(), kDefaultLayout.end()));
  EXPECT_EQ(f.p().form["ListBox1"].Items(), V{kLabel});
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(f.files().Exists("user" + std::to_string(k) + ".txt")) << k;
  library::InsertSentence(f.p(), "第一次的句子");
  f.p().Fire("mipForm1", EventKind::Close);
  const Folder afterFirst = Snapshot(f);
  EXPECT_EQ(afterFirst.at("email.txt"), "第一次的句子\r\n");

  f.panel = std::make_unique<Panel>(f.desktop.desktop(), shell::AllHandlers());
  f.Start();
  EXPECT_TRUE(f.desktop.Errors().empty());
  EXPECT_EQ(f.KeyCaptions(), V(kDefaultLayout.begin(), kDefaultLayout.end()));
  EXPECT_EQ(f.p().form["ListBox1"].Items(), (V{"第一次的句子", kLabel}));
  EXPECT_EQ(Snapshot(f), afterFirst);  // the second start wrote nothing
}

TEST(ListFiles, SentencesKeepTheirLineBreaksThroughASaveAndALoad) {
  const V sentences = {
      "第一行\r\n第二行", "lone\rCR", "lone\nLF", "\r\nat both ends\r\n", "an \x1B escape, \x1B" "r and \x1B" "n as text",
      "\x1B", "a\n\n\nb"};
  PanelFixture f;
  f.WriteUserFiles();
  f.Start();
  for (const std::string& sentence : sentences) ASSERT_TRUE(library::InsertSentence(f.p(), sentence)) << sentence;
  V listed = f.p().form["ListBox1"].Items();
  listed.erase(std::find(listed.begin(), listed.end(), kLabel));
  library::SaveSentenceList(f.p());
  // One text line for each item: nothing but the ends of lines holds CR or LF.
  const V onDisk = f.files().LoadLines("email.txt");
  EXPECT_EQ(onDisk.size(), listed.size());
  f.panel = std::make_unique<Panel>(f.desktop.desktop(), shell::AllHandlers());
  f.Start();
  V loaded = f.p().form["ListBox1"].Items();
  ASSERT_EQ(loaded.at(1), kLabel);
  loaded.erase(loaded.begin() + 1);
  EXPECT_EQ(loaded, listed);
}

TEST(ListFiles, FilesWrittenWithoutEscapesLoadUnchanged) {
  struct Case {
    const char* name;
    std::string bytes;
    V list;
  };
  const std::vector<Case> cases = {
      {"plain lines", "甲句\r\n乙句\r\n", {"甲句", kLabel, "乙句"}},
      {"an ESC before other text stays", "a\x1Bx\r\n\x1B\r\nb\x1B", {"a\x1Bx", kLabel, "\x1B", "b\x1B"}},
      {"empty lines stay", "甲\r\n\r\n乙\r\n", {"甲", kLabel, "", "乙"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFixture f;
    f.WriteUserFiles();
    f.files().Write("email.txt", c.bytes);
    f.Start();
    EXPECT_EQ(f.p().form["ListBox1"].Items(), c.list);
  }
}

TEST(ListFiles, TheListOfAnUnreadableFileIsSavedBesideItAndTheCloseSaysWhere) {
  struct Case {
    const char* file;
    const char* list;
    bool takenName;  // "<stem>.unsaved.txt" exists already
    bool close;      // the close, or the session end
    const char* savedAs;
  };
  const std::vector<Case> cases = {
      {"email.txt", "ListBox1", false, true, "email.unsaved.txt"},
      {"email.txt", "ListBox1", true, true, "email.unsaved2.txt"},
      {"email.txt", "ListBox1", false, false, "email.unsaved.txt"},
      {"mywb.txt", "ListBox3", false, true, "mywb.unsaved.txt"},
      {"mywb.txt", "ListBox3", false, false, "mywb.unsaved.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.takenName ? ", name taken" : "") + (c.close ? ", close" : ", session end"));
    ListFilesFixture f;
    f.files_.unreadable.insert(c.file);
    const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
    if (c.takenName) f.files().Write(stem + ".unsaved.txt", "the user's own file\r\n");
    const Folder before = Snapshot(f);
    f.Start();
    ASSERT_EQ(f.desktop.Errors().size(), 1u);
    f.Work("会话里的新句子", "新词");
    // Saved during the session already, beside the file: a crash now would not lose it.
    const V session = c.file == std::string("email.txt") ? V{"会话里的新句子"} : V{"新词"};
    EXPECT_EQ(f.files().LoadLines(c.savedAs), session);
    EXPECT_TRUE(f.desktop.Messages().empty());

    if (c.close) {
      f.Close();
      EXPECT_EQ(f.desktop.ExitCode(), 0);
      EXPECT_EQ(f.desktop.Messages(), V{UnsavedFileMessage(c.file, c.savedAs)});
      EXPECT_NE(f.desktop.Messages()[0].find(c.savedAs), std::string::npos);
    } else {
      shell::EndSession(f.p());
      EXPECT_TRUE(f.desktop.Messages().empty());
    }
    EXPECT_EQ(f.files().LoadLines(c.savedAs), session);
    const Folder after = Snapshot(f);
    EXPECT_EQ(after.at(c.file), before.at(c.file));
    if (c.takenName) {
      EXPECT_EQ(after.at(stem + ".unsaved.txt"), "the user's own file\r\n");
    }
  }
}

TEST(ListFiles, AnUnreadableFileTheSessionAddedNothingToLeavesNoTrace) {
  ListFilesFixture f;
  f.files_.unreadable.insert("email.txt");
  const Folder before = Snapshot(f);
  f.Start();
  f.Close();
  EXPECT_TRUE(f.desktop.Messages().empty());
  Folder after = Snapshot(f);
  after.erase("mywb.txt");  // saved as at every close
  Folder expected = before;
  expected.erase("mywb.txt");
  EXPECT_EQ(after, expected);
}

// What the panel learnt and did not save yet (no save tick since) goes to learnt.txt at the close
// and at the session end.
TEST(ListFiles, WhatWasLearntIsSavedAtTheCloseAndAtTheSessionEnd) {
  const std::vector<std::pair<const char*, std::function<void(ListFilesFixture&)>>> ends = {
      {"close", [](ListFilesFixture& f) { f.Close(); }},
      {"session end", [](ListFilesFixture& f) { shell::EndSession(f.p()); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    ListFilesFixture f;
    f.Start();
    f.AnnounceNotepad();
    output::CommitText(f.p(), "你好");
    ASSERT_FALSE(f.files().Exists(library::kLearntFile));
    end(f);
    ASSERT_TRUE(f.files().Exists(library::kLearntFile));
    std::string problem;
    const auto learnt = library::Learnt::Parse(f.files().LoadLines(library::kLearntFile), &problem);
    ASSERT_TRUE(learnt) << problem;
    EXPECT_GT(learnt->Weight("你好"), 0);
  }
}

// learnt.txt and settings.ini that exist but cannot be read are never written over: not by the
// save timer after something was learnt or a setting changed, not at the close, not at the
// session end.
TEST(ListFiles, AnUnreadableLearntOrSettingsFileIsNeverWrittenOver) {
  const std::vector<std::pair<const char*, std::function<void(ListFilesFixture&)>>> ends = {
      {"close", [](ListFilesFixture& f) { f.Close(); }},
      {"session end", [](ListFilesFixture& f) { shell::EndSession(f.p()); }},
  };
  for (const char* file : {library::kLearntFile, kSettingsFile})
    for (const auto& [name, end] : ends) {
      SCOPED_TRACE(std::string(file) + ", " + name);
      ListFilesFixture f;
      f.files().Write(file, "the user's own bytes\r\n");
      f.files_.unreadable.insert(file);
      f.Start();
      f.AnnounceNotepad();
      output::CommitText(f.p(), "你好");
      access::SetDwell(f.p(), true);
      access::SetDwellTime(f.p(), 1200);
      f.Work();
      end(f);
      EXPECT_EQ(f.files().Read(file), "the user's own bytes\r\n");
    }
}

// The save timer: a change is saved once the list has been still for kSaveStillMs, or different
// from its file for kSaveMaxDelayMs while it keeps changing; not before.
TEST(ListFiles, TheSaveTimerSavesAChangeOnceTheListIsStillOrTooLongDirty) {
  struct Step {
    int advanceMs;     // the clock moves, then the tick
    const char* add;   // a sentence added before the clock moves ("" none)
    bool savedAfter;   // email.txt holds every sentence added so far after this tick
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"one change, then still",
       {{0, "甲句", false}, {kSaveTickMs, "", false}, {kSaveStillMs - 2 * kSaveTickMs, "", false},
        {kSaveTickMs, "", true}}},
      {"a change at every tick: saved once dirty for too long",
       {{0, "甲句", false}, {kSaveTickMs, "乙句", false}, {kSaveTickMs, "丙句", false}, {kSaveTickMs, "丁句", false},
        {kSaveTickMs, "戊句", false}, {kSaveTickMs, "己句", false}, {kSaveTickMs, "庚句", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListFilesFixture f;
    f.Start();
    const std::string old = f.files().Read("email.txt");
    V added;
    int i = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(i++);
      if (*step.add) {
        library::InsertSentence(f.p(), step.add);
        added.push_back(step.add);
      }
      f.desktop.AdvanceClock(step.advanceMs);
      f.Tick();
      const V onDisk = f.files().LoadLines("email.txt");
      if (step.savedAfter) {
        EXPECT_EQ(onDisk, LinesToSave(f.p(), ListFileRegistry::kSentences));
      } else {
        EXPECT_EQ(f.files().Read("email.txt"), old);
      }
    }
  }
}

// The save timer runs while a saving list differs from its file: a change turns it on, the tick
// that finds nothing left to save turns it off.
TEST(ListFiles, TheSaveTimerRunsOnlyWhileAListIsUnsaved) {
  const std::vector<std::pair<const char*, std::function<void(ListFilesFixture&)>>> changes = {
      {"a sentence", [](ListFilesFixture& f) { library::InsertSentence(f.p(), "新句"); }},
      {"a Wubi word", [](ListFilesFixture& f) { f.AddWord("新词"); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ListFilesFixture f;
    f.Start();
    const Control& timer = f.p()[role::kSaveTimer];
    f.Tick();
    EXPECT_FALSE(timer.Enabled());
    const Folder before = Snapshot(f);
    change(f);
    EXPECT_TRUE(timer.Enabled());
    int ticks = 0;
    while (Snapshot(f) == before && ticks < 20) {
      EXPECT_TRUE(timer.Enabled()) << ticks;
      f.desktop.AdvanceClock(kSaveTickMs);
      f.Tick();
      ++ticks;
    }
    // The first tick finds the change; the save comes once the list has been still long enough.
    EXPECT_EQ(ticks, 1 + kSaveStillMs / kSaveTickMs);
    EXPECT_FALSE(timer.Enabled());
  }
}

TEST(ListFiles, AFailedSaveIsSaidOnceAndTriedAgainUntilItGoesThrough) {
  ListFilesFixture f;
  f.Start();
  f.AddWord("新词");
  fs::create_directory(f.files().PathOf("mywb.txt.tmp~"));  // the save's temporary file cannot be made
  for (int i = 0; i < 12; ++i) {
    f.desktop.AdvanceClock(kSaveTickMs);
    f.Tick();
  }
  EXPECT_EQ(f.files().Read("mywb.txt"), "旧词\r\n");
  EXPECT_TRUE(f.p()[role::kSaveTimer].Enabled());  // still unsaved: tried again at the next tick
  const std::string trace = f.p().form["Edit3"].Text();
  EXPECT_NE(trace.find("mywb.txt"), std::string::npos);
  EXPECT_EQ(trace.find("mywb.txt"), trace.rfind("mywb.txt"));  // once
  EXPECT_TRUE(f.desktop.Errors().empty());

  fs::remove(f.files().PathOf("mywb.txt.tmp~"));
  f.desktop.AdvanceClock(kSaveTickMs);
  f.Tick();
  EXPECT_EQ(f.files().Read("mywb.txt"), "旧词\r\n新词\r\n");
}

// A panel that dies between changes (killed, no close): the file holds every change the save
// timer had time to see, and the next start loads it.
TEST(ListFiles, AKillBetweenChangesLosesOnlyWhatTheTimerHadNoTimeToSave) {
  ListFilesFixture f;
  f.Start();
  f.Work("保存了的句子", "保存了的词");
  library::InsertSentence(f.p(), "来不及保存的句子");
  f.Tick();
  f.panel = std::make_unique<Panel>(f.filtered, shell::AllHandlers());  // killed: no close ran
  f.Start();
  const V sentences = f.p().form["ListBox1"].Items();
  EXPECT_NE(std::find(sentences.begin(), sentences.end(), "保存了的句子"), sentences.end());
  EXPECT_EQ(std::find(sentences.begin(), sentences.end(), "来不及保存的句子"), sentences.end());
  EXPECT_EQ(f.p().form["ListBox3"].Items(), (V{"旧词", "保存了的词"}));
}

// The send button, the phrase pick and the capture all add through InsertSentence.
TEST(ListFiles, TheSentenceListTakesOnlySentences) {
  struct Case {
    const char* name;
    std::string text;
    const char* added;  // the line added, nullptr for none
  };
  const std::string help = kHelpText;
  const std::vector<Case> cases = {
      {"a sentence", "一句新的话", "一句新的话"},
      {"empty", "", nullptr},
      {"spaces, tabs and line breaks", " \t\r\n ", nullptr},
      {"full-width spaces", "\xA1\xA1 \xA1\xA1", nullptr},
      {"a line already in the list", "旧句子", nullptr},
      {"the clipboard label", kLabel, nullptr},
      {"the help text", help, nullptr},
      {"the help text with what the user wrote after it", help + "用户写的", "用户写的"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListFilesFixture f;
    f.Start();
    Control& list = f.p().form["ListBox1"];
    V expected = list.Items();  // 临时 label 旧句子 保存
    list.SetItemIndex(0);
    EXPECT_EQ(library::InsertSentence(f.p(), c.text), c.added != nullptr);
    if (c.added) expected.insert(expected.begin() + 1, c.added);
    EXPECT_EQ(list.Items(), expected);
    // A copy of a line moves the focus frame to that line.
    if (c.text == "旧句子") {
      EXPECT_EQ(list.ItemIndex(), 2);
    }
  }
}

}  // namespace
}  // namespace ziziz
