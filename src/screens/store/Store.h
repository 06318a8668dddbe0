// The garage: the hub between runs. It shows the selected car live with its driver and assistant,
// the treasure-island backdrop, the inventory with its page dots and info panel, the shop, settings,
// mailbox and rate buttons, sells the start boosts and pays the daily reward.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

namespace fw {

class FirstLoginInviteChanceWindow;
class InventoryWindow;
class gachaOpenWindow;
class InviteWindow;
class storeBomulsum;

class Store : public engine::Sprite {
 public:
  static constexpr int32_t CARLAYER_YPOS = 80;
  // Coin prices of the start boosts: bumper, booster time, big tire, double exp, double coin.
  static constexpr std::array<int32_t, 8> ITEM_USE_PRICE = {200, 300, 200, 200, 200, 0, 0, 0};
  // Where the store-page button sends the player; a setting of the build.
  static inline std::string storePageUrl = buildSettings::storePageUrl;

  Store();

  // Refreshes the garage and puts it in front (Assets.curScreen 3).
  void addLayer();
  void delLayer() {}
  // Frees the garage and clears Assets.inStore.
  void destroy();

  // The refresh each show runs: boost slots, inventory, daily reward, promotions, account link.
  void initSkill();
  void checkTodayReward();

  void checkStoreCar();
  void loadCarTexture();
  void button_nextCarTrigger(int32_t carid = 0);
  void button_prevCarTrigger();
  void button_changeMainCharTrigger(int32_t itemid);
  void button_changeAsistCharTrigger(int32_t itemid = 0);
  void button_changePatTrigger(int32_t itemId = 0);
  void button_changeSubWeaponTrigger(int32_t itemid = 0);
  void updatePriceText();
  // The stats-changed hook's sums without its display: the items' gun bonuses, the current crew's
  // ids and their stats.
  void updateCrewStats();
  void updatePetSkin() {}

  // Start boosts: each pays its price when switched on and refunds it when switched off.
  void button_BumperTrigger();
  void button_boosterTimeUpTrigger();
  void button_CoinDoubleTrigger();
  void button_ExpDoubleTrigger();
  void button_tireTrigger();

  void button_InGachaTrigger(int32_t circleType, int32_t itemid = 0, int32_t enchantPrice = 0);
  void popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt);
  void addNewIconMailBoxHandler();
  void setBadge(int32_t cnt);
  void setEventOnIcon(bool val);
  void enabledChangeCarBt(bool val);
  void button_SettingTrigger();
  void mailboxButton_SettingTrigger();
  // The mailbox reply: opens the mailbox window.
  void settingWindowLoadComplete2();
  // The first-login invitation offer, for a Korean account that has not seen it.
  void createFristInviteChanceWindow();
  // Gives up the first-login offer: the window goes and the bar is refreshed.
  void closeFristInviteChanceWindow();
  // Opens the invitation window for an item over the garage once the pop-up pack has loaded.
  void onInviteWindow(int32_t itemid);
  // The stat-info handler: the player-stat window over the bar once its pack has loaded.
  void bt_playerStatInfoTrigger();
  // The invite-event button (never placed): the shop's invitation page.
  void button_UpgradeTrigger(int32_t circleType);
  void rateButtonTrigger();
  void shopButtonTrigger();
  void button_testAddMoneyTrigger();
  void button_testSkillResetTrigger();
  void button_buyDollorTrigger() {}
  void onFinishTween() {}

  // The windows the garage opens that belong to the common windows (settings, mailbox, promotion). A window that is not
  // in the game yet leaves its entry empty, and the garage logs the request instead. An empty not-enough-coins entry
  // opens the game's message window.
  struct Windows {
    std::function<void()> notEnoughCoins;
    std::function<void()> settings;
    std::function<void()> mailbox;
    std::function<void(int32_t kind)> promotion;
  };
  static inline Windows windows;
  static void openNotEnoughCoinsWindow();

  std::shared_ptr<storeBomulsum> m_storeBomulsum;
  std::shared_ptr<engine::Sprite> CarLayer;
  std::vector<std::shared_ptr<engine::Image>> vec_img_Carboy_Driver;
  std::vector<std::shared_ptr<engine::Image>> vec_img_Carboy_Asist;
  std::shared_ptr<InventoryWindow> m_inventoryWindow;
  std::shared_ptr<engine::Sprite> itemInfoLayer;
  std::vector<std::shared_ptr<engine::Image>> img_MaxCarIndex;
  std::shared_ptr<engine::Image> img_curCarIndex;
  std::shared_ptr<engine::Button> bt_ShopBt;
  std::shared_ptr<engine::MovieClip> bt_badgeIcon;
  std::shared_ptr<engine::MovieClip> mv_shopEff;
  std::shared_ptr<engine::Image> img_saleEff;
  std::shared_ptr<engine::Button> bt_UpgradeBt;
  std::shared_ptr<engine::Button> bt_Setting;
  std::shared_ptr<engine::Button> bt_rateApp;
  std::shared_ptr<engine::Button> bt_Mailbox;
  std::shared_ptr<engine::Image> img_mailboxNewIcon;
  std::shared_ptr<engine::Button> bt_dayReward;
  std::shared_ptr<engine::Image> img_checkReward;
  int32_t m_popItemID = 0, m_popItemType = 0, m_popItemCnt = 0;
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;
  std::shared_ptr<FirstLoginInviteChanceWindow> inviteChance;
  std::shared_ptr<InviteWindow> inviteWindow;

 private:
  void onAddedToStage();
  void build();
  void onEnterFrame();
  void placePageDots();
  // Leaves the car shown for the roster car at CarMgr.curCarIndex and starts loading its pack.
  void switchToCurrentSlot();
  void onRewardTrigger(int32_t rewardVal);
  void toggleBoost(bool& flag, int32_t price);
  void checkPromotionPopups();
  void checkStageClearCar();
  std::weak_ptr<Store> weakSelf();
  bool built_ = false;
};

}  // namespace fw
