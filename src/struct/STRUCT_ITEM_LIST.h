// One entry of the item catalogue: prices, stat and skill bonuses, and the picture names of an item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct STRUCT_ITEM_LIST {
  // Texts are kept as UTF-16LE bytes (two per code unit, no terminator), as the art names travel.
  using Utf16Buffer = std::vector<uint8_t>;

  int32_t itemID = 0;
  int32_t idx = 0;
  Utf16Buffer name;
  Utf16Buffer statImg;
  Utf16Buffer invenImg;
  Utf16Buffer upgradeImg;
  int32_t itemClass = 0;
  int32_t coinUp = 0;
  int32_t keyUp = 0;
  int32_t infoLine = 0;
  int32_t energyUp = 0;
  int32_t granadePowerUp = 0;
  int32_t machinegunPowerUp = 0;
  int32_t shotgunPowerUp = 0;
  int32_t pistolPowerUp = 0;
  int32_t bulletPowerUp = 0;
  int32_t coinGetPlus = 0;
  int32_t expGetPlus = 0;
  int32_t redHpBulletPowerUp = 0;
  int32_t makeCoinAttack = 0;
  int32_t counterGranadeAttackState = 0;
  int32_t coinGetEasySkill = 0;
  int32_t enchantHp = 0;
  int32_t enchantGranadePower = 0;
  int32_t enchantAddExp = 0;
  int32_t enchantShotgunSpeed = 0;
  int32_t enchantMachinegunSpeed = 0;
  int32_t enchantPistolSpeed = 0;
  int32_t protectCnt = 0;
  int32_t criticalPer = 0;
  int32_t damagePerSec = 0;
  int32_t bulletSpeedSkill = 0;
  int32_t c4easyDestroy = 0;
  int32_t carSpeed = 0;
  int32_t price = 0;
  Utf16Buffer cash = utf16("0");
  int32_t diamondprice = 0;
  int32_t friendInvited = 0;
  int32_t stageUnlock = 0;
  int32_t coinLoadage = 0;
  int32_t pistolCritical = 0;
  int32_t machineCritical = 0;
  int32_t shotgunCritical = 0;
  int32_t granadeitemboxUp = 0;
  int32_t machineitemboxUp = 0;
  int32_t shotgunitemboxUp = 0;
  int32_t granadeCritical = 0;
  int32_t granadeMaxUp = 0;
  int32_t granadeHaveStarting = 0;
  int32_t subgunPower = 0;
  int32_t subgunSpeed = 0;
  int32_t subgunEnchantPower = 0;
  int32_t subgunEnchantSpeed = 0;
  int32_t subgunChargeTime = 0;
  int32_t subLeft = 0;
  int32_t subRight = 0;
  int32_t nodieTimeIncrease = 0;
  Utf16Buffer itemExplain;

  // The whole buffer decoded to UTF-8 (an odd trailing byte is dropped).
  static std::string text(const Utf16Buffer& buffer);
  // UTF-8 text encoded as a buffer of the kind above.
  static Utf16Buffer utf16(std::string_view utf8);
};

}  // namespace fw
