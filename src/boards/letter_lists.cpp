#include "boards/letter_lists.h"

#include <algorithm>
#include <array>
#include <vector>

#include "boards/entry.h"
#include "boards/state.h"
#include "grid/grid_tables.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"
#include "text/gbk.h"

namespace ziziz::boards {
namespace {

// A left click on a list item and the opening of a syllable append what they enter or open to the
// trace line while the sentence key's font is blue, as the form has it.
bool Tracing(Panel& panel) { return panel[role::kSentenceKey].FontColor() == clBlue; }

constexpr const char* kMissing = "不存在";

// The file of the syllable an item names: "bb" + initial + the item's pinyin + ".txt"; the
// vowels a, o and e stand for no initial.
std::string SyllableFile(const std::string& initial, const std::string& item) {
  // With initial "b" and item "八a" the name is "bba.txt"; with initial "a" and item "爱ai" it is
  // "bbai.txt", because the vowel is already part of the pinyin.
  const bool noInitial = initial == "a" || initial == "o" || initial == "e";
  return "bb" + (noInitial ? std::string() : initial) + text::From(item, 3) + ".txt";
}

// Entered and committed; nothing while the clipboard capture is at work.
void EnterFromList(Panel& panel, const std::string& entered, bool trace) {
  if (library::CaptureBusy(panel)) return;
  if (trace) panel.Trace(entered);
  Enter(panel, entered);
}

}  // namespace

void ListMouseDown(Panel& panel, Control& list, const EventArgs& args) {
  const int index = list.ItemIndex();
  if (index < 0 || index >= static_cast<int>(list.Items().size())) return;
  const std::string item = list.Items()[static_cast<std::size_t>(index)];
  if (item.empty()) return;
  grid::SetSyllableFile(panel, SyllableFile(grid::CurrentInitial(panel), item));
  const std::string& syllableFile = grid::SyllableFile(panel);
  const ListKind kind = KindOf(list);
  const bool left = args.button == MouseButton::Left;

  if (kind == ListKind::Digits) {
    EnterFromList(panel, CharacterAt(item, left ? 1 : 2), false);
    return;
  }
  // A lone character without a syllable file enters itself, whichever the button.
  if (kind == ListKind::Characters && item.size() < 3 && !panel.desktop.files.Exists(syllableFile)) {
    EnterFromList(panel, LeadingPair(item), false);
    return;
  }
  if (left) {
    EnterFromList(panel, kind == ListKind::Letters ? CharacterAt(item, 1) : LeadingPair(item), Tracing(panel));
    return;
  }
  if (kind == ListKind::Letters) {
    const std::string upper = CharacterAt(item, 2);
    panel.Trace(upper);
    EnterFromList(panel, upper, false);
    return;
  }
  OpenSyllable(panel, list, item);
}

// Only the first item counts, and an empty list falls through to Characters.
ListKind KindOf(const Control& list) {
  const std::string first = list.Items().empty() ? std::string() : list.Items().front();
  if (first == "aA" || first == "nN") return ListKind::Letters;
  if (first == "1!") return ListKind::Digits;
  return ListKind::Characters;
}

void HoverSelect(Control& list, int y, int rowStep) {
  const int count = static_cast<int>(list.Items().size());
  // With a step of 17 and five items, y = 40 gives row 2, and y = 90 gives row 5, which equals
  // count and clears the selection. A negative y clamps to row 0; an empty list always ends at -1.
  const int row = std::clamp(y / rowStep, 0, count);
  list.SetItemIndex(row == count ? -1 : row);
}

void OpenSyllable(Panel& panel, Control& list, const std::string& item) {
  std::array<std::string, kListPageBufferSize>& buffer = StateOf(panel).ListPageBuffer;
  if (Tracing(panel)) panel.Trace(text::From(item, 3));

  // The list clicked goes last among the first three, so the first page lands beside it.
  Control& first = panel[role::kUserLists[0]];
  Control& second = panel[role::kUserLists[1]];
  Control& third = panel[role::kUserLists[2]];
  std::array<Control*, 3> order = {&grid::UserList(panel, 0), &grid::UserList(panel, 1), &grid::UserList(panel, 2)};
  if (&list == &first) order = {&second, &third, &list};
  if (&list == &second) order = {&first, &third, &list};
  auto applyOrder = [&] { grid::OrderFirstUserLists(panel, order); };
  FileService& files = panel.desktop.files;
  const std::string syllableFile = grid::SyllableFile(panel);
  if (!files.Exists(syllableFile)) {
    applyOrder();
    panel[role::kTraceLine].SetText(syllableFile + kMissing);
    grid::SetLevel(panel, std::max(0, grid::Level(panel) - 1));
    return;
  }
  // Read before anything changes: a file that cannot be read leaves every list as it was.
  std::vector<std::string> lines = files.LoadLines(syllableFile);
  applyOrder();
  const std::size_t n = lines.size();
  for (std::size_t k = 0; k < buffer.size(); ++k) buffer[k] = k < n ? lines[k] : std::string();
  grid::UserList(panel, 0).SetItems(std::move(lines));

  if (n > kPageRows) {
    const std::size_t pages = std::min<std::size_t>(n / kPageRows + 1, kMaxPages);
    for (std::size_t p = 0; p < pages; ++p) {
      std::vector<std::string> page(kPageRows);
      for (std::size_t r = 0; r < kPageRows; ++r) {
        const std::size_t k = p * kPageRows + r;
        if (k < buffer.size()) page[r] = buffer[k];
      }
      grid::UserList(panel, static_cast<int>(p)).SetItems(std::move(page));
    }
    grid::OrderFirstUserLists(panel, {&first, &second, &third});
  }
  output::ActivateTarget(panel);
}

void ReloadUserLists(Panel& panel) { grid::ReloadUserLists(panel); }

void RegisterLetterListHandlers(HandlerTable& table) {
  table.Add("ListBox3MouseDown", "boards::ListMouseDown",
            [](Panel& panel, Control& list, EventArgs& args) { ListMouseDown(panel, list, args); });
  table.Add("ListB3MouseMove", "boards::HoverSelect",
            [](Panel&, Control& list, EventArgs& args) { HoverSelect(list, args.y, kLetterRowStep); });
  table.Add("ListBox8MouseMove", "boards::HoverSelect",
            [](Panel&, Control& list, EventArgs& args) { HoverSelect(list, args.y, kLetterRowStep); });
  table.Add("l1MouseMove", "boards::HoverSelect",
            [](Panel&, Control& list, EventArgs& args) { HoverSelect(list, args.y, kUserListRowStep); });
  table.Add("Panel58Click", "boards::ReloadUserLists", [](Panel& panel, Control&, EventArgs&) { ReloadUserLists(panel); });
}

}  // namespace ziziz::boards
