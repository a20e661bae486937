// The panel form, row by row: the same columns as the layout tables (#, name, kind, place, size,
// caption, hint, look, events). Parent is Panel53 unless a row says otherwise. Places are relative
// to the parent. Rows run in creation order; a comment names the group of the layout a run of rows
// belongs to, so groups whose creation numbers interleave appear more than once.
#include "layout/layout.h"

#include "layout/help_text.h"

#include <string>
#include <utility>
#include <vector>

namespace ziziz {
namespace {

using enum EventKind;
// The root of the tree: its own row has an empty parent, and the other rows lead up to it through
// their parent names. The link is plain text, so a misspelt parent still compiles. Using these
// constants for a panel's own row and for its children keeps the two in step when a name changes.
constexpr const char* kForm = "mipForm1";
// This panel sits at (0, 2) on the form, so a child's place becomes form coordinates by adding 2
// to y: key l1 at (13, 97) stands at (13, 99). It is 672 wide while the form is 469, which leaves
// room on its right for controls out of view, such as ListBox9 at x 614.
constexpr const char* kBack = "Panel53";
// Its children count from the panel's corner at (220, 203) on the background: Label12 at (44, 26)
// stands at (264, 229) there. Moving the panel moves the whole block except the yellow Panel4
// above it, which is a child of the background.
constexpr const char* kEditBlock = "Panel10";
// The board starts at x 16 and is 201 wide, so its right edge at 217 stops 3 short of the editing
// block at 220. Widening it means moving the block too, or the two overlap.
constexpr const char* kSymbols = "Panel48";
// Only CheckBox1, CheckBox2 and Button6 are children of this panel. The Ctrl, Shift, Tab, help and
// Wubi keys of the column are children of the background: Panel44 at (331, 148) lies within this
// panel's span of x 328 to 417 and y 98 to 195. Moving the panel leaves those five behind, and
// they need order numbers above its 77 to lie on top of it.
constexpr const char* kModes = "Panel60";
constexpr const char* kBanner = "Panel2";
// Holds the lists ListB0, ListB1 and ListB2. The panel is placed at x 686, to the right of the 469
// wide form, so it stays out of view without a visible flag; a wider form or a smaller x would
// bring it into sight.
constexpr const char* kUserLists = "Panel58";
constexpr const char* kMenu = "PopupMenu1";

// Shared by the grid keys and by Image2 and Image3, which bind the same l1MouseDown. It describes
// KeyMouseDown in pinyin and Wubi mode; in English mode that handler passes the click to
// EnterLetter instead.
constexpr const char* kKeyHint = "鼠标左键输入汉字,右键查询";
// List gives this text to each list it builds, whatever the list holds, so it speaks of characters
// and letters at once. The list boxes written out as full rows (ListBox1, ListBox2, ListBox3) do
// not get it.
constexpr const char* kListHint = "鼠标左键输入汉字(小写字母),右键查询(大写字母)";
// Used by the page marks Panel5, Panel8 and Panel9, all created invisible. Their press runs
// Label1MouseDown, which only leaves Enter pending. The △▲ labels the text speaks of are Label3,
// Label5 and Label8, and those bind Label5MouseDown, which shows the top level.
constexpr const char* kPageHint = "页数指示，最多6个页；多于3个，点击[△▲]翻一下再选择";

// Fonts shared by several rows. Colour clWindowText unless named.
const Font kKeyFont{"宋体", 16, true, clRed};  // grid keys: red in the form, silver after start-up
// Default font of Tip, smaller than the keys' 16, as a tip of four letters such as "iang" shares a
// label 28 wide. Only tip9 passes a font of its own.
const Font kTipFont{"MS Sans Serif", 11, true, clLime};
// Serves the arrows and also the one-character keys 上, 下, 头 and 尾, both under the text window and
// in the editing block, so a change here shows in both. Their labels are 11 to 16 high, so the
// font is already as tall as the highest of them.
const Font kArrow16{"MS Sans Serif", 16, true, clLime};
// For the stars ★ and ☆ of Label9, Label19 and Label42. The ※ of Label25 is not covered, as its
// row carries its own font.
const Font kArrow13{"MS Sans Serif", 13, true, clLime};
// For 重复 and 撤消 on the background, whose labels are 32 and 33 wide: two characters of 16 need 32,
// so a larger size would no longer fit.
const Font kWord16{"华文中宋", 16, false, clLime};
// For the word keys of the editing block. Label26 there and Label35 on the background both show 撤消
// and both run Label26Click, but take their fonts from different constants, so a new look for the
// pair needs both changed.
const Font kWord13{"华文中宋", 13, true, clLime};
// For Ctrl, Shift and Tab. The keys 五笔 and ?帮助 in the same column have fonts of their own, so a
// change here reaches three of the five.
const Font kModeKey{"宋体", 13, true, clBlue};
// No colour is given here or in the next two, so they take the Font default. Most ASCII pairs of
// the symbol board use this one.
const Font kSerif{"MS Serif", 16, true};
// For the wide pairs such as 《》 and →←, and for a few ASCII ones such as ">.". Panel33 with "。、"
// is the exception among the wide pairs: it has the same family at 14.
const Font kLishu{"隶书", 16, true};
// Same family and size as kKeyFont but without its red; only "<," and "&7" use it. Merging the two
// constants would turn these symbol keys red.
const Font kSong16{"宋体", 16, true};

// Key of the 27-key grid: transparent label with hand-point cursor.
ControlDesign Key(int order, const char* name, Place place, const char* caption) {
  // The two handlers serve all 27 keys, under the names RegisterMouseHandlers adds, and tell the
  // keys apart by the sender they get. KeyMouseDown reads a caption as the key letter followed by
  // the character, so each caption must keep that form. The letters here do not follow kKeyOrder:
  // l1 is "b别" while kKeyOrder[0] is "q".
  return {.order = order, .name = name, .kind = Kind::Label, .parent = kBack, .place = place, .text = caption,
          .hint = kKeyHint, .font = kKeyFont, .transparent = true, .cursor = Cursor::HandPoint,
          .events = {{MouseDown, "l1MouseDown"}, {MouseMove, "l27MouseMove"}}};
}

// Tip under a grid key: transparent label without hint or events.
ControlDesign Tip(int order, const char* name, Place place, const Font& font = kTipFont) {
  // A tip overlaps the lower part of its key: tip0 covers y 111 to 130 and l1 covers y 97 to 127,
  // both from x 13. As both labels are transparent, neither blanks the other's text. The tips are
  // created first, with orders 18 to 44 against 50 to 76. All start with the same text, so their
  // real content has to be set later.
  return {.order = order, .name = name, .kind = Kind::Label, .parent = kBack, .place = place, .text = "iang",
          .font = font, .transparent = true};
}

// Opaque label on clGreen: the small keys under the text window and the editing block's keys.
ControlDesign GreenLabel(int order, const char* name, const char* parent, Place place, const char* caption,
                         const char* hint, const Font& font, std::vector<Binding> events) {
  // The parent is an argument because the same look appears on the form (Label9), on the
  // background and in the editing block. Handler names often differ from the label's own: Label33
  // (重复) and Label12 (粘贴) both bind Label12MouseDown, while Label15 (↓) binds Label33MouseDown.
  // Find a handler by the binding, not by the label's number, and expect a change to it to reach
  // each label that names it.
  return {.order = order, .name = name, .kind = Kind::Label, .parent = parent, .place = place, .text = caption,
          .hint = hint, .font = font, .background = clGreen, .events = std::move(events)};
}

// Raised key of the symbol board, system button face.
ControlDesign SymbolKey(int order, const char* name, Place place, const char* caption, const Font& font,
                        const char* mouseDown) {
  // The handler name is passed in because there are two: Panel17MouseDown for the ASCII pairs and
  // Panel37MouseDown for the five wide pairs such as “”. The two symbols of a caption do not keep
  // one order: "!1" starts with the shifted symbol, "/?" with the plain one.
  return {.order = order, .name = name, .kind = Kind::Panel, .parent = kSymbols, .place = place, .text = caption,
          .font = font, .events = {{MouseDown, mouseDown}}};
}

// A grid of the prediction strip: the phrase grid's look, below the form's client area. It lists five
// rows, and is tall enough for five of 20 pixels: the font that stands in for 宋体 where it is missing
// can be taller than its 13 pixels.
ControlDesign StripGrid(int order, const char* name, int left) {
  return {.order = order, .name = name, .kind = Kind::DataGrid, .parent = kForm, .place = {left, 311, 114, 124},
          .hint = "预测的更多词语：接在词语表第11行之后（→ 开头，点击即接在后面输入；点右端的标点，连同标点一起输入）",
          .font = {"宋体", 13, false, clWhite}, .background = clGray, .visible = false,
          .events = {{CellClick, std::string(name) + "CellClick"}}};
}

// The looks of the letter and user lists, all on clBlack with the list hint.
struct ListLook {
  // The looks below are filled by position, so these fields must keep their order.
  Font font;
  // Height of one line. ListB5 has 5 lines of 18, 90 in all, inside its 96; ListB2 has 24 lines of
  // 16, 384 in all, of which its height of 351 holds 21 whole ones.
  int itemHeight;
  Cursor cursor;
  // A bevel takes its room from the list's own height: in ListBox8 the 7 lines of 19 fill 133 of
  // 138 and leave 5 for both edges.
  Border border;
};
// Used by ListB0, ListB1 and ListB2, the lists on the user panel.
const ListLook L1{{"Arial", 13, true, clRed}, 16, Cursor::Default, Border::None};
// Used by ListB3 and ListB4. A font of 15 in lines of 16 sits tighter than in L3; the 18 lines of
// ListB4 take 288 of its 346.
const ListLook L2{{"MS Serif", 15, true, clRed}, 16, Cursor::Drag, Border::Bevel3D};
// Used by ListB5, ListBox4, ListBox5, ListBox9 and ListBox12, and by ListBox6 in another colour.
// Five lines of 18 fit the heights of 96 and 99 that the short lists have.
const ListLook L3{{"Arial", 15, true, clRed}, 18, Cursor::Drag, Border::Bevel3D};
// Used by ListBox7, ListBox8, ListBox10, ListBox11 and ListBox13. An eighth item in a list 138
// high would need 8 times 19, or 152, so its place must grow with it.
const ListLook L4{{"Arial", 16, true, clRed}, 19, Cursor::Drag, Border::Bevel3D};

// The look is passed by value, so InColor(L3, clAqua) recolours a copy for ListBox6 while the
// other lists of L3 stay red.
ListLook InColor(ListLook look, Color color) {
  look.font.color = color;
  return look;
}

// Items and events are passed by value so that they can be moved into the row. The look is a
// reference because one look serves several lists; a temporary such as the result of InColor lives
// until the call has returned.
ControlDesign List(int order, const char* name, const char* parent, Place place, std::vector<std::string> items,
                   const ListLook& look, std::vector<Binding> events) {
  // No visible flag is set, so the lists kept out of sight depend on their places. ListB3 starts
  // at x 684, beyond the 672 wide background. ListB5 at (422, 193) is inside the form but lies
  // under DBGrid2, which covers x 366 to 466 and y 100 to 307 of the form and is created later.
  // Moving or narrowing that grid would uncover the list.
  return {.order = order, .name = name, .kind = Kind::ListBox, .parent = parent, .place = place,
          .items = std::move(items), .hint = kListHint, .font = look.font, .background = clBlack,
          .itemHeight = look.itemHeight, .cursor = look.cursor, .border = look.border, .events = std::move(events)};
}

// A list of the panel's menu: hidden until its key opens it, large rows for dwell, as many as the
// tray menu's commands need (13 of 16 pixels in the first list) in sight inside the sunken edge,
// without scrolling.
ControlDesign MenuList(int order, const char* name, Place place, const char* mouseDown) {
  ControlDesign list = List(order, name, kBack, place, {}, {{"宋体", 14, true, clWhite}, 16, Cursor::Default, Border::Bevel3D},
                            {{MouseDown, mouseDown}});
  list.hint = "";
  list.background = Rgb(0, 0, 128);
  list.visible = false;
  return list;
}

// Event sets shared by the lists.
std::vector<Binding> AsListB0() { return {{MouseDown, "ListBox3MouseDown"}, {MouseMove, "l1MouseMove"}}; }
// For ListB3, ListB4 and ListBox4; the press is that of AsListB0 and only the move differs.
// Despite its name, ListBox3MouseDown is not bound by the ListBox3 row, which has no events.
std::vector<Binding> AsListB3() { return {{MouseDown, "ListBox3MouseDown"}, {MouseMove, "ListB3MouseMove"}}; }
// For ListBox5, ListBox7, ListBox9 and ListBox12. ListB5 and ListBox6 share this move handler but
// have other presses, so their rows write the bindings out.
std::vector<Binding> AsListBox5() { return {{MouseDown, "ListBox5MouseDown"}, {MouseMove, "ListB3MouseMove"}}; }
// For ListBox8, ListBox10, ListBox11 and ListBox13. Each call of these functions returns a new
// vector, so List can move from it without taking the bindings away from another list.
std::vector<Binding> AsListBox8() { return {{MouseDown, "ListBox5MouseDown"}, {MouseMove, "ListBox8MouseMove"}}; }

// A timer has no window, so its row has no place and its order is 0. Timer1 is the only one
// created disabled; its handler cannot run until code switches it on. The intervals go from 15 for
// OutboxTimer to 250 for SaveTimer, so the work done in OutboxTimerTimer is repeated most often.
ControlDesign TimerComponent(const char* name, int interval, bool enabled, const char* handler) {
  // Kind::Timer says what the row is, EventKind::Timer says when the handler runs; they belong to
  // two enums. The second is written in full here, while the other events go by the short names
  // that using enum allows.
  return {.order = 0, .name = name, .kind = Kind::Timer, .parent = kForm, .enabled = enabled, .interval = interval,
          .events = {{EventKind::Timer, handler}}};
}

// A separator has the caption "-" and an empty event list, as N1, N2 and N3 do; the other items
// each bind one click. All have order 0, so only the sequence of the rows tells the sequence of
// the menu, and a new dwell time or zoom entry belongs next to its neighbours.
ControlDesign MenuItem(const char* name, const char* caption, std::vector<Binding> events) {
  // No check mark is set here, even for entries whose rows speak of one: the mark follows the
  // current setting and has to come from the code that knows it.
  return {.order = 0, .name = name, .kind = Kind::MenuItem, .parent = kMenu, .text = caption,
          .events = std::move(events)};
}

}  // namespace

std::vector<ControlDesign> PanelLayout() {
  return {
      // The window
      {.order = 0, .name = kForm, .kind = Kind::Form, .parent = "", .place = {423, 327, 469, 309},
       .text = "1728", .font = {"楷体_GB2312", 13, false, clWindowText}, .background = clGray,
       .events = {{Create, "FormCreate"}, {Close, "FormClose"}, {Activate, "FormActivate"},
                  {KeyDown, "FormKeyDown"}, {KeyPress, "FormKeyPress"}}},

      // Never seen: on the form beneath the background
      {.order = 4, .name = "Image2", .kind = Kind::Image, .parent = kForm, .place = {72, 246, 36, 36},
       .hint = kKeyHint, .autoSize = true, .cursor = Cursor::HandPoint,
       .events = {{Click, "Panel1Click"}, {MouseDown, "l1MouseDown"}, {MouseMove, "Image25MouseMove"}}},
      {.order = 5, .name = "Image3", .kind = Kind::Image, .parent = kForm, .place = {40, 214, 36, 36},
       .hint = kKeyHint, .autoSize = true, .cursor = Cursor::HandPoint,
       .events = {{Click, "Panel1Click"}, {MouseDown, "l1MouseDown"}, {MouseMove, "Image13MouseMove"}}},
      GreenLabel(6, "Label9", kForm, {38, 8, 20, 15}, "★", "向前删除", kArrow13,
                 {{Click, "Label37Click"}, {MouseMove, "Label38MouseMove"}}),

      // Background
      {.order = 7, .name = kBack, .kind = Kind::Panel, .parent = kForm, .place = {0, 2, 672, 310},
       .hint = "点击?获取帮助", .background = clBlack,
       .events = {{Click, "Panel53Click"}, {MouseDown, "Panel53MouseDown"}}},

      // Strips, paging and indicators
      {.order = 8, .name = "Label1", .kind = Kind::Label, .parent = kBack, .place = {320, 104, 42, 13},
       .text = "Label1", .background = clBlack},
      {.order = 11, .name = "Label5", .kind = Kind::Label, .parent = kBack, .place = {277, 180, 28, 13},
       .text = "△▲", .hint = "回到开始的鼠标输入布局", .font = {"Arial Narrow", 11, true, clLime},
       .transparent = true, .cursor = Cursor::HandPoint, .events = {{MouseDown, "Label5MouseDown"}}},

      // Row of small keys under the text window
      GreenLabel(12, "Label4", kBack, {145, 79, 16, 12}, "→", "向右移动", kArrow16, {{MouseDown, "Label4MouseDown"}}),
      GreenLabel(13, "Label6", kBack, {204, 79, 18, 14}, "↑", "向上移动", kArrow16, {{MouseDown, "Label6MouseDown"}}),
      GreenLabel(14, "Label33", kBack, {234, 76, 32, 21}, "重复", "重复输入刚才内容", kWord16,
                 {{MouseDown, "Label12MouseDown"}}),
      GreenLabel(15, "Label34", kBack, {180, 79, 20, 12}, "上", "上翻一页", kArrow16, {{MouseDown, "Label34MouseDown"}}),
      GreenLabel(16, "Label36", kBack, {122, 79, 20, 11}, "尾", "移动到行尾", kArrow16,
                 {{MouseDown, "Label36MouseDown"}}),
      GreenLabel(17, "Label42", kBack, {34, 79, 17, 15}, "☆", "向后删除", kArrow13, {{MouseDown, "Label42MouseDown"}}),

      // Tip labels: column c at x 13 + 32c; rows at y 111, 151, 191
      Tip(18, "tip0", {13, 111, 28, 19}),
      Tip(19, "tip1", {45, 111, 28, 19}),
      Tip(20, "tip2", {77, 111, 28, 19}),
      Tip(21, "tip3", {109, 111, 28, 19}),
      Tip(22, "tip4", {141, 111, 28, 19}),
      Tip(23, "tip5", {173, 111, 28, 19}),
      Tip(24, "tip6", {205, 111, 28, 19}),
      Tip(25, "tip7", {237, 111, 28, 19}),
      Tip(26, "tip8", {269, 111, 28, 19}),
      Tip(27, "tip9", {301, 111, 28, 27}, {"华文中宋", 13, true, clLime}),
      Tip(28, "tip10", {13, 151, 28, 19}),
      Tip(29, "tip11", {45, 151, 28, 19}),
      Tip(30, "tip12", {77, 151, 28, 19}),
      Tip(31, "tip13", {109, 151, 28, 19}),
      Tip(32, "tip14", {141, 151, 28, 27}),
      Tip(33, "tip15", {173, 151, 28, 19}),
      Tip(34, "tip16", {205, 151, 28, 19}),
      Tip(35, "tip17", {237, 151, 28, 19}),
      Tip(36, "tip18", {269, 151, 28, 19}),
      Tip(37, "tip19", {301, 151, 28, 19}),
      Tip(38, "tip20", {13, 191, 28, 19}),
      Tip(39, "tip21", {45, 191, 28, 19}),
      Tip(40, "tip22", {77, 191, 28, 19}),
      Tip(41, "tip23", {109, 191, 28, 19}),
      Tip(42, "tip24", {141, 191, 28, 19}),
      Tip(43, "tip25", {173, 191, 28, 19}),
      Tip(44, "tip26", {205, 191, 28, 19}),

      // Row of small keys (continued)
      GreenLabel(45, "Label7", kBack, {99, 76, 20, 16}, "头", "移动到行首", kArrow16, {{MouseDown, "Label7MouseDown"}}),
      GreenLabel(46, "Label2", kBack, {85, 77, 18, 14}, "←", "向左移动", kArrow16, {{MouseDown, "Label2MouseDown"}}),

      // Strips, paging and indicators (continued)
      {.order = 47, .name = "Label3", .kind = Kind::Label, .parent = kBack, .place = {256, 125, 65, 8},
       .text = "△▲", .hint = "下一页", .font = {"Arial Narrow", 11, false, clLime}, .background = clGreen,
       .cursor = Cursor::HandPoint, .events = {{MouseDown, "Label5MouseDown"}}},
      {.order = 48, .name = "Label8", .kind = Kind::Label, .parent = kBack, .place = {256, 165, 65, 8},
       .text = "△▲", .hint = "下一页", .font = {"Arial Narrow", 11, true, clLime}, .background = clGreen,
       .cursor = Cursor::HandPoint, .events = {{MouseDown, "Label5MouseDown"}}},

      // Row of small keys (continued)
      GreenLabel(49, "Label35", kBack, {200, 76, 33, 20}, "撤消", "撤消上一个操作", kWord16,
                 {{Click, "Label26Click"}, {MouseDown, "Label35MouseDown"}}),

      // The 27-key grid: middle row, top row, bottom row (in creation order)
      Key(50, "l11", {12, 137, 24, 30}, "g干"),
      Key(51, "l12", {45, 137, 24, 30}, "k快"),
      Key(52, "l13", {77, 137, 25, 30}, "h回"),
      Key(53, "l14", {109, 137, 25, 30}, "j家"),
      Key(54, "l15", {141, 137, 25, 30}, "q请"),
      Key(55, "l16", {172, 137, 24, 30}, "x休"),
      Key(56, "l17", {204, 137, 24, 30}, "z在"),
      Key(57, "l18", {236, 137, 24, 30}, "c村"),
      Key(58, "l19", {269, 137, 24, 30}, "s算"),
      Key(59, "l20", {301, 137, 24, 30}, ";用"),
      Key(60, "l1", {13, 97, 25, 30}, "b别"),
      Key(61, "l2", {44, 97, 25, 30}, "p偏"),
      Key(62, "l3", {77, 97, 24, 30}, "m民"),
      Key(63, "l4", {109, 97, 25, 30}, "f非"),
      Key(64, "l5", {140, 97, 24, 30}, "w王"),
      Key(65, "l6", {173, 97, 24, 30}, "y月"),
      Key(66, "l7", {205, 97, 34, 30}, "d到"),
      Key(67, "l8", {236, 97, 24, 30}, "t头"),
      Key(68, "l9", {269, 97, 24, 30}, "n鸟"),
      Key(69, "l10", {301, 97, 25, 30}, "l良"),
      Key(70, "l21", {13, 177, 24, 30}, "i只"),
      Key(71, "l22", {45, 177, 25, 30}, "u出"),
      Key(72, "l23", {76, 177, 24, 30}, "v生"),
      Key(73, "l24", {109, 177, 24, 30}, "r人"),
      Key(74, "l25", {141, 177, 25, 30}, "a阿"),
      Key(75, "l26", {172, 177, 24, 30}, "o我"),
      Key(76, "l27", {204, 177, 24, 30}, "e鹅"),

      // Mode column
      {.order = 77, .name = kModes, .kind = Kind::Panel, .parent = kBack, .place = {328, 98, 89, 97},
       .background = clGray},
      {.order = 78, .name = "CheckBox1", .kind = Kind::CheckBox, .parent = kModes, .place = {9, 22, 73, 20},
       .text = "粘贴板", .hint = "选中后可以带词组句子功能，输入缓冲到输入窗口；不选可直接输入到外部编辑器",
       .font = {"宋体", 14, true, clWhite}, .background = clGray, .visible = false, .checked = true,
       .events = {{Click, "CheckBox1Click"}}},
      {.order = 79, .name = "CheckBox2", .kind = Kind::CheckBox, .parent = kModes, .place = {9, 31, 70, 13},
       .text = "外部", .hint = "选择后才能将输入内容可以输出到外部编辑器；不选择用于编辑词库、句子库的管理维护",
       .font = {"宋体", 14, true, clYellow}, .background = clGray, .checked = true,
       .events = {{Click, "CheckBox2Click"}}},
      {.order = 80, .name = "Button6", .kind = Kind::Button, .parent = kModes, .place = {48, 96, 75, 25},
       .text = "Button6", .visible = false, .events = {{Click, "Button6Click"}}},

      // Banner: lowered outer bevel, spaced inner bevel
      {.order = 81, .name = kBanner, .kind = Kind::Panel, .parent = kBack, .place = {424, 247, 137, 63},
       .font = {"宋体", 15, true, clLime}, .background = clGreen, .outerBevel = Bevel::Lowered,
       .events = {{Click, "Panel2Click"}}},
      {.order = 82, .name = "Label43", .kind = Kind::Label, .parent = kBanner, .place = {8, 40, 92, 19},
       .font = {"宋体", 19, true, clYellow}},
      {.order = 83, .name = "ShockwaveFlash1", .kind = Kind::MoviePlayer, .parent = kBanner,
       .place = {3, 3, 129, 58}},

      // Never seen: letter lists 3 to 5
      List(86, "ListB3", kBack, {684, 9, 27, 346},
           {"aA", "bB", "cC", "dD", "eE", "fF", "gG", "hH", "iI", "jJ", "kK", "lL", "mM", "<>", "/?"}, L2, AsListB3()),
      List(87, "ListB4", kBack, {729, -71, 27, 346},
           {"nN", "oO", "pP", "qQ", "rR", "sS", "tT", "uU", "vV", "wW", "xX", "yY", "zZ", "[{", "]}", "=_", "22", "33"},
           L2, AsListB3()),
      List(88, "ListB5", kBack, {422, 193, 27, 96}, {"1!", "2@", "3#", "4$", "5%"}, L3,
           {{MouseDown, "ListBox1MouseDown"}, {MouseMove, "ListB3MouseMove"}}),
      {.order = 89, .name = "Panel1", .kind = Kind::Panel, .parent = kBack, .place = {8, 236, 33, 22}, .text = "※",
       .font = {"Arial", 16, true, clWhite}, .background = Rgb(228, 82, 12), .visible = false,
       .border = Border::Single, .outerBevel = Bevel::None, .events = {{Click, "Panel1Click"}}},

      // Row of small keys (continued)
      {.order = 90, .name = "Panel28", .kind = Kind::Panel, .parent = kBack, .place = {55, 79, 17, 14}, .text = "  ",
       .hint = "空格键", .font = {"宋体", 15, true, clBlue}, .background = clSilver, .border = Border::Single},

      // Mode column (continued)
      {.order = 91, .name = "Panel44", .kind = Kind::Panel, .parent = kBack, .place = {331, 148, 36, 17},
       .text = "Ctrl", .hint = "模拟ctrl", .font = kModeKey, .background = clSilver,
       .events = {{Click, "Panel44Click"}, {MouseDown, "Panel44MouseDown"}}},
      {.order = 92, .name = "Button9", .kind = Kind::Button, .parent = kBack, .place = {328, 165, 41, 19},
       .text = "?帮助", .hint = "使用说明", .font = {"宋体", 13, true, clWindowText},
       .events = {{Click, "Button9Click"}, {MouseDown, "Button9MouseDown"}}},
      {.order = 93, .name = "Panel45", .kind = Kind::Panel, .parent = kBack, .place = {330, 127, 36, 17},
       .text = "Shift", .hint = "模拟shift", .font = kModeKey, .background = clSilver, .outerBevel = Bevel::Flat,
       .events = {{Click, "Panel45Click"}}},

      // Row of small keys (continued): the sentence key, beneath the text windows
      {.order = 94, .name = "Panel22", .kind = Kind::Panel, .parent = kBack, .place = {304, 6, 48, 29}, .text = "句",
       .hint = "实现后面框中临时信息区内容的整句输入(线选择输入位置)", .font = {"宋体", 15, true, clBlue},
       .background = clSilver, .border = Border::Single, .events = {{Click, "Panel22Click"}}},

      // Editing block: the yellow key above it, on the background (bevel width 2)
      {.order = 95, .name = "Panel4", .kind = Kind::Panel, .parent = kBack, .place = {260, 185, 13, 9},
       .hint = "删除整句框中的多项选择内容", .background = clYellow,
       .events = {{Click, "Panel4Click"}, {MouseDown, "Label1MouseDown"}}},

      // Strips, paging and indicators: page marks
      {.order = 96, .name = "Panel5", .kind = Kind::Panel, .parent = kBack, .place = {322, 101, 13, 9},
       .hint = kPageHint, .background = clLime, .visible = false, .events = {{MouseDown, "Label1MouseDown"}}},
      {.order = 98, .name = "Panel8", .kind = Kind::Panel, .parent = kBack, .place = {326, 145, 13, 9},
       .hint = kPageHint, .background = clRed, .visible = false, .events = {{MouseDown, "Label1MouseDown"}}},
      {.order = 99, .name = "Panel9", .kind = Kind::Panel, .parent = kBack, .place = {324, 129, 13, 9},
       .hint = kPageHint, .background = clLime, .visible = false, .events = {{MouseDown, "Label1MouseDown"}}},

      // Never seen: hidden helpers and symbol lists
      {.order = 100, .name = "Edit2", .kind = Kind::Edit, .parent = kBack, .place = {176, 392, 33, 21},
       .text = "Edit2", .background = clWindow, .visible = false, .events = {{Click, "Edit2Click"}}},
      {.order = 101, .name = "ListBox3", .kind = Kind::ListBox, .parent = kBack, .place = {240, 344, 57, 281},
       .background = clWindow, .visible = false, .itemHeight = 13},
      List(102, "ListBox4", kBack, {734, 20, 27, 346},
           {"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "。.", "、\\", "“”", ",+", ";:", "-_"}, L3,
           AsListB3()),
      List(103, "ListBox5", kBack, {478, 198, 27, 99}, {"^6", "&7", "*8", "(9", ")0"}, L3, AsListBox5()),
      List(104, "ListBox6", kBack, {510, 198, 32, 99}, {"。;", "、\\", "“”", "-_", "=+"}, InColor(L3, clAqua),
           {{MouseDown, "ListBox6MouseDown"}, {MouseMove, "ListB3MouseMove"}}),
      List(105, "ListBox7", kBack, {502, 182, 27, 99}, {"Pp", ":;", "?/", "Tt", "Gg"}, L4, AsListBox5()),

      // Mode column (continued)
      {.order = 106, .name = "Panel11", .kind = Kind::Panel, .parent = kBack, .place = {330, 106, 36, 17},
       .text = "Tab", .hint = "模拟Tab", .font = kModeKey, .background = clSilver, .outerBevel = Bevel::Flat,
       .events = {{Click, "Label37Click"}, {MouseMove, "Panel11MouseMove"}}},

      // Never seen: symbol lists (continued)
      List(107, "ListBox9", kBack, {614, 97, 27, 96}, {"1!", "2@", "3#", "4$", "5%"}, L3, AsListBox5()),
      List(108, "ListBox8", kBack, {526, 174, 19, 138}, {"Yy", "Hh", "Nn", "Qq", "Aa", "Zz", "[{"}, L4, AsListBox8()),
      List(109, "ListBox12", kBack, {454, 190, 27, 99}, {"!1", "@2", "#3", "$4", "%5"}, L3, AsListBox5()),

      // Row of small keys (continued)
      {.order = 110, .name = "Panel12", .kind = Kind::Panel, .parent = kBack, .place = {165, 79, 13, 14},
       .hint = "选择当前行", .events = {{MouseDown, "Panel12MouseDown"}}},

      // Strips, paging and indicators (continued)
      {.order = 111, .name = "Panel13", .kind = Kind::Panel, .parent = kBack, .place = {180, 126, 61, 6},
       .hint = "选择当前行", .events = {{Click, "Panel22Click"}}},

      // Row of small keys (continued): the placement key
      {.order = 112, .name = "Panel14", .kind = Kind::Panel, .parent = kBack, .place = {266, 77, 33, 19},
       .text = "固定", .hint = "跟随定位", .font = {"华文中宋", 13, false, clLime}, .background = clTeal,
       .events = {{Click, "Panel14Click"}}},

      // Never seen: symbol lists (continued)
      List(113, "ListBox10", kBack, {456, 198, 19, 138}, {"Uu", "Jj", "Mm", "Ww", "Ss", "Xx", "]}"}, L4, AsListBox8()),
      List(114, "ListBox11", kBack, {442, 198, 19, 138}, {"Ii", "Kk", "<,", "Ee", "Dd", "Cc", "\"'"}, L4,
           AsListBox8()),
      List(115, "ListBox13", kBack, {454, 198, 19, 138}, {"Oo", "Ll", ">.", "Rr", "Ff", "Vv", "Bb"}, L4, AsListBox8()),

      // Mode column (continued)
      {.order = 116, .name = "Panel15", .kind = Kind::Panel, .parent = kBack, .place = {331, 185, 36, 17},
       .text = "五笔", .hint = "五笔输入", .font = {"宋体", 13, true, clLime}, .background = clGreen,
       .outerBevel = Bevel::Flat, .events = {{Click, "Panel15Click"}}},

      // Never seen: Wubi candidates
      {.order = 117, .name = "ListBox2", .kind = Kind::ListBox, .parent = kBack, .place = {428, 244, 121, 97},
       .background = clWindow, .visible = false, .itemHeight = 13},

      // Editing block and sentence list
      {.order = 118, .name = kEditBlock, .kind = Kind::Panel, .parent = kBack, .place = {220, 203, 149, 103},
       .font = {"宋体", 13, false, clWindowText}, .background = clBlack, .events = {{MouseDown, "Panel10MouseDown"}}},
      GreenLabel(119, "Label12", kEditBlock, {44, 26, 33, 17}, "粘贴", "", kWord13, {{MouseDown, "Label12MouseDown"}}),
      GreenLabel(120, "Label13", kEditBlock, {43, 45, 33, 17}, "剪切", "复制到粘贴板并且删除", kWord13,
                 {{Click, "Label13Click"}}),
      GreenLabel(121, "Label10", kEditBlock, {25, 28, 16, 14}, "→", "向右移动", kArrow16,
                 {{MouseDown, "Label4MouseDown"}}),
      GreenLabel(122, "Label14", kEditBlock, {23, 83, 18, 16}, "↑", "向上移动", kArrow16,
                 {{MouseDown, "Label6MouseDown"}}),
      GreenLabel(123, "Label15", kEditBlock, {1, 83, 16, 16}, "↓", "向下移动", kArrow16,
                 {{MouseDown, "Label33MouseDown"}}),
      GreenLabel(124, "Label16", kEditBlock, {23, 64, 18, 16}, "上", "上翻一页", kArrow16,
                 {{MouseDown, "Label34MouseDown"}}),
      GreenLabel(125, "Label17", kEditBlock, {1, 64, 20, 16}, "下", "下翻一页", kArrow16,
                 {{MouseDown, "Label35MouseDown"}}),
      GreenLabel(126, "Label18", kEditBlock, {23, 46, 19, 16}, "尾", "移动到行尾", kArrow16,
                 {{MouseDown, "Label36MouseDown"}}),
      GreenLabel(127, "Label19", kEditBlock, {2, 9, 17, 15}, "☆", "向后删除", kArrow13,
                 {{MouseDown, "Label42MouseDown"}}),
      GreenLabel(128, "Label23", kEditBlock, {2, 45, 19, 16}, "头", "移动到行首", kArrow16,
                 {{MouseDown, "Label7MouseDown"}}),
      GreenLabel(129, "Label24", kEditBlock, {3, 28, 18, 14}, "←", "向左移动", kArrow16,
                 {{MouseDown, "Label2MouseDown"}}),
      GreenLabel(130, "Label25", kEditBlock, {25, 9, 14, 17}, "※", "向后删除", {"宋体", 13, true, clLime},
                 {{Click, "Label13Click"}, {MouseDown, "Panel12MouseDown"}}),
      GreenLabel(131, "Label11", kEditBlock, {42, 7, 35, 16}, "复制", "复制到粘贴板", kWord13,
                 {{Click, "Label11Click"}}),
      GreenLabel(132, "Label26", kEditBlock, {43, 64, 33, 17}, "撤消", "撤消上一个操作", kWord13,
                 {{Click, "Label26Click"}}),
      GreenLabel(133, "Label27", kEditBlock, {42, 83, 33, 17}, " > .", "", kWord13, {{MouseDown, "Label27MouseDown"}}),
      {.order = 134, .name = "ListBox1", .kind = Kind::ListBox, .parent = kEditBlock, .place = {80, 5, 65, 94},
       .font = {"Arial", 13, true, clAqua}, .background = clBlack, .multiSelect = true, .itemHeight = 16,
       .events = {{DblClick, "ListBox1DblClick"}, {MouseDown, "ListBox1MouseDown"}, {MouseMove, "ListBox1MouseMove"}}},
      {.order = 139, .name = "Button5", .kind = Kind::Button, .parent = kEditBlock, .place = {195, 88, 33, 9},
       .text = "Button5", .events = {{Click, "Button5Click"}}},

      // Never seen: the symbol handler's panel
      {.order = 140, .name = "Panel17", .kind = Kind::Panel, .parent = kBack, .place = {512, 200, 49, 49},
       .text = "Panel17", .events = {{MouseDown, "Panel17MouseDown"}}},

      // Symbol board
      {.order = 141, .name = kSymbols, .kind = Kind::Panel, .parent = kBack, .place = {16, 204, 201, 101},
       .font = {"楷体_GB2312", 11, false, clWindowText}, .events = {{MouseDown, "Panel48MouseDown"}}},
      SymbolKey(142, "Panel49", {7, 7, 25, 17}, "!1", kSerif, "Panel17MouseDown"),
      SymbolKey(143, "Panel50", {31, 31, 25, 17}, "%5", kSerif, "Panel17MouseDown"),
      SymbolKey(144, "Panel51", {7, 31, 25, 17}, "$4", kSerif, "Panel17MouseDown"),
      SymbolKey(145, "Panel52", {55, 7, 25, 17}, "#3", kSerif, "Panel17MouseDown"),
      SymbolKey(146, "Panel54", {31, 7, 25, 17}, "@2", kSerif, "Panel17MouseDown"),
      SymbolKey(147, "Panel55", {55, 31, 25, 17}, "^6", kSerif, "Panel17MouseDown"),
      SymbolKey(148, "Panel56", {33, 54, 20, 17}, "*8", kSerif, "Panel17MouseDown"),
      SymbolKey(149, "Panel18", {30, 76, 25, 17}, "-_", kLishu, "Panel17MouseDown"),
      SymbolKey(150, "Panel19", {6, 76, 25, 17}, ")0", kSerif, "Panel17MouseDown"),
      SymbolKey(151, "Panel20", {54, 76, 25, 17}, "+=", kSerif, "Panel17MouseDown"),
      SymbolKey(152, "Panel21", {136, 75, 25, 17}, ">.", kLishu, "Panel17MouseDown"),
      SymbolKey(153, "Panel23", {112, 75, 25, 17}, "<,", kSong16, "Panel17MouseDown"),
      SymbolKey(154, "Panel24", {86, 75, 25, 17}, "/?", kSerif, "Panel17MouseDown"),
      SymbolKey(155, "Panel25", {136, 54, 25, 17}, "|\\", kLishu, "Panel17MouseDown"),
      SymbolKey(156, "Panel26", {112, 54, 25, 17}, "'\"", kSerif, "Panel17MouseDown"),
      SymbolKey(157, "Panel29", {86, 54, 25, 17}, ":;", kSerif, "Panel17MouseDown"),
      SymbolKey(158, "Panel30", {135, 31, 25, 17}, "~`", kLishu, "Panel17MouseDown"),
      SymbolKey(159, "Panel31", {111, 31, 25, 17}, "}]", kSerif, "Panel17MouseDown"),
      SymbolKey(160, "Panel32", {85, 31, 25, 17}, "{[", kSerif, "Panel17MouseDown"),
      SymbolKey(161, "Panel33", {167, 31, 31, 17}, "。、", {"隶书", 14, false}, "Panel37MouseDown"),
      SymbolKey(162, "Panel37", {87, 7, 37, 18}, "《》", kLishu, "Panel37MouseDown"),
      SymbolKey(163, "Panel38", {127, 7, 33, 18}, "“”", kLishu, "Panel37MouseDown"),
      SymbolKey(164, "Panel34", {167, 55, 29, 18}, "→←", kLishu, "Panel37MouseDown"),
      SymbolKey(165, "Panel36", {164, 75, 33, 18}, "↑↓", kLishu, "Panel37MouseDown"),
      SymbolKey(166, "Panel57", {8, 54, 25, 17}, "&7", kSong16, "Panel17MouseDown"),
      SymbolKey(167, "Panel41", {57, 54, 20, 17}, "(9", kSerif, "Panel17MouseDown"),
      SymbolKey(168, "Panel35", {33, 70, 20, 17}, "-_", kSerif, "Panel17MouseDown"),

      // Strips, paging and indicators (continued): the strips under the first two key rows
      {.order = 169, .name = "Panel61", .kind = Kind::Panel, .parent = kBack, .place = {29, 126, 292, 9},
       .hint = "左键点击输入内容或者回车（无内容时），右键点击删除刚才输入字符",
       .events = {{MouseDown, "Panel61MouseDown"}}},
      {.order = 170, .name = "Panel62", .kind = Kind::Panel, .parent = kBack, .place = {28, 166, 293, 9},
       .hint = "左键点击输入内容或者回车（无内容时）关闭输入平台，右键点击删除刚才输入字符",
       .background = clGreen, .events = {{MouseDown, "Panel62MouseDown"}}},

      // Text windows and mode switches
      {.order = 171, .name = "Memo1", .kind = Kind::Memo, .parent = kBack, .place = {14, 8, 371, 65}, .text = "▲",
       .hint = "文字输入窗口", .font = {"宋体", 19, true, clBlue}, .background = Rgb(177, 190, 180),
       .events = {{Change, "Memo1Change"}, {DblClick, "Memo1DblClick"}, {KeyPress, "Memo1KeyPress"}}},
      {.order = 172, .name = "Edit7", .kind = Kind::Edit, .parent = kBack, .place = {16, 32, 265, 21},
       .text = "Edit7", .background = clWindow, .visible = false},
      {.order = 173, .name = "Edit8", .kind = Kind::Edit, .parent = kBack, .place = {14, 76, 143, 19},
       .text = "当前客户窗口:", .font = {"宋体", 14, false, clSilver}, .background = Rgb(128, 128, 192)},

      // Never seen: the Wubi picture panel
      {.order = 175, .name = "Panel16", .kind = Kind::Panel, .parent = kBack, .place = {296, 208, 73, 73},
       .text = "Panel16", .visible = false},
      {.order = 176, .name = "Image4", .kind = Kind::Image, .parent = "Panel16", .place = {2, 0, 65, 72}},

      // Text windows and mode switches (continued)
      {.order = 177, .name = "Button7", .kind = Kind::Button, .parent = kBack, .place = {368, 82, 27, 13},
       .text = "&j", .events = {{Click, "Button7Click"}}},
      {.order = 178, .name = "Button8", .kind = Kind::Button, .parent = kBack, .place = {392, 82, 27, 13},
       .text = "&k", .events = {{Click, "Button8Click"}}},

      // Row of small keys (continued): the send button
      {.order = 179, .name = "Button11", .kind = Kind::Button, .parent = kBack, .place = {300, 78, 53, 19},
       .text = "发送&f", .hint = "将本平台编辑框众的内容发到指定编辑器中", .font = {"宋体", 14, true, clWindowText},
       .events = {{Click, "Button11Click"}}},

      // Text windows and mode switches (continued)
      {.order = 180, .name = "Memo3", .kind = Kind::Memo, .parent = kBack, .place = {13, 6, 452, 71},
       .text = kHelpText, .hint = "文字输入窗口", .font = {"华文中宋", 19, true, clSilver},
       .background = clGreen, .scrollBars = true,
       .events = {{Click, "CheckBox1Click"}, {DblClick, "Memo1DblClick"}, {KeyPress, "Memo3KeyPress"}}},
      {.order = 181, .name = "RadioButton1", .kind = Kind::RadioButton, .parent = kBack, .place = {88, 58, 41, 14},
       .text = "中", .hint = "点击后进入中文输入状态", .font = {"宋体", 14, true, clLime}, .background = clGray,
       .checked = true, .events = {{Click, "RadioButton1Click"}}},
      {.order = 182, .name = "RadioButton2", .kind = Kind::RadioButton, .parent = kBack, .place = {153, 57, 39, 16},
       .text = "英", .hint = "点击后进入英文输入状态", .font = {"宋体", 14, true, clLime}, .background = clGray,
       .events = {{Click, "RadioButton1Click"}}},
      // 繁 output: in the row of 中 and 英, in their look.
      {.order = 183, .name = "CheckBox3", .kind = Kind::CheckBox, .parent = kBack, .place = {215, 57, 39, 16},
       .text = "繁", .hint = "选中后输出繁体字（面板上仍显示简体）", .font = {"宋体", 14, true, clLime},
       .background = clGray, .events = {{Click, "CheckBox3Click"}}},
      // Dwell clicking: its key and the right-click key, after 繁 in the same row.
      {.order = 184, .name = "Panel63", .kind = Kind::Panel, .parent = kBack, .place = {257, 58, 24, 15}, .text = "悬",
       .hint = "悬停点击：指针停住不动即点击（再点一次关闭）", .font = {"宋体", 12, true, clBlack},
       .background = clSilver, .border = Border::Single, .events = {{Click, "Panel63Click"}}},
      {.order = 185, .name = "Edit3", .kind = Kind::Edit, .parent = kBack, .place = {311, 56, 98, 18},
       .font = {"宋体", 14, true, clBlue}, .background = clSilver},
      {.order = 186, .name = "Panel64", .kind = Kind::Panel, .parent = kBack, .place = {283, 58, 24, 15}, .text = "右",
       .hint = "下一次悬停点击为右键点击", .font = {"宋体", 12, true, clBlack}, .background = clSilver,
       .border = Border::Single, .events = {{Click, "Panel64Click"}}},

      // Never seen: on the form, outside the client area or hidden
      {.order = 187, .name = "Edit6", .kind = Kind::Edit, .parent = kForm, .place = {540, 256, 122, 21},
       .text = "Edit5", .background = clWindow, .events = {{KeyPress, "Edit6KeyPress"}}},
      {.order = 188, .name = "Edit5", .kind = Kind::Edit, .parent = kForm, .place = {546, 216, 312, 21},
       .text = "Edit5", .background = clWindow, .events = {{KeyPress, "Edit5KeyPress"}}},
      {.order = 189, .name = "Edit1", .kind = Kind::Edit, .parent = kForm, .place = {16, 80, 16, 22}, .text = "Edit1",
       .font = {"MS Sans Serif", 16, true, clWhite}, .background = clGreen, .visible = false, .enabled = false,
       .border = Border::None},
      {.order = 190, .name = "Button2", .kind = Kind::Button, .parent = kForm, .place = {544, 80, 0, 25},
       .text = "Button2", .events = {{Click, "Button2Click"}}},
      {.order = 191, .name = kUserLists, .kind = Kind::Panel, .parent = kForm, .place = {686, 130, 83, 355},
       .text = "Panel58", .background = Rgb(255, 128, 0), .events = {{Click, "Panel58Click"}}},
      List(192, "ListB0", kUserLists, {4, 3, 25, 346},
           {"天", "不", "分", "南", "北", "今", "生", "名", "利", "全", "为", "国", "家"}, L1, AsListB0()),
      List(193, "ListB2", kUserLists, {72, 3, 25, 351},
           {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a",
            "1", "2", "3", "4"},
           L1, AsListB0()),
      List(194, "ListB1", kUserLists, {28, 3, 25, 346},
           {"地", "无", "论", "东", "西", "有", "时", "情", "爱", "长", "在", "人", "民"}, L1, AsListB0()),

      // Prediction: right of the trace line, in the look of 中, 英 and 繁.
      {.order = 195, .name = "CheckBox4", .kind = Kind::CheckBox, .parent = kBack, .place = {411, 57, 52, 16},
       .text = "预测", .hint = "选中后词语表也列出接下来可能输入的词（→ 开头，点击即接在后面输入）",
       .font = {"宋体", 14, true, clLime}, .background = clGray, .events = {{Click, "CheckBox4Click"}}},

      // Phrase grids, children of the form (column titles in "楷体_GB2312" 11 px)
      {.order = 205, .name = "DBGrid1", .kind = Kind::DataGrid, .parent = kForm, .place = {364, 224, 97, 97},
       .font = {"宋体", 13, false, clWhite}, .background = clGray,
       .events = {{CellClick, "DBGrid1CellClick"}, {TitleClick, "DBGrid1TitleClick"}}},
      {.order = 206, .name = "DBGrid2", .kind = Kind::DataGrid, .parent = kForm, .place = {366, 100, 100, 207},
       .font = {"宋体", 13, false, clWhite}, .background = clGray,
       .events = {{CellClick, "DBGrid2CellClick"}, {TitleClick, "DBGrid2TitleClick"}, {Enter, "DBGrid2Enter"},
                  {ColEnter, "DBGrid2ColEnter"}, {EditButtonClick, "DBGrid2EditButtonClick"}}},

      // Dwell clicking: choosing the target window without a click, right of the small keys j and k.
      {.order = 207, .name = "Panel65", .kind = Kind::Panel, .parent = kBack, .place = {422, 81, 40, 15},
       .text = "选窗", .hint = "选择目标窗口：之后把指针停在目标窗口中", .font = {"宋体", 12, true, clBlack},
       .background = clSilver, .border = Border::Single, .events = {{Click, "Panel65Click"}}},

      // Direct typing: in the row of 中 and 英, between 英 and 繁; lime while on.
      {.order = 208, .name = "Panel66", .kind = Kind::Panel, .parent = kBack, .place = {193, 58, 20, 15}, .text = "直",
       .hint = "直接输入：文字直接打进目标窗口，不经过剪贴板（再点一次关闭）", .font = {"宋体", 12, true, clBlack},
       .background = clSilver, .border = Border::Single, .events = {{Click, "Panel66Click"}}},

      // The panel's own menu: a key right of the status line opens two lists over the grid with every
      // command of the tray menu; the pause key beside it holds dwell clicking back.
      {.order = 220, .name = "Panel70", .kind = Kind::Panel, .parent = kBack, .place = {158, 78, 26, 15},
       .text = "菜单", .hint = "菜单：托盘菜单的全部命令（大小、悬停时间、繁体、预测、清除学习、退出……）",
       .font = {"宋体", 12, true, clBlack}, .background = clSilver, .border = Border::Single,
       .events = {{Click, "Panel70Click"}}},
      {.order = 221, .name = "Panel71", .kind = Kind::Panel, .parent = kBack, .place = {185, 78, 16, 15},
       .text = "停", .hint = "暂停悬停点击（阅读、休息时）；再悬停在这里继续", .font = {"宋体", 12, true, clBlack},
       .background = clSilver, .border = Border::Single, .events = {{Click, "Panel71Click"}}},
      MenuList(222, "ListBox20", {14, 96, 157, 212}, "ListBox20MouseDown"),
      MenuList(223, "ListBox21", {173, 96, 157, 212}, "ListBox21MouseDown"),

      // The prediction strip: below the form's client area, in sight only while prediction is on (the
      // form then grows down to hold it). Four grids list the phrase grid's rows after those it shows
      // whole: 12 to 16, 17 to 21, 22 to 26, 27 to 31.
      StripGrid(240, "DBGrid3", 2), StripGrid(241, "DBGrid4", 119), StripGrid(242, "DBGrid5", 236),
      StripGrid(243, "DBGrid6", 353),

      // Components without a window: order 0, listed after the controls in the order of their table
      TimerComponent("Timer1", 60, false, "Timer1Timer"),
      TimerComponent("Timer2", 50, true, "Timer2Timer"),
      TimerComponent("Timer6", 200, true, "Timer6Timer"),
      // Sends what waits in the output queue once it may go (the target read the last paste, a
      // foreground switch landed); on only while something waits there.
      TimerComponent("OutboxTimer", 15, false, "OutboxTimerTimer"),
      // Saves the sentence list and the Wubi user list soon after each change (panel/user_files.h).
      TimerComponent("SaveTimer", 250, true, "SaveTimerTimer"),
      // Tray icon: menu PopupMenu1, icons ImageList1, animation off
      {.order = 0, .name = "TrayComp1", .kind = Kind::TrayIcon, .parent = kForm, .hint = "欢迎使用墨鼠台",
       .interval = 100, .events = {{LButtonDown, "TrayComp1LButtonDown"}}},
      {.order = 0, .name = kMenu, .kind = Kind::PopupMenu, .parent = kForm},
      MenuItem("pro", "屏幕保护", {{Click, "proClick"}}),
      MenuItem("Restore1", "ziziz", {{Click, "Restore1Click"}}),
      MenuItem("Traditional1", "繁体输出", {{Click, "Traditional1Click"}}),  // shown checked while 繁 is on
      MenuItem("Predict1", "预测", {{Click, "Predict1Click"}}),  // shown checked while prediction is on
      MenuItem("Direct1", "直接输入", {{Click, "Direct1Click"}}),  // shown checked while direct typing is on
      MenuItem("ClearLearning1", "清除学习", {{Click, "ClearLearning1Click"}}),
      MenuItem("N2", "-", {}),
      MenuItem("Dwell1", "悬停点击", {{Click, "Dwell1Click"}}),  // shown checked while dwell clicking is on
      MenuItem("DwellTime1", "悬停 0.3 秒", {{Click, "DwellTime1Click"}}),  // the dwell time in use is checked
      MenuItem("DwellTime2", "悬停 0.5 秒", {{Click, "DwellTime2Click"}}),
      MenuItem("DwellTime3", "悬停 0.8 秒", {{Click, "DwellTime3Click"}}),
      MenuItem("DwellTime4", "悬停 1.2 秒", {{Click, "DwellTime4Click"}}),
      MenuItem("DwellTime5", "悬停 2 秒", {{Click, "DwellTime5Click"}}),
      MenuItem("DwellTime6", "悬停 3 秒", {{Click, "DwellTime6Click"}}),
      MenuItem("N4", "-", {}),
      MenuItem("Scan1", "扫描", {{Click, "Scan1Click"}}),  // shown checked while scanning is on
      MenuItem("ScanTwo1", "两键扫描", {{Click, "ScanTwo1Click"}}),  // checked in two-switch mode
      MenuItem("ScanKey1", "扫描键 F12", {{Click, "ScanKey1Click"}}),  // names the key in use; a click: the next
      MenuItem("ScanTime1", "扫描间隔 1 秒", {{Click, "ScanTime1Click"}}),  // names the interval; a click: the next
      MenuItem("N3", "-", {}),
      MenuItem("Zoom1", "大小 100%", {{Click, "Zoom1Click"}}),  // the zoom in use is checked
      MenuItem("Zoom2", "大小 125%", {{Click, "Zoom2Click"}}),
      MenuItem("Zoom3", "大小 150%", {{Click, "Zoom3Click"}}),
      MenuItem("Zoom4", "大小 200%", {{Click, "Zoom4Click"}}),
      MenuItem("Zoom5", "大小 250%", {{Click, "Zoom5Click"}}),
      MenuItem("Zoom6", "大小 300%", {{Click, "Zoom6Click"}}),
      MenuItem("N1", "-", {}),  // separator
      MenuItem("Exit1", "退出", {{Click, "Exit1Click"}}),
      // 8 tray icons of 16 x 16, transparent background
      {.order = 0, .name = "ImageList1", .kind = Kind::ImageList, .parent = kForm},
      // DataSource1 links DBGrid1 to Query1, DataSource2 links DBGrid2 to Query2
      {.order = 0, .name = "DataSource1", .kind = Kind::DataSource, .parent = kForm},
      {.order = 0, .name = "DataSource2", .kind = Kind::DataSource, .parent = kForm},
      {.order = 0, .name = "Query1", .kind = Kind::Query, .parent = kForm,
       .events = {{FilterRecord, "Query1FilterRecord"}}},
      {.order = 0, .name = "Query2", .kind = Kind::Query, .parent = kForm,
       .events = {{FilterRecord, "Query1FilterRecord"}}},
  };
}

// Callers share one read-only list that lives until the program ends, and must copy it to change
// anything; PanelLayout by contrast hands over a new vector each time. The main form is not listed
// here, as it has its own row in PanelLayout.
const std::vector<HiddenForm>& HiddenForms() {
  // Built on the first call and then kept; the language runs this construction once even when
  // several threads call together. The third string cannot be derived from the first: it repeats
  // it for mipForm2 and mipForm3 but is "float" for mipForm4 and "0,0" for mipForm5.
  static const std::vector<HiddenForm> forms = {
      {"mipForm2", "TmipForm2", "mipForm2"},
      {"mipForm3", "TmipForm3", "mipForm3"},
      {"mipForm4", "TmipForm4", "float"},
      {"mipForm5", "TmipForm5", "0,0"},
  };
  // The reference stays valid only because forms is static; an ordinary local would be gone on
  // return.
  return forms;
}

}  // namespace ziziz
