// A few threads kept for the life of a backend that share out a frame's rows: job(i) runs for
// each band i at once, the caller's thread taking band 0. Threads start when a frame first asks
// for them, and sleep through the frames that need fewer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
 public:
  // At most `maxBands` bands (at least 1): maxBands - 1 threads, started as needed.
  explicit BandWorkers(int maxBands);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int maxBands() const { return maxBands_; }
  // Threads started so far.
  int threads() const { return static_cast<int>(threads_.size()); }
  // Runs job(0) .. job(bands - 1) at once (bands clamped to 1 .. maxBands) and returns when all
  // have returned; threads beyond the first bands - 1 are not woken.
  void run(const std::function<void(int)>& job, int bands);

 private:
  void loop(int band);

  int maxBands_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  uint64_t round_ = 0;
  int bands_ = 1;  // this round's
  int running_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
