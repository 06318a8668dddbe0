// The real executable, headless, from a fresh profile: a new player's starting car empties the first
// bank in two clears, so stage 1 opens on the map after the second; each clear is started as the map's
// launch starts it (the haul taken from the bank) and booked as the run's end books it.
#include <regex>

#include "ScriptedRun.h"

namespace e2etest {
namespace {

class FirstBanks : public ScriptedRun {
 protected:
  FirstBanks() : ScriptedRun("fw_e2e_first_banks") {}

  // The banks' coins left after each booked run of stage 0, in order.
  std::vector<int> bookedBanks() const {
    std::vector<int> banks;
    const std::regex booked("SaveGameOver stage, 0, stars, [0-9]+, bank, ([0-9]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), booked); it != std::sregex_iterator(); ++it)
      banks.push_back(std::stoi((*it)[1]));
    return banks;
  }
  // A number of the stored profile, -1 when it is not stored.
  int storedInt(const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const int value = engine::LocalStore::open("localsavefennow").getInt(key).value_or(-1);
    engine::LocalStore::closeAll();
    return value;
  }
};

TEST_F(FirstBanks, ANewPlayerOpensStageOneAfterTwoClearsOfStageZero) {
  // The seed folder stays empty: no account, no profile, the starting car.
  ASSERT_EQ(run({"40 harness startrun 0", "120 harness clear", "300 harness startrun 0", "380 harness clear"}, 500), 0)
      << log;
  const std::vector<int> banks = bookedBanks();
  ASSERT_EQ(banks.size(), 2u) << log;
  EXPECT_GT(banks[0], 0) << "the first clear leaves coins in the bank";
  EXPECT_EQ(banks[1], 0) << "the second clear empties it";
  EXPECT_EQ(storedInt("g_LastMonCreateLevel"), 1) << "stage 1 is open";
  EXPECT_EQ(storedInt("g_CurStageIdx"), 1) << "and the map's next launch is stage 1";
}

}  // namespace
}  // namespace e2etest
