/*
 * Checks the lenient reading of JSON tables: json::parse drops comment lines and gives an empty
 * result with one log line on bad input, and the field readers turn whatever they find into an
 * integer, a real or a text. The readers report no error; a field that does not fit gives zero or
 * the caller's default.
 */
#include "engine/util/Json.h"

#include <gtest/gtest.h>

#include "engine/util/Log.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

class JsonTable : public testsupport::QuietLogTest {};

TEST_F(JsonTable, SkipsCommentLinesAndKeepsSlashesInsideTexts) {
  // Comment lines stand before the first bracket, between records and indented, while two texts
  // hold the same two slashes in mid-line, which must survive.
  const char* text = R"(// item list
[
  // the first record
  {"itemID": "100", "url": "http://example.invalid/a", "label": "stage // one"},
    // an indented comment
  {"itemID": 101}
]
)";
  auto v = json::parse(text, "items");
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->is_array());
  ASSERT_EQ(v->size(), 2u);
  EXPECT_EQ(json::intAt((*v)[0], "itemID"), 100);
  EXPECT_EQ(json::textAt((*v)[0], "url"), "http://example.invalid/a");
  EXPECT_EQ(json::textAt((*v)[0], "label"), "stage // one");
  EXPECT_EQ(json::intAt((*v)[1], "itemID"), 101);
}

TEST_F(JsonTable, IntegerFieldsReadNumbersAndDecimalTextElseZero) {
  struct Case {
    const char* field;  // the JSON value of "v", or nullptr for an absent key
    int32_t out;
  };
  // Text must be a number as a whole: "12abc" gives 0, not 12. Values beyond 32 bits wrap for
  // numbers and texts alike: 3000000000 - 4294967296 = -1294967296, and 4294967301 - 4294967296 =
  // 5.
  const Case cases[] = {
      {"12", 12},
      {"\"12\"", 12},
      {"\" 7 \"", 7},
      {"\"-3.9\"", -3},
      {"-3.9", -3},
      {"2.9", 2},
      {"\"1e3\"", 1000},
      {"3000000000", -1294967296},  // wraps like a 32-bit integer
      {"\"4294967301\"", 5},
      {"null", 0},
      {"\"\"", 0},
      {"\"abc\"", 0},
      {"\"12abc\"", 0},
      {"\"0x10\"", 0},
      {"\"nan\"", 0},
      {"\"inf\"", 0},
      {"[]", 0},
      {"{}", 0},
      {"true", 0},
      {"false", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::string text = c.field ? std::string("{\"v\": ") + c.field + "}" : std::string("{}");
    auto v = json::parse(text, "case");
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(json::intAt(*v, "v"), c.out) << text;
  }
}

TEST_F(JsonTable, RealAndTextFields) {
  auto v = json::parse(R"({"r": "2.5", "n": 3, "f": 0.25, "s": "x", "z": null})", "fields");
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(json::realAt(*v, "r"), 2.5);
  EXPECT_DOUBLE_EQ(json::realAt(*v, "absent"), 0.0);
  EXPECT_EQ(json::textAt(*v, "n"), "3");
  EXPECT_EQ(json::textAt(*v, "f"), "0.25");
  // A null counts as absent, so the caller's default is returned rather than the word "null".
  EXPECT_EQ(json::textAt(*v, "z", "none"), "none");
  EXPECT_TRUE(json::has(*v, "s"));
  EXPECT_FALSE(json::has(*v, "z"));
  EXPECT_FALSE(json::has(*v, "absent"));
  // Reading fields of something that is no object is harmless.
  EXPECT_EQ(json::intAt(json::Value::array(), "v"), 0);
}

TEST_F(JsonTable, BadTableGivesOneLogLine) {
  const char* bad[] = {"[1, 2,]", "{\"a\": }", "[\"unterminated", ""};
  for (const char* text : bad) {
    // Emptied for each text, so the count of one below belongs to this parse alone.
    Log::clearRecent();
    EXPECT_FALSE(json::parse(text, "monster waves")) << text;
    EXPECT_EQ(Log::recent().size(), 1u) << text;
    EXPECT_EQ(Log::countContaining("monster waves"), 1u) << text;
  }
}

}  // namespace
}  // namespace engine
