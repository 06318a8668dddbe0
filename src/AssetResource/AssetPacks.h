// The game's 114 embedded art packs, one named constant per pack, listed once in FW_ASSET_PACKS.
#pragma once

#include "AssetResource/AssetPack.h"

// X(folder, class, pack name, atlas): every pack in catalogue order. The pack name is also the
// stem of its embedded files, "art/packs/<name>.pix" and, for atlases, ".xml".
#define FW_ASSET_PACKS(X)                                 \
  X(background, Bg101, bg101, false)                      \
  X(background, Bg102, bg102, false)                      \
  X(background, Bg103, bg103, false)                      \
  X(background, Bg104, bg104, false)                      \
  X(background, Bg105, bg105, false)                      \
  X(background, Bg106, bg106, false)                      \
  X(background, Bg107, bg107, false)                      \
  X(background, Bg108, bg108, false)                      \
  X(background, Bg109, bg109, false)                      \
  X(background, Bg110, bg110, false)                      \
  X(background, Bg111, bg111, false)                      \
  X(background, Bg112, bg112, false)                      \
  X(background, Bg113, bg113, false)                      \
  X(background, Bg114, bg114, false)                      \
  X(background, Bg115, bg115, false)                      \
  X(background, Bg116, bg116, false)                      \
  X(background, Bg117, bg117, false)                      \
  X(background, Bg118, bg118, false)                      \
  X(background, Bg119, bg119, false)                      \
  X(background, Bg120, bg120, false)                      \
  X(background, BgInfinite, bg_infinite, true)            \
  X(basicEnemy, enemy01, enemy1, true)                    \
  X(basicEnemy, enemy02, enemy2, true)                    \
  X(basicEnemy, enemy03, enemy3, true)                    \
  X(basicEnemy, enemy04, enemy4, true)                    \
  X(basicEnemy, enemy05, enemy5, true)                    \
  X(basicEnemy, enemy06, enemy6, true)                    \
  X(basicEnemy, enemy07, enemy7, true)                    \
  X(basicEnemy, enemy08, enemy8, true)                    \
  X(basicEnemy, enemy09, enemy9, true)                    \
  X(basicEnemy, enemy010, enemy10, true)                  \
  X(Boss, Boss101, boss101, true)                         \
  X(Boss, Boss102, boss102, true)                         \
  X(Boss, Boss103, boss103, true)                         \
  X(Boss, Boss104, boss104, true)                         \
  X(Boss, Boss105, boss105, true)                         \
  X(Boss, Boss106, boss106, true)                         \
  X(Boss, Boss107, boss107, true)                         \
  X(Boss, Boss108, boss108, true)                         \
  X(Boss, Boss109, boss109, true)                         \
  X(Boss, Boss110, boss110, true)                         \
  X(Boss, Boss111, boss111, true)                         \
  X(Boss, Boss112, boss112, true)                         \
  X(Boss, Boss113, boss113, true)                         \
  X(Boss, Boss114, boss114, true)                         \
  X(Boss, Boss115, boss115, true)                         \
  X(Boss, Boss116, boss116, true)                         \
  X(Boss, Boss117, boss117, true)                         \
  X(Boss, Boss118, boss118, true)                         \
  X(Boss, Boss119, boss119, true)                         \
  X(Boss, Boss120, boss120, true)                         \
  X(Boss, Boss1001, boss1001, true)                       \
  X(Boss, Boss1002, boss1002, true)                       \
  X(Boss, Boss1003, boss1003, true)                       \
  X(Boss, Boss1004, boss1004, true)                       \
  X(Boss, Boss1005, boss1005, true)                       \
  X(Boss, Boss1006, boss1006, true)                       \
  X(Boss, Boss1007, boss1007, true)                       \
  X(Boss, Boss1008, boss1008, true)                       \
  X(Boss, Boss1009, boss1009, true)                       \
  X(Boss, Boss1010, boss1010, true)                       \
  X(Boss, Boss1011, boss1011, true)                       \
  X(Boss, Boss1012, boss1012, true)                       \
  X(Boss, Boss1013, boss1013, true)                       \
  X(Boss, Boss1014, boss1014, true)                       \
  X(Boss, Boss1015, boss1015, true)                       \
  X(Boss, Boss1016, boss1016, true)                       \
  X(Boss, Boss1017, boss1017, true)                       \
  X(Boss, Boss1018, boss1018, true)                       \
  X(Boss, Boss1019, boss1019, true)                       \
  X(Boss, Boss1020, boss1020, true)                       \
  X(Boss, BossCommon, bossCommon, true)                   \
  X(car, Car01, car01, true)                              \
  X(car, Car02, car02, true)                              \
  X(car, Car03, car03, true)                              \
  X(car, Car04, car04, true)                              \
  X(car, Car05, car05, true)                              \
  X(car, Car06, car06, true)                              \
  X(car, Car07, car07, true)                              \
  X(car, Car08, car08, true)                              \
  X(car, Car09, car09, true)                              \
  X(car, Car10, car10, true)                              \
  X(car, Car11, car11, true)                              \
  X(car, Car12, car12, true)                              \
  X(car, Car13, car13, true)                              \
  X(car, Car14, car14, true)                              \
  X(car, Car15, car15, true)                              \
  X(Pat, Pat01, pat01, true)                              \
  X(Pat, Pat02, pat02, true)                              \
  X(Pat, Pat03, pat03, true)                              \
  X(Pat, Pat04, pat04, true)                              \
  X(Pat, Pat05, pat05, true)                              \
  X(Pat, Pat06, pat06, true)                              \
  X(Pat, Pat07, pat07, true)                              \
  X(Pat, Pat08, pat08, true)                              \
  X(Pat, Pat09, pat09, true)                              \
  X(Pat, Pat10, pat10, true)                              \
  X(Global, Embeded_Korea, korea, true)                   \
  X(Global, Embeded_Japan, japan, true)                   \
  X(Global, Embeded_English, english, true)               \
  X(Global, Embeded_China, china, true)                   \
  X(Global, Embeded_Taiwan, taiwan, true)                 \
  X(, EmbededAssets_Titlemenu, titlemenu, true)           \
  X(, EmbededAssets_InGame, bg_road2, true)               \
  X(, EmbededAssets_Logo, logo, true)                     \
  X(, EmbededAssets_Setting, setting, true)               \
  X(PlayerStat, PlayerStat01, playerStat01, true)         \
  X(Stagemap, Stagemap1, stagemap1, true)                 \
  X(Stagemap, Stagemap2, stagemap2, true)                 \
  X(, EmbededAssets_provisionInfo, provision1, true)      \
  X(, EmbededAssets_provisionInfo2, provision2, true)     \
  X(, EmbededAssets_Bomulsum, bomulsum, true)             \
  X(Global, Embeded_ItemExplain_Ko, itemExplain_ko, true) \
  X(Global, Embeded_ItemExplain_En, itemExplain_en, true)

namespace fw::AssetResource {

// Turns one row into a constant by quoting its columns: X(car, Car01, car01, true) becomes
// AssetPack Car01{"Car01", "car", "car01", true}, whose path() is "car/Car01" and whose xmlName()
// is "car01_xml". The values follow the member order of AssetPack, class before folder, although
// the row names the folder first; swapping them would still compile, since both are string views.
// An empty first column is quoted to an empty folder, so path() is then the class name alone.
// Being inline, each constant is one object for the whole program, with one address wherever it is
// used.
#define FW_DECLARE_ASSET_PACK(folder, cls, packName, isAtlas) \
  inline constexpr AssetPack cls{#cls, #folder, #packName, isAtlas};
// Declares the constants in list order. A class name used twice fails to compile, but a repeated
// pack name does not, and byName would then find only the first. The class and pack columns are
// separate on purpose of lookup: EmbededAssets_InGame has the pack name bg_road2, which is also
// the stem of its files. The last column decides how a pack is released, as an atlas or as a
// single picture; BgInfinite is the one background marked as an atlas. The list macro stays
// defined afterwards because the catalogue expands it again.
FW_ASSET_PACKS(FW_DECLARE_ASSET_PACK)
#undef FW_DECLARE_ASSET_PACK

}  // namespace fw::AssetResource
