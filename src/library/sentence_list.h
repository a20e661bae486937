// The sentence list: its file and the list box ListBox1 that shows it.
#pragma once

namespace ziziz {
class Panel;
namespace library {

inline constexpr const char* kSentenceFile = "email.txt";
inline constexpr const char* kClipboardItem = "智能粘贴板";

// Replaces the items of ListBox1 with the lines of the sentence file and inserts the
// clipboard entry as the second item. Throws FileError when the file cannot be read.
void LoadSentenceList(Panel& panel);

}  // namespace library
}  // namespace ziziz
