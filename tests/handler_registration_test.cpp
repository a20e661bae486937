// The control table and the handler table name the same handlers: every bound name is registered,
// and every registered name is bound by some control; an event reaches the handler its control binds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"

namespace ziziz {
namespace {

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  \"" + name + "\",";
  return text;
}

std::set<std::string> BoundNames(Panel& panel) {
  std::set<std::string> bound;
  for (const auto& control : panel.form.Controls())
    for (const Binding& binding : control->Design().events) bound.insert(binding.handler);
  return bound;
}

TEST(HandlerRegistration, EveryBoundNameIsRegistered) {
  testing::PanelFixture f;
  std::set<std::string> missing;
  for (const std::string& name : BoundNames(f.p()))
    if (!f.p().Handlers().Find(name)) missing.insert(name);
  EXPECT_TRUE(missing.empty()) << "bound but not registered:" << Listed(missing);
}

TEST(HandlerRegistration, EveryRegisteredNameIsBoundBySomeControl) {
  testing::PanelFixture f;
  const std::set<std::string> bound = BoundNames(f.p());
  std::set<std::string> unbound;
  for (const std::string& name : f.p().Handlers().Names())
    if (!bound.count(name)) unbound.insert(name);
  EXPECT_TRUE(unbound.empty()) << "registered but bound by no control:" << Listed(unbound);
}

// The dispatch finds an event's handler by the control itself, in the table bound when the panel was
// made: the handler the control's binding names runs with that control as the sender (two controls may
// bind one name), a stand-in put under the name later runs in its place, and an event the control
// binds nothing to runs nothing.
TEST(HandlerRegistration, AnEventRunsTheHandlerItsControlBindsWithItAsTheSender) {
  testing::PanelFixture f;
  std::vector<std::string> ran;
  for (const char* name : {"RadioButton1Click", "l1MouseDown"})
    f.p().Handlers().Add(name, [&ran, name](Panel&, Control& sender, EventArgs&) {
      ran.push_back(std::string(name) + " " + sender.Name());
    });
  EXPECT_TRUE(f.p().Fire(f.p().form["RadioButton2"], EventKind::Click));
  EXPECT_TRUE(f.p().Fire("RadioButton1", EventKind::Click));
  EXPECT_TRUE(f.p().Fire("l27", EventKind::MouseDown));
  EXPECT_FALSE(f.p().Fire("l27", EventKind::DblClick));
  EXPECT_FALSE(f.p().Fire("no such control", EventKind::Click));
  EXPECT_EQ(ran, (std::vector<std::string>{"RadioButton1Click RadioButton2", "RadioButton1Click RadioButton1",
                                           "l1MouseDown l27"}));
}

}  // namespace
}  // namespace ziziz
