// Copies the stores' write-ahead log into the database file on a worker thread of its own, so a
// long session that never leaves the foreground keeps the log small without a save ever waiting
// for the disk sync that a checkpoint costs. It touches nothing but its own database connection.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class StoreCheckpointer {
 public:
  explicit StoreCheckpointer(std::string path);
  ~StoreCheckpointer();  // waits for a checkpoint under way
  StoreCheckpointer(const StoreCheckpointer&) = delete;
  StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

  // Asks for one checkpoint soon; returns at once.
  void request();
  // Checkpoints finished so far (tests).
  int completed() const;

 private:
  void run();

  const std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  int completed_ = 0;
  std::thread worker_;
};

}  // namespace engine
