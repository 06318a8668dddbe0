// The pack chain after start-up: every pack loaded in turn, the screens and their display order, the
// title's buttons by account state, the restart of the title group and the title operations.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LoadingInfo.h"
#include "LocalSaveMgr.h"
#include "Logo.h"
#include "StartupFixture.h"
#include "engine/display/Stage.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/InGame/InGame.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Shop.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/tutorialScreen.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;

// Which of the title's buttons show: touch-to-play, social network, game services, guest.
struct Buttons {
  // The brace lists in the tests below fill these flags by position, so a change of their order
  // changes what the expected tables mean.
  bool start, social, games, guest;
  bool operator==(const Buttons&) const = default;
};
// GoogleTest prints both sides of a failed comparison through this operator, so a mismatch names
// each flag and its 0 or 1.
std::ostream& operator<<(std::ostream& o, const Buttons& b) {
  return o << "start " << b.start << " social " << b.social << " games " << b.games << " guest " << b.guest;
}
// The button fields do not match the flag names one to one: `_startGameCenter` is the social flag
// and `_startGameCenterGooglePlay` the games flag.
Buttons buttonsOf(const fw::MainMenu& t) {
  return {t._startbtn->visible(), t._startGameCenter->visible(), t._startGameCenterGooglePlay->visible(),
          t._startGuestPlay->visible()};
}

// Adds to the start-up fixture a single call that reaches a title with decided buttons, and the
// registry check shared by the first start and the restart tests.
class PackChain : public StartupTest {
 protected:
  // The account has to be in the save before start() runs, because storeAccount() puts the fields
  // in memory back to "no account". The wait is an EXPECT since GoogleTest's ASSERT macros need a
  // void function; after a timeout the test goes on with whatever has been built.
  fw::Game& ready(Account account = Account::None) {
    storeAccount(account);
    fw::Game& game = start();
    EXPECT_TRUE(untilButtonsDecided());
    return game;
  }
  // Each title-group screen is the one its registry pointer names.
  static void expectTitleGroupRegistered(const fw::Game& game) {
    // Two null pointers are equal as well, so this shows that field and registry agree, not that a
    // screen exists. Call it once the group has been built.
    EXPECT_EQ(Assets::inScreenMainMenu, game.screenMainMenu);
    EXPECT_EQ(Assets::inStore, game.storeMenu);
    EXPECT_EQ(Assets::inMap, game.screenMap);
    EXPECT_EQ(Assets::inShop, game.shop);
    EXPECT_EQ(Assets::inUpgradeShop, game.upgradeShop);
    EXPECT_EQ(Assets::inCashWindow, game.screenCashWindow);
  }
};

// Takes the state after an ordinary start without an account as the reference: packs, child order,
// visibility and registry pointers.
TEST_F(PackChain, LoadsEveryPackAndBuildsTheScreensInDisplayOrder) {
  fw::Game& game = ready();
  // One atlas stands for each of the four packs, each looked up in the manager that loaded it. A
  // null result means that the pack's load did not complete or that its manager has dropped it.
  for (const auto& [manager, pack] :
       {std::pair{Assets::mAssetsGlobal, "english"}, std::pair{Assets::mAssetLogo, "logo"},
        std::pair{Assets::mAssetTitleMenuMgr, "titlemenu"}, std::pair{Assets::mAssetMgr, "bg_road2"}})
    EXPECT_NE(manager->getTextureAtlas(pack), nullptr) << pack;
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  EXPECT_EQ(Assets::curScreen, 1);

  // Fourteen children, lowest first. The play screen itself is not among them, as it sits inside
  // `ingameSpriteLayer`, yet its `turnel_outWhite` hangs directly on the root as the last child.
  // Comparing whole vectors checks count, identity and order at once.
  const std::vector<engine::DisplayObject*> expected{game.screenMainMenu.get(),
                                                     game.storeMenu.get(),
                                                     game.ingameSpriteLayer.get(),
                                                     game._uisreen.get(),
                                                     game.screenInGameNonShake.get(),
                                                     game.screenMap.get(),
                                                     game.shop.get(),
                                                     game.upgradeShop.get(),
                                                     game.screenCashWindow.get(),
                                                     game.pauseButton.get(),
                                                     game.screenTutorial.get(),
                                                     game.pause_screen.get(),
                                                     game.white_pause_screen.get(),
                                                     game.screenInGame->turnel_outWhite.get()};
  std::vector<engine::DisplayObject*> children;
  for (const auto& c : game.children()) children.push_back(c.get());
  EXPECT_EQ(children, expected);
  EXPECT_EQ(game.screenInGame->parent(), game.ingameSpriteLayer.get());
  EXPECT_TRUE(game.screenMainMenu->visible());
  // The element type is spelled out because the pointers have different classes and need their
  // common base.
  for (engine::DisplayObject* hidden : std::vector<engine::DisplayObject*>{
           game.storeMenu.get(), game._uisreen.get(), game.screenMap.get(), game.shop.get(), game.upgradeShop.get(),
           game.screenCashWindow.get(), game.screenInGame.get(), game.pauseButton.get()})
    EXPECT_FALSE(hidden->visible());
  EXPECT_EQ(game.screenCashWindow->y(), 2);
  EXPECT_FALSE(game._uisreen->touchable());

  // Every screen registered itself.
  expectTitleGroupRegistered(game);
  EXPECT_EQ(Assets::inGame, game.screenInGame);
  EXPECT_EQ(Assets::inScreenUI, game._uisreen);
  EXPECT_NE(Assets::LapTimeJuggler, nullptr);

  // Above the root on the stage: the web-view close button, the connection-status overlay, then the
  // run car's tunnel hint, which the car lays on top of the stage when the play screen builds it.
  engine::Stage& stage = *Assets::mStarling;
  // An ASSERT, because the index reads below go up to 3 and need all four children.
  ASSERT_EQ(stage.numChildren(), 4);
  EXPECT_EQ(stage.getChildAt(3), game.screenInGame->getHero()->TurnelTutorialImage);
  EXPECT_FALSE(stage.getChildAt(3)->visible());
  EXPECT_EQ(stage.getChildAt(0).get(), &game);
  EXPECT_EQ(stage.getChildAt(1), game.webCloseBt);
  EXPECT_FALSE(game.webCloseBt->visible());
  EXPECT_EQ(stage.getChildAt(2), game.screenLoadingInfo);
  EXPECT_EQ(Assets::loadingInfo, game.screenLoadingInfo);
  // The overlay is centred on a 320 by 480 area: 320 / 2 = 160 and 480 / 2 = 240.
  EXPECT_EQ(game.screenLoadingInfo->x(), 160);
  EXPECT_EQ(game.screenLoadingInfo->y(), 240);
}

// Follows the title through three moments: group built but no ticker yet, ticker attached but
// waiting for the logo, and ticker gone after its decision. The buttons may appear only at the
// last one.
TEST_F(PackChain, NoAccountShowsTheLoginButtonsOnceTheLogoIsVisible) {
  fw::Game& game = start();
  // Stops at the first frame with both screens present, before the ticker has had a chance to
  // change the buttons.
  ASSERT_TRUE(stepUntil([&] { return game.screenCashWindow && game.screenMainMenu; }));
  const fw::MainMenu& title = *game.screenMainMenu;
  EXPECT_FALSE(title.m_imgTitleName->visible());
  EXPECT_EQ(buttonsOf(title), (Buttons{false, false, false, false}));
  ASSERT_TRUE(stepUntil([&] { return tickerAttached(); }));
  EXPECT_EQ(buttonsOf(title), (Buttons{false, false, false, false}));
  ASSERT_TRUE(untilButtonsDecided());
  EXPECT_TRUE(title.m_imgTitleName->visible());
  // The ticker has already left, so two more frames show that its decision stands without it.
  steps(2);
  EXPECT_EQ(buttonsOf(title), (Buttons{false, true, true, true}));
}

// A stored account and the buttons it should lead to once the title has settled.
struct AccountCase {
  Account account;
  Buttons buttons;
};

// WithParamInterface adds GetParam() without a second test base class, so the PackChain helpers
// stay usable.
class TitleButtons : public PackChain, public ::testing::WithParamInterface<AccountCase> {};

// Checks the settled title, not just the ticker's decision. For a guest the two differ: the ticker
// hides touch-to-play, as the ticker cases below show, and it is up again by the end of these 90
// frames.
TEST_P(TitleButtons, FollowTheStoredAccount) {
  fw::Game& game = ready(GetParam().account);
  steps(90);  // past the colour logo: the title's own rule for touch-to-play has run as well
  EXPECT_EQ(buttonsOf(*game.screenMainMenu), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(Accounts, TitleButtons,
                         ::testing::Values(AccountCase{Account::Member, {true, false, false, false}},
                                           // A guest sees touch-to-play under the social-network button.
                                           AccountCase{Account::Guest, {true, true, true, true}},
                                           AccountCase{Account::None, {false, true, true, true}}));

// One decision of the ticker from a given state of the title, on the ready title group.
struct TickerCase {
  // The text "null" stands for no account; an empty string is not used for that.
  const char* qid;
  bool guest;        // the stored account is a guest account
  bool logoVisible;  // the title's logo image
  // Both states are given in full, so a case also pins the buttons that must not move.
  Buttons before, after;
  // True only for the case that has to wait; after a decision the ticker removes itself.
  bool staysAttached;
};

// Calls the ticker by hand on a finished title, so that no frame runs between setting the state
// and reading the result. The title's own per-frame rule therefore cannot mix into the outcome.
TEST_F(PackChain, TickerDecidesFromTheAccountAndTheTitleAlone) {
  const TickerCase cases[] = {
      // A member gets touch-to-play at once, logo or not; the sign-in buttons go.
      {"g0123456789", false, false, {false, true, true, true}, {true, false, false, false}, false},
      // A stored guest gets the three sign-in buttons, touch-to-play goes.
      {"t-12345678901234", true, false, {true, false, false, false}, {false, true, true, true}, false},
      // No account: wait for the logo, then the three sign-in buttons.
      {"null", false, false, {false, false, false, false}, {false, false, false, false}, true},
      {"null", false, true, {false, false, false, false}, {false, true, true, true}, false},
      // No account with the social-network button already up: touch-to-play goes, nothing else moves.
      {"null", false, false, {true, true, false, false}, {false, true, false, false}, false},
  };
  fw::Game& game = ready();
  fw::MainMenu& title = *game.screenMainMenu;
  for (const TickerCase& c : cases) {
    SCOPED_TRACE(std::string(c.qid) + (c.logoVisible ? " logo" : " no logo"));
    // Each pass sets every input of the decision again, so the cases do not depend on their order.
    Assets::QID = c.qid;
    LevelMgr::g_isSaveGuestPlay = c.guest;
    title.m_imgTitleName->setVisible(c.logoVisible);
    title._startbtn->setVisible(c.before.start);
    title._startGameCenter->setVisible(c.before.social);
    title._startGameCenterGooglePlay->setVisible(c.before.games);
    title._startGuestPlay->setVisible(c.before.guest);
    // The ticker left when ready() saw the buttons decided. It is attached again here so that the
    // check below can tell a ticker that removed itself from one that stayed.
    game.addEventListener(engine::Event::ENTER_FRAME, &game, &fw::Game::onTickFrame2);
    game.onTickFrame2();
    EXPECT_EQ(buttonsOf(title), c.after);
    EXPECT_EQ(tickerAttached(), c.staysAttached);
    // The waiting case leaves the listener on the game; taking it off lets the next pass start
    // with a single one.
    game.removeEventListener(engine::Event::ENTER_FRAME, &game, &fw::Game::onTickFrame2);
  }
}

// Plays a hand-made logo to its end and follows the effect: the logo leaves the stage, its pack is
// dropped and the title pack loads anew.
TEST_F(PackChain, LogoShowsTwoSecondsThenFreesItsPackAndLoadsTheTitle) {
  fw::Game& game = ready(Account::Member);
  EXPECT_EQ(game.screenLogo, nullptr) << "the chain never makes a logo";
  ASSERT_NE(Assets::mAssetLogo->getTextureAtlas("logo"), nullptr);
  // Held weakly so that the test does not keep the old title alive. If it has gone by the time of
  // the wait below, lock() gives null, and the separate null check there still demands a real new
  // title.
  const std::weak_ptr<fw::MainMenu> oldTitle = game.screenMainMenu;
  auto logo = std::make_shared<fw::Logo>();
  Assets::mStarling->addChild(logo);
  ASSERT_NE(logo->companyName, nullptr);
  // The middle of a 320 by 568 stage: 320 / 2 = 160 and 568 / 2 = 284.
  EXPECT_EQ(logo->companyName->x(), 160);
  EXPECT_EQ(logo->companyName->y(), 284);
  EXPECT_EQ(logo->companyName->scaleX(), 0.5f);
  // width() includes the scale, so dividing by it gives the picture's own width, and half of that
  // is the pivot. A width of 100 on the stage at scale 0.5 means 200 unscaled and a pivot of 100.
  EXPECT_EQ(logo->companyName->pivotX(), logo->companyName->width() / logo->companyName->scaleX() / 2);

  logo->playLogo();
  // Time is measured on the engine's clock, which moves with the frames stepped. The loop ends at
  // the first frame at or past 1950 ms, where the logo must still be up; the six frames after it
  // cross the two-second mark.
  const double start = engine::Clock::instance().nowMs();
  while (engine::Clock::instance().nowMs() - start < 1950) steps(1);
  EXPECT_FALSE(logo->endLogo);
  EXPECT_TRUE(logo->visible());
  steps(6);
  EXPECT_TRUE(logo->endLogo);
  EXPECT_FALSE(logo->visible());
  EXPECT_FALSE(logo->touchable());
  EXPECT_EQ(logo->parent(), nullptr);
  EXPECT_EQ(logo->companyName, nullptr);
  EXPECT_EQ(Assets::mAssetLogo->getTextureAtlas("logo"), nullptr) << "the logo pack is freed";
  // The title pack is loaded again and its completion shows a new title.
  ASSERT_TRUE(stepUntil([&] { return game.screenMainMenu && game.screenMainMenu != oldTitle.lock(); }));
  EXPECT_TRUE(game.screenMainMenu->visible());
}

// The load callback needs the socket client, so without it the call must log and leave the present
// title alone, even at ratio 1.0, when the pack is complete.
TEST_F(PackChain, TitlePackIsIgnoredWithoutTheSocketClient) {
  fw::Game& game = ready(Account::Member);
  const auto title = game.screenMainMenu;
  // Keeps the client alive while the game's field is null, so that the same object can be put back
  // at the end.
  const auto socket = game._socketMgr;
  game._socketMgr = nullptr;
  for (const double ratio : {0.5, 1.0}) game.onTitlemenuLoadProcess(ratio);
  EXPECT_EQ(engine::Log::countContaining("_socketMgr is null"), 2u) << "logged at any ratio";
  EXPECT_EQ(game.screenMainMenu, title) << "no new title";
  game._socketMgr = socket;
}

// Compares the lasting screens by address before and after a restart, and the title group by
// whether its old objects have died and new ones stand in their place.
TEST_F(PackChain, RestartRebuildsOnlyTheTitleGroup) {
  fw::Game& game = ready(Account::Member);
  // Plain addresses are enough, as they are only compared and not followed. The list after the
  // restart must name the same fields in the same order.
  const auto lasting = std::vector<engine::DisplayObject*>{
      game.screenInGame.get(),         game._uisreen.get(),     game.ingameSpriteLayer.get(),
      game.screenInGameNonShake.get(), game.pause_screen.get(), game.screenTutorial.get()};
  // Weak pointers, because a strong one here would itself keep the old screens alive and make the
  // expiry checks fail.
  const std::weak_ptr<fw::MainMenu> oldTitle = game.screenMainMenu;
  const std::weak_ptr<fw::Store> oldStore = game.storeMenu;
  const std::weak_ptr<fw::CashWindowScreen> oldBar = game.screenCashWindow;
  const std::weak_ptr<fw::MapScreen> oldMap = game.screenMap;
  const auto inGameAtlas = Assets::mAssetMgr->getTextureAtlas("bg_road2");
  const size_t childrenBefore = static_cast<size_t>(game.numChildren());

  // The teardown happens inside this call: the checks that follow run before any frame is stepped.
  // The ticker is attached by then too, and waits for the new group.
  game._socketMgr->checkRestartGame();
  EXPECT_EQ(Assets::QID, "null");
  EXPECT_EQ(game.screenMainMenu, nullptr);
  EXPECT_EQ(game.storeMenu, nullptr);
  EXPECT_TRUE(oldMap.expired()) << "nothing keeps the destroyed map, its buttons or their pictures";
  EXPECT_EQ(Assets::inMap, nullptr);
  EXPECT_TRUE(tickerAttached());
  ASSERT_TRUE(untilButtonsDecided());

  EXPECT_EQ((std::vector<engine::DisplayObject*>{game.screenInGame.get(), game._uisreen.get(),
                                                 game.ingameSpriteLayer.get(), game.screenInGameNonShake.get(),
                                                 game.pause_screen.get(), game.screenTutorial.get()}),
            lasting);
  EXPECT_NE(game.screenMainMenu, oldTitle.lock());
  EXPECT_TRUE(oldStore.expired()) << "the old garage is gone";
  EXPECT_TRUE(oldBar.expired());
  ASSERT_NE(game.storeMenu, nullptr);
  ASSERT_NE(game.screenCashWindow, nullptr);
  EXPECT_EQ(Assets::mAssetMgr->getTextureAtlas("bg_road2"), inGameAtlas) << "the in-game pack is not loaded again";
  // An equal count shows that the six screens were replaced, not added beside old ones.
  EXPECT_EQ(static_cast<size_t>(game.numChildren()), childrenBefore);
  // Counted by class over all children, so a second play screen or HUD is found even when no field
  // points to it.
  int inGames = 0, huds = 0;
  for (const auto& c : game.ingameSpriteLayer->children()) inGames += dynamic_cast<fw::InGame*>(c.get()) != nullptr;
  for (const auto& c : game.children()) huds += dynamic_cast<fw::UIScreen*>(c.get()) != nullptr;
  EXPECT_EQ(inGames, 1);
  EXPECT_EQ(huds, 1);
  // The rebuilt group lies above the lasting group: the title first, shown, then the five others, hidden.
  const int layer = game.getChildIndex(game.white_pause_screen.get());
  for (engine::DisplayObject* s :
       std::vector<engine::DisplayObject*>{game.storeMenu.get(), game.screenMap.get(), game.shop.get(),
                                           game.upgradeShop.get(), game.screenCashWindow.get()}) {
    EXPECT_GT(game.getChildIndex(s), layer);
    EXPECT_FALSE(s->visible());
  }
  // With the title group gone, eight children remain: the white fade has index 6 and
  // `turnel_outWhite` index 7. The new title therefore comes in at 8, which is 6 + 2.
  EXPECT_EQ(game.getChildIndex(game.screenMainMenu.get()), layer + 2);  // above the white fade
  EXPECT_TRUE(game.screenMainMenu->visible());
  steps(90);
  EXPECT_EQ(buttonsOf(*game.screenMainMenu), (Buttons{false, true, true, true})) << "no account id after a restart";
}

// A restart in the middle of the chain leaves a pack load under way, whose completion must not
// build a second title group beside the one from the restart.
TEST_F(PackChain, RestartWhileTheInGamePackLoadsBuildsTheTitleGroupOnce) {
  fw::Game& game = start();
  // The title appears before the in-game pack is done, which gives the moment this test needs; the
  // next check makes sure of it.
  ASSERT_TRUE(stepUntil([&] { return game.screenMainMenu != nullptr; }));
  ASSERT_EQ(game.screenInGame, nullptr) << "the in-game pack is still loading";
  game._socketMgr->checkRestartGame();
  ASSERT_TRUE(untilButtonsDecided());
  // Extra frames give a late completion the time to add duplicates before the count.
  steps(30);

  // One of each title-group screen on the root, and it is the one its field and pointer name.
  std::map<std::string, int> screens;
  // A missing class leaves no entry and a doubled one gives 2, so the single map comparison below
  // catches both.
  for (const auto& c : game.children()) {
    const engine::DisplayObject* o = c.get();
    if (dynamic_cast<const fw::MainMenu*>(o)) ++screens["title"];
    if (dynamic_cast<const fw::Store*>(o)) ++screens["garage"];
    if (dynamic_cast<const fw::MapScreen*>(o)) ++screens["stage map"];
    if (dynamic_cast<const fw::Shop*>(o)) ++screens["shop"];
    if (dynamic_cast<const fw::UpgradeShop*>(o)) ++screens["roulette"];
    if (dynamic_cast<const fw::CashWindowScreen*>(o)) ++screens["bottom bar"];
    if (dynamic_cast<const fw::UIScreen*>(o)) ++screens["hud"];
  }
  EXPECT_EQ(
      screens,
      (std::map<std::string, int>{
          {"title", 1}, {"garage", 1}, {"stage map", 1}, {"shop", 1}, {"roulette", 1}, {"bottom bar", 1}, {"hud", 1}}));
  // The same total as after an ordinary start.
  EXPECT_EQ(game.numChildren(), 14);
  EXPECT_EQ(game.storeMenu->parent(), &game);
  EXPECT_EQ(game.screenCashWindow->parent(), &game);
  expectTitleGroupRegistered(game);
  EXPECT_TRUE(game.screenMainMenu->visible());
  EXPECT_EQ(buttonsOf(*game.screenMainMenu), (Buttons{false, true, true, true}));
}

TEST_F(PackChain, WithdrawalThenRestartShowsTheSignInButtons) {
  fw::Game& game = ready(Account::Member);
  // The flag has to be set before the restart, which must also clear it again so that it does not
  // carry over into the new title.
  Assets::g_unregistAccount = true;
  game._socketMgr->checkRestartGame();
  ASSERT_TRUE(untilButtonsDecided());
  EXPECT_FALSE(Assets::g_unregistAccount);
  const Buttons b = buttonsOf(*game.screenMainMenu);
  EXPECT_TRUE(b.social);
  EXPECT_TRUE(b.games);
  EXPECT_FALSE(b.start);
}

// Checks the three sign-in buttons as boxes on the stage: evenly spaced, within its edges and free
// of overlap.
TEST_F(PackChain, LoginRowFitsTheStageAtItsThreePlaces) {
  fw::Game& game = ready();
  const fw::MainMenu& title = *game.screenMainMenu;
  // Game services left of the centre, the social network at it, guest right of it.
  const std::pair<const char*, const engine::Button*> row[] = {
      {"game services", title._startGameCenterGooglePlay.get()},
      {"social network", title._startGameCenter.get()},
      {"guest", title._startGuestPlay.get()}};
  std::vector<engine::Rect> boxes;
  for (size_t i = 0; i < std::size(row); ++i) {
    const auto& [what, button] = row[i];
    SCOPED_TRACE(what);
    const engine::Rect b = button->getBounds(nullptr);
    // The centres come out at 40, 160 and 280 for i = 0, 1 and 2. The index is turned into a float
    // before 1 is subtracted, because an unsigned 0 - 1 would wrap round to a huge number.
    EXPECT_FLOAT_EQ(b.x + b.width / 2, 160.0f + 120.0f * (static_cast<float>(i) - 1));
    EXPECT_FLOAT_EQ(b.y + b.height / 2, fw::MainMenu::BUTTON_ROW_Y);
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.width, 320);
    EXPECT_GE(b.y, 480) << "the row lies below the play area";
    EXPECT_LE(b.y + b.height, 568);
    // The first button has no left neighbour to compare with.
    if (!boxes.empty()) {
      EXPECT_LT(boxes.back().x + boxes.back().width, b.x) << "overlaps its left neighbour";
    }
    boxes.push_back(b);
  }
}

TEST_F(PackChain, TickerWaitsWhileTheTitleIsHidden) {
  fw::Game& game = start();
  ASSERT_TRUE(stepUntil([&] { return game.screenCashWindow && game.screenMainMenu; }));
  game.screenMainMenu->setVisible(false);
  // A member id would let the ticker decide at once on a visible title, logo or not, so the hidden
  // title is the one thing holding it back here.
  Assets::QID = "g0123456789";
  steps(120);
  EXPECT_TRUE(tickerAttached());
  EXPECT_FALSE(game.screenMainMenu->_startGameCenter->visible());
}

// Offer value 1 means just granted: createTitlemenu() moves it to 2 and writes the save. Values 0
// and 2 must stay as they are and write nothing.
TEST_F(PackChain, CreateTitlemenuBooksTheTutorialOfferOnlyWhenJustGranted) {
  fw::Game& game = ready(Account::Member);
  for (const int offer : {0, 2, 1}) {
    // Each pass needs the previous title gone before a new one is made.
    game.destroyTitlemenu();
    // Emptied first, so that any entry found after the call was written by createTitlemenu().
    engine::LocalStore::open(fw::LocalSaveMgr::saveName).clear();
    LevelMgr::m_tutorialBuyOneChance = offer;
    game.createTitlemenu();
    EXPECT_EQ(LevelMgr::m_tutorialBuyOneChance, offer == 1 ? 2 : offer);
    EXPECT_EQ(engine::LocalStore::open(fw::LocalSaveMgr::saveName).size() > 0, offer == 1) << offer;
    ASSERT_NE(game.screenMainMenu, nullptr);
    EXPECT_EQ(game.screenMainMenu->parent(), nullptr) << "the new title waits for initScreenMainMenu";
    EXPECT_EQ(Assets::inScreenMainMenu, game.screenMainMenu);
  }
}

// Runs both forms on the same title: with true the run boosts survive and the buttons stay hidden,
// with the default argument the boosts return to zero.
TEST_F(PackChain, InitScreenMainMenuResetsTheRunBoostsOnlyForTheOrdinaryTitle) {
  fw::Game& game = ready(Account::Member);
  fw::CommonChar& common = *fw::CarMgr::curCommonCarData;
  // Values other than zero, so that a reset can be seen. They are set once, and the second call
  // starts from what the first one left.
  auto setBoosts = [&] {
    common.price_CurLevel_boosterUpCnt = 3;
    common.price_CurLevel_granadeUpCnt = 2;
    common.price_CurLevel_bulletAutoReload = 1;
  };
  setBoosts();
  game.initScreenMainMenu(true);
  EXPECT_EQ(common.price_CurLevel_boosterUpCnt, 3);
  EXPECT_EQ(common.price_CurLevel_granadeUpCnt, 2);
  EXPECT_EQ(common.price_CurLevel_bulletAutoReload, 1);
  EXPECT_FALSE(game.screenMainMenu->_startbtn->visible()) << "no buttons in the run-start transition";
  game.initScreenMainMenu();
  EXPECT_EQ(common.price_CurLevel_boosterUpCnt, 0);
  EXPECT_EQ(common.price_CurLevel_granadeUpCnt, 0);
  EXPECT_EQ(common.price_CurLevel_bulletAutoReload, 0);
  EXPECT_EQ(Assets::curScreen, 1);
  // The last index is the top of the display list, so the title covers every other child of the
  // root.
  EXPECT_EQ(game.getChildIndex(game.screenMainMenu.get()), game.numChildren() - 1);
}

}  // namespace
}  // namespace fwtest
