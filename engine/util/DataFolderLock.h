// One copy of the game to a data folder: an advisory lock on a file in the folder, held for the
// whole run, so that a second copy started on the same saves cannot commit its wallet over the
// first one's purchases.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
 public:
  enum class Result { Held, Busy, Failed };

  // Takes the lock of `dir` (creating the folder and its lock file where missing) and keeps it
  // until release() or the end of the process. Busy: another process holds it. Failed: the lock
  // file cannot be made or locked (a read-only folder, a file system without locks); `why` says
  // what happened.
  static Result acquire(const std::string& dir, std::string& why);
  static void release();
  static constexpr const char* kFileName = "fennowhirl.lock";
};

}  // namespace engine
