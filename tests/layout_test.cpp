// The panel form's control table against the reference table of places and against spot checks
// of the values the reference table does not hold (captions, items, fonts, colours, bindings).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/help_text.h"
#include "layout/layout.h"
#include "layout/roles.h"
#include "layout/rows.h"
#include "model/form.h"
#include "library/prediction.h"
#include "panel/user_files.h"

namespace ziziz {
namespace {

// The table is built once and kept for the whole run, so the references and pointers that the
// tests take into it stay valid.
const std::vector<ControlDesign>& Layout() {
  static const std::vector<ControlDesign> layout = PanelLayout();
  return layout;
}

// Returns the first row with this name. An unknown name throws, which fails the running test with
// the name in the message, so callers can use the result without a null check.
const ControlDesign& Find(const std::string& name) {
  for (const auto& design : Layout())
    if (design.name == name) return design;
  throw std::out_of_range("no control " + name);
}

// "Click>Panel1Click MouseDown>l1MouseDown"
std::string Bindings(const ControlDesign& design) {
  // Bindings are joined in table order with one space between them, and a control without bindings
  // gives an empty text. Expected strings therefore pin the order of the bindings as well as their
  // names.
  std::string out;
  for (const auto& binding : design.events) {
    if (!out.empty()) out += ' ';
    out += std::string(EventKindName(binding.event)) + '>' + binding.handler;
  }
  return out;
}

// ---- The reference table: one row per windowed control, label and image, places in client coordinates.

struct ReferenceRow {
  std::string name, kind, parent;
  // Creation order, compared with the order value of the control table.
  int order = 0;
  Place place;
  std::string visible;  // yes, partly, no (covered or outside), hidden
};

std::vector<ReferenceRow> ReadReference() {
  // ZIZIZ_TEST_DATA has to be a string literal, because the file name is attached by literal
  // concatenation at compile time.
  std::ifstream in(ZIZIZ_TEST_DATA "/layout-reference.tsv");
  // A fatal assertion cannot be used in a function that returns a value. When the file does not
  // open, the rows stay empty and the caller's check for 180 rows stops the test.
  EXPECT_TRUE(in) << "cannot open the reference table";
  std::vector<ReferenceRow> rows;
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    ReferenceRow row;
    // Numbers are read as text first, since the columns are split at tabs and converted only once
    // the whole row has been read.
    std::string order, left, top, width, height;
    std::getline(fields, row.name, '\t');
    std::getline(fields, row.kind, '\t');
    std::getline(fields, row.parent, '\t');
    std::getline(fields, order, '\t');
    std::getline(fields, left, '\t');
    std::getline(fields, top, '\t');
    std::getline(fields, width, '\t');
    std::getline(fields, height, '\t');
    std::getline(fields, row.visible, '\t');
    // An empty or non-numeric column makes std::stoi throw, so a damaged row fails the test and
    // does not count as zero.
    row.order = std::stoi(order);
    row.place = {std::stoi(left), std::stoi(top), std::stoi(width), std::stoi(height)};
    rows.push_back(row);
  }
  return rows;
}

// Place in the form's client area: the parent-relative places summed up to the form.
Place ClientPlace(const ControlDesign& design) {
  // Starts from the control's own place and adds the left and top of each enclosing panel until
  // the form is the parent. A control at 10,5 in a panel at 100,40 lands at 110,45; width and
  // height are untouched. The form itself must not be passed in: its parent is empty and Find
  // would throw.
  Place place = design.place;
  for (std::string parent = design.parent; Find(parent).kind != Kind::Form; parent = Find(parent).parent) {
    place.left += Find(parent).place.left;
    place.top += Find(parent).place.top;
  }
  return place;
}

// A control is hidden when it or one of its parents is not visible.
bool ShownWithParents(const ControlDesign& design) {
  // Walks from the control up through its parents and stops at the first one that is not visible.
  // The form ends the walk, so its own visible flag plays no part.
  for (const ControlDesign* d = &design; d->kind != Kind::Form; d = &Find(d->parent))
    if (!d->visible) return false;
  return true;
}

TEST(LayoutReference, EveryReferenceRowMatchesItsControl) {
  const auto rows = ReadReference();
  // The fixed count keeps a truncated or unreadable table from passing with few rows or none, as
  // the loop below would then have little to check.
  ASSERT_EQ(rows.size(), 180u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Looked up here and not through Find, so that an absent control shows up as a null pointer
    // and the assertion reports it under the row's name.
    const ControlDesign* design = nullptr;
    for (const auto& d : Layout())
      if (d.name == row.name) design = &d;
    ASSERT_NE(design, nullptr);
    // The table writes transparency into the kind column, so the same suffix is added to the
    // control's kind before the two are compared.
    EXPECT_EQ(std::string(KindName(design->kind)) + (design->transparent ? " (transparent)" : ""), row.kind);
    // The table calls the top parent "form", while the control table uses the form's own name.
    EXPECT_EQ(design->parent, row.parent == "form" ? "mipForm1" : row.parent);
    EXPECT_EQ(design->order, row.order);
    const Place place = ClientPlace(*design);
    EXPECT_EQ(place.left, row.place.left);
    EXPECT_EQ(place.top, row.place.top);
    // The status line ends earlier, leaving room for the menu and pause keys.
    EXPECT_EQ(place.width, row.name == "Edit8" ? 143 : row.place.width);
    EXPECT_EQ(place.height, row.place.height);
    // "no" and "partly" are about being covered or outside the client area: those are still visible.
    EXPECT_EQ(ShownWithParents(*design), row.visible != "hidden") << row.visible;
  }
}

// Controls the reference does not hold: the 繁 check box, the dwell keys, the direct-typing key, the
// panel's menu (its key and lists), the pause key and the prediction strip's grids.
const std::set<std::string> kAddedControls = {"CheckBox3", "Panel63", "Panel64", "Panel65", "CheckBox4", "Panel66",
                                              "Panel70", "Panel71", "ListBox20", "ListBox21", "DBGrid3",
                                              "DBGrid4", "DBGrid5", "DBGrid6"};

TEST(LayoutReference, EveryControlIsInTheReference) {
  // Covers the other direction from the row test: that one finds a control for each row, this one
  // finds a row for each control.
  std::set<std::string> names;
  for (const auto& row : ReadReference()) names.insert(row.name);
  for (const auto& design : Layout()) {
    // The reference lists windowed controls, labels and images only, so the form and the
    // components have no row to look for.
    if (design.kind == Kind::Form || IsComponent(design.kind)) continue;
    // Both counts are 0 or 1, so "not equal" means exactly one of the two sets holds the name. A
    // new control listed in neither gives 0 and 0 and fails; a control listed in both gives 1 and
    // 1 and fails too. Adding a control to the form means adding it to kAddedControls.
    EXPECT_NE(names.count(design.name), kAddedControls.count(design.name)) << design.name;
  }
}

// ---- Structure

TEST(Layout, FormFirstThenControlsInCreationOrderThenComponents) {
  // Fixes the shape of the table: the form first, then controls with rising order numbers, then
  // components. The total at the end of the test comes to 235 rows, so adding or removing a row
  // means changing the matching term there.
  const auto& layout = Layout();
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(layout.front().name, "mipForm1");
  EXPECT_EQ(layout.front().kind, Kind::Form);
  EXPECT_EQ(layout.front().order, 0);
  EXPECT_EQ(layout.front().parent, "");

  // Holds the names met so far with their index. Looking a parent up here, and not in the whole
  // table, is what proves that it stands before its child.
  std::map<std::string, std::size_t> position;
  int lastOrder = 0;
  bool inComponents = false;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const auto& d = layout[i];
    SCOPED_TRACE(d.name);
    // emplace reports false for a name already present. Names must be unique because controls are
    // looked up by name and the first match wins.
    EXPECT_TRUE(position.emplace(d.name, i).second) << "name used twice";
    // The form has no parent and no place among the ordered controls, so the checks below start
    // with the second row.
    if (i == 0) continue;
    EXPECT_NE(d.kind, Kind::Form);
    if (IsComponent(d.kind)) {
      inComponents = true;
      // Components do not take part in the creation order and carry 0. Once one has been seen, a
      // control after it is an error.
      EXPECT_EQ(d.order, 0);
    } else {
      EXPECT_FALSE(inComponents) << "control after the components";
      // Order numbers must rise strictly, but gaps between them are allowed.
      EXPECT_GT(d.order, lastOrder);
      lastOrder = d.order;
    }
    const auto parent = position.find(d.parent);
    ASSERT_NE(parent, position.end()) << "parent " << d.parent << " missing or created later";
    const Kind parentKind = layout[parent->second].kind;
    // Menu items are tested before the general component branch, because they belong to a popup
    // menu while the other components belong to the form.
    if (d.kind == Kind::MenuItem) {
      EXPECT_EQ(parentKind, Kind::PopupMenu);
    } else if (IsComponent(d.kind)) {
      EXPECT_EQ(parentKind, Kind::Form);
    } else {
      EXPECT_TRUE(parentKind == Kind::Form || parentKind == Kind::Panel) << "parent " << d.parent;
    }
  }
  // and the output queue's and the save timers, the 繁 check box and its tray menu item, the three
  // dwell keys and the tray's dwell and zoom items (two separators, the switch, six times, six zooms)
  // and 预测 (its box, its item, 清除学习), 直接输入 (its key, its item), the panel's menu (its key, two
  // lists), the pause key, the prediction strip's four grids and scanning's tray items (a separator,
  // four items)
  EXPECT_EQ(layout.size(), 1u + 180u + 14u + 2u + 2u + 3u + 15u + 3u + 2u + 4u + 4u + 5u);
}

// The prediction strip's grids lie side by side below the form's client area, within its width, each
// tall enough for its rows of the strip whole, also at rows of 20 pixels (a stand-in font taller than
// 宋体's 13), below the sunken edge and the title row.
TEST(Layout, ThePredictionStripsGridsHoldTheirRowsBelowTheFormsClientArea) {
  // The strip's rows are shared out evenly among its grids, with any remainder dropped by the
  // integer division.
  const int rowsEach = library::PredictionStripRows() / static_cast<int>(role::kPredictionStrip.size());
  // With more grids than rows the division would give 0, and the height check below would then
  // hold for a grid of any height.
  ASSERT_GT(rowsEach, 0);
  // Right edge of the grid before. It starts at 0, the left border of the client area, so the
  // first grid is held to that border and each later one to its neighbour. Grids may touch but not
  // overlap, which relies on role::kPredictionStrip listing them from left to right.
  int right = 0;
  for (const ControlId& id : role::kPredictionStrip) {
    const ControlDesign* grid = nullptr;
    for (const auto& d : Layout())
      if (d.name == id.name) grid = &d;
    ASSERT_NE(grid, nullptr) << id.name;
    EXPECT_EQ(grid->parent, "mipForm1") << id.name;
    EXPECT_GE(grid->place.top, kClientHeight) << id.name;
    EXPECT_GE(grid->place.left, right) << id.name;  // no overlap with the one before
    right = grid->place.left + grid->place.width;
    EXPECT_LE(right, kClientWidth) << id.name;
    // The edge is taken off the height before the geometry is asked, so that only whole rows
    // inside the frame count.
    EXPECT_GE(GridGeometryOf(Scale(), 17).RowsInSight(grid->place.height - kClientEdge), rowsEach) << id.name;
    EXPECT_FALSE(grid->visible) << id.name;  // in sight only once prediction is on
  }
}

// Every handler of the panel form, and only these, is bound to some event.
TEST(Layout, BindingsNameExactlyThePanelHandlers) {
  // The complete list, kept by hand. A handler that is newly bound, renamed or no longer bound
  // needs a change here as well.
  const std::set<std::string> handlers = {
      "Button11Click", "Button2Click", "Button5Click", "Button6Click", "Button7Click", "Button8Click",
      "Button9Click", "Button9MouseDown", "CheckBox1Click", "CheckBox2Click", "CheckBox3Click", "DBGrid1CellClick", "DBGrid1TitleClick",
      "DBGrid2CellClick", "DBGrid2ColEnter", "DBGrid2EditButtonClick", "DBGrid2Enter", "DBGrid2TitleClick",
      "Edit2Click", "Edit5KeyPress", "Edit6KeyPress", "Exit1Click", "FormActivate", "FormClose", "FormCreate",
      "FormKeyDown", "FormKeyPress", "Image13MouseMove", "Image25MouseMove", "Label11Click", "Label12MouseDown",
      "Label13Click", "Label1MouseDown", "Label26Click", "Label27MouseDown", "Label2MouseDown", "Label33MouseDown",
      "Label34MouseDown", "Label35MouseDown", "Label36MouseDown", "Label37Click", "Label38MouseMove",
      "Label42MouseDown", "Label4MouseDown", "Label5MouseDown", "Label6MouseDown", "Label7MouseDown",
      "ListB3MouseMove", "ListBox1DblClick", "ListBox1MouseDown", "ListBox1MouseMove", "ListBox3MouseDown",
      "ListBox5MouseDown", "ListBox6MouseDown", "ListBox8MouseMove", "Memo1Change", "Memo1DblClick",
      "Memo1KeyPress", "Memo3KeyPress", "Panel10MouseDown", "Panel11MouseMove", "Panel12MouseDown",
      "Panel14Click", "Panel15Click", "Panel17MouseDown", "Panel1Click", "Panel22Click", "Panel2Click",
      "Panel37MouseDown", "Panel44Click", "Panel44MouseDown", "Panel45Click", "Panel48MouseDown",
      "Panel4Click", "Panel53Click", "Panel53MouseDown", "Panel58Click", "Panel61MouseDown", "Panel62MouseDown",
      "OutboxTimerTimer", "Query1FilterRecord", "RadioButton1Click", "Restore1Click", "SaveTimerTimer", "Timer1Timer", "Timer2Timer", "Timer6Timer", "TrayComp1LButtonDown",
      "Traditional1Click", "Panel63Click", "Panel64Click", "Panel65Click", "Dwell1Click", "DwellTime1Click",
      "DwellTime2Click", "DwellTime3Click", "DwellTime4Click", "DwellTime5Click", "DwellTime6Click", "Zoom1Click",
      "Zoom2Click", "Zoom3Click", "Zoom4Click", "Zoom5Click", "Zoom6Click", "CheckBox4Click", "Predict1Click",
      "ClearLearning1Click", "Panel66Click", "Direct1Click", "Panel70Click", "Panel71Click", "ListBox20MouseDown",
      "ListBox21MouseDown", "DBGrid3CellClick", "DBGrid4CellClick", "DBGrid5CellClick", "DBGrid6CellClick",
      "Scan1Click", "ScanTwo1Click", "ScanKey1Click", "ScanTime1Click",
      "l1MouseDown", "l1MouseMove", "l27MouseMove", "proClick"};
  std::set<std::string> bound;
  for (const auto& design : Layout())
    for (const auto& binding : design.events) {
      // Reported for each control, so that the message says who binds the unknown name; the
      // comparison of the sets at the end could not tell.
      EXPECT_TRUE(handlers.count(binding.handler)) << design.name << " binds unknown " << binding.handler;
      bound.insert(binding.handler);
    }
  // Catches the opposite case too: a listed handler that no control binds any more. Controls may
  // share a handler, as Image2 and Image3 do with Panel1Click, so names are compared as sets and
  // not counted.
  EXPECT_EQ(bound, handlers);
}

// ---- Spot checks of what the reference table cannot show

TEST(Layout, BindingsOfControlsFromEveryGroup) {
  // Each text is the control's whole binding list as Bindings writes it, so an extra binding fails
  // as surely as an absent one. An empty text, as for tip3 and N1, states that the control binds
  // nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"mipForm1", "Create>FormCreate Close>FormClose Activate>FormActivate KeyDown>FormKeyDown KeyPress>FormKeyPress"},
      {"Image2", "Click>Panel1Click MouseDown>l1MouseDown MouseMove>Image25MouseMove"},
      {"Image3", "Click>Panel1Click MouseDown>l1MouseDown MouseMove>Image13MouseMove"},
      {"Label9", "Click>Label37Click MouseMove>Label38MouseMove"},
      {"Label33", "MouseDown>Label12MouseDown"},
      {"Label35", "Click>Label26Click MouseDown>Label35MouseDown"},
      {"Label2", "MouseDown>Label2MouseDown"},
      {"Label24", "MouseDown>Label2MouseDown"},
      {"Label15", "MouseDown>Label33MouseDown"},
      {"Label17", "MouseDown>Label35MouseDown"},
      {"Label25", "Click>Label13Click MouseDown>Panel12MouseDown"},
      {"Label12", "MouseDown>Label12MouseDown"},
      {"Memo3", "Click>CheckBox1Click DblClick>Memo1DblClick KeyPress>Memo3KeyPress"},
      {"Memo1", "Change>Memo1Change DblClick>Memo1DblClick KeyPress>Memo1KeyPress"},
      {"l14", "MouseDown>l1MouseDown MouseMove>l27MouseMove"},
      {"tip3", ""},
      {"Panel11", "Click>Label37Click MouseMove>Panel11MouseMove"},
      {"Panel13", "Click>Panel22Click"},
      {"Panel4", "Click>Panel4Click MouseDown>Label1MouseDown"},
      {"Panel9", "MouseDown>Label1MouseDown"},
      {"Label3", "MouseDown>Label5MouseDown"},
      {"Panel33", "MouseDown>Panel37MouseDown"},
      {"Panel57", "MouseDown>Panel17MouseDown"},
      {"ListBox1", "DblClick>ListBox1DblClick MouseDown>ListBox1MouseDown MouseMove>ListBox1MouseMove"},
      {"ListB1", "MouseDown>ListBox3MouseDown MouseMove>l1MouseMove"},
      {"ListB4", "MouseDown>ListBox3MouseDown MouseMove>ListB3MouseMove"},
      {"ListB5", "MouseDown>ListBox1MouseDown MouseMove>ListB3MouseMove"},
      {"ListBox6", "MouseDown>ListBox6MouseDown MouseMove>ListB3MouseMove"},
      {"ListBox7", "MouseDown>ListBox5MouseDown MouseMove>ListB3MouseMove"},
      {"ListBox11", "MouseDown>ListBox5MouseDown MouseMove>ListBox8MouseMove"},
      {"Edit6", "KeyPress>Edit6KeyPress"},
      {"RadioButton2", "Click>RadioButton1Click"},
      {"DBGrid2", "CellClick>DBGrid2CellClick TitleClick>DBGrid2TitleClick Enter>DBGrid2Enter "
                  "ColEnter>DBGrid2ColEnter EditButtonClick>DBGrid2EditButtonClick"},
      {"Timer2", "Timer>Timer2Timer"},
      {"SaveTimer", "Timer>SaveTimerTimer"},
      {"TrayComp1", "LButtonDown>TrayComp1LButtonDown"},
      {"Query2", "FilterRecord>Query1FilterRecord"},
      {"N1", ""},
  };
  for (const auto& [name, bindings] : cases) EXPECT_EQ(Bindings(Find(name)), bindings) << name;
}

TEST(Layout, CaptionsAndHintsAreExact) {
  struct Case {
    const char* name;
    const char* text;
    const char* hint;
  };
  // Texts are compared exactly as stored. The "&" in "&7" and "发送&f" is part of the text, Panel28
  // holds two spaces, and Edit6 does hold "Edit5". Tidying one of these in the table breaks the
  // test.
  const Case cases[] = {
      {"mipForm1", "1728", ""},
      {"Panel53", "", "点击?获取帮助"},
      {"Panel57", "&7", ""},
      {"Panel30", "~`", ""},
      {"Panel26", "'\"", ""},
      {"Panel25", "|\\", ""},
      {"Panel33", "。、", ""},
      {"Panel28", "  ", "空格键"},
      {"Label27", " > .", ""},
      {"Label12", "粘贴", ""},
      {"Label42", "☆", "向后删除"},
      {"Label9", "★", "向前删除"},
      {"Label5", "△▲", "回到开始的鼠标输入布局"},
      {"l1", "b别", "鼠标左键输入汉字,右键查询"},
      {"l20", ";用", "鼠标左键输入汉字,右键查询"},
      {"tip9", "iang", ""},
      {"Button11", "发送&f", "将本平台编辑框众的内容发到指定编辑器中"},
      {"Button9", "?帮助", "使用说明"},
      {"Edit8", "当前客户窗口:", ""},
      {"Edit6", "Edit5", ""},
      {"Edit3", "", ""},
      {"Memo3", kHelpText, "文字输入窗口"},
      {"Panel8", "", "页数指示，最多6个页；多于3个，点击[△▲]翻一下再选择"},
      {"Panel62", "", "左键点击输入内容或者回车（无内容时）关闭输入平台，右键点击删除刚才输入字符"},
      {"CheckBox2", "外部", "选择后才能将输入内容可以输出到外部编辑器；不选择用于编辑词库、句子库的管理维护"},
      {"ListB3", "", "鼠标左键输入汉字(小写字母),右键查询(大写字母)"},
      {"ListBox2", "", ""},
      {"TrayComp1", "", "欢迎使用墨鼠台"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.name).text, c.text) << c.name;
    EXPECT_EQ(Find(c.name).hint, c.hint) << c.name;
  }
}

TEST(Layout, FontsAndColours) {
  struct Case {
    const char* name;
    Font font;
    Color background;
  };
  // Font values are face, height, bold and colour, in that order, followed by the background. Rows
  // with an empty face and height 0 pin that the table names no face or height for that control.
  const Case cases[] = {
      {"mipForm1", {"楷体_GB2312", 13, false, clWindowText}, clGray},
      {"tip9", {"华文中宋", 13, true, clLime}, clBtnFace},
      {"tip14", {"MS Sans Serif", 11, true, clLime}, clBtnFace},
      {"l7", {"宋体", 16, true, clRed}, clBtnFace},
      {"Label3", {"Arial Narrow", 11, false, clLime}, clGreen},
      {"Label8", {"Arial Narrow", 11, true, clLime}, clGreen},
      {"Label33", {"华文中宋", 16, false, clLime}, clGreen},
      {"Label11", {"华文中宋", 13, true, clLime}, clGreen},
      {"Label19", {"MS Sans Serif", 13, true, clLime}, clGreen},
      {"Label1", {"", 0, false, clWindowText}, clBlack},
      {"Memo1", {"宋体", 19, true, clBlue}, Rgb(177, 190, 180)},
      {"Memo3", {"华文中宋", 19, true, clSilver}, clGreen},
      {"Edit8", {"宋体", 14, false, clSilver}, Rgb(128, 128, 192)},
      {"Panel1", {"Arial", 16, true, clWhite}, Rgb(228, 82, 12)},
      {"Panel58", {"", 0, false, clWindowText}, Rgb(255, 128, 0)},
      {"Panel14", {"华文中宋", 13, false, clLime}, clTeal},
      {"Panel22", {"宋体", 15, true, clBlue}, clSilver},
      {"Panel61", {"", 0, false, clWindowText}, clBtnFace},
      {"Panel8", {"", 0, false, clWindowText}, clRed},
      {"Panel10", {"宋体", 13, false, clWindowText}, clBlack},
      {"Panel48", {"楷体_GB2312", 11, false, clWindowText}, clBtnFace},
      {"Panel33", {"隶书", 14, false, clWindowText}, clBtnFace},
      {"Panel23", {"宋体", 16, true, clWindowText}, clBtnFace},
      {"Panel49", {"MS Serif", 16, true, clWindowText}, clBtnFace},
      {"Panel15", {"宋体", 13, true, clLime}, clGreen},
      {"CheckBox1", {"宋体", 14, true, clWhite}, clGray},
      {"ListBox1", {"Arial", 13, true, clAqua}, clBlack},
      {"ListBox6", {"Arial", 15, true, clAqua}, clBlack},
      {"DBGrid2", {"宋体", 13, false, clWhite}, clGray},
  };
  for (const auto& c : cases) {
    const ControlDesign& d = Find(c.name);
    // Compared field by field, so that a failure shows which attribute differs and not merely that
    // two fonts are unequal.
    EXPECT_EQ(d.font.face, c.font.face) << c.name;
    EXPECT_EQ(d.font.height, c.font.height) << c.name;
    EXPECT_EQ(d.font.bold, c.font.bold) << c.name;
    EXPECT_EQ(d.font.color, c.font.color) << c.name;
    EXPECT_EQ(d.background, c.background) << c.name;
  }
}

TEST(Layout, TipsShareOneLookExceptTip9) {
  // One tip for each of the 27 keys, tip0 to tip26. Tip 9, whose text is "iang", has its own face
  // and a height of 13 where the others have 11.
  for (int n = 0; n < 27; ++n) {
    const ControlDesign& tip = Find("tip" + std::to_string(n));
    SCOPED_TRACE(tip.name);
    EXPECT_EQ(tip.font.face, n == 9 ? "华文中宋" : "MS Sans Serif");
    EXPECT_EQ(tip.font.height, n == 9 ? 13 : 11);
    EXPECT_TRUE(tip.font.bold);
    EXPECT_EQ(tip.font.color, clLime);
    EXPECT_TRUE(tip.hint.empty());
    // Tips bind nothing and show no hint; the mouse handlers and hints belong to the keys, such as
    // l14 and l20.
    EXPECT_TRUE(tip.events.empty());
  }
}

TEST(Layout, ListLooks) {
  struct Case {
    const char* name;
    const char* face;
    int height;
    int itemHeight;
    Cursor cursor;
    Border border;
  };
  // Row height is a value of its own and does not follow from the font: ListB3 and ListB5 both use
  // height 15, yet their rows are 16 and 18 pixels. Changing a font in the table therefore leaves
  // the row height to be set separately.
  const Case cases[] = {
      {"ListB0", "Arial", 13, 16, Cursor::Default, Border::None},       // L1
      {"ListB2", "Arial", 13, 16, Cursor::Default, Border::None},       // L1
      {"ListB3", "MS Serif", 15, 16, Cursor::Drag, Border::Bevel3D},    // L2
      {"ListB5", "Arial", 15, 18, Cursor::Drag, Border::Bevel3D},       // L3
      {"ListBox9", "Arial", 15, 18, Cursor::Drag, Border::Bevel3D},     // L3
      {"ListBox7", "Arial", 16, 19, Cursor::Drag, Border::Bevel3D},     // L4
      {"ListBox13", "Arial", 16, 19, Cursor::Drag, Border::Bevel3D},    // L4
      {"ListBox1", "Arial", 13, 16, Cursor::Default, Border::None},
      {"ListBox3", "", 0, 13, Cursor::Default, Border::None},
  };
  for (const auto& c : cases) {
    const ControlDesign& d = Find(c.name);
    EXPECT_EQ(d.font.face, c.face) << c.name;
    EXPECT_EQ(d.font.height, c.height) << c.name;
    EXPECT_EQ(d.itemHeight, c.itemHeight) << c.name;
    EXPECT_EQ(d.cursor, c.cursor) << c.name;
    EXPECT_EQ(d.border, c.border) << c.name;
  }
}

TEST(Layout, DesignedItems) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Find("ListB5").items, (V{"1!", "2@", "3#", "4$", "5%"}));
  // The sequence 1 to 9 and a appears twice and is followed by 1 to 4, which makes 24 items. The
  // repeats are intended, so the items cannot be treated as a set.
  EXPECT_EQ(Find("ListB2").items, (V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "1", "2", "3", "4", "5", "6",
                                     "7", "8", "9", "a", "1", "2", "3", "4"}));
  EXPECT_EQ(Find("ListB0").items, (V{"天", "不", "分", "南", "北", "今", "生", "名", "利", "全", "为", "国", "家"}));
  // For this longer list only the count and the last item are pinned; a change in the middle would
  // not show here.
  EXPECT_EQ(Find("ListB4").items.size(), 18u);
  EXPECT_EQ(Find("ListB4").items.back(), "33");
  // Sixteen items whose order matters. In "、\\" the source escapes a single backslash, so the item
  // is two characters long.
  EXPECT_EQ(Find("ListBox4").items, (V{"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "。.", "、\\",
                                       "“”", ",+", ";:", "-_"}));
  EXPECT_EQ(Find("ListBox6").items, (V{"。;", "、\\", "“”", "-_", "=+"}));
  EXPECT_EQ(Find("ListBox11").items, (V{"Ii", "Kk", "<,", "Ee", "Dd", "Cc", "\"'"}));
  EXPECT_EQ(Find("ListBox12").items, (V{"!1", "@2", "#3", "$4", "%5"}));
  EXPECT_TRUE(Find("ListBox1").items.empty());
}

// The 繁 box: visible and unchecked, in the look of 中 and 英, in their row of the text window
// between 英 and the trace line.
TEST(Layout, TheTraditionalBoxSitsBesideTheModeButtonsInTheirLook) {
  const ControlDesign& box = Find("CheckBox3");
  const ControlDesign& english = Find("RadioButton2");
  EXPECT_EQ(box.kind, Kind::CheckBox);
  EXPECT_EQ(box.text, "繁");
  EXPECT_TRUE(ShownWithParents(box));
  EXPECT_FALSE(box.checked);
  // Checked ahead of the places: they are relative to the parent, so tops and lefts can be
  // compared directly only between controls of the same parent.
  EXPECT_EQ(box.parent, english.parent);
  EXPECT_EQ(box.font.face, english.font.face);
  EXPECT_EQ(box.font.height, english.font.height);
  EXPECT_EQ(box.font.bold, english.font.bold);
  EXPECT_EQ(box.font.color, english.font.color);
  EXPECT_EQ(box.background, english.background);
  EXPECT_EQ(box.place.top, english.place.top);
  EXPECT_EQ(box.place.height, english.place.height);
  // Together with the next check this keeps the box in the gap: its left edge may touch the right
  // edge of 英, and its right edge may touch the start of Edit3, but it may overlap neither.
  EXPECT_GE(box.place.left, english.place.left + english.place.width);
  EXPECT_LE(box.place.left + box.place.width, Find("Edit3").place.left);
}

TEST(Layout, StatesAndBorders) {
  // Exactly one of the two mode buttons starts checked. The form keeps that rule when a button is
  // checked later, but the starting state has to come from the table.
  EXPECT_TRUE(Find("RadioButton1").checked);
  EXPECT_FALSE(Find("RadioButton2").checked);
  // Checked and visible are independent: CheckBox1 starts checked although it is hidden, while
  // CheckBox2 is both checked and shown.
  EXPECT_TRUE(Find("CheckBox1").checked);
  EXPECT_FALSE(Find("CheckBox1").visible);
  EXPECT_TRUE(Find("CheckBox2").checked);
  EXPECT_TRUE(Find("CheckBox2").visible);
  EXPECT_FALSE(Find("Edit1").enabled);
  EXPECT_TRUE(Find("Edit3").enabled);
  EXPECT_TRUE(Find("Image4").visible);  // hidden only through Panel16, which Wubi mode shows
  EXPECT_TRUE(Find("ListBox1").multiSelect);
  EXPECT_FALSE(Find("ListB5").multiSelect);
  EXPECT_TRUE(Find("Memo3").scrollBars);
  EXPECT_FALSE(Find("Memo1").scrollBars);
  EXPECT_TRUE(Find("Image2").autoSize);
  EXPECT_FALSE(Find("Image4").autoSize);
  EXPECT_TRUE(Find("l27").transparent);
  EXPECT_FALSE(Find("Label3").transparent);
  EXPECT_EQ(Find("l27").cursor, Cursor::HandPoint);
  EXPECT_EQ(Find("Label8").cursor, Cursor::HandPoint);
  EXPECT_EQ(Find("Image3").cursor, Cursor::HandPoint);
  EXPECT_EQ(Find("Panel49").cursor, Cursor::Default);
  EXPECT_EQ(Find("Panel28").border, Border::Single);
  // Border and bevel are separate properties. Panel1 has a single border and no outer bevel, so
  // neither value can be worked out from the other.
  EXPECT_EQ(Find("Panel1").border, Border::Single);
  EXPECT_EQ(Find("Panel1").outerBevel, Bevel::None);
  EXPECT_EQ(Find("Panel45").outerBevel, Bevel::Flat);
  EXPECT_EQ(Find("Panel11").outerBevel, Bevel::Flat);
  EXPECT_EQ(Find("Panel15").outerBevel, Bevel::Flat);
  EXPECT_EQ(Find("Panel44").outerBevel, Bevel::Raised);
  EXPECT_EQ(Find("Panel2").outerBevel, Bevel::Lowered);
}

TEST(Layout, Components) {
  struct TimerCase {
    const char* name;
    int interval;
    bool enabled;
  };
  // Timer1 is the one of these four that starts disabled; the others run from the start. The save
  // timer is compared with kSaveTickMs, so changing that constant needs no change here.
  for (const auto& c : {TimerCase{"Timer1", 60, false}, TimerCase{"Timer2", 50, true}, TimerCase{"Timer6", 200, true},
                        TimerCase{"SaveTimer", kSaveTickMs, true}}) {
    EXPECT_EQ(Find(c.name).kind, Kind::Timer) << c.name;
    EXPECT_EQ(Find(c.name).interval, c.interval) << c.name;
    EXPECT_EQ(Find(c.name).enabled, c.enabled) << c.name;
  }
  EXPECT_EQ(Find("TrayComp1").kind, Kind::TrayIcon);
  // The tray icon uses the same interval field as the timers.
  EXPECT_EQ(Find("TrayComp1").interval, 100);

  // Collected in table order, which the comparison below then checks as the order of the menu's
  // items.
  std::vector<std::pair<std::string, std::string>> menu;
  for (const auto& d : Layout())
    if (d.parent == "PopupMenu1") {
      EXPECT_EQ(d.kind, Kind::MenuItem) << d.name;
      menu.emplace_back(d.name, d.text);
    }
  // Pins names, captions, order and count at once: 28 entries, four of them separators with the
  // text "-". The separators' names do not follow their positions (N2, N4, N3, N1), so a new one
  // should be placed by its neighbours and not by its number. The scan entries carry their
  // starting key and time in the caption.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"pro", "屏幕保护"},        {"Restore1", "ziziz"},       {"Traditional1", "繁体输出"},
      {"Predict1", "预测"},      {"Direct1", "直接输入"},     {"ClearLearning1", "清除学习"},
      {"N2", "-"},               {"Dwell1", "悬停点击"},      {"DwellTime1", "悬停 0.3 秒"},
      {"DwellTime2", "悬停 0.5 秒"}, {"DwellTime3", "悬停 0.8 秒"}, {"DwellTime4", "悬停 1.2 秒"},
      {"DwellTime5", "悬停 2 秒"},   {"DwellTime6", "悬停 3 秒"},   {"N4", "-"},
      {"Scan1", "扫描"},         {"ScanTwo1", "两键扫描"},    {"ScanKey1", "扫描键 F12"},
      {"ScanTime1", "扫描间隔 1 秒"}, {"N3", "-"},
      {"Zoom1", "大小 100%"},     {"Zoom2", "大小 125%"},      {"Zoom3", "大小 150%"},
      {"Zoom4", "大小 200%"},     {"Zoom5", "大小 250%"},      {"Zoom6", "大小 300%"},
      {"N1", "-"},               {"Exit1", "退出"}};
  EXPECT_EQ(menu, expected);
  EXPECT_EQ(Bindings(Find("pro")), "Click>proClick");
  EXPECT_EQ(Bindings(Find("Exit1")), "Click>Exit1Click");
  EXPECT_EQ(Bindings(Find("Traditional1")), "Click>Traditional1Click");
  // Starts unchecked like the 繁 check box, so the two switches agree at the start.
  EXPECT_FALSE(Find("Traditional1").checked);

  for (const char* name : {"ImageList1", "DataSource1", "DataSource2", "Query1"})
    EXPECT_TRUE(IsComponent(Find(name).kind)) << name;
  EXPECT_EQ(Find("DBGrid1").kind, Kind::DataGrid);
  EXPECT_EQ(Find("ShockwaveFlash1").kind, Kind::MoviePlayer);
}

// The form as data: its observers are told of every change (those of one control, of that control's)
// until they unsubscribe, and a radio button checked unchecks the other radio buttons of its parent.
TEST(FormModel, ObserversUntilTheyUnsubscribeAndACheckedRadioButtonUnchecksTheOthersOfItsParent) {
  // A form built from the table alone, with no panel around it: what is seen here comes from the
  // form model and not from handlers.
  Form form(PanelLayout());
  std::vector<std::string> first, second, memo;
  const Form::Subscription one = form.Subscribe([&](const Control& c, Property) { first.push_back(c.Name()); });
  // The returned subscription is dropped on purpose. Letting go of it does not end the observing,
  // as this list goes on to collect all four changes.
  form.Subscribe([&](const Control& c, Property) { second.push_back(c.Name()); });
  // Limited to one control, so the changes to Edit3 do not reach it. The observer reads the text
  // during the call, which shows whether the control already holds its new value by then.
  const Form::Subscription ofMemo =
      form.Subscribe(form["Memo3"], [&](const Control& c, Property) { memo.push_back(c.Name() + c.Text()); });
  form["Edit3"].SetText("a");
  form.Unsubscribe(one);
  form["Edit3"].SetText("b");
  form.Unsubscribe(one);  // a second time: nothing more goes
  form["Memo3"].SetText("c");
  form.Unsubscribe(ofMemo);
  form["Memo3"].SetText("d");
  // Only the change to "a" came before the first observer left; "b", "c" and "d" came after.
  EXPECT_EQ(first, std::vector<std::string>{"Edit3"});
  EXPECT_EQ(second, (std::vector<std::string>{"Edit3", "Edit3", "Memo3", "Memo3"}));
  // "Memo3c" is the name followed by the new text, so observers run after the value is stored. The
  // change to "d" came after this observer had left.
  EXPECT_EQ(memo, std::vector<std::string>{"Memo3c"});

  ASSERT_TRUE(form["RadioButton1"].Checked());
  // The box has the same parent as the radio buttons, so this shows that the rule goes by kind as
  // well as by parent: checking the box leaves RadioButton1 checked, and the button checked next
  // leaves the box alone.
  form["CheckBox3"].SetChecked(true);  // a box beside them: no radio button
  form["RadioButton2"].SetChecked(true);
  EXPECT_FALSE(form["RadioButton1"].Checked());
  EXPECT_TRUE(form["CheckBox3"].Checked());
  form["RadioButton1"].SetChecked(true);
  EXPECT_FALSE(form["RadioButton2"].Checked());
  // Unchecking has no counterpart to the rule, so both buttons can end up unchecked. Code that
  // needs one mode to be chosen has to check a button and not merely uncheck the other.
  form["RadioButton1"].SetChecked(false);  // unchecked, it checks no other
  EXPECT_FALSE(form["RadioButton2"].Checked());
}

}  // namespace
}  // namespace ziziz
