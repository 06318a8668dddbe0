// Drawing the whole art manifest (every pack, atlas, font and sound) from nothing, and the check of a
// build in which nothing changed.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "Generator.h"
#include "Manifest.h"

namespace {

namespace fs = std::filesystem;

std::string artDir() { return (fs::path(__FILE__).parent_path().parent_path() / "art").string(); }

artgen::Generator::Options options(const fs::path& out) {
  artgen::Generator::Options o;
  o.outDir = out.string();
  // The cache sits beside the output folder, not inside it, so deleting the output leaves it
  // behind; the benchmarks remove both.
  o.cacheDir = out.string() + ".cache";
  o.fingerprint = "bench";
  return o;
}

void BM_GenerateEverything(benchmark::State& state) {
  const artgen::Manifest m = artgen::Manifest::load(artDir());
  const fs::path out = fs::temp_directory_path() / ("bench-art-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    // Both go before every pass, untimed: with either left from the last pass, the generator might
    // not have to draw everything.
    fs::remove_all(out);
    fs::remove_all(out.string() + ".cache");
    state.ResumeTiming();
    const auto r = artgen::Generator::run(m, options(out));
    if (r.failed) state.SkipWithError("drawing failed");
  }
  fs::remove_all(out);
  fs::remove_all(out.string() + ".cache");
}
BENCHMARK(BM_GenerateEverything)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NothingChanged(benchmark::State& state) {
  const artgen::Manifest m = artgen::Manifest::load(artDir());
  const fs::path out = fs::temp_directory_path() / ("bench-art-same-" + std::to_string(::getpid()));
  // An untimed first run fills the output and cache that the timed runs are checked against.
  artgen::Generator::run(m, options(out));
  for (auto _ : state) {
    const auto r = artgen::Generator::run(m, options(out));
    // A single redrawn item fails the benchmark, since its time would no longer be that of the
    // check alone.
    if (r.drawn) state.SkipWithError("redrew a fresh output");
  }
  fs::remove_all(out);
  fs::remove_all(out.string() + ".cache");
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
