/*
 * Checks a manifest and builds its sheets, fonts and sounds, plus contact sheets when asked. run()
 * first turns the work into a list of jobs, then lets several threads take jobs from it until none
 * is left. A keyed job is skipped when its stored hash matches and its outputs exist. After a run
 * without failures, files the jobs do not name are deleted from the output folders. That makes the
 * job list both the work plan and the record of what may stay.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "ContactSheet.h"
#include "FontBuilder.h"
#include "Painter.h"
#include "SheetBuilder.h"
#include "SoundSynth.h"

namespace artgen {

// 64-bit FNV-1a. h is the state to start from, so calls can be nested to hash several texts in a
// row: fnv(b, fnv(a)) continues from a into b.
uint64_t fnv(const std::string& s, uint64_t h) {
  for (unsigned char ch : s) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// A file that cannot be opened gives an empty string, which the cache check treats as a hash that
// does not match.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

namespace fs = std::filesystem;

// The languages a sheet is drawn in: each of its variants, or once as written.
std::vector<std::string> languagesOf(const Sheet& s) {
  return s.variants.empty() ? std::vector<std::string>{std::string()} : s.variants;
}

struct Job {
  std::string key;   // cache file name; empty: always drawn
  std::string hash;  // of the definition and the tool
  std::vector<std::string> outputs;
  // A rough cost used for ordering only: pixels for sheets, other estimates for the rest.
  long weight = 0;
  std::function<void()> run;
};

}  // namespace

std::vector<std::string> Generator::check(const Manifest& m) {
  std::vector<std::string> problems = m.validate();
  const Painter& painter = Painter::instance();
  for (const auto& s : m.sheets)
    for (const auto& im : s.images)
      if (!painter.has(im.draw))
        problems.push_back(s.dir + "/" + s.name + ": \"" + im.name + "\" has no drawing routine \"" + im.draw + "\"");
  for (const auto& s : m.sheets) {
    try {
      // The layout is run for its exceptions; its result is dropped, and each failure joins the
      // list so that one bad sheet does not hide the next.
      SheetBuilder::layout(SheetBuilder::promised(s));
    } catch (const std::exception& e) {
      problems.push_back(e.what());
    }
  }
  return problems;
}

Generator::Result Generator::run(const Manifest& m, const Options& o) {
  const std::string& outDir = o.outDir;
  const std::string& contactDir = o.contactDir;
  const int contactFrames = o.contactFrames;
  const std::string cacheDir = o.cacheDir.empty() ? outDir + ".cache" : o.cacheDir;
  // hardware_concurrency may return 0 when the count is unknown, so at least one thread is kept.
  const unsigned jobsWanted = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  const std::string& tool = o.fingerprint;
  std::vector<Job> jobs;
  if (!outDir.empty()) {
    // the languages and their words decide what every sheet says, so they are part of each one's hash;
    // every language's words, since a sheet drawn per language is trimmed to what all of them cover
    const uint64_t words = fnv(m.languages.source.dump(), fnv(tool));
    for (const auto& s : m.sheets) {
      for (const std::string& variant : languagesOf(s)) {
        Job j;
        const std::string stem = s.stem(variant);
        j.key = s.dir + "_" + stem;
        // Chains tool, languages, variant and definition, so a change in any of them redraws the
        // sheet.
        j.hash = std::to_string(fnv(s.source.dump(), fnv(variant, words)));
        j.outputs.push_back(outDir + "/" + s.dir + "/" + stem + (s.png ? ".png" : ".pix"));
        j.outputs.push_back(outDir + "/" + s.dir + "/" + stem + (s.single ? ".lang" : ".xml"));
        for (const auto& im : s.images) j.weight += long(im.width) * im.height;
        const Sheet* sp = &s;
        // The sheet is held by pointer and the manifest by reference, so both must outlive the
        // threads, which are joined before run() returns. variant is copied because the list it
        // comes from is gone when the loop ends.
        j.run = [sp, &m, outDir, variant] { SheetBuilder::build(*sp, m, outDir, variant); };
        jobs.push_back(std::move(j));
      }
    }
    for (const auto& f : m.fonts) {
      Job j;
      j.key = "fonts_" + f.name;
      j.hash = std::to_string(fnv(f.params.dump(), fnv(tool)));
      j.outputs = {outDir + "/fonts/" + f.name + ".pix", outDir + "/fonts/" + f.name + ".fnt"};
      j.weight = 20000;
      const Font* fp = &f;
      j.run = [fp, outDir] { FontBuilder::build(*fp, outDir); };
      jobs.push_back(std::move(j));
    }
    for (const auto& s : m.sounds) {
      Job j;
      j.key = "sounds_" + s.key;
      j.hash = std::to_string(fnv(s.params.dump(), fnv(tool)));
      j.outputs = {outDir + "/sounds/" + s.key + ".wav"};
      j.weight = s.sampleCount() / 4;
      const Sound* sp = &s;
      j.run = [sp, outDir] { SoundSynth::build(*sp, outDir); };
      jobs.push_back(std::move(j));
    }
  }
  if (!contactDir.empty()) {
    Job cars;
    // Counts like a sheet of 1024 by 1024 pixels, so this job starts early.
    cars.weight = 1 << 20;
    cars.run = [&m, contactDir] { ContactSheet::buildCars(m, contactDir); };
    jobs.push_back(std::move(cars));
    Job enemies;
    enemies.weight = 1 << 20;
    enemies.run = [&m, contactDir] { ContactSheet::buildEnemies(m, contactDir); };
    jobs.push_back(std::move(enemies));
    for (const auto& s : m.sheets) {
      for (const std::string& variant : languagesOf(s)) {
        Job j;
        j.key.clear();  // contact sheets are always drawn
        for (const auto& im : s.images) j.weight += long(im.width) * im.height;
        const Sheet* sp = &s;
        j.run = [sp, &m, contactDir, contactFrames, variant] {
          ContactSheet::build(*sp, m, contactDir, contactFrames, variant);
        };
        jobs.push_back(std::move(j));
      }
    }
  }
  // The heaviest jobs go first, so a long one is not left to run alone at the end.
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });

  std::atomic<size_t> next{0};
  std::atomic<int> drawn{0}, failed{0};
  std::mutex logMutex;
  auto worker = [&] {
    // fetch_add hands each index to one worker, so the jobs need no lock; the list must not change
    // while threads run.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      Job& j = jobs[i];
      const fs::path hashFile = j.key.empty() ? fs::path() : fs::path(cacheDir) / (j.key + ".hash");
      if (!j.key.empty()) {
        bool fresh = fs::exists(hashFile) && readAll(hashFile) == j.hash;
        // A deleted output forces a redraw even when the hash still matches.
        for (const auto& o : j.outputs) fresh = fresh && fs::exists(o);
        if (fresh) continue;
      }
      try {
        j.run();
        if (!j.key.empty()) {
          fs::create_directories(cacheDir);
          // Written after the job succeeds, so a failed job is tried again next time.
          std::ofstream(hashFile, std::ios::trunc) << j.hash;
        }
        ++drawn;
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::cerr << "artgen: " << e.what() << "\n";
        ++failed;
      }
    }
  };
  std::vector<std::thread> threads;
  // No more threads than jobs: with 8 wanted and 3 jobs, 3 start.
  for (unsigned t = 0; t < std::min<size_t>(jobsWanted, std::max<size_t>(1, jobs.size())); ++t)
    threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  // Returns before the clean-up, so a run with failures deletes nothing.
  if (failed) return {drawn.load(), failed.load()};

  if (!outDir.empty()) {
    // Remove what the manifest no longer names, so the bundle holds exactly the manifest.
    std::set<std::string> expected;
    // Skipped jobs count here too, so files still up to date are kept. Both sides are normalised
    // so that different spellings of a path compare equal.
    for (const auto& j : jobs)
      for (const auto& o : j.outputs) expected.insert(fs::path(o).lexically_normal().string());
    // The fixed names are listed so that a folder is still cleaned when the manifest has nothing
    // left for it.
    std::set<std::string> dirs = {"packs", "atlases", "fonts", "sounds"};
    for (const auto& s : m.sheets) dirs.insert(s.dir);
    for (const auto& sub : dirs) {
      const fs::path d = fs::path(outDir) / sub;
      if (!fs::is_directory(d)) continue;
      for (const auto& e : fs::directory_iterator(d))
        if (e.is_regular_file() && !expected.count(e.path().lexically_normal().string())) fs::remove(e.path());
    }
  }
  return {drawn.load(), failed.load()};
}

}  // namespace artgen
