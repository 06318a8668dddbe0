// The back key and the reward pop-up: once the pop-up has gone, however its host let it go, the key
// passes on to the screen in front instead of closing a pop-up nobody sees.
#include <functional>
#include <memory>

#include "Assets.h"
#include "gachaMgr.h"
#include "game/social/SocialFixture.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/gachaShop.h"

namespace fw {
namespace {

class RewardPopUpKey : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    gachaMgr::init();
    gachaMgr::screens.popWindowRewardGacha = gachaShop::showPrize;
  }
  void TearDown() override {
    if (auto s = Assets::inGachaShop) s->destroy();
    gachaOpenWindow::g_curGachaOpenWindow.reset();
    SocialTest::TearDown();
  }
};

TEST_F(RewardPopUpKey, APopUpItsHostDropsNoLongerTakesTheBackKey) {
  struct Case {
    const char* name;
    std::function<void(std::shared_ptr<gachaShop>&)> drop;
  };
  const Case cases[] = {
      {"the box screen's exit", [](std::shared_ptr<gachaShop>& s) { s->button_exitTrigger(); }},
      {"the box screen taken down with its layer",
       [](std::shared_ptr<gachaShop>& s) {
         s->destroy();
         s->removeFromParent(true);
       }},
      {"the pop-up's holder taken off the stage", [](std::shared_ptr<gachaShop>& s) { s->removeFromParent(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<gachaShop>();
    stage->addChild(screen);
    gachaMgr::resultGachaOpen(gachaMgr::coin, 1, 500);
    frames(3);
    ASSERT_TRUE(screen->m_popWindowRewardGacha);
    ASSERT_EQ(gachaOpenWindow::g_curGachaOpenWindow.get(), screen->m_popWindowRewardGacha.get());
    c.drop(screen);
    EXPECT_EQ(gachaOpenWindow::g_curGachaOpenWindow.get(), nullptr) << "the next back key is the screen's";
    if (Assets::inGachaShop) Assets::inGachaShop->destroy();
  }
}

}  // namespace
}  // namespace fw
