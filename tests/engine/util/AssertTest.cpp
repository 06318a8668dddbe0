// Our own asserts: a failed one names its file, line and condition on the error output and aborts.
// Forced on here, so the check is tested in release builds too, where it is otherwise compiled out.
#undef FW_ASSERTS
#define FW_ASSERTS 1
#include "engine/util/Assert.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AssertDeathTest, AFailedAssertNamesItsPlaceAndConditionThenAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int lives = 2;
  EXPECT_DEATH(FW_ASSERT(lives == 3), R"(AssertTest\.cpp:[0-9]+: assertion failed: lives == 3)");
  const std::shared_ptr<int> stage;
  EXPECT_DEATH(FW_ASSERT_MSG(stage, "no stage yet"),
               R"(AssertTest\.cpp:[0-9]+: assertion failed: stage: no stage yet)");
}

TEST(AssertDeathTest, AHoldingAssertEvaluatesItsConditionOnceAndGoesOn) {
  int checks = 0;
  FW_ASSERT(++checks == 1);
  FW_ASSERT_MSG(++checks == 2, "counted twice");
  EXPECT_EQ(checks, 2);
}

}  // namespace
