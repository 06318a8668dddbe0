// The bank keys of the stage map's code and of the art manifest are one list: the buildings of both
// stage-map packs and the name labels of every locale pack carry exactly the keys the map asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Manifest.h"
#include "screens/Map/MapBankKeys.h"

namespace {

std::set<std::string> keysOfTheMap() {
  std::set<std::string> out;
  for (std::string_view k : fw::kMapBankKeys) out.emplace(k);
  return out;
}

bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "NN-" with NN 01..99: the form of a bank key.
bool looksLikeBankKey(const std::string& s) {
  return s.size() > 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1])) && s[2] == '-';
}

TEST(MapBankKeys, NumberedByStageInOrder) {
  for (size_t i = 0; i < fw::kMapBankKeys.size(); ++i) {
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02zu-", i + 1);
    EXPECT_EQ(fw::kMapBankKeys[i].substr(0, 3), nn) << "stage " << i;
    EXPECT_EQ(fw::mapBankKey(static_cast<int32_t>(i)), fw::kMapBankKeys[i]);
  }
  // Stages without a bank of their own show the last bank.
  for (int32_t stage : {-1, 15, 17, 19, 100}) EXPECT_EQ(fw::mapBankKey(stage), fw::kMapBankKeys.back()) << stage;
}

TEST(MapBankKeys, EveryStageMapAndLocalePackDrawsExactlyTheseBanks) {
  const auto m = artgen::Manifest::load(std::string(std::getenv("FW_SOURCE_DIR")) + "/art");
  const std::set<std::string> want = keysOfTheMap();
  int stageMaps = 0, locales = 0;
  for (const auto& sheet : m.sheets) {
    if (sheet.name.rfind("stagemap", 0) == 0) {
      ++stageMaps;
      std::set<std::string> intact, robbed;
      for (const auto& clip : sheet.clips) {
        if (endsWith(clip.prefix, "-건물")) intact.insert(clip.prefix.substr(0, clip.prefix.size() - 7));
        if (endsWith(clip.prefix, "-파손")) robbed.insert(clip.prefix.substr(0, clip.prefix.size() - 7));
      }
      EXPECT_EQ(intact, want) << sheet.name << ": intact buildings";
      EXPECT_EQ(robbed, want) << sheet.name << ": robbed buildings";
    }
    bool mapBubbles = false;
    std::set<std::string> labels;
    for (const auto& image : sheet.images) {
      if (image.name == "스테이지 상세말풍선") mapBubbles = true;
      if (image.clip.empty() && looksLikeBankKey(image.name)) labels.insert(image.name);
    }
    if (mapBubbles) {
      ++locales;
      EXPECT_EQ(labels, want) << sheet.name << ": bank name labels";
    }
  }
  EXPECT_EQ(stageMaps, 2);
  EXPECT_GE(locales, 5) << "the map's bubbles are drawn for every locale";
}

}  // namespace
