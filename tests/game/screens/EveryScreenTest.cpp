// Every screen and window of the game, reached through the real start-up, headless, in English and
// in Korean: every visible text and button lies inside the stage, no two of them overlap and every
// visible button takes the touch at its centre. A text is measured by the glyphs it draws; a button
// by its picture. The few overlaps that are meant (a number drawn on the button it prices) are
// listed below with their reasons; anything else fails with the screen's name and both parts.
//
// FW_SCREEN_SHOTS=DIR keeps one screenshot per screen under DIR/<locale>/; the ContactSheet test
// then lays each locale's shots out on DIR/contact-sheet-<locale>.png (scripts/contact-sheets).
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "MessageWindowOpeners.h"
#include "StageMgr.h"
#include "StartupFixture.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/util/Embedded.h"
#include "gachaMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameBuyDiaWindow.h"
#include "screens/InGame/InGameBuyDiaWindowButton.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "screens/InGame/RunHarness.h"
#include "screens/InGame/RunPause.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "screens/Rank/RankWindow.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/SocialHarness.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/MailboxWindow.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/gacha/itemExplainSlide.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopFriendList.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "screens/tutorialScreen.h"
#include "support/StatPanelRows.h"

namespace fw {
// Shows a lesson's step as the lesson does where the walk cannot wait for the player's part of it.
struct tutorialProbe {
  // The lesson on sub-step `sub`, with the pictures of the steps it skipped put away.
  static void at(tutorialScreen& t, int32_t sub) {
    t.init();
    t.m_TutorialLevel = 0;
    t.m_TutorialLevelbyLevel = sub;
  }
  // The same step on from its entry: what the entry showed stays.
  static void on(tutorialScreen& t, int32_t sub) { t.m_TutorialLevelbyLevel = sub; }
  // The police car of the dodge step, once it is spawned.
  static Monster* police(tutorialScreen& t) { return t.curSpawnMon.get(); }
  // The fuel step: the lesson shows it once the enemies of the weapon step are gone.
  static void fuelStep(tutorialScreen& t) {
    at(t, 10);
    t.m_getEnergy->setVisible(true);
    t.m_tagHP->setVisible(true);
  }
};
}  // namespace fw

namespace fwtest {
namespace {

namespace fs = std::filesystem;
using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

// A visible text or button as the player sees it: where it draws on the stage (inside any clip).
struct Part {
  std::string label;
  engine::Rect box;
  engine::DisplayObject* object = nullptr;
  bool button = false;
};

// An overlap or a placement that is meant. `screen` empty: on every
// screen. A part matches when its label holds the words given (empty: any part).
struct Allowed {
  std::string screen, first, second;
  const char* reason;
  // Only when both parts belong to one item (they share a parent): a badge on its own box.
  bool sameItem = false;
};

// "(stage)" stands for the stage's edge and "(touch) X" for X taking a button's touch.
const std::vector<Allowed>& allowed() {
  static const std::vector<Allowed> list = {
      // Meant.
      {"", "button dayReward", "", "the daily-reward board stands over the gun row until it is claimed"},
      {"", "button icon", "(touch) dayReward", "the daily-reward board stands over the gun row until it is claimed"},
      {"map", "button [", "(stage)", "the map page scrolls sideways: buildings at its edge run off the screen"},
      {"map", "button [", "(touch) nothing", "the map page scrolls sideways: buildings at its edge run off the screen"},
      {"map", "button [", "button [", "neighbouring banks stand where the map puts them, one before the other"},
      {"map", "button [", "text", "a bank's haul and level are written on its building"},
      {"map", "은행-건물", "은행]", "a bank's name plate stands on the pavement at its building's foot"},
      {"map", "button [엔드리스 건물]", "", "the endless bank stands at the page's foot, where the bar lies over it"},
      // The stage map's bubbles and the endless board (the walk's map block).
      {"map", "words of [스테이지", "button [", "a stage's bubble stands in front of the banks around its building"},
      {"map", "button endlessBoard", "text", "the endless record is written on its board (the map block checks where)"},
      {"map", "button endlessBoard", "button [",
       "the endless board slides along above its building to stay on the screen, in front of the bank beside it"},
      {"map", "은행]", "button [", "a bank's name plate lies on its bubble, in front of the banks around its building"},
      {"map", "button [", "button prevBt",
       "the page scrolls under the bar's BACK: the banks at its foot pass under it"},
      {"box screen", "button gacha", "text", "a box's count is written on its own box", true},
      {"", "in shop list", "(touch) [상점하단 스크롤]", "a shop row scrolled under the bottom strip hides there"},
      {"shop tab 5", "button gacha", "text", "a box's count is written on its own box", true},
      {"run HUD", "in damage number", "in damage number",
       "a hit's number rises from where it struck and fades within a second: quick hits on one car stack"},
      {"pause menu", "in damage number", "",
       "the pause holds the run as it stood: a hit's number waits under the menu drawn over it"},
      {"", "in damage number", "words of [도둑은 결국은 잡힌다]",
       "a hit's number rises from the arrest car it struck, over the caption that rides on the car, and fades "
       "within a second"},
      {"pause menu", "button granadebt", "(touch) [pause_scene]",
       "the pause cover takes every touch but its own menu's"},
      {"pause menu", "button granadebt", "(touch) [pause_scene_tunnel]",
       "the pause cover takes every touch but its own menu's"},
      {"tunnel entry", "tunnel coin counter", "lap seconds",
       "the tunnel's coin counter starts from the lap seconds, wholly under them (a pixel test checks it), and "
       "shows in their place once the HUD goes"},
      {"clear summary", "in car coins", "words of [클리어 보상",
       "the car's coin label waits under the tunnel's black, and the summary's plates lie over it"},
      {"clear summary", "words of [상점 결재 코인 아이콘]", "words of [클리어 보상",
       "the car's coin label waits under the tunnel's black, and the summary's plates lie over it"},
      {"pause menu", "button autobt", "(touch) [pause_scene]", "the pause cover takes every touch but its own menu's"},
      {"pause menu", "button autobt", "(touch) [pause_scene_tunnel]",
       "the pause cover takes every touch but its own menu's"},
      {"", "\" in info", "button dayReward", "the daily-reward board stands over the gun row until it is claimed"},
      {"", "words of [title logo-Fennow wite]", "words of [title logo-Fennow]",
       "the white logo flashes over the logo it copies, on the same spot"},
      {"", "words of [coin color", "", "coins burst from a wreck in a heap and scatter over the road"},
      {"", "words of [적", "",
       "an enemy car drives on the road, in from the stage's edges, and what it carries goes with it"},
      {"", "words of [차위 돈주머니", "words of [내차",
       "the money bag rides on the car's roof, in front of the taxi's sign", true},
  };
  return list;
}

bool holds(const std::string& s, const std::string& words) { return s.find(words) != std::string::npos; }

bool isAllowed(const std::string& screen, const std::string& a, const std::string& b,
               const engine::DisplayObject* first = nullptr, const engine::DisplayObject* second = nullptr) {
  // "map: lock bubble" is the map with something more on it: the map's allowances hold there.
  const std::string base = screen.substr(0, screen.find(':'));
  for (const auto& e : allowed()) {
    if (!e.screen.empty() && e.screen != base) continue;
    if (e.sameItem && (!first || !second || first->parent() != second->parent())) continue;
    if ((holds(a, e.first) && holds(b, e.second)) || (holds(b, e.first) && holds(a, e.second))) return true;
  }
  return false;
}

engine::Rect intersect(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::string describe(const engine::Rect& r) {
  std::ostringstream o;
  o << "(" << static_cast<int>(r.x) << "," << static_cast<int>(r.y) << " " << static_cast<int>(r.width) << "x"
    << static_cast<int>(r.height) << ")";
  return o.str();
}

// The names of the object and its named ancestors, innermost last: "Shop/shop row 107/buy 107".
std::string path(const engine::DisplayObject& o) {
  std::vector<std::string> names;
  for (const engine::DisplayObject* p = &o; p; p = p->parent())
    if (!p->name().empty()) names.push_back(p->name());
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += *it;
  }
  return out;
}

std::string labelOf(engine::DisplayObject& o) {
  // Appended piece by piece: one long chain of + trips a false -Wrestrict in GCC 12.
  std::string out, where;
  if (auto* t = dynamic_cast<engine::TextField*>(&o)) {
    out = "text \"";
    out += t->text();
    out += '"';
    where = path(o);
  } else if (dynamic_cast<engine::Image*>(&o)) {
    out = "words of [" + o.textureName() + "]";
    if (o.parent()) where = path(*o.parent());
  } else {
    out = "button ";
    if (o.name().empty()) {
      out += '[';
      out += o.textureName();
      out += ']';
    } else {
      out += o.name();
    }
    if (o.parent()) where = path(*o.parent());
  }
  if (!where.empty()) {
    out += " in ";
    out += where;
  }
  return out;
}

// Where an object draws on the stage: a text or a picture by its visible pixels, a container by
// what its shown children draw (a hidden badge does not count), anything else by its box.
std::optional<engine::Rect> drawnBounds(engine::DisplayObject& o) {
  if (!o.visible() || o.alpha() <= 0.01f) return std::nullopt;
  if (auto* t = dynamic_cast<engine::TextField*>(&o)) {
    if (t->text().empty()) return std::nullopt;
    const engine::Rect ink = t->textBounds();
    if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
    return t->getTransformationMatrix(nullptr).transformRect(ink);
  }
  if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o)) {
    std::optional<engine::Rect> all;
    for (int i = 0; i < c->numChildren(); ++i) {
      const auto b = drawnBounds(*c->getChildAt(i));
      if (!b) continue;
      if (!all) {
        all = b;
        continue;
      }
      const float x0 = std::min(all->x, b->x), y0 = std::min(all->y, b->y);
      const float x1 = std::max(all->x + all->width, b->x + b->width);
      const float y1 = std::max(all->y + all->height, b->y + b->height);
      all = engine::Rect{x0, y0, x1 - x0, y1 - y0};
    }
    if (all && c->clipRect()) all = intersect(*all, c->getTransformationMatrix(nullptr).transformRect(*c->clipRect()));
    return all;
  }
  if (auto* image = dynamic_cast<engine::Image*>(&o); image && image->texture()) {
    // A picture by its visible pixels: the clear margin around a drawing is not seen.
    const engine::Rect f = image->texture()->inkFraction();
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    const engine::Rect q = image->getBounds(image);
    return image->getTransformationMatrix(nullptr).transformRect(
        {q.x + f.x * q.width, q.y + f.y * q.height, f.width * q.width, f.height * q.height});
  }
  return o.getBounds(nullptr);
}

// Where each text drawn into a picture lies, in its untrimmed frame, as the art generator recorded
// it ("words" of a SubTexture, a ".words" beside a single picture). Pictures are told apart by the
// stored bytes they decode from.
using WordBoxes = std::vector<engine::Rect>;
std::vector<engine::Rect> parseBoxes(const std::string& said) {
  std::vector<engine::Rect> out;
  std::istringstream in(said);
  std::string one;
  while (std::getline(in, one, ';')) {
    std::istringstream box(one);
    engine::Rect r;
    if (box >> r.x >> r.y >> r.width >> r.height) out.push_back(r);
  }
  return out;
}
// What the art generator recorded of a picture: its words' boxes and the language they speak ("none"
// without words, "any" for words that read the same in every language).
struct Recorded {
  WordBoxes words;
  std::string lang;
};
const Recorded* recorded(const engine::Texture& t) {
  using Sheet = std::map<std::string, Recorded>;
  static const std::map<const uint8_t*, Sheet> all = [] {
    std::map<const uint8_t*, Sheet> out;
    for (const std::string& file : engine::Embedded::list("art/")) {
      if (!file.ends_with(".pix") && !file.ends_with(".png")) continue;
      const std::string stem = file.substr(0, file.size() - 4);
      const auto bytes = engine::PictureDecoder::findEmbedded(stem);
      if (bytes.empty()) continue;
      Sheet& sheet = out[bytes.data()];
      if (const std::string xml = engine::Embedded::text(stem + ".xml"); !xml.empty()) {
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size());
        for (const pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture"))
          sheet[sub.attribute("name").as_string()] = {parseBoxes(sub.attribute("words").as_string()),
                                                      sub.attribute("lang").as_string()};
      } else if (auto boxes = parseBoxes(engine::Embedded::text(stem + ".words")); !boxes.empty()) {
        sheet[""] = {std::move(boxes), {}};
      }
    }
    return out;
  }();
  const auto& d = t.data();
  if (!d || d->stored.empty()) return nullptr;
  const auto sheet = all.find(d->stored.data());
  if (sheet == all.end()) return nullptr;
  const bool whole = t.region().x == 0 && t.region().y == 0 && t.region().width == static_cast<float>(d->width) &&
                     t.region().height == static_cast<float>(d->height);
  const auto found = sheet->second.find(sheet->second.count("") && whole ? std::string() : t.name());
  return found == sheet->second.end() ? nullptr : &found->second;
}
const WordBoxes* recordedWords(const engine::Texture& t) {
  const Recorded* r = recorded(t);
  return r && !r->words.empty() ? &r->words : nullptr;
}

// The stage boxes of the words drawn into an image's picture.
std::vector<engine::Rect> wordsOn(engine::Image& image) {
  std::vector<engine::Rect> out;
  const auto& texture = image.texture();
  if (!texture) return out;
  const WordBoxes* words = recordedWords(*texture);
  if (!words) return out;
  const engine::Rect q = image.getBounds(&image);
  const float sx = q.width / texture->width(), sy = q.height / texture->height();
  for (const engine::Rect& w : *words)
    out.push_back(image.getTransformationMatrix(nullptr).transformRect(
        {q.x + w.x * sx, q.y + w.y * sy, w.width * sx, w.height * sy}));
  return out;
}

// The whole pixels inside a box of the stage.
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox pixelsIn(const engine::Rect& r, int width, int height) {
  return {std::max(0, static_cast<int>(std::ceil(r.x))), std::max(0, static_cast<int>(std::ceil(r.y))),
          std::min(width, static_cast<int>(std::floor(r.x + r.width))),
          std::min(height, static_cast<int>(std::floor(r.y + r.height)))};
}

// How far words stand out of what they are written on: the pixels of their box split in two by
// lightness (the split that keeps each side's lightness closest together), and the contrast ratio of
// the two sides' middle lightness (1 for one colour, 21 for black on white; text reads from 4.5).
double contrast(const std::vector<uint32_t>& pixels, int pitch, const PixelBox& b) {
  auto linear = [](uint32_t c) {
    const double v = static_cast<double>(c & 0xFF) / 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  std::vector<double> lightness;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * pitch + x];
      lightness.push_back(0.2126 * linear(p >> 16) + 0.7152 * linear(p >> 8) + 0.0722 * linear(p));
    }
  if (lightness.size() < 2) return 1;
  std::sort(lightness.begin(), lightness.end());
  // the split with the least spread within its two sides
  size_t best = 1;
  double bestSpread = 1e18;
  std::vector<double> sum(lightness.size() + 1, 0), squares(lightness.size() + 1, 0);
  for (size_t i = 0; i < lightness.size(); ++i) {
    sum[i + 1] = sum[i] + lightness[i];
    squares[i + 1] = squares[i] + lightness[i] * lightness[i];
  }
  auto spread = [&](size_t from, size_t to) {
    const double n = static_cast<double>(to - from), s = sum[to] - sum[from];
    return squares[to] - squares[from] - s * s / n;
  };
  for (size_t i = 1; i < lightness.size(); ++i)
    if (const double v = spread(0, i) + spread(i, lightness.size()); v < bestSpread) bestSpread = v, best = i;
  const double dark = lightness[best / 2], light = lightness[best + (lightness.size() - best) / 2];
  return (light + 0.05) / (dark + 0.05);
}
constexpr double kReadableContrast = 4.5;

// How many pixels of the box differ between two drawings of the stage.
int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int pitch, const PixelBox& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const size_t i = static_cast<size_t>(y) * pitch + x;
      n += a[i] != b[i];
    }
  return n;
}

// Where the shop's list shows: below its header and tabs, above its bottom strip (the stage's foot
// when the shop has neither).
engine::Rect shopListView(const engine::DisplayObject& list, float stageWidth, float stageHeight) {
  float top = 0, bottom = stageHeight;
  if (const auto* shop = dynamic_cast<const fw::Shop*>(list.parent())) {
    const auto foot = [&](const std::shared_ptr<engine::DisplayObject>& o) {
      if (const auto b = o ? drawnBounds(*o) : std::nullopt) top = std::max(top, b->y + b->height);
    };
    foot(shop->img_topBg);
    for (const auto& tab : shop->vecButton) foot(tab);
    if (const auto b = shop->img_bottomStrip ? drawnBounds(*shop->img_bottomStrip) : std::nullopt) bottom = b->y;
  }
  return {0, top, stageWidth, std::max(0.f, bottom - top)};
}

// The texts and buttons drawn from `root` on: the root's own and everything drawn after it
// (windows over it, the bar). A button's label is part of the button; what a button carries is
// checked against the rest of that button on its own.
class Collector {
 public:
  Collector(engine::DisplayObject* root, float stageWidth, float stageHeight)
      : root_(root), stageWidth_(stageWidth), stageHeight_(stageHeight) {}
  std::vector<Part> parts;
  // What a button carries, each against the others: its texts, its other pictures and the words
  // of its face. A button's parts are one control, so these meet only each other.
  std::vector<std::pair<Part, Part>> within;

  void walk(engine::DisplayObject& o, std::optional<engine::Rect> clip) {
    if (!o.visible() || o.alpha() <= 0.01f || o.scaleX() == 0 || o.scaleY() == 0) return;
    const bool isRoot = &o == root_;
    if (isRoot) inScope_ = true;
    if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o); c && c->clipRect()) {
      const engine::Rect r = c->getTransformationMatrix(nullptr).transformRect(*c->clipRect());
      clip = clip ? intersect(*clip, r) : r;
    }
    // The shop's list scrolls between its top strip and its bottom strip, which are drawn over it.
    if (o.name() == "shop list") {
      const engine::Rect seen = shopListView(o, stageWidth_, stageHeight_);
      clip = clip ? intersect(*clip, seen) : seen;
    }
    if (dynamic_cast<engine::TextField*>(&o) || dynamic_cast<engine::Button*>(&o)) {
      if (!inScope_) return;
      if (const auto b = drawnBounds(o)) add(o, *b, clip, dynamic_cast<engine::Button*>(&o) != nullptr);
      if (auto* button = dynamic_cast<engine::Button*>(&o)) inside(*button, clip);
      return;
    }
    // The words drawn into a picture are read like a text.
    if (auto* image = dynamic_cast<engine::Image*>(&o); image && inScope_)
      for (const engine::Rect& box : wordsOn(*image)) add(o, box, clip, false);
    if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
      for (int i = 0; i < c->numChildren(); ++i) walk(*c->getChildAt(i), clip);
  }

 private:
  void add(engine::DisplayObject& o, engine::Rect box, const std::optional<engine::Rect>& clip, bool button) {
    if (clip) box = intersect(box, *clip);
    if (box.width <= 0.5f || box.height <= 0.5f) return;
    // Wholly off the stage (the next inventory page, a row scrolled away): not seen.
    const engine::Rect seen = intersect(box, {0, 0, stageWidth_, stageHeight_});
    if (seen.width <= 0.5f || seen.height <= 0.5f) return;
    parts.push_back({labelOf(o), box, &o, button});
  }
  // A price or a name written on a button must not lie on the words drawn into its face, nor on
  // another of its pictures or texts.
  void inside(engine::Button& button, const std::optional<engine::Rect>& clip) {
    std::vector<Part> texts, pictures;
    const std::string name = labelOf(button);
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (!o.visible() || o.alpha() <= 0.01f) return;
      auto seen = [&](engine::Rect box) -> std::optional<engine::Rect> {
        if (clip) box = intersect(box, *clip);
        if (box.width <= 0.5f || box.height <= 0.5f) return std::nullopt;
        return box;
      };
      if (dynamic_cast<engine::TextField*>(&o)) {
        if (const auto b = drawnBounds(o); b && seen(*b)) texts.push_back({labelOf(o), *seen(*b), &o, false});
        return;
      }
      if (auto* image = dynamic_cast<engine::Image*>(&o); image && image->texture()) {
        const auto& texture = *image->texture();
        const bool face = texture.name() == button.textureName();
        if (face) {
          for (const engine::Rect& box : wordsOn(*image))
            if (const auto b = seen(box)) pictures.push_back({"the words of " + name, *b, &o, false});
        } else if (const auto b = drawnBounds(o); b && seen(*b)) {
          pictures.push_back({"picture [" + texture.name() + "] in " + name, *seen(*b), &o, false});
        }
      }
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
    };
    look(button);
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) within.emplace_back(texts[i], texts[j]);
      for (const auto& p : pictures) within.emplace_back(texts[i], p);
    }
  }
  engine::DisplayObject* root_;
  float stageWidth_, stageHeight_;
  bool inScope_ = false;
};

bool within(const engine::DisplayObject* o, const engine::DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
bool within(const engine::DisplayObject* o, const std::string& ancestor) {
  for (; o; o = o->parent())
    if (o->name() == ancestor) return true;
  return false;
}

// The screenshots of a run, per locale in the walk's order, for the contact sheets.
struct Shot {
  std::string name;
  std::vector<uint32_t> pixels;
};
std::map<std::string, std::map<int, Shot>>& shots() {
  static std::map<std::string, std::map<int, Shot>> all;
  return all;
}

// One sheet per locale once every test has run: each screen at half size, its name under it.
class ContactSheets : public ::testing::Environment {
 public:
  void TearDown() override {
    const char* dir = std::getenv("FW_SCREEN_SHOTS");
    if (!dir) return;
    constexpr int kColumns = 8, kThumbW = 160, kThumbH = 284, kLabelH = 30, kGap = 6;
    for (const auto& [locale, list] : shots()) {
      const int rows = (static_cast<int>(list.size()) + kColumns - 1) / kColumns;
      const int w = kColumns * (kThumbW + kGap) + kGap, h = rows * (kThumbH + kLabelH + kGap) + kGap;
      engine::Stage sheet(static_cast<float>(w), static_cast<float>(h));
      sheet.setColor(0x303030);
      int i = 0;
      for (const auto& [number, shot] : list) {
        const float x = static_cast<float>(kGap + (i % kColumns) * (kThumbW + kGap));
        const float y = static_cast<float>(kGap + (i / kColumns) * (kThumbH + kLabelH + kGap));
        auto picture = std::make_shared<engine::Image>(engine::Texture::fromPixels(320, 568, shot.pixels));
        picture->setScale(0.5f);
        picture->setX(x);
        picture->setY(y);
        sheet.addChild(picture);
        auto label = std::make_shared<engine::TextField>(static_cast<float>(kThumbW), static_cast<float>(kLabelH),
                                                         shot.name, "Verdana", 11, 0xFFFFFF);
        label->setX(x);
        label->setY(y + kThumbH);
        sheet.addChild(label);
        ++i;
      }
      engine::OffscreenBackend backend(w, h, 0);
      engine::Renderer renderer;
      renderer.renderStage(sheet, backend);
      const fs::path file = fs::path(dir) / ("contact-sheet-" + locale + ".png");
      if (!backend.savePng(file.string())) std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    }
  }
};
const auto* const kSheets = ::testing::AddGlobalTestEnvironment(new ContactSheets);

class EveryScreen : public StartupTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string locale() const { return GetParam(); }

  fw::Game& ready(Account account) {
    storeAccount(account);
    fw::Game& game = start("2026-03-02T10:00", locale());
    EXPECT_TRUE(untilButtonsDecided());
    EXPECT_TRUE(stepUntil([&] { return game.screenMainMenu->m_imgTitleName->visible(); }, 120));
    steps(1);
    EXPECT_TRUE(
        stepUntil([&] { return engine::Clock::instance().nowMsInt() > fw::MainMenu::TAP_GUARD_START_MS; }, 300));
    steps(30);
    return game;
  }
  // A player who has played a while, in the garage.
  fw::Game& garage() {
    fw::Game& game = ready(Account::Member);
    LevelMgr::m_tutorialClearState = 1;
    LevelMgr::g_CashMoney = 123456;
    LevelMgr::g_Diamond = 789;
    StageMgr::g_LastMonCreateLevel = 6;
    for (const auto& [kind, id] : std::vector<std::pair<int32_t, int32_t>>{{fw::gachaMgr::car, 104},
                                                                           {fw::gachaMgr::driver, 203},
                                                                           {fw::gachaMgr::assist, 302},
                                                                           {fw::gachaMgr::pet, 409}})
      fw::gachaMgr::itemGet(kind, id, 1);
    // A sub-weapon in the first slot, as a purchase leaves it.
    fw::SubWeaponMgr::init();
    fw::SubWeaponMgr::g_haveSubWeapon[0].id = 5009;
    fw::SubWeaponMgr::g_haveSubWeapon[0].enchant = 0;
    game.loginCompleteToGamePlay();
    steps(30);
    return game;
  }

  // The same player in a live run of stage 0, as the map starts it, its white opening faded.
  void inRun() {
    garage();
    // The player answers the garage's offer before the bar's Start can be reached.
    fw::EventPopUpWindow::closeOpen();
    ASSERT_TRUE(fw::RunHarness::startRun(0));
    ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 2 && Assets::inGame && Assets::inGame->visible(); }, 600));
    steps(240);
  }

  engine::Stage& stage() { return app_->stage(); }

  // The topmost shown object of type T (every ancestor visible), if any.
  template <class T>
  T* shown() {
    T* found = nullptr;
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (!o.visible()) return;
      if (auto* t = dynamic_cast<T*>(&o)) found = t;
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
    };
    look(stage());
    return found;
  }

  // The visible button of that name (inside the visible object named `inside`), if any.
  engine::Button* button(const std::string& name, const std::string& inside = {}) {
    engine::Button* found = nullptr;
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (found || !o.visible()) return;
      if (auto* b = dynamic_cast<engine::Button*>(&o); b && o.name() == name && (inside.empty() || within(b, inside))) {
        found = b;
        return;
      }
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = c->numChildren() - 1; i >= 0 && !found; --i) look(*c->getChildAt(i));
    };
    look(stage());
    return found;
  }
  // A tap on the named button where the player's finger goes, or, when something else takes that
  // touch (the check reports it), its press as the button would give it.
  bool press(const std::string& name, int settle = 20, const std::string& inside = {}) {
    engine::Button* b = button(name, inside);
    EXPECT_NE(b, nullptr) << "no visible button " << name;
    if (!b) return false;
    const engine::Rect r = b->getBounds(nullptr);
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    if (within(stage().hitTest({x, y}, true), b)) {
      app_->touch(engine::TouchPhase::Began, x, y);
      steps(1);
      app_->touch(engine::TouchPhase::Ended, x, y);
    } else {
      b->dispatchEventWith(engine::Event::TRIGGERED, true);
    }
    steps(settle);
    return true;
  }

  // Checks the screen drawn from `root` on and keeps its screenshot. A promotion that has opened
  // over it on its own is checked first, once per kind, and closed.
  void check(const std::string& screen, engine::DisplayObject* root, bool keepShot = true) {
    ASSERT_TRUE(isShown(root)) << locale() << " " << screen << " was never reached";
    if (!dynamic_cast<fw::EventPopUpWindow*>(root))
      while (auto* promotion = shown<fw::EventPopUpWindow>()) {
        const std::string name = "promotion " + std::to_string(promotion->m_windowType);
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) checkOnly(name, promotion);
        fw::EventPopUpWindow::closeOpen();
        steps(5);
        if (shown<fw::EventPopUpWindow>() == promotion) break;
      }
    checkOnly(screen, root, keepShot);
  }
  // On the stage, it and every ancestor visible.
  static bool isShown(const engine::DisplayObject* o) {
    if (!o || !o->stage()) return false;
    for (; o; o = o->parent())
      if (!o->visible()) return false;
    return true;
  }
  void checkOnly(const std::string& screen, engine::DisplayObject* root, bool keepShot = true) {
    if (keepShot) shoot(screen);
    Collector collector(root, stage().stageWidth(), stage().stageHeight());
    collector.walk(stage(), std::nullopt);
    const auto& parts = collector.parts;
    std::vector<std::string> faults = drawnFaults(*root);
    for (auto& fault : statPanelFaults(*root)) faults.push_back(std::move(fault));
    const engine::Rect stageBox{0, 0, stage().stageWidth(), stage().stageHeight()};
    for (const auto& p : parts) {
      const engine::Rect in = intersect(p.box, stageBox);
      if ((in.width < p.box.width - 1 || in.height < p.box.height - 1) && !isAllowed(screen, p.label, "(stage)"))
        faults.push_back(p.label + " " + describe(p.box) + " leaves the stage");
      if (!p.button || !p.object->touchable()) continue;
      const float x = p.box.x + p.box.width / 2, y = p.box.y + p.box.height / 2;
      engine::DisplayObject* hit = stage().hitTest({x, y}, true);
      if (within(hit, p.object)) continue;
      std::string by = "nothing";
      for (engine::DisplayObject* o = hit; o; o = o->parent())
        if (!o->name().empty() || !o->textureName().empty()) {
          // Piece by piece: "[" + name + "]" trips a false -Wrestrict in GCC 12 once inlined here.
          if (o->name().empty()) {
            by = "[";
            by += o->textureName();
            by += ']';
          } else {
            by = o->name();
          }
          break;
        }
      if (!isAllowed(screen, p.label, "(touch) " + by))
        faults.push_back(p.label + " " + describe(p.box) + " does not take the touch at its centre: " + by + " does");
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j) {
        // A picture's own texts were laid out together when it was drawn.
        if (parts[i].object == parts[j].object) continue;
        const engine::Rect o = intersect(parts[i].box, parts[j].box);
        if (o.width <= 1 || o.height <= 1) continue;
        if (isAllowed(screen, parts[i].label, parts[j].label, parts[i].object, parts[j].object)) continue;
        faults.push_back(parts[i].label + " " + describe(parts[i].box) + " overlaps " + parts[j].label + " " +
                         describe(parts[j].box));
      }
    for (const auto& [a, b] : collector.within) {
      const engine::Rect o = intersect(a.box, b.box);
      if (o.width <= 1 || o.height <= 1 || isAllowed(screen, a.label, b.label)) continue;
      faults.push_back(a.label + " " + describe(a.box) + " lies on " + b.label + " " + describe(b.box));
    }
    seen.push_back(screen);
    if (!faults.empty()) {
      std::string all;
      for (const auto& f : faults) all += "\n  " + f;
      ADD_FAILURE() << locale() << " " << screen << ":" << all;
    }
  }

  // The screen shows itself, however it opened: drawn, it changes the stage's pixels over a fair
  // share of where it draws, and so does its biggest picture (the window's frame, the screen's
  // background) where it lies.
  static constexpr double kScreenDrawnShare = 0.2, kPictureDrawnShare = 0.1;
  std::vector<std::string> drawnFaults(engine::DisplayObject& root) {
    const auto whole = drawnBounds(root);
    if (!whole) return {labelOf(root) + " draws nothing"};
    std::vector<std::string> faults;
    if (const double share = drawnShare(root, *whole); share < kScreenDrawnShare)
      faults.push_back(labelOf(root) + " " + describe(*whole) + " changes only " + std::to_string(share) +
                       " of its pixels when drawn");
    engine::Image* biggest = nullptr;
    engine::Rect biggestBox{};
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (!o.visible() || o.alpha() <= 0.01f) return;
      if (auto* image = dynamic_cast<engine::Image*>(&o); image && image->texture())
        if (const auto b = drawnBounds(o)) {
          const engine::Rect seen = intersect(*b, stageBox());
          if (seen.width * seen.height > biggestBox.width * biggestBox.height) biggest = image, biggestBox = seen;
        }
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
    };
    look(root);
    if (!biggest) {
      faults.push_back(labelOf(root) + " shows no picture");
    } else if (const double share = drawnShare(*biggest, biggestBox); share < kPictureDrawnShare) {
      faults.push_back(labelOf(*biggest) + " " + describe(biggestBox) + " changes only " + std::to_string(share) +
                       " of its pixels when drawn");
    }
    return faults;
  }
  engine::Rect stageBox() { return {0, 0, stage().stageWidth(), stage().stageHeight()}; }

  // An item's stat panel shown from `root` on (the purchase window's, a prize pop-up's): every
  // picture and number of its rows lies wholly on the window's dark board and inside the band the
  // window shows of it, off the item's picture, and is drawn whole (hiding it changes the stage's
  // pixels right across its box). The board is found where it is drawn, from a point on it below
  // the rows.
  std::vector<std::string> statPanelFaults(engine::DisplayObject& root) {
    std::vector<std::string> faults;
    std::vector<fw::itemExplainSlide*> panels;
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (!o.visible()) return;
      if (auto* panel = dynamic_cast<fw::itemExplainSlide*>(&o)) panels.push_back(panel);
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
    };
    look(root);
    for (fw::itemExplainSlide* panel : panels) {
      auto* clip = dynamic_cast<engine::DisplayObjectContainer*>(panel->parent());
      engine::DisplayObjectContainer* window = clip ? clip->parent() : nullptr;
      if (!clip || !clip->clipRect() || !window) {
        faults.push_back("the stat panel of item " + std::to_string(panel->m_itemID) + " has no clip in a window");
        continue;
      }
      const std::string name = "the stat panel of item " + std::to_string(panel->m_itemID) + ": ";
      const engine::Rect clipped =
          intersect(clip->getTransformationMatrix(nullptr).transformRect(*clip->clipRect()), stageBox());
      const engine::Rect seed = window->getTransformationMatrix(nullptr).transformRect({0, 85, 1, 1});
      const auto board = testsupport::boardAt(stage(), backend, *panel, seed.x, seed.y);
      if (!board) {
        faults.push_back(name + "no board under it");
        continue;
      }
      // What the window shows besides its frame, its highlights, its buttons and the panel: the
      // item's picture or car, its badge, an amount.
      std::vector<testsupport::Box> clear;
      for (int i = 0; i < window->numChildren(); ++i) {
        engine::DisplayObject& o = *window->getChildAt(i);
        const std::string& picture = o.textureName();
        if (&o == clip || dynamic_cast<engine::Button*>(&o) || picture == "상점 결재 창" ||
            picture == "상점 하이라이트")
          continue;
        if (const auto b = testsupport::inkOf(o)) clear.push_back(*b);
      }
      for (const auto& fault :
           testsupport::panelRowFaults(stage(), backend, *panel, *board, testsupport::boxOf(clipped), clear))
        faults.push_back(name + fault);
    }
    return faults;
  }
  // The share of the pixels in `box` that change when `o` is drawn: the stage rendered with it and
  // without it.
  double drawnShare(engine::DisplayObject& o, engine::Rect box) {
    box = intersect(box, stageBox());
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int x1 = std::min(320, static_cast<int>(box.x + box.width + 0.999f));
    const int y1 = std::min(568, static_cast<int>(box.y + box.height + 0.999f));
    if (x1 <= x0 || y1 <= y0) return 0;
    engine::Renderer renderer;
    renderer.renderStage(stage(), backend);
    const std::vector<uint32_t> with = backend.pixels();
    o.setVisible(false);
    renderer.renderStage(stage(), backend);
    o.setVisible(true);
    const std::vector<uint32_t> without = backend.pixels();
    size_t changed = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        changed += with[static_cast<size_t>(y) * 320 + x] != without[static_cast<size_t>(y) * 320 + x];
    const double share = static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
    if (std::getenv("FW_DRAWN_SHARES")) std::fprintf(stderr, "drawn share %s %.3f\n", labelOf(o).c_str(), share);
    return share;
  }

  // The stage's pixels as drawn now.
  std::vector<uint32_t> render() {
    engine::Renderer renderer;
    renderer.renderStage(stage(), backend);
    return backend.pixels();
  }
  // The stage's pixels with only `o` shown, and what holds it.
  std::vector<uint32_t> renderAlone(engine::DisplayObject& o) {
    std::set<const engine::DisplayObject*> holders;
    for (const engine::DisplayObject* p = &o; p; p = p->parent()) holders.insert(p);
    std::vector<engine::DisplayObject*> hidden;
    std::function<void(engine::DisplayObject&)> hide = [&](engine::DisplayObject& d) {
      if (!d.visible() || &d == &o) return;
      if (!holders.count(&d)) {
        d.setVisible(false);
        hidden.push_back(&d);
        return;
      }
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&d))
        for (int i = 0; i < c->numChildren(); ++i) hide(*c->getChildAt(i));
    };
    hide(stage());
    auto pixels = render();
    for (auto* d : hidden) d->setVisible(true);
    return pixels;
  }
  // The stage's pixels with these hidden.
  std::vector<uint32_t> renderWithout(const std::vector<engine::DisplayObject*>& away) {
    std::vector<engine::DisplayObject*> hidden;
    for (auto* d : away)
      if (d && d->visible()) d->setVisible(false), hidden.push_back(d);
    auto pixels = render();
    for (auto* d : hidden) d->setVisible(true);
    return pixels;
  }

  void shoot(const std::string& screen) {
    const char* dir = std::getenv("FW_SCREEN_SHOTS");
    if (!dir) return;
    const fs::path folder = fs::path(dir) / locale();
    fs::create_directories(folder);
    engine::Renderer renderer;
    renderer.renderStage(stage(), backend);
    char number[8];
    std::snprintf(number, sizeof number, "%03d", shotNumber());
    std::string file = std::string(number) + " " + screen + ".png";
    std::replace(file.begin(), file.end(), '/', '-');
    EXPECT_TRUE(backend.savePng((folder / file).string()));
    shots()[locale()][shotNumber()] = {screen, backend.pixels()};
  }
  int shotNumber() const {
    // Numbered by test, then by step, so the sheet keeps the walk's order.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const int base = test.rfind("Titles", 0) == 0   ? 0
                     : test.rfind("Menus", 0) == 0  ? 100
                     : test.rfind("Run", 0) == 0    ? 200
                     : test.rfind("Clear", 0) == 0  ? 400
                     : test.rfind("Shop", 0) == 0   ? 500
                     : test.rfind("Arrest", 0) == 0 ? 600
                     : test.rfind("Map", 0) == 0    ? 1000
                                                    : 300;
    return base + static_cast<int>(seen.size());
  }

  std::vector<std::string> seen;
  engine::OffscreenBackend backend{320, 568, 0};
};

TEST_P(EveryScreen, Titles) {
  ready(Account::None);
  check("title fresh", main_->game->screenMainMenu.get());
  restartProcess();
  ready(Account::Guest);
  check("title returning guest", main_->game->screenMainMenu.get());
  restartProcess();
  ready(Account::Member);
  check("title member", main_->game->screenMainMenu.get());
}

TEST_P(EveryScreen, Menus) {
  fw::Game& game = garage();
  fw::Store& store = *Assets::inStore;
  check("garage", &store);

  // Each inventory page, swiped in from the right.
  auto& inventory = *store.m_inventoryWindow;
  for (int page = 1; page < fw::InventoryWindow::g_AllPage; ++page) {
    app_->touch(engine::TouchPhase::Began, 250, 300);
    app_->touch(engine::TouchPhase::Moved, 150, 300);
    steps(1);
    app_->touch(engine::TouchPhase::Ended, 150, 300);
    steps(40);
    EXPECT_EQ(inventory.curPage, page);
    check("garage inventory page " + std::to_string(page + 1), &store);
  }
  // Back to the first page.
  for (int page = fw::InventoryWindow::g_AllPage - 1; page > 0; --page) {
    app_->touch(engine::TouchPhase::Began, 100, 300);
    app_->touch(engine::TouchPhase::Moved, 200, 300);
    steps(1);
    app_->touch(engine::TouchPhase::Ended, 200, 300);
    steps(40);
  }

  // The item info panel of each kind of item, opened by a tap on its icon as the player does: the
  // tap puts away the panel another page opened before. The player has taken today's reward first,
  // so its board no longer stands over the panel.
  press("dayReward", 20);
  const std::pair<const char*, int32_t> kinds[] = {
      {"car", 104},      {"driver", 203},       {"assistant", 302}, {"pistol", 5000},     {"grenade", 5001},
      {"shotgun", 5002}, {"machine gun", 5003}, {"boost", 10001},   {"sub-weapon", 5009}, {"pet", 409}};
  for (const auto& [kind, id] : kinds) {
    bool found = false;
    for (const auto& page : inventory.vecInventoryPage)
      for (const int32_t slot : page->vecItemNumber)
        if (slot == id && !found) page->onTriggerIcon(id), found = true;
    EXPECT_TRUE(found) << locale() << " item info " << kind << " was never reached: no icon of item " << id;
    if (!found) continue;
    steps(20);
    check(std::string("item info ") + kind, &store);
  }

  // The shop, on each tab.
  press("shop", 40);
  fw::Shop& shop = *Assets::inShop;
  for (int tab = 0; tab < 6; ++tab) {
    shop.onTriggerShopPage(tab);
    steps(40);
    check("shop tab " + std::to_string(tab + 1), &shop);
    // Scrolled down a screen at a time to its foot, where the player's drag stops.
    float y = fw::Shop::TOP_Y;
    for (int page = 2;; ++page) {
      const float next = fw::Shop::clampOffset(y - 300, fw::Shop::DRAG_BOTTOM, shop.shopItemList->lastYpos);
      if (next >= y) break;
      y = next;
      shop.shopItemListLayer->setY(y);
      steps(5);
      check("shop tab " + std::to_string(tab + 1) + " scrolled " + std::to_string(page), &shop);
    }
    shop.shopItemListLayer->setY(fw::Shop::TOP_Y);
  }
  // The purchase window for coins, for diamonds and for money.
  const std::pair<const char*, std::pair<int, int32_t>> buys[] = {
      {"coins", {0, 107}}, {"diamonds", {4, 1007}}, {"money", {4, 1}}};
  for (const auto& [payment, where] : buys) {
    shop.onTriggerShopPage(where.first);
    steps(40);
    shop.onBuyWindow(where.second);
    steps(30);
    check(std::string("purchase window ") + payment,
          fw::BuyWindow::g_BuyWindow ? fw::BuyWindow::g_BuyWindow.get() : shop.checkBuyWindow.get());
    press("cancel", 30);
  }
  // The item details pop-up of a car, a pet (its coin range) and a sub-weapon (its grenade range).
  for (const auto& [what, tab, id] : {std::tuple{"car", 0, 107}, {"pet", 3, 409}, {"sub-weapon", 3, 5009}}) {
    shop.onTriggerShopPage(tab);
    steps(40);
    press("details", 30, "shop row " + std::to_string(id));
    check(std::string("item details ") + what, fw::ItemExplainWindow::g_ItemExplainWindow.get());
    press("close", 20, "item details");
  }
  press("exit", 30);

  // The roulettes: the gun upgrade from the garage, the car draw and the stage bonus wheel.
  for (const auto& [wheel, number] :
       std::vector<std::pair<const char*, int32_t>>{{"gun upgrade", fw::UpgradeShop::GUN_UPGRADE},
                                                    {"car draw", fw::UpgradeShop::CAR_DRAW},
                                                    {"stage bonus", fw::UpgradeShop::STAGE_BONUS}}) {
    store.button_InGachaTrigger(number, number == fw::UpgradeShop::GUN_UPGRADE ? 5001 : 0);
    steps(40);
    check(std::string("roulette ") + wheel, Assets::inUpgradeShop.get());
    press("rulletExit", 30);
  }
  // The upgrade result window: what a guaranteed success raises, each gun and each kind of enchanted
  // item, opened by the success button as the player opens it; then the coins and the gem a spin of
  // the gun wheel can pay instead.
  {
    const std::tuple<const char*, int32_t, int32_t> raised[] = {
        {"pistol", fw::UpgradeShop::GUN_UPGRADE, 5000},  {"grenade", fw::UpgradeShop::GUN_UPGRADE, 5001},
        {"shotgun", fw::UpgradeShop::GUN_UPGRADE, 5002}, {"machine gun", fw::UpgradeShop::GUN_UPGRADE, 5003},
        {"car", fw::UpgradeShop::ENCHANT, 104},          {"driver", fw::UpgradeShop::ENCHANT, 203},
        {"assistant", fw::UpgradeShop::ENCHANT, 302},    {"pet", fw::UpgradeShop::ENCHANT, 409},
        {"sub-weapon", fw::UpgradeShop::ENCHANT, 5009}};
    for (const auto& [what, wheel, id] : raised) {
      store.button_InGachaTrigger(wheel, id, 1000);
      steps(40);
      press("successRullet", 60);
      check(std::string("upgrade result ") + what, Assets::inUpgradeShop->shopPopUpLayer.get());
      press("gachaClose", 20);
      press("rulletExit", 30);
    }
    const std::tuple<const char*, int32_t, int32_t, int32_t> paid[] = {{"coins", 1, fw::gachaMgr::coin, 3000},
                                                                       {"gem", 20, fw::gachaMgr::diamond, 1}};
    for (const auto& [what, id, kind, count] : paid) {
      store.button_InGachaTrigger(fw::UpgradeShop::GUN_UPGRADE, 5000);
      steps(40);
      Assets::inUpgradeShop->_shopCircle->popUpResultWindow(id, kind, count, 5000);
      steps(60);
      check(std::string("upgrade result ") + what, Assets::inUpgradeShop->shopPopUpLayer.get());
      press("gachaClose", 20);
      press("rulletExit", 30);
    }
  }
  // Back in the garage, the shop put away.
  Assets::inShop->setVisible(false);
  store.setVisible(true);
  store.addLayer();
  steps(10);
  // The reward pop-up of a car, and of a pet and a sub-weapon, whose stats show a range.
  for (const auto& [what, kind, id] : {std::tuple{"", fw::gachaMgr::car, 105},
                                       {" pet", fw::gachaMgr::pet, 409},
                                       {" sub-weapon", fw::gachaMgr::subWeapon, 5009}}) {
    store.popWindowRewardGacha(kind, id, 1);
    steps(40);
    check(std::string("reward pop-up") + what, static_cast<engine::DisplayObject*>(store.m_popWindowRewardGacha.get()));
    press("gachaClose", 20);
  }

  // The settings and the mailbox.
  press("setting", 40);
  check("settings", fw::SettingWindow::g_SettingWindow.get());
  press("settingClose", 20);
  for (int32_t i = 0; i < 3; ++i) {
    fw::STRUCT_MAIL_BOX_ITEM_LIST mail;
    mail.msgNumber = 41 + i;
    mail.giftIndex = i == 1 ? fw::MailboxWindow::KEY_GIFT : fw::MailboxWindow::DIAMOND_GIFT;
    mail.quantity = 3 + 20 * i;
    mail.name = i == 2 ? "Friend" : "fennowhirl";
    fw::MailboxWindow::vec_item_info.push_back(mail);
  }
  fw::MailboxWindow::open();
  steps(30);
  check("mailbox", shown<fw::MailboxWindow>());
  press("mailClose", 20);
  // The promotions the garage offers in this language: the messenger invitation only in Korean.
  for (int type = locale() == "ko-KR" ? 0 : 1; type <= 2; ++type) {
    const std::string name = "promotion " + std::to_string(type);
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    fw::EventPopUpWindow::open(type);
    steps(30);
    auto* promotion = shown<fw::EventPopUpWindow>();
    check(name, promotion && promotion->m_windowType == type && promotion->numChildren() > 0 ? promotion : nullptr);
    fw::EventPopUpWindow::closeOpen();
    steps(10);
  }
  // The invitation windows.
  fw::SocialHarness::command("invite 1005");
  steps(40);
  check("invitation window", store.inviteWindow.get());
  press("결과창 닫기버튼", 20);
  // The first-login offer is made to a Korean member on a server notice; nothing in the game sends
  // one, so the walk stands in for it.
  const int32_t notice = Assets::g_noticeKind;
  Assets::g_noticeKind = 1;
  LevelMgr::m_FristLoginState = 0;
  store.createFristInviteChanceWindow();
  steps(40);
  if (locale() == "ko-KR")
    check("first-login invitation", store.inviteChance.get());
  else
    EXPECT_EQ(store.inviteChance, nullptr) << "the first-login offer is made in Korean only";
  store.closeFristInviteChanceWindow();
  Assets::g_noticeKind = notice;
  steps(10);
  // The box screen.
  fw::SocialHarness::command("boxes 2 1 1");
  steps(40);
  check("box screen", shown<fw::gachaShop>());
  press("exit 버튼", 30);
  if (Assets::inShop->visible()) press("exit", 30);
  store.setVisible(true);
  store.addLayer();
  steps(10);

  // Every numbered message window, over the garage.
  size_t kind = 0;
  for (const auto open : fw::test::kMessageWindowOpeners) {
    (game.*open)();
    steps(30);
    auto window = fw::ExitWindow::g_ExitWindow;
    check("message window " + std::to_string(kind), window.get());
    if (window) {
      window->setVisible(false);
      window->destroy();
    }
    steps(10);
    ++kind;
  }

  // The map, its lock window and the rankings.
  Assets::inCashWindow->bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 200));
  steps(30);
  check("map", Assets::inMap.get());
  // The lock window: the player has reached a locked stage with too few invitations, and the map
  // marks its stages again.
  const int32_t reached = StageMgr::g_LastMonCreateLevel, current = StageMgr::g_CurStageIdx;
  fw::STRUCT_STAGE_LOCK_TABLE* lock = StageMgr::getStageLock(4);
  ASSERT_NE(lock, nullptr);
  const int32_t opened = lock->isClear, invited = fw::InviteWindow::g_curInviteCheckCnt;
  StageMgr::g_LastMonCreateLevel = StageMgr::g_CurStageIdx = 4;
  lock->isClear = 0;
  fw::InviteWindow::g_curInviteCheckCnt = lock->inviteCnt - 1;
  ASSERT_NE(Assets::inMap->m_mapScreenStage, nullptr);
  Assets::inMap->m_mapScreenStage->updateCurStageBox();
  steps(30);
  check("map lock window", main_->game->stageLockWindow.get());
  fw::MapScreen::closeStageLockWindow(false);
  StageMgr::g_LastMonCreateLevel = reached, StageMgr::g_CurStageIdx = current;
  lock->isClear = opened;
  fw::InviteWindow::g_curInviteCheckCnt = invited;
  Assets::inMap->m_mapScreenStage->updateCurStageBox();
  steps(10);
  // The unlock bubble of a stage not reached yet that has no lock record: it opens when the bank
  // before it is emptied.
  StageMgr::g_CurStageIdx = StageMgr::g_LastMonCreateLevel + 1;
  ASSERT_EQ(StageMgr::getStageLock(StageMgr::g_CurStageIdx), nullptr);
  // The page brings the chosen stage into view as the map does when it opens.
  Assets::inMap->m_mapScreenStage->init();
  steps(30);
  check("map: lock bubble", Assets::inMap.get());
  StageMgr::g_CurStageIdx = current;
  Assets::inMap->m_mapScreenStage->init();
  steps(10);
  fw::SocialHarness::command("friendrank 8");
  steps(40);
  check("friend ranking", shown<fw::RankWindow>());
  fw::SocialHarness::command("worldrank 12");
  steps(40);
  check("world ranking", shown<fw::WorldRankWindow>());
}

TEST_P(EveryScreen, Run) {
  ASSERT_NO_FATAL_FAILURE(inRun());
  check("run HUD", main_->game.get());
  // The tunnel's hint, which follows the car 16 px to its left, with the car at each end of its road.
  {
    fw::Hero& hero = *Assets::inGame->getHero();
    const float half = fw::CarMgr::curSelectCar->car_light_bright->width() / 2, home = hero.x();
    ASSERT_TRUE(hero.TurnelTutorialImage);
    hero.TurnelTutorialImage->setVisible(true);
    for (const auto& [where, x] : {std::pair{"left", half}, {"right", 320 - half}}) {
      hero.setX(x);
      Assets::HeroX = x;
      hero.TurnelTutorialImage->setX(x - 16);
      steps(1);
      check(std::string("tunnel hint, car ") + where, main_->game.get());
    }
    hero.TurnelTutorialImage->setVisible(false);
    hero.setX(home);
    Assets::HeroX = home;
  }
  press("pausebt", 10);
  if (!Assets::getPauseState()) main_->game->pauseSetting();
  steps(5);
  check("pause menu", main_->game.get());
  press("continuebt", 30);
  LevelMgr::g_Diamond = 5;
  fw::RunHarness::command("continue");
  stepUntil([] { return fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow != nullptr; }, 600);
  steps(30);
  ASSERT_TRUE(fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow);
  check("continue offer", fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow);
  LevelMgr::g_Diamond = 0;
  fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow->bt_continue->dispatchEventWith(engine::Event::TRIGGERED,
                                                                                           true);
  steps(20);
  ASSERT_TRUE(fw::InGameBuyDiaWindow::g_InGameBuyDiaWindow);
  check("diamond offer", fw::InGameBuyDiaWindow::g_InGameBuyDiaWindow);
  // The packs ask what the shop asks in this language, in its money.
  {
    const bool korean = locale() == "ko-KR";
    const char* const prices[2][3] = {{"0.99", "4.99", "9.99"}, {"1100", "5500", "11000"}};
    const auto& packs = fw::InGameBuyDiaWindow::g_InGameBuyDiaWindow->m_packs;
    for (size_t i = 0; i < packs.size(); ++i) {
      EXPECT_EQ(packs[i]->text_price->text(), prices[korean ? 1 : 0][i]) << locale();
      ASSERT_TRUE(packs[i]->img_unit);
      EXPECT_EQ(packs[i]->img_unit->textureName(), korean ? "보석가격단위-윈" : "보석가격단위-달러");
    }
  }
  fw::InGameBuyDiaWindow::g_InGameBuyDiaWindow->m_packs[0]->bt_buy->dispatchEventWith(engine::Event::TRIGGERED, true);
  steps(10);
  if (auto offer = fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow) offer->destroy();
  fw::setRunPaused(false);
  steps(10);
  // The harness books the clear at once: the bonus wheel follows without the summary's count-up.
  fw::RunHarness::command("clear");
  steps(400);
  check("bonus wheel after a clear", main_->game.get());
}

// A bank stage played to its clear: the pause in an ordinary tunnel, dark, in the tunnel's look; then
// the summary over the clear's tunnel with every reward line up, its numbers as wide as a rich run
// makes them.
TEST_P(EveryScreen, Clear) {
  ASSERT_NO_FATAL_FAILURE(inRun());
  fw::InGame& run = *Assets::inGame;
  // A wave ends as the stage director ends it, and the player pauses in the dark.
  StageMgr::g_CurMonCreateLevel += 1;
  LevelMgr::m_turnelIn = true;
  LevelMgr::m_turnelItemCreateState = true;
  run.onTurnelIn();
  // The entry: the tunnel's coin counter comes while the road's lap seconds still show.
  steps(3);
  check("tunnel entry", main_->game.get());
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelInAllBlack; }, 600));
  steps(10);
  main_->game->pauseSetting();
  steps(5);
  ASSERT_TRUE(Assets::getPauseState());
  check("pause menu: tunnel", main_->game.get());
  press("continuebt", 10);
  // The car keeps still and lets the coin train's coins by: each is marked where it passed.
  const auto& train = run.getTurnelCoin()->m_missCoinEffect;
  ASSERT_TRUE(stepUntil(
      [&] { return std::count_if(train.begin(), train.end(), [](const auto& m) { return m->visible(); }) >= 2; }, 600));
  check("tunnel coins let by", main_->game.get());
  ASSERT_TRUE(stepUntil([] { return !LevelMgr::m_turnelIn; }, 1200));
  steps(60);
  // The boss wave cleared after nine waves of 24 s.
  StageMgr::g_coinLoadage = 98765;
  LevelMgr::g_inGameCoin = 4321;
  LevelMgr::g_lostinGameCoin = 0;
  for (size_t i = 0; i < 9; ++i) LevelMgr::g_vecStageClearLapTime[i] = 24000;
  StageMgr::g_CurMonCreateLevel = StageMgr::g_MaxStageLevel;
  StageMgr::onStageClear();
  // The lap total blinks: the summary is read while it is lit.
  ASSERT_TRUE(stepUntil(
      [&] {
        return LevelMgr::m_turnelInAllBlack && run.vec_textClearInfo[3]->visible() &&
               run.m_turnelStageClearLapTime->visible();
      },
      600));
  EXPECT_EQ(run.vec_textClearInfo[3]->text(), "113394");
  check("clear summary", main_->game.get());
}

// The lesson a new player drives first, step by step, with the car at the left end of its road, in
// the middle and at the right end: the bubbles that follow the car stay on the stage and clear of
// each other wherever it is.
TEST_P(EveryScreen, Lesson) {
  ready(Account::None);
  press("guestLogin", 10);
  ASSERT_TRUE(stepUntil(
      [] {
        return Assets::curScreen == 2 && Assets::inGame && Assets::inGame->visible() && Assets::inTutorial &&
               Assets::inTutorial->visible() && Assets::inTutorial->getTutorialLvByLv() == 1;
      },
      900));
  fw::tutorialScreen& lesson = *Assets::inTutorial;
  fw::Hero& hero = *Assets::inGame->getHero();
  const float half = fw::CarMgr::curSelectCar->car_light_bright->width() / 2;
  auto everywhere = [&](const std::string& step) {
    const float home = hero.x();
    for (const auto& [where, x] : {std::pair{"left", half}, {"middle", 160.f}, {"right", 320 - half}}) {
      hero.setX(x);
      Assets::HeroX = x;
      steps(1);
      check("lesson " + step + ", car " + where, main_->game.get());
    }
    hero.setX(home);
    Assets::HeroX = home;
  };
  // The player's own bubble, before the first step.
  fw::tutorialProbe::at(lesson, -1);
  lesson.init();
  everywhere("start");
  fw::tutorialProbe::at(lesson, 1);
  steps(2);
  everywhere("step 1");
  // The police car throws, the run freezes and the lesson asks to dodge.
  fw::tutorialProbe::at(lesson, 4);
  steps(2);
  lesson.GranadeStopState = true;
  steps(2);
  check("lesson step 2", main_->game.get());
  // The police car with its label, wherever the road lets it wander while the player steers away:
  // past the stage's left edge, at it, at the right edge and past it.
  {
    fw::Monster* police = fw::tutorialProbe::police(lesson);
    ASSERT_NE(police, nullptr);
    const float home = police->x(), half = police->getWidth() / 2;
    const float past = 160 - half;  // the road's edge with the player's car at the other end
    for (const auto& [where, x] : {std::pair{"past the left edge", -past + half},
                                   {"at the left edge", half},
                                   {"at the right edge", 320 - half},
                                   {"past the right edge", 320 + past - half}}) {
      police->setX(x);
      lesson.update(0);
      check(std::string("lesson police, car ") + where, main_->game.get());
    }
    police->setX(home);
  }
  // The dodge heading follows the player's car.
  everywhere("step 2");
  lesson.GranadeStopState = false;
  LevelMgr::g_avoidGranadeCnt = 2;
  steps(2);
  fw::tutorialProbe::on(lesson, 6);
  steps(2);
  check("lesson step 3", main_->game.get());
  fw::tutorialProbe::on(lesson, 8);
  everywhere("step 3");
  // The weapon step with a box on the road, then the fuel step.
  fw::tutorialProbe::at(lesson, 9);
  lesson.m_tagItemBox->setVisible(true);
  everywhere("step 4");
  fw::tutorialProbe::fuelStep(lesson);
  everywhere("step 5");
  fw::tutorialProbe::at(lesson, 11);
  steps(2);
  everywhere("step 6");
}

// The arrest car that drives up to the destroyed car, its caption shown, as it comes in from beyond
// either edge and where it stops beside the player's car at either end of the road.
TEST_P(EveryScreen, Arrest) {
  ASSERT_NO_FATAL_FAILURE(inRun());
  fw::Hero& car = *Assets::inGame->getHero();
  // The continue offer was made and refused: the car is destroyed.
  LevelMgr::saveJailCarScript = true;
  LevelMgr::g_isLiveChance = true;
  car.setHP(0);
  ASSERT_TRUE(LevelMgr::g_isDie);
  fw::Monster* arrest = nullptr;
  ASSERT_TRUE(stepUntil(
      [&] {
        const auto& cars = Assets::inGame->_monMgr;
        for (int32_t i = 0; cars && i < cars->getMonsterVecLen(); ++i)
          if (cars->getMonster(i)->getMonType() == fw::Monster::_MONTYPE_GAMEOVER_JAILCAR)
            arrest = cars->getMonster(i).get();
        return arrest != nullptr;
      },
      60));
  // Where it stops: beside the player's car, on the side away from it (110 px off).
  const float half = arrest->getWidth() / 2;
  for (const auto& [where, x] : {std::pair{"coming in past the left edge", -half},
                                 {"stopped at the left", 51.f},
                                 {"stopped at the right", 270.f},
                                 {"coming in past the right edge", 320 + half}}) {
    arrest->setX(x);
    arrest->update(0);
    check(std::string("arrest car ") + where, main_->game.get());
  }
}

// ---------------------------------------------------------------------------------------------------
// The shop's rows and windows: the first row of every tab clear of the header, each row's pictures
// inside its row at every place the list scrolls to, the neon sign clear of the tabs, the light
// turning behind a window's item inside its window and off its words, and the box result window
// with each kind of prize a box holds.

// What a shown part draws on the stage and the part of it the player sees through `view`.
struct SeenPart {
  std::string label;
  engine::Rect whole, shown;
  engine::DisplayObject* object;
};
void seenParts(engine::DisplayObject& o, const engine::Rect& view, std::vector<SeenPart>& out) {
  if (!o.visible() || o.alpha() <= 0.01f) return;
  auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o);
  if (c && !dynamic_cast<engine::Button*>(&o)) {
    for (int i = 0; i < c->numChildren(); ++i) seenParts(*c->getChildAt(i), view, out);
    return;
  }
  const auto b = drawnBounds(o);
  if (!b) return;
  const engine::Rect shown = intersect(*b, view);
  if (shown.width > 0.5f && shown.height > 0.5f) out.push_back({labelOf(o), *b, shown, &o});
}

// The foot of what heads the shop: its header board, its tabs and its neon sign in every frame.
float shopHeaderFoot(fw::Shop& shop, const engine::Stage& stage) {
  float foot = shopListView(*shop.shopItemListLayer, stage.stageWidth(), stage.stageHeight()).y;
  auto& sign = *shop.mv_leonH;
  const int shown = sign.currentFrame();
  for (int f = 0; f < sign.numFrames(); ++f) {
    sign.setCurrentFrame(f);
    if (const auto b = drawnBounds(sign)) foot = std::max(foot, b->y + b->height);
  }
  sign.setCurrentFrame(shown);
  return foot;
}

// The shop's page as it stands: with the list at its top, nothing the first row shows lies under the
// header; every row's parts keep between the row line above it and its own, 120 px apart, touching
// a line at most as the walk lets parts touch (by a pixel).
std::vector<std::string> shopRowFaults(fw::Shop& shop, engine::Stage& stage) {
  std::vector<std::string> faults;
  auto& list = *shop.shopItemListLayer;
  const engine::Rect view = shopListView(list, stage.stageWidth(), stage.stageHeight());
  const float header = shopHeaderFoot(shop, stage);
  const auto& ids = shop.shopItemList->vec_ShopList;
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto row = shop.shopItemList->row(ids[i]);
    if (!row) continue;
    std::vector<SeenPart> parts;
    seenParts(*row, view, parts);
    const float middle = list.y() + row->y();
    for (const SeenPart& p : parts) {
      const float top = p.whole.y, bottom = p.whole.y + p.whole.height;
      if (i == 0 && list.y() == fw::Shop::TOP_Y && top < header - 0.5f)
        faults.push_back(p.label + " " + describe(p.whole) +
                         " of the first row lies under the header, which ends at y " +
                         std::to_string(static_cast<int>(header)));
      // The row's own line lies on the row's edge.
      if (p.object->textureName() == "상정카테고리 나눔 라인") continue;
      if (top < middle - 60 || bottom > middle + 60)
        faults.push_back(p.label + " " + describe(p.whole) + " leaves its row, from y " +
                         std::to_string(static_cast<int>(middle - 60)) + " to " +
                         std::to_string(static_cast<int>(middle + 60)));
    }
  }
  // The neon sign, in every frame, stands clear of every tab.
  auto& sign = *shop.mv_leonH;
  const int shown = sign.currentFrame();
  for (int f = 0; f < sign.numFrames(); ++f) {
    sign.setCurrentFrame(f);
    const auto lit = drawnBounds(sign);
    for (const auto& tab : shop.vecButton) {
      const auto t = drawnBounds(*tab);
      if (!lit || !t) continue;
      const engine::Rect o = intersect(*lit, *t);
      if (o.width > 0.5f && o.height > 0.5f)
        faults.push_back("the neon sign's frame " + std::to_string(f) + " " + describe(*lit) + " lies on " +
                         tab->name() + " " + describe(*t));
    }
  }
  sign.setCurrentFrame(shown);
  return faults;
}

// The window's turning highlights, turned through half a turn: every pixel they change on the
// drawn stage lies inside the window's frame and off every word, text and button of the window.
std::vector<std::string> highlightFaults(engine::Stage& stage, engine::OffscreenBackend& backend,
                                         engine::DisplayObjectContainer& window, const std::string& frameName) {
  std::vector<std::string> faults;
  engine::DisplayObject* frame = nullptr;
  std::vector<engine::DisplayObject*> lights;
  for (int i = 0; i < window.numChildren(); ++i) {
    engine::DisplayObject* child = window.getChildAt(i).get();
    if (child->textureName() == frameName) frame = child;
    if (child->textureName() == "상점 하이라이트" && child->visible()) lights.push_back(child);
  }
  if (!frame || lights.empty()) return {"no frame " + frameName + " or no highlight shown"};
  const auto box = drawnBounds(*frame);
  Collector collector(&window, stage.stageWidth(), stage.stageHeight());
  collector.walk(stage, std::nullopt);
  std::vector<Part> words;
  for (const Part& p : collector.parts)
    if (within(p.object, &window)) words.push_back(p);
  engine::Renderer renderer;
  const auto draw = [&] {
    renderer.renderStage(stage, backend);
    return backend.pixels();
  };
  std::vector<float> turns;
  for (auto* light : lights) turns.push_back(light->rotation()), light->setVisible(false);
  const std::vector<uint32_t> without = draw();
  for (auto* light : lights) light->setVisible(true);
  const int w = backend.width(), h = backend.height();
  for (int degrees = 0; degrees < 180 && faults.size() < 4; degrees += 15) {
    const float a = static_cast<float>(degrees) * 3.14159265f / 180;
    for (size_t i = 0; i < lights.size(); ++i) lights[i]->setRotation(i % 2 ? -a : a);
    const std::vector<uint32_t> with = draw();
    std::map<std::string, engine::Rect> spills;  // what the light reaches, by what it should not
    const auto spill = [&](const std::string& what, float x, float y) {
      auto [at, fresh] = spills.try_emplace(what, engine::Rect{x, y, 1, 1});
      if (fresh) return;
      engine::Rect& r = at->second;
      const float x1 = std::max(r.x + r.width, x + 1), y1 = std::max(r.y + r.height, y + 1);
      r.x = std::min(r.x, x), r.y = std::min(r.y, y), r.width = x1 - r.x, r.height = y1 - r.y;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = with[static_cast<size_t>(y * w + x)], q = without[static_cast<size_t>(y * w + x)];
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
          most =
              std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
        if (most < 6) continue;
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        if (!box || !box->contains(px, py))
          spill("the window's edge " + (box ? describe(*box) : std::string()), px, py);
        for (const Part& part : words)
          if (part.box.contains(px, py)) spill(part.label + " " + describe(part.box), px, py);
      }
    for (const auto& [what, where] : spills)
      faults.push_back("turned " + std::to_string(degrees) + " degrees, the highlight draws " + describe(where) +
                       " past " + what);
  }
  for (size_t i = 0; i < lights.size(); ++i) lights[i]->setRotation(turns[i]);
  return faults;
}

TEST_P(EveryScreen, ShopRowsAndWindows) {
  garage();
  press("shop", 40);
  fw::Shop& shop = *Assets::inShop;
  // Every tab of rows, at its top and scrolled a screen at a time to where the player's drag stops.
  for (int tab = 0; tab < 5; ++tab) {
    shop.onTriggerShopPage(tab);
    steps(40);
    float y = fw::Shop::TOP_Y;
    for (int page = 1;; ++page) {
      // The cars bounce and blink as they idle: their rows are looked at over a few frames.
      std::set<std::string> faults;
      for (int frame = 0; frame < 6; ++frame) {
        for (auto& fault : shopRowFaults(shop, stage())) faults.insert(std::move(fault));
        steps(1);
      }
      for (const auto& fault : faults)
        ADD_FAILURE() << locale() << " shop tab " << tab + 1 << " at " << y << ": " << fault;
      const float next = fw::Shop::clampOffset(y - 300, fw::Shop::DRAG_BOTTOM, shop.shopItemList->lastYpos);
      if (next >= y) break;
      y = next;
      shop.shopItemListLayer->setY(y);
      steps(5);
    }
    shop.shopItemListLayer->setY(fw::Shop::TOP_Y);
  }
  const auto lightsInside = [&](const std::string& screen, engine::DisplayObject* window, const std::string& frame) {
    auto* container = dynamic_cast<engine::DisplayObjectContainer*>(window);
    ASSERT_NE(container, nullptr) << locale() << " " << screen << " is not open";
    for (const auto& fault : highlightFaults(stage(), backend, *container, frame))
      ADD_FAILURE() << locale() << " " << screen << ": " << fault;
  };
  // The purchase window of each kind the shop sells: a car, a driver, an assistant, a pet, a
  // sub-weapon, a box pack, a coin pack, a key pack and the auto-drive item.
  for (const auto& [what, tab, id] : {std::tuple{"car", 0, 107},
                                      {"driver", 1, 205},
                                      {"assistant", 2, 305},
                                      {"pet", 3, 409},
                                      {"sub-weapon", 3, 5004},
                                      {"box pack", 4, 1007},
                                      {"coin pack", 4, 1},
                                      {"key pack", 4, 50},
                                      {"auto drive", 4, 10004}}) {
    shop.onTriggerShopPage(tab);
    steps(40);
    shop.onBuyWindow(id);
    steps(30);
    const std::string screen = std::string("purchase window ") + what;
    check(screen, fw::BuyWindow::g_BuyWindow.get());
    lightsInside(screen, fw::BuyWindow::g_BuyWindow.get(), "상점 결재 창");
    press("cancel", 30);
  }
  // The details pop-up of a car and of items shown by their picture.
  for (const auto& [what, tab, id] : {std::tuple{"car", 0, 107},
                                      {"pet", 3, 409},
                                      {"sub-weapon", 3, 5009},
                                      {"box pack", 4, 1007},
                                      {"auto drive", 4, 10004}}) {
    shop.onTriggerShopPage(tab);
    steps(40);
    press("details", 30, "shop row " + std::to_string(id));
    const std::string screen = std::string("item details ") + what;
    check(screen, fw::ItemExplainWindow::g_ItemExplainWindow.get());
    lightsInside(screen, fw::ItemExplainWindow::g_ItemExplainWindow.get(), "shop_description_window");
    press("close", 20, "item details");
  }
  // A box opened on the coins page shows its prize over the shop: each kind a box holds (coins, a
  // car, a driver, an assistant, a pet with a guard and one with a coin range), and the prizes the
  // same window shows for the wheel and the server (gems, a sub-weapon).
  shop.onTriggerShopPage(4);
  steps(40);
  const auto boxRow = shop.shopItemList->row(fw::ShopItem::BOX_ROW);
  ASSERT_TRUE(boxRow);
  for (const auto& [what, kind, id, count] : {std::tuple{"coins", fw::gachaMgr::coin, 1, 45},
                                              {"car", fw::gachaMgr::car, 108, 1},
                                              {"driver", fw::gachaMgr::driver, 204, 1},
                                              {"assistant", fw::gachaMgr::assist, 305, 1},
                                              {"pet", fw::gachaMgr::pet, 404, 1},
                                              {"pet with coins", fw::gachaMgr::pet, 401, 1},
                                              {"gems", fw::gachaMgr::diamond, 20, 10},
                                              {"sub-weapon", fw::gachaMgr::subWeapon, 5004, 1}}) {
    boxRow->popWindowRewardGacha(kind, id, count);
    steps(40);
    auto* prize = boxRow->m_popWindowRewardGacha.get();
    const std::string screen = std::string("box result ") + what;
    check(screen, prize);
    lightsInside(screen, prize, "상점 결재 창");
    press("gachaClose", 20);
  }
}

// The stage map: every stage's bubble in every state a player meets it in (not reached yet, reached
// with its bank full, cleared with its bank empty, and a stage behind a gem lock with its lock
// window), with the building where the map opens on it and dragged to either edge of the screen; and
// the endless board with its record. Each bubble, with what is written on it, lies wholly on the
// stage above the bar and is drawn; the board stands clear of BACK, its record on it.
TEST_P(EveryScreen, Map) {
  garage();
  fw::EventPopUpWindow::closeOpen();
  Assets::inCashWindow->bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4 && Assets::inMap->m_mapScreenStage; }, 200));
  steps(30);
  const float bar = fw::CashWindowScreen::STRIP_Y;
  std::map<int32_t, int32_t> fullBanks;
  for (const auto& [stage, bank] : StageMgr::dic_bankData) fullBanks[stage] = bank.coinLoadage;

  // The map opened on `current` with the banks before `last` emptied and `last` the last reached.
  auto open = [&](int32_t last, int32_t current) -> fw::MapScreenStage& {
    StageMgr::g_LastMonCreateLevel = last;
    for (const auto& [stage, coins] : fullBanks) StageMgr::dic_bankData[stage].coinLoadage = stage < last ? 0 : coins;
    StageMgr::g_CurStageIdx = current;
    Assets::inMap->visibleMapScreen(true);
    Assets::inMap->init();
    EXPECT_TRUE(stepUntil([] { return Assets::inMap->m_mapScreenStage != nullptr; }, 300));
    steps(2);
    return *Assets::inMap->m_mapScreenStage;
  };
  // The page dragged by a finger on the grass along the top until it stands at `x` (or at the edge
  // that holds it), held still before the finger lifts so that it does not glide.
  auto dragTo = [&](fw::MapScreenStage& page, float x) {
    for (int i = 0; i < 8 && std::fabs(page.x() - x) > 0.5f; ++i) {
      const float dx = std::clamp(x - page.x(), -280.f, 280.f);
      const float from = dx < 0 ? 300 : 20;
      const float before = page.x();
      app_->touch(engine::TouchPhase::Began, from, 25);
      steps(1);
      app_->touch(engine::TouchPhase::Moved, from + dx, 25);
      steps(1);
      app_->touch(engine::TouchPhase::Moved, from + dx, 25);
      steps(1);
      app_->touch(engine::TouchPhase::Ended, from + dx, 25);
      steps(2);
      if (std::fabs(page.x() - before) < 0.5f) break;  // an edge holds it
    }
  };
  // What must lie on the stage above the bar, and the share of its box it must change when drawn.
  struct Shown {
    engine::DisplayObject* part;
    double drawn;
  };
  auto onStage = [&](const std::string& screen, const std::vector<Shown>& parts) {
    for (const auto& [part, drawn] : parts) {
      ASSERT_TRUE(part && isShown(part)) << locale() << " " << screen << ": " << (part ? labelOf(*part) : "?")
                                         << " is not shown";
      const auto box = drawnBounds(*part);
      ASSERT_TRUE(box) << locale() << " " << screen << ": " << labelOf(*part) << " draws nothing";
      EXPECT_TRUE(box->x >= -0.5f && box->x + box->width <= stage().stageWidth() + 0.5f && box->y >= -0.5f &&
                  box->y + box->height <= bar + 0.5f)
          << locale() << " " << screen << ": " << labelOf(*part) << " " << describe(*box)
          << " does not lie wholly on the stage above the bar";
      EXPECT_GE(drawnShare(*part, *box), drawn)
          << locale() << " " << screen << ": " << labelOf(*part) << " " << describe(*box) << " is not drawn";
    }
  };
  // Every picture shown on the map and the bar speaks the player's language (a bank's sign too).
  const std::string language = locale() == "ko-KR" ? "ko" : "en";
  auto speaks = [&](const std::string& screen) {
    std::function<void(engine::DisplayObject&)> look = [&](engine::DisplayObject& o) {
      if (!o.visible()) return;
      const auto* image = dynamic_cast<engine::Image*>(&o);
      const Recorded* r = image && image->texture() ? recorded(*image->texture()) : nullptr;
      if (r) {
        EXPECT_TRUE(r->lang == "none" || r->lang == "any" || r->lang == language || r->lang.empty())
            << locale() << " " << screen << ": [" << image->textureName() << "] speaks " << r->lang;
      }
      if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
    };
    look(*Assets::inMap);
    look(*Assets::inCashWindow);
  };
  // Every bank's sign that the screen shows whole reads: light letters on a dark plate, their
  // contrast taken from the drawn pixels, and nothing of the map drawn over them (the banks around,
  // a lock, a diamond and its glow, a prize car and its glow: the sign's pixels are those of its
  // building drawn alone). What stands in front of the map (the chosen stage's bubbles, the endless
  // board, the lock window) covers what it covers; the bar covers nothing.
  auto signsRead = [&](const std::string& screen) {
    auto& page = *Assets::inMap->m_mapScreenStage;
    const auto map = renderWithout(
        {page.frontLayer.get(), page.bt_eventStage->img_baseCoinLoadage.get(), main_->game->stageLockWindow.get()});
    const int width = static_cast<int>(stage().stageWidth()), height = static_cast<int>(stage().stageHeight());
    for (const auto& building : page.img_stageBox) {
      const auto& art = building->bt_stageBoxBroken->visible() ? building->bt_stageBoxBroken : building->bt_stageBox;
      const std::string name = screen + ": the sign of stage " + std::to_string(building->m_stageNum);
      const auto words = wordsOn(art->clip());
      ASSERT_EQ(words.size(), 1u) << locale() << " " << name << " [" << art->textureName() << "] has no one sign";
      const engine::Rect& sign = words.front();
      if (sign.x < 0 || sign.y < 0 || sign.x + sign.width > stage().stageWidth() || sign.y + sign.height > bar)
        continue;  // off the screen or under the bar's strip: not to be read here
      const PixelBox box = pixelsIn(sign, width, height);
      const int over = differing(map, renderAlone(art->clip()), width, box);
      EXPECT_EQ(over, 0) << locale() << " " << name << " " << describe(sign) << ": " << over
                         << " of its pixels are drawn over";
      EXPECT_GE(contrast(map, width, box), kReadableContrast)
          << locale() << " " << name << " " << describe(sign) << " does not stand out of its building";
    }
  };
  // A robbed bank's sign reads as its intact one's, the same pixels in every frame of their blinking,
  // and each frame's letters stand out.
  auto robbedSignAsIntact = [&](fw::mapStageBoxStarScore& b, const std::string& screen) {
    auto& intact = *b.bt_stageBox;
    auto& robbed = *b.bt_stageBoxBroken;
    const bool intactShown = intact.visible(), robbedShown = robbed.visible();
    const int width = static_cast<int>(stage().stageWidth()), height = static_cast<int>(stage().stageHeight());
    const int frames = std::min(intact.numFrames(), robbed.numFrames());
    EXPECT_EQ(intact.numFrames(), robbed.numFrames()) << locale() << " " << screen;
    for (int k = 0; k < frames; ++k) {
      intact.setFrame(k);
      robbed.setFrame(k);
      const auto words = wordsOn(intact.clip());
      ASSERT_EQ(words.size(), 1u) << locale() << " " << screen;
      const PixelBox box = pixelsIn(words.front(), width, height);
      ASSERT_TRUE(box.x1 - box.x0 > 4 && box.y1 - box.y0 > 4)
          << locale() << " " << screen << ": the sign is off the screen";
      intact.setVisible(true), robbed.setVisible(false);
      const auto whole = renderAlone(intact.clip());
      intact.setVisible(false), robbed.setVisible(true);
      const int differ = differing(whole, renderAlone(robbed.clip()), width, box);
      EXPECT_EQ(differ, 0) << locale() << " " << screen << ", frame " << k << ": " << differ
                           << " pixels of the robbed bank's sign " << describe(words.front())
                           << " differ from the intact one's";
      EXPECT_GE(contrast(whole, width, box), kReadableContrast)
          << locale() << " " << screen << ", frame " << k << ": the sign " << describe(words.front())
          << " does not stand out of its building";
    }
    intact.setVisible(intactShown), robbed.setVisible(robbedShown);
    intact.setFrame(0), robbed.setFrame(0);
  };
  // The screen where the map opens on the building, then with the building's centre dragged to the
  // screen's left and right edges where the page's clamp lets it go.
  auto everywhere = [&](fw::MapScreenStage& page, fw::mapStageBoxStarScore& building, const std::string& screen,
                        const std::function<std::vector<Shown>()>& parts, bool edgeShots) {
    std::vector<float> been;
    const float centre = building.x();
    for (const auto& [where, screenX] :
         {std::pair{"", -1.f}, {", at the left edge", 1.f}, {", at the right edge", 319.f}}) {
      if (screenX >= 0) dragTo(page, fw::MapScreen::clampPageX(screenX - centre, page.width()));
      if (std::any_of(been.begin(), been.end(), [&](float x) { return std::fabs(x - page.x()) < 0.5f; })) continue;
      been.push_back(page.x());
      const std::string name = screen + where;
      check(name, Assets::inMap.get(), screenX < 0 || edgeShots);
      onStage(name, parts());
      speaks(name);
      signsRead(name);
    }
  };

  // The lock window reads as a window: each of its pictures (the invitation list's soft edges and
  // rows, the button) lies on its frame and off the frame's words, every word is drawn large enough
  // to read, and the Korean window's count of invited friends stands between the words that say what
  // it counts, on their line.
  // About a 15-px type with its outline.
  constexpr float kReadableWordHeight = 17;
  auto lockWindowReads = [&](const std::string& screen) {
    fw::ExitWindow* window = main_->game->stageLockWindow.get();
    ASSERT_TRUE(window && window->popWindow && isShown(window));
    const auto frame = drawnBounds(*window->popWindow);
    ASSERT_TRUE(frame);
    const auto frameWords = wordsOn(*window->popWindow);
    std::function<void(engine::DisplayObject&, std::optional<engine::Rect>)> look =
        [&](engine::DisplayObject& o, std::optional<engine::Rect> clip) {
          if (!o.visible() || o.alpha() <= 0.01f) return;
          if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o); c && c->clipRect()) {
            const engine::Rect r = c->getTransformationMatrix(nullptr).transformRect(*c->clipRect());
            clip = clip ? intersect(*clip, r) : r;
          }
          if (auto* image = dynamic_cast<engine::Image*>(&o); image && image != window->popWindow.get()) {
            auto box = drawnBounds(*image);
            if (box && clip) box = intersect(*box, *clip);
            if (box && box->width > 0.5f && box->height > 0.5f) {
              EXPECT_TRUE(intersect(*box, *frame).width >= box->width - 0.5f &&
                          intersect(*box, *frame).height >= box->height - 0.5f)
                  << locale() << " " << screen << ": [" << image->textureName() << "] " << describe(*box)
                  << " is not on the window's frame " << describe(*frame);
              for (const engine::Rect& w : frameWords) {
                const engine::Rect o2 = intersect(*box, w);
                EXPECT_LE(o2.width * o2.height, 1.f)
                    << locale() << " " << screen << ": [" << image->textureName() << "] " << describe(*box)
                    << " lies on the frame's words " << describe(w);
              }
            }
          }
          if (auto* image = dynamic_cast<engine::Image*>(&o)) {
            for (const engine::Rect& w : wordsOn(*image)) {
              EXPECT_GE(w.height, kReadableWordHeight) << locale() << " " << screen << ": the words " << describe(w)
                                                       << " of [" << image->textureName() << "] are too small to read";
            }
          }
          if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
            for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i), clip);
        };
    look(*window, std::nullopt);
    if (!window->m_invitePopWindow) return;
    const auto count = drawnBounds(*window->m_invitePopWindow->textCheckCnt);
    ASSERT_TRUE(count) << locale() << " " << screen << ": the count of invited friends is not drawn";
    bool before = false, after = false;
    for (const engine::Rect& w : frameWords) {
      const engine::Rect rows = intersect({0, w.y, 1e6f, w.height}, {0, count->y, 1e6f, count->height});
      if (rows.height < std::min(w.height, count->height) / 2) continue;
      before = before || (w.x + w.width <= count->x && count->x - (w.x + w.width) < 16);
      after = after || (w.x >= count->x + count->width && w.x - (count->x + count->width) < 16);
    }
    EXPECT_TRUE(before && after) << locale() << " " << screen << ": the count "
                                 << window->m_invitePopWindow->textCheckCnt->text() << " " << describe(*count)
                                 << " stands without the words that say what it counts";
  };

  // Every bank stage.
  const int32_t invited = fw::InviteWindow::g_curInviteCheckCnt;
  for (int32_t s = 0; s < fw::MapScreen::MAX_MAP_PAGE_STAGE_CNT; ++s) {
    const std::string stageName = "stage " + std::to_string(s);
    fw::STRUCT_STAGE_LOCK_TABLE* lock = StageMgr::getStageLock(s);
    const auto coinBubble = [&, s] {
      auto& b = *Assets::inMap->m_mapScreenStage->img_stageBox[static_cast<size_t>(s)];
      return std::vector<Shown>{{b.img_baseCoinLoadage.get(), 0.5},
                                {b.img_bankName.get(), 0.3},
                                {b.text_stageLevel.get(), 0.05},
                                {b.text_coinLoadage.get(), 0.05}};
    };
    const auto unlockBubble = [&, s] {
      auto& b = *Assets::inMap->m_mapScreenStage->img_stageBox[static_cast<size_t>(s)];
      return std::vector<Shown>{{b.img_baseLockInfo.get(), 0.5}};
    };
    // Not reached yet: the unlock bubble.
    if (s > 0) {
      auto& page = open(s - 1, s);
      auto& b = *page.img_stageBox[static_cast<size_t>(s)];
      EXPECT_TRUE(isShown(b.img_baseLockInfo.get())) << locale() << " " << stageName;
      everywhere(page, b, "map: " + stageName + " not reached", unlockBubble, true);
    }
    // Reached, its bank full (a stage behind a lock with the lock opened): the bank's level and
    // coins, counted up.
    if (lock) lock->isClear = 1;
    {
      auto& page = open(s, s);
      auto& b = *page.img_stageBox[static_cast<size_t>(s)];
      const std::string coins = std::to_string(std::max(0, StageMgr::getCoinLoadage(s)));
      EXPECT_TRUE(stepUntil([&] { return b.text_coinLoadage->text() == coins && b.startAnimNum == 0; }, 600))
          << locale() << " " << stageName << " counts to " << b.text_coinLoadage->text();
      everywhere(page, b, "map: " + stageName + " reached", coinBubble, true);
    }
    // Cleared: its bank emptied, the art robbed, the bubble at 0.
    {
      auto& page = open(s + 1, s);
      auto& b = *page.img_stageBox[static_cast<size_t>(s)];
      EXPECT_TRUE(stepUntil([&] { return b.text_coinLoadage->text() == "0"; }, 600)) << locale() << " " << stageName;
      EXPECT_TRUE(b.bt_stageBoxBroken->visible()) << locale() << " " << stageName;
      robbedSignAsIntact(b, "map: " + stageName + " cleared");
      everywhere(page, b, "map: " + stageName + " cleared", coinBubble, false);
    }
    // Reached behind a gem lock with too few invitations: the lock window opens over the bubble.
    if (lock) {
      lock->isClear = 0;
      fw::InviteWindow::g_curInviteCheckCnt = lock->inviteCnt - 1;
      auto& page = open(s, s);
      auto& b = *page.img_stageBox[static_cast<size_t>(s)];
      ASSERT_TRUE(stepUntil([&] { return main_->game->stageLockWindow != nullptr; }, 300))
          << locale() << " " << stageName;
      steps(30);
      check("map lock window: " + stageName, main_->game->stageLockWindow.get());
      lockWindowReads("map lock window: " + stageName);
      // The Korean window's invitation list with friends in it, at its top and scrolled to its end.
      if (auto* panel = main_->game->stageLockWindow->m_invitePopWindow.get()) {
        const std::tuple<const char*, const char*, int32_t> friends[] = {
            {"김하늘", "010-1111-2222", 0}, {"이바다", "010-3333-4444", 500}, {"박숲속", "010-5555-6666", 0}};
        for (const auto& [name, phone, promotion] : friends)
          EXPECT_TRUE(panel->m_layoutSilde->addRow(
              std::make_shared<fw::InvitePopFriendProfile>(0, name, phone, promotion, 0, "", "", "", "", "82")));
        steps(10);
        check("map lock window with friends: " + stageName, main_->game->stageLockWindow.get());
        lockWindowReads("map lock window with friends: " + stageName);
        panel->dragBy(-static_cast<float>(panel->m_layoutSilde->lastYPos) - 20);
        panel->touchState = false;
        panel->lastMovedY = 0;
        steps(10);
        check("map lock window with friends, scrolled: " + stageName, main_->game->stageLockWindow.get());
        lockWindowReads("map lock window with friends, scrolled: " + stageName);
      }
      fw::MapScreen::closeStageLockWindow(false);
      steps(5);
      everywhere(page, b, "map: " + stageName + " behind its gem lock", coinBubble, false);
      fw::InviteWindow::g_curInviteCheckCnt = invited;
      lock->isClear = 1;
    }
  }

  // The endless board with the widest record, above the bar and clear of BACK.
  StageMgr::g_infiniteFinalRank = 100;
  {
    auto& page = open(6, StageMgr::EVENT_STAGE_NUM);
    auto& endless = *page.bt_eventStage;
    const auto board = [&] {
      return std::vector<Shown>{{endless.img_baseCoinLoadage.get(), 0.5}, {endless.text_coinLoadage.get(), 0.05}};
    };
    everywhere(page, endless, "map: endless board", board, true);
    // Where the record lies: on its board, below the board's words; and the board beside BACK.
    for (const float screenX : {100.f, 1.f}) {
      dragTo(page, fw::MapScreen::clampPageX(screenX - endless.x(), page.width()));
      const auto boardBox = drawnBounds(*endless.img_baseCoinLoadage);
      const auto record = drawnBounds(*endless.text_coinLoadage);
      ASSERT_TRUE(boardBox && record);
      EXPECT_EQ(endless.text_coinLoadage->text(), "100");
      EXPECT_TRUE(intersect(*record, *boardBox).width >= record->width - 0.5f &&
                  intersect(*record, *boardBox).height >= record->height - 0.5f)
          << locale() << " the record " << describe(*record) << " lies off its board " << describe(*boardBox);
      std::function<void(engine::DisplayObject&)> words = [&](engine::DisplayObject& o) {
        if (auto* image = dynamic_cast<engine::Image*>(&o)) {
          for (const engine::Rect& w : wordsOn(*image)) {
            EXPECT_LE(intersect(w, *record).width * intersect(w, *record).height, 1.f)
                << locale() << " the record " << describe(*record) << " lies on the board's words " << describe(w);
          }
        }
        if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
          for (int i = 0; i < c->numChildren(); ++i) words(*c->getChildAt(i));
      };
      words(*endless.img_baseCoinLoadage);
      const auto back = drawnBounds(*Assets::inCashWindow->bt_prevBt);
      ASSERT_TRUE(back && isShown(Assets::inCashWindow->bt_prevBt.get()));
      EXPECT_LE(boardBox->y + boardBox->height, back->y)
          << locale() << " the endless board " << describe(*boardBox) << " reaches BACK " << describe(*back);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// What the promotions and the in-run gem window tell the player. A promotion's board says, between
// its title and its buttons, what it asks of the player and what it brings: words drawn there, which
// the drawn stage shows. The diamonds owned, in the gem window as in the continue offer, read with a
// label before them on their row. Each pack's money mark stands on its button, just beside its price,
// so that the two read as one price.

// The drawn words of the pictures under `o` (buttons and what they carry left out).
void pictureWords(engine::DisplayObject& o, std::vector<engine::Rect>& out) {
  if (!o.visible() || o.alpha() <= 0.01f || dynamic_cast<engine::Button*>(&o)) return;
  if (auto* image = dynamic_cast<engine::Image*>(&o))
    for (const engine::Rect& box : wordsOn(*image)) out.push_back(box);
  if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
    for (int i = 0; i < c->numChildren(); ++i) pictureWords(*c->getChildAt(i), out);
}

// The words drawn into `window`'s pictures that name the number on its row: they share the row of
// its digits and end no more than `reach` pixels before its first digit (room for an icon between).
std::optional<engine::Rect> labelBefore(engine::DisplayObject& window, engine::TextField& number, float reach = 44) {
  const auto digits = drawnBounds(number);
  if (!digits) return std::nullopt;
  const float row = digits->y + digits->height / 2;
  std::vector<engine::Rect> words;
  pictureWords(window, words);
  for (const engine::Rect& w : words)
    if (w.y < row && w.y + w.height > row && w.x + w.width <= digits->x + 1 && w.x + w.width >= digits->x - reach)
      return w;
  return std::nullopt;
}

// A visible text of `window` (not one a button carries) that says `text`.
engine::TextField* textSaying(engine::DisplayObject& o, const std::string& text) {
  if (!o.visible() || dynamic_cast<engine::Button*>(&o)) return nullptr;
  if (auto* t = dynamic_cast<engine::TextField*>(&o)) return t->text() == text ? t : nullptr;
  if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
    for (int i = 0; i < c->numChildren(); ++i)
      if (auto* found = textSaying(*c->getChildAt(i), text)) return found;
  return nullptr;
}

TEST_P(EveryScreen, PromotionsAndGemWindowSayWhatTheyAre) {
  garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  // The share of `box`'s pixels on the drawn stage that are not its commonest colour (the board's).
  const auto inkShare = [&](const engine::Rect& box) {
    engine::Renderer renderer;
    renderer.renderStage(stage(), backend);
    const std::vector<uint32_t> px = backend.pixels();
    std::map<uint32_t, size_t> colours;
    size_t all = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(568, static_cast<int>(box.y + box.height)); ++y)
      for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(320, static_cast<int>(box.x + box.width)); ++x)
        ++colours[px[static_cast<size_t>(y) * 320 + x]], ++all;
    size_t most = 0;
    for (const auto& [colour, n] : colours) most = std::max(most, n);
    return all ? 1 - static_cast<double>(most) / static_cast<double>(all) : 0.0;
  };
  // Every promotion the garage offers in this language: the messenger invitation only in Korean.
  for (int type = locale() == "ko-KR" ? 0 : 1; type <= 2; ++type) {
    fw::EventPopUpWindow::open(type);
    steps(30);
    auto* promotion = shown<fw::EventPopUpWindow>();
    ASSERT_TRUE(promotion && promotion->img_window && promotion->bt_link && promotion->bt_exit)
        << locale() << " promotion " << type << " did not open";
    const auto board = drawnBounds(*promotion->img_window);
    const auto link = drawnBounds(*promotion->bt_link), decline = drawnBounds(*promotion->bt_exit);
    ASSERT_TRUE(board && link && decline);
    const float buttons = std::min(link->y, decline->y);
    const std::vector<engine::Rect> words = wordsOn(*promotion->img_window);
    ASSERT_FALSE(words.empty()) << locale() << " promotion " << type << " has no title";
    // The title is the board's topmost words; what it asks and what it brings lie below it, above
    // the buttons.
    const auto title =
        *std::min_element(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const float titleFoot = title.y + title.height;
    size_t between = 0;
    for (const engine::Rect& w : words) between += w.y >= titleFoot - 1 && w.y + w.height <= buttons + 1;
    EXPECT_GE(between, 2u) << locale() << " promotion " << type << " says nothing but its title " << describe(title)
                           << " above its buttons at y " << buttons
                           << ": it must say what the player is asked to do and the gems it brings";
    // And the player sees it: the band between the title and the buttons is not a bare board.
    const engine::Rect band{board->x + 12, titleFoot + 2, board->width - 24, buttons - titleFoot - 4};
    EXPECT_GT(inkShare(band), 0.04) << locale() << " promotion " << type << ": the board between its title and its "
                                    << "buttons " << describe(band) << " is bare";
    fw::EventPopUpWindow::closeOpen();
    steps(10);
  }

  // The continue offer and the gem window it opens with too few diamonds, in a run.
  restartProcess();
  ASSERT_NO_FATAL_FAILURE(inRun());
  LevelMgr::g_Diamond = 5;
  fw::RunHarness::command("continue");
  ASSERT_TRUE(stepUntil([] { return fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow != nullptr; }, 600));
  steps(30);
  auto* offer = fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow;
  ASSERT_TRUE(offer && offer->text_diamond);
  EXPECT_TRUE(labelBefore(*offer, *offer->text_diamond))
      << locale() << " the continue offer's diamonds owned " << describe(*drawnBounds(*offer->text_diamond))
      << " have no label before them";
  LevelMgr::g_Diamond = 0;
  offer->bt_continue->dispatchEventWith(engine::Event::TRIGGERED, true);
  steps(20);
  auto* gems = fw::InGameBuyDiaWindow::g_InGameBuyDiaWindow;
  ASSERT_TRUE(gems);
  engine::TextField* owned = textSaying(*gems, "0");
  ASSERT_TRUE(owned) << locale() << " the gem window shows no diamonds owned";
  EXPECT_TRUE(labelBefore(*gems, *owned)) << locale() << " the gem window's diamonds owned "
                                          << describe(*drawnBounds(*owned)) << " have no label before them";
  for (const auto& pack : gems->m_packs) {
    ASSERT_TRUE(pack && pack->img_unit && pack->text_price);
    const auto& faceTexture = pack->bt_buy->upState();
    const engine::Rect face = pack->bt_buy->getTransformationMatrix(nullptr).transformRect(
        {0, 0, faceTexture->width(), faceTexture->height()});
    const auto mark = drawnBounds(*pack->img_unit), digits = drawnBounds(*pack->text_price);
    ASSERT_TRUE(mark && digits);
    const std::string what = locale() + " the pack of " + std::to_string(pack->m_diaCnt) + ": its mark " +
                             describe(*mark) + " and its price " + describe(*digits);
    EXPECT_TRUE(intersect(*mark, face).width >= mark->width - 0.5f &&
                intersect(*mark, face).height >= mark->height - 0.5f)
        << what << " stand apart: the mark leaves the button " << describe(face);
    const float gap = std::max(mark->x - (digits->x + digits->width), digits->x - (mark->x + mark->width));
    const float rows = intersect(*mark, *digits).height, lower = std::min(mark->height, digits->height);
    EXPECT_TRUE(gap <= 6 && rows >= lower / 2) << what << " do not read as one price: " << gap << " px apart";
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, EveryScreen, ::testing::Values("en-US", "ko-KR"),
                         [](const auto& info) { return std::string(info.param) == "en-US" ? "English" : "Korean"; });

}  // namespace
}  // namespace fwtest
