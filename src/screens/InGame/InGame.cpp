/*
 * Builds and drives the play screen. Joining the stage runs drawGame, which makes the pictures,
 * clips and game objects and adds them in painting order. init() then prepares a run on those same
 * objects: it resets the data, shows the road, starts the engine loops and leaves the screen
 * paused. From there onGameTick does the work of a frame, while onTouch turns finger moves into
 * steering and swipe marks that the tick uses up. The firing methods hook frame listeners of their
 * own that wait until the car is ready. Progress is shared through LevelMgr, clocks and sound
 * channels through Assets.
 */
#include "screens/InGame/InGame.h"

#include <numbers>
#include <optional>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/EnemyGranade.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/HeroMissile.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Missile.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "screens/InGame/ClearWantedWindow.h"
#include "screens/InGame/buildingExtra.h"
#include "screens/UIScreen.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

using Objects = std::initializer_list<std::shared_ptr<engine::DisplayObject>>;
using Textures = std::vector<std::shared_ptr<engine::Texture>>;

constexpr float kClipFps = 30;
// Every loop of an engine sound restarts from here, past the sound's attack.
constexpr double kLoopStartMs = 300;
// Large enough to mean "until stopped": even at a tenth of a second a pass, this many passes last
// more than eleven days.
constexpr int kEngineLoops = 9999999;

int32_t getTimer() { return engine::Clock::instance().nowMsInt(); }
// Lap time in whole milliseconds, 12500 after 12.5 s. onGameTick advances this clock only past its
// _pause check, so a paused screen holds the lap time where getTimer's clock would not.
int32_t lapTimer() {
  return Assets::LapTimeJuggler ? engine::num::toInt(Assets::LapTimeJuggler->elapsedTime() * 1000) : 0;
}

std::shared_ptr<engine::Texture> inGameTexture(const char* name) { return Assets::mAssetMgr->getTexture(name); }
Textures inGameFrames(const char* prefix) { return Assets::mAssetMgr->getTextures(prefix); }
std::shared_ptr<engine::Texture> localeTexture(const char* name) { return Assets::mAssetsGlobal->getTexture(name); }

// A frame clip at the run's 30 frames a second on `clock`, centred on its position.
std::shared_ptr<engine::MovieClip> makeClip(Textures frames, const std::shared_ptr<engine::Juggler>& clock,
                                            bool centred = true) {
  auto clip = std::make_shared<engine::MovieClip>(std::move(frames), kClipFps);
  if (centred) Assets::setCenterMC(clip.get());
  // Being on a clock is what makes the frames advance, so the choice of clock decides which pauses
  // a clip obeys. A clip given no clock stands still until something else advances it.
  if (clock) clock->add(clip);
  return clip;
}

std::shared_ptr<engine::Image> makeImage(std::shared_ptr<engine::Texture> texture, bool centred = true) {
  auto image = std::make_shared<engine::Image>(std::move(texture));
  if (centred) Assets::setCenterImage(image.get());
  return image;
}

std::shared_ptr<engine::TextField> makeText(float w, float h, const std::shared_ptr<engine::BitmapFont>& font,
                                            float size, std::optional<uint32_t> color = std::nullopt) {
  return std::make_shared<engine::TextField>(w, h, "0", font ? font->name() : std::string(), size, color);
}

void place(engine::DisplayObject& o, double x, double y) {
  o.setX(static_cast<float>(x));
  o.setY(static_cast<float>(y));
}

// Passing false also stops the object from catching touches, and show() does not undo that: a
// tunnel picture that appears later over the whole screen still lets the touches through to what
// lies below.
void hide(engine::DisplayObject& o, bool touchable = true) {
  o.setVisible(false);
  if (!touchable) o.setTouchable(false);
}

// Accepts null, so init() can list optional parts without testing each one.
void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

void setVolume(const std::shared_ptr<engine::SoundChannel>& channel, double volume) {
  if (!channel) return;
  // The transform is read, changed and written back, so the channel's other settings, such as its
  // pan, stay as they were.
  auto t = channel->soundTransform();
  t.volume = volume;
  channel->setSoundTransform(t);
}

// Starts an engine loop on `channel` from 300 ms; a sound the registry does not yield (muted, or not
// registered) leaves the channel as it was.
void startEngineLoop(const std::shared_ptr<engine::Sound>& sound, std::shared_ptr<engine::SoundChannel>& channel,
                     bool keepPlaying) {
  if (!sound) return;
  channel = sound->play(kLoopStartMs, kEngineLoops);
  // A loop that is not wanted yet is still started and then stopped at once, so that its channel
  // exists for later volume changes and stops.
  if (!keepPlaying && channel) channel->stop();
}

}  // namespace

// The screen has to be owned by a shared pointer, since init() hands one to itself out for its
// delayed call. Publishing it here, after construction, is the earliest point at which such a
// pointer exists.
std::shared_ptr<InGame> InGame::create() {
  auto screen = std::make_shared<InGame>();
  Assets::inGame = screen;
  return screen;
}

InGame::InGame()
    : helicopterX1(Assets::stageWCenter),
      helicopterY1(Assets::stageHeight / 6.0 - 1.5),
      helicopterY2(Assets::stageHeight / 6.0 + 1.5) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
  // The clocks are made before drawGame runs, because each clip is put on one as it is built. A
  // new screen gets new clocks, so the clips of an earlier screen are not advanced by this one's
  // tick.
  Assets::backgroundJuggler = std::make_shared<engine::Juggler>();
  Assets::PlayWhenPauseJuggler = std::make_shared<engine::Juggler>();
  Assets::LapTimeJuggler = std::make_shared<engine::Juggler>();
  Assets::LapTimeJuggler->start();
  // The run's teardown releases the far background through these fields.
  Assets::inGameBackGroundImages = {&ground_CurBackGroundImage, &ground_CurBackGroundImage2,
                                    &ground_CurBackGroundImage3, &ground_CurBackGroundImage4};
}

InGame::~InGame() {
  // The touch listener sits on mStarling, not on this screen, so it does not go away with the
  // screen's own listeners. It is added at the end of drawGame together with _loadingComplate,
  // which therefore tells whether there is one to remove.
  if (_loadingComplate && Assets::mStarling)
    Assets::mStarling->removeEventListener(engine::Event::TOUCH, this, &InGame::onTouch);
  // A newer screen may have put its own fields here already; the list is emptied only while it
  // still points into this one, which is about to be gone.
  if (Assets::inGameBackGroundImages[0] == &ground_CurBackGroundImage) Assets::inGameBackGroundImages = {};
}

void InGame::onAddedToStage() {
  // Dropped before building, so that putting the same screen on the stage again does not build a
  // second scene and add the tick and touch listeners twice.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
  drawGame();
}

// ------------------------------------------------------------------------------------------ scene

void InGame::drawGame() {
  const auto& bgClock = Assets::backgroundJuggler;
  const auto& pauseProof = Assets::PlayWhenPauseJuggler;
  const auto tunnel = Assets::getAtlasTurnelIn1();
  const auto effects = Assets::getAtlasEffectSpark();
  const auto hud = Assets::getAtlasGameCoinUI();
  const auto granadeAtlas = Assets::getAtlasGranadeBomb();
  const auto playerCar = Assets::getAtlasPlayerCar();
  const double playH = Assets::stageHeight;  // the 480-high play area
  const double playW = Assets::stageWidth;

  // 14 (first of all: the item manager and the enemy grenades are stacked around it).
  layerGranade = std::make_shared<engine::Sprite>();

  // 1. Road.
  auto roadSurface = [&](const char* name) {
    // The three surfaces share one place and start hidden; playGround later runs the one that
    // g_stageGroundType picks.
    auto clip = makeClip(inGameFrames(name), bgClock);
    place(*clip, 160, 256);
    hide(*clip, false);
    return clip;
  };
  ground_line = roadSurface("ground_line");
  ground_line_stone = roadSurface("ground_자갈_line");
  ground_line_ice = roadSurface("ground_얼음_line");
  ground_midroad = makeClip(inGameFrames("ground_midroad"), bgClock, false);
  // Centred across only, so the clip hangs from its top edge: with a play height of 480 that edge
  // lies near y 250. The tick then bends its corners with the car's offset.
  ground_midroad->setPivotX(ground_midroad->width() / 2);
  place(*ground_midroad, 160, playH / 1.918);
  ground_speedeffect = makeClip(inGameFrames("ground_speedeffect"), bgClock);
  place(*ground_speedeffect, 160, playH / 1.65);
  ground_wall_left = makeClip(inGameFrames("ground_wall_left"), bgClock);
  place(*ground_wall_left, playW - playW / 1.1, 240);
  ground_wallspeedeffect_left = makeClip(inGameFrames("ground_wallspeedeffect_left"), bgClock);
  place(*ground_wallspeedeffect_left, playW - playW / 1.1, 240);
  ground_wall_right = makeClip(inGameFrames("ground_wall_right"), bgClock);
  place(*ground_wall_right, playW - playW / 7.5, 240);
  ground_wallspeedeffect_right = makeClip(inGameFrames("ground_wallspeedeffect_right"), bgClock);
  place(*ground_wallspeedeffect_right, playW - playW / 7.5, playH / 2.06);
  // The tick sets the walls from these start places every time instead of moving them from where
  // they stand, so rounding cannot add up and push them off the road.
  wallLeftStartX = ground_wall_left->x();
  wallRightStartX = ground_wall_right->x();

  // 2. Background cover and the red damage flash.
  bg_white = makeImage(inGameTexture("배경가리개"));
  place(*bg_white, 160, 280);
  effect_damage_screen = makeImage(tunnel->getTexture("데미지 화면 이펙트"), false);
  effect_damage_screen->setScale(2);
  hide(*effect_damage_screen);

  // 3. Auto-mode button with its guide and ring.
  bt_autoMode = std::make_shared<engine::Button>(localeTexture("자동전투"));
  Assets::setCenterBt(bt_autoMode.get());
  place(*bt_autoMode, 30, 70);
  bt_autoMode->setName("autobt");
  bt_autoMode->addEventListener(engine::Event::TRIGGERED, this, &InGame::autoButtonTrigger);
  hide(*bt_autoMode);
  img_autoModeGuide = makeImage(inGameTexture("오토사용안내"));
  place(*img_autoModeGuide, 160, 20);
  hide(*img_autoModeGuide);
  img_autoModeRing = makeImage(hud->getTexture("자동전투 링"));
  place(*img_autoModeRing, 20, 20);
  hide(*img_autoModeRing);
  // As children of the button, the guide and the ring take their places relative to it and
  // disappear with it, whatever their own visibility says.
  bt_autoMode->addChild(img_autoModeGuide);
  bt_autoMode->addChild(img_autoModeRing);

  // 4. Grenade button with its count.
  bt_GranadeFire = std::make_shared<engine::MovieButton>(inGameFrames("수류탄 버튼"));
  Assets::setCenterBt(bt_GranadeFire.get());
  place(*bt_GranadeFire, 160, 510);
  bt_GranadeFire->setName("granadebt");
  bt_GranadeFire->addEventListener(engine::Event::TRIGGERED, this, &InGame::granadeFireTrigger);
  // The button does not animate by itself: the tick picks its frame, 0 at rest and 1 when
  // enlarged.
  bt_GranadeFire->stopAnim();
  hide(*bt_GranadeFire);
  text_GranadeCnt = makeText(50, 50, Assets::getCoinNumberFont(), 24);
  text_GranadeCnt->setHAlign(engine::HAlign::Center);
  text_GranadeCnt->setVAlign(engine::VAlign::Center);
  text_GranadeCnt->setPivotX(25);
  text_GranadeCnt->setPivotY(25);
  place(*text_GranadeCnt, 45, 46);
  bt_GranadeFire->addChild(text_GranadeCnt);

  // 5. The roadside scenery, below the walls.
  buildingScreen = std::make_shared<buildingExtra>();
  buildingScreen->setTouchable(false);

  // 6. Tunnel parts.
  turnel_bosswarning = makeClip(effects->getTextures("boss warning"), bgClock);
  place(*turnel_bosswarning, 160, 220);
  turnel_bosswarning->stop();
  hide(*turnel_bosswarning, false);
  turnel_in1 = makeClip(tunnel->getTextures("터널"), bgClock, false);
  place(*turnel_in1, -2, -32);
  turnel_in1->setScaleX(2.05F);
  turnel_in1->setScaleY(2.2F);
  turnel_in1->stop();
  hide(*turnel_in1, false);
  turnel_inBlack = makeImage(tunnel->getTexture("터널25"), false);
  place(*turnel_inBlack, -2, -32);
  turnel_inBlack->setScaleX(2.05F);
  turnel_inBlack->setScaleY(2.3F);
  hide(*turnel_inBlack, false);
  turnel_outWhite = makeImage(tunnel->getTexture("바깥터널"), false);
  turnel_outWhite->setScale(2);
  hide(*turnel_outWhite, false);
  auto tunnelLight = [&](double dx) {
    auto light = makeClip(tunnel->getTextures("라이트"), bgClock, false);
    // With the pivot in the middle and half the width added to x, dx is the light's left edge: 0
    // for the left one, 180 for the right one.
    light->setPivotX(light->width() / 2);
    place(*light, light->width() / 2 + dx, 60);
    hide(*light, false);
    return light;
  };
  turnel_lightL = tunnelLight(0);
  turnel_lightL->setScaleY(1.01F);
  turnel_lightR = tunnelLight(180);
  // A skew of pi about the vertical axis turns x into -x, so the same frames serve as a mirrored
  // right-hand light. The middle pivot keeps the picture in its place while it flips.
  turnel_lightR->setSkewY(std::numbers::pi_v<float>);

  // 7. Spark burst and the booster streaks (these run on the pause-proof clock).
  effect_spark = makeClip(effects->getTextures("coll_explosion"), bgClock);
  effect_spark->stop();
  hide(*effect_spark);
  // The burst plays once and hides itself at the end; without the listener its last frame would
  // stay on the road.
  effect_spark->addEventListener(engine::Event::COMPLETE, this, &InGame::ExplosionComplete);
  auto streak = [&](const char* name) {
    auto clip = makeClip(granadeAtlas->getTextures(name), pauseProof, false);
    clip->stop();
    hide(*clip);
    return clip;
  };
  effect_Booster2 = streak("speedeffect");
  effect_Booster1 = streak("combo_speedeffect");
  effect_Booster3 = streak("speedeffect");

  // 8. Helicopter.
  helicopter = makeClip(inGameFrames("helicopter"), bgClock);
  hide(*helicopter);

  // 9. Dark faces of the tunnel.
  m_CharDark = makeImage(playerCar->getTexture("캐릭터-드라이버-터널"));
  m_CharDarkSmile = makeImage(playerCar->getTexture("캐릭터-드라이버-터널웃음"));
  m_CharAsistDark = makeImage(playerCar->getTexture("캐릭터-보조석-터널"));
  for (const auto& face : {m_CharDark, m_CharDarkSmile, m_CharAsistDark}) hide(*face);

  // 10. Rising HP and coin pop-ups.
  m_ImgHpUpMarkNormal = makeImage(hud->getTexture("체력플러스 블랙"));
  hide(*m_ImgHpUpMarkNormal);
  m_ImgHpUpNormal = makeText(120, 80, Assets::getComboNumberFont(), 8);
  place(*m_ImgHpUpNormal, 100, 110);
  hide(*m_ImgHpUpNormal);
  m_ImgHpUpMarkTurnel = makeImage(localeTexture("터널보너스"));
  hide(*m_ImgHpUpMarkTurnel);
  m_ImgHpUpTurnel = makeText(120, 80, Assets::getTurnelNumberFont(), 12, 0xFFFFFF);
  place(*m_ImgHpUpTurnel, 100, 110);
  hide(*m_ImgHpUpTurnel);

  // 11. Level-up show.
  m_mvLevelUp = makeClip(effects->getTextures("LVup"), bgClock);
  m_mvLevelUp->stop();
  hide(*m_mvLevelUp, false);
  m_imgLevelUpInfo = makeImage(localeTexture("레벨업 안내표시"));
  hide(*m_imgLevelUpInfo, false);

  // 12. Tunnel coin counter. The tunnel's texts stand centred on their places, like its pictures:
  // the counter takes the place of the HUD's lap seconds, which it counts down from.
  auto centred = [](const std::shared_ptr<engine::TextField>& text) {
    text->setPivotX(text->boxWidth() / 2);
    text->setPivotY(text->boxHeight() / 2);
    return text;
  };
  auto tunnelText = [&](float w, float h, float size) {
    auto text = makeText(w, h, Assets::getTurnelNumberFont(), size, 0xFFFFFF);
    text->setHAlign(engine::HAlign::Right);
    text->setVAlign(engine::VAlign::Top);
    hide(*text, false);
    return text;
  };
  m_turnelStageLapTime = centred(tunnelText(300, 50, 15));
  // The counter starts from the lap seconds it takes over, while they still show until the car goes
  // dark: its line stands where theirs is drawn, centred on (20, 40), in digits as large as theirs
  // (the two fonts share their glyphs' shapes), so the HUD's seconds cover it exactly and the player
  // reads one number, then the other in its place.
  if (const auto font = Assets::getTurnelNumberFont(); font && font->size() > 0)
    m_turnelStageLapTime->setPivotY(font->lineHeight() * 15.f / font->size() / 2);
  m_turnelStageLapTime->setName("tunnel coin counter");
  place(*m_turnelStageLapTime, 20, 40);

  // 13. Stage-clear summary, centred the same way: the lap total's minutes end at x 130, before the
  // double mark at 140, its seconds at 180, before the mark at 190, and its hundredths at 215; each
  // row's number ends at 270.
  m_turnelStageClearLapTime = centred(tunnelText(300, 50, 15));
  // The texts are right-aligned in boxes 300 wide, so a number ends at its place plus 150: 30
  // gives 180, -20 gives 130 and 65 gives 215. Changing a box's width means moving its place too.
  place(*m_turnelStageClearLapTime, 30, 100);
  m_turnelStageClearLapTimeMin = centred(tunnelText(300, 50, 15));
  place(*m_turnelStageClearLapTimeMin, -20, 100);
  m_turnelStageClearLapTimeMill = centred(tunnelText(300, 50, 8));
  place(*m_turnelStageClearLapTimeMill, 65, 110);
  m_turnelStageClearLapTimeCommaMill = makeImage(hud->getTexture("랩타임 콤마"));
  place(*m_turnelStageClearLapTimeCommaMill, 190, 95);
  hide(*m_turnelStageClearLapTimeCommaMill, false);
  m_turnelStageClearLapTimeComma = makeImage(hud->getTexture("랩타임 콤마 더블"));
  place(*m_turnelStageClearLapTimeComma, 140, 95);
  hide(*m_turnelStageClearLapTimeComma, false);
  for (size_t i = 0; i < vec_achiveStar.size(); ++i) {
    vec_achiveStar[i] = makeImage(inGameTexture("스테이지 별(칼라스테이지)"));
    place(*vec_achiveStar[i], 195 + 20.0 * static_cast<double>(i), 130);
    hide(*vec_achiveStar[i], false);
  }
  static constexpr const char* kClearInfo[4] = {"클리어 보상1-은행에서턴돈", "클리어 보상2-적파괴로얻은돈",
                                                "클리어 보상3-퍼펙트보너스", "클리어 보상4-총합계"};
  static constexpr double kClearInfoImageY[4] = {300, 320, 340, 390};
  static constexpr double kClearInfoTextY[4] = {300, 320, 340, 399};
  for (size_t i = 0; i < 4; ++i) {
    vec_imgClearInfo[i] = makeImage(inGameTexture(kClearInfo[i]));
    place(*vec_imgClearInfo[i], 150, kClearInfoImageY[i]);
    hide(*vec_imgClearInfo[i], false);
    vec_textClearInfo[i] = centred(makeText(100, 50, Assets::getClearFont(), i == 3 ? 29 : 26, 0xFFFFFF));
    vec_textClearInfo[i]->setHAlign(engine::HAlign::Right);
    vec_textClearInfo[i]->setVAlign(engine::VAlign::Center);
    place(*vec_textClearInfo[i], 220, kClearInfoTextY[i]);
    hide(*vec_textClearInfo[i], false);
  }
  img_missCoin = makeImage(inGameTexture("coin miss"));
  place(*img_missCoin, 125, 130);
  hide(*img_missCoin, false);
  text_missCoin = centred(makeText(70, 50, Assets::getTurnelNumberFont(), 8, 0xFFFFFF));
  text_missCoin->setHAlign(engine::HAlign::Center);
  place(*text_missCoin, 170, 122);
  hide(*text_missCoin, false);
  clearSprite = std::make_shared<engine::Sprite>();
  hide(*clearSprite, false);

  // 14. The front and back layers, published for the car, the enemies and the missiles.
  layerFrontGround = std::make_shared<engine::Sprite>();
  layerBackGround = std::make_shared<engine::Sprite>();
  Assets::layerFrontGround = layerFrontGround;
  Assets::layerBackGround = layerBackGround;

  // 15. Game objects.
  hero = std::make_shared<Hero>();
  hero->setTouchable(false);
  _itemMgr = std::make_shared<ItemMgr>();
  _itemMgr->setTouchable(false);
  // The order of construction matters here: the monster manager is handed the car and the item
  // manager, and StageMgr is handed both managers, so each must exist before the next line needs
  // it.
  _monMgr = MonsterMgr::create(hero, _itemMgr);
  _monMgr->setTouchable(false);
  m_TurnelCoin = std::make_shared<EnemyCoin>(hero, true, 10);
  m_TurnelCoin->setTouchable(false);
  StageMgr::initInstance(_monMgr, _itemMgr);

  // 16. Far background container; the run launch fills it.
  ground_backgroundLayer = std::make_shared<engine::Sprite>();
  place(*ground_backgroundLayer, 160, -70);
  hide(*ground_backgroundLayer, false);
  gournd_startPosx = 160;

  // 17. Grenade pairs, the player missiles' ring of 5 and the helicopter missiles' ring of 4.
  for (auto& m : heroMissile) m = std::make_shared<HeroMissile>();
  for (auto& m : helicopterMissile) m = std::make_shared<Missile>(hero);
  for (size_t i = 0; i < granade.size(); ++i) {
    granade[i] = makeClip(effects->getTextures("수류탄 플레이어"), bgClock);
    granade[i]->stop();
    hide(*granade[i]);
    granadeBomb[i] = makeClip(granadeAtlas->getTextures("폭발 "), bgClock);
    granadeBomb[i]->setScale(2);
    granadeBomb[i]->stop();
    hide(*granadeBomb[i]);
    grandePosX[i] = 0;
    grandeMoveX[i] = 0;
  }

  // 18. Auto-play hint.
  m_autoPlayHelpInfo = makeImage(localeTexture("자동전투안내"));
  place(*m_autoPlayHelpInfo, 160, 400);
  hide(*m_autoPlayHelpInfo);

  // 19. What must not shake goes on the root's non-shaking layer.
  if (Assets::myGame && Assets::myGame->screenInGameNonShake) {
    // A shake moves this whole screen by its y. These parts hang on a layer of the root instead,
    // so they keep still, but hiding this screen does not hide them: init() has to show and hide
    // them by name.
    auto& nonShake = *Assets::myGame->screenInGameNonShake;
    for (const auto& o :
         Objects{effect_Booster2, effect_Booster1, effect_Booster3, effect_damage_screen, bt_autoMode, bt_GranadeFire})
      nonShake.addChild(o);
  }

  // 20. Children in display order, the tick and touch steering.
  placeSceneChildren();
  addEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
  if (Assets::mStarling) Assets::mStarling->addEventListener(engine::Event::TOUCH, this, &InGame::onTouch);
  // Set last, since onGameTick returns at once until it is true and would otherwise touch clips
  // that are not there yet.
  _loadingComplate = true;
}

// A later child is painted over an earlier one, so the order of these calls is the depth of the
// scene, from the far background to the notices. Moving a line changes what covers what. The
// helper skips null parts.
void InGame::placeSceneChildren() {
  auto add = [this](const std::shared_ptr<engine::DisplayObject>& o) {
    if (o) addChild(o);
  };
  // Far background, helicopter, scenery, walls.
  add(ground_backgroundLayer);
  add(helicopter);
  add(buildingScreen);
  for (const auto& o : {ground_wall_left, ground_wall_right, ground_wallspeedeffect_left, ground_wallspeedeffect_right})
    add(o);
  for (const auto& m : helicopterMissile) {
    add(m);
    add(m->getMissileBombBackMv());
  }
  add(_monMgr);
  add(effect_spark);
  for (size_t i = 0; i < granade.size(); ++i) {
    add(granade[i]);
    add(granadeBomb[i]);
  }
  // Each helicopter missile is split over three depths. The back of its blast went in below the
  // enemies; now its body and the smoke kinds 0 to 3 go above them but still below the car.
  for (const auto& m : helicopterMissile) {
    for (int32_t j = 0; j < Missile::MAX_MISSILE_SMOKE_CNT; ++j)
      for (int32_t kind = 0; kind < 4; ++kind) add(m->getSmokeMv(kind, j));
    add(m->getMissileMv());
  }
  for (const auto& m : heroMissile) add(m);
  add(hero);
  // The last share of the missile, smoke kind 4, its front picture and the front of its blast,
  // goes above the car, so that the car appears to stand inside the explosion.
  for (const auto& m : helicopterMissile) {
    for (int32_t j = 0; j < Missile::MAX_MISSILE_SMOKE_CNT; ++j) add(m->getSmokeMv(4, j));
    add(m->getMissileFrontImg());
    add(m->getMissileBombFrontMv());
  }
  add(layerBackGround);
  add(bg_white);
  // The road lies between the two shared layers: what is put on layerBackGround is covered by the
  // road, and what is put on layerFrontGround is painted over it.
  for (const auto& o : {ground_line, ground_line_stone, ground_line_ice, ground_midroad, ground_speedeffect}) add(o);
  add(layerFrontGround);
  add(_itemMgr);
  add(layerGranade);
  if (_monMgr)
    for (int32_t i = 0; i < MonsterMgr::MAX_SCREEN_MON_CNT; ++i)
      if (const auto& set = _monMgr->getGranadeBombMv(i))
        for (int32_t j = 0; j < EnemyGranade::MAX_GRANADE_CNT; ++j) {
          add(set->getGranadeLayer(j));
          add(set->getBombLayer(j));
          add(set->m_GranadeGuideInfo[static_cast<size_t>(j)]);
        }
  // The tunnel comes after the road, the car and the enemies and so covers them when shown. The
  // bonus coin, the dark faces and the summary follow it, or they would vanish behind its walls.
  add(turnel_in1);
  add(turnel_inBlack);
  add(turnel_lightL);
  add(turnel_lightR);
  add(turnel_outWhite);
  add(m_TurnelCoin);
  for (const auto& o :
       Objects{m_CharDark, m_CharAsistDark, m_CharDarkSmile, m_mvLevelUp, m_imgLevelUpInfo, m_turnelStageLapTime,
               m_turnelStageClearLapTimeMin, m_turnelStageClearLapTime, m_turnelStageClearLapTimeMill,
               m_turnelStageClearLapTimeComma, m_turnelStageClearLapTimeCommaMill})
    add(o);
  for (size_t i = 0; i < 4; ++i) {
    add(vec_imgClearInfo[i]);
    add(vec_textClearInfo[i]);
  }
  for (const auto& star : vec_achiveStar) add(star);
  for (const auto& o : Objects{img_missCoin, text_missCoin, clearSprite, m_ImgHpUpMarkNormal, m_ImgHpUpNormal,
                               m_ImgHpUpMarkTurnel, m_ImgHpUpTurnel, turnel_bosswarning, m_autoPlayHelpInfo})
    add(o);
}

// The clips that must run at one speed, so that the road, its walls and their streaks move
// together. The pointers own nothing and are null before drawGame, which is why setRoadFPS tests
// each one.
std::array<engine::MovieClip*, 9> InGame::roadClips() const {
  return {ground_line.get(),       ground_line_stone.get(),           ground_line_ice.get(),
          ground_midroad.get(),    ground_speedeffect.get(),          ground_wall_left.get(),
          ground_wall_right.get(), ground_wallspeedeffect_left.get(), ground_wallspeedeffect_right.get()};
}

// ------------------------------------------------------------------------------------- run start

void InGame::init() {
  // A poster left from an earlier run is hidden and not destroyed; onWantedInfo finds it through
  // the same pointer, shows it and starts a new count on it.
  if (ClearWantedWindow* poster = ClearWantedWindow::g_pClearWantedWin) poster->setVisible(false);
  // Has to come first: the steps below read the ground type, the auto-play flag and other values
  // that belong to the new run.
  initDataReset();
  m_run = StageMgr::g_runGeneration;
  endRunWork();
  m_rewardBoxNextState = false;
  m_rewardBoxRequested = false;
  m_runHandedOver = false;

  // Road shown and started.
  for (const auto& o : Objects{ground_wall_left, ground_wall_right, ground_wallspeedeffect_left,
                               ground_wallspeedeffect_right, bg_white, ground_midroad, ground_speedeffect})
    show(o, true);
  // The scenery's kinds for the wave come with the road below (checkBgChangeFromStage).
  show(buildingScreen, true);
  show(turnel_outWhite, false);
  playGround();

  if (Assets::inScreenUI) Assets::inScreenUI->visibleLapTime(LevelMgr::m_tutorialClearState == 1);

  show(effect_damage_screen, false);
  show(effect_Booster1, true);
  show(effect_Booster2, false);
  show(effect_Booster3, false);
  onEffectBooster1();

  for (const auto& o :
       Objects{turnel_lightL, turnel_lightR, turnel_in1, turnel_inBlack, turnel_outWhite, m_CharDark, m_CharDarkSmile,
               m_CharAsistDark, m_turnelStageLapTime, m_turnelStageClearLapTimeMin, m_turnelStageClearLapTime,
               m_turnelStageClearLapTimeMill, m_turnelStageClearLapTimeComma, m_turnelStageClearLapTimeCommaMill})
    show(o, false);

  setVisible(true);
  // The run is prepared but does not move yet: the tick still advances the picture clocks, then
  // returns before lap time, steering and spawning until setPause(false) is called.
  _pause = true;
  if (hero) hero->setX(static_cast<float>(Assets::stageWCenter));

  setVolume(Assets::soundCH, 1);

  // The skid routine restarts the skid channel, so one must exist before the first skid.
  m_curveSound = Assets::getSound("curve");
  if (m_curveSound) soundCurve = m_curveSound->play(kLoopStartMs);
  if (soundCurve) soundCurve->stop();

  m_bgmSound2 = Assets::getSound("engin1");
  m_bgmSound3 = Assets::getSound("engin3");
  m_bgmSound4 = Assets::getSound("engin4");
  // Only the first of the three loops is heard from the start. The other two get a stopped
  // channel, ready for later.
  startEngineLoop(m_bgmSound2, Assets::soundCH2, true);
  startEngineLoop(m_bgmSound3, Assets::soundCH3, false);
  startEngineLoop(m_bgmSound4, Assets::soundCH4, false);
  if (Assets::sound_turnelEngine) Assets::sound_turnelEngine->stop();

  _MonsterLoadingTime = getTimer();

  // The button was hidden by drawGame and appears only for a player who has auto-drive. Its ring
  // shows whether auto-play is on at the moment, which can carry over from the run before.
  if (DriverStatMgr::g_haveAutoDrive == 1) {
    show(bt_autoMode, true);
    show(img_autoModeRing, LevelMgr::g_isAutoPlay);
  }

  // The hint appears in the first two auto-play runs of this screen: the counter is 0, then 1, and
  // at 2 the test fails. It is raised below, after the test, and runs without auto-play do not
  // count.
  if (LevelMgr::g_isAutoPlay && m_autoHelpInfoCnt < 2) {
    show(m_autoPlayHelpInfo, true);
    engine::Juggler::defaultJuggler()->delayedCall(7, std::static_pointer_cast<InGame>(shared_from_this()),
                                                   [this] { onCompleteAutoInfo(); });
  } else {
    show(m_autoPlayHelpInfo, false);
  }
  if (LevelMgr::g_isAutoPlay) ++m_autoHelpInfoCnt;

  show(bt_GranadeFire, true);
  touchState = false;

  checkBgChangeFromStage();
}

void InGame::initDataReset() {
  Assets::inGameTouchState = true;
  // A note left over from the last run that the game went to the background would make the first
  // tick open the pause menu, so it is dropped here.
  Assets::m_deactivate = false;
  LevelMgr::reset();
  StageMgr::init();
  initMissile();
  initHeroMissile();
  if (hero) hero->initCharInfo();
  CarMgr::initCarLevelExp();
}

void InGame::initMissile() {
  testMissileNum = 0;
  for (const auto& m : helicopterMissile)
    if (m) m->init();
}

// Takes the helicopter's missiles in turn: the first four calls use slots 0 to 3 and the fifth
// comes back to 0. The missile starts 10 below the helicopter's place, and the slot moves on even
// when a launch is lost.
void InGame::createMissile() {
  if (testMissileNum >= MAX_MISSILE_CNT) testMissileNum = 0;
  // A missile still in flight ignores the launch, and the launch is lost.
  if (const auto& m = helicopterMissile[static_cast<size_t>(testMissileNum)]; m && helicopter)
    m->create(static_cast<int32_t>(helicopter->x()), static_cast<int32_t>(helicopter->y() + 10));
  testMissileNum += 1;
}

void InGame::initHeroMissile() {
  testheroMissileNum = 0;
  for (const auto& m : heroMissile)
    if (m) m->init();
}

// Runs the surface of the current ground type and the six clips common to all grounds. A type
// other than 0 to 2 starts no surface. The clips are used without a test, so drawGame must have
// run before.
void InGame::playGround() {
  switch (LevelMgr::g_stageGroundType) {
    case 0:
      ground_line->play();
      break;
    case 1:
      ground_line_stone->play();
      break;
    case 2:
      ground_line_ice->play();
      break;
    default:
      break;
  }
  for (auto* clip : {ground_midroad.get(), ground_speedeffect.get(), ground_wall_left.get(), ground_wall_right.get(),
                     ground_wallspeedeffect_left.get(), ground_wallspeedeffect_right.get()})
    clip->play();
}

void InGame::setPause(bool b) {
  _pause = b;
  // Leaving the pause only clears the flag; the volumes are not brought back here. Pausing sets
  // them to 0 without stopping the channels, so the loops keep running unheard.
  if (!b) return;
  setVolume(Assets::soundCH1, 0);
  setVolume(Assets::soundCH2, 0);
  setVolume(Assets::soundCH3, 0);
}

// Sets one speed for the road, the car's tyres, the enemies and the scenery. At 30 they all run at
// 30; at 1 the road clips get that rate and are then stopped; at 0 they keep their old rate and
// are stopped. A higher value later does not start them again, which is playGround's work. Without
// a selected car that has its tyre clips nothing changes.
void InGame::setRoadFPS(int32_t fps) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->mv_car_tire_bright) return;
  const auto rate = static_cast<float>(fps);
  // A clip refuses a rate of 0; the road is stopped below instead.
  const bool stopped = fps <= 1;
  for (auto* clip : roadClips())
    if (clip && fps > 0) clip->setFps(rate);
  for (const auto& tyre :
       {car->mv_car_tire_bright, car->mv_car_tire_bright_back, car->mv_car_tire_Big, car->mv_car_tire_Big_back})
    if (tyre && fps > 0) tyre->setFps(rate);
  if (_monMgr && fps > 0) _monMgr->setFps(rate);
  if (stopped)
    for (auto* clip : roadClips())
      if (clip) clip->stop();
  if (buildingScreen) buildingScreen->setFPS(fps);
}

// -------------------------------------------------------------------------------- firing entry points

void InGame::onBulletFire() {
  if (LevelMgr::m_turnelIn) return;
  // The side weapons are updated before the car's own tests, so they go on working while the
  // driver is in the middle of a shot or has no bullets left.
  for (const auto& weapon : {SubWeapon::g_pCurLeftWeapon, SubWeapon::g_pCurRightWeapon})
    if (weapon) weapon->update();
  if (!hero || hero->getBulletFireState()) return;
  const bool goldBombBlocks = LevelMgr::g_C4GoldStill == 1;
  // A booster lifts the need for bullets but not the block by the gold bomb: with 0 bullets the
  // car fires during a booster and not otherwise, and while g_C4GoldStill is 1 it fires in neither
  // case.
  const bool canFire = hero->getBoosterState() ? !goldBombBlocks : LevelMgr::g_BulletCnt > 0 && !goldBombBlocks;
  if (!canFire) return;
  hero->onAnimateCharAtFireBullet();
  hero->setBulletFireState(true);
}

// Does not launch anything itself. It hooks frameShootMissile, which launches when the car is
// ready, or, with no missiles left, unhooks it and ends the firing pose.
void InGame::onMissileFire() {
  if (LevelMgr::g_MissileCnt <= 0) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootMissile);
    stopMissileSpecial();
    return;
  }
  addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootMissile);
}

void InGame::stopMissileSpecial() {
  if (!hero) return;
  hero->m_MissileFireState = false;
  hero->setCharEmotion(0);
}

void InGame::frameShootMissile() {
  if (LevelMgr::g_MissileCnt <= 0) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootMissile);
    stopMissileSpecial();
    return;
  }
  // Two gates keep the launches apart: the driver's firing state must be clear and more than
  // TIME_MISSILE_DELAY must have passed since the last one. The listener stays hooked after a
  // launch, so the missiles go out one after another until the stock is empty.
  if (!hero || hero->m_MissileFireState) return;
  const int32_t t = getTimer();
  if (t - hero->m_MissileDelayTime <= Hero::TIME_MISSILE_DELAY) return;
  hero->m_MissileDelayTime = t;
  hero->onAnimateCharAtMissileFire();
}

void InGame::onGranadeFire() {
  if (LevelMgr::g_C4GoldStill == 1 || LevelMgr::g_GranadeCnt <= 0) return;
  // One request gives one throw: the frame listener waits for its moment, throws and takes itself
  // off, unlike the missile listener, which goes on.
  addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootGranade);
}

void InGame::frameShootGranade() {
  if (LevelMgr::g_GranadeCnt <= 0) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootGranade);
    return;
  }
  // Too many grenades out or a throw still going on only puts the request off. The listener stays
  // hooked and tries again in the next frame, so a tap made a little early is not lost.
  if (LevelMgr::g_GranadeCurCnt >= LevelMgr::g_GranadeMaxCnt || !hero || hero->getGranadeFireState()) return;
  const int32_t t = getTimer();
  if (t - hero->m_GranadeDelayTime <= GRANADE_THROW_GAP_MS) return;
  hero->m_GranadeDelayTime = t;
  hero->onAnimateCharAtGranadeFire();
  hero->onGranadeFireSuperEffect();
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameShootGranade);
}

void InGame::onEffectExplosion() {
  if (!effect_spark) return;
  if (hero) place(*effect_spark, hero->x(), hero->y());
  effect_spark->setVisible(true);
  // Stopping takes the clip back to its first frame, so a second hit during a burst starts it
  // afresh instead of letting the old one run out.
  effect_spark->stop();
  effect_spark->play();
}

void InGame::ExplosionComplete() { show(effect_spark, false); }

void InGame::onWantedInfo() {
  if (ClearWantedWindow* open = ClearWantedWindow::g_pClearWantedWin) {
    open->setVisible(true);
    open->start(StageMgr::g_coinLoadage + LevelMgr::g_inGameCoin);
    return;
  }
  auto poster = std::make_shared<ClearWantedWindow>();
  // Added before it is centred: joining the stage is what builds the poster's picture, and until
  // then it has no size to centre on.
  if (clearSprite) clearSprite->addChild(poster);
  Assets::setCenterImage(poster.get());
  poster->setX(static_cast<float>(Assets::stageWCenter));
  poster->setY(static_cast<float>(Assets::stageHCenter + 50));
}

// Nothing in a run calls this.
void InGame::removeBulletListener() {
  if (_itemMgr) _itemMgr->removeEventListeners();
}

void InGame::onCompleteAutoInfo() { show(m_autoPlayHelpInfo, false); }

// ----------------------------------------------------------------------------------- the two buttons

void InGame::autoButtonTrigger() {
  LevelMgr::g_isAutoPlay = !LevelMgr::g_isAutoPlay;
  show(img_autoModeRing, LevelMgr::g_isAutoPlay);
}

void InGame::granadeFireTrigger() {
  // Tested before the sound, so a tap in the tunnel or during a pause is silent. The stock is
  // looked at only in onGranadeFire, so a tap with no grenades left still clicks.
  if (LevelMgr::m_turnelIn || Assets::getPauseState()) return;
  if (auto sound = Assets::getSound("buttonGranade")) sound->play();
  onGranadeFire();
}

void InGame::delayAutoGuide() { show(img_autoModeGuide, false); }

// The car has no fly jump, so the first debug button does nothing.
void InGame::button_testbtnTrigger(engine::Event&) {}

void InGame::button_test2btnTrigger(engine::Event&) { onTurnelIn(); }

void InGame::button_test3btnTrigger(engine::Event&) { onTurnelOut(); }

// ------------------------------------------------------------------------------------ touch steering

void InGame::onTouch(engine::Event& event) {
  if (!hero || !Assets::inGameTouchState || Assets::getPauseState()) return;
  const auto& touches = static_cast<engine::TouchEvent&>(event).touches();
  if (touches.empty()) return;
  // Only the first touch of an event steers; further fingers in the same event are passed over.
  const engine::Touch& touch = touches.front();
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      touchX_began = touch.globalX;
      touchY_began = touch.globalY;
      // The touch that began last owns the steering: moves and ends that carry another id are
      // ignored, so lifting an older finger does not interrupt it.
      touchID = touch.id;
      break;
    case engine::TouchPhase::Moved: {
      if (touch.id != touchID) return;
      touchState = true;
      touchX_move = touch.globalX;
      touchY_move = touch.globalY;
      touchUp = false;
      // Screen y grows downward, so a positive rise is a move up. It covers a single event, as the
      // start point follows the finger: from 300 to 280 gives 20 and marks an upward swipe, while
      // a slow drag of 5 per event marks none.
      const double rise = touchY_began - touchY_move;
      if (rise > 13)
        touchUp = true;
      else if (rise < -13)
        touchDown = true;
      const double heroX = hero->x();
      // The skid follows how far the car itself has gone since the last move event and not how far
      // the finger went, so a car held at the edge of the road does not squeal.
      const double d = heroX - _oldHeroPosX;
      _oldHeroPosX = heroX;
      updateCurveEff(d);
      touchX_moveDistance = touchX_move - touchX_began;
      // A finger step of 10 becomes 20 for the car, or 15 with the big tyre, which makes it slower
      // to steer. The next line keeps the unscaled 10 for the bomb.
      Assets::touchMoveDist = touchX_moveDistance * (LevelMgr::g_isBigTire ? 1.5 : 2);
      Assets::touchMoveDist_C4Bomb = touchX_moveDistance;
      // On ice the car glides by the seed in its own update instead.
      if (LevelMgr::g_stageGroundType == 0 || LevelMgr::g_stageGroundType == 1)
        hero->updateMoveArea(touchX_moveDistance);
      // The current point becomes the next start, so each event yields only its own step;
      // measuring from the first touch would count the earlier travel again every time.
      touchX_began = touchX_move;
      touchY_began = touchY_move;
      break;
    }
    case engine::TouchPhase::Ended:
      if (touch.id != touchID) return;
      touchState = false;
      touchX_end = touch.globalX;
      touchY_end = touch.globalY;
      touchUpEnd = false;
      touchDownEnd = false;
      // Turns the mark of the drag into a one-time mark that the next full tick uses up. touchUp
      // is cleared on every move, so an upward swipe counts only if the last move before lifting
      // was still a quick rise. Up is tested before down.
      if (touchUp) {
        touchUpEnd = true;
        touchUp = false;
      } else if (touchDown) {
        touchDownEnd = true;
        touchDown = false;
      }
      touchX_began = touchX_end;
      touchY_began = touchY_end;
      break;
    default:
      break;
  }
}

// Grades a sideways step by its size alone; the sign only picks the side. A step of 20 gives power
// 3 at volume 0.8 with a lean, and -11 gives power 1 at 0.6 without one. The limits are exclusive,
// so 30 is still power 3. Between 1 and 10 the result is neither a skid nor still, and at 1 or
// less it is still.
InGame::CurveStep InGame::curveStepFor(double d) {
  CurveStep s;
  const double a = d < 0 ? -d : d;
  s.side = d > 0;
  if (a > 30) {
    s.power = 4, s.volume = 1, s.lean = true;
  } else if (a > 15) {
    s.power = 3, s.volume = 0.8, s.lean = true;
  } else if (a > 12) {
    s.power = 2, s.volume = 0.7;
  } else if (a > 10) {
    s.power = 1, s.volume = 0.6;
  } else if (a <= 1) {
    s.still = true;
  }
  return s;
}

// Called with the car's travel while a finger steers and with the auto-steering distance while
// none does. Standing still lowers the main channel to half volume; a small step that is neither
// still nor a skid leaves everything as it is.
void InGame::updateCurveEff(double d) {
  const CurveStep s = curveStepFor(d);
  if (s.still) {
    setVolume(Assets::soundCH, 0.5);
    return;
  }
  if (s.power == 0 || !hero) return;
  // onCurveEffect stands first in the test so that the skid is drawn even when the sound is off.
  // The sound restarts only when it returns true, and soundCurve must already hold a channel,
  // which init() provides.
  if (hero->onCurveEffect(s.power, s.side) && !Assets::mute && soundCurve && m_curveSound) {
    soundCurve->stop();
    soundCurve = m_curveSound->play(kLoopStartMs, 0, engine::SoundTransform{s.volume, 0});
  }
  if (s.lean) hero->onMoveCurve(s.side);
}

// ----------------------------------------------------------------------------------------- the tick

void InGame::onGameTick(engine::Event& event) {
  // With the sound on, the tick waits for the main channel to exist; when muted there may never be
  // one, so it is not asked for. The car's textures must be ready in both cases.
  if ((!Assets::mute && !Assets::soundCH) || !_loadingComplate || !hero || !hero->_textloadComplete) return;
  const double t = static_cast<engine::EnterFrameEvent&>(event).passedTime();
  // 2. Clocks that run even while the run is paused (the pause menu pauses all but the first).
  Assets::PlayWhenPauseJuggler->advanceTime(t);
  Assets::backgroundJuggler->advanceTime(t);
  if (_itemMgr) _itemMgr->juggerUpdate(t);
  if (_monMgr) _monMgr->juggerUpdate(t);
  // From here on only a visible, running screen goes further. The clocks above have already moved,
  // so the clips on them still animate, while lap time, which comes next, stands still.
  if (!visible() || _pause) return;
  Assets::LapTimeJuggler->advanceTime(t);
  // A run that went to the background opens its pause menu on its first frame back.
  if (Assets::m_deactivate) {
    // Cleared before the menu opens, so that it opens once. The pause test right below then ends
    // this same tick if the menu has paused the run.
    Assets::m_deactivate = false;
    if (Assets::myGame) Assets::myGame->pauseSetting();
  }
  if (Assets::getPauseState()) return;

  // 7. Auto-mode ring.
  if (img_autoModeRing && img_autoModeRing->visible())
    img_autoModeRing->setRotation(img_autoModeRing->rotation() + 0.1F);
  // 8. Lap time.
  LevelMgr::g_stageLapTime = lapTimeLeft(LevelMgr::g_stageCurLapTime, LevelMgr::getStageLvGap(),
                                         lapTimer() - LevelMgr::g_stageStartLapTime, StageMgr::isInfiniteMode);
  // 9. Offsets from the car's place before it moves this frame, and the centre marking's skew.
  const double c = hero->x() - 160;
  const double k = Assets::stageRightMax / 100.0;
  const double s = c * k;
  if (ground_midroad) {
    // Corners 0 and 1 are the far edge of the marking, 2 and 3 the near edge. The near edge shifts
    // 10.8 times as much, which makes the lines lean toward the horizon: with the car 18 right of
    // the centre and k at 1, the far edge moves 10 left and the near edge 108.
    ground_midroad->setTexPos(0, static_cast<float>(-c / 1.8 * k), 0);
    ground_midroad->setTexPos(1, static_cast<float>(500 - c / 1.8 * k), 0);
    ground_midroad->setTexPos(2, static_cast<float>(-6 * c * k), 400);
    ground_midroad->setTexPos(3, static_cast<float>(500 - 6 * c * k), 400);
  }
  // 10. Parallax.
  const double w = Assets::stageRightMax / 1.6;
  // w pushes the walls apart by the road's width and s moves both against the car. With
  // stageRightMax at 80 and the car 10 right of the centre, w is 50 and s is 8: the left wall
  // stands 58 left of its start place, the right one 42 right of its own.
  for (auto* o : {ground_wall_left.get(), ground_wallspeedeffect_left.get()})
    o->setX(static_cast<float>(wallLeftStartX - w - s));
  for (auto* o : {ground_wall_right.get(), ground_wallspeedeffect_right.get()})
    o->setX(static_cast<float>(wallRightStartX + w - s));
  ground_backgroundLayer->setX(static_cast<float>(160 - s));
  // The helicopter answers with a fifth of the car's offset and ignores the road's width: with the
  // car at x 200 it stands at 152.
  helicopter->setX(static_cast<float>(160 - c / 5));
  // 11 to 13. Music and engine loops, skid fade.
  tickSounds();
  // 14. The tutorial overlay shows once, 2 s into the first run of a process that has it.
  if (!_MonsterLoading) {
    // Looks for the overlay from 2 to 10 s after init(). If there is none in that time the flag is
    // set anyway and the search ends.
    const int32_t since = getTimer() - _MonsterLoadingTime;
    if (since > 10000) _MonsterLoading = true;
    if (since > 2000 && Assets::inTutorial) {
      Assets::inTutorial->setVisible(true);
      _MonsterLoading = true;
    }
  }
  // 15. Tutorial step.
  if (LevelMgr::m_tutorialClearState == 0 && Assets::inTutorial && Assets::inTutorial->visible()) {
    Assets::inTutorial->update(touchX_moveDistance);
    // The tutorial has used up the finger's step, so it is zeroed and the car's own move below
    // gets 0; otherwise one drag would count twice.
    touchX_moveDistance = 0;
  }
  Assets::touchMoveDistGolbalResetPerFrame = touchX_moveDistance;
  // 17. Auto steering while no finger moves.
  if (LevelMgr::g_isAutoPlay && !touchState) {
    // Auto steering passes its distance through the same grading as a finger, so the car skids and
    // leans alike in both modes.
    updateCurveEff(Assets::touchMoveDistGlobal);
    hero->updateAutoMode(0);
  }
  hero->move(touchX_moveDistance);
  frameCnt += 1;
  // 20. The level-up show follows the driver.
  if (const auto face = hero->getCharBright()) {
    m_mvLevelUp->setX(static_cast<float>(hero->x() + face->x()));
    m_mvLevelUp->setY(static_cast<float>(hero->y() + face->y() - 70));
    m_imgLevelUpInfo->setX(m_mvLevelUp->x());
    // The driver's face is the anchor: the show stands 70 above it and the notice 210 below the
    // show, which is 140 below the face.
    m_imgLevelUpInfo->setY(m_mvLevelUp->y() + 210);
  }
  // 21. Tunnel coin counter.
  const int32_t left = LevelMgr::_nKillComboCoinTurnel;
  m_turnelStageLapTime->setVisible(left > 0);
  if (left > 0) m_turnelStageLapTime->setText(std::to_string(left));
  // 22. Dark faces on the driver in the tunnel.
  if (LevelMgr::m_turnelIn) {
    if (const auto face = hero->getCharBright()) {
      for (const auto& dark : {m_CharDark, m_CharDarkSmile, m_CharAsistDark}) {
        dark->setX(hero->x() + face->x());
        dark->setY(hero->y() + face->y());
        dark->setRotation(face->rotation());
      }
    }
  }
  // 23. Rapid-fire skill pulse.
  if (LevelMgr::m_tutorialClearState == 1 && LevelMgr::g_bulletSpeedSkill == 1) {
    const int32_t n = getTimer();
    // The skill works in pulses: 300 for about 250 ms, then 0 for about 2500 ms. The two flags are
    // swapped at each change, so only one of the tests can be waiting. A pulse started at 10000
    // ends on the first tick after 10250, say 10260, and the next one starts after 12760. Both
    // times are restarted at every change, so each phase is measured from its own beginning.
    if (!bulletSpeedSkillState && bulletSpeedSkillState2 && n - bulletSpeedSkillTime > 2500) {
      bulletSpeedSkillTime = bulletSpeedSkillContinueTime = n;
      LevelMgr::g_bulletSpeedSkillVal = 300;
      bulletSpeedSkillState = true;
      bulletSpeedSkillState2 = false;
    }
    if (bulletSpeedSkillState && n - bulletSpeedSkillContinueTime > 250) {
      bulletSpeedSkillTime = bulletSpeedSkillContinueTime = n;
      LevelMgr::g_bulletSpeedSkillVal = 0;
      bulletSpeedSkillState = false;
      bulletSpeedSkillState2 = true;
    }
  }
  // 24. Car-key countdown.
  if (getTimer() - buildingTimer > 1000) {
    // Adds at most 1 per tick and then measures from now, so a long pause adds a single second and
    // not the whole time spent in it.
    LevelMgr::g_KeyRemainTimeSec += 1;
    buildingTimer = getTimer();
  }
  // 25. Roadside scenery.
  if (buildingScreen) buildingScreen->update(s);
  // 26. Grenade button pulse and helicopter bob.
  if (getTimer() - helicopterUpdateTime > 300) {
    auto& bt = *bt_GranadeFire;
    // Every 300 ms the button changes between normal and enlarged size as long as there are
    // grenades. The limit of 1.1 lies just under the 1.11 set below, so rounding cannot miss the
    // enlarged state. In the tunnel it may still shrink but not grow, so it comes to rest at
    // normal size.
    if (LevelMgr::g_GranadeCnt > 0 && bt.scaleX() >= 1.1F) {
      bt.setScale(1);
      bt.setFrame(0);
    } else if (LevelMgr::g_GranadeCnt > 0 && !LevelMgr::m_turnelIn) {
      bt.setScale(1.11F);
      bt.setFrame(1);
    } else {
      if (LevelMgr::g_GranadeCnt <= 0) bt.setScale(1);
      bt.setFrame(0);
    }
    // The bob shares the button's 300 ms beat; changing that time changes both.
    updateHelicopter();
    helicopterUpdateTime = getTimer();
  }
  // 27. Damage flash.
  if (effect_damage_screen->visible() && (!visible() || getTimer() - effect_damage_screen_time > 420))
    effect_damage_screen->setVisible(false);
  // 28. Missiles: the helicopter's four before the player's five.
  for (const auto& m : helicopterMissile)
    if (m) m->update();
  for (const auto& m : heroMissile)
    if (m) m->update();
  // Cleared only after the steering and the missiles have had their turn, so a distance is used in
  // one tick and a tick that brings no new one sees 0.
  Assets::touchMoveDistGlobal = 0;
  // 30. Spawning and the enemy and item steps.
  tickSpawning(c, s);
  LevelMgr::update();
  tickGranades(c);
  // 33. Screen shake.
  if (_ShakeScreenState) {
    // Each table entry is a step added to the present y, one per tick, and not a place. The
    // entries have to add up to 0, or every shake would leave the screen a little off.
    setY(y() + static_cast<float>(_arrShakeScreen[static_cast<size_t>(_ShakeScreenFrame)]));
    if (++_ShakeScreenFrame >= static_cast<int32_t>(_arrShakeScreen.size())) {
      _ShakeScreenFrame = 0;
      _ShakeScreenState = false;
    }
  }
  // 34. Swipes.
  if (touchUpEnd) {
    // An upward swipe has no action of its own; its marks are only cleared so that they do not
    // linger.
    touchUpEnd = false;
    touchUp = false;
  } else if (touchDownEnd) {
    // A downward swipe sets the present and the next speed to 120 at once, except in a small jump
    // or with a booster item in effect. The marks below are cleared either way, so a refused swipe
    // is not carried out later.
    if (!hero->getMiniJumpState() && LevelMgr::getBoosterItemCnt() == 0) {
      LevelMgr::setNextUpSpeed(120);
      LevelMgr::setCurSpeed(120);
    }
    touchDownEnd = false;
    touchDown = false;
  }
  // 35. Hit shakes.
  if (LevelMgr::m_CollState) onShakeScreen();
  if (LevelMgr::m_MissileBombState) onShakeScreen();
  if (LevelMgr::m_EnemyGranadeBomb) {
    // One blast starts one shake, so its flag is cleared here. The collision and missile flags
    // above are left as they are and ask for a shake on each tick while they stay set.
    LevelMgr::m_EnemyGranadeBomb = false;
    onShakeScreen();
  }
}

// Launches from 50 to the left or right of the car and 15 above it. The five missiles are taken in
// turn, so the sixth call comes back to slot 0, and the turn moves on whatever the chosen missile
// does with the launch.
void InGame::createHeroMissile(bool left, int32_t itemid) {
  if (testheroMissileNum >= MAX_HERO_MISSILE_CNT) testheroMissileNum = 0;
  const double x = Assets::HeroX + (left ? -50 : 50);
  if (const auto& m = heroMissile[static_cast<size_t>(testheroMissileNum)]) m->create(x, hero->y() - 15, itemid);
  testheroMissileNum += 1;
}

}  // namespace fw
