#include "boards/letter_lists.h"

#include <algorithm>
#include <array>
#include <vector>

#include "boards/entry.h"
#include "boards/roles.h"
#include "output/commit.h"
#include "text/gbk.h"
#include "boards/state.h"
#include "grid/state.h"
#include "library/state.h"

namespace ziziz::boards {
namespace {

constexpr const char* kMissing = "不存在";

bool Tracing(Panel& panel) { return panel[kSentenceKey].FontColor() == clBlue; }

// The file of the syllable an item names: "bb" + initial + the item's pinyin + ".txt"; the
// vowels a, o and e stand for no initial.
std::string SyllableFile(const std::string& initial, const std::string& item) {
  const bool noInitial = initial == "a" || initial == "o" || initial == "e";
  return "bb" + (noInitial ? std::string() : initial) + text::From(item, 3) + ".txt";
}

// Clipboard, OutputText and commit; nothing while the clipboard capture is at work.
void EnterFromList(Panel& panel, const std::string& entered, bool trace) {
  if (library::CaptureOf(panel).ClipboardCaptureBusy == 1) return;
  output::PutOnClipboard(panel, entered);
  if (trace) panel.Trace(entered);
  Enter(panel, entered);
}

void ListBox3MouseDown(Panel& panel, Control& list, EventArgs& args) {
  const int index = list.ItemIndex();
  if (index < 0 || index >= static_cast<int>(list.Items().size())) return;
  const std::string item = list.Items()[static_cast<std::size_t>(index)];
  if (item.empty()) return;
  grid::StateOf(panel).SyllableFileName = SyllableFile(grid::StateOf(panel).CurrentInitial, item);
  const ListKind kind = KindOf(list);
  const bool left = args.button == MouseButton::Left;

  if (kind == ListKind::Digits) {
    EnterFromList(panel, CharacterAt(item, left ? 1 : 2), false);
    return;
  }
  // A lone character without a syllable file enters itself, whichever the button.
  if (kind == ListKind::Characters && item.size() < 3 && !panel.desktop.files.Exists(grid::StateOf(panel).SyllableFileName)) {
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

void HoverStep(Panel&, Control& list, EventArgs& args, int step) { HoverSelect(list, args.y, step); }

}  // namespace

ListKind KindOf(const Control& list) {
  const std::string first = list.Items().empty() ? std::string() : list.Items().front();
  if (first == "aA" || first == "nN") return ListKind::Letters;
  if (first == "1!") return ListKind::Digits;
  return ListKind::Characters;
}

void HoverSelect(Control& list, int y, int rowStep) {
  const int count = static_cast<int>(list.Items().size());
  const int row = std::clamp(y / rowStep, 0, count);
  list.SetItemIndex(row == count ? -1 : row);
}

void OpenSyllable(Panel& panel, Control& list, const std::string& item) {
  if (Tracing(panel)) panel.Trace(text::From(item, 3));

  // The list clicked goes last among the first three, so the first page lands beside it.
  std::array<Control*, 3> order = {grid::StateOf(panel).UserLists[0], grid::StateOf(panel).UserLists[1], grid::StateOf(panel).UserLists[2]};
  if (list.Name() == kFirstUserList) order = {&panel[kSecondUserList], &panel[kThirdUserList], &list};
  if (list.Name() == kSecondUserList) order = {&panel[kFirstUserList], &panel[kThirdUserList], &list};
  auto applyOrder = [&] { std::copy(order.begin(), order.end(), grid::StateOf(panel).UserLists.begin()); };

  FileService& files = panel.desktop.files;
  if (!files.Exists(grid::StateOf(panel).SyllableFileName)) {
    applyOrder();
    panel[kTraceLine].SetText(grid::StateOf(panel).SyllableFileName + kMissing);
    grid::StateOf(panel).Level = std::max(0, grid::StateOf(panel).Level - 1);
    return;
  }
  // Read before anything changes: a file that cannot be read leaves every list as it was.
  std::vector<std::string> lines = files.LoadLines(grid::StateOf(panel).SyllableFileName);
  applyOrder();
  const std::size_t n = lines.size();
  for (std::size_t k = 0; k < boards::StateOf(panel).ListPageBuffer.size(); ++k) boards::StateOf(panel).ListPageBuffer[k] = k < n ? lines[k] : std::string();
  grid::StateOf(panel).UserLists[0]->SetItems(std::move(lines));

  if (n > kPageRows) {
    const std::size_t pages = std::min<std::size_t>(n / kPageRows + 1, kMaxPages);
    for (std::size_t p = 0; p < pages; ++p) {
      std::vector<std::string> page(kPageRows);
      for (std::size_t r = 0; r < kPageRows; ++r) {
        const std::size_t k = p * kPageRows + r;
        if (k < boards::StateOf(panel).ListPageBuffer.size()) page[r] = boards::StateOf(panel).ListPageBuffer[k];
      }
      grid::StateOf(panel).UserLists[p]->SetItems(std::move(page));
    }
    grid::StateOf(panel).UserLists[0] = &panel[kFirstUserList];
    grid::StateOf(panel).UserLists[1] = &panel[kSecondUserList];
    grid::StateOf(panel).UserLists[2] = &panel[kThirdUserList];
  }
  output::ActivateTarget(panel);
}

void ReloadUserLists(Panel& panel) {
  std::array<std::vector<std::string>, grid::kUserListCount> lines;
  for (int k = 0; k < grid::kUserListCount; ++k) lines[k] = panel.desktop.files.LoadLines(grid::StateOf(panel).UserFileNames[k]);
  for (int k = 0; k < grid::kUserListCount; ++k) grid::StateOf(panel).UserLists[k]->SetItems(std::move(lines[k]));
}

void RegisterLetterListHandlers(HandlerTable& table) {
  table.Add("ListBox3MouseDown", ListBox3MouseDown);
  table.Add("ListB3MouseMove", [](Panel& p, Control& c, EventArgs& a) { HoverStep(p, c, a, kLetterRowStep); });
  table.Add("ListBox8MouseMove", [](Panel& p, Control& c, EventArgs& a) { HoverStep(p, c, a, kLetterRowStep); });
  table.Add("l1MouseMove", [](Panel& p, Control& c, EventArgs& a) { HoverStep(p, c, a, kUserListRowStep); });
  table.Add("Panel58Click", [](Panel& p, Control&, EventArgs&) { ReloadUserLists(p); });
}

}  // namespace ziziz::boards
