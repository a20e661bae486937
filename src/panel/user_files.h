// The user's list files, one mechanism for all of them: the sentence list "email.txt", the Wubi user
// list "mywb.txt" and the six user lists "user0.txt" .. "user5.txt".
//
// Each file has a state. A list is loaded when its file was read, or when the file was missing (then
// there is nothing to lose). A list that was never reached in the start stays not loaded, and so
// does one whose file exists but could not be read: the panel never saves such a list over its file.
// The session's items of an unreadable list go to a new file beside it ("email.unsaved.txt"), and
// the close tells the user where.
//
// The two lists the panel saves (email.txt, mywb.txt) are saved by the save timer soon after each
// change, debounced, and once more at close. The user lists are written only when the start finds
// one missing (its default), never afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/roles.h"

namespace ziziz {

class Panel;

// The sentence list's file, and its own line that is never saved: the label of the smart clipboard.
inline constexpr const char* kSentenceFile = "email.txt";
inline constexpr const char* kClipboardItem = "智能粘贴板";
// The Wubi user list's file.
inline constexpr const char* kWubiUserFile = "mywb.txt";

enum class ListFileState {
  NotLoaded,   // never reached in the start: the file is never written
  Loaded,      // read from the file, or the file was missing
  Unreadable,  // the file exists but could not be read: the list is saved under a new name beside it
};

// One list box and its file.
struct ListFile {
  const char* file;   // "email.txt"
  ControlId list;     // role::kSentenceList
  bool saves;         // saved during the session and at close (the user lists never are)
  bool escapesBreaks; // items may hold CR and LF: written escaped (text::EscapeLineBreaks)
  const char* ownLine;  // a line of the list that is not saved (the clipboard label), or nullptr

  ListFileState state = ListFileState::NotLoaded;
  std::string saveTo;               // the file the list is saved in: `file`, or the new name beside it
  std::vector<std::string> onDisk;  // the lines saveTo holds, as far as the panel knows
  std::vector<std::string> seen;    // the lines to save as the last save tick found them
  std::int64_t changedAt = 0;       // the tick that found the lines changed last
  std::int64_t dirtySince = 0;      // the first tick that found them different from onDisk
  bool dirty = false;
  bool failureTold = false;         // a failed save was said on the trace line
  bool wroteBeside = false;         // the session's list went to the new name beside the file
};

// The registry of the list files, in the order the close saves them.
struct ListFileRegistry {
  static constexpr int kSentences = 0;  // email.txt, ListBox1
  static constexpr int kWubi = 1;       // mywb.txt, ListBox3
  static constexpr int kUser0 = 2;      // user0.txt .. user5.txt: kUser0 + k, ListB0 .. ListB5
  static constexpr int kCount = 8;

  ListFileRegistry();
  ListFile& operator[](int id) { return files[static_cast<std::size_t>(id)]; }
  const ListFile& operator[](int id) const { return files[static_cast<std::size_t>(id)]; }

  std::array<ListFile, kCount> files;
};

// The registry of this panel.
ListFileRegistry& ListFiles(Panel& panel);

// The save timer: a tick every kSaveTickMs. A changed list is saved once it has been still for
// kSaveStillMs, or once it has been different from its file for kSaveMaxDelayMs, whichever comes
// first; so a change reaches the disk within kSaveMaxDelayMs + kSaveTickMs.
inline constexpr int kSaveTickMs = 250;
inline constexpr int kSaveStillMs = 1000;
inline constexpr int kSaveMaxDelayMs = 1500;

// The 27 key captions of the pinyin layout, the default of "user5.txt".
extern const std::array<const char*, 27> kDefaultLayout;

// What the close tells the user when the session's list of an unreadable file went to savedAs.
std::string UnsavedFileMessage(const std::string& file, const std::string& savedAs);

// Start: user list k from its file. A missing file is created with the list's default (the designed
// items; for the layout list the 27 captions of kDefaultLayout) and the list takes it; an existing
// file is loaded and never rewritten. Throws FileError when the file cannot be read or created.
void LoadUserList(Panel& panel, int k);

// Start: fills a saving list (kSentences, kWubi) from its file and returns true when the file was
// read. A missing file leaves the list empty (loaded: nothing to lose). A file that exists but
// cannot be read is reported in the error box, the list is left empty and the session's items will
// go to a new name beside it.
bool LoadSavingList(Panel& panel, int id);

// Saves a list now, to its file or to the new name beside an unreadable one. Does nothing for a list
// that was never loaded or never saves, or for an unreadable one that holds nothing yet. Throws
// FileError when the file cannot be written; the old file then stays whole and the list dirty.
void SaveListNow(Panel& panel, int id);

// The save timer's tick (SaveTimerTimer): saves each changed list once the debounce allows. A
// failed save keeps the list dirty, to be tried again at the next tick, and is said once on the
// trace line.
void SaveTick(Panel& panel);
// Whether a saving list differs from its file as the last save tick found it (a failed save stays).
bool ListsUnsaved(Panel& panel);
// Watches the saving lists: a change to one turns the save timer on (it runs while something is
// unsaved; its handler in shell/startup.cpp stops it when nothing is).
void WatchSavingLists(Panel& panel);

// The close: saves every saving list in order; the first failure throws FileError and the lists
// after it are not saved. Then tells the user where the lists of unreadable files went.
void SaveListsAtClose(Panel& panel);

// The session end: saves every saving list; one that cannot be written does not keep the others
// from being saved. Nothing is shown.
void SaveListsAtSessionEnd(Panel& panel);

// The lines a list would be saved as now: its items without its own line, line breaks escaped.
std::vector<std::string> LinesToSave(Panel& panel, int id);

// A name beside file that no file holds yet: "email.unsaved.txt", then "email.unsaved2.txt", ...
std::string NameBeside(Panel& panel, const std::string& file);

}  // namespace ziziz
