#include "library/sentence_list.h"

#include "shell/panel.h"

namespace ziziz::library {

void LoadSentenceList(Panel& panel) {
  Control& list = panel["ListBox1"];
  list.SetItems(panel.desktop.files.LoadLines(kSentenceFile));
  // An empty file still gets the clipboard entry, as the only item.
  list.InsertItem(list.Items().empty() ? 0 : 1, kClipboardItem);
  panel.state.SentenceListLoaded = true;
}

}  // namespace ziziz::library
