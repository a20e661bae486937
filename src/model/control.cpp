#include "model/control.h"

#include <algorithm>
#include <utility>

#include "platform/errors.h"
#include "model/form.h"

namespace ziziz {

bool IsComponent(Kind kind) {
  switch (kind) {
    case Kind::Timer: case Kind::TrayIcon: case Kind::PopupMenu: case Kind::MenuItem:
    case Kind::ImageList: case Kind::DataSource: case Kind::Query:
      return true;
    default:
      return false;
  }
}

bool IsWindowed(Kind kind) {
  // Works by exclusion: a kind added to the enum counts as windowed until it is listed here or in
  // IsComponent.
  return !IsComponent(kind) && kind != Kind::Label && kind != Kind::Image;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Form: return "form";
    case Kind::Panel: return "panel";
    case Kind::Label: return "label";
    case Kind::Image: return "image";
    case Kind::Memo: return "memo";
    case Kind::Edit: return "edit";
    case Kind::Button: return "button";
    case Kind::CheckBox: return "check box";
    case Kind::RadioButton: return "radio button";
    case Kind::ListBox: return "list box";
    case Kind::DataGrid: return "data grid";
    case Kind::MoviePlayer: return "movie player control";
    case Kind::Timer: return "timer";
    case Kind::TrayIcon: return "tray icon";
    case Kind::PopupMenu: return "popup menu";
    case Kind::MenuItem: return "menu item";
    case Kind::ImageList: return "image list";
    case Kind::DataSource: return "data source";
    case Kind::Query: return "query";
  }
  // Reached only by a value outside the enumerators, as each of them has a case above.
  return "?";
}

const char* EventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::Click: return "Click";
    case EventKind::DblClick: return "DblClick";
    case EventKind::Change: return "Change";
    case EventKind::Enter: return "Enter";
    case EventKind::ColEnter: return "ColEnter";
    case EventKind::EditButtonClick: return "EditButtonClick";
    case EventKind::MouseDown: return "MouseDown";
    case EventKind::MouseMove: return "MouseMove";
    case EventKind::KeyPress: return "KeyPress";
    case EventKind::KeyDown: return "KeyDown";
    case EventKind::Timer: return "Timer";
    case EventKind::CellClick: return "CellClick";
    case EventKind::TitleClick: return "TitleClick";
    case EventKind::FilterRecord: return "FilterRecord";
    case EventKind::Close: return "Close";
    case EventKind::Create: return "Create";
    case EventKind::Activate: return "Activate";
    case EventKind::LButtonDown: return "LButtonDown";
  }
  return "?";
}

Control::Control(Form& owner, ControlDesign design, std::size_t index)
    : owner_(owner),
      design_(std::move(design)),
      index_(index),
      text_(design_.text),
      items_(design_.items),
      fontColor_(design_.font.color),
      background_(design_.background),
      visible_(design_.visible),
      enabled_(design_.enabled),
      checked_(design_.checked),
      selected_(items_.size(), false),
      hint_(design_.hint) {}

void Control::Changed(Property property) { owner_.Notify(*this, property); }

void Control::SetText(std::string text) {
  // Also ends a loop: an observer that writes the same text back while being told of the change
  // stops here.
  if (text == text_) return;
  text_ = std::move(text);
  Changed(Property::Text);
}

void Control::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // New items start unselected, even where an old item had the same text.
  selected_.assign(items_.size(), false);
  // The focus index survives if it still fits: with index 2, a new list of three keeps it and a
  // list of two resets it to -1. The cast keeps the comparison signed; unsigned, -1 would become a
  // huge number.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Changed(Property::Items);
}

void Control::InsertItem(std::size_t index, std::string item) {
  // An index equal to the size is allowed and appends: with three items, 3 adds at the end and 4
  // throws. The check comes before any change, so a throw leaves the list as it was.
  if (index > items_.size()) throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  selected_.insert(selected_.begin() + static_cast<std::ptrdiff_t>(index), false);
  Changed(Property::Items);
}

void Control::DeleteItem(std::size_t index) {
  if (index >= items_.size()) throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(index));
  // When the index falls off the end it moves to the new last item: index 2 of three items becomes
  // 1 after a deletion. Deleting the sole item gives 0 - 1 = -1, which means none.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = static_cast<int>(items_.size()) - 1;
  Changed(Property::Items);
}

const std::string& Control::Item(std::size_t index) const {
  if (index >= items_.size()) throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[index];
}

void Control::SetFontColor(Color color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  Changed(Property::FontColor);
}

void Control::SetBackground(Color color) {
  if (color == background_) return;
  background_ = color;
  Changed(Property::Background);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(Property::Visible);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Property::Enabled);
}

void Control::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(Property::Checked);
  if (checked && design_.kind == Kind::RadioButton) owner_.UncheckOtherRadios(*this);
}

void Control::SetItemIndex(int index) {
  // Out-of-range values mean no item rather than an error: with three items, both 3 and -5 become
  // -1. This is done before the comparison below, so such a call on a list without a focused item
  // reports nothing.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(Property::ItemIndex);
}

void Control::SetSelected(std::size_t index, bool selected) {
  // Unlike SetItemIndex, a bad index throws here. selected_ has one flag per item, so its size is
  // the item count.
  if (index >= selected_.size()) throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
  if (selected_[index] == selected) return;
  selected_[index] = selected;
  Changed(Property::Selection);
}

void Control::SetPicture(std::string file) {
  // No comparison with the old name, so setting the same file again still reports a change.
  picture_ = std::move(file);
  Changed(Property::Picture);
}

void Control::SetHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  Changed(Property::Hint);
}

void Control::SetRows(RowSource* rows) {
  // The pointer is borrowed and never deleted here, so the source must outlive its use by this
  // control or be replaced with null first.
  rows_ = rows;
  Changed(Property::Rows);
}

namespace {

// The keys a grid moves its current row with.
constexpr int kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kUp = 0x26, kDown = 0x28;

}  // namespace

void Control::TakeEvent(EventKind event, const EventArgs& args) {
  switch (design_.kind) {
    case Kind::CheckBox:
      if (event == EventKind::Click) SetChecked(!checked_);
      break;
    case Kind::RadioButton:
      if (event == EventKind::Click) SetChecked(true);
      break;
    case Kind::ListBox: {
      // A double click's second press selects once: by its DblClick, not by the MouseDown after it.
      const bool press = event == EventKind::DblClick || (event == EventKind::MouseDown && !(args.shift & shift::Double));
      if (press && args.button == MouseButton::Left) PressItem(args.row, args.shift);
      break;
    }
    case Kind::DataGrid:
      if (event == EventKind::CellClick && rows_ && args.row >= 0 && args.row < rows_->RowCount())
        rows_->SetCurrentRow(args.row);
      if (event == EventKind::KeyDown && args.virtualKey && GridKey(*args.virtualKey, args.page)) *args.virtualKey = 0;
      break;
    case Kind::Edit:
    case Kind::Memo:
      if (event == EventKind::Change && args.text) SetText(*args.text);
      break;
    default:
      break;
  }
}

void Control::PressItem(int index, unsigned shiftState) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  if (design_.multiSelect) {
    const std::size_t count = items_.size();
    if ((shiftState & shift::Ctrl) != 0) {
      SetSelected(static_cast<std::size_t>(index), !selected_[static_cast<std::size_t>(index)]);
      anchor_ = index;
    } else if ((shiftState & shift::Shift) != 0 && anchor_ >= 0) {
      const int low = std::min(anchor_, index), high = std::max(anchor_, index);
      for (std::size_t i = 0; i < count; ++i) SetSelected(i, static_cast<int>(i) >= low && static_cast<int>(i) <= high);
    } else {
      for (std::size_t i = 0; i < count; ++i) SetSelected(i, static_cast<int>(i) == index);
      anchor_ = index;
    }
  }
  SetItemIndex(index);
}

bool Control::GridKey(int key, int page) {
  if (!rows_) return false;
  const int current = rows_->CurrentRow();
  switch (key) {
    case kUp: rows_->SetCurrentRow(current - 1); return true;
    case kDown: rows_->SetCurrentRow(current + 1); return true;
    case kPageUp: rows_->SetCurrentRow(current - page); return true;
    case kPageDown: rows_->SetCurrentRow(current + page); return true;
    case kHome: rows_->SetCurrentRow(0); return true;
    case kEnd: rows_->SetCurrentRow(rows_->RowCount() - 1); return true;
    default: return false;
  }
}

}  // namespace ziziz
