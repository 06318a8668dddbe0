// The continue offer and the in-run diamond pop-up: the run paused while either is open, a paid
// continue (1 diamond, saved at once), one continue per endless run, the diamond pop-up when short,
// its packs priced as the shop prices them, and giving up.
#include <gtest/gtest.h>

#include "BuyEvent.h"
#include "Game.h"
#include "LocalSaveMgr.h"
#include "PlayScreenFixture.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/util/Log.h"
#include "objects/GunMgr.h"
#include "screens/InGame/InGameBuyDiaWindow.h"
#include "screens/InGame/InGameBuyDiaWindowButton.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "screens/InGame/RunPause.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::InGameBuyDiaWindow;
using fw::InGameContinuePlayWindow;
using fw::LevelMgr;

class RunPopups : public PlayScreenTest {
 protected:
  // What the car's death check does on a death with the offer unused.
  InGameContinuePlayWindow& offer() {
    EXPECT_TRUE(Assets::mStarling);
    Assets::mStarling->addChild(std::make_shared<InGameContinuePlayWindow>());
    EXPECT_TRUE(InGameContinuePlayWindow::g_InGameContinuePlayWindow);
    return *InGameContinuePlayWindow::g_InGameContinuePlayWindow;
  }
  // The four run clocks that exist (the item clock comes with the item manager).
  static bool clocks(bool stopped) {
    for (const auto& c :
         {Assets::LapTimeJuggler, Assets::itemJuggler, Assets::enenmyGranadeJuggler, Assets::backgroundJuggler})
      if (c && c->isStop() != stopped) return false;
    return true;
  }
  static bool runPaused() { return Assets::getPauseState() && clocks(true); }
  static bool runGoing() { return !Assets::getPauseState() && clocks(false); }
  static void press(const std::shared_ptr<engine::Button>& b) { b->dispatchEventWith(engine::Event::TRIGGERED); }
};

TEST_F(RunPopups, ExactlyOneDiamondBuysTheContinueAndIsSavedAtOnce) {
  running();
  LevelMgr::g_Diamond = 1;
  LevelMgr::g_isLiveChance = true;  // the death check used the offer
  hero().setHP(0);
  InGameContinuePlayWindow& w = offer();
  EXPECT_TRUE(InGameContinuePlayWindow::g_PopupState);
  EXPECT_TRUE(runPaused());
  EXPECT_EQ(w.text_diamond->text(), "1");
  EXPECT_EQ(w.text_needDiamond->text(), "1");
  ASSERT_TRUE(Assets::g_pSocketMgr);
  const int32_t queued = Assets::g_pSocketMgr->queueIdx;

  press(w.bt_continue);
  EXPECT_EQ(LevelMgr::g_Diamond, 0);
  EXPECT_EQ(hero().getHP(), 50);
  EXPECT_EQ(LevelMgr::g_curGunNumber, fw::GunMgr::E_GUN_MISSILE);
  EXPECT_FALSE(LevelMgr::g_isLiveChance) << "outside the endless stage the offer comes again";
  EXPECT_EQ(LevelMgr::g_isLiveChanceCnt, 1);
  EXPECT_TRUE(runGoing());
  EXPECT_FALSE(InGameContinuePlayWindow::g_InGameContinuePlayWindow);
  EXPECT_FALSE(InGameContinuePlayWindow::g_PopupState);
  // Saved now: the stored profile already holds the spent diamond, and the save message is queued.
  ASSERT_EQ(Assets::g_pSocketMgr->queueIdx, queued + 1);
  EXPECT_EQ(Assets::g_pSocketMgr->sendingQueue[static_cast<size_t>(queued)].protocolNum,
            fw::ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
  LevelMgr::g_Diamond = 77;
  fw::LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_Diamond, 0);
}

TEST_F(RunPopups, TheEndlessStageKeepsItsOfferUsedAfterAPaidContinue) {
  running();
  fw::StageMgr::isInfiniteMode = true;
  LevelMgr::g_Diamond = 5;
  LevelMgr::g_isLiveChance = true;
  press(offer().bt_continue);
  EXPECT_EQ(LevelMgr::g_Diamond, 4);
  EXPECT_TRUE(LevelMgr::g_isLiveChance) << "one continue per endless run";
  fw::StageMgr::isInfiniteMode = false;
}

// The packs cost what the shop asks for them in the player's locale, with that locale's money,
// on every platform.
TEST_F(RunPopups, TooFewDiamondsOpenTheDiamondPopUpAndTheRunStaysPaused) {
  struct Row {
    int platform;
    const char* locale;
    const char* prices[3];
    const char* unit;
  };
  const Row rows[] = {{0, "en-US", {"0.99", "4.99", "9.99"}, "보석가격단위-달러"},
                      {1, "en-US", {"0.99", "4.99", "9.99"}, "보석가격단위-달러"},
                      {0, "ko-KR", {"1100", "5500", "11000"}, "보석가격단위-윈"},
                      {1, "ko-KR", {"1100", "5500", "11000"}, "보석가격단위-윈"}};
  running();
  const std::string locale = Assets::g_strGlobalLocale;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.locale << (row.platform == 1 ? " iOS" : " elsewhere"));
    Assets::g_PlatformType = row.platform;
    Assets::g_strGlobalLocale = row.locale;
    LevelMgr::g_Diamond = 0;
    press(offer().bt_continue);
    EXPECT_FALSE(InGameContinuePlayWindow::g_InGameContinuePlayWindow);
    ASSERT_TRUE(InGameBuyDiaWindow::g_InGameBuyDiaWindow);
    EXPECT_TRUE(InGameBuyDiaWindow::g_PopupState);
    EXPECT_TRUE(runPaused());
    const auto& packs = InGameBuyDiaWindow::g_InGameBuyDiaWindow->m_packs;
    const int32_t counts[] = {10, 55, 120};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(packs[i]->m_diaCnt, counts[i]);
      EXPECT_EQ(packs[i]->m_diaPrice, row.prices[i]);
      EXPECT_EQ(packs[i]->text_price->text(), row.prices[i]);
      ASSERT_TRUE(packs[i]->img_unit);
      EXPECT_EQ(packs[i]->img_unit->textureName(), row.unit);
    }
    // A pack brings the offer back with the old count until a purchase completes.
    press(packs[1]->bt_buy);
    EXPECT_FALSE(InGameBuyDiaWindow::g_InGameBuyDiaWindow);
    ASSERT_TRUE(InGameContinuePlayWindow::g_InGameContinuePlayWindow);
    EXPECT_EQ(InGameContinuePlayWindow::g_InGameContinuePlayWindow->text_diamond->text(), "0");
    EXPECT_TRUE(runPaused());
    InGameContinuePlayWindow::g_InGameContinuePlayWindow->destroy();
  }
  Assets::g_PlatformType = 0;
  Assets::g_strGlobalLocale = locale;
  fw::setRunPaused(false);
}

TEST_F(RunPopups, APackOfAnotherCountOnlyLogs) {
  running();
  engine::Log::clearRecent();
  auto odd = std::make_shared<fw::InGameBuyDiaWindowButton>(11, fw::MoneyPrice{"1", fw::MoneyPrice::Money::Dollar});
  odd->onTriggerBuy();
  EXPECT_EQ(engine::Log::countContaining("ingame buy dia. error"), 1u);
  EXPECT_FALSE(InGameContinuePlayWindow::g_InGameContinuePlayWindow);
  EXPECT_EQ(fw::InGameBuyDiaWindowButton::itemNumberOf(10), 24);
  EXPECT_EQ(fw::InGameBuyDiaWindowButton::itemNumberOf(55), 21);
  EXPECT_EQ(fw::InGameBuyDiaWindowButton::itemNumberOf(120), 22);
}

TEST_F(RunPopups, GivingUpResumesTheRunAndMarksTheGameOverOnce) {
  running();
  LevelMgr::g_Diamond = 3;
  LevelMgr::g_gameoverScenePassState = true;  // the death sequence raised it
  LevelMgr::m_turnelWhiteOverlap = false;
  press(offer().bt_giveUp);
  EXPECT_EQ(hero().getHP(), 0);
  EXPECT_EQ(LevelMgr::g_Diamond, 3);
  EXPECT_TRUE(runGoing());
  EXPECT_TRUE(LevelMgr::m_turnelWhiteOverlap) << "the white fade is asked for at once";
  EXPECT_FALSE(InGameContinuePlayWindow::g_PopupState);

  // From the diamond pop-up the close button gives up too.
  LevelMgr::g_Diamond = 0;
  press(offer().bt_continue);
  ASSERT_TRUE(InGameBuyDiaWindow::g_InGameBuyDiaWindow);
  hero().setHP(30);
  press(InGameBuyDiaWindow::g_InGameBuyDiaWindow->bt_close);
  EXPECT_EQ(hero().getHP(), 0);
  EXPECT_TRUE(runGoing());
  EXPECT_FALSE(InGameBuyDiaWindow::g_PopupState);
}

TEST_F(RunPopups, TheCarsLastHpOpensTheOfferAfterItsDelaysAndThePauseMenuWaits) {
  running();
  LevelMgr::g_isLiveChance = false;
  hero().setHP(0);
  EXPECT_TRUE(runPaused());
  EXPECT_TRUE(LevelMgr::g_isLiveChance);
  EXPECT_FALSE(InGameContinuePlayWindow::g_InGameContinuePlayWindow) << "0.4 s and 0.5 s later";
  ASSERT_TRUE(stepUntil([] { return InGameContinuePlayWindow::g_InGameContinuePlayWindow != nullptr; }, 90));
  auto* w = InGameContinuePlayWindow::g_InGameContinuePlayWindow;
  EXPECT_EQ(w->parent(), Assets::mStarling.get());
  EXPECT_TRUE(w->bt_continue && w->bt_giveUp);
  EXPECT_FALSE(LevelMgr::g_isDie);

  // The pause button does nothing while the offer or the diamond pop-up is open (the HP is set
  // back above 0 so that only the open pop-up refuses).
  LevelMgr::m_PlayerHp = 1;
  const auto& game = *Assets::myGame;
  Assets::myGame->pauseSetting();
  EXPECT_FALSE(game.continue_button->parent()) << "no pause menu over the offer";
  LevelMgr::g_Diamond = 0;
  press(w->bt_continue);
  ASSERT_TRUE(InGameBuyDiaWindow::g_InGameBuyDiaWindow);
  Assets::myGame->pauseSetting();
  EXPECT_FALSE(game.continue_button->parent()) << "no pause menu over the diamond pop-up";
  InGameBuyDiaWindow::g_InGameBuyDiaWindow->destroy();
  fw::setRunPaused(false);
}

TEST_F(RunPopups, APackStartsTheStorePurchaseAndItsCompletionRewritesTheOffer) {
  running();
  LevelMgr::g_Diamond = 0;
  LevelMgr::g_isLiveChanceCnt = 1;
  press(offer().bt_continue);
  ASSERT_TRUE(InGameBuyDiaWindow::g_InGameBuyDiaWindow);
  ASSERT_TRUE(Assets::g_pSocketMgr);
  const int32_t queued = Assets::g_pSocketMgr->queueIdx;
  press(InGameBuyDiaWindow::g_InGameBuyDiaWindow->m_packs[1]->bt_buy);
  ASSERT_EQ(Assets::g_pSocketMgr->queueIdx, queued + 1);
  const auto& payload = Assets::g_pSocketMgr->sendingQueue[static_cast<size_t>(queued)];
  EXPECT_EQ(payload.protocolNum, fw::ProtocolOnResult::PN_ApplicationBroker_DeveloperPayload);
  EXPECT_EQ(payload.data["buyitemStr"].get<std::string>(), "fennow.diamond_11");
  auto* w = InGameContinuePlayWindow::g_InGameContinuePlayWindow;
  ASSERT_TRUE(w);
  EXPECT_EQ(w->text_diamond->text(), "0") << "nothing granted before the store says so";
  // The store's success reaches the game as the purchase-completed event; the grant pays the pack
  // (here the diamonds are set as paid) and the open offer shows the new count.
  LevelMgr::g_Diamond = 55;
  auto bought = std::make_shared<fw::BuyData>();
  bought->itemid = "fennow.diamond_11";
  bought->itemidNum = 21;
  fw::BuyEvent done(fw::BuyEvent::BUY_COMPLETE, bought);
  Assets::myGame->broadcastBuyEvent->dispatchEvent(done);
  EXPECT_NE(w->text_diamond->text(), "0");
  EXPECT_EQ(w->text_diamond->text(), std::to_string(LevelMgr::g_Diamond));
  EXPECT_EQ(w->text_needDiamond->text(), "1");
  w->destroy();
  fw::setRunPaused(false);
}

TEST_F(RunPopups, GivingUpEndsTheRunInTheWhiteFadeThatBooksIt) {
  fw::InGame& screen = running();
  LevelMgr::g_gameoverScenePassState = true;  // not the first death since start-up
  LevelMgr::g_isLiveChance = true;            // the death check used the offer
  LevelMgr::m_turnelWhiteOverlap = false;
  engine::Log::clearRecent();
  press(offer().bt_giveUp);
  EXPECT_TRUE(LevelMgr::g_isDie);
  ASSERT_TRUE(stepUntil([&] { return screen.runHandedOver(); }, 60 * 5));
  EXPECT_EQ(engine::Log::countContaining("run handed over:, car destroyed"), 1U);
  EXPECT_EQ(engine::Log::countContaining("SaveGameOver stage"), 1U);
  EXPECT_FALSE(screen.visible()) << "the run is taken off the screen";
}

}  // namespace
}  // namespace fwtest
