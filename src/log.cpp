/*
 * Turns floats and doubles into their shortest round-trip text and passes finished log lines to
 * the engine's log. Both numberText overloads share one template, so the argument's own type
 * decides how many digits are needed.
 */
#include "log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/util/Log.h"

namespace fw::logdetail {

namespace {

template <class F>
std::string shortestText(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0";  // minus zero too
  // The shortest round-trip digits, then placed as the runtime places them.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const std::string_view sci(buf, static_cast<size_t>(end - buf));
  const bool negative = sci.front() == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  // atoi reads the sign as well, so "+03" gives 3 and "-07" gives -7.
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // digits before the decimal point
  std::string out = negative ? "-" : "";
  // The digits and n choose the layout. 1500 has digits "15" and n = 4, so two zeros are added;
  // 12.5 has n = 2 and is split after "12"; 0.00015 has n = -3 and gets three zeros after "0.";
  // 1.5e-7 has n = -6 and keeps its exponent.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<size_t>(n));
    out += '.';
    out.append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits.front();
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

}  // namespace

void sink(const std::string& line) { engine::Log::write(line); }

std::string numberText(double v) { return shortestText(v); }
std::string numberText(float v) { return shortestText(v); }

}  // namespace fw::logdetail
