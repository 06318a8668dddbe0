// Files for tests: reading one whole, a scratch folder of the test's own, the game's executable.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The built game, for runs of the real executable.
std::string gameExecutable();

// A fresh empty folder for the running test, removed with everything in it when this goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
