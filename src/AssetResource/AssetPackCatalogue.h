// The catalogue of the embedded art packs and the rules that pick a pack from a stage line, a
// monster type, a car id, a pet number, a map page, a terms page or a locale.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "AssetResource/AssetPack.h"

namespace fw {

class AssetPackCatalogue {
 public:
  AssetPackCatalogue() = delete;

  // Every pack, backgrounds first, in the order of AssetPacks.h.
  static std::span<const AssetPack* const> all();
  static const AssetPack* byClassName(std::string_view className);
  static const AssetPack* byName(std::string_view name);

  // The stage line of a run: 21 in the endless stage, else the wave level's stage plus 1.
  static int32_t stageLine(int32_t monCreateLevel, bool infiniteMode);

  // The rules below answer null for a number outside their list: nothing is to be queued.
  // Lines 1 to 20 give Bg101 to Bg120, 21 the endless background.
  static const AssetPack* background(int32_t bgNumber);
  // Types 2 to 10, 101 to 120 and 1001 to 1020; type 1's pack is queued by the run itself.
  static const AssetPack* monster(int32_t monType);
  // Car ids 100 to 114 give Car01 to Car15.
  static const AssetPack* car(int32_t carID);
  // The reward pop-up's cars: ids 100 to 111 only.
  static const AssetPack* popupCar(int32_t carID);
  // Pet numbers 1 to 10; 0 is no pet.
  static const AssetPack* pat(int32_t number);
  // Map page 0 or 1.
  static const AssetPack* stageMap(int32_t mapIdx);

  // These always answer a pack.
  // Page 1 gives the first terms page, any other page the second.
  static const AssetPack& provision(int32_t page);
  // The locale's texts drawn as pictures; unlisted locales get the English pack.
  static const AssetPack& locale(std::string_view locale);
  // Korean for ko-KR, English for every other locale.
  static const AssetPack& itemExplain(std::string_view locale);

  // The language of the locale's pictures with words, by the locale pack's rule: ko-KR ko, ja-JP ja,
  // zh-CN zh, zh-TW and zh-HK tw, any other locale en.
  static std::string_view artLanguage(std::string_view locale);
  // The stem of the embedded files of a pack or shared atlas (`stem` in the folder `dir`, such as
  // "art/packs") that the locale shows: those of its language where the art has them
  // ("titlemenu@ko"), else the bare ones, which hold the English words every other locale gets.
  static std::string artStem(std::string_view dir, std::string_view stem, std::string_view locale);
};

}  // namespace fw
