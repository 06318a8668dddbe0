// The program-wide registry: live screens and managers, account and event flags, geometry, clocks and sounds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "BuildSettings.h"
#include "EmbeddedTables.h"
#include "engine/store/StoreValue.h"
#include "engine/util/Clock.h"

namespace engine {
class AssetManager;
class DisplayObject;
class Image;
class TextField;
class Texture;
class BitmapFont;
class Juggler;
class Sound;
class SoundChannel;
class Sprite;
class Stage;
}  // namespace engine

namespace fw {

class Game;
class InGame;
class UIScreen;
class tutorialScreen;
class LoadingInfo;
class MainMenu;
class Store;
class MapScreen;
class Shop;
class UpgradeShop;
class gachaShop;
class CashWindowScreen;
class MailboxWindow;
class EventPopUpWindow;
class InviteWindow;
class InvitePopWindow;
class SocketMgr;
class InAppPurchasesAndroidMgr;
class MonsterMgr;

class Assets {
 public:
  Assets() = delete;

  // Screen and manager pointers. Shared pointers: a pointer that nothing clears keeps its
  // screen alive after destroy() instead of dangling. Each is declared through this one list, so
  // that the registry's reset (and with it the release at exit) clears every one of them.
  // mStarling is the display framework's instance, stopped on deactivation and started on activation.
#define FW_REGISTRY_POINTERS(X)                    \
  X(Game, myGame)                                  \
  X(InGame, inGame)                                \
  X(UIScreen, inScreenUI)                          \
  X(tutorialScreen, inTutorial)                    \
  X(LoadingInfo, loadingInfo)                      \
  X(MainMenu, inScreenMainMenu)                    \
  X(Store, inStore)                                \
  X(MapScreen, inMap)                              \
  X(Shop, inShop)                                  \
  X(UpgradeShop, inUpgradeShop)                    \
  X(gachaShop, inGachaShop)                        \
  X(CashWindowScreen, inCashWindow)                \
  X(MailboxWindow, inMailWindow)                   \
  X(EventPopUpWindow, inEventPopUpWindow)          \
  X(InviteWindow, inInviteWindow)                  \
  X(InvitePopWindow, inInvitePopWindow)            \
  X(SocketMgr, g_pSocketMgr)                       \
  X(InAppPurchasesAndroidMgr, g_inAppPurchasesMgr) \
  X(MonsterMgr, MonMgr)                            \
  X(engine::Sprite, layerFrontGround)              \
  X(engine::Sprite, layerBackGround)               \
  X(engine::Stage, mStarling)
#define FW_DECLARE_REGISTRY_POINTER(Type, name) static inline std::shared_ptr<Type> name;
  FW_REGISTRY_POINTERS(FW_DECLARE_REGISTRY_POINTER)
#undef FW_DECLARE_REGISTRY_POINTER

  // The screen in front: 0 start-up, 1 title, 2 run, 3 garage, 4 stage map, 5 shop, 6 roulette.
  static inline int32_t curScreen = 0;

  // Account and login state.
  static inline std::string QID = "null";
  static inline bool isFisrtLogin = true;
  static inline int32_t g_loginPlatform = 0;
  static inline std::string DeviceToken;
  static inline bool g_isloginState = false;
  static inline bool g_unregistAccount = false;
  static inline bool g_noneFacebookIdChange = false;
  static inline std::string paymentRecipt;
  static inline bool oneSendrequestRank = false;
  static inline int32_t g_upLoadSchoolList = 0;
  static inline int32_t g_upLoadFriendList = 0;

  // Event and notice flags.
  static inline int32_t g_discountEvent1 = 0;
  static inline int32_t g_hollydayDiscountEvent = 0;
  static inline int32_t g_tutorialEvent = 1;
  static inline int32_t g_tutorialReward = 0;
  static inline int32_t g_noticeKind4 = 1;
  static inline int32_t g_facebookPopup = 1;
  static inline int32_t g_noticeKind2 = 0;
  static inline bool g_checkTodayReward = false;
  static inline std::optional<engine::StoreDate> g_curDate;
  static inline std::optional<std::string> g_appDownAddr;
  static inline std::optional<std::string> g_appCafeNoticeAddr;
  static inline std::optional<std::string> g_eventLinkAddr;
  static inline int32_t g_noticeKind = 0;
  static inline int32_t g_newMailCount = 0;
  static inline int32_t g_NewMsgCnt = 0;

  // Platform, locale and settings.
  static constexpr int32_t PC = 0;
  static constexpr int32_t IOS = 1;
  static constexpr int32_t ANDROID = 2;
  static inline int32_t g_PlatformType = 0;
  static inline int32_t g_ProtocolVersion = 0;
  static inline std::string g_strGlobalLocale;
  static inline bool mute = false;
  static inline bool pushNotice = true;
  static inline double pushDate = 0;
  static constexpr int32_t KeyChargeDelay = 5;  // minutes per car key
  static constexpr bool NOT_USE_SERVER = false;
  static inline const std::string GCM_PROJECT_NUMBER = buildSettings::pushSenderId;

  // Play-area geometry and the player car's position.
  static inline int32_t stageWidth = 0;
  static inline int32_t stageHeight = 0;
  static inline int32_t stageWCenter = 0;
  static inline int32_t stageHCenter = 0;
  static inline int32_t fullScreenWidth = 0;
  static inline int32_t fullScreenHeight = 0;
  static inline bool isIPHONE5 = false;
  static inline int32_t itemSpwaningArea = 0;
  static inline int32_t stageLeftMax = -50;
  static inline int32_t stageRightMax = 50;
  static inline double HeroX = 0;
  static inline double HeroY = 0;
  static inline double touchMoveDist = 0;
  static inline double touchMoveDist_C4Bomb = 0;
  static inline double touchMoveDistGlobal = 0;
  static inline double touchMoveDistGolbalResetPerFrame = 0;
  static inline bool inGameTouchState = false;

  // The five animation clocks of a run, created by the play screen and the run's managers.
  static inline std::shared_ptr<engine::Juggler> backgroundJuggler;
  static inline std::shared_ptr<engine::Juggler> PlayWhenPauseJuggler;
  static inline std::shared_ptr<engine::Juggler> LapTimeJuggler;
  static inline std::shared_ptr<engine::Juggler> itemJuggler;
  static inline std::shared_ptr<engine::Juggler> enenmyGranadeJuggler;

  // Pause and activation. Raising the pause does not pause any clock: its writers do that.
  static bool getPauseState() { return pauseState_; }
  static void setPauseState(bool value) { pauseState_ = value; }
  static inline bool m_deactivate = false;
  static inline bool m_activate = true;
  // When the application last went to the background; at first the moment the registry came to be,
  // which the entry object stamps on the run's clock (a headless run's date is set only after static
  // initialisation, so this first value is a stand-in until then).
  static inline engine::StoreDate deactiveTime =
      engine::StoreDate(std::chrono::milliseconds(static_cast<int64_t>(engine::Clock::instance().wallTimeMs())));

  // Sound channels (null until a play starts on them) and the run's music.
  static inline std::shared_ptr<engine::SoundChannel> soundCH;
  static inline std::shared_ptr<engine::SoundChannel> soundCH1;
  static inline std::shared_ptr<engine::SoundChannel> soundCH2;
  static inline std::shared_ptr<engine::SoundChannel> soundCH3;
  static inline std::shared_ptr<engine::SoundChannel> soundCH4;
  static inline std::shared_ptr<engine::SoundChannel> soundMainStreet;
  static inline std::shared_ptr<engine::SoundChannel> soundCH_Mapmusic;
  static inline std::shared_ptr<engine::SoundChannel> soundCH_BGMETC;
  static inline std::shared_ptr<engine::SoundChannel> sound_turnelEngine;
  static inline std::shared_ptr<engine::SoundChannel> soundCH_HPwarning;
  static inline std::shared_ptr<engine::SoundChannel> soundCH_EnemyMissile;
  static inline std::shared_ptr<engine::SoundChannel> g_tempSoundCH;
  static inline std::shared_ptr<engine::Sound> bgmSound;
  static inline double enenmyGranadeSoundStopPos = std::numeric_limits<double>::quiet_NaN();
  static inline bool g_stageClearSoundState = false;

  // Asset managers, one per purpose, so that a screen, a run or a pop-up loads and frees its own art.
  static inline const std::shared_ptr<AssetPackManager> mAssetMgr = std::make_shared<AssetPackManager>("mAssetMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetMonMgr =
      std::make_shared<AssetPackManager>("mAssetMonMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetLogo = std::make_shared<AssetPackManager>("mAssetLogo");
  static inline const std::shared_ptr<AssetPackManager> mAssetTitleMenuMgr =
      std::make_shared<AssetPackManager>("mAssetTitleMenuMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetPatMgr =
      std::make_shared<AssetPackManager>("mAssetPatMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetPlayerStatMgr =
      std::make_shared<AssetPackManager>("mAssetPlayerStatMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetExitWindowMgr =
      std::make_shared<AssetPackManager>("mAssetExitWindowMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetSettingWinMgr =
      std::make_shared<AssetPackManager>("mAssetSettingWinMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetCarMgr =
      std::make_shared<AssetPackManager>("mAssetCarMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetPopupCarMgr =
      std::make_shared<AssetPackManager>("mAssetPopupCarMgr");
  static inline const std::shared_ptr<AssetPackManager> mAssetBomulsum =
      std::make_shared<AssetPackManager>("mAssetBomulsum");
  static inline const std::shared_ptr<AssetPackManager> mAssetStageMap =
      std::make_shared<AssetPackManager>("mAssetStageMap");
  static inline const std::shared_ptr<AssetPackManager> mAssetsGlobal =
      std::make_shared<AssetPackManager>("mAssetsGlobal");
  static inline const std::shared_ptr<AssetPackManager> mAssetsProvision =
      std::make_shared<AssetPackManager>("mAssetsProvision");
  static inline const std::shared_ptr<AssetPackManager> mAssetsItemExplain =
      std::make_shared<AssetPackManager>("mAssetsItemExplain");

  // Bitmap fonts, built on first request.
  static inline std::shared_ptr<engine::BitmapFont> coinNumberFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> Font2Bitmap;
  static inline std::shared_ptr<engine::BitmapFont> TurnelNumberFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> comboNumberFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> spinFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> digitNumFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> statFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> clearFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> redFontBitmap;
  static inline std::shared_ptr<engine::BitmapFont> laptimeFontBitmap;

  // Monster types queued for the next run's monster art.
  static inline std::vector<int32_t> vecCreateMonType;

  // Embedded tables read at start-up and by the enemy manager.
  static constexpr std::string_view json_GameVersion = EmbeddedTables::json_GameVersion;
  static constexpr std::string_view json_MonsterData = EmbeddedTables::json_MonsterData;

  // Queue one pack on its manager; the caller starts the load. A number outside a mapping's list
  // queues nothing.
  static void prepareInGameTexture();
  static void prepareLogoTexture();
  // 1 to 20 the stage backgrounds, 21 the endless background.
  static void prepareBackGroundTexture(int32_t bgNumber);
  // Every type is also recorded in vecCreateMonType, including those that have no pack.
  static void prepareMonsterTexture(int32_t monType);
  static void prepareCarTexture(int32_t carID);
  static void prepareCarPopupTexture(int32_t carID);
  static void prepareStageMapTexture(int32_t mapidx);
  // Release a car pack (ids 100 to 111) from its manager.
  static void unloadCarTexture(int32_t carID);
  static void unloadCarPopupTexture(int32_t carID);
  static void onLoadComplete() {}

  // The registry's own pictures by name, made once and kept for the process. Both share one cache.
  static std::shared_ptr<engine::Texture> getTexture(const std::string& name);
  static std::shared_ptr<engine::Texture> getTextureAtf(const std::string& name);

  // The shared atlases, built on first request and kept for the process.
  static std::shared_ptr<RegistryAtlas> getAtlasGameCoinUI();
  // One atlas serves every car, whatever the argument.
  static std::shared_ptr<RegistryAtlas> getAtlasPlayerCar(int32_t val = 0);
  static std::shared_ptr<RegistryAtlas> getAtlasBgBuilding();
  static std::shared_ptr<RegistryAtlas> getAtlasEnemy();
  static std::shared_ptr<RegistryAtlas> getAtlasEffectSpark();
  static std::shared_ptr<RegistryAtlas> getAtlasTurnelIn1();
  static std::shared_ptr<RegistryAtlas> getAtlasGranadeBomb();
  static std::shared_ptr<RegistryAtlas> getAtlasMissileBomb();
  static std::shared_ptr<RegistryAtlas> getAtlasTutorial();
  static std::shared_ptr<RegistryAtlas> getAtlasItemBox();

  // The shared bitmap fonts, built and registered under their face names on first request; a text
  // field takes the returned font's name.
  static std::shared_ptr<engine::BitmapFont> getCoinNumberFont();
  static std::shared_ptr<engine::BitmapFont> getFont2();
  static std::shared_ptr<engine::BitmapFont> getTurnelNumberFont();
  static std::shared_ptr<engine::BitmapFont> getComboNumberFont();
  static std::shared_ptr<engine::BitmapFont> getSpinFont();
  static std::shared_ptr<engine::BitmapFont> getDigitNumFont();
  static std::shared_ptr<engine::BitmapFont> getStatFont();
  static std::shared_ptr<engine::BitmapFont> getClearFont();
  static std::shared_ptr<engine::BitmapFont> getredFont();
  static std::shared_ptr<engine::BitmapFont> getLaptimeFont();

  // The teardown of a run's stage art at the end of every run: monsters and their pool, the play
  // screen's background images, the stage manager's packs, the in-game sounds.
  static void releaseInGameSounds();
  // The enemy manager and the play screen are built on the registry, so they hand the teardown its
  // grip on them when they are made: the manager's delete-all (called with true: the pool goes as
  // well) and the addresses of the screen's four background-image fields.
  static inline std::function<void(bool)> delAllMonster;
  static inline std::array<std::shared_ptr<engine::Image>*, 4> inGameBackGroundImages{};

  // A sound of the registered sets by name; null while muted or when the name is not registered.
  static std::shared_ptr<engine::Sound> getSound(const std::string& name);
  // Plays a registered sound once from its start; nothing while muted or for a name not registered.
  static void playSound(const std::string& name);
  // Length in ms of a registered sound, muted or not; throws std::invalid_argument for a name that
  // is not registered.
  static double getSoundLength(const std::string& name);
  // The sound sets follow the part of the game in use: the run, the title, the garage group, the logo.
  static void prepareInGameSounds();
  static void releaseInGameSounds2();
  static void prepareMainMenuSound();
  static void releaseMainMenuSound();
  // With textureLoad the title-menu pack is queued as well; the caller starts its load.
  static void prepareStoreSound(bool textureLoad = false);
  static void releaseStoreSound();
  static void prepareLogoSound();
  static void releaseLogoSound(const std::string& name);
  // Silence or restore the ten channels the mute switch covers; the enemy-missile and HP-warning
  // channels keep their volume. Channels keep playing either way.
  static void SoundOff();
  static void SoundOn();

  // Put an object's pivot at half its current (scaled) width and height, so that its position names
  // its centre. Callers centre an object before they scale it.
  static void setCenterImage(engine::DisplayObject* ref);
  static void setCenterBt(engine::DisplayObject* ref);
  static void setCenterMC(engine::DisplayObject* ref);
  // The same for a text field, whose text is also centred horizontally and set at the top.
  static void setCenterText(engine::TextField* ref);

  // Sets the build's platform; start-up calls it before reading the protocol version.
  static void setPlatform();

  // Every field back to its value at process start: each screen and manager pointer of the list
  // above cleared, flags, geometry and clocks at their first values, the sound channels, the
  // shared atlases, fonts, pictures and sounds let go, the asset managers emptied (they stay).
  // The release at exit runs it while the engine's services are still there.
  static void resetState();

  // Registers the lifecycle handlers with the application runtime, once at start-up.
  static void startListener();
  // Coming back: the framework runs again, the absence is credited to the car-key countdown (keys
  // charged through the bottom bar when it exists), sound comes back unless muted.
  static void handleActivate();
  // Adds an absence to the key countdown; answers the keys it earns now (one per 5 whole minutes,
  // at most 5), 0 unless the countdown then exceeds 300 seconds. A negative absence credits nothing.
  static int32_t creditAbsence(double absentSeconds);
  static void handleDeactivate();
  // The end of the game: the key countdown is saved as it stands.
  static void handleExit();
  // The back key; answers true: the system's own action (leaving the game) never follows.
  static bool onKey();

 private:
  static inline bool pauseState_ = false;
  static inline std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>> soundRegistry_;
  static inline std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textureCache_;
  static inline std::shared_ptr<RegistryAtlas> atlasGameCoinUI_;
  static inline std::shared_ptr<RegistryAtlas> atlasPlayerCar_;
  static inline std::shared_ptr<RegistryAtlas> atlasBgBuilding_;
  static inline std::shared_ptr<RegistryAtlas> atlasEnemy_;
  static inline std::shared_ptr<RegistryAtlas> atlasEffectSpark_;
  static inline std::shared_ptr<RegistryAtlas> atlasTurnelIn1_;
  static inline std::shared_ptr<RegistryAtlas> atlasGranadeBomb_;
  static inline std::shared_ptr<RegistryAtlas> atlasMissileBomb_;
  static inline std::shared_ptr<RegistryAtlas> atlasTutorial_;
  static inline std::shared_ptr<RegistryAtlas> atlasItemBox_;

  // Builds an atlas into its cache field on first request.
  static const std::shared_ptr<RegistryAtlas>& lazyAtlas(std::shared_ptr<RegistryAtlas>& field, std::string_view stem,
                                                         bool compressed);
  static const std::shared_ptr<engine::BitmapFont>& lazyFont(std::shared_ptr<engine::BitmapFont>& field,
                                                             std::string_view stem);
  static void setSoundOffChannelsVolume(double volume);
};

}  // namespace fw
