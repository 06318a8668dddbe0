/*
 * Reads files, locates the game's executable and ties a scratch folder to an object's lifetime.
 */
#include "support/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string gameExecutable() {
  const char* bin = std::getenv("FW_BINARY_DIR");
  return std::string(bin ? bin : "../..") + "/src/fennowhirl";
}

ScratchDir::ScratchDir(const std::string& prefix) {
  // The process id and the test's name keep test programs that run side by side apart.
  std::string name = prefix + "_" + std::to_string(::getpid());
  // Outside a running test this is null, and the name stays prefix and process id.
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("_") + info->test_suite_name() + "_" + info->name();
  // Parameterized test names contain slashes, which would otherwise create nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  path_ = fs::temp_directory_path() / name;
  // Clears leftovers from an earlier run that had the same name.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error-code overload reports a failed removal without throwing from the destructor.
  fs::remove_all(path_, ignored);
}

}  // namespace testsupport
