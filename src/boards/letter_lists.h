// The list boards: letter, digit and character lists, opening a syllable across the user
// lists, hover selection, and reloading the user lists.
#pragma once

#include <string>

#include "panel/panel.h"

namespace ziziz::boards {

// A press on a list item (ListBox3MouseDown: the letter, digit and user lists). A digit list
// enters one character of the item, a letter list the lower case (left) or upper case; a
// character list enters the item's character (left), or opens its syllable.
void ListMouseDown(Panel& panel, Control& list, const EventArgs& args);

// A list's kind follows its first item at every click.
enum class ListKind { Letters, Digits, Characters };
ListKind KindOf(const Control& list);

// Rows per page when a character file is spread over the user lists.
inline constexpr int kPageRows = 18;
inline constexpr int kMaxPages = 6;

// Vertical pixels per row of the hover selection (not the item height).
inline constexpr int kLetterRowStep = 17;
inline constexpr int kUserListRowStep = 16;

// The row under the pointer becomes the list's selected item; below the last row none is.
void HoverSelect(Control& list, int y, int rowStep);

// Loads the syllable file named by SyllableFileName into the user lists, page by page.
// The user list the item came from decides the order the first three lists take.
void OpenSyllable(Panel& panel, Control& list, const std::string& item);

// Panel58Click: every user list gets the lines of its file again. All six files are read
// before any list changes: one that cannot be read leaves the lists as they were.
void ReloadUserLists(Panel& panel);

void RegisterLetterListHandlers(HandlerTable& table);

}  // namespace ziziz::boards
