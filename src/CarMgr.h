// The garage roster of cars, the current car, the shared car record and the car's enchant bonuses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "EmbeddedTables.h"

namespace fw {

class Car1;
class CommonChar;

class CarMgr {
 public:
  CarMgr() = delete;

  static constexpr int32_t MAX_CAR_CNT = 15;
  static constexpr int32_t MAX_ITEM_ENCHANT_LV = 9;
  static constexpr int32_t ENCHANT_HP_UP = 6;
  static constexpr int32_t carMoveDistance = 320;

  static inline std::vector<std::shared_ptr<Car1>> vecCars;
  static inline std::shared_ptr<Car1> curSelectCar;
  static inline int32_t curCarIndex = 0;
  static inline int32_t g_curCarID = 100;
  static inline int32_t g_oldCarID = 0;
  static inline std::shared_ptr<CommonChar> curCommonCarData;
  static inline int32_t g_protectCnt = 0;
  static inline int32_t curCarLevelExp = 0;
  // The embedded upgrade price table; start-up feeds its prices to setCarsItemPrice.
  static constexpr std::string_view itemprice = EmbeddedTables::itemprice;

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  static void init();
  static int32_t getCurCarIndex();
  static int32_t getMyMaxCarCnt();
  static int32_t getCurCarCnt();
  static bool setMyNewCar(int32_t carID);
  static int32_t findCarIdEnchant(int32_t id);
  static int32_t findCarIdx(int32_t id);
  static int32_t getCarCoinLoadage(int32_t id);
  static int32_t getAllCarHPSum();
  static int32_t getAllCarLv();
  static int32_t getCurPistolCritical();
  static int32_t getCurMachineCritical();
  static int32_t getCurShotgunCritical();
  static int32_t getCurGranadeCritical();
  static int32_t getCurMakeCoinAttack();
  static int32_t getGranadeItemBoxUp();
  static int32_t getShotgunItemBoxUp();
  static int32_t getMachineItemBoxUp();
  static int32_t getCurGranadeMaxUp();
  static int32_t getAllSkillStatCnt();
  static int32_t getGunSkillStat(int32_t gunID);
  static std::shared_ptr<Car1> getCarMv(int32_t val);
  static int32_t initCarLevelExp();
  static void setCarsItemPrice(int32_t carindex, int32_t itemKind, int32_t itemPrice);
  static void setNormalCarVisible(bool val);
  static void setBrokenCarVisible(bool val);
  static void setDarkCarVisible(bool val);

  // A car without money bag and taxi sign: models 2, 3, 7 and 10, or any car with a pet on it.
  static bool isBaglessCar();
  // The three looks of a car and what one look switch shows of the current car: model 7 keeps its
  // money bag in the normal look.
  enum class Look { Normal, Broken, Dark };
  struct LookVisibility {
    bool body = false;      // bonnet, interior, headlights (and the tunnel tyres in the dark look)
    bool moneyBag = false;  // the look's money bag
    bool taxi = false;      // the look's taxi sign
    bool operator==(const LookVisibility&) const = default;
  };
  static LookVisibility lookVisibility(Look look, bool val);

 private:
  static int32_t curEnchant();
};

}  // namespace fw
