// The hooks the managers and screens leave to their owner: after the game's own start-up and the
// play screen's scene, every one of them is filled, so no path of the game falls on an empty hook
// that only a test fixture would have filled; and on the real start each filled hook does what the
// player meets where it is called: the garage's own windows, the box screen's prize and badges, and
// the screens the server link reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CarMgr.h"
#include "LevelMgr.h"
#include "LoadingInfo.h"
#include "PlayScreenFixture.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "gachaMgr.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "screens/Rank/RankWindow.h"
#include "screens/SocialHarness.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/MailboxWindow.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/StoreInventory/ItemInfoWindow.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/invite/Invite3PersonWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;

struct Hook {
  const char* name;
  bool set;
};

TEST_F(PlayScreenTest, TheStartUpFillsEveryHookOfTheManagersAndScreens) {
  built();
  ASSERT_TRUE(Assets::g_pSocketMgr);
  ASSERT_TRUE(Assets::MonMgr);
  const auto& grants = fw::gachaMgr::screens;
  const auto& garage = fw::Store::windows;
  const auto& shell = Assets::g_pSocketMgr->shell;
  const Hook hooks[] = {
      {"grants: bottom bar refresh", static_cast<bool>(grants.updatePriceText)},
      {"grants: key spent on the bottom bar", static_cast<bool>(grants.useGameTicket)},
      {"grants: reward pop-up", static_cast<bool>(grants.popWindowRewardGacha)},
      {"grants: box badges", static_cast<bool>(grants.updateGachaBadge)},
      {"garage: not enough coins", static_cast<bool>(garage.notEnoughCoins)},
      {"garage: settings", static_cast<bool>(garage.settings)},
      {"garage: mailbox", static_cast<bool>(garage.mailbox)},
      {"garage: promotion", static_cast<bool>(garage.promotion)},
      {"link: exit the run", static_cast<bool>(shell.exitRun)},
      {"link: rebuild the title", static_cast<bool>(shell.rebuildTitle)},
      {"link: connection lost", static_cast<bool>(shell.showConnectionLost)},
      {"link: menus after a booked run", static_cast<bool>(shell.initStore)},
      {"link: map stage page", static_cast<bool>(shell.refreshMapStage)},
      {"link: garage car", static_cast<bool>(shell.showStoreCar)},
      {"link: box badge", static_cast<bool>(shell.setGachaBoxBadge)},
      {"link: purchase window", static_cast<bool>(shell.closeBuyWindow)},
      {"run: remove every enemy car", static_cast<bool>(Assets::delAllMonster)},
      {"run: coin bursts", static_cast<bool>(Assets::MonMgr->createCoinBurst)},
  };
  for (const Hook& h : hooks) EXPECT_TRUE(h.set) << h.name;
  for (const auto name : shell.unsetHooks()) ADD_FAILURE() << "link: " << name << " is not set";
}

// A member's game started for real and led into the garage, as the title's login leaves it.
class HookEffects : public StartupTest {
 protected:
  fw::Store& garage(const std::string& locale = "en-US") {
    fw::Game& game = title(locale);
    LevelMgr::m_tutorialClearState = 1;
    game.loginCompleteToGamePlay();
    steps(30);
    EXPECT_TRUE(Assets::inStore && shown(Assets::inStore.get()));
    return *Assets::inStore;
  }
  // The member's title, its buttons decided.
  fw::Game& title(const std::string& locale = "en-US") {
    storeAccount(Account::Member);
    fw::Game& game = start("2026-03-02T10:00", locale);
    EXPECT_TRUE(untilButtonsDecided());
    EXPECT_TRUE(stepUntil([&] { return game.screenMainMenu->m_imgTitleName->visible(); }, 120));
    return game;
  }
  // On the stage, it and every ancestor visible.
  static bool shown(const engine::DisplayObject* o) {
    if (!o || !o->stage()) return false;
    for (; o; o = o->parent())
      if (!o->visible()) return false;
    return true;
  }
  // A finger's tap at the centre of `o`, then `settle` frames.
  void tap(engine::DisplayObject& o, int settle = 30) {
    const engine::Rect r = o.getBounds(nullptr);
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    app_->touch(engine::TouchPhase::Began, x, y);
    steps(1);
    app_->touch(engine::TouchPhase::Ended, x, y);
    steps(settle);
  }
  // The message window on top of every screen, if the stage's top child is one.
  std::shared_ptr<fw::ExitWindow> topMessageWindow() {
    auto& stage = app_->stage();
    const int n = stage.numChildren();
    return n > 0 ? std::dynamic_pointer_cast<fw::ExitWindow>(stage.getChildAt(n - 1)) : nullptr;
  }
};

TEST_F(HookEffects, APurchaseTheWalletDoesNotCoverOpensTheNoCoinsWindowOverTheGarage) {
  fw::Store& store = garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  LevelMgr::g_CashMoney = 0;
  // The gun's card in the inventory, then its upgrade button.
  fw::InventoryPage* page = nullptr;
  for (const auto& p : store.m_inventoryWindow->vecInventoryPage)
    for (const int32_t slot : p->vecItemNumber)
      if (slot == 5001 && !page) page = p.get();
  ASSERT_NE(page, nullptr) << "the first gun is in the inventory";
  page->onTriggerIcon(5001);
  steps(20);
  ASSERT_TRUE(page->m_iteminfoWindow && page->m_iteminfoWindow->upgradeButton);
  ASSERT_TRUE(shown(page->m_iteminfoWindow->upgradeButton.get()));
  page->m_iteminfoWindow->upgradeButton->dispatchEventWith(engine::Event::TRIGGERED, true);
  steps(10);
  const auto window = topMessageWindow();
  ASSERT_TRUE(window) << "a message window above every screen";
  EXPECT_EQ(window->m_windowMessageNum, fw::ExitWindow::NO_COIN);
  EXPECT_TRUE(shown(window.get()));
  EXPECT_TRUE(shown(&store)) << "over the garage that asked";
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
}

TEST_F(HookEffects, TheGarageOpensItsSettingsMailboxAndPromotion) {
  fw::StageMgr::g_LastMonCreateLevel = 6;  // far enough for the social-network offer
  fw::Store& store = garage();
  // The offer opens by itself over the garage.
  const auto offer = Assets::inEventPopUpWindow;
  ASSERT_TRUE(offer) << "the garage offers a promotion";
  EXPECT_TRUE(shown(offer.get()));
  EXPECT_GT(offer->numChildren(), 0);
  tap(*offer->bt_exit);
  ASSERT_EQ(Assets::inEventPopUpWindow, nullptr);

  tap(*store.bt_Setting, 40);
  ASSERT_TRUE(fw::SettingWindow::g_SettingWindow) << "the settings button opens the settings";
  EXPECT_TRUE(shown(fw::SettingWindow::g_SettingWindow.get()));
  fw::Assets::g_pSocketMgr->shell.closeSettingsWindow();
  steps(5);
  EXPECT_FALSE(shown(fw::SettingWindow::g_SettingWindow.get()));

  // The server's mailbox page, as its reply hands it over: the mailbox opens with its row.
  fw::STRUCT_MAIL_BOX_ITEM_LIST mail;
  mail.msgNumber = 41;
  mail.giftIndex = fw::MailboxWindow::DIAMOND_GIFT;
  mail.quantity = 3;
  mail.name = "GiftBox";
  Assets::g_pSocketMgr->shell.showMailbox({mail});
  steps(30);
  ASSERT_TRUE(Assets::inMailWindow) << "the mailbox opens on the server's page";
  EXPECT_TRUE(shown(Assets::inMailWindow.get()));
  EXPECT_EQ(Assets::inMailWindow->vec_item_list.size(), 1u);
  // The gift granted: its row leaves the mailbox.
  Assets::g_pSocketMgr->shell.removeMailRow(41);
  steps(5);
  EXPECT_TRUE(Assets::inMailWindow->vec_item_list.empty());
}

TEST_F(HookEffects, AnOpenedBoxShowsItsPrizeOnTheBoxScreenAndItsBadgeCountsDown) {
  garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  ASSERT_TRUE(fw::SocialHarness::command("boxes 0 0 2"));  // two bronze boxes, the box screen open
  steps(40);
  const auto screen = Assets::inGachaShop;
  ASSERT_TRUE(screen && shown(screen.get()));
  auto& bronze = *screen->vecGachaBox[fw::gachaMgr::Bronze - 1];
  ASSERT_EQ(bronze.text_badgeText->text(), "2");
  tap(*bronze.bt_goGocha, 40);
  EXPECT_EQ(fw::gachaMgr::g_vecHaveGachaBox[fw::gachaMgr::Bronze - 1], 1);
  EXPECT_EQ(bronze.text_badgeText->text(), "1") << "the badge counts the box opened";
  ASSERT_TRUE(screen->m_popWindowRewardGacha) << "the prize shows on the box screen";
  EXPECT_TRUE(shown(screen->m_popWindowRewardGacha.get()));

  // A prize the player owns already is paid in coins, which the bar shows at once.
  const int32_t before = LevelMgr::g_CashMoney;
  fw::gachaMgr::resultGachaOpen(fw::gachaMgr::car, 100, 1);
  ASSERT_GT(LevelMgr::g_CashMoney, before) << "the first car is owned, so it is refunded";
  EXPECT_EQ(Assets::inCashWindow->price_myMoney->text(), std::to_string(LevelMgr::g_CashMoney));
}

// A link lost for good restarts the game: a run is left as the pause menu's exit leaves it.
TEST_F(PlayScreenTest, ALinkLostForGoodLeavesTheRunForTheMap) {
  running();
  ASSERT_EQ(Assets::curScreen, 2);
  Assets::g_pSocketMgr->checkRestartGame();
  EXPECT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 60)) << "the run ends on the map";
  EXPECT_FALSE(Assets::inGame->visible());
}

TEST_F(HookEffects, TheLinksNoticesShowOverTheGarage) {
  garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  auto& shell = Assets::g_pSocketMgr->shell;
  struct Case {
    const char* name;
    std::function<void()>& hook;
    int32_t window;
  };
  const Case cases[] = {{"a newer version is needed", shell.openNeedUpdateWindow, fw::ExitWindow::NEED_UPDATE},
                        {"the server is down", shell.openServerDownWindow, fw::ExitWindow::SERVER_DOWN},
                        {"the game ends after a withdrawal", shell.openAppExitWindow, fw::ExitWindow::APP_EXIT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hook();
    steps(10);
    const auto window = topMessageWindow();
    ASSERT_TRUE(window && shown(window.get()));
    EXPECT_EQ(window->m_windowMessageNum, c.window);
    window->setVisible(false);
    window->destroy();
    steps(5);
  }
  // The connection-lost notice in the middle of the screen.
  ASSERT_TRUE(Assets::loadingInfo);
  shell.showConnectionLost();
  EXPECT_EQ(Assets::loadingInfo->curStateNum, fw::LoadingInfo::CONNECT_CLOSE);
  EXPECT_TRUE(stepUntil([] { return shown(Assets::loadingInfo->connectClose.get()); }, 90)) << "it blinks in";
}

// What the server's replies change in the garage and on its bottom bar.
TEST_F(HookEffects, TheLinkMarksTheGarageAndItsBar) {
  fw::Store& store = garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  auto& shell = Assets::g_pSocketMgr->shell;
  auto& bar = *Assets::inCashWindow;

  // New mail waits: the mailbox button carries its mark.
  Assets::g_newMailCount = 2;
  shell.addNewMailMark();
  EXPECT_TRUE(shown(store.img_mailboxNewIcon.get())) << "new-mail mark";

  // Day 2 of the daily reward, not yet taken: its button shows.
  if (store.bt_dayReward) store.bt_dayReward->removeFromParent();
  store.bt_dayReward = nullptr;
  Assets::g_noticeKind2 = 2;
  Assets::g_checkTodayReward = false;
  shell.checkTodayReward();
  EXPECT_TRUE(shown(store.bt_dayReward.get())) << "daily reward";
  EXPECT_TRUE(Assets::g_checkTodayReward);

  // The discount event's badge on the shop button, on and off.
  for (const bool on : {true, false}) {
    shell.setDiscountEventIcon(on);
    EXPECT_EQ(shown(store.bt_badgeIcon.get()), on) << "discount badge " << on;
  }

  // The wallet and the key row as the server left them.
  LevelMgr::g_CashMoney = 4321;
  LevelMgr::g_Diamond = 12;
  shell.updatePriceText();
  EXPECT_EQ(bar.price_myMoney->text(), "4321");
  EXPECT_EQ(bar.price_diamond->text(), "12");
  LevelMgr::g_vecCarKey = {1, 1, 0, 0, 0};
  shell.updateGameTicket();
  EXPECT_TRUE(bar.mv_game_ticket->visible());
  EXPECT_TRUE(bar.img_game_ticket[0]->visible());
  EXPECT_FALSE(bar.img_game_ticket[1]->visible());
  LevelMgr::g_vecCarKey = {0, 0, 0, 0, 0};
  shell.updateGameTicket();
  EXPECT_FALSE(bar.mv_game_ticket->visible()) << "the key row emptied";
  EXPECT_FALSE(bar.img_game_ticket[0]->visible());

  // A coupon refused shows its notice on the settings window.
  tap(*store.bt_Setting, 40);
  const auto settings = fw::SettingWindow::g_SettingWindow;
  ASSERT_TRUE(settings && settings->img_couponError);
  EXPECT_FALSE(shown(settings->img_couponError.get()));
  shell.couponRefused();
  EXPECT_TRUE(shown(settings->img_couponError.get())) << "coupon refused";
  shell.closeSettingsWindow();
  steps(5);

  // The invitations credited to the player, as the server counts them, show on the invitation window.
  shell.setCreditedInvitations(4);
  EXPECT_EQ(shell.creditedInvitations(), 4);
  ASSERT_TRUE(fw::SocialHarness::command("invite 1005"));
  steps(40);
  ASSERT_TRUE(store.inviteWindow && shown(store.inviteWindow.get()));
  EXPECT_EQ(store.inviteWindow->textCheckCnt->text(), "4");
}

// What the server's replies change in the shop: a bought auto drive's row and the purchase window.
// (The box badge the link also sets belongs to a button the shop never places.)
TEST_F(HookEffects, TheLinkUpdatesTheShop) {
  fw::Store& store = garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  auto& shell = Assets::g_pSocketMgr->shell;
  tap(*store.bt_ShopBt, 40);
  const auto shop = Assets::inShop;
  ASSERT_TRUE(shop && shown(shop.get()));

  // The auto drive is bought once: its row's buy button goes off.
  std::shared_ptr<fw::ShopItem> autoDrive;
  for (int tab = 0; tab < 6 && !autoDrive; ++tab) {
    shop->onTriggerShopPage(tab);
    steps(10);
    autoDrive = shop->shopItemList ? shop->shopItemList->row(10004) : nullptr;
  }
  ASSERT_TRUE(autoDrive && autoDrive->bt_buy) << "the auto drive's row";
  ASSERT_TRUE(autoDrive->bt_buy->enabled());
  shell.refreshShopAfterPurchase(10004);
  EXPECT_FALSE(autoDrive->bt_buy->enabled()) << "bought once";

  // The purchase the server made closes its window.
  shop->onTriggerShopPage(0);
  steps(10);
  shop->onBuyWindow(107);
  steps(30);
  const auto window = shop->checkBuyWindow;
  ASSERT_TRUE(window && shown(window.get())) << "the purchase window";
  shell.closeBuyWindow();
  steps(5);
  EXPECT_FALSE(shown(window.get())) << "closed";
}

// What the server's grants show in the garage: the car it left current, a coupon's item, a
// promotion's diamonds, and the tutorial reward window closed once it is paid.
TEST_F(HookEffects, TheLinksGrantsShowInTheGarage) {
  fw::Store& store = garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  auto& shell = Assets::g_pSocketMgr->shell;
  using fw::CarMgr;

  // The car the server's purchase left current is the one the garage shows.
  fw::gachaMgr::itemGet(fw::gachaMgr::car, 104, 1);
  const auto owned =
      std::find_if(CarMgr::vecCars.begin(), CarMgr::vecCars.end(), [](const auto& car) { return car->carID == 104; });
  ASSERT_NE(owned, CarMgr::vecCars.end());
  ASSERT_NE(CarMgr::curSelectCar, *owned);
  CarMgr::curCarIndex = static_cast<int32_t>(owned - CarMgr::vecCars.begin());
  shell.showStoreCar();
  EXPECT_EQ(CarMgr::curSelectCar, *owned) << "the garage shows the current car";

  // A coupon's car: its reward pop-up, and the garage turns to it.
  fw::gachaMgr::itemGet(fw::gachaMgr::car, 105, 1);
  shell.showCouponGrant(105, 1, true);
  steps(40);
  EXPECT_TRUE(store.m_popWindowRewardGacha && shown(store.m_popWindowRewardGacha.get())) << "coupon reward";
  ASSERT_TRUE(CarMgr::curSelectCar);
  EXPECT_EQ(CarMgr::curSelectCar->carID, 105);
  if (store.m_popWindowRewardGacha) store.m_popWindowRewardGacha->setVisible(false);

  // A promotion's reward: the review's five diamonds, on the bar at once.
  const int32_t diamonds = LevelMgr::g_Diamond;
  shell.rewardEvent(fw::ProtocolOnResult::EVENT_StoreReviewEvent, "https://example.org/review");
  EXPECT_EQ(LevelMgr::g_Diamond, diamonds + 5);
  EXPECT_EQ(Assets::inCashWindow->price_diamond->text(), std::to_string(diamonds + 5));

  // The tutorial reward window goes once its reward is paid.
  main_->game->button_TutorialRewardWindowTrigger();
  steps(10);
  const auto reward = fw::ExitWindow::g_TutorialRewardWindow;
  ASSERT_TRUE(reward && shown(reward.get())) << "the tutorial reward window";
  shell.closeTutorialRewardWindow();
  steps(5);
  EXPECT_FALSE(shown(reward.get()));
}

// What the server's replies change on the stage map: its stage boxes, their event marks and the
// friend ranking's next page. (The stage ranking's detail the link also hands over draws nothing.)
TEST_F(HookEffects, TheLinkUpdatesTheStageMap) {
  garage();
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  auto& shell = Assets::g_pSocketMgr->shell;
  fw::StageMgr::g_LastMonCreateLevel = 1;
  Assets::inCashWindow->bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 200));
  steps(30);
  const auto map = Assets::inMap;
  ASSERT_TRUE(map && map->m_mapScreenStage && map->m_mapScreenStage->img_stageBox.size() > 3);
  auto& box = *map->m_mapScreenStage->img_stageBox[3];
  ASSERT_TRUE(shown(box.img_stageLock.get())) << "stage 4 is not reached yet";
  // The server's progress reaches stage 5: the page unlocks stage 4.
  fw::StageMgr::g_LastMonCreateLevel = 5;
  shell.refreshMapStage();
  EXPECT_FALSE(shown(box.img_stageLock.get())) << "the page shows the server's progress";

  // The event info failed: the boxes' event marks go.
  box.setEventOn(true);
  ASSERT_TRUE(box.img_baseEventInfo->visible());
  shell.hideMapEvents();
  EXPECT_FALSE(box.img_baseEventInfo->visible());

  // A friend-ranking request that went unanswered lets the ranking ask again.
  fw::RankWindow::g_sendRankInfo = true;
  shell.friendRankRequestLost();
  EXPECT_FALSE(fw::RankWindow::g_sendRankInfo);
}

// The title's start taken by the link, and the bonus wheel's prize.
TEST_F(HookEffects, TheLinkStartsPlayAndShowsAWheelPrize) {
  title();
  ASSERT_EQ(Assets::curScreen, 1);
  LevelMgr::m_tutorialClearState = 1;
  Assets::g_pSocketMgr->shell.enterPlayFromTitle();
  EXPECT_TRUE(stepUntil([] { return Assets::curScreen == 3 && Assets::inStore && shown(Assets::inStore.get()); }, 300))
      << "the garage follows the title";
  fw::EventPopUpWindow::closeOpen();
  steps(5);

  Assets::inStore->button_InGachaTrigger(fw::UpgradeShop::STAGE_BONUS);
  steps(40);
  const auto wheel = fw::shopCircle::g_shopCircle;
  ASSERT_TRUE(wheel && shown(wheel.get())) << "the bonus wheel";
  Assets::g_pSocketMgr->shell.showWheelPrize(20, fw::gachaMgr::getItemType(20), 3);
  steps(40);
  EXPECT_TRUE(wheel->m_popWindowRewardGacha && shown(wheel->m_popWindowRewardGacha.get())) << "the wheel's prize";
}

TEST_F(HookEffects, AKoreanPlayerGetsTheKeyGiftWindowForTheNominatedFriends) {
  garage("ko-KR");
  fw::EventPopUpWindow::closeOpen();
  steps(5);
  Assets::g_pSocketMgr->shell.openNominationWindow({{"q1", "Mina"}, {"", ""}});
  steps(10);
  std::shared_ptr<fw::Invite3PersonWindow> gift;
  auto& stage = app_->stage();
  for (int i = 0; i < stage.numChildren(); ++i)
    if (auto w = std::dynamic_pointer_cast<fw::Invite3PersonWindow>(stage.getChildAt(i))) gift = w;
  EXPECT_TRUE(gift && shown(gift.get())) << "the key-gift window";
}

}  // namespace
}  // namespace fwtest
