/*
 * Runs the garage screen: it builds its display once it reaches the stage, refreshes it on each
 * addLayer, and turns button presses into changes of shared game state. Selections live in static
 * fields of the manager classes; handlers write those and then call updatePriceText, which
 * recomputes the crew's stats and redraws what depends on them. Car art is loaded asynchronously,
 * so loadCarTexture takes the old car down first and checkStoreCar puts the new one up when the
 * load ends. Callbacks hold the garage weakly, and destroy drops what build made so that late
 * callbacks find nothing to do.
 */
#include "screens/store/Store.h"

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Delegate.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/sound/Sound.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Log.h"
#include "engine/util/Num.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/FirstLoginInviteChanceWindow.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/RewardPopUpPack.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "screens/store/playerStatWindow/PlayerStatWindow.h"
#include "screens/store/storeBomulsum.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// The name is looked up in the title-menu pack, so that pack has to be loaded before build runs.
std::shared_ptr<engine::Image> titleImage(const std::string& name) {
  return std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
}

// The pivot is set before the position, so x and y name the middle of the picture and not its
// corner. T lets still images and movie clips share this.
template <class T>
void centreAt(const std::shared_ptr<T>& o, float x, float y) {
  Assets::setCenterImage(o.get());
  o->setX(x);
  o->setY(y);
}

// Buttons go through setCenterBt, the counterpart of setCenterImage for images; the caller still
// has to attach the handler and add the button to a parent.
std::shared_ptr<engine::Button> centredButton(const std::shared_ptr<engine::Texture>& texture, float x, float y) {
  auto button = std::make_shared<engine::Button>(texture);
  Assets::setCenterBt(button.get());
  button->setX(x);
  button->setY(y);
  return button;
}

// Requests are dropped silently while there is no socket manager, so callers need no check of
// their own and must not count on a reply.
void queue(int32_t protocol) {
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(protocol);
}

// Frees a roster car's pictures and takes it off the display.
void releaseCar(const std::shared_ptr<Car1>& car) {
  car->delLayer();
  car->storeDel();
  car->removeCarSprite();
  car->removeFromParent();
}

}  // namespace

// Building waits for the stage because shared_from_this, which build relies on through weakSelf,
// cannot be used until a shared_ptr owns the object; inside the constructor none does yet.
Store::Store() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Store::onAddedToStage); }

// Callbacks capture this instead of a shared_ptr: the garage owns its buttons, and a strong
// capture in a button's listener would make a cycle that keeps both alive.
std::weak_ptr<Store> Store::weakSelf() { return std::static_pointer_cast<Store>(shared_from_this()); }

// The listener takes itself off first, so moving the garage about the display later does not run
// this again. Assets::inStore is a strong reference and keeps the garage alive until destroy
// clears it.
void Store::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Store::onAddedToStage);
  Assets::inStore = std::static_pointer_cast<Store>(shared_from_this());
  build();
}

// Children are added in drawing order, backdrop first, then the car layer, the crew, the inventory
// and the buttons. built_ goes up before anything is created, because the load callback of
// loadCarTexture tests it.
void Store::build() {
  if (built_) return;
  built_ = true;
  const float cx = static_cast<float>(Assets::stageWCenter);
  const float cy = static_cast<float>(Assets::stageHCenter);

  m_storeBomulsum = storeBomulsum::create();
  m_storeBomulsum->setY(CARLAYER_YPOS - 90);
  addChild(m_storeBomulsum);
  CarLayer = std::make_shared<engine::Sprite>();
  CarLayer->setY(CARLAYER_YPOS - 70);
  addChild(CarLayer);

  // The position in this vector is the driver index: updatePriceText shows the picture whose
  // position equals g_curMainDriverIdx. Pictures therefore have to be pushed in index order, and
  // they stay hidden until that first update.
  for (int32_t i = 0; i < DriverStatMgr::MAX_MAIN_DRIVER_POOL; ++i) {
    auto picture = titleImage("상점-캐릭터-드라이버0" + std::to_string(i));
    centreAt(picture, cx + 90, CARLAYER_YPOS + 20);
    picture->setVisible(false);
    vec_img_Carboy_Driver.push_back(picture);
    addChild(picture);
  }
  // Same rule as for the drivers, matched against g_curAsistCharIdx.
  for (int32_t i = 0; i < DriverStatMgr::MAX_ASSIST_DRIVER_POOL; ++i) {
    auto picture = titleImage("상점-캐릭터-보조석-" + std::to_string(i));
    centreAt(picture, cx - 80, CARLAYER_YPOS + 20);
    picture->setVisible(false);
    vec_img_Carboy_Asist.push_back(picture);
    addChild(picture);
  }

  m_inventoryWindow = std::make_shared<InventoryWindow>();
  m_inventoryWindow->setX(cx);
  m_inventoryWindow->setY(cy - 25);
  addChild(m_inventoryWindow);
  itemInfoLayer = std::make_shared<engine::Sprite>();
  itemInfoLayer->setX(cx);
  itemInfoLayer->setY(CARLAYER_YPOS + 80);
  addChild(itemInfoLayer);

  // One dot is made for each possible car and kept hidden; placePageDots shows and respaces those
  // in use. The starting x grows by 11 a dot: k = 1 gives 160 - 6.5 * 11 = 88.5, k = 2 gives 99.5.
  for (int32_t k = 1; k <= CarMgr::MAX_CAR_CNT; ++k) {
    auto dot = titleImage("상점자동차 페이지 하얀");
    centreAt(dot, 160.0f + (static_cast<float>(k) - 7.5f) * 11.0f, 460);
    dot->setVisible(false);
    img_MaxCarIndex.push_back(dot);
    addChild(dot);
  }
  img_curCarIndex = titleImage("상점자동차 페이지 검정");
  // g_curPage outlives the garage, so it is clamped to the dots that exist before it is used as an
  // index; a page of -1 would read the first dot.
  const size_t page = static_cast<size_t>(std::clamp(InventoryWindow::g_curPage, 0, CarMgr::MAX_CAR_CNT - 1));
  centreAt(img_curCarIndex, img_MaxCarIndex[page]->x(), 460);
  addChild(img_curCarIndex);

  const std::weak_ptr<Store> weak = weakSelf();
  // Ties a press to a member function without arguments. The handler locks the weak pointer first,
  // so a press that arrives after the garage has gone does nothing.
  auto bind = [&](const std::shared_ptr<engine::Button>& button, void (Store::*handler)()) {
    button->addEventListener(engine::Event::TRIGGERED, [weak, handler](engine::Event&) {
      if (auto self = weak.lock()) ((*self).*handler)();
    });
  };

  bt_ShopBt = centredButton(Assets::mAssetsGlobal->getTexture("shop button"), 40, 490);
  bt_ShopBt->setName("shop");
  // The badge, the sparkle and the sale mark are children of the shop button, so their positions
  // are relative to it and they move with it. The two clips are also given to the juggler, which
  // is what advances their frames, and destroy has to take them out of it again.
  bt_badgeIcon = std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("shop noti"), 1);
  centreAt(bt_badgeIcon, 65, -10);
  bt_badgeIcon->setVisible(false);
  engine::Juggler::defaultJuggler()->add(bt_badgeIcon);
  bt_ShopBt->addChild(bt_badgeIcon);
  mv_shopEff = std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("상점반짝"), 2);
  centreAt(mv_shopEff, 35, 25);
  engine::Juggler::defaultJuggler()->add(mv_shopEff);
  bt_ShopBt->addChild(mv_shopEff);
  img_saleEff = titleImage("상점버튼 세일마크");
  centreAt(img_saleEff, 80, 25);
  // Read once, while building: a discount event that starts later does not bring up the mark on a
  // garage already built.
  img_saleEff->setVisible(Assets::g_hollydayDiscountEvent == 1);
  bt_ShopBt->addChild(img_saleEff);
  bind(bt_ShopBt, &Store::shopButtonTrigger);
  addChild(bt_ShopBt);

  // The invite-event button is made but never placed on the garage.
  bt_UpgradeBt = centredButton(Assets::mAssetTitleMenuMgr->getTexture("초대이벤트 버튼"), 120, 490);
  // Bound by hand because button_UpgradeTrigger takes an argument, which bind cannot pass.
  bt_UpgradeBt->addEventListener(engine::Event::TRIGGERED, [weak](engine::Event&) {
    if (auto self = weak.lock()) self->button_UpgradeTrigger(0);
  });

  bt_Setting = centredButton(Assets::mAssetTitleMenuMgr->getTexture("설정 버튼"), 20, 25);
  bt_Setting->setName("setting");
  bind(bt_Setting, &Store::button_SettingTrigger);
  addChild(bt_Setting);
  bt_Mailbox = centredButton(Assets::mAssetTitleMenuMgr->getTexture("우편함 아이콘"), 290, 25);
  bt_Mailbox->setName("mailbox");
  bind(bt_Mailbox, &Store::mailboxButton_SettingTrigger);
  addChild(bt_Mailbox);
  bt_rateApp = centredButton(Assets::mAssetTitleMenuMgr->getTexture("RATE"), cx, 25);
  bt_rateApp->setName("rate");
  bind(bt_rateApp, &Store::rateButtonTrigger);
  addChild(bt_rateApp);

  // Comes after the layers and dots exist, since the end of the load puts the car into CarLayer
  // and places the dots.
  loadCarTexture();
  addEventListener(engine::Event::ENTER_FRAME, this, &Store::onEnterFrame);
  m_storeBomulsum->updateVisibleBgNum();
}

// Runs the full refresh and then starts the selected car's pack again, so the car is rebuilt on
// each show. Every button is tested for null because destroy clears them.
void Store::addLayer() {
  initSkill();
  setBadge(PatStatMgr::getCurPetCnt());
  if (bt_Setting) bt_Setting->setVisible(true);
  if (bt_Mailbox) bt_Mailbox->setVisible(true);
  Assets::curScreen = 3;
  if (m_storeBomulsum) m_storeBomulsum->updateVisibleBgNum();
  if (Assets::inCashWindow) Assets::inCashWindow->init();
  loadCarTexture();
  // Guests cannot enter the shop or the invitation page. The game-centre button is stricter: a
  // saved guest account, g_isSaveGuestPlay, keeps it off as well.
  const bool guest = LevelMgr::g_isGuestPlay;
  if (bt_ShopBt) bt_ShopBt->setEnabled(!guest);
  if (bt_UpgradeBt) bt_UpgradeBt->setEnabled(!guest);
  if (Assets::inCashWindow && Assets::inCashWindow->bt_GameCenter)
    Assets::inCashWindow->bt_GameCenter->setEnabled(!guest && !LevelMgr::g_isSaveGuestPlay);
}

// ---------------------------------------------------------------------------------------------------
// The car

void Store::loadCarTexture() {
  // Id 0 stands for no car chosen; the car on show and its textures are then left alone.
  if (CarMgr::g_curCarID == 0) return;
  // The car being left is taken down before the manager's textures are disposed, since its
  // pictures draw from them. When the old and the current id are equal, as on a plain refresh, the
  // same car is released here and built anew when the load ends.
  for (const auto& car : CarMgr::vecCars) {
    if (car->carID != CarMgr::g_oldCarID) continue;
    releaseCar(car);
    break;
  }
  // From here on the old id equals the current one, so a further call without a new choice
  // releases the right car. switchToCurrentSlot sets the old id again before it calls this.
  CarMgr::g_oldCarID = CarMgr::g_curCarID;
  Assets::mAssetCarMgr->dispose();
  Assets::mAssetCarMgr->purge();
  Assets::prepareCarTexture(CarMgr::g_curCarID);
  // A newer choice purges the manager again; the car shown is the one selected when a load ends.
  const std::weak_ptr<Store> weak = weakSelf();
  // The callback reports progress, and anything below 1 is ignored. built_ is tested besides the
  // pointer because a destroyed garage may still be referenced somewhere, with its CarLayer
  // already null.
  Assets::mAssetCarMgr->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    auto self = weak.lock();
    if (!self || !self->built_) return;
    self->checkStoreCar();
    // checkStoreCar returns early when the player has no car, so the bar and the crew are
    // refreshed here too.
    if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
    self->updatePriceText();
  });
  engine::Runtime::instance().gc();
}

// Puts the roster car at curCarIndex on display. It reads the index when the load ends, not when
// it began, so the latest choice wins. An index outside the roster leaves the car layer as it is,
// while the prices are still updated.
void Store::checkStoreCar() {
  if (CarMgr::getMyMaxCarCnt() == 0) return;
  placePageDots();
  const int32_t index = CarMgr::curCarIndex;
  if (index >= 0 && index < static_cast<int32_t>(CarMgr::vecCars.size())) {
    const auto& car = CarMgr::vecCars[static_cast<size_t>(index)];
    // Car 106 has no garage look.
    if (car->carID != 0 && car->carID != 106) {
      const auto it = StageMgr::dic_itemInfo.find(car->carID);
      // Car types count from 1 and the catalogue's idx from 0: idx 4 becomes type 5, and a car
      // without a catalogue record falls back to type 1.
      car->setType((it != StageMgr::dic_itemInfo.end() ? it->second.idx : 0) + 1);
      CarMgr::curSelectCar = car;
      // The roster keeps one object for each car and reuses it, so whatever an earlier show built
      // is removed before the sprites are created again; otherwise the layers would pile up.
      car->storeDel();
      car->delLayer();
      car->removeFromParent();
      CarLayer->addChild(car);
      car->initSprite(CarMgr::curCommonCarData);
      car->addLayer();
      car->storeInit();
      // Comes after the car's layers have been built by the calls above, and before the car is
      // made visible.
      car->checkSkinFromRepair();
      car->setVisible(true);
      car->setX(160);
      car->setY(80);
    }
  }
  if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
  updatePriceText();
}

void Store::placePageDots() {
  // The inventory may report more pages than there are dots; the smaller number keeps the index
  // inside the vector.
  const int32_t n = std::min(InventoryWindow::g_AllPage, static_cast<int32_t>(img_MaxCarIndex.size()));
  for (int32_t j = 0; j < n; ++j) {
    auto& dot = img_MaxCarIndex[static_cast<size_t>(j)];
    dot->setVisible(true);
    // Spreads the n dots 11 apart around x = 160. With five pages the offset is 5 / 2.5 = 2, so
    // they run from 160 - 22 = 138 to 160 + 22 = 182.
    dot->setX(160.0f + (static_cast<float>(j) - static_cast<float>(n) / 2.5f) * 11.0f);
    dot->setY(460);
  }
}

// The default argument 0 never matches, even if a roster entry has id 0, so a call without an id
// selects nothing.
void Store::button_nextCarTrigger(int32_t carid) {
  // Every caller hands in an owned car; an id the roster does not hold is ignored.
  const auto owned = std::find_if(CarMgr::vecCars.begin(), CarMgr::vecCars.end(),
                                  [carid](const auto& car) { return car->carID == carid && carid != 0; });
  if (owned == CarMgr::vecCars.end()) {
    engine::Log::write("garage: car " + std::to_string(carid) + " is not in the roster; nothing selected");
    return;
  }
  Assets::playSound("carChange");
  // getCurCarIndex takes no argument, so the new id has to be stored before the index is asked
  // for. The index must then be valid, because switchToCurrentSlot uses it unchecked.
  CarMgr::g_curCarID = carid;
  CarMgr::curCarIndex = CarMgr::getCurCarIndex();
  switchToCurrentSlot();
  if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
  updatePriceText();
}

// The caller guarantees that curCarIndex lies inside the roster. The id of the car on show is
// saved as the old one before loadCarTexture runs, for that is the car it releases: with car 101
// on show and 103 chosen, 101 is taken down and the pack of 103 is loaded.
void Store::switchToCurrentSlot() {
  const auto& chosen = CarMgr::vecCars[static_cast<size_t>(CarMgr::curCarIndex)];
  CarMgr::g_oldCarID = CarMgr::curSelectCar ? CarMgr::curSelectCar->carID : 0;
  CarMgr::g_curCarID = chosen->carID;
  loadCarTexture();
  // Set at once and not when the load ends, so that a second switch during the load finds this car
  // as the one to leave.
  CarMgr::curSelectCar = chosen;
  chosen->setX(160);
}

// Stops at the first car instead of wrapping round: at index 0 nothing happens, not even the
// sound. An index past the roster is refused as well.
void Store::button_prevCarTrigger() {
  if (CarMgr::curCarIndex <= 0 || CarMgr::curCarIndex >= static_cast<int32_t>(CarMgr::vecCars.size())) return;
  Assets::playSound("carChange");
  --CarMgr::curCarIndex;
  switchToCurrentSlot();
  updatePriceText();
}

// Drives the idle shake of the selected car. A hidden garage does no work here, and bodyBuilt
// skips the frames between a switch and the end of the load, when the car has no body to move.
void Store::onEnterFrame() {
  if (!visible()) return;
  const int32_t index = CarMgr::curCarIndex;
  if (index < 0 || index >= static_cast<int32_t>(CarMgr::vecCars.size())) return;
  const auto& car = CarMgr::vecCars[static_cast<size_t>(index)];
  if (car->bodyBuilt()) car->updateShake();
}

// ---------------------------------------------------------------------------------------------------
// Crew and mounts

namespace {

// The first slot holding `itemid` becomes the selection; with none it stays.
void selectSlot(const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t itemid, int32_t& selected) {
  const auto it = std::find_if(slots.begin(), slots.end(), [itemid](const auto& s) { return s.id == itemid; });
  // What is stored is the position and not the id: a match in the third slot gives 2.
  if (it != slots.end()) selected = static_cast<int32_t>(it - slots.begin());
}

}  // namespace

// Changes just the slot index; updatePriceText then derives the driver's id and stats from it and
// swaps the picture.
void Store::button_changeMainCharTrigger(int32_t itemid) {
  selectSlot(DriverStatMgr::g_arrMainDriverCharID, itemid, LevelMgr::g_curMainDriverIdx);
  updatePriceText();
}

void Store::button_changeAsistCharTrigger(int32_t itemid) {
  selectSlot(DriverStatMgr::g_arrAssistDriverCharID, itemid, LevelMgr::g_curAsistCharIdx);
  updatePriceText();
}

// Works as a switch: choosing the pet already out puts it away, with id 0 meaning none, and
// choosing another replaces it. An id missing from the pet inventory changes nothing. The model is
// given the slot's idx, while the saved selection is the item id.
void Store::button_changePatTrigger(int32_t itemId) {
  for (const auto& slot : PatStatMgr::g_vecPetInvenID) {
    if (slot.id != itemId) continue;
    if (PatStatMgr::g_curPatID == itemId) {
      PatStatMgr::g_curPatID = 0;
      if (CarMgr::curCommonCarData) CarMgr::curCommonCarData->changePat(0);
    } else {
      PatStatMgr::g_curPatID = itemId;
      if (CarMgr::curCommonCarData) CarMgr::curCommonCarData->changePat(slot.idx);
    }
    // Leaving after the first match matters: a second slot with the same id would find it already
    // selected and put the pet away again.
    return;
  }
}

// Each mount the item fits is toggled on its own: the item goes on if it is not there and comes
// off, as id 0, if it is. An item that fits both sides changes both with one press.
void Store::button_changeSubWeaponTrigger(int32_t itemid) {
  const auto it = StageMgr::dic_itemInfo.find(itemid);
  if (it == StageMgr::dic_itemInfo.end()) return;
  const STRUCT_ITEM_LIST& record = it->second;
  if (record.subLeft == 1) {
    const int32_t left = SubWeaponMgr::g_curSubLeftID == itemid ? 0 : itemid;
    SubWeaponMgr::changeSubWeapon(left, SubWeaponMgr::g_curSubRightID);
  }
  if (record.subRight == 1) {
    const int32_t right = SubWeaponMgr::g_curSubRightID == itemid ? 0 : itemid;
    // The left id is read again here, after the call above, so a change just made on the left is
    // passed on and not overwritten with an earlier value.
    SubWeaponMgr::changeSubWeapon(SubWeaponMgr::g_curSubLeftID, right);
  }
  if (CarMgr::curCommonCarData)
    CarMgr::curCommonCarData->changeSubWeapon(SubWeaponMgr::g_curSubLeftID, SubWeaponMgr::g_curSubRightID);
}

// The common last step of the handlers that change the selection or the money. The stats are
// summed first so that the bar, refreshed at the end, shows the new values. At most one driver and
// one assistant picture is visible; an index without a picture hides the whole row.
void Store::updatePriceText() {
  updateCrewStats();
  for (size_t i = 0; i < vec_img_Carboy_Driver.size(); ++i)
    vec_img_Carboy_Driver[i]->setVisible(static_cast<int32_t>(i) == LevelMgr::g_curMainDriverIdx);
  for (size_t i = 0; i < vec_img_Carboy_Asist.size(); ++i)
    vec_img_Carboy_Asist[i]->setVisible(static_cast<int32_t>(i) == LevelMgr::g_curAsistCharIdx);
  updatePetSkin();
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void Store::updateCrewStats() {
  LevelMgr::checkItemChangeStat();
  auto record = [](int32_t id) -> const STRUCT_ITEM_LIST* {
    const auto it = StageMgr::dic_itemInfo.find(id);
    return it == StageMgr::dic_itemInfo.end() ? nullptr : &it->second;
  };
  // An index missing from the map gives id 0, so an empty seat needs no special case.
  auto idAt = [](const std::map<int32_t, int32_t>& byIdx, int32_t idx) {
    const auto it = byIdx.find(idx);
    return it == byIdx.end() ? 0 : it->second;
  };

  LevelMgr::g_curMainDriverID = idAt(StageMgr::dic_driverItemIdx, LevelMgr::g_curMainDriverIdx);
  // Without a catalogue record the stats below keep their previous values; they are not reset to
  // 0.
  if (const STRUCT_ITEM_LIST* driver = record(LevelMgr::g_curMainDriverID)) {
    // The first enchant level is the base and adds nothing, and the max keeps a level of 0 from
    // subtracting. At level 3, e is 2: with energyUp 100 and enchantHp 10 the driver gives 100 +
    // 10 * 2 = 120.
    const int32_t e = std::max(0, DriverStatMgr::getMainDriverEnchantNum(LevelMgr::g_curMainDriverID) - 1);
    DriverStatMgr::g_DriverAddExp = driver->enchantAddExp * e;
    DriverStatMgr::g_DriverHP = driver->energyUp + driver->enchantHp * e;
    DriverStatMgr::g_DriverAddGranadePower = driver->enchantGranadePower * e;
  }

  // The assistant follows the same steps but adds gun speeds where the driver adds experience.
  LevelMgr::g_curAsistCharID = idAt(StageMgr::dic_asistItemIdx, LevelMgr::g_curAsistCharIdx);
  if (const STRUCT_ITEM_LIST* assist = record(LevelMgr::g_curAsistCharID)) {
    const int32_t e = std::max(0, DriverStatMgr::getAssistDriverEnchantNum(LevelMgr::g_curAsistCharID) - 1);
    DriverStatMgr::g_AssistHP = assist->energyUp + assist->enchantHp * e;
    DriverStatMgr::g_AssistAddGranadePower = assist->enchantGranadePower * e;
    DriverStatMgr::g_AssistShotgunSpeed = assist->enchantShotgunSpeed * e;
    DriverStatMgr::g_AssistMachinegunSpeed = assist->enchantMachinegunSpeed * e;
    DriverStatMgr::g_AssistPistolSpeed = assist->enchantPistolSpeed * e;
  }
}

// ---------------------------------------------------------------------------------------------------
// The refresh, boosts, daily reward and promotions

void Store::initSkill() {
  FriendListMgr::uploadFriendList();
  FriendListMgr::uploadSchoolList();

  // Every two levels of progress open one more slot, and closed slots are set to 0. At level 5, 5
  // / 2 = 2, so slots 0 and 1 hold specialItem and specialItem + 1 while slots 2 and 3 are empty;
  // from level 8 on the four are filled.
  const int32_t offered = std::min(StageMgr::g_LastMonCreateLevel / 2, 8);
  for (int32_t i = 0; i < 4; ++i)
    LevelMgr::g_arrItemSlot[static_cast<size_t>(i)] = i < offered ? LevelMgr::specialItem + i : 0;

  // The first panel shows the gun with the crew's and the items' bonuses already summed.
  updateCrewStats();
  if (m_inventoryWindow) {
    // The inventory is rebuilt on each refresh, so items gained since the last show appear. The
    // first page is tested before it is used because init may leave the list empty.
    m_inventoryWindow->destroy();
    m_inventoryWindow->init();
    if (!m_inventoryWindow->vecInventoryPage.empty()) m_inventoryWindow->vecInventoryPage[0]->onTriggerIcon(5000);
  }
  checkTodayReward();
  checkPromotionPopups();
  // Guest ids shorter than six characters are not taken as an account to move, and no request is
  // sent.
  if (LevelMgr::g_guestUDID.size() >= 6) queue(ProtocolOnResult::PN_ApplicationBroker_ChangeAccount);
  checkStageClearCar();
  updatePriceText();
}

// The flag is flipped first and put back if the money does not reach. With 500 coins and a price
// of 200 the boost leaves 300, and switching it off returns to 500; with 150 the flag falls back
// to false and the coins stay. Having exactly the price is enough. Only the flag remembers the
// purchase, so each boost must use the same price both ways.
void Store::toggleBoost(bool& flag, int32_t price) {
  flag = !flag;
  if (flag) {
    if (LevelMgr::g_CashMoney < price)
      flag = false;
    else
      LevelMgr::g_CashMoney -= price;
  } else {
    LevelMgr::g_CashMoney += price;
  }
  // Played whether or not the boost was bought.
  Assets::playSound("buyOk");
  updatePriceText();
}

// Each boost is tied to its price by position in ITEM_USE_PRICE, so reordering that array means
// changing these indices too.
void Store::button_BumperTrigger() { toggleBoost(LevelMgr::g_isBumper, ITEM_USE_PRICE[0]); }
void Store::button_boosterTimeUpTrigger() { toggleBoost(LevelMgr::g_isBoosterTimeUp, ITEM_USE_PRICE[1]); }
void Store::button_tireTrigger() { toggleBoost(LevelMgr::g_isBigTire, ITEM_USE_PRICE[2]); }
void Store::button_ExpDoubleTrigger() { toggleBoost(LevelMgr::g_isGetDoubleExp, ITEM_USE_PRICE[3]); }
void Store::button_CoinDoubleTrigger() { toggleBoost(LevelMgr::g_isGetDoubleCoin, ITEM_USE_PRICE[4]); }

void Store::checkTodayReward() {
  // g_noticeKind2 carries the reward day, 0 meaning none is due. g_checkTodayReward is raised
  // below once the button is up, so the refresh that runs on each show does not add a second one.
  if (Assets::g_noticeKind2 == 0 || Assets::g_checkTodayReward) return;
  const int32_t day = Assets::g_noticeKind2;
  bt_dayReward = centredButton(Assets::mAssetsGlobal->getTexture("1일보상"), 160, 240);
  bt_dayReward->setName("dayReward");
  const std::weak_ptr<Store> weak = weakSelf();
  // The day is captured by value: the press pays for the day that was shown, even if g_noticeKind2
  // has changed by then.
  bt_dayReward->addEventListener(engine::Event::TRIGGERED, [weak, day](engine::Event&) {
    if (auto self = weak.lock()) self->onRewardTrigger(day);
  });
  static constexpr float checkX[] = {45, 110, 175};
  // Marks the day on the picture: day 2 takes checkX[1], x = 110. The range test guards the
  // three-entry table; another day shows the button without a mark.
  if (day >= 1 && day <= 3) {
    img_checkReward = std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture("보상체크"));
    centreAt(img_checkReward, checkX[day - 1], 80);
    bt_dayReward->addChild(img_checkReward);
  }
  addChild(bt_dayReward);
  Assets::g_checkTodayReward = true;
  LocalSaveMgr::saveCurDate();
}

// The button is removed and cleared before anything is paid, so a second press in the same moment
// ends at the first test and the reward is paid once.
void Store::onRewardTrigger(int32_t rewardVal) {
  if (!bt_dayReward) return;
  bt_dayReward->removeFromParent(true);
  bt_dayReward = nullptr;
  img_checkReward = nullptr;
  // Days 1, 2 and 3 pay 1000 coins, 1 diamond and 2 diamonds. addSat32 stops at the 32-bit limit,
  // so a very full purse does not wrap to a negative amount.
  if (rewardVal == 1) LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, 1000);
  if (rewardVal == 2) LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, 1);
  if (rewardVal == 3) LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, 2);
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
  // The save comes after the payment so that both the local data and the request to the server
  // follow the new balance.
  LocalSaveMgr::saveAllData();
  queue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
}

void Store::checkPromotionPopups() {
  if (!visible()) return;
  const int32_t frontier = StageMgr::g_LastMonCreateLevel;
  // The cases form one chain, so a refresh opens at most one promotion and the earlier case wins.
  // Each case raises its own state flag, which keeps it from being chosen again and lets the next
  // one have its turn at a later refresh. A kind of -1 means none applied.
  int32_t kind = -1;
  if (Assets::g_strGlobalLocale == "ko-KR" && Assets::g_tutorialEvent == 1 && frontier >= 2 &&
      !EventPopUpWindow::g_EventPopupState1) {
    Assets::g_tutorialEvent = 2;
    EventPopUpWindow::g_EventPopupState1 = true;
    kind = 0;
  } else if (Assets::g_facebookPopup == 1 && frontier >= 3 && !EventPopUpWindow::g_EventPopupState2) {
    EventPopUpWindow::g_EventPopupState2 = true;
    kind = 1;
  } else if (Assets::g_noticeKind4 == 1 && frontier >= 1 && !EventPopUpWindow::g_EventPopupState3) {
    EventPopUpWindow::g_EventPopupState3 = true;
    kind = 2;
  }
  if (kind < 0) return;
  if (windows.promotion)
    windows.promotion(kind);
  else
    engine::Log::write("garage: promotion pop-up " + std::to_string(kind) + " comes with the common windows");
  LocalSaveMgr::savePopup();
}

void Store::checkStageClearCar() {
  const int32_t car = StageMgr::g_stageClearRerawdCarID;
  // While the upgrade shop does not exist or the garage is hidden, the car id is kept, so the
  // prize can still be shown at a later refresh.
  if (car == 0 || !Assets::inUpgradeShop || !visible()) return;
  // The car is in the roster already; the roulette's wheel shows it on top of everything.
  if (const auto& wheel = Assets::inUpgradeShop->_shopCircle)
    wheel->popUpResultWindow(car, gachaMgr::getItemType(car), 1, 0, true);
  StageMgr::g_stageClearRerawdCarID = 0;
}

// ---------------------------------------------------------------------------------------------------
// Navigation and windows

void Store::button_InGachaTrigger(int32_t circleType, int32_t itemid, int32_t enchantPrice) {
  // Hiding is enough to pause the garage: onEnterFrame and the promotion check both test
  // visible(), and addLayer refreshes it on the way back.
  setVisible(false);
  Assets::playSound("buySelect");
  if (!Assets::inUpgradeShop) return;
  Assets::inUpgradeShop->setVisible(true);
  Assets::inUpgradeShop->initShopCircle(circleType, 0, itemid, enchantPrice);
}

void Store::popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  if (itemId == 0) {
    engine::Log::write("gacha itemid is 0..");
    return;
  }
  Assets::mAssetPlayerStatMgr->dispose();
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  // The request is kept in members and read when the load ends, so if two rewards come during one
  // load the pop-up shows the later one. The pack manager is shared with the player-stat and
  // invitation windows, each of which purges it before loading.
  m_popItemType = itemType;
  m_popItemID = itemId;
  m_popItemCnt = itemCnt;
  const std::weak_ptr<Store> weak = weakSelf();
  Assets::mAssetPlayerStatMgr->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    auto self = weak.lock();
    if (!self) return;
    // On top of the whole display tree, so that it shows whether the garage is visible or not.
    openRewardPopUp(self->m_popWindowRewardGacha, Assets::mStarling.get(), self->m_popItemType, self->m_popItemID,
                    self->m_popItemCnt, 160, 240);
  });
}

// init runs before the page is chosen, because curItemListPage is read afterwards and
// onTriggerShopPage works on a shop already set up.
void Store::shopButtonTrigger() {
  Assets::playSound("buySelect");
  setVisible(false);
  if (!Assets::inShop) return;
  Assets::inShop->setVisible(true);
  Assets::inShop->init();
  // Without a pet the shop opens on the pets; from the invitation page on the cars; else the page
  // last shown stays where it was scrolled.
  if (PatStatMgr::getCurPetCnt() == 0)
    Assets::inShop->onTriggerShopPage(3);
  else if (Assets::inShop->curItemListPage == 5)
    Assets::inShop->onTriggerShopPage(0);
}

void Store::button_SettingTrigger() {
  if (SettingWindow::g_SettingWindow) return;  // one settings window at a time
  Assets::mAssetSettingWinMgr->purge();
  Assets::mAssetSettingWinMgr->dispose();
  Assets::mAssetSettingWinMgr->enqueuePack(AssetResource::EmbededAssets_Setting);
  Assets::playSound("buySelect");
  // Captures nothing: the window is opened through the static hooks, so the load may end after the
  // garage has gone.
  Assets::mAssetSettingWinMgr->loadQueue([](double ratio) {
    if (ratio < 1) return;
    if (windows.settings)
      windows.settings();
    else
      engine::Log::write("garage: the settings window comes with the common windows");
  });
}

// A press just sends the request; the window opens later, when the reply calls
// settingWindowLoadComplete2. Until then the button is off, which keeps repeated taps from
// queueing more requests.
void Store::mailboxButton_SettingTrigger() {
  if (!bt_Mailbox || !bt_Mailbox->enabled()) return;
  Assets::playSound("buySelect");
  bt_Mailbox->setEnabled(false);
  // The call is dropped with the button.
  const std::weak_ptr<engine::Button> button = bt_Mailbox;
  // After two seconds the button comes back, so a lost reply does not block the mailbox. If the
  // mail window is open by then, the button stays off.
  engine::Juggler::defaultJuggler()->delayedCall(2.0, bt_Mailbox, [button] {
    if (auto b = button.lock(); b && !Assets::inMailWindow) b->setEnabled(true);
  });
  queue(ProtocolOnResult::PN_ApplicationBroker_MailBox);
  if (img_mailboxNewIcon) {
    img_mailboxNewIcon->removeFromParent(true);
    img_mailboxNewIcon = nullptr;
  }
}

void Store::settingWindowLoadComplete2() {
  Assets::playSound("buySelect");
  if (windows.mailbox)
    windows.mailbox();
  else
    engine::Log::write("garage: the mailbox window comes with the common windows");
}

void Store::createFristInviteChanceWindow() {
  if (LevelMgr::m_FristLoginState != 0 || LevelMgr::g_isSaveGuestPlay || Assets::g_strGlobalLocale != "ko-KR" ||
      Assets::g_noticeKind == 0)
    return;
  // The state is raised and saved before the window is made, so the offer counts as seen even if
  // the game is closed while it is open.
  LevelMgr::m_FristLoginState = 1;
  LocalSaveMgr::saveFirstLogin();
  inviteChance = FirstLoginInviteChanceWindow::create();
  // The window draws itself once it is on the display, so its pivot, taken before, stays at its
  // origin: the frame and its button are laid out round the point it is placed at.
  inviteChance->setPivotX(inviteChance->width() / 2);
  inviteChance->setPivotY(inviteChance->height() / 2);
  inviteChance->setX(Assets::stageWCenter);
  inviteChance->setY(Assets::stageHCenter + 60);
  if (Assets::mStarling) Assets::mStarling->addChild(inviteChance);
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void Store::closeFristInviteChanceWindow() {
  // Clearing the pointer at the end makes a second call harmless, for instance when two controls
  // both close the offer.
  if (!inviteChance) return;
  inviteChance->setVisible(false);
  inviteChance->destroy();
  inviteChance->removeFromParent(true);
  inviteChance = nullptr;
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void Store::bt_playerStatInfoTrigger() {
  // Turns off the shop, invitation and play buttons while the window is up. Nothing in this method
  // turns them on again; that takes a call of enabledChangeCarBt(true).
  enabledChangeCarBt(false);
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  Assets::playSound("buySelect");
  Assets::mAssetPlayerStatMgr->loadQueue([](double ratio) {
    if (ratio < 1 || !Assets::inCashWindow) return;
    auto window = std::make_shared<PlayerStatWindow>();
    window->setX(Assets::stageWCenter);
    window->setY(Assets::stageHCenter + 70);
    Assets::inCashWindow->addChild(window);
  });
}

void Store::onInviteWindow(int32_t itemid) {
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  const std::weak_ptr<Store> weak = weakSelf();
  Assets::mAssetPlayerStatMgr->loadQueue([weak, itemid](double ratio) {
    auto self = weak.lock();
    if (ratio < 1 || !self) return;
    // One invitation window at a time: an earlier one is destroyed and taken off before the new
    // one replaces it. The item id is captured by value, so the window belongs to the request that
    // started this load.
    if (self->inviteWindow) {
      self->inviteWindow->destroy();
      self->inviteWindow->removeFromParent(true);
    }
    self->inviteWindow = InviteWindow::create(itemid);
    self->inviteWindow->setX(Assets::stageWCenter);
    self->inviteWindow->setY(Assets::stageHCenter);
    self->addChild(self->inviteWindow);
  });
}

void Store::button_UpgradeTrigger(int32_t) {
  setVisible(false);
  Assets::playSound("buySelect");
  if (!Assets::inShop) return;
  Assets::inShop->setVisible(true);
  Assets::inShop->init();
  // Page 5 is the invitation page; shopButtonTrigger looks for it and goes back to page 0, so the
  // normal shop button does not reopen it.
  Assets::inShop->onTriggerShopPage(5);
}

void Store::rateButtonTrigger() {
  if (!bt_rateApp) return;
  engine::Runtime::instance().openURL(storePageUrl);
  // Off for three seconds so that repeated taps do not open the page several times. The button is
  // held weakly, since the garage may be freed in the meantime.
  bt_rateApp->setEnabled(false);
  const std::weak_ptr<engine::Button> button = bt_rateApp;
  engine::Juggler::defaultJuggler()->delayedCall(3.0, bt_rateApp, [button] {
    if (auto b = button.lock()) b->setEnabled(true);
  });
}

void Store::addNewIconMailBoxHandler() {
  // The icon pointer doubles as the mark that the icon is up, so repeated calls add one icon.
  // Opening the mailbox clears it, and the next call with new mail can add it again.
  if (Assets::g_newMailCount <= 0 || !bt_Mailbox || img_mailboxNewIcon) return;
  img_mailboxNewIcon = titleImage("게임센터 뉴마크");
  centreAt(img_mailboxNewIcon, 38, 3);
  bt_Mailbox->addChild(img_mailboxNewIcon);
}

// The badge lights when the count is 0, not when it is high: addLayer passes the number of pets,
// so it points a player without one to the shop. setEventOnIcon drives the same clip, and the
// later call wins.
void Store::setBadge(int32_t cnt) {
  if (bt_badgeIcon) bt_badgeIcon->setVisible(cnt == 0);
}

void Store::setEventOnIcon(bool val) {
  if (bt_badgeIcon) bt_badgeIcon->setVisible(val);
}

void Store::enabledChangeCarBt(bool val) {
  if (bt_ShopBt) bt_ShopBt->setEnabled(val);
  if (bt_UpgradeBt) bt_UpgradeBt->setEnabled(val);
  if (Assets::inCashWindow && Assets::inCashWindow->bt_gameplay) Assets::inCashWindow->bt_gameplay->setEnabled(val);
}

void Store::button_testAddMoneyTrigger() {
  LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, 1000);
  updatePriceText();
}

// Empties the whole saved store, not just the skills. Values already in memory are not reset here.
void Store::button_testSkillResetTrigger() {
  auto store = engine::LocalStore::open(LevelMgr::saveSharedData);
  store.clear();
}

void Store::openNotEnoughCoinsWindow() {
  if (windows.notEnoughCoins)
    windows.notEnoughCoins();
  else if (Assets::myGame)
    Assets::myGame->button_BuytoCoinWindowTrigger();
}

void Store::destroy() {
  // The global is cleared only if it still points here, so a garage created since then stays
  // registered.
  if (Assets::inStore.get() == this) Assets::inStore = nullptr;
  removeEventListeners(engine::Event::ENTER_FRAME);
  const auto& clock = engine::Juggler::defaultJuggler();
  // The juggler was given these clips in build and would go on advancing them after the garage is
  // gone.
  if (bt_badgeIcon) clock->remove(bt_badgeIcon.get());
  if (mv_shopEff) clock->remove(mv_shopEff.get());
  // Cars belong to the roster and outlive the garage, so they are detached before removeChildren
  // disposes what is still on the display. Those with another parent are left alone.
  for (const auto& car : CarMgr::vecCars)
    if (car->parent() == CarLayer.get()) releaseCar(car);
  // Children with their own clean-up are destroyed while they are still attached and their
  // pointers are valid; the bulk removal comes after.
  if (m_storeBomulsum) m_storeBomulsum->destroy();
  if (m_inventoryWindow) m_inventoryWindow->destroy();
  if (inviteWindow) inviteWindow->destroy();
  inviteWindow = nullptr;
  removeChildren(0, -1, true);
  m_storeBomulsum = nullptr;
  CarLayer = nullptr;
  vec_img_Carboy_Driver.clear();
  vec_img_Carboy_Asist.clear();
  m_inventoryWindow = nullptr;
  itemInfoLayer = nullptr;
  img_MaxCarIndex.clear();
  img_curCarIndex = nullptr;
  // The shared pointers are dropped too, for they would keep the removed pictures alive; the null
  // tests in the other methods rely on this.
  bt_ShopBt = bt_UpgradeBt = bt_Setting = bt_rateApp = bt_Mailbox = bt_dayReward = nullptr;
  bt_badgeIcon = mv_shopEff = nullptr;
  img_saleEff = img_mailboxNewIcon = img_checkReward = nullptr;
  // Makes a car load still under way end without effect, since its callback checks this flag.
  built_ = false;
}

}  // namespace fw
