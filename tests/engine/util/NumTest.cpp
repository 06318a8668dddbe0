/*
 * Pins down the number rules of num: reals are cut toward zero and wrapped to 32 bits, integer
 * arithmetic wraps instead of overflowing, remainders follow the dividend's sign, and a lookup of
 * a missing key gives zero. The edge values are ones where plain C++ would be undefined or would
 * change the map.
 */
#include "engine/util/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

TEST(Num, RealToIntegerTruncatesTowardZeroAndWraps) {
  struct Case {
    double in;
    int32_t out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The fraction goes first, then the wrap, so -2147483648.7 is still in range. For 1e15 the
  // remainder is 2764472320, which lies above INT32_MAX and so reads as 2764472320 - 4294967296 =
  // -1530494976.
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-0.5, 0},
      {-2147483648.7, INT32_MIN},
      {2147483647.9, INT32_MAX},
      {2147483648.0, INT32_MIN},   // 2^31 wraps to the most negative
      {4294967296.0 + 5, 5},       // 2^32 + 5
      {-2147483649.0, INT32_MAX},  // one below the range wraps to the top
      {-4294967296.0 - 3, -3},
      {1e15, -1530494976},  // 10^15 mod 2^32, read as signed
      {-1e15, 1530494976},
      {1e300, 0},  // a multiple of 2^32
      {std::nan(""), 0},
      {inf, 0},
      {-inf, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(num::toInt(c.in), c.out) << c.in;
}

TEST(Num, IntegerWrapAndArithmetic) {
  EXPECT_EQ(num::wrap32(int64_t{1} << 31), INT32_MIN);
  EXPECT_EQ(num::wrap32((int64_t{1} << 32) + 5), 5);
  EXPECT_EQ(num::wrap32(-1), -1);
  EXPECT_EQ(num::add32(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(num::sub32(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(num::mul32(65536, 65536), 0);
  // The product is exactly -2^31, which still fits; the one above is 2^32, whose low 32 bits are
  // all zero.
  EXPECT_EQ(num::mul32(-65536, 32768), INT32_MIN);
}

TEST(Num, RemainderKeepsTheDividendsSign) {
  struct Case {
    int32_t a, b, out;
  };
  // INT32_MIN by -1 needs care as well as the zero divisor: the quotient does not fit in 32 bits,
  // so the plain % operator is undefined there.
  const Case cases[] = {
      {0 - 1, 10, -1},    {-11, 10, -1}, {11, -10, 1}, {-7, -3, -1}, {9, 3, 0}, {5, 0, 0},  // no trap on a zero divisor
      {INT32_MIN, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(num::mod(c.a, c.b), c.out) << c.a << " mod " << c.b;
  EXPECT_DOUBLE_EQ(num::fmod(-1.5, 1.0), -0.5);
  EXPECT_DOUBLE_EQ(num::fmod(7.5, -2.0), 1.5);
}

TEST(Num, MissingKeyReadsZeroAndInsertsNothing) {
  std::map<int, int> m{{1, 7}};
  std::unordered_map<std::string, double> u{{"a", 2.5}};
  EXPECT_EQ(num::lookup(m, 1), 7);
  EXPECT_EQ(num::lookup(m, 2), 0);
  // The map's own [] would have added key 2 here.
  EXPECT_EQ(m.count(2), 0u);
  EXPECT_EQ(num::lookup(u, std::string("b")), 0.0);
  EXPECT_EQ(u.count("b"), 0u);
  EXPECT_EQ(num::lookup(u, std::string("a")), 2.5);
}

}  // namespace
}  // namespace engine
