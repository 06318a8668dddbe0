#include "support/GameStateReset.h"

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/LoginMgr.h"

namespace fw::test {

void resetAllGameState() {
  Assets::resetState();
  LevelMgr::resetState();
  CarMgr::resetState();
  StageMgr::resetState();
  gachaMgr::resetState();
  DriverStatMgr::resetState();
  PatStatMgr::resetState();
  SubWeaponMgr::resetState();
  AchievementMgr::resetState();
  FriendListMgr::resetState();
  LocalSaveMgr::resetState();
  // Fields of screens and run objects that the managers read and the profile keeps.
  EventPopUpWindow::g_EventPopupState1 = false;
  EventPopUpWindow::g_EventPopupState2 = false;
  EventPopUpWindow::g_EventPopupState3 = false;
  InviteWindow::g_curInviteCheckCnt = 0;
  LoginMgr::loginProcessLevel = 0;
  Pat::g_patBuffDamage = 0;
  SubWeapon::g_pCurLeftWeapon = nullptr;
  SubWeapon::g_pCurRightWeapon = nullptr;
}

}  // namespace fw::test
