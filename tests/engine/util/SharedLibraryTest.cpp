#include "engine/util/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

TEST(SharedLibrary, OpensOnceAndFindsWhatTheLibraryHas) {
  std::string error;
  SharedLibrary::preload("libm.so.6");
  void* math = SharedLibrary::open("libm.so.6", error);
  ASSERT_NE(math, nullptr) << error;
  EXPECT_EQ(SharedLibrary::open("libm.so.6", error), math) << "a library opens once";
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(SharedLibrary::bind(math, "cos", cosine, error)) << error;
  EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));

  error.clear();
  EXPECT_EQ(SharedLibrary::find(math, "fw_no_such_function", error), nullptr);
  EXPECT_NE(error.find("fw_no_such_function"), std::string::npos) << error;
}

TEST(SharedLibrary, AMissingLibraryGivesNullAndTheSameReasonEachTime) {
  for (const bool preloaded : {false, true}) {
    const char* name = preloaded ? "libfw-missing-preloaded.so.0" : "libfw-missing.so.0";
    if (preloaded) SharedLibrary::preload(name);
    std::string first, second;
    EXPECT_EQ(SharedLibrary::open(name, first), nullptr) << name;
    EXPECT_EQ(SharedLibrary::open(name, second), nullptr) << name;
    EXPECT_NE(first.find(name), std::string::npos) << first;
    EXPECT_EQ(first, second);
    std::string none;
    EXPECT_EQ(SharedLibrary::find(nullptr, "cos", none), nullptr);
  }
}

}  // namespace
}  // namespace engine
