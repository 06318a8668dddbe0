/*
 * Guards the data folder with a non-blocking flock on a file inside it, kept through one
 * process-wide descriptor. Acquiring drops the lock held before, and the new descriptor is stored
 * only once its lock is taken.
 */
#include "engine/util/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

int heldFd = -1;

}  // namespace

DataFolderLock::Result DataFolderLock::acquire(const std::string& dir, std::string& why) {
  release();
  std::error_code ec;
  // The error is not read: if the folder is still missing, the open below fails and gives the
  // reason.
  std::filesystem::create_directories(dir, ec);
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  // Close-on-exec: the browser or mail program the game starts must not keep the folder locked.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      why = "the game is already running with the data folder " + dir;
      return Result::Busy;
    }
    why = "cannot lock " + path + ": " + std::strerror(error);
    return Result::Failed;
  }
  heldFd = fd;
  return Result::Held;
}

void DataFolderLock::release() {
  if (heldFd < 0) return;
  ::flock(heldFd, LOCK_UN);
  ::close(heldFd);
  heldFd = -1;
}

}  // namespace engine
