// Every handler name the control table binds must be registered by some subsystem.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "fixture.h"

namespace ziziz {
namespace {

// Handlers of features still being built. Each subsystem removes its names here when it lands
// them; the list ends empty.
const std::set<std::string> kPending = {
};

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  \"" + name + "\",";
  return text;
}

std::set<std::string> UnregisteredBindings(Panel& panel) {
  std::set<std::string> missing;
  for (const auto& control : panel.form.Controls())
    for (const Binding& binding : control->Design().events)
      if (!panel.Handlers().Find(binding.handler)) missing.insert(binding.handler);
  return missing;
}

TEST(HandlerRegistration, EveryBoundNameIsRegisteredOrListedAsPending) {
  testing::PanelFixture f;
  const std::set<std::string> missing = UnregisteredBindings(f.p());
  std::set<std::string> unexpected;
  std::set_difference(missing.begin(), missing.end(), kPending.begin(), kPending.end(),
                      std::inserter(unexpected, unexpected.end()));
  EXPECT_TRUE(unexpected.empty()) << "bound but neither registered nor pending:" << Listed(unexpected);
}

TEST(HandlerRegistration, PendingListHoldsOnlyUnregisteredNames) {
  // A name that got registered must leave the list, so that the list shrinks to empty.
  testing::PanelFixture f;
  const std::set<std::string> missing = UnregisteredBindings(f.p());
  std::set<std::string> stale;
  std::set_difference(kPending.begin(), kPending.end(), missing.begin(), missing.end(),
                      std::inserter(stale, stale.end()));
  EXPECT_TRUE(stale.empty()) << "registered (or no longer bound): remove from the pending list:" << Listed(stale);
}

}  // namespace
}  // namespace ziziz
