// Closing the panel: what is saved, the hook, the first-run installation and its bounded wait, the
// failures that must keep the panel open with nothing lost, and the end of a Windows session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "library/sentence_list.h"
#include "shell/shutdown.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;

struct CloseFixture : testing::PanelFixture {
  explicit CloseFixture(bool installed = true) {
    WriteUserFiles();
    WriteLines("email.txt", {"[--临时信息区--]", "[--保存信息区--]"});
    WriteLines("mywb.txt", {"旧的五笔"});
    if (installed) files().Write(shell::kInstalledProgram, "exe");
    Start();
    p().form["ListBox3"].SetItems({"我的", "五笔"});
    library::InsertSentence(p(), "关闭前的新句子");
  }
  void Close() { p().Fire("mipForm1", EventKind::Close); }
};

TEST(Shutdown, InstalledCloseSavesBothListsRemovesTheHookAndEndsWithCodeZero) {
  CloseFixture f;
  ASSERT_TRUE(f.desktop.HookInstalled());
  f.Close();
  EXPECT_EQ(f.files().Read("email.txt"), "关闭前的新句子\r\n[--临时信息区--]\r\n[--保存信息区--]\r\n");
  EXPECT_EQ(f.files().Read("mywb.txt"), "我的\r\n五笔\r\n");  // whatever it held before
  EXPECT_FALSE(f.desktop.HookInstalled());
  EXPECT_TRUE(f.desktop.Batches().empty());
  EXPECT_TRUE(f.desktop.Messages().empty());
  EXPECT_EQ(f.desktop.ExitCode(), 0);
}

TEST(Shutdown, FirstCloseInstallsAndReportsOnlyOnceTheMarkerExists) {
  CloseFixture f(false);
  f.desktop.OnPause([&](int pauses) {
    EXPECT_TRUE(f.desktop.Messages().empty());
    EXPECT_FALSE(f.desktop.ExitCode());
    if (pauses == 3) f.files().Write("install.ok", "");
  });
  f.Close();
  ASSERT_EQ(f.desktop.Batches().size(), 1u);
  EXPECT_EQ(f.desktop.Batches()[0].file, "mcopy.bat");
  EXPECT_EQ(f.desktop.Batches()[0].show, win::SW_SHOW);
  EXPECT_EQ(f.desktop.Pauses(), 3);
  EXPECT_EQ(f.desktop.Messages(), V{"安装完毕!"});
  EXPECT_EQ(f.desktop.ExitCode(), 0);
  // The lists were saved before the installation.
  EXPECT_EQ(f.files().Read("mywb.txt"), "我的\r\n五笔\r\n");
}

TEST(Shutdown, TheInstallationWaitEndsWhenTheBatchFileFailsOrNeverFinishes) {
  struct Case {
    const char* name;
    unsigned started;  // what starting mcopy.bat returned
    int pauses;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"mcopy.bat cannot be started", 2, 0, shell::kInstallNotStartedMessage},
      {"install.ok never appears", 33, shell::kInstallWaitMs / shell::kInstallPollMs, shell::kInstallTimedOutMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseFixture f(false);
    f.desktop.SetBatchResult(c.started);
    f.Close();
    EXPECT_EQ(f.desktop.Pauses(), c.pauses);
    EXPECT_EQ(f.desktop.Messages(), V{c.message});
    EXPECT_EQ(f.desktop.ExitCode(), 0);
  }
}

TEST(Shutdown, AListThatCannotBeWrittenKeepsThePanelOpenAndTheOldFileWhole) {
  CloseFixture f;
  // The save's temporary file cannot be created where a folder of that name stands.
  std::filesystem::create_directory(f.files().PathOf("email.txt.tmp~"));
  f.Close();
  ASSERT_EQ(f.desktop.Errors().size(), 1u);
  EXPECT_NE(f.desktop.Errors()[0].find("email.txt"), std::string::npos);
  EXPECT_EQ(f.files().Read("email.txt"), "[--临时信息区--]\r\n[--保存信息区--]\r\n");
  EXPECT_EQ(f.files().Read("mywb.txt"), "旧的五笔\r\n");  // the later steps did not run
  EXPECT_TRUE(f.desktop.HookInstalled());
  EXPECT_FALSE(f.desktop.ExitCode());
  // Once the obstacle is gone, the next close goes through.
  std::filesystem::remove(f.files().PathOf("email.txt.tmp~"));
  f.Close();
  EXPECT_EQ(f.desktop.ExitCode(), 0);
  EXPECT_EQ(f.files().Read("email.txt"), "关闭前的新句子\r\n[--临时信息区--]\r\n[--保存信息区--]\r\n");
}

TEST(Shutdown, ACloseDuringTheStartNeverOverwritesTheSentences) {
  testing::PanelFixture f;
  f.WriteLines("email.txt", {"保存的句子"});
  f.files().Write(shell::kInstalledProgram, "exe");
  // The banner check failed: the creation step stopped before the sentence list was loaded.
  f.p().Fire("mipForm1", EventKind::Close);
  EXPECT_EQ(f.files().Read("email.txt"), "保存的句子\r\n");
  EXPECT_EQ(f.desktop.ExitCode(), 0);
}

TEST(Shutdown, TheTrayMenusExitAndTheHiddenCloseKeyCloseTheMainForm) {
  for (const char* control : {"Exit1", "Edit2"}) {
    SCOPED_TRACE(control);
    CloseFixture f;
    f.p().Fire(control, EventKind::Click);
    EXPECT_TRUE(f.desktop.MainFormClosed());  // the platform then sends the close event
    EXPECT_FALSE(f.desktop.ExitCode());
  }
}

TEST(Shutdown, SessionEndSavesBothListsEvenWhenOneCannotBeWritten) {
  CloseFixture f(false);
  shell::EndSession(f.p());
  EXPECT_EQ(f.files().Read("email.txt"), "关闭前的新句子\r\n[--临时信息区--]\r\n[--保存信息区--]\r\n");
  EXPECT_EQ(f.files().Read("mywb.txt"), "我的\r\n五笔\r\n");
  EXPECT_FALSE(f.desktop.HookInstalled());
  // Nobody is there to answer a box or wait for an installation.
  EXPECT_TRUE(f.desktop.Batches().empty());
  EXPECT_TRUE(f.desktop.Messages().empty());

  CloseFixture g;
  std::filesystem::create_directory(g.files().PathOf("email.txt.tmp~"));
  shell::EndSession(g.p());
  EXPECT_EQ(g.files().Read("email.txt"), "[--临时信息区--]\r\n[--保存信息区--]\r\n");
  EXPECT_EQ(g.files().Read("mywb.txt"), "我的\r\n五笔\r\n");
  EXPECT_TRUE(g.desktop.Errors().empty());
}

}  // namespace
}  // namespace ziziz
