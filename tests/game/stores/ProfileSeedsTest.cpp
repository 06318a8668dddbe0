// The profile-load fuzzer's seed corpus, replayed through its harness in every build: each seed's
// rows go into a store file, through the real start-up and profile loads and every save, and the
// harness aborts on any field out of its range, any id that names nothing of its kind and any
// unreadable value a save wrote over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

TEST(ProfileLoadSeeds, EverySeedLoadsWithinItsRangesAndKeepsWhatItCannotRead) {
  size_t seeds = 0;
  for (const auto& e : fs::directory_iterator(FW_PROFILE_SEEDS)) {
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    ++seeds;
  }
  EXPECT_GE(seeds, 5u);
  engine::LocalStore::closeAll();
  engine::Clock::instance().reset();
  engine::Log::setQuiet(false);
}

}  // namespace
