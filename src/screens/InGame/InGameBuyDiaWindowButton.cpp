/*
 * Lays out one pack as a button with the diamond count on its left half and the price on its
 * right, then turns a tap into a store purchase. The count is the key: itemNumberOf() maps it to a
 * shop item, and the item gives the product id that is queued to the server and passed to the
 * store. The tap then swaps the diamond pop-up for a new continue offer without waiting for the
 * store's answer.
 */
#include "screens/InGame/InGameBuyDiaWindowButton.h"

#include "Assets.h"
#include "InAppPurchasesAndroidMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "log.h"
#include "screens/InGame/InGameBuyDiaWindow.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// Labels ignore touches so that a tap on the digits reaches the button below them. A missing font
// falls back to Verdana.
std::shared_ptr<engine::TextField> text(const std::shared_ptr<engine::BitmapFont>& font, float w,
                                        const std::string& s) {
  auto t =
      std::make_shared<engine::TextField>(w, 30.f, s, font ? font->name() : std::string("Verdana"), 20.f, 0xFFFFFF);
  t->setHAlign(engine::HAlign::Center);
  t->setVAlign(engine::VAlign::Center);
  t->setTouchable(false);
  return t;
}

}  // namespace

// Without a price the string is empty and no money mark is created, which is why markPrice() runs
// only when there is one.
InGameBuyDiaWindowButton::InGameBuyDiaWindowButton(int32_t diaCnt, const std::optional<MoneyPrice>& diaPrice)
    : m_diaCnt(diaCnt), m_diaPrice(diaPrice ? diaPrice->amount : std::string()) {
  bt_buy = std::make_shared<engine::Button>(Assets::mAssetsGlobal->getTexture("보석가격 버튼"));
  bt_buy->setName("diapack" + std::to_string(diaCnt));
  bt_buy->addEventListener(engine::Event::TRIGGERED, this, &InGameBuyDiaWindowButton::onTriggerBuy);
  addChild(bt_buy);
  const float w = bt_buy->width();
  text_cnt = text(Assets::getCoinNumberFont(), w / 2, std::to_string(diaCnt));
  // Half of the label's height of 30 is taken off to centre it: on a button 60 high it starts at
  // 15.
  text_cnt->setY(bt_buy->height() / 2 - 15);
  bt_buy->addChild(text_cnt);
  text_price = text(Assets::getFont2(), w / 2, m_diaPrice);
  text_price->setX(w / 2);
  text_price->setY(bt_buy->height() / 2 - 15);
  bt_buy->addChild(text_price);
  if (diaPrice) {
    img_unit = std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture(
        diaPrice->money == MoneyPrice::Money::Won ? "보석가격단위-윈" : "보석가격단위-달러"));
    img_unit->setTouchable(false);
    bt_buy->addChild(img_unit);
    markPrice();
  }
}

void InGameBuyDiaWindowButton::markPrice() {
  // The money's mark stands just before the price's first digit and the two, as one price, are
  // centred on the button's right half, clear of the diamond count on its left.
  const float w = bt_buy->upState() ? bt_buy->upState()->width() : bt_buy->width(), gap = 2;
  const engine::Rect digits = text_price->textBounds();
  const auto& texture = img_unit->texture();
  // The texture's visible part as fractions of its size. Measuring by it keeps transparent margins
  // from widening the gap; without a visible width the whole image counts.
  const engine::Rect ink = texture ? texture->inkFraction() : engine::Rect{};
  const float markLeft = ink.x * img_unit->width(),
              markW = ink.width > 0 ? ink.width * img_unit->width() : img_unit->width();
  const float whole = markW + gap + digits.width;
  // For a button 200 wide, a mark of 16 and digits of 42, the whole is 60 and left is 100 + (100 -
  // 60) / 2 = 120. The mark covers 120 to 136 and the digits 138 to 180, leaving 20 on both sides.
  const float left = w / 2 + (w / 2 - whole) / 2;
  // The offsets of the visible parts are subtracted, so that what is seen, not the image or text
  // field, starts at the computed place.
  img_unit->setX(left - markLeft);
  text_price->setX(left + markW + gap - digits.x);
  // The mark is centred on the digits' own middle, or on the field's middle when the text has no
  // measured height.
  const float middle = text_price->y() + (digits.height > 0 ? digits.y + digits.height / 2 : text_price->height() / 2);
  img_unit->setY(middle - (ink.height > 0 ? ink.y + ink.height / 2 : 0.5f) * img_unit->height());
}

// Every count in the pop-up's pack list needs a case here; otherwise its price is looked up under
// item 0 and a tap only logs an error.
int32_t InGameBuyDiaWindowButton::itemNumberOf(int32_t diaCnt) {
  switch (diaCnt) {
    case 10:
      return 24;
    case 55:
      return 21;
    case 120:
      return 22;
    default:
      return 0;
  }
}

void InGameBuyDiaWindowButton::onTriggerBuy() {
  const int32_t item = itemNumberOf(m_diaCnt);
  if (item == 0) {
    log("ingame buy dia. error");
    return;
  }
  // Destroying the window below also destroys this pack, so the reference keeps it alive to the
  // end of the handler.
  const auto self = sharedFromThis();
  // Only the store's success grants the pack (Game::onBuyComplete), and that rewrites the continue
  // pop-up's texts.
  const std::string productId = InAppPurchasesAndroidMgr::getItemID(item);
  log("in-run diamond pack chosen", m_diaCnt, "shop item", item, "product", productId);
  if (Assets::g_pSocketMgr)
    Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_DeveloperPayload,
                                     SocketData{{"buyitemStr", productId}});
  if (Assets::g_inAppPurchasesMgr) Assets::g_inAppPurchasesMgr->purchaseLevelPack(productId);
  // Nothing here lifts the pause, and the continue offer sets it again when it reaches the stage.
  if (const auto window = InGameBuyDiaWindow::g_InGameBuyDiaWindow) window->destroy();
  if (Assets::mStarling) Assets::mStarling->addChild(std::make_shared<InGameContinuePlayWindow>());
}

void InGameBuyDiaWindowButton::destroy() {
  if (bt_buy) bt_buy->removeEventListeners();
  removeChildren(0, -1, true);
  bt_buy.reset();
  text_cnt.reset();
  text_price.reset();
  img_unit.reset();
  removeFromParent();
}

}  // namespace fw
