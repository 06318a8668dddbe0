// Every local store of the game: names, keys and layouts, the profile save and load, the offline
// car-key credit, the daily login streak and the wipe of the account stores.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreValue.h"

namespace engine {
class LocalStore;
}  // namespace engine

namespace fw {

class LocalSaveMgr {
 public:
  LocalSaveMgr() = delete;

  // ---- Store names ----
  static inline const std::string saveName = "localsavefennow";
  static inline const std::string saveKeyDataName = "localsaveKey";
  static inline const std::string curDateSaveName = "curDate";
  static inline const std::string soundSaveName = "soundMute";
  static inline const std::string localeName = "locale";
  static inline const std::string infiniteMyRank = "saveInfiniteMyRank";
  static inline const std::string wantedInfoName = "wantedInfo";
  static inline const std::string eventPopupName = "savePopUp";
  static inline const std::string provisionSave = "provision";
  static inline const std::string appTrack = "appTrack";
  static inline const std::string g_saveChangeGuestName = "saveChangeGuest";
  static inline const std::string saveQIDName = "saveQID";
  static inline const std::string dataInitName = "datainit";

  // ---- Fields mirrored by small stores ----
  static inline int32_t provisionState = 0;  // 1 once the terms were accepted
  static inline int32_t dataInitVersion = 0;
  static inline int32_t g_exist = 0;  // install attribution: 0 new install, 1 existing user, 2 first install seen
  static inline int32_t g_saveCarState = 0;
  static inline int32_t g_savePatState = 0;
  static inline int32_t g_saveDriverState = 0;
  static inline int32_t g_saveAssistState = 0;
  static inline int32_t g_savePlayDataState = 0;
  static inline int32_t g_saveItemState = 0;
  // The last profile or key-time save, and the last offline key credit.
  static inline engine::StoreDate saveDateTime{};
  static inline engine::StoreDate startDateTime{};
  // Set by the profile load, cleared by the wipe.
  static inline bool profileRead = false;

  // ---- Profile ("localsavefennow") ----
  // False when the disk refused the save: the profile stays pending and is tried again.
  static bool saveAllData();
  static void loadAllData();
  static void saveFirstLogin();
  static void loadFirstLogin();
  static int32_t getDataSize();
  static void saveChargeBankLoadage();
  static void loadChargeBankLoadage();

  // ---- Car keys ("localsaveKey") ----
  static void saveKeyData();
  static void saveKeyTime();
  // The countdown saves itself only at each 20th second: the end of the game saves it as it
  // stands, so the next start never shows more time left than this one did. Only once the
  // profile it belongs to has been read: never the start-up default over a stored countdown, never
  // into the stores a wipe emptied.
  static void saveKeyTimeAtExit();
  static void loadKeyData();
  // Credits the time away since the key store's last save: the countdown gains the seconds away
  // and one key is charged per 5 whole minutes away, at most 5, while slots are free.
  static void loadKeyTime();
  // Charges one car key into the first free slot (or as an extra key when all five are full) and
  // saves the key store. The bottom bar's key charge and every key grant run this rule.
  static void chargeGameTicket();

  // ---- Account identity ("saveQID") ----
  static void saveQID();
  static void loadQID();

  // ---- Login streak ("curDate") ----
  static void loadCurDate();
  static void saveCurDate();

  // ---- Settings and one-time flags ----
  static void saveSoundMute();
  static void loadSoundMute();
  static void loadLocale();
  static void saveLocale();
  static void saveInfiniteMyRank();
  static void loadInfiniteMyRank();
  static void saveWantedInfo();
  static void loadWantedInfo();
  static void savePopup();
  static void loadPopup();
  static void saveProvision();
  static void loadProvision();
  static void saveAppTrack();
  static void loadAppTrack();
  static void saveDataInitVersion();
  static void loadDataInitVersion();
  static void saveChangeGuest();
  static void loadChangeGuest();

  // Empties the account-bound stores (the login token's among them); settings, attribution state,
  // the data-init flag and the upload flags survive. Fields in memory keep their values.
  static void allClear();
  // The stores allClear empties, in its order.
  static const std::vector<std::string>& clearedStores();

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  static engine::StoreDate now();

  // ---- The keys of each store and the fields they hold ----
  // One saved key: the value its save writes from the live fields (nothing: the key is removed)
  // and how its load puts a stored value back (absent or of the wrong type: the field keeps its
  // value, unless the key gives a default). A key without a load is written and never read back.
  struct SavedKey {
    std::string_view key;
    std::function<std::optional<engine::StoreValue>()> save;
    std::function<void(const engine::LocalStore&, std::string_view key)> load;
    // A loading step that follows this key (another store read at that point of the load).
    std::function<void()> thenLoad;
  };
  // The keys one save of a store writes, in writing order; its load reads them in the same order.
  struct StoreKeys {
    std::string store;
    std::string_view save;  // the save that writes them
    const std::vector<SavedKey>* keys;
  };
  static const std::vector<StoreKeys>& savedKeys();
};

}  // namespace fw
