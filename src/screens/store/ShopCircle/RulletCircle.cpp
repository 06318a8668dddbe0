/*
 * Fills a prize wheel of eight slots, turns the angle it stops at into a slot and pays that slot's
 * item. m_RulletNumber picks the rules: 0 to 3 draw cars, main drivers, assistants or pets, 4 and
 * 6 are upgrade wheels, and 5 is the bonus wheel after a run. build() passes candidateList through
 * shuffle and slotsFrom, and reset() then copies the ids to resultItemNumber, which both the angle
 * lookup and the payout read. Rewards go through gachaMgr or the car's stats, while the owning
 * shopCircle, held weakly, shows the result.
 */
#include "screens/store/ShopCircle/RulletCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/UpgradeShop.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

using P = ProtocolOnResult;

// The ids of a crew list whose grade is above C, each `times` times in a row; the list's first
// entry (the starting crew member) stays off the wheel.
void appendDraws(std::vector<int32_t>& list, const std::vector<int32_t>& ids, int32_t starter, int times) {
  for (const int32_t id : ids) {
    if (id == starter) continue;
    // Ids without an item record are left out, as are those of class 1. Three remaining ids at
    // four times each make twelve entries, of which the shuffle decides the eight that reach the
    // wheel.
    const auto it = StageMgr::dic_itemInfo.find(id);
    if (it == StageMgr::dic_itemInfo.end() || it->second.itemClass == 1) continue;
    for (int i = 0; i < times; ++i) list.push_back(id);
  }
}

// Whether the player holds the item, by the lookup of the draw wheel's kind.
bool owned(int32_t kind, int32_t id) {
  // Each lookup answers -1 for an item the player lacks. The default case serves pets; slotsFrom
  // asks for kinds 0 to 3.
  switch (kind) {
    case 0:
      return CarMgr::findCarIdx(id) != -1;
    case 1:
      return DriverStatMgr::getMainDriverEnchantNum(id) != -1;
    case 2:
      return DriverStatMgr::getAssistDriverEnchantNum(id) != -1;
    default:
      return PatStatMgr::getPetEnchantNum(id) != -1;
  }
}

int32_t coinUpOf(int32_t id) {
  const auto it = StageMgr::dic_itemInfo.find(id);
  return it == StageMgr::dic_itemInfo.end() ? 0 : it->second.coinUp;
}

void queue(int32_t protocolNum, SocketData data = nullptr) {
  // Without a socket manager the message is dropped, and the payout around it still goes through.
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(protocolNum, std::move(data));
}

}  // namespace

RulletCircle::RulletCircle(int32_t _rulletNum, const std::shared_ptr<shopCircle>& _tshopCircle)
    : m_RulletNumber(_rulletNum), _shopCircle(_tshopCircle) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &RulletCircle::onAddedToStage);
}

void RulletCircle::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &RulletCircle::onAddedToStage);
  if (!built_) build();
}

// Returns the entries before shuffling, which may be fewer or more than eight: shuffle pads a
// short list, and slotsFrom cuts a long one. For kind 5 the call also uses up the pending diamond
// count, so it should run once per wheel.
std::vector<int32_t> RulletCircle::candidateList(int32_t kind, int32_t itemId) {
  std::vector<int32_t> list;
  const int32_t e = gachaMgr::getEnchatVal(itemId);
  switch (kind) {
    case 0:
      // Nine entries for eight slots, with 103 in twice, so one entry is left over after the
      // shuffle.
      list = {101, 102, 109, 110, 103, 104, 108, 103, 112};
      break;
    case 1:
      appendDraws(list, StageMgr::vec_DriverItemID, 200, 4);
      break;
    case 2:
      appendDraws(list, StageMgr::vec_AssistItemID, 300, 3);
      break;
    case 3:
      appendDraws(list, StageMgr::vec_PetItemID, 400, 3);
      break;
    case 4:
    case 6: {
      // A gun at level L shows L consolations; an item at enchant number e shows e - 1.
      const int32_t consolations = kind == 4 ? e : e - 1;
      // Item first, then seven more places. At e = 3, kind 4 gives three consolations and five
      // copies of the item, kind 6 two and six. However high e is, the item keeps at least this
      // one slot and the consolation index stays below 7.
      list.push_back(itemId);
      for (int32_t j = 0; j < 7; ++j) list.push_back(j < consolations ? CONSOLATIONS[static_cast<size_t>(j)] : itemId);
      break;
    }
    case 5: {
      const int32_t stage = StageMgr::g_CurStageIdx;
      // A stage index out of range gives level 0, which earns none of the level-based entries
      // below.
      const int32_t L = stage >= 0 && stage < static_cast<int32_t>(StageMgr::g_arrStageLevel.size())
                            ? StageMgr::g_arrStageLevel[static_cast<size_t>(stage)]
                            : 0;
      // Each threshold passed adds one entry: L = 26 passes 14, 17, 20 and 25, giving four, which
      // with the four fixed ones below exactly fill the wheel.
      if (StageMgr::isInfiniteMode) {
        for (const int32_t waves : {14, 17, 20, 25, 30, 40})
          if (L > waves) list.push_back(20);
      } else {
        const int32_t cleared = StageMgr::g_ClearStageIdx;
        const auto& taken = StageMgr::g_stageGetDiamond;
        const bool untaken =
            cleared >= 0 && cleared < static_cast<int32_t>(taken.size()) && taken[static_cast<size_t>(cleared)] == 0;
        if (untaken)
          for (int32_t i = 0; i < LevelMgr::g_rewardGachaDiamondCnt; ++i) list.push_back(20);
        // At L = 11 this adds 11, 11 and 14. With the fixed 9, 8, 8, 8 and no diamonds that makes
        // seven entries; shuffle adds a 0 and slotsFrom turns it into an 8.
        if (L > 6) list.push_back(11);
        if (L > 8) list.push_back(11);
        if (L > 10) list.push_back(14);
        if (L > 12) list.push_back(15);
        if (L > 14) list.push_back(9);
      }
      if (StageMgr::isEventMode && StageMgr::isEventStage) list.push_back(90);
      list.insert(list.end(), {9, 8, 8, 8});
      // The count is spent here, in endless mode too, so it cannot carry over to the next bonus
      // wheel.
      LevelMgr::g_rewardGachaDiamondCnt = 0;
      break;
    }
    default:
      break;
  }
  return list;
}

// Pads with 0 up to the slot count before mixing, so slotsFrom can take a full wheel and the
// blanks land anywhere.
void RulletCircle::shuffle(std::vector<int32_t>& list) {
  while (list.size() < SLOT_CNT) list.push_back(0);
  auto& random = engine::Random::instance();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // The cap at n - 1 keeps the index inside the list even if the product reaches n.
    const auto r = std::min(n - 1, static_cast<size_t>(std::floor(random.next() * static_cast<double>(n))));
    std::swap(list[i], list[r]);
  }
}

// Takes the front of the shuffled list, then corrects it by kind. Kinds 4 and 6 keep their slots
// as they are.
std::vector<int32_t> RulletCircle::slotsFrom(int32_t kind, const std::vector<int32_t>& shuffled) {
  std::vector<int32_t> slots(shuffled.begin(), shuffled.begin() + std::min<size_t>(SLOT_CNT, shuffled.size()));
  if (kind == 5) {
    for (int32_t& id : slots)
      if (id == 0) id = 8;
  } else if (kind >= 0 && kind <= 3) {
    // Owned items give way to an item the player lacks, drawn anew for every slot.
    std::vector<int32_t> lacking;
    std::set<int32_t> seen;
    // Searches the whole shuffled list, so an item that missed the first eight places can still
    // replace an owned one. Each id enters once, so repeats in the list give no extra weight in
    // this second draw.
    for (const int32_t id : shuffled)
      if (seen.insert(id).second && !owned(kind, id)) lacking.push_back(id);
    for (int32_t& id : slots) {
      if (!owned(kind, id)) continue;
      // A player who holds every candidate gets id 13 on the car wheel and 12 on the other three.
      if (lacking.empty())
        id = kind == 0 ? 13 : 12;
      else
        id = lacking[static_cast<size_t>(engine::Random::instance().below(static_cast<int32_t>(lacking.size())))];
    }
  }
  return slots;
}

// Each slot spans 45 degrees: 100 / 45 is cut to 2, so 100 lands in slot 2. Slot 7 takes 315 and
// above, and also negative values and NaN, so the result is a valid index for every input.
int32_t RulletCircle::slotOf(double v) {
  if (v >= 0 && v < 315) return static_cast<int32_t>(v / 45.0);
  return 7;
}

void RulletCircle::build() {
  built_ = true;
  img_BgRotationCircle = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("가차아이템1 판"));
  Assets::setCenterImage(img_BgRotationCircle.get());
  addChild(img_BgRotationCircle);
  const auto wheel = _shopCircle.lock();
  // If the owning shopCircle is already gone, the wheel is built for item id 0.
  m_settingItemid = wheel ? wheel->m_itemId : 0;
  vecItemListIdx = candidateList(m_RulletNumber, m_settingItemid);
  shuffle(vecItemListIdx);
  m_RulletItem = slotsFrom(m_RulletNumber, vecItemListIdx);
  // One picture per slot in slot order, so m_GunItem[s] and m_RulletItem[s] belong together. An id
  // without an item record gets the coin picture.
  for (const int32_t id : m_RulletItem) {
    const auto it = StageMgr::dic_itemInfo.find(id);
    const std::string name =
        it == StageMgr::dic_itemInfo.end() ? std::string("store coin") : STRUCT_ITEM_LIST::text(it->second.upgradeImg);
    auto picture = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
    Assets::setCenterImage(picture.get());
    picture->setTouchable(false);
    addChild(picture);
    m_GunItem.push_back(picture);
  }
  // Needed for more than the layout: it fills resultItemNumber, from which prizes are paid.
  reset();
}

// Puts the pictures back in their places with the items already drawn; no new draw takes place.
void RulletCircle::reset() {
  if (m_GunItem.empty()) return;
  for (const auto& picture : m_GunItem) picture->setVisible(false);
  for (size_t s = 0; s < SLOT_CNT && s < m_GunItem.size(); ++s) {
    const auto& picture = m_GunItem[s];
    picture->setX(SLOT_PLACES[s][0]);
    picture->setY(SLOT_PLACES[s][1]);
    // The table holds degrees, while the display object takes radians.
    picture->setRotation(SLOT_PLACES[s][2] * std::numbers::pi_v<float> / 180.0f);
    picture->setVisible(true);
    resultItemNumber[s] = s < m_RulletItem.size() ? m_RulletItem[s] : 0;
  }
}

int32_t RulletCircle::getRulletItemNumber(double temp) const {
  // Written as a negated range test so that NaN also yields 0. An angle of exactly 360 passes and
  // falls in slot 7.
  if (!(temp >= 0 && temp <= 360)) return 0;
  return resultItemNumber[static_cast<size_t>(slotOf(temp))];
}

void RulletCircle::onResult(double temp) { pay(slotOf(temp)); }

// Grants the slot's item first and then asks for the pop-up. With the shopCircle gone the reward
// is still granted, just without a pop-up.
void RulletCircle::pay(int32_t slot) {
  int32_t id = resultItemNumber[static_cast<size_t>(slot)];
  // An empty slot pays item 1, so the type and amount lookups below never see id 0.
  if (id == 0) id = 1;
  const int32_t k = gachaMgr::getItemType(id);
  const int32_t c = coinUpOf(id);
  const auto wheel = _shopCircle.lock();
  auto popUp = [&](int32_t type, int32_t count, int32_t setting) {
    if (wheel) wheel->popUpResultWindow(id, type, count, setting);
  };
  // An upgrade wheel's slot other than a gun: one diamond, or the raise of the slot's item (the
  // wheel's item by one enchant, a coin item by its amount).
  auto payUpgradeSlot = [&] {
    if (k == gachaMgr::diamond) {
      gachaMgr::itemGet(k, id, 1);
      popUp(k, 1, m_settingItemid);
    } else {
      gachaMgr::itemEnchantUp(k, id, c);
      popUp(k, c, m_settingItemid);
    }
  };
  switch (m_RulletNumber) {
    case 0:
      // Draw wheels pass a fixed count, 50000 here and 20000 for kinds 1 to 3, in place of the
      // item's own coinUp amount.
      gachaMgr::itemGet(k, id, 50000);
      popUp(k, 50000, 0);
      break;
    case 1:
    case 2:
    case 3:
      gachaMgr::itemGet(k, id, 20000);
      popUp(k, 20000, 0);
      break;
    case 4: {
      CommonChar* common = CarMgr::curCommonCarData.get();
      // These four ids raise a stat of the current common car directly, bypassing gachaMgr. With
      // no such car loaded, the stat step is skipped.
      if (id >= 5000 && id <= 5003) {
        if (common) {
          if (id == 5000) common->addPistoalGunStat(1);
          if (id == 5001) common->addGranadeStat(1);
          if (id == 5002) common->addShotGunStat(1);
          if (id == 5003) common->addMachineGunStat(1);
        }
        popUp(gachaMgr::gun, 10, m_settingItemid);
      } else {
        payUpgradeSlot();
      }
      // Saved after the stats change, so the local save includes the prize, and before the server
      // message is queued. Kind 6 saves locally too but queues nothing.
      LocalSaveMgr::saveAllData();
      queue(P::PN_ApplicationBroker_SaveItem);
      break;
    }
    case 5:
      if (k == gachaMgr::diamond) {
        // The stage diamond of the last successful run is taken, also after an endless run.
        const int32_t stage = StageMgr::g_ClearStageIdx;
        StageMgr::g_lastDiamondBankGetDate = engine::Clock::instance().wallTime();
        // Marking the stage makes candidateList leave the diamonds out the next time this stage is
        // cleared. The range check guards the write, since the index may name no stage.
        if (stage >= 0 && stage < static_cast<int32_t>(StageMgr::g_stageGetDiamond.size()))
          StageMgr::g_stageGetDiamond[static_cast<size_t>(stage)] = 1;
        else
          engine::Log::write("bonus wheel: stage " + std::to_string(stage) + " has no diamond entry");
        queue(P::PN_ApplicationBroker_StageRoulette, SocketData{{"stage", stage}, {"quantity", 1}});
        gachaMgr::itemGet(k, id, 1);
        popUp(k, 1, 0);
      } else if (k == gachaMgr::eventItem) {
        queue(P::PN_ApplicationBroker_EventResult, SocketData{{"eventType", P::EVENT_QobeloEvent}, {"eventResult", 2}});
        // The server's answer opens the prize's pop-up; the player may leave meanwhile.
        if (Assets::inUpgradeShop && Assets::inUpgradeShop->bt_exit) Assets::inUpgradeShop->bt_exit->setEnabled(true);
        gachaMgr::itemGet(k, id, 0);
      } else {
        gachaMgr::itemGet(k, id, c);
        popUp(k, c, 0);
      }
      break;
    case 6:
      payUpgradeSlot();
      LocalSaveMgr::saveAllData();
      break;
    default:
      break;
  }
}

// Drops the link to the shopCircle along with the pictures and lists. built_ stays true, so a
// destroyed wheel does not build itself again; a fresh one has to be made.
void RulletCircle::destroy() {
  _shopCircle.reset();
  if (img_BgRotationCircle) {
    img_BgRotationCircle->removeFromParent(true);
    img_BgRotationCircle = nullptr;
  }
  for (auto& picture : m_GunItem) picture->removeFromParent(true);
  m_GunItem.clear();
  vecItemListIdx.clear();
  m_RulletItem.clear();
}

}  // namespace fw
