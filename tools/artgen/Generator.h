// Draws a manifest into its output folder on all cores, redrawing only what changed, and its review sheets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

// FNV-1a hash of a text, continuing from `h`: the content hashes that decide what to redraw.
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull);
// A whole file's bytes; empty when it cannot be read.
std::string readAll(const std::filesystem::path& p);

class Generator {
 public:
  struct Options {
    std::string outDir;      // empty: draw no outputs
    std::string cacheDir;    // content hashes of what is in outDir
    std::string contactDir;  // empty: no review sheets
    int contactFrames = 0;
    unsigned jobs = 0;        // 0: one per core
    std::string fingerprint;  // of the drawing code; a new one redraws everything
  };
  struct Result {
    int drawn = 0;
    int failed = 0;
  };
  // Problems found before anything is drawn: the manifest's rules, unknown drawing routines, pages that
  // do not fit.
  static std::vector<std::string> check(const Manifest& m);
  // Draws what is stale, then removes files of outDir that the manifest no longer names.
  static Result run(const Manifest& m, const Options& o);
};

}  // namespace artgen
