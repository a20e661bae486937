// One control of the panel form: its designed values and the properties handlers change at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/events.h"

namespace ziziz {

// Colours are stored the way the form designer stores them: 0x00BBGGRR, with
// the system colours as 0x80000000 + index.
using Color = std::uint32_t;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clBtnFace = 0x8000000F;
inline constexpr Color clWindowText = 0x80000008;
inline constexpr Color clWindow = 0x80000005;
constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

enum class Kind {
  Form, Panel, Label, Image, Memo, Edit, Button, CheckBox, RadioButton, ListBox, DataGrid,
  MoviePlayer, Timer, TrayIcon, PopupMenu, MenuItem, ImageList, DataSource, Query
};

// Controls with a window of their own; labels and images are painted by their parent,
// the components (timers, menus, queries ...) have no place on screen at all.
bool IsWindowed(Kind kind);
bool IsComponent(Kind kind);
const char* KindName(Kind kind);

enum class EventKind {
  Click, DblClick, Change, Enter, ColEnter, EditButtonClick, MouseDown, MouseMove, KeyPress,
  KeyDown, Timer, CellClick, TitleClick, FilterRecord, Close, Create, Activate, LButtonDown
};
inline constexpr std::size_t kEventKinds = static_cast<std::size_t>(EventKind::LButtonDown) + 1;
const char* EventKindName(EventKind kind);

struct Binding {
  EventKind event;
  std::string handler;  // method name of the panel form, e.g. "l1MouseDown"
};

enum class Cursor { Default, HandPoint, Drag };
enum class Border { None, Single, Bevel3D };  // edit/list borders; panels use Bevel below
enum class Bevel { Raised, Lowered, Flat, None };

struct Font {
  std::string face;      // empty: the parent's font
  int height = 0;        // character height in pixels
  bool bold = false;
  Color color = clWindowText;
};

struct Place {
  int left = 0, top = 0, width = 0, height = 0;
};

// The designed state of a control, as the form resource holds it.
struct ControlDesign {
  int order = 0;  // creation order in the form; 0 for the form and for components listed after the controls
  std::string name;
  Kind kind = Kind::Panel;
  std::string parent;  // form name "mipForm1" or a control name
  Place place;
  std::string text;  // caption for panels, labels, buttons, boxes; text for edits and memos
  std::vector<std::string> items;
  std::string hint;  // empty: no tooltip
  Font font;
  Color background = clBtnFace;
  bool transparent = false;
  bool autoSize = false;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  bool multiSelect = false;
  bool scrollBars = false;
  int itemHeight = 0;
  int interval = 0;  // timers, tray animation
  Cursor cursor = Cursor::Default;
  Border border = Border::None;
  Bevel outerBevel = Bevel::Raised;  // panels
  std::vector<Binding> events;
};

class Form;

enum class Property { Text, Items, FontColor, Background, Visible, Enabled, Checked, ItemIndex, Selection, Picture, Hint, Rows };

// The rows a data grid shows, with the current row; the grid reads them, the data set owns them.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int RowCount() = 0;
  virtual std::string RowText(int row) = 0;  // "" outside 0 .. RowCount() - 1
  // The text of the row's end cell, at the row's right end (column 1 of a cell click); "" none.
  virtual std::string RowEnd(int /*row*/) { return {}; }
  virtual int CurrentRow() = 0;              // -1 when there are no rows
  virtual void SetCurrentRow(int row) = 0;   // clamped to the rows
  // Deletes the current row from the data; false when there is none.
  virtual bool DeleteCurrentRow() = 0;
};

// A control at run time. Handlers change it only through the setters, so that
// every change reaches the form's observers (the Windows view mirrors them).
class Control {
 public:
  // index: the control's place in its form's creation order (Form::Controls()).
  Control(Form& owner, ControlDesign design, std::size_t index);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const ControlDesign& Design() const { return design_; }
  const std::string& Name() const { return design_.name; }
  Kind GetKind() const { return design_.kind; }
  std::size_t Index() const { return index_; }

  const std::string& Text() const { return text_; }
  const std::vector<std::string>& Items() const { return items_; }
  Color FontColor() const { return fontColor_; }
  Color Background() const { return background_; }
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  bool Checked() const { return checked_; }
  int ItemIndex() const { return itemIndex_; }  // the focus frame of a list; -1 for none
  const std::vector<bool>& Selected() const { return selected_; }
  const std::string& Picture() const { return picture_; }  // file an image shows
  const std::string& Hint() const { return hint_; }        // tooltip; "" for none

  void SetText(std::string text);
  void SetItems(std::vector<std::string> items);
  void InsertItem(std::size_t index, std::string item);  // throws ListIndexError past the end
  void DeleteItem(std::size_t index);                      // throws ListIndexError
  const std::string& Item(std::size_t index) const;        // throws ListIndexError
  void SetFontColor(Color color);
  void SetBackground(Color color);
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  // A radio button checked unchecks the other radio buttons of its parent.
  void SetChecked(bool checked);
  void SetItemIndex(int index);
  void SetSelected(std::size_t index, bool selected);
  void SetPicture(std::string file);
  void SetHint(std::string hint);
  // Data grids: the data set whose rows the grid shows (null: none), and the report that its
  // rows or its current row changed.
  void SetRows(RowSource* rows);
  RowSource* Rows() const { return rows_; }
  void RowsChanged() { Changed(Property::Rows); }

  // What the control itself does with a user's event, before its handler runs, wherever the event
  // comes from (the window, a dwell or scan pick, a test): a box's click checks it (a check box
  // turns over, a radio button is checked); a list's left press selects the item under the pointer
  // (with Ctrl it turns over, with Shift the range from the last press, in a multi-select list) and
  // makes it the focus item; a grid's cell click makes its row current; an edit's change takes the
  // text the user left in it; a grid's arrow, page, Home and End keys move its current row (the key
  // then is used: set to 0).
  void TakeEvent(EventKind event, const EventArgs& args);

 private:
  void Changed(Property property);
  void PressItem(int index, unsigned shiftState);
  bool GridKey(int key, int page);

  Form& owner_;
  ControlDesign design_;
  std::size_t index_;
  std::string text_;
  std::vector<std::string> items_;
  Color fontColor_;
  Color background_;
  bool visible_;
  bool enabled_;
  bool checked_;
  int itemIndex_ = -1;
  std::vector<bool> selected_;
  int anchor_ = -1;  // lists: where a shift-press range starts
  std::string picture_;
  std::string hint_;
  RowSource* rows_ = nullptr;
};

}  // namespace ziziz
