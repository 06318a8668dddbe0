// The item stat panel as the player reads it in the purchase window and in the prize pop-up, in
// English and in Korean, for every item of the catalogue: every row shows whole on the window's
// board, inside what the window shows and clear of the item's picture; every value stands on its
// label's line, right of its words; the values of one panel read alike (digits as tall, one colour,
// one column); a range's tilde reads between its numbers, and a rate's point between its digits.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/Pat.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/itemExplainSlide.h"
#include "support/StatPanelRows.h"

namespace fw {
namespace {

using testsupport::Box;
using testsupport::describe;
using testsupport::inkOf;

class StatPanel : public ShopTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    Assets::g_strGlobalLocale = GetParam();
    for (auto m : {Assets::mAssetTitleMenuMgr, Assets::mAssetsGlobal}) m->purge();
    load(Assets::mAssetTitleMenuMgr, AssetResource::EmbededAssets_Titlemenu);
    load(Assets::mAssetsGlobal, AssetPackCatalogue::locale(GetParam()));
    LevelMgr::g_CashMoney = 1000000;
    LevelMgr::g_Diamond = 100000;
    // A player who owns a little of everything: the enchant rows and ranges show owned values.
    for (const auto& [kind, id] : std::vector<std::pair<int32_t, int32_t>>{
             {gachaMgr::car, 104}, {gachaMgr::driver, 203}, {gachaMgr::assist, 305}, {gachaMgr::pet, 409}})
      gachaMgr::itemGet(kind, id, 1);
    openGarage();
    openShop(0);
  }
  void TearDown() override {
    for (auto m : {Assets::mAssetPlayerStatMgr, Assets::mAssetPopupCarMgr}) {
      m->dispose();
      m->purge();
    }
    gachaOpenWindow::g_curGachaOpenWindow.reset();
    ShopTest::TearDown();
  }

  // Every item with a catalogue record that a panel shows rows for, in id order.
  static std::vector<int32_t> items() {
    std::vector<int32_t> out;
    for (const auto& [id, record] : StageMgr::dic_itemInfo)
      if (id > 0) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }

  // What a window shows of the panel: its clip on the stage.
  static Box shownBy(const engine::Sprite& clip) {
    return testsupport::boxOf(clip.getTransformationMatrix(nullptr).transformRect(*clip.clipRect()));
  }
  // The faults of the panel in its window; `window` is centred on the frame the board is drawn on.
  std::vector<std::string> rowFaults(engine::DisplayObject& window, itemExplainSlide& panel, const engine::Sprite& clip,
                                     const std::vector<engine::DisplayObject*>& pictures) {
    const auto board = testsupport::boardAt(*stage, shot, panel, window.x(), window.y() + 85);
    if (!board) return {"no board under the panel"};
    std::vector<Box> clear;
    for (auto* p : pictures)
      if (p)
        if (const auto b = inkOf(*p)) clear.push_back(*b);
    return testsupport::panelRowFaults(*stage, shot, panel, *board, shownBy(clip), clear);
  }

  // The mean colour of a number's fill, as drawn: its brighter pixels.
  std::array<double, 3> fillOf(engine::TextField& number) {
    const std::vector<uint32_t> with = testsupport::drawn(*stage, shot);
    number.setVisible(false);
    const std::vector<uint32_t> without = testsupport::drawn(*stage, shot);
    number.setVisible(true);
    std::array<double, 3> sum{};
    int n = 0;
    for (size_t i = 0; i < with.size(); ++i) {
      if (with[i] == without[i]) continue;
      const int r = (with[i] >> 16) & 0xff, g = (with[i] >> 8) & 0xff, b = with[i] & 0xff;
      if (std::max({r, g, b}) < 200) continue;
      sum[0] += r, sum[1] += g, sum[2] += b, ++n;
    }
    if (n > 0)
      for (double& c : sum) c /= n;
    return sum;
  }

  // How the values of one panel read.
  std::vector<std::string> valueFaults(itemExplainSlide& panel) {
    std::vector<std::string> faults;
    struct Number {
      std::string row;
      engine::TextField* text;
      Box ink;
    };
    std::vector<Number> all, firsts, singles;
    const bool subWeapon = gachaMgr::getItemType(panel.m_itemID) == gachaMgr::subWeapon;
    for (const auto& row : panel.rows) {
      if (row.parts.empty()) continue;
      const auto label = inkOf(*row.parts.front());
      if (!label) continue;
      std::vector<Number> numbers;
      std::vector<std::pair<engine::DisplayObject*, Box>> marks;
      for (size_t i = 1; i < row.parts.size(); ++i) {
        const auto ink = inkOf(*row.parts[i]);
        if (!ink) continue;
        if (auto* t = dynamic_cast<engine::TextField*>(row.parts[i]))
          numbers.push_back({row.label, t, *ink});
        else
          marks.emplace_back(row.parts[i], *ink);
      }
      if (numbers.empty()) continue;
      Box value = numbers.front().ink;
      for (const auto& n : numbers) value = value.joined(n.ink);
      // on its words' line: within a few pixels (a sub-weapon's value is given 2 px below its words)
      if (std::abs(value.cy() - label->cy()) > 4)
        faults.push_back(row.label + ": the value " + describe(value) + " stands off its label's line " +
                         describe(*label));
      if (value.x0 < label->x1 + 2)
        faults.push_back(row.label + ": the value " + describe(value) + " touches its words " + describe(*label));
      all.insert(all.end(), numbers.begin(), numbers.end());
      firsts.push_back(numbers.front());
      if (numbers.size() == 1) singles.push_back(numbers.front());
      // a range reads low, tilde, high; a rate whole, point, decimal: the mark between its numbers,
      // apart from both, on their line (the tilde) or at their foot (the point)
      for (const auto& [mark, ink] : marks) {
        if (numbers.size() != 2 || mark->textureName() == "plus") continue;
        const Box& low = numbers[0].ink;
        const Box& high = numbers[1].ink;
        const bool point = mark->textureName() == "statdot";
        if (ink.x0 < low.x1 + 1 || ink.x1 > high.x0 - 1)
          faults.push_back(row.label + ": the mark [" + mark->textureName() + "] " + describe(ink) +
                           " is not between " + describe(low) + " and " + describe(high));
        if (point && std::abs(ink.y1 - value.y1) > 2.5f)
          faults.push_back(row.label + ": the point " + describe(ink) + " is not at the digits' foot " +
                           describe(value));
        if (point && (ink.x0 > low.x1 + 5 || ink.x1 < high.x0 - 5))
          faults.push_back(row.label + ": the point " + describe(ink) + " stands apart from its digits");
        if (!point && (std::abs(ink.cy() - value.cy()) > 2.5f || ink.width() < 9 || ink.height() < 3))
          faults.push_back(row.label + ": the tilde " + describe(ink) + " does not read between " + describe(value));
      }
    }
    // Digits as tall and of one colour in every number; the first of each row in one column.
    const auto digitHeight = [](const Number& n) {
      return n.text->text().find_first_not_of("0123456789") == std::string::npos ? n.ink.height() : -1.0f;
    };
    float height = -1;
    std::array<double, 3> colour{};
    for (const auto& n : all) {
      const float h = digitHeight(n);
      if (h < 0) continue;
      if (height < 0) {
        height = h;
        colour = fillOf(*n.text);
        continue;
      }
      if (std::abs(h - height) > 1.01f)
        faults.push_back(n.row + ": \"" + n.text->text() + "\" is " + std::to_string(h) + " px tall, another " +
                         std::to_string(height));
      const auto c = fillOf(*n.text);
      for (int i = 0; i < 3; ++i)
        if (std::abs(c[static_cast<size_t>(i)] - colour[static_cast<size_t>(i)]) > 40) {
          faults.push_back(n.row + ": \"" + n.text->text() + "\" is drawn in another colour");
          break;
        }
    }
    if (subWeapon) {
      // right-aligned in their boxes: the single values end on one line
      for (const auto& n : singles)
        if (std::abs(n.ink.x1 - singles.front().ink.x1) > 2)
          faults.push_back(n.row + ": \"" + n.text->text() + "\" ends at " + std::to_string(n.ink.x1) +
                           ", another value at " + std::to_string(singles.front().ink.x1));
    } else {
      for (const auto& n : firsts)
        if (std::abs(n.ink.cx() - firsts.front().ink.cx()) > 3)
          faults.push_back(n.row + ": \"" + n.text->text() + "\" stands at x " + std::to_string(n.ink.cx()) +
                           ", the column at " + std::to_string(firsts.front().ink.cx()));
    }
    return faults;
  }

  // The item's prize pop-up over the shop: every row whole, the values alike.
  void checkPrize(int32_t id) {
    SCOPED_TRACE(id);
    auto& host = *shop->shopItemList->row(shop->shopItemList->vec_ShopList.front());
    const int32_t kind = gachaMgr::getItemType(id);
    host.popWindowRewardGacha(kind == 0 ? gachaMgr::coin : kind, id, 1);
    frames(3);
    auto prize = host.m_popWindowRewardGacha;
    ASSERT_TRUE(prize && prize->m_layoutSilde && prize->tSp);
    for (int i = 0; i < 10 && id >= 100 && id <= 111 && !prize->m_pBasiCar; ++i) frames(1);
    if (const char* dir = std::getenv("FW_PANEL_SHOTS")) {
      testsupport::drawn(*stage, shot);
      shot.savePng(std::string(dir) + "/" + GetParam() + "-" + std::to_string(id) + ".png");
    }
    for (const auto& fault : rowFaults(*prize, *prize->m_layoutSilde, *prize->tSp,
                                       {prize->img_item.get(), prize->m_pBasiCar.get(), prize->text_count.get()}))
      ADD_FAILURE() << GetParam() << " prize pop-up of item " << id << ": " << fault;
    for (const auto& fault : valueFaults(*prize->m_layoutSilde))
      ADD_FAILURE() << GetParam() << " panel of item " << id << ": " << fault;
    prize->bt_closeTrigger();
  }

  engine::OffscreenBackend shot{320, 568, 1};
};

TEST_P(StatPanel, EveryRowOfEveryItemShowsWholeInThePurchaseWindow) {
  auto& window = *shop->checkBuyWindow;
  for (const int32_t id : items()) {
    SCOPED_TRACE(id);
    shop->onBuyWindow(id);
    frames(3);
    ASSERT_TRUE(window.itemExplainPanel && window.itemExplainClip);
    if (const char* dir = std::getenv("FW_PANEL_SHOTS")) {
      testsupport::drawn(*stage, shot);
      shot.savePng(std::string(dir) + "/buy-" + GetParam() + "-" + std::to_string(id) + ".png");
    }
    for (const auto& fault : rowFaults(
             window, *window.itemExplainPanel, *window.itemExplainClip,
             {window.img_item.get(), window.m_pBasiCar.get(), window.img_amountMark.get(), window.text_amount.get()}))
      ADD_FAILURE() << GetParam() << " purchase window of item " << id << ": " << fault;
    window.button_cashCancelTrigger();
  }
}

TEST_P(StatPanel, EveryRowOfEveryItemShowsWholeInThePrizePopUpAndReadsAlike) {
  for (const int32_t id : items()) checkPrize(id);
}

TEST_P(StatPanel, TheWidestRangesReadWhole) {
  // The pet raised as far as it goes: its upper bound has two digits; a sub-weapon at its last
  // enchant, with a gun row after its grenade row.
  for (int i = 0; i < PatStatMgr::MAX_PET_LEVEL + 1; ++i) PatStatMgr::addPet(409);
  ASSERT_GE(Pat::m_arrBuffCoinMax[static_cast<size_t>(PatStatMgr::getPetEnchantNum(409))] + 3 - 1, 10);
  SubWeaponMgr::putInvenSubWeapon(5009);
  SubWeaponMgr::setEnchant(5009, static_cast<int32_t>(SubWeaponMgr::g_arrAddMaxGranade.size()) - 1);
  StageMgr::dic_itemInfo.at(5009).subgunPower = 6;
  for (const int32_t id : {409, 5009}) checkPrize(id);
}

INSTANTIATE_TEST_SUITE_P(Locales, StatPanel, ::testing::Values("en-US", "ko-KR"));

}  // namespace
}  // namespace fw
