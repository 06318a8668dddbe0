// artgen: draws the art manifest into atlases, bitmap fonts and sounds at build time.
//
//   artgen --manifest art/ --out OUT [--cache DIR] [--stamp FILE] [--jobs N] [--contact-sheet DIR [--contact-frames N]]
//   [--check] [--list]
//
// Only pictures, fonts and sounds whose expanded definition (or the tool itself) changed are redrawn;
// each output's content hash lives in the cache folder. Files in OUT that the manifest no longer
// names are removed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "Manifest.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

int usage() {
  std::cerr << "usage: artgen --manifest DIR --out DIR [--cache DIR] [--stamp FILE] [--jobs N] [--contact-sheet DIR] "
               "[--contact-frames N] [--check] [--list]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestDir, outDir, cacheDir, stamp, contactDir;
  bool checkOnly = false, listOnly = false;
  int contactFrames = 0;
  unsigned jobsWanted = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--manifest")
      manifestDir = next();
    else if (a == "--out")
      outDir = next();
    else if (a == "--cache")
      cacheDir = next();
    else if (a == "--stamp")
      stamp = next();
    else if (a == "--contact-sheet")
      contactDir = next();
    else if (a == "--jobs")
      jobsWanted = static_cast<unsigned>(std::max(1, std::atoi(next().c_str())));
    else if (a == "--check")
      checkOnly = true;
    else if (a == "--list")
      listOnly = true;
    else if (a == "--contact-frames")
      contactFrames = std::atoi(next().c_str());
    else
      return usage();
  }
  if (manifestDir.empty()) manifestDir = "art";
  if (outDir.empty() && contactDir.empty() && !checkOnly && !listOnly) return usage();
  if (cacheDir.empty() && !outDir.empty()) cacheDir = outDir + ".cache";

  const auto started = std::chrono::steady_clock::now();
  Manifest m;
  try {
    m = Manifest::load(manifestDir);
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
  std::vector<std::string> problems = Generator::check(m);
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << "artgen: " << p << "\n";
    return 1;
  }
  if (listOnly) {
    // every name with its sheet, clip prefixes marked with a trailing "*"
    for (const auto& s : m.sheets) {
      for (const auto& c : s.clips) std::printf("%s/%s\t%s*\n", s.dir.c_str(), s.name.c_str(), c.prefix.c_str());
      for (const auto& im : s.images) std::printf("%s/%s\t%s\n", s.dir.c_str(), s.name.c_str(), im.name.c_str());
    }
    for (const auto& snd : m.sounds) std::printf("sounds\t%s\n", snd.key.c_str());
    for (const auto& f : m.fonts) std::printf("fonts\t%s\n", f.face.c_str());
  }
  if (checkOnly || listOnly) return 0;

  Generator::Options options;
  options.outDir = outDir;
  options.cacheDir = cacheDir;
  options.contactDir = contactDir;
  options.contactFrames = contactFrames;
  options.jobs = jobsWanted;
  options.fingerprint = std::to_string(fnv(readAll("/proc/self/exe")));
  const Generator::Result result = Generator::run(m, options);
  if (result.failed) return 1;
  if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "ok\n";
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("artgen: %zu sheets, %zu fonts, %zu sounds; %d drawn in %.2f s\n", m.sheets.size(), m.fonts.size(),
              m.sounds.size(), result.drawn, secs);
  return 0;
}
