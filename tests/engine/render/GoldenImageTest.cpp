// A small scene drawn by the offscreen backend matches the stored picture. Regenerate it with
// FW_UPDATE_GOLDEN=1 after a deliberate change, and look at it before committing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/assets/BitmapFont.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Draws scenes into memory and checks them in three ways: against a stored PNG, by probing pixels
// whose colour can be worked out by hand, and by comparing the fast rasteriser with its per-pixel
// reference. The first two share scene(), which registers a font by name, so they unregister it
// after drawing. The third builds its own stages and demands exact equality, where the PNG
// comparison allows a small difference per channel.
constexpr int kW = 160, kH = 120;

// Cells whose column and row numbers add up to an odd number get a, the others b, so the top-left
// cell is b. With size 16 and cell 4, pixel (4, 0) is in cell (1, 0) and gets a, while (4, 4) is
// in cell (1, 1) and gets b.
std::shared_ptr<Texture> checker(int size, int cell, uint32_t a, uint32_t b, const std::string& name) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) px[y * size + x] = ((x / cell + y / cell) % 2) ? a : b;
  return Texture::fromPixels(size, size, std::move(px), name);
}

// A glyph page of three 6x8 letters drawn as blocks: A a frame, B a filled block, C an open box.
std::shared_ptr<BitmapFont> blockFont() {
  // Letters start 8 pixels apart but are 6 wide, which leaves two clear columns after each. The x
  // values 0, 8 and 16 in the XML below must stay equal to g * 8.
  std::vector<uint32_t> px(24 * 8, 0);
  for (int g = 0; g < 3; ++g)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool edge = x == 0 || x == 5 || y == 0 || y == 7;
        // C drops the whole column x = 5, its top and bottom ends included, so its bars are five
        // pixels long.
        const bool on = g == 0 ? edge : g == 1 ? true : (edge && x != 5);
        if (on) px[y * 24 + g * 8 + x] = 0xFFFFFFFF;
      }
  auto page = Texture::fromPixels(24, 8, std::move(px), "blockfont");
  // The space has no picture, just an advance of 4, so it moves the pen without drawing. The face
  // name "block" is the key by which the text field and the tests' unregister calls find this
  // font.
  const char* xml = R"(<font><info face="block" size="8"/><common lineHeight="10" base="8"/>
    <chars count="4">
      <char id="65" x="0" y="0" width="6" height="8" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="66" x="8" y="0" width="6" height="8" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="67" x="16" y="0" width="6" height="8" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
    </chars></font>)";
  return BitmapFont::fromXml(xml, page);
}

// Builds a new stage on each call, so a test may alter its copy freely. Children are added from
// back to front, and moving or resizing one can change both the stored picture and the hand-worked
// probes in KeyPixelsShowWhatTheSceneMeans.
std::shared_ptr<Stage> scene() {
  auto stage = std::make_shared<Stage>(kW, kH);
  stage->setColor(0x202830);

  // Background with a colour per corner, drawn opaque.
  auto bg = std::make_shared<Quad>(kW, 40);
  // Corners are numbered top-left, top-right, bottom-left, bottom-right. The texture coordinates
  // further down use the same order.
  bg->setVertexColor(0, 0x203060);
  bg->setVertexColor(1, 0x603020);
  bg->setVertexColor(2, 0x206030);
  bg->setVertexColor(3, 0x606060);
  bg->setBlendMode(BlendMode::None);
  stage->addChild(bg);

  auto check = checker(16, 4, 0xFFE03030, 0xFFF0F0F0, "checker");
  // Rotated and scaled about its centre.
  auto spun = std::make_shared<Image>(check);
  // The pivot is the middle of the 16 x 16 picture, so x and y place that middle at (30, 30), and
  // scale and rotation leave it there.
  spun->setPivotX(8);
  spun->setPivotY(8);
  spun->setX(30);
  spun->setY(30);
  spun->setScaleX(2);
  spun->setScaleY(1.5f);
  spun->setRotation(0.5f);
  stage->addChild(spun);

  // Alpha blending: a half-transparent square over another, and a texture with soft alpha.
  auto green = std::make_shared<Quad>(30, 30, 0x30C040);
  green->setX(60);
  green->setY(10);
  stage->addChild(green);
  auto blue = std::make_shared<Quad>(30, 30, 0x3050F0);
  // Blue covers 75..105 by 25..55 and green 60..90 by 10..40. They overlap in 75..90 by 25..40,
  // where the blending probe at (80, 30) lies.
  blue->setX(75);
  blue->setY(25);
  blue->setAlpha(0.5f);
  stage->addChild(blue);
  std::vector<uint32_t> soft(16 * 16);
  // Alpha climbs from 0 in the left column to 240 in the right, while the colour stays full yellow
  // and is not multiplied by alpha.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) soft[y * 16 + x] = (static_cast<uint32_t>(x * 16) << 24) | 0xFFFF00;
  auto fade = std::make_shared<Image>(Texture::fromPixels(16, 16, std::move(soft), "fade"));
  fade->setX(60);
  fade->setY(45);
  fade->setScale(2);
  stage->addChild(fade);

  // A clipped container: only its 40 x 30 window shows of the 48 x 48 picture inside.
  auto window = std::make_shared<Sprite>();
  window->setX(112);
  window->setY(6);
  window->setName("window");
  // The rectangle is in the sprite's own coordinates, so on the stage it covers 112..152 by 6..36.
  // The picture inside is shifted by -4 and is 48 wide, so it sticks out on both sides and below,
  // and the clip has something to cut on those edges.
  window->setClipRect(Rect{0, 0, 40, 30});
  auto big = std::make_shared<Image>(checker(16, 2, 0xFF2060E0, 0xFFFFFFFF, "fine"));
  big->setScale(3);
  big->setX(-4);
  window->addChild(big);
  stage->addChild(window);

  // Per-vertex texture coordinates: a gauge filled to 60 %, and a mapping scrolled past the seam.
  auto atlas = checker(32, 8, 0xFF40A040, 0xFF103010, "atlas");
  // The region holds the atlas's top-left four checker cells, 8 texels each, with the dark colour
  // first.
  auto cell = Texture::fromRegion(atlas, Rect{0, 0, 16, 16}, {}, false, "atlas-cell");
  auto gauge = std::make_shared<Image>(cell);
  gauge->setX(8);
  gauge->setY(60);
  gauge->setScaleX(3);
  // Corners 1 and 3 are the right-hand ones. Cutting u to 0.6 and the width to 28.8 together keeps
  // 3 pixels per texel, so the picture is cut off and not squeezed. Changing one without the other
  // would move the checker seam that the probes look for.
  gauge->setTexCoords(1, 0.6f, 0);
  gauge->setTexCoords(3, 0.6f, 1);
  gauge->setWidth(48 * 0.6f);
  stage->addChild(gauge);
  auto road = std::make_shared<Image>(check);
  road->setX(100);
  road->setY(50);
  road->setScale(3);
  // The top edge spans 1.0 of the picture and the bottom edge 2.2, so no single affine mapping
  // fits the four corners and the quad's two triangles map differently. Values below 0 and above 1
  // need the texture to repeat.
  road->setTexCoords(0, -0.4f, 0.2f);
  road->setTexCoords(1, 0.6f, 0.2f);
  road->setTexCoords(2, -1.0f, 1.7f);
  road->setTexCoords(3, 1.2f, 1.7f);
  road->setVertexColor(2, 0x80FF80);
  stage->addChild(road);

  // Additive light.
  auto glow = std::make_shared<Quad>(24, 24, 0x603000);
  glow->setX(20);
  glow->setY(70);
  // Over the plain stage colour 0x202830 the sum is 0x805830. The square also overlaps the gauge's
  // lower right part, so light is added to a picture as well.
  glow->setBlendMode(BlendMode::Add);
  stage->addChild(glow);

  // Bitmap-font text, tinted and centred in its box.
  auto font = blockFont();
  // The field below names its font by string, so the font is registered first. The registration
  // outlives this function, and the caller removes it once the stage has been drawn.
  BitmapFont::registerFont(font);
  auto text = std::make_shared<TextField>(90, 20, "ABC CBA", "block", 16, 0xFFE040);
  text->setX(4);
  text->setY(96);
  stage->addChild(text);
  return stage;
}

std::string goldenPath() {
  // The variable may be unset, and a std::string must not be built from a null pointer, so the
  // working directory stands in. The tests then have to run from the root of the source tree.
  const char* src = std::getenv("FW_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/engine/render/golden_scene.png";
}

TEST(GoldenImage, SceneMatchesTheStoredPicture) {
  OffscreenBackend out(kW, kH);
  ASSERT_TRUE(out.ok());
  auto stage = scene();
  Renderer r;
  r.renderStage(*stage, out);
  BitmapFont::unregisterFont("block");

  const char* update = std::getenv("FW_UPDATE_GOLDEN");
  // Just the exact value "1" rewrites the picture. The run then ends as skipped, since comparing a
  // frame with the file it has just written would prove nothing.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(out.savePng(goldenPath()));
    GTEST_SKIP() << "wrote " << goldenPath();
  }
  SDL_Surface* loaded = IMG_Load(goldenPath().c_str());
  ASSERT_NE(loaded, nullptr) << "missing " << goldenPath() << ": run with FW_UPDATE_GOLDEN=1";
  // Whatever format the PNG loads as, conversion gives 32-bit ARGB, the layout in which out.pixel
  // returns its values, so the channels can be compared shift by shift.
  SDL_Surface* golden = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(golden, nullptr);
  // The loops below index the picture by kW and kH, so a file of another size must stop the test
  // here, before pixels outside it are read.
  ASSERT_EQ(golden->w, kW);
  ASSERT_EQ(golden->h, kH);
  constexpr int kTolerance = 6;  // per channel
  int worst = 0, badPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The pitch is a row's length in bytes and may include padding, so it is divided by 4 to
      // step in pixels. Using the width instead could slant the picture.
      const uint32_t want = static_cast<const uint32_t*>(golden->pixels)[y * (golden->pitch / 4) + x];
      const uint32_t got = out.pixel(x, y);
      int diff = 0;
      // The four shifts visit blue, green, red and alpha. Channels are cast to int before
      // subtracting, because in unsigned arithmetic 0x10 - 0x12 would wrap to a huge number.
      for (int shift = 0; shift < 32; shift += 8)
        diff = std::max(diff,
                        std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF)));
      worst = std::max(worst, diff);
      // The pixel's worst channel decides. A difference of 6 passes however many pixels have it,
      // while a difference of 7 in a single pixel fails the test.
      if (diff > kTolerance) ++badPixels;
    }
  SDL_FreeSurface(golden);
  EXPECT_EQ(badPixels, 0) << "largest channel difference " << worst;
}

TEST(GoldenImage, KeyPixelsShowWhatTheSceneMeans) {
  // Independent of the stored picture: spot checks of clip, blending and the gauge's cut.
  OffscreenBackend out(kW, kH);
  ASSERT_TRUE(out.ok());
  auto stage = scene();
  Renderer r;
  r.renderStage(*stage, out);
  BitmapFont::unregisterFont("block");
  // Alpha is masked off so that colours can be compared with plain 0xRRGGBB values.
  auto rgb = [&](int x, int y) { return out.pixel(x, y) & 0xFFFFFF; };
  // The clip window (112..152 x 6..36) against the same scene without the clipped picture.
  OffscreenBackend bare(kW, kH);
  // A second scene registers the font again, which is why the first registration is removed above
  // and this one after its own drawing.
  auto without = scene();
  // Hiding the sprite leaves what lies behind it, so a pixel that differs between the two frames
  // was painted by the clipped picture.
  without->getChildByName("window")->setVisible(false);
  r.renderStage(*without, bare);
  BitmapFont::unregisterFont("block");
  const struct {
    int x, y;
    bool changed;
  } probes[] = {{130, 20, true}, {113, 7, true}, {151, 35, true}, {155, 20, false}, {130, 38, false}, {109, 20, false}};
  // Unclipped, the picture would cover 108..156 by 6..54, so (109, 20), (155, 20) and (130, 38)
  // would change if the left, right or bottom edge of the clip failed. The points (113, 7) and
  // (151, 35) catch a clip that is too small.
  for (const auto& p : probes) EXPECT_EQ(out.pixel(p.x, p.y) != bare.pixel(p.x, p.y), p.changed) << p.x << "," << p.y;
  // Blue at half alpha over green.
  const uint32_t mix = rgb(80, 30);
  // Half alpha gives the mean of the two colours: red 0x30, green 0x88, blue 0x98. The margin of 3
  // leaves room for rounding 0.5 to a byte.
  EXPECT_NEAR(static_cast<int>((mix >> 16) & 0xFF), (0x30 + 0x30) / 2, 3);
  EXPECT_NEAR(static_cast<int>((mix >> 8) & 0xFF), (0xC0 + 0x50) / 2, 3);
  EXPECT_NEAR(static_cast<int>(mix & 0xFF), (0x40 + 0xF0) / 2, 3);
  // The gauge shows 60 % of its picture (9.6 of 16 texels over 28.8 px): the second checker
  // column starts at x 8 + 24 and ends at its edge.
  EXPECT_EQ(rgb(8 + 22, 62), 0x103010u);
  // Pixel centre 26.5 divided by 3 pixels per texel is texel 8.8, in the light cell. The probe
  // above, at 22.5, is texel 7.5 and still dark.
  EXPECT_EQ(rgb(8 + 26, 62), 0x40A040u);
  // The gauge stops at 60 % of its 48 px.
  EXPECT_NE(rgb(8 + 20, 68), 0x202830u);
  // The gauge's right edge is at 8 + 28.8 = 36.8, and this pixel at x 40 lies beyond it, so the
  // bare stage colour must show. A gauge left at its full 48 pixels would cover it.
  EXPECT_EQ(rgb(8 + 32, 68), 0x202830u);
}

// A 37 x 23 picture (an odd width, so rows cannot line up by chance) with ramps in every channel.
std::shared_ptr<Texture> ramp() {
  // The factors keep alpha, red and green within a byte: the largest are 36 * 7 = 252 and 22 * 11
  // = 242, and green falls from 255 to 75. Blue is masked because x * y reaches 792 and would
  // spill into green.
  std::vector<uint32_t> px(37 * 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      px[y * 37 + x] = (static_cast<uint32_t>(x * 7) << 24) | (static_cast<uint32_t>(y * 11) << 16) |
                       (static_cast<uint32_t>(255 - x * 5) << 8) | static_cast<uint32_t>((x * y) & 0xFF);
  return Texture::fromPixels(37, 23, std::move(px), "ramp");
}

TEST(GoldenImage, FastSpansMatchThePerPixelRule) {
  // Every way the fast path fills a span, against the rule that tests each pixel on its own.
  using Build = std::function<void(Stage&, const std::shared_ptr<Texture>&)>;
  // Adds the picture to the stage and also returns it, so a case can go on to change it. The stage
  // shares ownership, so the result may be ignored.
  auto image = [](Stage& stage, const std::shared_ptr<Texture>& tex, float x, float y) {
    auto img = std::make_shared<Image>(tex);
    img->setX(x);
    img->setY(y);
    stage.addChild(img);
    return img;
  };
  const struct {
    const char* name;
    int width, height;
    Build build;
  } cases[] = {
      {"upright on whole pixels, alpha and tints", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         image(s, t, 4, 4);
         // Pictures at whole coordinates and scale 1 put one texel on one pixel. The alpha and
         // tints then vary the colour arithmetic without changing which texel is read.
         image(s, t, 20, 10)->setAlpha(0.6f);
         auto tinted = image(s, t, 60, 20);
         tinted->setAlpha(0.8f);
         tinted->setColor(0xFF8040);
         image(s, t, 140, 100)->setColor(0x80FF80);  // runs off the frame
         image(s, t, -10, -5);
       }},
      {"sub-pixel, stretched and flipped", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         image(s, t, 3.37f, 4.61f);
         image(s, t, 50.5f, 7.25f)->setScale(1.5f);
         auto flipped = image(s, t, 140.3f, 30.7f);
         // A negative scale mirrors about the picture's left edge, so it extends leftwards from x
         // 140.3 to about 58.9.
         flipped->setScaleX(-2.2f);
         flipped->setScaleY(0.7f);
         auto thin = image(s, t, 10.2f, 80.9f);
         thin->setScaleX(4);
         // The height is 23 * 0.13, about 3 pixels, so sampling skips most of the texture's rows.
         thin->setScaleY(0.13f);
       }},
      {"turned and skewed, some under a clip", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         for (int i = 0; i < 6; ++i) {
           auto img = image(s, t, 20.f + i * 24.3f, 30.6f + i * 9.1f);
           img->setPivotX(18);
           img->setPivotY(11);
           // The angles run from 0.4 to 5.9 radians in steps of 1.1, so edges lean in every
           // quadrant, and the scale grows from 1 to 2 alongside.
           img->setRotation(0.4f + i * 1.1f);
           img->setScale(1 + i * 0.2f);
           img->setAlpha(0.9f);
         }
         auto skewed = image(s, t, 30.1f, 90.2f);
         skewed->setSkewX(0.5f);
         auto clip = std::make_shared<Sprite>();
         clip->setClipRect(Rect{100, 70, 33, 27});
         auto turned = std::make_shared<Image>(t);
         turned->setX(110.4f);
         turned->setY(60.2f);
         turned->setRotation(0.7f);
         turned->setScale(1.8f);
         clip->addChild(turned);
         s.addChild(clip);
       }},
      {"added light and plain copies, tinted", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         // Both kinds overlap their neighbours, so the result also depends on what earlier
         // pictures left in the frame.
         for (int i = 0; i < 4; ++i) {
           auto add = image(s, t, 10.f + i * 20.5f, 10.3f + i * 7);
           add->setBlendMode(BlendMode::Add);
           add->setColor(0xC08040);
           add->setAlpha(0.7f);
           add->setRotation(i * 0.5f);
           auto none = image(s, t, 80.7f + i * 11, 60.f + i * 9);
           none->setBlendMode(BlendMode::None);
           none->setColor(0x40A0FF);
           none->setAlpha(0.5f);
         }
       }},
      {"repeated and scrolled mappings with a shaded corner", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         auto road = image(s, t, 5.5f, 3.2f);
         road->setWidth(150);
         road->setHeight(110);
         // u runs from -0.37 to 2.63, three repeats across 150 pixels, and v from -1.2 to 2.1.
         // Spans therefore cross the texture's seam several times, starting from a negative
         // coordinate.
         road->setTexCoords(0, -0.37f, -1.2f);
         road->setTexCoords(1, 2.63f, -1.2f);
         road->setTexCoords(2, -0.37f, 2.1f);
         road->setTexCoords(3, 2.63f, 2.1f);
         road->setVertexColor(3, 0x6080FF);
         road->setAlpha(0.8f);
         auto odd = image(s, t, 40, 30);
         odd->setScale(2.5f);
         odd->setTexCoords(0, -0.4f, 0.2f);
         odd->setTexCoords(1, 0.6f, 0.2f);
         odd->setTexCoords(2, -1.0f, 1.7f);
         odd->setTexCoords(3, 1.2f, 1.7f);
       }},
      {"plain colour with a colour per corner, turned", kW, kH,
       [&](Stage& s, const std::shared_ptr<Texture>&) {
         auto q = std::make_shared<Quad>(90, 50);
         q->setVertexColor(0, 0xFF0000);
         q->setVertexColor(1, 0x00FF00);
         q->setVertexColor(2, 0x0000FF);
         // Fading one corner makes alpha vary across the quad along with the colour. The flat quad
         // below has one colour and one alpha throughout.
         q->setVertexAlpha(3, 0.3f);
         q->setX(30.3f);
         q->setY(20.8f);
         q->setRotation(0.3f);
         s.addChild(q);
         auto flat = std::make_shared<Quad>(40, 40, 0x30C040);
         flat->setAlpha(0.5f);
         flat->setX(100.6f);
         flat->setY(60.1f);
         flat->setRotation(-0.8f);
         s.addChild(flat);
       }},
      {"clear and opaque runs in every mode, tint and alpha", 240, 140,
       [&](Stage& s, const std::shared_ptr<Texture>&) {
         // Runs of clear texels (colour bytes set, so a write would show), opaque ones, and
         // partial alpha between, each longer than a group of eight.
         std::vector<uint32_t> px(45 * 21);
         // By column: 12 clear, 17 opaque, one clear, 15 partial. The clear run's added y can
         // carry from blue into green but never reaches alpha. In the last run the shift drops
         // what exceeds a byte, so x * 6 = 258 and 264 in the last two columns leave alphas of 2
         // and 8.
         for (int y = 0; y < 21; ++y)
           for (int x = 0; x < 45; ++x)
             px[y * 45 + x] = x < 12    ? 0x00FF00FFu + static_cast<uint32_t>(y)
                              : x < 29  ? 0xFF000000u | static_cast<uint32_t>(x * 5 << 16 | y * 9 << 8 | 0x40)
                              : x == 29 ? 0x00FFFFFFu
                                        : static_cast<uint32_t>((x * 6) << 24) | 0x80C020u;
         const auto sprite = Texture::fromPixels(45, 21, std::move(px), "runs");
         const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::None};
         for (int m = 0; m < 3; ++m)
           for (int k = 0; k < 4; ++k) {
             // A grid with one row per blend mode and one column per variation. The 58 pixel step
             // leaves room for the widest variation, 45 * 1.2 = 54 pixels before its slight turn.
             auto img = image(s, sprite, 3.3f + k * 58, 2.6f + m * 46);
             img->setBlendMode(modes[m]);
             if (k == 1) img->setColor(0xC08040);
             if (k == 2)
               for (int corner = 0; corner < 4; ++corner) img->setVertexAlpha(corner, 0);
             if (k == 3) {
               // fetched texels: scaled and turned a little
               img->setScale(1.2f);
               img->setRotation(0.05f);
             }
             // Normal keeps full alpha here, so opaque texels stay opaque through blending. The
             // other two modes get 0.6.
             if (k == 0) img->setAlpha(m == 0 ? 1.f : 0.6f);
           }
       }},
      {"upright pictures magnified a little, shrunk and mirrored, in every mode", 260, 150,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         // As every picture of a window a little larger than the stage: rows fetched in place.
         const float scales[][2] = {{1.27f, 1.27f}, {1.f, 1.6f}, {2.9f, 1.f}, {0.8f, 0.8f}, {-1.27f, 1.27f}};
         const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::None};
         for (int m = 0; m < 3; ++m)
           for (int k = 0; k < 5; ++k) {
             // The mirrored picture extends leftwards from its x, so it is moved right by 47,
             // about its width of 37 * 1.27, to land in its own column.
             auto img = image(s, t, 2.3f + k * 52 + (scales[k][0] < 0 ? 47 : 0), 1.7f + m * 49);
             img->setScaleX(scales[k][0]);
             img->setScaleY(scales[k][1]);
             img->setBlendMode(modes[m]);
             if (k == 1) img->setColor(0x80C0FF);
             if (k == 2) img->setAlpha(0.7f);
           }
       }},
      {"spans longer than a fetch and corners far off the frame", 600, 40,
       [&](Stage& s, const std::shared_ptr<Texture>& t) {
         auto wide = image(s, t, -3.3f, 2.4f);
         // The picture becomes 629 pixels wide, longer than the 600 pixel frame, so its spans run
         // the full width.
         wide->setScaleX(17);
         wide->setRotation(0.01f);
         auto huge = image(s, t, -2.0e6f, 10.5f);
         // One texel now covers 200000 pixels and the right edge lies near x 5.4 million. This
         // strains the precision of the edge and texture steps while just 600 pixels are visible.
         huge->setScaleX(2.0e5f);
         huge->setAlpha(0.5f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = std::make_shared<Stage>(static_cast<float>(c.width), static_cast<float>(c.height));
    stage->setColor(0x336699);
    c.build(*stage, ramp());
    OffscreenBackend fast(c.width, c.height), rule(c.width, c.height, 1);
    // The same stage goes through the same renderer twice, so the two frames can differ by the
    // rasteriser's path alone.
    rule.setReference(true);
    Renderer r;
    r.renderStage(*stage, fast);
    r.renderStage(*stage, rule);
    int worst = 0, differing = 0, drawn = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const uint32_t a = fast.pixel(x, y), b = rule.pixel(x, y);
        // Counts reference pixels that are no longer the opaque stage colour. Two empty frames
        // would match perfectly, so the check below demands more than a twentieth of the area, 960
        // pixels in a 160 x 120 case.
        if (b != 0xFF336699u) ++drawn;
        if (a != b) ++differing;
        for (int shift = 0; shift < 32; shift += 8)
          worst =
              std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
    // No tolerance here: the fast path must give the reference's value bit for bit, alpha
    // included.
    EXPECT_EQ(differing, 0) << "largest channel difference " << worst;
    EXPECT_GT(drawn, c.width * c.height / 20);  // the scene drew something
  }
}

}  // namespace
}  // namespace engine
