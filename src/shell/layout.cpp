// The panel form, row by row: the same columns as the layout tables (#, name, kind, place, size,
// caption, hint, look, events). Parent is Panel53 unless a row says otherwise.
#include "shell/layout.h"

namespace ziziz {
namespace {

using enum EventKind;
constexpr const char* kForm = "mipForm1";

}  // namespace

std::vector<ControlDesign> PanelLayout() {
  return {
      {.order = 0, .name = kForm, .kind = Kind::Form, .parent = "", .place = {423, 327, 469, 309},
       .text = "1728", .font = {"楷体_GB2312", 13, false, clWindowText}, .background = clGray,
       .events = {{Create, "FormCreate"}, {Close, "FormClose"}, {Activate, "FormActivate"},
                  {KeyDown, "FormKeyDown"}, {KeyPress, "FormKeyPress"}}},
      {.order = 7, .name = "Panel53", .kind = Kind::Panel, .parent = kForm, .place = {0, 2, 672, 310},
       .hint = "点击?获取帮助", .background = clBlack,
       .events = {{Click, "Panel53Click"}, {MouseDown, "Panel53MouseDown"}}},
  };
}

const std::vector<HiddenForm>& HiddenForms() {
  static const std::vector<HiddenForm> forms = {
      {"mipForm2", "TmipForm2", "mipForm2"},
      {"mipForm3", "TmipForm3", "mipForm3"},
      {"mipForm4", "TmipForm4", "float"},
      {"mipForm5", "TmipForm5", "0,0"},
  };
  return forms;
}

}  // namespace ziziz
