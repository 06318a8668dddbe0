/*
 * Stacks a cash button with two pictures and two texts on top of it, and turns a press into coins.
 * The constructor builds the children and routes the button's TRIGGERED event to onTrigger, which
 * raises the coin balance in LevelMgr. destroy() empties the sprite and drops its pointers.
 */
#include "screens/store/StoreCash/StoreCashButton.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "engine/util/Num.h"

namespace fw {

StoreCashButton::StoreCashButton() {
  const auto& pack = Assets::mAssetTitleMenuMgr;
  bt_cash = std::make_shared<engine::Button>(pack->getTexture("상점 결재 현질 버튼up"), "",
                                             pack->getTexture("상점 결재 현질 버튼down"));
  bt_cash->addEventListener(engine::Event::TRIGGERED, this, &StoreCashButton::onTrigger);
  addChild(bt_cash);
  img_coin = std::make_shared<engine::Image>(pack->getTexture("상점 결재 코인 아이콘"));
  img_coin->setX(6);
  img_coin->setY(9);
  img_dollar = std::make_shared<engine::Image>(pack->getTexture("상점 결재 미화"));
  img_dollar->setX(bt_cash->width() - 34);
  img_dollar->setY(8);
  const std::string font = Assets::getFont2()->name();
  txt_amount = std::make_shared<engine::TextField>(60, 28, "50.000", font, 24);
  txt_amount->setHAlign(engine::HAlign::Left);
  txt_amount->setX(36);
  txt_amount->setY(9);
  txt_price = std::make_shared<engine::TextField>(50, 30, "1.99", font, 30);
  txt_price->setHAlign(engine::HAlign::Right);
  txt_price->setX(bt_cash->width() - 86);
  txt_price->setY(8);
  for (const std::shared_ptr<engine::DisplayObject>& o :
       std::initializer_list<std::shared_ptr<engine::DisplayObject>>{img_coin, img_dollar, txt_amount, txt_price}) {
    // These four are siblings added after the button, so they lie above it. Without this they
    // would take the touches meant for bt_cash.
    o->setTouchable(false);
    addChild(o);
  }
}

void StoreCashButton::onTrigger() {
  LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, COINS_PER_PRESS);
}

void StoreCashButton::destroy() {
  // The members hold shared pointers too, so the children are freed only once the assignments
  // below let go as well.
  removeChildren(0, -1, true);
  bt_cash = nullptr;
  img_dollar = img_coin = nullptr;
  txt_amount = txt_price = nullptr;
}

}  // namespace fw
