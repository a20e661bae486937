// A panel on the in-memory desktop in a fresh temporary working directory.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/handlers.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"

namespace ziziz::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file service that passes every call on to another one; a test overrides the calls it changes
// (files that cannot be read, writes cut short, saves watched).
class ForwardingFiles : public FileService {
 public:
  explicit ForwardingFiles(FileService& inner) : inner_(inner) {}
  bool Exists(const std::string& name) override { return inner_.Exists(name); }
  std::vector<std::string> LoadLines(const std::string& name) override { return inner_.LoadLines(name); }
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override {
    inner_.SaveLines(name, lines);
  }
  void CheckBitmap(const std::string& name) override { inner_.CheckBitmap(name); }
  std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) override {
    return inner_.ReadHead(name, maxBytes);
  }
  std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
  std::unique_ptr<DataFile> OpenData(const std::string& name) override { return inner_.OpenData(name); }

 protected:
  FileService& inner_;
};

// The 27 top-level captions of the layout list the tests use.
const std::vector<std::string>& TopLevelCaptions();

// The bytes of a dBASE III table of character fields (name, length); flags holds each record's
// deletion flag (' ' live, '*' deleted), live when it is shorter than the records.
std::string DbaseFile(const std::vector<std::pair<std::string, int>>& fields,
                      const std::vector<std::vector<std::string>>& records, const std::string& flags = "");

// The bytes of a conversion table file (fanti.dat) of these lines, simplified and traditional, in
// the order given; the header counts them unless `count` says otherwise.
std::string FantiFile(const std::vector<std::pair<std::string, std::string>>& lines, long long count = -1);
// A word of a next-word table (predict.dat): its cost (255: no count) and its next words with
// their costs, in the order the file keeps them.
struct PredictWord {
  std::string word;
  std::uint8_t cost;
  std::vector<std::pair<std::string, std::uint8_t>> next;
};
// The bytes of a next-word table of these words, in the layout tools/datagen/predict.py writes.
std::string PredictFile(std::vector<PredictWord> words);

// The lines of a small conversion table in the file's order, one-to-many characters among them:
// 发 發/髮, 后 後/后 (皇后, and 天后 inside 明天后), 干 幹/乾.
const std::vector<std::pair<std::string, std::string>>& FixtureFantiLines();

// The phrases of the small cz.dbf every fixture starts with.
const std::vector<std::string>& FixturePhrases();

struct PanelFixture {
  // Writes cz.dbf with FixturePhrases().
  PanelFixture();
  // Checks what every test must leave behind: no key held down, the clipboard closed.
  ~PanelFixture();

  TempDir dir;
  MemoryDesktop desktop{dir.path()};
  std::unique_ptr<Panel> panel = std::make_unique<Panel>(desktop.desktop(), shell::AllHandlers());

  Panel& p() { return *panel; }
  DiskFiles& files() { return desktop.files(); }
  // Writes a GBK text file of lines, CR LF after each.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines);
  // Writes user0.txt .. user5.txt (user5 = the layout list), email.txt and the banner movie.
  void WriteUserFiles(std::vector<std::string> layout = TopLevelCaptions());
  // Writes cz.dbf with these phrases, all live.
  void WritePhraseTable(const std::vector<std::string>& phrases);
  // A banner movie file that carries marker where the start-up check looks for it.
  void WriteBanner(const std::string& marker = "MST");
  // The whole process start on the current files.
  void Start();
  // Notepad with its edit, announced as the target on the signal caption as the hook would;
  // returns notepad's window.
  WindowHandle AnnounceNotepad();
  // The same, and the target poll has taken notepad up as the panel's target (one tick of Timer6).
  WindowHandle TakeUpNotepad();
  // The texts pasted: what the clipboard held at each synthesized Ctrl+V since the log was cleared.
  std::vector<std::string> Committed();
  // The texts the windows read from their pastes, in order ("(nothing)" for an empty clipboard).
  std::vector<std::string> Pasted();
  // The key events the system took, in order: "down 17/29", "up 86/47" (virtual key / scan code).
  std::vector<std::string> KeyEvents();
  // The windows that had the foreground as those keys went in, each once, in the order of the keys.
  std::vector<WindowHandle> KeyWindows();
  // The windows the panel asked to bring to the foreground since the log was cleared, in order: the
  // asking itself, which no state shows when the window has the foreground already.
  std::vector<WindowHandle> Activations();
  std::vector<std::string> KeyCaptions();
  std::vector<std::string> TipCaptions();
  // Runs `entry` while a capture tick works: the panel has stopped using the clipboard, another
  // program copies a short text (a new one each time), and `entry` runs as the tick takes it into
  // the text window. Returns the text copied, which stays on the clipboard.
  std::string WhileCaptureWorks(const std::function<void()>& entry);
  // What the editing keys tell as they ask the target for keys that use the clipboard: until those
  // have gone out, the capture keeps off the clipboard.
  void TellClipboardAsked();

 private:
  int captureCopies_ = 0;
};

}  // namespace ziziz::testing
