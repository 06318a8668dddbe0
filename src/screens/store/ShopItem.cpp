/*
 * Builds one row of the shop list and answers its presses. The constructor picks between the row
 * of three gacha boxes and an ordinary row, which buildItemRow fills from the item's catalogue
 * entry. A car's row stays without its car until initCarLayer is called, after the art has loaded.
 * A press on the buy button compares the balance with the price and opens a window of the shop or
 * the game; no balance is changed here. destroy has to run before the row is dropped, because the
 * box row has a clip in the shared juggler.
 */
#include "screens/store/ShopItem.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/MoneyPrice.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/ShopParts.h"
#include "screens/store/gacha/RewardPopUpPack.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

// The stat lines stand 15 to 20 px apart, the third 7 px above the row's line: their numbers are
// drawn small enough not to touch each other or the line.
constexpr float kStatTextSize = 11;
// The coin capacity's two numbers stand 40 px apart with the tilde between them.
constexpr float kLoadTextSize = 13;
// A row is 120 px high and its details button stands 41 px below its middle: the car, which the
// run draws 160 px high with its tyres 64 px below its middle, is drawn small enough to end,
// shadow and all, above that button and below the row's top.
constexpr float kCarScale = 0.54f;

using Text = STRUCT_ITEM_LIST;

std::shared_ptr<engine::Texture> title(const std::string& name) { return Assets::mAssetTitleMenuMgr->getTexture(name); }
std::shared_ptr<engine::Texture> local(const std::string& name) { return Assets::mAssetsGlobal->getTexture(name); }

bool isDiamondPack(int32_t id) { return gachaMgr::getItemType(id) == gachaMgr::diamond; }
bool isCar(int32_t id) { return id >= 100 && id <= 199; }
bool isBoxPack(int32_t id) { return id >= 1000 && id <= 1999; }
bool isSubWeapon(int32_t id) { return gachaMgr::getItemType(id) == gachaMgr::subWeapon; }

// The row's amount picture of a diamond pack, by the holiday flag; empty for none.
std::string amountPicture(int32_t id) {
  // Values of the flag other than 1 count as no holiday. Item 24 then has no picture, and
  // buildItemRow leaves img_amountInfo unset.
  const bool holiday = Assets::g_hollydayDiscountEvent == 1;
  switch (id) {
    case 24:
      return holiday ? "10+10" : "";
    case 21:
      return holiday ? "50+50" : "55";
    case 22:
      return holiday ? "100+100" : "120";
    case 25:
      return holiday ? "300+300" : "400";
    case 26:
      return holiday ? "500+500" : "750";
    default:
      return "";
  }
}

// The stat lines in their order: the field, its picture and the atlas it comes from.
struct StatLine {
  int32_t STRUCT_ITEM_LIST::*field;
  const char* picture;
  bool localeAtlas;
};
// The order here is the order on the row, and zero fields take no line. pistolPowerUp and
// bulletPowerUp share a picture, so an item with both shows it twice.
constexpr StatLine kStatLines[] = {
    {&STRUCT_ITEM_LIST::pistolPowerUp, "업그레이드 안내문구-펫 파워지원+", true},
    {&STRUCT_ITEM_LIST::shotgunPowerUp, "팻 샷건 추가", false},
    {&STRUCT_ITEM_LIST::machinegunPowerUp, "팻 머신건 추가", false},
    {&STRUCT_ITEM_LIST::bulletPowerUp, "업그레이드 안내문구-펫 파워지원+", true},
    {&STRUCT_ITEM_LIST::energyUp, "업그레이드 안내문구-연료+", true},
    {&STRUCT_ITEM_LIST::granadeHaveStarting, "드라이버6_option", false},
    {&STRUCT_ITEM_LIST::expGetPlus, "upgrade_info_exp+", false},
    {&STRUCT_ITEM_LIST::c4easyDestroy, "업그레이드 안내문구-펫 찰흙폭탄방어+", true},
    {&STRUCT_ITEM_LIST::coinGetPlus, "업그레이드 안내문구-펫 코인지원+", true},
};

// A car's skill pictures, tested in this order; the last one set is shown.
struct CarOption {
  int32_t STRUCT_ITEM_LIST::*field;
  const char* picture;
  bool localeAtlas;
};
// A later entry wins: with coinGetEasySkill and granadePowerUp both set, the row shows the second.
// Moving an entry therefore changes what cars with several skills show.
constexpr CarOption kCarOptions[] = {
    {&STRUCT_ITEM_LIST::coinGetEasySkill, "업그레이드 안내문구-차03 코인자석효과", true},
    {&STRUCT_ITEM_LIST::bulletSpeedSkill, "업그레이드 안내문구-차10 간혹무기연사", true},
    {&STRUCT_ITEM_LIST::granadeMaxUp, "car14_option", false},
    {&STRUCT_ITEM_LIST::granadePowerUp, "업그레이드 안내문구-수류탄파워+", true},
    {&STRUCT_ITEM_LIST::pistolCritical, "권총크리티컬up", true},
    {&STRUCT_ITEM_LIST::machineCritical, "머신건크리티컬up", true},
    {&STRUCT_ITEM_LIST::shotgunCritical, "샷건크리티컬up", true},
    {&STRUCT_ITEM_LIST::granadeitemboxUp, "수류탄 등장up", true},
    {&STRUCT_ITEM_LIST::machineitemboxUp, "머신건 등장up", true},
    {&STRUCT_ITEM_LIST::shotgunitemboxUp, "샷건 등장up", true},
    {&STRUCT_ITEM_LIST::granadeCritical, "수류탄크리티컬up", true},
    {&STRUCT_ITEM_LIST::makeCoinAttack, "명중시 코인up", true},
};

// The enchant picture: the first that applies.
std::string enchantPicture(const STRUCT_ITEM_LIST& item) {
  if (item.enchantGranadePower != 0 && !isCar(item.itemID)) return "업그레이드 안내문구-수류탄파워+";
  if (item.enchantAddExp != 0) return "upgrade_info_exp+";
  if (item.enchantShotgunSpeed != 0) return "upgrade_info_shopgunspeed+";
  if (item.enchantMachinegunSpeed != 0) return "upgrade_info_machinespeed";
  if (item.enchantPistolSpeed != 0) return "upgrade_info_pistolspeed+";
  // energyUp has a stat line with this same picture, so the enchant is left out when that line is
  // there, and also beside bulletPowerUp.
  if (item.enchantHp != 0 && item.bulletPowerUp == 0 && item.energyUp == 0) return "업그레이드 안내문구-연료+";
  return "";
}

// Classes outside 1 to 5 give an empty name, for which buildItemRow places no badge.
std::string classBadge(int32_t itemClass) {
  switch (itemClass) {
    case 1:
      return "C class";
    case 2:
      return "B class";
    case 3:
      return "A class";
    case 4:
      return "SSclass";
    case 5:
      return "SSSclass";
    default:
      return "";
  }
}

}  // namespace

std::string ShopItem::cashLabel(const std::string& cash, const std::string& locale) {
  return MoneyPrice::of(cash, locale).amount;
}

// Gives the number for the amount line, or -1 for no line. In the holiday a diamond pack shows the
// amount holidayDiamonds has for its coinUp; where that is 0, coinUp itself is shown.
int32_t ShopItem::amountShown(const STRUCT_ITEM_LIST& item) {
  if (item.coinUp == 0) return -1;
  const bool holiday = Assets::g_hollydayDiscountEvent == 1;
  if (item.itemID == 24) {
    // buildItemRow gives item 24 two pictures of the event in this case, and the number is left
    // out.
    if (Assets::g_discountEvent1 == 1) return -1;
    return holiday && SocketMgr::holidayDiamonds(item.coinUp) != 0 ? SocketMgr::holidayDiamonds(item.coinUp)
                                                                   : item.coinUp;
  }
  // A pack outside the holiday table shows what the grant pays for it: its own amount.
  if (holiday && isDiamondPack(item.itemID) && SocketMgr::holidayDiamonds(item.coinUp) != 0)
    return SocketMgr::holidayDiamonds(item.coinUp);
  return item.coinUp;
}

ShopItem::ShopItem(int32_t itemID) : m_ItemID(itemID) {
  setName("shop row " + std::to_string(itemID));
  if (itemID == BOX_ROW) {
    buildBoxRow();
    return;
  }
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(itemID);
  // An unknown id leaves an empty row; the later handlers look the item up again and return
  // without it.
  if (!item) {
    log("shop row: item " + std::to_string(itemID) + " is not in the catalogue");
    return;
  }
  buildItemRow(*item);
}

// The pivot goes to the picture's middle, so x and y mean its centre. The picture is returned for
// callers that keep it or change it.
std::shared_ptr<engine::Image> ShopItem::place(const std::shared_ptr<engine::Image>& image, float x, float y) {
  Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  addChild(image);
  return image;
}

std::shared_ptr<engine::TextField> ShopItem::addText(const std::string& text, const std::string& font, float w, float h,
                                                     float x, float y, float size) {
  // Centred both ways in its box, the box centred on its place: a value stands on its label's line.
  auto field = std::make_shared<engine::TextField>(w, h, text, font, size, 0xFFFFFF);
  Assets::setCenterText(field.get());
  field->setVAlign(engine::VAlign::Center);
  field->setX(x);
  field->setY(y);
  addChild(field);
  return field;
}

// The three boxes stand from right to left: k = 1, 2, 3 gives x = 160, 80, 0. needKeys is read at
// k - 1, so its order of gold, silver and bronze must match the box kinds 1, 2 and 3.
void ShopItem::buildBoxRow() {
  auto safe = place(std::make_shared<engine::Image>(title("금고디스플레이")), 80, -130);
  safe->setTouchable(false);
  mv_safeDriver =
      std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("금고디스플레이-드라이버"), 3);
  Assets::setCenterMC(mv_safeDriver.get());
  mv_safeDriver->setX(210);
  mv_safeDriver->setY(-155);
  mv_safeDriver->setTouchable(false);
  addChild(mv_safeDriver);
  engine::Juggler::defaultJuggler()->add(mv_safeDriver);
  mv_safeDriver->play();
  const int32_t needKeys[] = {gachaMgr::USE_GOLD_GACHA_NEEDKEY, gachaMgr::USE_SILVER_GACHA_NEEDKEY,
                              gachaMgr::USE_BRONZE_GACHA_NEEDKEY};
  const std::string font = Assets::getCoinNumberFont()->name();
  for (int32_t k = 1; k <= 3; ++k) {
    const auto x = static_cast<float>(240 - 80 * k);
    auto box = std::make_shared<gachaBoxItem>(k);
    box->setX(x);
    box->setY(-10);
    addChild(box);
    // The list counts from 0 while the kinds count from 1: box 1 is at index 0, and
    // setGachaBoxBadge takes that index.
    vecGachaBox.push_back(box);
    place(std::make_shared<engine::Image>(title("car key ")), x - 15, 40);
    addText(std::to_string(needKeys[k - 1]), font, 70, 50, x + 15, 40);
  }
  if (Assets::inShop) Assets::inShop->updateGachaBadge();
}

// Works through the parts in drawing order: where two overlap, the later one lies on top and,
// unless made untouchable, takes the touch. The image fields stay unset for parts the item lacks.
void ShopItem::buildItemRow(const STRUCT_ITEM_LIST& item) {
  const int32_t id = item.itemID;
  // 1. Grade.
  if (const std::string badge = classBadge(item.itemClass); !badge.empty())
    place(std::make_shared<engine::Image>(title(badge)), 100, 0);

  // 2. Picture.
  if (isCar(id)) {
    // The live car takes its place once the page's car art has loaded.
  } else if (isBoxPack(id)) {
    auto box = std::make_shared<gachaBoxItem>(gachaMgr::Gold);
    addChild(box);
    // vec_gachaBox, unlike the similarly named vecGachaBox, holds the one box of a pack's row, and
    // setGachaBoxBadge finds it at index 0.
    vec_gachaBox.push_back(box);
    // The description lies over the box button's corner: the box takes the touch.
    place(std::make_shared<engine::Image>(title("상점물건 설명-금금고")), 90, 0)->setTouchable(false);
  } else if (id == 24 && Assets::g_discountEvent1 == 1) {
    img_item = place(std::make_shared<engine::Image>(title("이벤트 상점 상품")), 20, 0);
    img_amountInfo = place(std::make_shared<engine::Image>(title("이벤트 상점 상품 정보")), 170, 20);
  } else {
    img_item = place(std::make_shared<engine::Image>(title(Text::text(item.name))), 0, 0);
    if (const std::string amount = amountPicture(id); !amount.empty())
      img_amountInfo = place(std::make_shared<engine::Image>(title(amount)), 170, 20);
  }

  // 3. Option picture.
  if (isCar(id)) {
    const CarOption* shown = nullptr;
    for (const auto& option : kCarOptions)
      if (item.*option.field != 0) shown = &option;
    if (shown)
      img_option = place(
          std::make_shared<engine::Image>(shown->localeAtlas ? local(shown->picture) : title(shown->picture)), 170, 0);
  } else if (id == 2000) {
    img_option = place(std::make_shared<engine::Image>(title(Text::text(item.statImg))), 110, 0);
  }

  // 4. Amount line.
  const std::string coinFont = Assets::getCoinNumberFont()->name();
  // The test is for at least 0 because -1 means no amount; the x picture then stays away too.
  if (const int32_t amount = amountShown(item); amount >= 0) {
    text_amount = addText(std::to_string(amount), coinFont, 100, 50, 80, 0);
    place(std::make_shared<engine::Image>(title("상점 코인열쇠루비 x")), 40, 0);
  }

  // 5. Key line.
  if (item.keyUp != 0 && !isBoxPack(id)) {
    place(std::make_shared<engine::Image>(local("상점물건 설명-열쇠")), 80, 0);
    addText(std::to_string(item.keyUp), coinFont, 100, 50, 50, 0);
  }

  // 6. Buy button.
  const int32_t kind = gachaMgr::getItemType(id);
  // The kind decides whether a row sells, with two exceptions: item 10004 and items of class 1 get
  // the button whatever their kind.
  const bool sells = id == 10004 || kind == gachaMgr::coin || kind == gachaMgr::key || kind == gachaMgr::diamond ||
                     kind == gachaMgr::car || kind == gachaMgr::driver || kind == gachaMgr::assist ||
                     kind == gachaMgr::pet || kind == gachaMgr::subWeapon || item.itemClass == 1;
  if (sells) addBuyButton(item);

  // 7. Stat lines: pictures now, their values after the coin capacity.
  const std::string statFont = Assets::getStatFont()->name();
  // The stat pictures stand 20 px further left when expGetPlus or energyUp is set; the values stay
  // at x = 210.
  const float statX = item.expGetPlus != 0 || item.energyUp != 0 ? 130 : 150;
  std::vector<std::pair<int32_t, int32_t>> values;  // line, value
  int32_t line = 0;
  for (const auto& stat : kStatLines) {
    const int32_t value = item.*stat.field;
    if (value == 0) continue;
    vec_statImg.push_back(
        place(std::make_shared<engine::Image>(stat.localeAtlas ? local(stat.picture) : title(stat.picture)), statX,
              static_cast<float>(20 + 15 * line)));
    values.emplace_back(line++, value);
  }

  // 8. Enchant picture.
  if (const std::string enchant = enchantPicture(item); !enchant.empty()) {
    // on a plate of its own, so it reads as the item's enchant badge beside its grade
    place(std::make_shared<engine::Image>(title("상점 강화 배지")), 160, 0)->setTouchable(false);
    img_enchant = place(std::make_shared<engine::Image>(local(enchant)), 160, 0);
  }

  // 9. Coin capacity.
  if (item.coinLoadage != 0) {
    place(std::make_shared<engine::Image>(local("싣을 수 있는 돈")), 120, 35);
    addText(std::to_string(item.coinLoadage), statFont, 70, 50, 170, 38, kLoadTextSize);
    place(std::make_shared<engine::Image>(title("돈적재량 ~")), 180, 35);
    // The top of the range is the capacity plus COIN_LOADAGE_RANDOM percent of it. The product is
    // made in 64 bits so that a large capacity can't overflow, and the division drops the
    // fraction: were the percentage 20, a capacity of 155 would end at 155 + 31 = 186.
    const int64_t most = item.coinLoadage + int64_t{item.coinLoadage} * StageMgr::COIN_LOADAGE_RANDOM / 100;
    addText(std::to_string(most), statFont, 70, 50, 210, 38, kLoadTextSize);
  }
  // Added after the capacity's pictures and numbers, so the values are drawn on top of them.
  for (const auto& [i, value] : values)
    vec_statText.push_back(
        addText(std::to_string(value), statFont, 70, 50, 210, static_cast<float>(23 + 15 * i), kStatTextSize));

  // 10. Defence grade.
  if (isCar(id) && item.protectCnt > 0) {
    // 1 and 2 have pictures of their own; from 3 on the third picture serves.
    if (item.protectCnt == 1)
      img_protect = place(std::make_shared<engine::Image>(local("s급자동차 방어문구")), 170, 18);
    else if (item.protectCnt == 2)
      img_protect = place(std::make_shared<engine::Image>(local("ss급자동차 방어문구")), 170, 18);
    else
      img_protect = place(std::make_shared<engine::Image>(title("sss급자동차 방어문구")), 170, 18);
  }

  // 11. Sub-weapon lines.
  if (isSubWeapon(id)) {
    // Counts the lines drawn, so those left out leave no gap. With just subLeft and subgunPower
    // set, the pictures stand at y = 0 and 20 and the number at 22. subLeft hides subRight when
    // both are 1.
    int32_t k = 0;
    auto subLine = [&](const char* picture, int32_t value, bool withValue) {
      place(std::make_shared<engine::Image>(local(picture)), 160, static_cast<float>(20 * k));
      if (withValue) {
        auto field =
            addText(std::to_string(value), statFont, 50, 50, 210, static_cast<float>(2 + 20 * k), kStatTextSize);
        field->setHAlign(engine::HAlign::Right);
      }
      ++k;
    };
    if (item.subLeft == 1)
      subLine("설명-왼쪽무기", 0, false);
    else if (item.subRight == 1)
      subLine("설명-오른쪽무기", 0, false);
    if (item.nodieTimeIncrease != 0) subLine("설명-서브무적", 0, false);
    if (item.subgunPower != 0) subLine("설명-서브머신건,샷건파워", item.subgunPower, true);
    if (item.subgunSpeed != 0) subLine("설명-서브머신건,샷건속도", item.subgunSpeed, true);
  }

  // 12. Divider, 13. details button.
  place(std::make_shared<engine::Image>(title("상정카테고리 나눔 라인")), 80, 60);
  if (!item.itemExplain.empty()) {
    bt_explain = std::make_shared<engine::Button>(title("자세히보기 버튼"));
    Assets::setCenterBt(bt_explain.get());
    bt_explain->setX(0);
    bt_explain->setY(50);
    bt_explain->setName("details");
    bt_explain->addEventListener(engine::Event::TRIGGERED, this, &ShopItem::onExplain);
    addChild(bt_explain);
  }
}

// The label comes from the first price found: coins, then diamonds, then real money. With none of
// them the button carries neither text nor mark.
void ShopItem::addBuyButton(const STRUCT_ITEM_LIST& item) {
  bt_buy = std::make_shared<engine::Button>(local("상점 구입버튼"));
  Assets::setCenterBt(bt_buy.get());
  bt_buy->setX(BUTTON_X_POS);
  bt_buy->setY(-30);
  bt_buy->setName("buy " + std::to_string(item.itemID));
  std::string label;
  std::string mark;
  float markX = 45, markY = 17, labelY = -3;
  if (item.price != 0) {
    label = std::to_string(item.price);
    mark = "상전 코인아이콘";
    markX = 40;
    markY = 20;
  } else if (item.diamondprice != 0) {
    // button_shopBuyTrigger makes the same reduction when it checks the balance, so the two must
    // change together: at a price of 50 and g_inviteAddPower 5, both use 45. The label is fixed
    // here and doesn't follow a later change of g_inviteAddPower.
    label = std::to_string(item.diamondprice - LevelMgr::g_inviteAddPower);
    mark = "스테이지가차별 옆 보석";
  } else if (const auto money = MoneyPrice::ofItem(item.itemID)) {
    label = money->amount;
    mark = money->money == MoneyPrice::Money::Won ? "기호-원화" : "달러 표시";
    labelY = -5;
  }
  if (!label.empty()) {
    bt_buy->setFontName(Assets::getSpinFont()->name());
    bt_buy->setFontSize(30);
    bt_buy->setFontColor(0xFFFFFF);
    bt_buy->setTextHAlign(engine::HAlign::Center);
    bt_buy->setTextVAlign(engine::VAlign::Center);
    bt_buy->setTextBounds({55, labelY, 50, 50});
    // A long money price shrinks to its box rather than being cut.
    bt_buy->label().setAutoScale(true);
    bt_buy->setText(label);
    img_priceMark = std::make_shared<engine::Image>(title(mark));
    Assets::setCenterImage(img_priceMark.get());
    img_priceMark->setX(markX);
    img_priceMark->setY(markY);
    bt_buy->addChild(img_priceMark);
  }
  // The button of item 10004 starts disabled when g_haveAutoDrive is already 1 as the row is
  // built.
  bt_buy->setEnabled(!(item.itemID == 10004 && DriverStatMgr::g_haveAutoDrive == 1));
  bt_buy->addEventListener(engine::Event::TRIGGERED, this, &ShopItem::button_shopBuyTrigger);
  addChild(bt_buy);
  vec_bt_Buy.push_back(bt_buy);
}

// Passing true makes the button pressable, whatever the name suggests. Rows without a buy button
// are left alone.
void ShopItem::onlock(bool val) {
  if (!vec_bt_Buy.empty()) vec_bt_Buy.front()->setEnabled(val);
}

// To be called once the page's car art is in: it reports a finished load straight to
// onCarTexLoadComplete and loads nothing itself. For an item missing from the catalogue it does
// nothing.
void ShopItem::initCarLayer() {
  if (!StageMgr::getItemInfo(m_ItemID)) return;
  onCarTexLoadComplete(1);
}

void ShopItem::onCarTexLoadComplete(double ratio) {
  if (ratio < 1) return;
  m_pBasiCar = ShopParts::buildLiveCar(*this, m_ItemID, 0, true, kCarScale);
}

void ShopItem::delCarLayer() { ShopParts::releaseLiveCar(m_pBasiCar); }

// On the box row boxType is an index from 0 to 2; on a pack's row it just has to be non-negative,
// as the single box is meant. Rows without boxes and indexes past the end are ignored.
void ShopItem::setGachaBoxBadge(int32_t boxType, int32_t num) {
  const auto& boxes = m_ItemID == BOX_ROW ? vecGachaBox : vec_gachaBox;
  const size_t i = m_ItemID == BOX_ROW ? static_cast<size_t>(boxType) : 0;
  if (boxType < 0 || i >= boxes.size()) return;
  boxes[i]->setBadge(num);
}

void ShopItem::popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  // The pop-up goes on the shop, not on this row; the row keeps it while it lives.
  const std::weak_ptr<ShopItem> weak = std::static_pointer_cast<ShopItem>(sharedFromThis());
  // The arguments are copied into the callback, which may run after this call has returned; if the
  // row or the shop is gone by then, no pop-up is opened.
  loadRewardPopUpPack(itemId, [weak, type = itemType, id = itemId, cnt = itemCnt] {
    const auto self = weak.lock();
    if (!self || !Assets::inShop) return;
    openRewardPopUp(self->m_popWindowRewardGacha, Assets::inShop.get(), type, id, cnt, 160, 240);
  });
}

// Picks the window by how the item is paid for: an invitation first, then diamonds, then coins. An
// item priced in real money has 0 in both other prices, so even a balance of 0 passes the coin
// test and it reaches the buy window as well.
void ShopItem::button_shopBuyTrigger() {
  Assets::playSound("buySelect");
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(m_ItemID);
  const auto& shop = Assets::inShop;
  if (!item || !shop) return;
  if (item->friendInvited != 0) {
    shop->onInviteWindow(m_ItemID);
    return;
  }
  // Until the list's cars have loaded, a press the player could afford gives just the sound; the
  // windows for too few diamonds or coins open even then.
  const bool loaded = shop->shopItemList && shop->shopItemList->m_carloadComplete;
  if (item->diamondprice != 0) {
    if (LevelMgr::g_Diamond >= item->diamondprice - LevelMgr::g_inviteAddPower) {
      if (loaded) shop->onBuyWindow(m_ItemID);
    } else if (Assets::myGame) {
      Assets::myGame->button_DiamondInfoWindowTrigger();
    }
    return;
  }
  if (LevelMgr::g_CashMoney >= item->price) {
    if (loaded) shop->onBuyWindow(m_ItemID);
  } else if (Assets::myGame) {
    Assets::myGame->button_BuytoCoinWindowTrigger();
  }
}

void ShopItem::onExplain() {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(m_ItemID);
  if (!item || item->itemExplain.empty()) return;
  // Comes before the loading test, so an open explanation is closed even when no new one can be
  // shown yet.
  ItemExplainWindow::closeOpen();
  const auto& shop = Assets::inShop;
  if (shop && shop->shopItemList && shop->shopItemList->m_carloadComplete) {
    // The window goes on the stage, not on the row, which is why it is placed from the stage's
    // centre, 40 px below it. A row that isn't on a stage opens none.
    if (engine::Stage* top = stage()) {
      auto window = ItemExplainWindow::create(m_ItemID);
      window->setX(static_cast<float>(Assets::stageWCenter));
      window->setY(static_cast<float>(Assets::stageHCenter + 40));
      top->addChild(window);
    }
  }
  Assets::playSound("buySelect");
}

// Takes back what works outside the row first: the clip leaves the juggler and the live car is
// released. The boxes are destroyed while the lists still name them; then the references go and
// the children are removed.
void ShopItem::destroy() {
  if (mv_safeDriver) engine::Juggler::defaultJuggler()->remove(mv_safeDriver.get());
  delCarLayer();
  removeEventListeners();
  for (const auto& box : vecGachaBox) box->destroy();
  for (const auto& box : vec_gachaBox) box->destroy();
  vecGachaBox.clear();
  vec_gachaBox.clear();
  vec_bt_Buy.clear();
  bt_buy = nullptr;
  bt_explain = nullptr;
  removeChildren(0, -1, true);
}

}  // namespace fw
