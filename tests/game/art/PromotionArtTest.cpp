// The promotion windows say the reward the game grants: every sheet that draws an offer's window
// writes its diamonds beside a diamond, under words that say what the offer asks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Manifest.h"
#include "screens/PromotionOffers.h"

namespace {

TEST(PromotionArt, EveryWindowSaysTheDiamondsItsOfferGrants) {
  const auto m = artgen::Manifest::load(std::string(std::getenv("FW_SOURCE_DIR")) + "/art");
  for (const fw::PromotionOffer& offer : fw::kPromotionOffers) {
    const std::string window(offer.window);
    int drawn = 0;
    for (const auto& sheet : m.sheets)
      for (const auto& image : sheet.images) {
        if (image.name != window) continue;
        ++drawn;
        const auto& p = image.params;
        const std::string where = sheet.name + ": " + window;
        EXPECT_EQ(p.value("captionValue", artgen::Json()), artgen::Json(std::to_string(offer.diamonds))) << where;
        EXPECT_EQ(p.value("captionIcon", std::string()), "diamond") << where;
        EXPECT_TRUE(p.contains("body") && p.contains("caption")) << where << " does not say what the offer asks";
      }
    // The review window is drawn in each of the five locale packs.
    EXPECT_GE(drawn, offer.fromGlobal ? 5 : 1) << window;
  }
}

}  // namespace
