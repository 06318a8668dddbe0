// A few threads kept for the life of a backend that share out a frame's rows: job(i) runs for
// each band i at once, the caller's thread taking band 0.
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
  // `bands` at least 1; bands - 1 threads are started.
  explicit BandWorkers(int bands);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int bands() const { return static_cast<int>(threads_.size()) + 1; }
  // Returns when job(0) .. job(bands() - 1) have all returned.
  void run(const std::function<void(int)>& job);

 private:
  void loop(int band);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  uint64_t round_ = 0;
  int running_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
