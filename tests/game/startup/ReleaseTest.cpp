// The release at exit: every screen and manager pointer of the registry is let go, whichever of
// them the game has set by then, and the managers drop what they hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "StartupFixture.h"

namespace fw {
namespace {

// The registry pointers still set, by name.
std::vector<std::string> pointersLeft() {
  std::vector<std::string> left;
#define FW_NOTE_SET_POINTER(Type, name) \
  if (Assets::name) left.push_back(#name);
  FW_REGISTRY_POINTERS(FW_NOTE_SET_POINTER)
#undef FW_NOTE_SET_POINTER
  return left;
}

// Aims every registry pointer at a stand-in kept alive by `anchor` and never used; answers their names.
std::vector<std::string> setEveryPointer(const std::shared_ptr<int>& anchor) {
  std::vector<std::string> all;
#define FW_SET_POINTER(Type, name)                                                     \
  Assets::name = std::shared_ptr<Type>(anchor, reinterpret_cast<Type*>(anchor.get())); \
  all.push_back(#name);
  FW_REGISTRY_POINTERS(FW_SET_POINTER)
#undef FW_SET_POINTER
  return all;
}

}  // namespace
}  // namespace fw

namespace fwtest {
namespace {

using fw::pointersLeft;

TEST_F(StartupTest, ReleaseClearsEveryRegistryPointer) {
  // Only whether the release lets go of a pointer counts, so the screens this start-up does not
  // build are covered too.
  const auto anchor = std::make_shared<int>(0);
  const std::vector<std::string> all = fw::setEveryPointer(anchor);
  EXPECT_EQ(pointersLeft(), all);
  fw::Main::releaseRegistry();
  EXPECT_EQ(pointersLeft(), std::vector<std::string>{});
  EXPECT_EQ(anchor.use_count(), 1) << "nothing of the registry holds the stand-in any more";
}

TEST_F(StartupTest, ExitAfterTheTitleLeavesNoRegistryPointerSet) {
  start();
  ASSERT_TRUE(untilButtonsDecided());
  EXPECT_FALSE(pointersLeft().empty());
  ASSERT_FALSE(fw::CarMgr::vecCars.empty());
  main_.reset();
  EXPECT_EQ(pointersLeft(), std::vector<std::string>{});
  EXPECT_TRUE(fw::CarMgr::vecCars.empty()) << "the garage's cars are display objects too";
  EXPECT_EQ(fw::CarMgr::curCommonCarData, nullptr);
}

}  // namespace
}  // namespace fwtest
