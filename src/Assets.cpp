/*
 * Holds the game's shared registry: managers, pictures, fonts, sounds, screen pointers and flags.
 * Packs are queued on their managers by the prepare methods and dropped by the matching release
 * methods. Atlases and fonts are built on first request and kept in their fields, and sounds come
 * and go as whole sets in one map. The runtime's activate, deactivate, exit and back-key events
 * also arrive here and work on the same state; deactivation stores the time that the next
 * activation uses to credit play keys. resetState returns all this to its starting values.
 */
#include "Assets.h"

#include "Game.h"
#include "screens/ExitWindow.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/invite/InviteWindow.h"

#include <chrono>
#include <limits>
#include <span>
#include <stdexcept>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPacks.h"
#include "AssetResource/MissingTexture.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Embedded.h"
#include "log.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"

namespace fw {

namespace {

// Uses the size at the moment of the call, so an object that changes size later has to be centred
// again.
void centrePivot(engine::DisplayObject* ref) {
  if (ref == nullptr) return;
  ref->setPivotX(ref->width() / 2);
  ref->setPivotY(ref->height() / 2);
}

void gcHint() { engine::Runtime::instance().gc(); }

// The catalogue answers null for a number outside its list, and such a request is dropped here
// without a message.
void enqueueIf(AssetPackManager& manager, const AssetPack* pack) {
  if (pack != nullptr) manager.enqueuePack(*pack);
}

// The collection hint is given even when there was no pack to remove.
void removeIf(AssetPackManager& manager, const AssetPack* pack) {
  if (pack != nullptr) manager.removePack(*pack);
  gcHint();
}

// The registry's atlas pictures are embedded as "art/atlases/<stem>.pix" (or .png) with "<stem>.xml",
// those with words also in other languages than English ("<stem>@ko.pix"): the player's language is
// read where the art has it. Their pictures are named "AtlasTexture<stem>" and their descriptions
// "AtlasXml<stem>".
constexpr std::string_view kAtlasPicture = "AtlasTexture";
// Only used to name a missing description in the log; the file itself is found through atlasFile.
constexpr std::string_view kAtlasDescription = "AtlasXml";

std::string atlasFile(std::string_view stem, std::string_view ext) {
  constexpr std::string_view kDir = "art/atlases";
  return std::string(kDir) + "/" + AssetPackCatalogue::artStem(kDir, stem, Assets::g_strGlobalLocale) +
         std::string(ext);
}

// A font picture "<stem>FontTexture" with its description "<stem>FontXml" (Font2: "Font2Texture",
// "Font2Xml") is embedded as "art/fonts/<stem>.pix" (or .png) and "art/fonts/<stem>.fnt".
std::string fontFile(std::string_view stem, std::string_view ext) {
  return "art/fonts/" + std::string(stem) + std::string(ext);
}

// A registry sound name and the embedded sound it is made from ("art/sounds/<key>.wav"). The
// embedded sounds carry the names the sets give them, so only the garage's second music, made
// from the endless stage's, is bound to another name.
struct SoundBinding {
  std::string_view name;
  std::string_view key;
};

constexpr SoundBinding kInGameSounds[] = {
    {"BGM", "BGM"},
    {"Brazil", "Brazil"},
    {"infiniteBGM", "infiniteBGM"},
    {"Coin", "Coin"},
    {"Coin0", "Coin0"},
    {"Coin1", "Coin1"},
    {"Coin2", "Coin2"},
    {"Coin3", "Coin3"},
    {"Coin4", "Coin4"},
    {"Coin5", "Coin5"},
    {"Handle", "Handle"},
    {"engin1", "engin1"},
    {"engin3", "engin3"},
    {"engin4", "engin4"},
    {"curve", "curve"},
    {"fireBullet", "fireBullet"},
    {"mini_turbo1", "mini_turbo1"},
    {"mini_turbo2", "mini_turbo2"},
    {"mini_turbo3", "mini_turbo3"},
    {"mini_turbo4", "mini_turbo4"},
    {"mini_turbo5", "mini_turbo5"},
    {"mini_turbo6", "mini_turbo6"},
    {"mini_turbo7", "mini_turbo7"},
    {"mini_turbo8", "mini_turbo8"},
    {"granade", "granade"},
    {"shotgun", "shotgun"},
    {"machinegun", "machinegun"},
    {"jump", "jump"},
    {"missile", "missile"},
    {"siren", "siren"},
    {"damage", "damage"},
    {"damage1", "damage1"},
    {"damage2", "damage2"},
    {"damage3", "damage3"},
    {"damage4", "damage4"},
    {"damage5", "damage5"},
    {"brokenBox1", "brokenBox1"},
    {"brokenBox2", "brokenBox2"},
    {"brokenBox4", "brokenBox4"},
    {"missilebomb", "missilebomb"},
    {"getbooster", "getbooster"},
    {"getbullet", "getbullet"},
    {"getbullet2", "getbullet2"},
    {"turnelengine", "turnelengine"},
    {"turnelcurve", "turnelcurve"},
    {"heroVoice1", "heroVoice1"},
    {"heroVoice2", "heroVoice2"},
    {"enemyVoice4_1", "enemyVoice4_1"},
    {"enemyVoice4_2", "enemyVoice4_2"},
    {"enemyVoice4_3", "enemyVoice4_3"},
    {"bosswarning", "bosswarning"},
    {"granadeShootVoice", "granadeShootVoice"},
    {"enemyGranade", "enemyGranade"},
    {"levelup", "levelup"},
    {"hpwarning", "hpwarning"},
    {"c4Bomb", "c4Bomb"},
    {"tutorialPop", "tutorialPop"},
    {"gachaOpen", "gachaOpen"},
    {"stageClear1", "stageClear1"},
    {"stageClear2", "stageClear2"},
    {"clearInfo", "clearInfo"},
    {"buttonGranade", "buttonGranade"},
    {"subMachine", "subMachine"},
};
// Guards against a sound being added or dropped by accident; change the number together with the
// table.
static_assert(std::size(kInGameSounds) == 63);

constexpr SoundBinding kMainMenuSounds[] = {{"mainstreet", "mainstreet"}, {"bombsd", "bombsd"}};

// The name gachaOpen is in the in-game set as well. Both sets write to one map, so the later
// registration replaces the earlier, and releasing either set removes the name.
constexpr SoundBinding kStoreSounds[] = {
    {"catClick", "catClick"},
    {"buyOk", "buyOk"},
    {"buyCancel", "buyCancel"},
    {"buySelect", "buySelect"},
    {"carChange", "carChange"},
    {"mapmusic", "mapmusic"},
    {"gameticket", "gameticket"},
    {"rulletTick", "rulletTick"},
    {"rulletSucc", "rulletSucc"},
    {"rulletFail", "rulletFail"},
    {"gachaOpen", "gachaOpen"},
    {"mapmusic2", "infiniteBGM"},
    {"bankCoinloadage1", "bankCoinloadage1"},
    {"bankCoinloadage2", "bankCoinloadage2"},
};

constexpr SoundBinding kLogoSounds[] = {{"logo", "logo"}};

}  // namespace

// ---- pause, centring, platform, listeners

void Assets::setCenterImage(engine::DisplayObject* ref) { centrePivot(ref); }
void Assets::setCenterBt(engine::DisplayObject* ref) { centrePivot(ref); }
void Assets::setCenterMC(engine::DisplayObject* ref) { centrePivot(ref); }

void Assets::setCenterText(engine::TextField* ref) {
  if (ref == nullptr) return;
  centrePivot(ref);
  // The pivot is the middle of the box, so the text is centred across it but starts at its top
  // edge.
  ref->setHAlign(engine::HAlign::Center);
  ref->setVAlign(engine::VAlign::Top);
}

void Assets::setPlatform() { g_PlatformType = ANDROID; }

// ---- the registry's state at process start

void Assets::resetState() {
// Each entry of the FW_REGISTRY_POINTERS list becomes one assignment of null, so a pointer added
// to that list is reset here without another line.
#define FW_CLEAR_REGISTRY_POINTER(Type, name) name = nullptr;
  FW_REGISTRY_POINTERS(FW_CLEAR_REGISTRY_POINTER)
#undef FW_CLEAR_REGISTRY_POINTER
  curScreen = 0;

  QID = "null";
  isFisrtLogin = true;
  g_loginPlatform = 0;
  DeviceToken.clear();
  g_isloginState = false;
  g_unregistAccount = false;
  g_noneFacebookIdChange = false;
  paymentRecipt.clear();
  oneSendrequestRank = false;
  g_upLoadSchoolList = 0;
  g_upLoadFriendList = 0;

  g_discountEvent1 = 0;
  g_hollydayDiscountEvent = 0;
  g_tutorialEvent = 1;
  g_tutorialReward = 0;
  g_noticeKind4 = 1;
  g_facebookPopup = 1;
  g_noticeKind2 = 0;
  g_checkTodayReward = false;
  g_curDate.reset();
  g_appDownAddr.reset();
  g_appCafeNoticeAddr.reset();
  g_eventLinkAddr.reset();
  g_noticeKind = 0;
  g_newMailCount = 0;
  g_NewMsgCnt = 0;

  g_PlatformType = 0;
  g_ProtocolVersion = 0;
  g_strGlobalLocale.clear();
  mute = false;
  pushNotice = true;
  pushDate = 0;

  stageWidth = stageHeight = stageWCenter = stageHCenter = 0;
  fullScreenWidth = fullScreenHeight = 0;
  isIPHONE5 = false;
  itemSpwaningArea = 0;
  stageLeftMax = -50;
  stageRightMax = 50;
  HeroX = HeroY = 0;
  touchMoveDist = touchMoveDist_C4Bomb = touchMoveDistGlobal = touchMoveDistGolbalResetPerFrame = 0;
  inGameTouchState = false;

  backgroundJuggler = PlayWhenPauseJuggler = LapTimeJuggler = itemJuggler = enenmyGranadeJuggler = nullptr;

  pauseState_ = false;
  m_deactivate = false;
  m_activate = true;
  // Starts at the current time, so an activation with no deactivation before it credits only the
  // time since this reset.
  deactiveTime =
      engine::StoreDate(std::chrono::milliseconds(static_cast<int64_t>(engine::Clock::instance().wallTimeMs())));

  soundCH = soundCH1 = soundCH2 = soundCH3 = soundCH4 = nullptr;
  soundMainStreet = soundCH_Mapmusic = soundCH_BGMETC = sound_turnelEngine = nullptr;
  soundCH_HPwarning = soundCH_EnemyMissile = g_tempSoundCH = nullptr;
  bgmSound = nullptr;
  // NaN marks that no position is stored, since 0 would be a real one. It compares unequal even to
  // itself, so it has to be tested with isnan.
  enenmyGranadeSoundStopPos = std::numeric_limits<double>::quiet_NaN();
  g_stageClearSoundState = false;
  soundRegistry_.clear();

  // The managers themselves live as long as the process; only what they hold goes.
  for (const auto& manager :
       {mAssetMgr, mAssetMonMgr, mAssetLogo, mAssetTitleMenuMgr, mAssetPatMgr, mAssetPlayerStatMgr, mAssetExitWindowMgr,
        mAssetSettingWinMgr, mAssetCarMgr, mAssetPopupCarMgr, mAssetBomulsum, mAssetStageMap, mAssetsGlobal,
        mAssetsProvision, mAssetsItemExplain}) {
    manager->purge();
    manager->dispose();
  }
  coinNumberFontBitmap = Font2Bitmap = TurnelNumberFontBitmap = comboNumberFontBitmap = spinFontBitmap = nullptr;
  digitNumFontBitmap = statFontBitmap = clearFontBitmap = redFontBitmap = laptimeFontBitmap = nullptr;
  // The picture cache has to go together with the atlas fields below. With only the fields
  // cleared, the next request would build its atlas on the cached picture, which may belong to the
  // former language.
  textureCache_.clear();
  atlasGameCoinUI_ = atlasPlayerCar_ = atlasBgBuilding_ = atlasEnemy_ = atlasEffectSpark_ = nullptr;
  atlasTurnelIn1_ = atlasGranadeBomb_ = atlasMissileBomb_ = atlasTutorial_ = atlasItemBox_ = nullptr;

  vecCreateMonType.clear();
  delAllMonster = nullptr;
  inGameBackGroundImages = {};
}

void Assets::startListener() {
  auto& runtime = engine::Runtime::instance();
  runtime.onActivate(handleActivate);
  runtime.onDeactivate(handleDeactivate);
  log(std::string("handleDevice create!!"));
  runtime.onExiting(handleExit);
  runtime.onBackKey(onKey);
}

void Assets::handleDeactivate() {
  // Taken on every deactivation, paused or not, because the key credit on return is counted from
  // it.
  deactiveTime = LocalSaveMgr::now();
  // The frame loop stops the framework itself while the application is in the background.
  if (!getPauseState()) m_deactivate = true;
  // The channels are silenced, not stopped, so handleActivate can bring them back by raising the
  // volume.
  SoundOff();
}

int32_t Assets::creditAbsence(double absentSeconds) {
  // A clock set back during the absence gives a negative time, which earns nothing and leaves the
  // counter alone.
  if (absentSeconds < 0) return 0;
  LevelMgr::g_KeyRemainTimeSec = static_cast<int32_t>(LevelMgr::g_KeyRemainTimeSec + absentSeconds);
  // The counter, which now includes the absence, only decides whether keys are due.
  if (LevelMgr::g_KeyRemainTimeSec <= KeyChargeDelay * 60) return 0;
  // The number of keys comes from the absence alone. If KeyChargeDelay were 10, an absence of 1500
  // seconds would give 1500 / 60 / 10 = 2.5, cut to 2 keys. Long absences are capped at 5.
  const auto keys = static_cast<int32_t>(absentSeconds / 60.0 / KeyChargeDelay);
  return keys > 5 ? 5 : keys;
}

void Assets::handleActivate() {
  engine::NativeServices::silentSwitch().apply();
  m_activate = true;
  const engine::StoreDate now = LocalSaveMgr::now();
  // Has to be worked out before deactiveTime is overwritten below.
  const double absent = std::chrono::duration<double>(now - deactiveTime).count();
  const int32_t keys = creditAbsence(absent);
  // The absence is credited once: a second activation with no deactivation between them counts
  // only the time since this one.
  deactiveTime = now;
  // Tickets are charged through the cash window, so without one no key is handed out here, though
  // creditAbsence has already advanced the counter.
  if (keys > 0 && inCashWindow) {
    // The key count is read again on each pass, so charging ends at 5 even when more keys were
    // earned: with 3 in hand and 4 earned, 2 are added if each charge adds one.
    for (int32_t i = 0; i < keys && LevelMgr::g_basicKeyPlayCnt < 5; ++i) inCashWindow->chargeGameTicket();
    inCashWindow->updateGameTicket();
  }
  // A player who has muted the game stays in silence after coming back.
  if (!mute) SoundOn();
  engine::NativeServices::attribution().measureSession();
}

void Assets::handleExit() {
  // However the game ends (the window closed, the exit confirmation, a termination signal, the
  // script's quit), the key countdown is kept as it stands.
  LocalSaveMgr::saveKeyTimeAtExit();
}

// Answers true on every path, also when the key has no effect, as on screen 0 or during a state
// that ignores it. At most one window or screen reacts to a press.
bool Assets::onKey() {
  if (curScreen == 0) return true;
  // An open window takes the key first, in this order; it closes without its buttons' actions
  // (the purchase window is cancelled, an invitation window closes as its own button does).
  if (auto settings = SettingWindow::g_SettingWindow) {
    settings->bt_closeTrigger();
    return true;
  }
  if (auto reward = gachaOpenWindow::g_curGachaOpenWindow) {
    reward->bt_closeTrigger();
    return true;
  }
  if (auto open = ExitWindow::g_ExitWindow) {
    open->setVisible(false);
    open->destroy();
    return true;
  }
  if (auto rank = WorldRankWindow::g_pWorldRank) {
    rank->setVisible(false);
    rank->destroy();
    return true;
  }
  if (auto buying = BuyWindow::g_BuyWindow) {
    buying->setVisible(false);
    buying->button_cashCancelTrigger();
    return true;
  }
  // The invitation window must also be on the stage; one that exists but is not shown lets the key
  // pass to the screen below.
  if (auto invite = InviteWindow::g_InviteWindow; invite && invite->stage()) {
    invite->bt_closeTrigger();
    return true;
  }
  switch (curScreen) {
    case 2: {
      const auto& game = myGame;
      // The key does nothing once the player has no health left or while the in-game interface is
      // missing.
      if (!game || LevelMgr::m_PlayerHp <= 0 || !inScreenUI) break;
      if (inScreenMainMenu && inScreenMainMenu->visible()) break;
      // In the tunnel's blackout the white pause picture takes the place of the usual one.
      // Whichever applies tells whether the game is paused, so the key switches between pausing
      // and continuing.
      const auto& picture = LevelMgr::m_turnelInAllBlack ? game->white_pause_screen : game->pause_screen;
      // After a stage clear in the blackout the key is ignored, so the clear sequence cannot be
      // paused.
      if (LevelMgr::m_turnelInAllBlack && LevelMgr::g_isStageClear) break;
      if (picture && picture->visible())
        game->continueButtonTrigger();
      else
        game->pauseButtonTrigger();
      break;
    }
    case 4:
      if (inMap) inMap->onBackKey();
      break;
    case 5:
      if (inShop) inShop->button_rulletexitTrigger();
      break;
    case 6:
      if (inUpgradeShop) inUpgradeShop->button_rulletexitTrigger();
      break;
    // Screens without a case of their own, such as 1 and 3, offer the exit window.
    default:
      if (myGame) myGame->button_ExitWindowTrigger();
      break;
  }
  return true;
}

// ---- packs on their managers

void Assets::prepareInGameTexture() { mAssetMgr->enqueuePack(AssetResource::EmbededAssets_InGame); }

void Assets::prepareLogoTexture() { mAssetLogo->enqueuePack(AssetResource::EmbededAssets_Logo); }

void Assets::prepareBackGroundTexture(int32_t bgNumber) {
  // Backgrounds share the monsters' manager, so releaseInGameSounds frees both together.
  enqueueIf(*mAssetMonMgr, AssetPackCatalogue::background(bgNumber));
}

void Assets::prepareMonsterTexture(int32_t monType) {
  enqueueIf(*mAssetMonMgr, AssetPackCatalogue::monster(monType));
  // The type is recorded even when no pack was queued for it, as with type 1.
  vecCreateMonType.push_back(monType);
}

void Assets::prepareCarTexture(int32_t carID) { enqueueIf(*mAssetCarMgr, AssetPackCatalogue::car(carID)); }

void Assets::prepareCarPopupTexture(int32_t carID) {
  enqueueIf(*mAssetPopupCarMgr, AssetPackCatalogue::popupCar(carID));
}

void Assets::prepareStageMapTexture(int32_t mapidx) {
  enqueueIf(*mAssetStageMap, AssetPackCatalogue::stageMap(mapidx));
}

// Both release lists stop at car 111, as the pop-up's does.
void Assets::unloadCarTexture(int32_t carID) { removeIf(*mAssetCarMgr, AssetPackCatalogue::popupCar(carID)); }

void Assets::unloadCarPopupTexture(int32_t carID) { removeIf(*mAssetPopupCarMgr, AssetPackCatalogue::popupCar(carID)); }

void Assets::releaseInGameSounds() {
  // Monsters and background images go before the manager's textures are disposed, so nothing on
  // the display list still draws with a freed texture.
  if (delAllMonster) delAllMonster(true);
  for (std::shared_ptr<engine::Image>* slot : inGameBackGroundImages) {
    // The array holds addresses of image pointers kept elsewhere, so the reset below empties the
    // owner's own pointer. Those pointers must still exist when this runs; unused slots are null
    // and skipped.
    if (slot == nullptr || !*slot) continue;
    (*slot)->dispose();
    (*slot)->removeFromParent();
    slot->reset();
  }
  mAssetMonMgr->dispose();
  mAssetMonMgr->purge();
  releaseInGameSounds2();
  gcHint();
}

// ---- the registry's own pictures, atlases and fonts

std::shared_ptr<engine::Texture> Assets::getTexture(const std::string& name) {
  // The cache is keyed by the requested name, not by the file, so a change of locale has no effect
  // on a picture already fetched.
  if (const auto it = textureCache_.find(name); it != textureCache_.end()) return it->second;
  std::shared_ptr<engine::TextureData> data;
  if (name.starts_with(kAtlasPicture)) {
    // "AtlasTextureCoinUI" loses its prefix and leads to "art/atlases/CoinUI" or its language
    // variant, without extension, since the decoder finds the format. A name without the prefix is
    // not looked for and ends as the empty image.
    const std::string base = atlasFile(std::string_view(name).substr(kAtlasPicture.size()), "");
    if (engine::PictureDecoder::hasEmbedded(base))
      data = engine::PictureDecoder::decodeOnUse(engine::PictureDecoder::findEmbedded(base), name);
  }
  auto texture = data ? engine::Texture::fromData(std::move(data), name) : MissingTexture::texture(name);
  // The empty image is cached as well, so a missing picture is searched for only once.
  textureCache_.emplace(name, texture);
  return texture;
}

// Block-compressed pictures are embedded as plain pictures here, so they decode the same way.
std::shared_ptr<engine::Texture> Assets::getTextureAtf(const std::string& name) { return getTexture(name); }

// Fills the field it is given on the first call and returns a reference to that same field, so
// later calls cost one test. The atlas keeps the language that was set when it was built, until
// resetState clears it.
const std::shared_ptr<RegistryAtlas>& Assets::lazyAtlas(std::shared_ptr<RegistryAtlas>& field, std::string_view stem,
                                                        bool compressed) {
  if (field) return field;
  const std::string picture = std::string(kAtlasPicture) + std::string(stem);
  auto texture = compressed ? getTextureAtf(picture) : getTexture(picture);
  const std::string xmlFile = atlasFile(stem, ".xml");
  // A missing description is only logged. The atlas is still made, without names, so its lookups
  // give empty images, and because the field is then set the message does not repeat.
  if (!engine::Embedded::has(xmlFile))
    log("atlas description " + std::string(kAtlasDescription) + std::string(stem) + " is not embedded");
  field = RegistryAtlas::make(std::move(texture), engine::Embedded::text(xmlFile), stem);
  return field;
}

std::shared_ptr<RegistryAtlas> Assets::getAtlasGameCoinUI() { return lazyAtlas(atlasGameCoinUI_, "CoinUI", false); }
// The argument is not used; every car number gets the same atlas.
std::shared_ptr<RegistryAtlas> Assets::getAtlasPlayerCar(int32_t) {
  return lazyAtlas(atlasPlayerCar_, "PlayerCar0", false);
}
std::shared_ptr<RegistryAtlas> Assets::getAtlasBgBuilding() { return lazyAtlas(atlasBgBuilding_, "BgBuilding", false); }
std::shared_ptr<RegistryAtlas> Assets::getAtlasEnemy() { return lazyAtlas(atlasEnemy_, "Enemy", false); }
std::shared_ptr<RegistryAtlas> Assets::getAtlasEffectSpark() {
  return lazyAtlas(atlasEffectSpark_, "EffectSpark", false);
}
std::shared_ptr<RegistryAtlas> Assets::getAtlasTurnelIn1() { return lazyAtlas(atlasTurnelIn1_, "TurnelIn1", true); }
std::shared_ptr<RegistryAtlas> Assets::getAtlasGranadeBomb() {
  return lazyAtlas(atlasGranadeBomb_, "GranadeBomb", false);
}
std::shared_ptr<RegistryAtlas> Assets::getAtlasMissileBomb() {
  return lazyAtlas(atlasMissileBomb_, "MissileBomb", false);
}
std::shared_ptr<RegistryAtlas> Assets::getAtlasTutorial() { return lazyAtlas(atlasTutorial_, "Tutorial", false); }
std::shared_ptr<RegistryAtlas> Assets::getAtlasItemBox() { return lazyAtlas(atlasItemBox_, "ItemBox", false); }

// Works like lazyAtlas, but font files have no language variants. "coinNumber" is read from the
// picture "art/fonts/coinNumber" and the description "art/fonts/coinNumber.fnt".
const std::shared_ptr<engine::BitmapFont>& Assets::lazyFont(std::shared_ptr<engine::BitmapFont>& field,
                                                            std::string_view stem) {
  if (field) return field;
  const std::string base = fontFile(stem, "");
  const std::string picture = engine::PictureDecoder::embeddedName(base);
  std::shared_ptr<engine::TextureData> data;
  if (engine::PictureDecoder::hasEmbedded(base))
    data = engine::PictureDecoder::decodeOnUse(engine::PictureDecoder::findEmbedded(base), picture);
  // Made even without picture data, so a font with a description but no picture keeps its
  // measurements and draws nothing.
  auto page = engine::Texture::fromData(std::move(data), picture);
  field = engine::BitmapFont::fromXml(engine::Embedded::text(fontFile(stem, ".fnt")), page);
  if (!field) {
    // Text set in a font that is not embedded shows nothing rather than failing.
    log("bitmap font " + std::string(stem) + " is not embedded; its text shows nothing");
    // A description with a face name and a size but no characters, so the field is filled and the
    // registration below has a font to work with.
    field = engine::BitmapFont::fromXml("<font><info face=\"" + std::string(stem) + "\" size=\"16\"/></font>", page);
  }
  // Registration is part of the first request, so a getter has to run once before this step makes
  // its font known to the engine.
  engine::BitmapFont::registerFont(field);
  return field;
}

std::shared_ptr<engine::BitmapFont> Assets::getCoinNumberFont() { return lazyFont(coinNumberFontBitmap, "coinNumber"); }
std::shared_ptr<engine::BitmapFont> Assets::getFont2() { return lazyFont(Font2Bitmap, "Font2"); }
std::shared_ptr<engine::BitmapFont> Assets::getTurnelNumberFont() {
  return lazyFont(TurnelNumberFontBitmap, "TurnelNumber");
}
std::shared_ptr<engine::BitmapFont> Assets::getComboNumberFont() {
  return lazyFont(comboNumberFontBitmap, "comboNumber");
}
std::shared_ptr<engine::BitmapFont> Assets::getSpinFont() { return lazyFont(spinFontBitmap, "spin"); }
std::shared_ptr<engine::BitmapFont> Assets::getDigitNumFont() { return lazyFont(digitNumFontBitmap, "digitNum"); }
std::shared_ptr<engine::BitmapFont> Assets::getStatFont() { return lazyFont(statFontBitmap, "stat"); }
std::shared_ptr<engine::BitmapFont> Assets::getClearFont() { return lazyFont(clearFontBitmap, "clear"); }
std::shared_ptr<engine::BitmapFont> Assets::getredFont() { return lazyFont(redFontBitmap, "red"); }
std::shared_ptr<engine::BitmapFont> Assets::getLaptimeFont() { return lazyFont(laptimeFontBitmap, "laptime"); }

// ---- sounds

namespace {

std::string soundFile(std::string_view key) { return "art/sounds/" + std::string(key) + ".wav"; }

}  // namespace

// Null means either that the game is muted or that the name is not registered, so callers test the
// result before playing, as playSound does.
std::shared_ptr<engine::Sound> Assets::getSound(const std::string& name) {
  if (mute) return nullptr;
  const auto it = soundRegistry_.find(name);
  return it == soundRegistry_.end() ? nullptr : it->second;
}

void Assets::playSound(const std::string& name) {
  if (const auto sound = getSound(name)) sound->play();
}

// Does not look at `mute`, so timing that depends on a sound's length stays the same in silence.
// Unlike getSound it throws for an unknown name, so the set that holds the sound must be prepared
// first.
double Assets::getSoundLength(const std::string& name) {
  const auto it = soundRegistry_.find(name);
  if (it == soundRegistry_.end()) throw std::invalid_argument("sound not found" + name);
  return it->second->length();
}

namespace {

// Each preparation makes new sounds from the embedded ones; a sound that is not embedded stays
// unregistered (logged by the sound layer), so asking for it yields nothing.
void registerSet(std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>>& registry,
                 std::span<const SoundBinding> set) {
  for (const SoundBinding& b : set) {
    // A name already present gets the new sound. If the file is not embedded, the entry that was
    // there is left as it is.
    if (auto sound = engine::Sound::fromEmbedded(soundFile(b.key))) registry[std::string(b.name)] = std::move(sound);
  }
}

void releaseSet(std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>>& registry,
                std::span<const SoundBinding> set) {
  for (const SoundBinding& b : set) {
    // Names that were never registered are passed over, so releasing a set twice does no harm.
    // Erasing drops only the registry's share; a sound held elsewhere lives on.
    if (const auto it = registry.find(b.name); it != registry.end()) registry.erase(it);
  }
}

}  // namespace

void Assets::prepareInGameSounds() {
  // "BGM" stands for the whole set: while it is registered, the 63 sounds are not made again.
  // releaseInGameSounds2 removes it, so the next preparation loads everything. The other sets have
  // no such test and are rebuilt on each call.
  if (soundRegistry_.contains("BGM")) return;
  registerSet(soundRegistry_, kInGameSounds);
}

void Assets::releaseInGameSounds2() { releaseSet(soundRegistry_, kInGameSounds); }

void Assets::prepareMainMenuSound() { registerSet(soundRegistry_, kMainMenuSounds); }

void Assets::releaseMainMenuSound() {
  releaseSet(soundRegistry_, kMainMenuSounds);
  gcHint();
}

void Assets::prepareStoreSound(bool textureLoad) {
  registerSet(soundRegistry_, kStoreSounds);
  // The title menu's pack is only queued here, and callers that need just the sounds pass false.
  if (textureLoad) mAssetTitleMenuMgr->enqueuePack(AssetResource::EmbededAssets_Titlemenu);
}

void Assets::releaseStoreSound() {
  releaseSet(soundRegistry_, kStoreSounds);
  gcHint();
}

void Assets::prepareLogoSound() { registerSet(soundRegistry_, kLogoSounds); }

// Removes the one name it is given, whichever set registered it, and ignores an unknown name.
void Assets::releaseLogoSound(const std::string& name) {
  if (const auto it = soundRegistry_.find(name); it != soundRegistry_.end()) soundRegistry_.erase(it);
  gcHint();
}

void Assets::setSoundOffChannelsVolume(double volume) {
  // The list holds the addresses of the fields, so no channel is copied; a field without a channel
  // is skipped.
  for (const auto* channel : {&soundCH, &soundCH1, &soundCH2, &soundCH3, &soundCH4, &soundMainStreet, &soundCH_Mapmusic,
                              &soundCH_BGMETC, &sound_turnelEngine, &g_tempSoundCH}) {
    if (*channel) (*channel)->setSoundTransform(engine::SoundTransform{volume});
  }
}

// Changes channels that already exist and leaves `mute` alone, so a sound started afterwards is
// not silenced by this call.
void Assets::SoundOff() { setSoundOffChannelsVolume(0); }
// Sets full volume on each listed channel; a lower volume set before SoundOff is not remembered.
void Assets::SoundOn() { setSoundOffChannelsVolume(1); }

}  // namespace fw
