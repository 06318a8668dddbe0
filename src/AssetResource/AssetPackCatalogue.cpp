/*
 * Finds the constant that describes an art pack from a number, a name or a locale. The pointer
 * array is generated from the list in AssetPacks.h, and the numeric rules mostly check a range,
 * build a class name and search that array for it. Packs whose names do not follow the numbering
 * are returned directly. The locale rules share one table, so the pack of drawn texts and the
 * language of the other pictures cannot disagree. Nothing is loaded here; the results point to
 * constants that live as long as the process.
 */
#include "AssetResource/AssetPackCatalogue.h"

#include <array>
#include <string>

#include "AssetResource/AssetPacks.h"
#include "engine/assets/LanguageVariant.h"
#include "engine/assets/PictureDecoder.h"

namespace fw {

namespace {

// Each row of the list becomes one address: the row for Car01 gives "&AssetResource::Car01,". The
// other three columns are dropped here, because the constant already holds them.
#define FW_ASSET_PACK_ADDRESS(folder, cls, packName, isAtlas) &AssetResource::cls,
constexpr std::array kPacks{FW_ASSET_PACKS(FW_ASSET_PACK_ADDRESS)};
#undef FW_ASSET_PACK_ADDRESS
// Stops the build when a row is added or lost without this number being changed too.
static_assert(kPacks.size() == 114);

// "Car" + 7 -> "Car07"
std::string numbered(std::string_view stem, int32_t n) {
  // Pads to two digits, so "Bg1" and 7 give "Bg107" while "Bg1" and 20 give "Bg120". Callers check
  // the range first.
  std::string s(stem);
  if (n < 10) s += '0';
  s += std::to_string(n);
  return s;
}

// A locale's pack of texts drawn as pictures and the language of its shared pictures with words;
// any other locale gets the English ones.
struct LocaleArt {
  std::string_view locale;
  const AssetPack* pack;
  std::string_view lang;
};
// Locales are compared whole and with case, so "ko" alone matches no row and gets the English art.
constexpr LocaleArt kLocaleArt[] = {{"ko-KR", &AssetResource::Embeded_Korea, "ko"},
                                    {"ja-JP", &AssetResource::Embeded_Japan, "ja"},
                                    {"zh-CN", &AssetResource::Embeded_China, "zh"},
                                    {"zh-TW", &AssetResource::Embeded_Taiwan, "tw"},
                                    {"zh-HK", &AssetResource::Embeded_Taiwan, "tw"}};

}  // namespace

std::span<const AssetPack* const> AssetPackCatalogue::all() { return kPacks; }

const AssetPack* AssetPackCatalogue::byClassName(std::string_view className) {
  // Class names and pack names can differ, as with enemy05 and enemy5, so the two searches are not
  // interchangeable.
  for (const AssetPack* p : kPacks)
    if (p->className == className) return p;
  return nullptr;
}

const AssetPack* AssetPackCatalogue::byName(std::string_view name) {
  for (const AssetPack* p : kPacks)
    if (p->name == name) return p;
  return nullptr;
}

int32_t AssetPackCatalogue::stageLine(int32_t monCreateLevel, bool infiniteMode) {
  return infiniteMode ? 21 : monCreateLevel / 10 + 1;
}

const AssetPack* AssetPackCatalogue::background(int32_t bgNumber) {
  if (bgNumber == 21) return &AssetResource::BgInfinite;
  if (bgNumber >= 1 && bgNumber <= 20) return byClassName(numbered("Bg1", bgNumber));
  return nullptr;
}

const AssetPack* AssetPackCatalogue::monster(int32_t monType) {
  // Type 10 is answered apart because its class is enemy010, while the padding rule would build
  // "enemy10".
  if (monType == 10) return &AssetResource::enemy010;
  if (monType >= 2 && monType <= 9) return byClassName(numbered("enemy", monType));
  if ((monType >= 101 && monType <= 120) || (monType >= 1001 && monType <= 1020))
    return byClassName("Boss" + std::to_string(monType));
  return nullptr;
}

const AssetPack* AssetPackCatalogue::car(int32_t carID) {
  // Id 100 becomes 1 and so "Car01"; id 114 becomes 15 and so "Car15".
  return carID >= 100 && carID <= 114 ? byClassName(numbered("Car", carID - 99)) : nullptr;
}

// Ids below 100 pass this test and are turned down by car().
const AssetPack* AssetPackCatalogue::popupCar(int32_t carID) { return carID <= 111 ? car(carID) : nullptr; }

const AssetPack* AssetPackCatalogue::pat(int32_t number) {
  return number >= 1 && number <= 10 ? byClassName(numbered("Pat", number)) : nullptr;
}

const AssetPack* AssetPackCatalogue::stageMap(int32_t mapIdx) {
  if (mapIdx == 0) return &AssetResource::Stagemap1;
  if (mapIdx == 1) return &AssetResource::Stagemap2;
  return nullptr;
}

const AssetPack& AssetPackCatalogue::provision(int32_t page) {
  return page == 1 ? AssetResource::EmbededAssets_provisionInfo : AssetResource::EmbededAssets_provisionInfo2;
}

const AssetPack& AssetPackCatalogue::locale(std::string_view locale) {
  for (const LocaleArt& l : kLocaleArt)
    if (l.locale == locale) return *l.pack;
  return AssetResource::Embeded_English;
}

const AssetPack& AssetPackCatalogue::itemExplain(std::string_view locale) {
  return locale == "ko-KR" ? AssetResource::Embeded_ItemExplain_Ko : AssetResource::Embeded_ItemExplain_En;
}

std::string_view AssetPackCatalogue::artLanguage(std::string_view locale) {
  for (const LocaleArt& l : kLocaleArt)
    if (l.locale == locale) return l.lang;
  return "en";
}

std::string AssetPackCatalogue::artStem(std::string_view dir, std::string_view stem, std::string_view locale) {
  // The result carries no folder, so callers put `dir` in front again. For "titlemenu" and ko-KR
  // the name tried is "titlemenu@ko"; if no such picture is embedded, the result is "titlemenu".
  std::string own = engine::languageVariant(stem, artLanguage(locale));
  return engine::PictureDecoder::hasEmbedded(std::string(dir) + "/" + own) ? own : std::string(stem);
}

}  // namespace fw
