/*
 * Splits a job across threads in rounds. run publishes the job, the band count and a new round
 * number under the mutex, wakes the threads, does band 0 itself and waits until running_ is zero.
 * Calls to run must not overlap, since they share these fields.
 */
#include "engine/render/BandWorkers.h"

#include <algorithm>

namespace engine {

BandWorkers::BandWorkers(int maxBands) : maxBands_(std::max(1, maxBands)) {}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that a thread between its check and its sleep cannot miss the wake-up.
    stopping_ = true;
  }
  start_.notify_all();
  for (auto& t : threads_) t.join();
}

void BandWorkers::run(const std::function<void(int)>& job, int bands) {
  bands = std::clamp(bands, 1, maxBands_);
  if (bands == 1) {
    job(0);
    return;
  }
  while (static_cast<int>(threads_.size()) < bands - 1) {
    // With 1 thread started and 4 bands asked for, this adds bands 2 and 3.
    const int band = static_cast<int>(threads_.size()) + 1;
    threads_.emplace_back([this, band] { loop(band); });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    bands_ = bands;
    running_ = bands - 1;
    ++round_;
  }
  // Threads past this round's bands see that it is not theirs and sleep on.
  start_.notify_all();
  job(0);
  std::unique_lock<std::mutex> lock(mutex_);
  // Threads use the caller's job through a pointer, so run may not return before the last has
  // finished.
  done_.wait(lock, [this] { return running_ == 0; });
  job_ = nullptr;
}

void BandWorkers::loop(int band) {
  // A thread first started in a later round still waits for its publication, because the previous
  // bands_ is no greater than its band.
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || (round_ != seen && band < bands_); });
      if (stopping_) return;
      seen = round_;
      job = job_;
    }
    (*job)(band);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0) done_.notify_one();
  }
}

}  // namespace engine
