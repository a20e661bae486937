// The 27-key grid: key order, the captions of both modes, file-name rules, and showing a level.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "grid/state.h"

namespace ziziz {
class Panel;
namespace grid {

// Key i (0..26) is label l(i+1) with tip label tip(i); its key letter is kKeyOrder[i].
inline constexpr std::array<const char*, kKeyCount> kKeyOrder = {
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p",       // top row
    "a", "s", "d", "f", "g", "h", "j", "k", "l", ";",       // middle row
    "z", "x", "c", "v", "b", "n", "m"};                     // bottom row

// The top-level captions of Wubi mode; the ";" position shows "m同", key 25 "zz", key 26 nothing.
inline constexpr std::array<const char*, kKeyCount> kWubiKeyCaptions = {
    "q我", "w人", "e有", "r的", "t和", "y主", "u产", "i不", "o为", "p这",
    "a工", "s要", "d在", "f地", "g一", "h上", "j是", "k中", "l国", "m同",
    "z经", "x以", "c发", "v了", "b民", "zz", ""};


// The start's work on the grid, in its order: the keys, tips and user lists taken from the form,
// the keys grey and the tips blank, the user lists' file names; then the layout list's captions on
// the keys (a layout list of fewer than 27 lines raises ListIndexError); then the captions kept as
// the pinyin top level and as every level's start.
void TakeControls(Panel& panel);
void ShowLayout(Panel& panel);
void KeepTopLevelCaptions(Panel& panel);

// What others ask and tell the grid:
// - the level shown (0 the top level; see State::Level), and a new one;
int Level(Panel& panel);
void SetLevel(Panel& panel, int level);
// - the initial of the syllable walked, and the syllable file a list item names;
const std::string& CurrentInitial(Panel& panel);
const std::string& SyllableFile(Panel& panel);
void SetSyllableFile(Panel& panel, const std::string& name);
// - user list k (0..kUserListCount-1) as the grid orders them now, and a new order of the first three;
Control& UserList(Panel& panel, int k);
void OrderFirstUserLists(Panel& panel, const std::array<Control*, 3>& order);
// - the user lists read again from their files (all read before any list changes);
void ReloadUserLists(Panel& panel);
// - the list held by user list 0 shown on the keys as Wubi lines: key i keeps its letter and takes
//   the character of line i, its tip byte 1 of line i (remembered as the tip of the current level);
//   only the first 27 lines, keys past the end of a shorter list keep what they show;
void ShowWubiList(Panel& panel);
// - every tip blank and every key showing the top-level caption of the Chinese mode on, whether or
//   not English mode is on over it.
void ShowChineseTopLevel(Panel& panel);
// A follower told once, the next time the grid's own keys bring it back to its top level (a click
// that enters, the reset labels, a keyboard walk that ends or steps back): a Wubi code being typed
// ends there, and Wubi follows only while it types one.
void FollowNextWalkEnd(Panel& panel, std::function<void(Panel&)> follower);
void EndWalk(Panel& panel);

// The first key whose letter is the given one-byte letter, or -1.
int MatchedKey(std::string_view letter);

// "i" -> "sh", "u" -> "ch", "v" -> "zh", "a"/"o"/"e" -> "" (no initial); others unchanged.
std::string ApplyInitialRule(const std::string& initial);

std::string FinalsFileName(const std::string& keyLetter);                               // "new" L ".dat"
std::string SyllableFileName(const std::string& initial, const std::string& final);     // "bb" I T ".txt"
std::string WubiFirstFileName(const std::string& character);                            // "wb" C ".txt"
std::string WubiSecondFileName(const std::string& character, const std::string& letter);  // "wb" C L ".txt"

enum class Rendering { Pinyin, Wubi };
enum class ShowResult { Shown, Missing };

// Key i's caption in English mode: what a left and a right click enter ("qQ"; ";" alone).
std::string EnglishKeyCaption(int key);

// Every tip becomes ""; every key shows its top-level caption of the current mode (English
// mode before Wubi and pinyin).
void ShowTopLevel(Panel& panel);

// Shows the data file `name` on the keys at the current level. A missing file is reported on
// the trace line and lowers Level by one (not below 0); the keys keep what they show.
ShowResult ShowLevelFile(Panel& panel, const std::string& name, Rendering rendering);

// The descent after Level was raised: makes the text ready (output::SetReadyText), sets CurrentFinal, CurrentInitial and
// SyllableFileName from the matched key (and, in Wubi mode, the clicked key's caption), then
// shows the chosen file.
ShowResult Descend(Panel& panel, int matchedKey, const std::string& clickedCaption);

}  // namespace grid
}  // namespace ziziz
