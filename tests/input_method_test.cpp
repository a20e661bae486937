// The input method of the text controls: activated when an edit, memo, list box or data grid takes
// the focus, where it is installed; nothing happens otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "panel/input_method.h"

namespace ziziz {
namespace {

constexpr std::uintptr_t kUs = 0x04090409, kPinyin = 0xE00E0804, kPinyin2003 = 0xE0200804, kQuanpin = 0xE0010804;

TEST(InputMethod, TheNamedInputMethodIsActivatedWhereItIsInstalled) {
  struct Case {
    const char* name;
    std::vector<KeyboardLayout> installed;
    std::uintptr_t activated;  // 0: none
  };
  const Case cases[] = {
      {"nothing installed", {}, 0},
      {"a keyboard alone", {{kUs, ""}}, 0},
      {"another Chinese input method", {{kUs, ""}, {kQuanpin, "中文 (简体) - 全拼"}}, 0},
      {"the named one", {{kUs, ""}, {kQuanpin, "中文 (简体) - 全拼"}, {kPinyin, "中文 (简体) - 微软拼音"}}, kPinyin},
      {"a later edition of it", {{kUs, ""}, {kPinyin2003, "中文 (简体) - 微软拼音输入法 2003"}}, kPinyin2003},
      {"the exact name before an edition", {{kPinyin2003, "中文 (简体) - 微软拼音输入法 2003"}, {kPinyin, "中文 (简体) - 微软拼音"}}, kPinyin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PanelFixture f;
    f.desktop.inputMethods().Install(c.installed);
    ControlTookFocus(f.p(), f.p().form["Memo3"]);
    EXPECT_EQ(f.desktop.inputMethods().Active(), c.activated);
    EXPECT_TRUE(f.desktop.Messages().empty());
    EXPECT_TRUE(f.desktop.Errors().empty());
  }
}

// Every edit, memo, list box and data grid of the form takes it up; a button, a label or a panel
// leaves the layout as it is.
TEST(InputMethod, EveryTextControlOfTheFormActivatesItAndNoOtherControlDoes) {
  testing::PanelFixture f;
  f.desktop.inputMethods().Install({{kUs, ""}, {kPinyin, "中文 (简体) - 微软拼音"}});
  int textControls = 0;
  for (const auto& control : f.p().form.Controls()) {
    const Kind kind = control->GetKind();
    const bool text = kind == Kind::Edit || kind == Kind::Memo || kind == Kind::ListBox || kind == Kind::DataGrid;
    textControls += text;
    f.desktop.inputMethods().ActivateLayout(kUs);
    ControlTookFocus(f.p(), *control);
    EXPECT_EQ(f.desktop.inputMethods().Active(), text ? kPinyin : kUs) << control->Name();
  }
  EXPECT_GE(textControls, 10);  // the memos, edits, lists and grids of the form
}

}  // namespace
}  // namespace ziziz
