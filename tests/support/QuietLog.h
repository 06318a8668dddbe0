// Keeps test output readable: while a QuietLog lives the log writes nothing to the error output,
// and the lines it keeps for reading back start empty, so a test counts only what its own calls wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace testsupport {

class QuietLog {
 public:
  QuietLog();
  ~QuietLog();
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

  // How many of the kept lines contain `needle`.
  static size_t logged(std::string_view needle);
};

// A fixture whose tests run with the log quiet.
class QuietLogTest : public ::testing::Test {
 protected:
  static size_t logged(std::string_view needle) { return QuietLog::logged(needle); }

 private:
  QuietLog quiet_;
};

}  // namespace testsupport
