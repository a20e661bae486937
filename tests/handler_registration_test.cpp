// The control table and the handler table name the same handlers: every bound name is registered,
// and every registered name is bound by some control.
#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace ziziz
