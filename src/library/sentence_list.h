// The sentence list: its file "email.txt" and the list box ListBox1 that shows it. Left click shows a
// line as the tooltip, right click enters it, double click deletes it, Panel4 deletes the selection.
#pragma once

#include <string>

#include "panel/panel.h"
#include "panel/user_files.h"

namespace ziziz::library {

// Lines with a role of their own wherever they stand in the list.
inline constexpr const char* kTemporaryAreaLine = "[--临时信息区--]";
inline constexpr const char* kSavedAreaLine = "[--保存信息区--]";

// A text sent from the text window is kept as a sentence only when longer than this many bytes.
inline constexpr long long kShortSentText = 6;

// The two area markers: never deleted by the multiple delete.
bool IsAreaMarker(const std::string& line);

// Start-up: the lines of the sentence file, then the clipboard label as the second line. Items were
// saved with their line breaks escaped (text::EscapeLineBreaks); files without escapes load as they
// are. A missing file gives a list holding only the label (the saves create the file). A file that
// exists but cannot be read is reported in the error box and the start goes on with the label
// alone; that file is then never written, and the session's sentences go to a new name beside it
// (panel/user_files.h).
void LoadSentenceList(Panel& panel);

// The sentence file was read at the start (or was missing), so closing may save over it.
bool SentenceListLoaded(Panel& panel);

// Saves every line but the clipboard label to the sentence file now, atomically (the save timer and
// the close do so through panel/user_files.h). Does nothing when the list was never loaded, so that
// an early close cannot wipe the saved sentences. Throws FileError when the file cannot be written;
// the old file then stays whole.
void SaveSentenceList(Panel& panel);

// Adds a sentence: inserts text as a new line directly after the current line (at the top when
// there is none) and moves the focus frame to it; the selection stays as it was. The sentence list
// takes only sentences: the help text of the text window is left out of text, and what remains is
// not added when it is blank (nothing but spaces and line breaks) or already a line of the list;
// in that last case the focus frame moves to that line. Returns whether a line was added.
bool InsertSentence(Panel& panel, const std::string& text);

// The line at a 0-based index of the sentence list, or nullptr when the list has no such line.
const std::string* SentenceAt(Panel& panel, int index);

// Handlers.
// ListBox1MouseDown, also bound to ListB5: left or middle button shows the current line as the
// tooltip; right button enters it into the target (not while a capture tick runs).
void SentenceListMouseDown(Panel& panel, Control& sender, MouseButton button);
void DeleteCurrentSentence(Panel& panel);    // ListBox1DblClick
void DeleteSelectedSentences(Panel& panel);  // Panel4Click
// Button11Click (Alt+F): pastes the text window into the target; a text longer than kShortSentText
// bytes also becomes a line of the sentence list, and the text window is emptied of what was sent.
// The current target is used as it is: the signal caption is not read.
void SendPanelText(Panel& panel);

void RegisterSentenceListHandlers(HandlerTable& table);

}  // namespace ziziz::library
