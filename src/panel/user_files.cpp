#include "panel/user_files.h"

#include "platform/errors.h"
#include "panel/panel.h"
#include "text/line_file.h"

namespace ziziz {

// Each item is a key and its hanzi, in keyboard order: ten from q to p, ten from a to ;, seven
// from z to m.
const std::array<const char*, 27> kDefaultLayout = {
    "q求", "w万", "e了", "r软", "t同", "y有", "u出", "i是", "o我", "p平", "a阿", "s嫂", "d电", "f分",
    "g给", "h怀", "j姐", "k夸", "l两", ";为", "z在", "x学", "c村", "v正", "b帮", "n您", "m妙"};

namespace {

// The lists that the tick and both closing saves go through.
constexpr int kSavingLists[] = {ListFileRegistry::kSentences, ListFileRegistry::kWubi};

const char* const kUserFiles[] = {"user0.txt", "user1.txt", "user2.txt", "user3.txt", "user4.txt", "user5.txt"};
const auto& kUserListBoxes = role::kUserLists;

ListFile Entry(const char* file, ControlId list, bool saves, bool escapesBreaks, const char* ownLine) {
  ListFile entry{file, list, saves, escapesBreaks, ownLine};
  // LoadSavingList points this at another name when the file itself cannot be read.
  entry.saveTo = file;
  return entry;
}

std::string SaveFailedTrace(const ListFile& entry) { return entry.saveTo + " 保存失败，稍后再试"; }

}  // namespace

// Only the sentence list has a line of its own that stays out of the file, and only it escapes
// line breaks. LoadUserList reaches user list k as kUser0 + k, so those six stay together and in
// order.
ListFileRegistry::ListFileRegistry()
    : files{Entry(kSentenceFile, role::kSentenceList, true, true, kClipboardItem),
            Entry(kWubiUserFile, role::kWubiUserList, true, false, nullptr),
            Entry(kUserFiles[0], kUserListBoxes[0], false, false, nullptr),
            Entry(kUserFiles[1], kUserListBoxes[1], false, false, nullptr),
            Entry(kUserFiles[2], kUserListBoxes[2], false, false, nullptr),
            Entry(kUserFiles[3], kUserListBoxes[3], false, false, nullptr),
            Entry(kUserFiles[4], kUserListBoxes[4], false, false, nullptr),
            Entry(kUserFiles[5], kUserListBoxes[5], false, false, nullptr)} {}

ListFileRegistry& ListFiles(Panel& panel) { return panel.Get<ListFileRegistry>(); }

std::string UnsavedFileMessage(const std::string& file, const std::string& savedAs) {
  return "无法读取 " + file + "，本次的内容已另存为 " + savedAs + "。";
}

// Finds a name not yet taken, so earlier rescued files survive: "a.txt" gives "a.unsaved.txt",
// then "a.unsaved2.txt", then "a.unsaved3.txt".
std::string NameBeside(Panel& panel, const std::string& file) {
  const std::size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : file.substr(dot);
  std::string name = stem + ".unsaved" + extension;
  for (int n = 2; panel.desktop.files.Exists(name); ++n) name = stem + ".unsaved" + std::to_string(n) + extension;
  return name;
}

// The form in which lists are both written and compared, so every snapshot has to come from here.
// Escaping keeps an item with line breaks on one line of the file.
std::vector<std::string> LinesToSave(Panel& panel, int id) {
  const ListFile& entry = ListFiles(panel)[id];
  std::vector<std::string> lines;
  for (const std::string& item : panel[entry.list].Items()) {
    if (entry.ownLine && item == entry.ownLine) continue;
    lines.push_back(entry.escapesBreaks ? text::EscapeLineBreaks(item) : item);
  }
  return lines;
}

// k counts from 0. A file error here goes to the caller, before the state becomes Loaded.
void LoadUserList(Panel& panel, int k) {
  ListFile& entry = ListFiles(panel)[ListFileRegistry::kUser0 + k];
  FileService& files = panel.desktop.files;
  Control& list = panel[entry.list];
  if (files.Exists(entry.file)) {
    list.SetItems(files.LoadLines(entry.file));
  } else {
    // The designed items of the layout list are too few for the 27 keys: its default is the layout.
    std::vector<std::string> defaults =
        k == role::kUserListCount - 1 ? std::vector<std::string>(kDefaultLayout.begin(), kDefaultLayout.end())
                                : list.Design().items;
    // Written before SetItems, which takes the defaults by move.
    files.SaveLines(entry.file, defaults);
    list.SetItems(std::move(defaults));
  }
  entry.state = ListFileState::Loaded;
  entry.onDisk = list.Items();
}

// Returns true only when lines were read; a missing and an unreadable file both give false, and
// entry.state tells them apart.
bool LoadSavingList(Panel& panel, int id) {
  ListFile& entry = ListFiles(panel)[id];
  FileService& files = panel.desktop.files;
  std::vector<std::string> raw;
  bool read = false;
  entry.saveTo = entry.file;
  entry.state = ListFileState::Loaded;
  if (files.Exists(entry.file)) {
    try {
      raw = files.LoadLines(entry.file);
      read = true;
    } catch (const FileError& error) {
      // The user is told; the start goes on, and the file itself is never written over.
      panel.desktop.feedback.ErrorBox(error.what());
      entry.state = ListFileState::Unreadable;
      entry.saveTo = NameBeside(panel, entry.file);
    }
  }
  std::vector<std::string> items;
  for (std::string& line : raw) {
    // A file that holds the list's own line (from an older version, or edited by hand) does not
    // get it twice.
    if (entry.ownLine && line == entry.ownLine) continue;
    items.push_back(entry.escapesBreaks ? text::UnescapeLineBreaks(line) : std::move(line));
  }
  panel[entry.list].SetItems(std::move(items));
  // Taken from the list again, not from raw, so dropped or re-escaped lines do not look like a
  // change by the user. For an unreadable file the snapshot is empty, so any item entered counts
  // as unsaved.
  entry.onDisk = entry.state == ListFileState::Loaded ? LinesToSave(panel, id) : std::vector<std::string>{};
  entry.seen = entry.onDisk;
  entry.dirty = false;
  return read;
}

// If the write throws, none of the bookkeeping below has changed, and the entry still counts as
// unsaved.
void SaveListNow(Panel& panel, int id) {
  ListFile& entry = ListFiles(panel)[id];
  if (!entry.saves || entry.state == ListFileState::NotLoaded) return;
  std::vector<std::string> lines = LinesToSave(panel, id);
  // With nothing entered there is nothing to rescue, so no empty file is made. Once a file beside
  // exists, an emptied list is written to it too.
  if (entry.state == ListFileState::Unreadable && !entry.wroteBeside && lines.empty()) return;
  panel.desktop.files.SaveLines(entry.saveTo, lines);
  if (entry.state == ListFileState::Unreadable) entry.wroteBeside = true;
  entry.seen = lines;
  entry.onDisk = std::move(lines);
  entry.dirty = false;
  entry.failureTold = false;
}

// Saves a list when it has been still for kSaveStillMs, or at the latest kSaveMaxDelayMs after its
// first unsaved change. With changes seen at 1000 and 3000, dirtySince is 1000 and changedAt is
// 3000, so the save falls due at 3000 + kSaveStillMs or 1000 + kSaveMaxDelayMs, whichever comes
// first.
void SaveTick(Panel& panel) {
  const std::int64_t now = panel.desktop.app.NowMs();
  for (const int id : kSavingLists) {
    ListFile& entry = ListFiles(panel)[id];
    if (entry.state == ListFileState::NotLoaded) continue;
    std::vector<std::string> lines = LinesToSave(panel, id);
    // An edit undone before its save ends here, without a write.
    if (lines == entry.onDisk) {
      entry.dirty = false;
      entry.seen = std::move(lines);
      continue;
    }
    if (!entry.dirty) {
      entry.dirty = true;
      entry.dirtySince = entry.changedAt = now;
      entry.seen = std::move(lines);
    } else if (lines != entry.seen) {
      entry.changedAt = now;
      entry.seen = std::move(lines);
    }
    if (now - entry.changedAt < kSaveStillMs && now - entry.dirtySince < kSaveMaxDelayMs) continue;
    try {
      SaveListNow(panel, id);
    } catch (const FileError&) {
      // Still dirty: the next tick tries again. Said once, until a save goes through.
      if (!entry.failureTold) panel.Trace(SaveFailedTrace(entry));
      entry.failureTold = true;
    }
  }
}

bool ListsUnsaved(Panel& panel) {
  for (const int id : kSavingLists)
    if (ListFiles(panel)[id].dirty) return true;
  return false;
}

void WatchSavingLists(Panel& panel) {
  // Told of the saved lists' changes only, not of every control's.
  for (const int id : kSavingLists)
    panel.form.Subscribe(panel[ListFiles(panel)[id].list], [&panel](const Control&, Property property) {
      if (property == Property::Items) panel[role::kSaveTimer].SetEnabled(true);
    });
}

// A failed write throws to the caller, before any message is shown.
void SaveListsAtClose(Panel& panel) {
  for (const int id : kSavingLists) SaveListNow(panel, id);
  // A second pass, because the saves above may be what first sets wroteBeside.
  for (const int id : kSavingLists) {
    const ListFile& entry = ListFiles(panel)[id];
    if (entry.state == ListFileState::Unreadable && entry.wroteBeside)
      panel.desktop.feedback.Message(UnsavedFileMessage(entry.file, entry.saveTo));
  }
}

// Each list has its own try, so a failure on one does not keep the next from being saved. No
// message is shown.
void SaveListsAtSessionEnd(Panel& panel) {
  for (const int id : kSavingLists) {
    try {
      SaveListNow(panel, id);
    } catch (const FileError&) {
      // Nothing to be done at log-off; the file on disk is still the old one, whole.
    }
  }
}

}  // namespace ziziz
