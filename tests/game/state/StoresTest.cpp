// The tutorial state, the hint store and the token store of the player state.
#include "StateFixture.h"

namespace fw {
namespace {

// Checks that the tutorial state, hint counters and token pass correctly between LevelMgr's static
// fields and the LocalStore on disk. Tests put telltale values into the fields, load, and see
// which were overwritten. Missing data is treated differently: tutorial state and token fall back
// to defaults, while an empty hint store changes nothing. Stores outlive a test within the same
// process, so they are emptied during set-up.
class StoresTest : public StateTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first because it chooses the data directory in which the stores
    // are opened.
    StateTest::SetUp();
    for (const char* name : {"fennowhirlSaveData5", "tutorialData", "saveToken", "schoolfrienddata"})
      engine::LocalStore::open(name).clear();
  }
};

TEST_F(StoresTest, FirstStartWithoutStores) {
  // These values differ from the defaults, so the checks can tell a field that was reset from one
  // that was left alone.
  LevelMgr::m_tutorialClearState = 1;
  LevelMgr::saveGachaTutorialState = 2;
  LevelMgr::g_tokenString = "abc";
  LevelMgr::tutorialInit();
  LevelMgr::loadLocalData();
  LevelMgr::loadToken();
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 0);
  EXPECT_EQ(LevelMgr::saveGachaTutorialState, 2);  // an empty store leaves the hints alone
  EXPECT_EQ(LevelMgr::g_tokenString, "null");
}

TEST_F(StoresTest, TutorialStateAgainAfterItsStoreWasCleared) {
  auto store = engine::LocalStore::open("fennowhirlSaveData5");
  store.setInt("tutorialState", 1);
  store.flush();
  LevelMgr::tutorialInit();
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 1);
  store.clear();
  LevelMgr::tutorialInit();
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 0);
}

TEST_F(StoresTest, HintsRoundTripAndAMissingKeyReadsZero) {
  LevelMgr::saveC4BombTutorialCnt = 2;
  LevelMgr::saveTurnelTutorialState = 1;
  LevelMgr::g_angryPower = 5;
  LevelMgr::saveDieTutorialState = 1;
  LevelMgr::saveGachaTutorialState = 0;
  LevelMgr::saveLocalData();
  auto store = engine::LocalStore::open("tutorialData");
  store.remove("angryPower");  // written before the rage value existed
  store.flush();
  // None of the saved values is 9, so a field that still holds 9 was not loaded.
  LevelMgr::saveC4BombTutorialCnt = LevelMgr::saveTurnelTutorialState = LevelMgr::saveDieTutorialState = 9;
  LevelMgr::saveGachaTutorialState = LevelMgr::g_angryPower = 9;
  // Set after the save, so only the load can turn it back to false.
  LevelMgr::saveJailCarScript = true;
  LevelMgr::loadLocalData();
  EXPECT_EQ(LevelMgr::saveC4BombTutorialCnt, 2);
  EXPECT_EQ(LevelMgr::saveTurnelTutorialState, 1);
  EXPECT_EQ(LevelMgr::saveDieTutorialState, 1);
  EXPECT_EQ(LevelMgr::saveGachaTutorialState, 0);
  EXPECT_EQ(LevelMgr::g_angryPower, 0);
  EXPECT_FALSE(LevelMgr::saveJailCarScript);
}

TEST_F(StoresTest, TokenSurvivesARestart) {
  LevelMgr::g_tokenString = "tok-123";
  LevelMgr::saveToken();
  engine::LocalStore::closeAll();  // a new start reads the database again
  LevelMgr::g_tokenString = "null";
  LevelMgr::loadToken();
  EXPECT_EQ(LevelMgr::g_tokenString, "tok-123");
}

}  // namespace
}  // namespace fw
