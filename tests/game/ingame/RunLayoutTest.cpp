// What the player sees of a run's own texts, in both shipped languages: the HUD's words end before
// their numbers and the auto button stays below them; the tunnel counter and the stage-clear summary
// lie on the stage, the lap total reads minutes, mark, seconds, mark, hundredths from left to right,
// and the summary's rows, 20 px apart, keep their words, their numbers and each other apart. Texts
// and pictures are measured by what they draw: their pixels that are not clear.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include "PlayScreenFixture.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/util/Embedded.h"
#include "screens/UIScreen.h"

namespace fwtest {
namespace {

using engine::Rect;
using fw::Assets;

constexpr float kStageW = engine::Stage::kWidth, kStageH = engine::Stage::kHeight;

// The pixels of a picture that are not clear, as a box in the picture's own pixels (empty when none).
Rect inkOf(const engine::Texture& texture) {
  const Rect& r = texture.region();
  if (!texture.data()->usePixels()) return {};  // pictures decode on their first use
  const auto& page = *texture.data();
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int y = 0; y < static_cast<int>(r.height); ++y)
    for (int x = 0; x < static_cast<int>(r.width); ++x) {
      const uint32_t px = page.pixels[static_cast<size_t>((static_cast<int>(r.y) + y) * page.width) +
                                      static_cast<size_t>(static_cast<int>(r.x) + x)];
      if ((px >> 24) < 0x40) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
  if (x1 < 0) return {};
  const float fx = texture.trimmed() ? -texture.frame().x : 0, fy = texture.trimmed() ? -texture.frame().y : 0;
  return {fx + x0, fy + y0, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}

// What a picture or a button's face draws on the stage: the box of its pixels that are not clear.
Rect ink(const engine::Image& image) {
  return image.getTransformationMatrix(image.stage()).transformRect(inkOf(*image.texture()));
}
Rect ink(const engine::Button& button) {
  return button.getTransformationMatrix(button.stage()).transformRect(inkOf(*button.upState()));
}

// The stage box of the letters a bitmap-font text draws, or an empty box when it draws none.
Rect ink(const engine::TextField& t) {
  const auto font = engine::BitmapFont::find(t.fontName());
  EXPECT_TRUE(font) << t.fontName();
  if (!font) return {};
  const auto quads =
      font->layout(t.text(), t.boxWidth(), t.boxHeight(), t.fontSize(), t.hAlign(), t.vAlign(), t.autoScale());
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const auto& q : quads) {
    const Rect glyph = inkOf(*q.texture);
    if (glyph.width <= 0) continue;
    const float sx = q.width / q.texture->region().width, sy = q.height / q.texture->region().height;
    x0 = std::min(x0, q.x + glyph.x * sx), y0 = std::min(y0, q.y + glyph.y * sy);
    x1 = std::max(x1, q.x + (glyph.x + glyph.width) * sx), y1 = std::max(y1, q.y + (glyph.y + glyph.height) * sy);
  }
  if (x1 < x0) return {};
  return t.getTransformationMatrix(t.stage()).transformRect({x0, y0, x1 - x0, y1 - y0});
}

// Where the words of one of the run pack's pictures lie on the stage, as the art generator recorded
// them in the pack's description for that language: the summary's rows are plates that their
// numbers lie on, and only the words drawn on a plate must end before its number.
Rect wordsOf(const engine::Image& image, const std::string& locale) {
  const std::string xml =
      engine::Embedded::text(locale == "ko-KR" ? "art/packs/bg_road2@ko.xml" : "art/packs/bg_road2.xml");
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size()));
  const pugi::xml_node sub =
      doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", image.texture()->name().c_str());
  std::istringstream said(sub.attribute("words").as_string());
  Rect w;
  EXPECT_TRUE(said >> w.x >> w.y >> w.width >> w.height) << image.texture()->name() << " records no words";
  return image.getTransformationMatrix(image.stage()).transformRect(w);
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string show(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") to (" << r.x + r.width << ", " << r.y + r.height << ")";
  return s.str();
}

void expectOnStage(const Rect& r, const std::string& what) {
  EXPECT_TRUE(r.width > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= kStageW && r.y + r.height <= kStageH)
      << what << " at " << show(r);
}

// `left` ends before `right` begins.
void expectBefore(const Rect& left, const Rect& right, const std::string& what) {
  EXPECT_LE(left.x + left.width, right.x) << what << ": " << show(left) << " runs into " << show(right);
}

class RunLayout : public PlayScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RunLayout, HudWordsEndBeforeTheirNumbersAndTheAutoButtonStaysBelowThem) {
  running(GetParam());
  fw::UIScreen& hud = *Assets::inScreenUI;
  const fw::InGame& screen = *Assets::inGame;
  const Rect wave = ink(*hud.m_waveInfo), level = ink(*hud.m_stageLevelInfo);
  expectOnStage(wave, "wave word");
  expectOnStage(level, "level word");
  EXPECT_FALSE(overlap(wave, level)) << show(wave) << " " << show(level);
  // every wave a stage shows, and every level a bank reaches
  for (int n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    hud.m_waveText->setText(std::to_string(std::min(n, 10)));
    hud.m_stageLvText->setText(std::to_string(n));
    const Rect waveNumber = ink(*hud.m_waveText), levelNumber = ink(*hud.m_stageLvText);
    expectBefore(wave, waveNumber, "wave word");
    expectBefore(level, levelNumber, "level word");
    EXPECT_FALSE(overlap(waveNumber, levelNumber)) << show(waveNumber) << " " << show(levelNumber);
    EXPECT_FALSE(overlap(level, waveNumber) || overlap(wave, levelNumber));
  }
  // the auto button (with its ring) at (30, 70) lies below the level word at (35, 40)
  const Rect autoButton = ink(*screen.bt_autoMode);
  expectOnStage(autoButton, "auto button");
  EXPECT_FALSE(overlap(autoButton, level)) << show(autoButton) << " " << show(level);
  const Rect ring = ink(*screen.img_autoModeRing);
  EXPECT_FALSE(overlap(ring, level)) << show(ring) << " " << show(level);
}

TEST_P(RunLayout, TheClearSummaryReadsInOrderOnTheStageAndItsRowsStayApart) {
  fw::InGame& screen = running(GetParam());
  // the widest numbers a stage gives: a long lap total, the fullest bank, a perfect bonus
  screen.m_turnelStageLapTime->setText("60");
  screen.m_turnelStageClearLapTimeMin->setText("12");
  screen.m_turnelStageClearLapTime->setText("59");
  screen.m_turnelStageClearLapTimeMill->setText("99");
  screen.text_missCoin->setText("123");
  const char* rows[4] = {"5300", "999", "629", "6928"};
  for (size_t i = 0; i < 4; ++i) screen.vec_textClearInfo[i]->setText(rows[i]);

  expectOnStage(ink(*screen.m_turnelStageLapTime), "tunnel counter");
  const Rect minutes = ink(*screen.m_turnelStageClearLapTimeMin), seconds = ink(*screen.m_turnelStageClearLapTime),
             hundredths = ink(*screen.m_turnelStageClearLapTimeMill);
  const Rect minuteMark = ink(*screen.m_turnelStageClearLapTimeComma),
             secondMark = ink(*screen.m_turnelStageClearLapTimeCommaMill);
  for (const auto& [r, what] : {std::pair{minutes, "minutes"},
                                {seconds, "seconds"},
                                {hundredths, "hundredths"},
                                {minuteMark, "minute mark"},
                                {secondMark, "second mark"}})
    expectOnStage(r, what);
  expectBefore(minutes, minuteMark, "minutes");
  expectBefore(minuteMark, seconds, "minute mark");
  expectBefore(seconds, secondMark, "seconds");
  expectBefore(secondMark, hundredths, "second mark");

  // missed coins: the word, its count, then the stars, 20 px apart
  const Rect missWord = ink(*screen.img_missCoin), missCount = ink(*screen.text_missCoin);
  expectOnStage(missWord, "miss word");
  expectBefore(missWord, missCount, "miss word");
  expectBefore(missCount, ink(*screen.vec_achiveStar[0]), "miss count");
  for (size_t i = 0; i + 1 < screen.vec_achiveStar.size(); ++i)
    expectBefore(ink(*screen.vec_achiveStar[i]), ink(*screen.vec_achiveStar[i + 1]), "star");
  expectOnStage(ink(*screen.vec_achiveStar.back()), "last star");

  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Rect plate = ink(*screen.vec_imgClearInfo[i]), number = ink(*screen.vec_textClearInfo[i]);
    const Rect words = wordsOf(*screen.vec_imgClearInfo[i], GetParam());
    expectOnStage(plate, "row plate");
    expectOnStage(words, "row words");
    EXPECT_TRUE(words.x >= plate.x && words.y >= plate.y && words.x + words.width <= plate.x + plate.width &&
                words.y + words.height <= plate.y + plate.height)
        << "row words " << show(words) << " off their plate " << show(plate);
    expectOnStage(number, "row number");
    expectBefore(words, number, "row words");
    for (size_t j = i + 1; j < 4; ++j) {
      EXPECT_FALSE(overlap(plate, ink(*screen.vec_imgClearInfo[j]))) << "plate of row " << j;
      EXPECT_FALSE(overlap(number, ink(*screen.vec_textClearInfo[j]))) << "number of row " << j;
      EXPECT_FALSE(overlap(words, ink(*screen.vec_textClearInfo[j]))) << "number of row " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, RunLayout, ::testing::Values("en-US", "ko-KR"),
                         [](const auto& info) { return std::string(info.param[0] == 'e' ? "English" : "Korean"); });

}  // namespace
}  // namespace fwtest
