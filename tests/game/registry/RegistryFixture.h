// A clean registry for each test: stand-in packs, shared atlases, fonts and sounds embedded under
// the names the game asks for, empty managers and sound sets, a quiet log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Assets.h"
#include "support/QuietLog.h"

namespace fw::registrytest {

// A short mono 16-bit WAV of `ms` milliseconds.
std::vector<uint8_t> wav(int ms);
// A width x height PNG of one colour.
std::vector<uint8_t> png(int width, int height);
// The stand-in sub-image every atlas pack holds: "<pack name>/0".
std::string packLayer(std::string_view packName);
void pumpFrames(int n);
// Every manager of the registry, with its field name.
std::vector<std::pair<std::string, AssetPackManager*>> managers();

class Registry : public testsupport::QuietLogTest {
 protected:
  void SetUp() override;
  // Loads what is queued on `manager`, over frames, until it reports 1.
  static void load(AssetPackManager& manager);
};

}  // namespace fw::registrytest
