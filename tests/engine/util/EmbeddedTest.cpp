/*
 * Packs small bundles by hand, byte for byte, and checks how Embedded registers them, finds and
 * lists their files by name, and copes with damaged ones. Each test bundle goes from bundle()
 * through keep() into Embedded::addBundle, which is handed a bare pointer and a size. The table of
 * files is shared by the whole process, so the tests use their own name prefixes and remove an
 * entry where a leftover would change the result.
 */
#include "engine/util/Embedded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

// Writes the lowest byte first whatever the machine's own byte order: 0x0102 becomes 02 01 00 00.
void put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put64(std::vector<unsigned char>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

struct File {
  std::string name, data;
};

// A bundle as the packing tool writes it: "FWB1", count, index entries, then the contents.
std::vector<unsigned char> bundle(const std::vector<File>& files) {
  std::vector<unsigned char> out = {'F', 'W', 'B', '1'};
  put32(out, static_cast<uint32_t>(files.size()));
  size_t indexSize = 0;
  // An entry takes 4 bytes for the name's length, the name without a terminator, and 16 for the
  // 64-bit offset and size.
  for (const File& f : files) indexSize += 4 + f.name.size() + 16;
  // Offsets count from the start of the bundle, past the 8 bytes of mark and count. With
  // "dmg/ok.txt" and "dmg/late.txt" the index takes 30 + 32 = 62 bytes, so the first contents
  // start at 70, the second at 74, and the bundle ends at 84.
  uint64_t offset = 8 + indexSize;
  for (const File& f : files) {
    put32(out, static_cast<uint32_t>(f.name.size()));
    out.insert(out.end(), f.name.begin(), f.name.end());
    put64(out, offset);
    put64(out, f.data.size());
    offset += f.data.size();
  }
  for (const File& f : files) out.insert(out.end(), f.data.begin(), f.data.end());
  return out;
}

class Bundles : public testsupport::QuietLogTest {
 protected:
  // Bundles registered in a test must outlive it, as embedded data does.
  static std::vector<unsigned char>& keep(std::vector<unsigned char> bytes) {
    static std::vector<std::vector<unsigned char>> kept;
    // Room for 16 keeps the returned references valid while later bundles are added; growing past
    // it would move the vectors they refer to.
    kept.reserve(16);
    kept.push_back(std::move(bytes));
    return kept.back();
  }
};

TEST_F(Bundles, BuildTimeBundleIsFoundByName) {
  EXPECT_EQ(Embedded::text("utiltest/greeting.txt"), "hello bundle\n");
  auto table = json::parse(Embedded::text("utiltest/sub/table.json"), "fixture");
  ASSERT_TRUE(table);
  EXPECT_EQ(json::intAt((*table)[0], "itemID"), 7);
  EXPECT_EQ(Embedded::list("utiltest/"),
            (std::vector<std::string>{"utiltest/greeting.txt", "utiltest/sub/table.json"}));
  EXPECT_TRUE(Embedded::find("utiltest/absent.txt").empty());
  EXPECT_FALSE(Embedded::has("utiltest/absent.txt"));
}

TEST_F(Bundles, ParsesABundleInMemory) {
  // The length is given because the contents start with a zero byte, which would otherwise end the
  // string at once.
  auto& b = keep(bundle({{"mem/a.txt", "alpha"}, {"mem/empty", ""}, {"mem/b.bin", std::string("\0\1\2", 3)}}));
  Embedded::addBundle("mem", b.data(), b.size());
  EXPECT_EQ(Embedded::text("mem/a.txt"), "alpha");
  EXPECT_TRUE(Embedded::has("mem/empty"));
  EXPECT_EQ(Embedded::find("mem/b.bin").size(), 3u);
  EXPECT_EQ(Embedded::find("mem/b.bin")[2], 2);
  EXPECT_TRUE(Log::recent().empty());
}

TEST_F(Bundles, DamagedBundlesAreLoggedAndNeverReadOutside) {
  auto good = bundle({{"dmg/ok.txt", "fine"}, {"dmg/late.txt", "0123456789"}});
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool lateKept;  // entries read whole before the damage stay usable
  };
  auto noMagic = good;
  noMagic[0] = 'X';
  auto cutIndex = good;
  // Twenty bytes end inside the first entry's name: 8 of header, 4 of length and 8 of the name's
  // 10.
  cutIndex.resize(20);
  auto cutData = good;
  cutData.resize(cutData.size() - 4);  // the last file's bytes run past the end
  auto hugeCount = good;
  // Byte 7 is the highest of the count, so 2 becomes 0x7F000002. The two real entries still come
  // first and are read before the index runs into the contents.
  hugeCount[7] = 0x7F;
  const Case cases[] = {
      {"no header", noMagic, false},      {"too short", {'F', 'W'}, false}, {"index cut short", cutIndex, false},
      {"data cut short", cutData, false}, {"huge count", hugeCount, true},
  };
  for (const Case& c : cases) {
    // Clears what an earlier case may have registered, so has() below speaks for this bundle
    // alone.
    Embedded::remove("dmg/late.txt");
    Log::clearRecent();
    auto& b = keep(c.bytes);
    Embedded::addBundle(c.what, b.data(), b.size());
    EXPECT_EQ(Log::countContaining("damaged"), 1u) << c.what;
    EXPECT_EQ(Log::recent().size(), 1u) << c.what;
    EXPECT_EQ(Embedded::has("dmg/late.txt"), c.lateKept) << c.what;
    if (c.lateKept) {
      EXPECT_EQ(Embedded::text("dmg/late.txt"), "0123456789");
    }
  }
}

TEST_F(Bundles, FilesPutFromMemoryReplaceAndRemove) {
  Embedded::put("mem/put.txt", std::string_view("one"));
  Embedded::put("mem/put.txt", std::string_view("two"));
  EXPECT_EQ(Embedded::text("mem/put.txt"), "two");
  Embedded::remove("mem/put.txt");
  EXPECT_FALSE(Embedded::has("mem/put.txt"));
  Embedded::remove("mem/never.txt");  // harmless
}

}  // namespace
}  // namespace engine
