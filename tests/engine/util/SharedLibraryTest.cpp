#include "engine/util/SharedLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every call of the loader by name, counted on its way through: the loader hands back the same
// handle for a library it already holds, so only the calls show whether one was opened again.
std::mutex loaderCallsMutex;
std::map<std::string, int>& loaderCalls() {
  static auto* const calls = new std::map<std::string, int>();
  return *calls;
}

int loaderCallsOf(const std::string& file) {
  const std::lock_guard lock(loaderCallsMutex);
  const auto it = loaderCalls().find(file);
  return it == loaderCalls().end() ? 0 : it->second;
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file) {
    const std::lock_guard lock(loaderCallsMutex);
    ++loaderCalls()[file];
  }
  return next(file, mode);
}

namespace engine {
namespace {

TEST(SharedLibrary, OpensOnceAndFindsWhatTheLibraryHas) {
  // Preloaded, asked for by several threads at once, then preloaded and asked for again.
  const char* name = "libm.so.6";
  std::string error;
  SharedLibrary::preload(name);
  std::vector<void*> handles(4);
  std::vector<std::thread> askers;
  for (auto& handle : handles)
    askers.emplace_back([&handle, name] {
      std::string why;
      handle = SharedLibrary::open(name, why);
    });
  for (auto& t : askers) t.join();
  SharedLibrary::preload(name);
  void* math = SharedLibrary::open(name, error);
  ASSERT_NE(math, nullptr) << error;
  for (void* handle : handles) EXPECT_EQ(handle, math);
  EXPECT_EQ(loaderCallsOf(name), 1) << "a library opens once";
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
    EXPECT_EQ(loaderCallsOf(name), 1) << name << ": a library that failed is not looked for again";
    std::string none;
    EXPECT_EQ(SharedLibrary::find(nullptr, "cos", none), nullptr);
  }
}

}  // namespace
}  // namespace engine
