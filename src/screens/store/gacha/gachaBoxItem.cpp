/*
 * Draws a reward-box button with a count badge and turns a press into either a screen change or a
 * request sent through SocketMgr. Drawing waits until the item joins the stage; drawGame then
 * creates the parts and takes the first count from gachaMgr, and later counts arrive through
 * setBadge. A press on a box kind checks that the player has enough keys and sends the request; it
 * neither takes keys nor shows the prize.
 */
#include "screens/store/gacha/gachaBoxItem.h"

#include <string>

#include "Assets.h"
#include "LevelMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/WindowParts.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Shop.h"
#include "screens/store/gacha/gachaShop.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {
const char* const kPicture[4] = {"상점에서 금고", "gacha-gold", "gacha-silver", "gacha_bronze"};
}

gachaBoxItem::gachaBoxItem(int32_t _boxtype, int32_t badgeCnt) : m_boxType(_boxtype), m_badgeCnt(badgeCnt) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaBoxItem::drawGame);
}

int32_t gachaBoxItem::needKeys(int32_t boxType) {
  switch (boxType) {
    case gachaMgr::Gold:
      return gachaMgr::USE_GOLD_GACHA_NEEDKEY;
    case gachaMgr::Silver:
      return gachaMgr::USE_SILVER_GACHA_NEEDKEY;
    case gachaMgr::Bronze:
      return gachaMgr::USE_BRONZE_GACHA_NEEDKEY;
    default:
      return -1;
  }
}

void gachaBoxItem::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaBoxItem::drawGame);
  if (drawn_) return;
  // A kind outside 0 to 3 borrows picture 0, which keeps the table index in range.
  const int32_t kind = m_boxType >= 0 && m_boxType <= 3 ? m_boxType : 0;
  bt_goGocha = parts::button(*Assets::mAssetMgr, kPicture[kind], 0, 0);
  bt_goGocha->addEventListener(engine::Event::TRIGGERED, this, &gachaBoxItem::button_goGachaTrigger);
  addChild(bt_goGocha);
  bt_badgeIcon = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("보물상자 노티"));
  bt_badgeIcon->setX(42);
  bt_badgeIcon->setY(-2);
  bt_badgeIcon->setTouchable(false);
  bt_badgeIcon->setVisible(false);
  addChild(bt_badgeIcon);
  // The number stands centred on the badge picture.
  text_badgeText = parts::text({50, 50, Assets::getSpinFont()->name(), 30, 0xFFFFFF}, "0", 52, 1);
  text_badgeText->setVisible(false);
  addChild(text_badgeText);
  // Set before the setBadge calls below, which would otherwise return without showing the count.
  drawn_ = true;
  if (m_boxType == ENTRY) {
    setBadge(gachaMgr::getTotalgachaCnt());
  } else {
    // Box kinds count from 1 but the owned counts from 0, so kind 3 reads index 2. A negative kind
    // wraps to a huge index and fails the size test, giving 0.
    const size_t i = static_cast<size_t>(m_boxType - 1);
    setBadge(i < gachaMgr::g_vecHaveGachaBox.size() ? gachaMgr::g_vecHaveGachaBox[i] : 0);
  }
}

void gachaBoxItem::setBadge(int32_t cnt) {
  if (!drawn_) return;
  m_badgeCnt = cnt;
  const bool shown = m_boxType != ENTRY || cnt != 0;
  bt_badgeIcon->setVisible(shown);
  text_badgeText->setVisible(shown);
  text_badgeText->setText(std::to_string(cnt));
}

void gachaBoxItem::button_goGachaTrigger() {
  Assets::playSound("buySelect");
  if (m_boxType == ENTRY) {
    if (Assets::inShop) Assets::inShop->setVisible(false);
    if (auto open = Assets::inGachaShop) {
      open->removeFromParent();
      open->destroy();
      Assets::inGachaShop = nullptr;
    } else if (Assets::inCashWindow) {
      auto screen = std::make_shared<gachaShop>();
      Assets::inCashWindow->addChild(screen);
      screen->setVisible(true);
    }
    return;
  }
  const int32_t need = needKeys(m_boxType);
  if (need < 0) {
    log("need box key..value error");
    return;
  }
  // Both key counts are added: with a need of 3, 1 basic and 2 extra keys pass, while 1 and 1 end
  // the press here with no request.
  if (LevelMgr::g_basicKeyPlayCnt + LevelMgr::g_extraKeyCnt < need) return;
  Assets::playSound("gachaOpen");
  SocketMgr::sendOpenRewardBox(m_boxType);
}

void gachaBoxItem::destroy() {
  parts::drop(bt_badgeIcon);
  parts::drop(bt_goGocha);
  parts::drop(text_badgeText);
  // Makes setBadge return early from now on, since its parts are gone.
  drawn_ = false;
}

}  // namespace fw
