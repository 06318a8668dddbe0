/*
 * Turns burst requests into coins that drift, get caught or are lost. createCoin only notes a
 * burst in a ring; onFrame moves the coins in flight, then lets placeBurst fill free slots from
 * waiting bursts. A flight ends in onCatch, which pays out, or in onClipEnd, which counts a loss,
 * and the slot's flying flag keeps the two from both counting it. A slot index ties together the
 * coin, its effect, its miss mark and its flight, while a burst index ties a request to its placed
 * count. Requests are ignored until the object has been added to the stage.
 */
#include "objects/Monster/EnemyCoin.h"

#include <array>
#include <cmath>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/Item/ItemClock.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }

// Sideways steps of the first 17 coins of a small burst; later coins move by 6 r.
constexpr std::array<double, 17> kSmallBurst = {-2, -1, 0, 1, 2, -2, -1, 0, 1, 2, 1.9, -1.6, -1.5, -0.5, 0.5, 1.5, 1.6};

}  // namespace

EnemyCoin::EnemyCoin(std::shared_ptr<Hero> hero, bool InTurnel, int32_t maxCoinCnt)
    : MAX_COIN_CNT(maxCoinCnt > 0 ? maxCoinCnt : 0), _inTurnel(InTurnel), _hero(std::move(hero)) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &EnemyCoin::onAddedToStage);
}

EnemyCoin::~EnemyCoin() {
  // The hook captures this, so it must not outlive the object; -1 means none was registered.
  if (_frameHook >= 0) engine::FrameHooks::remove(_frameHook);
}

void EnemyCoin::onAddedToStage() {
  // Being added to the stage again must not build a second set of clips, hooks and listeners.
  if (_built) return;
  build();
  _frameHook = engine::FrameHooks::add([this](double) { ++_frameSeq; });
  addEventListener(engine::Event::ENTER_FRAME, this, &EnemyCoin::onFrame);
}

void EnemyCoin::build() {
  _built = true;
  const auto atlas = Assets::getAtlasEffectSpark();
  const auto n = static_cast<size_t>(MAX_COIN_CNT);
  m_Coin.resize(n);
  m_getCoinEffect.resize(n);
  m_missCoinEffect.resize(n);
  m_missCoinVisibleTime.assign(n, 0);
  m_CurCoinCnt.assign(n, 0);
  m_CoinEventDispath.assign(n, Burst{});
  _flights.assign(n, Flight{});
  // A clip is on the item clock only while it plays: idle slots cost the clock nothing.
  for (size_t i = 0; i < n; ++i) {
    // Outside the tunnel look the first ten slots get the big coin picture; placeBurst relies on
    // the same split when it picks slots.
    const char* coinName = _inTurnel                                   ? "coin turnel/터널coin"
                           : static_cast<int32_t>(i) < MAX_BIGCOIN_CNT ? "bigcoin"
                                                                       : "coin color/coin";
    auto coin = makePickupClip(atlas->getTextures(coinName));
    coin->addEventListener(engine::Event::COMPLETE, this, [this, i](engine::Event&) { onClipEnd(i); });
    addChild(coin);
    m_Coin[i] = coin;

    auto effect =
        makePickupClip(atlas->getTextures(_inTurnel ? "터널 던전 동전 획득 이펙트" : "아이템 획득 이펙트"), true);
    effect->addEventListener(engine::Event::COMPLETE, this,
                             [this, i](engine::Event&) { stopOffItemClock(*m_getCoinEffect[i]); });
    addChild(effect);
    m_getCoinEffect[i] = effect;

    auto miss = std::make_shared<engine::Image>(atlas->getTexture("miss"));
    Assets::setCenterImage(miss.get());
    miss->setY(static_cast<float>(Assets::stageHCenter + 20));
    miss->setVisible(false);
    miss->setTouchable(false);
    addChild(miss);
    m_missCoinEffect[i] = miss;
  }
}

void EnemyCoin::createCoin(int32_t createCnt, double x, double y, int32_t moveDir, bool movePattern, bool isBigCoin) {
  if (createCnt <= 0 || createCnt > MAX_COIN_CNT || !_built) return;
  const auto b = static_cast<size_t>(m_eventDispathIdx);
  // The ring has as many entries as the pool has slots, and a request that comes round to a busy
  // entry replaces it.
  m_CoinEventDispath[b] = Burst{true, _frameSeq, createCnt, x, y - 30, moveDir, movePattern, isBigCoin};
  m_CurCoinCnt[b] = 0;
  m_eventDispathIdx = m_eventDispathIdx >= MAX_COIN_CNT - 1 ? 0 : m_eventDispathIdx + 1;
}

void EnemyCoin::onFrame() {
  // Coins placed on earlier frames fly first; a burst's coins start their flight on the frame after.
  for (size_t i = 0; i < _flights.size(); ++i)
    if (_flights[i].flying) fly(i);
  for (size_t b = 0; b < m_CoinEventDispath.size(); ++b) {
    Burst& burst = m_CoinEventDispath[b];
    // Testing for a different frame rather than a later one keeps working when the counter wraps.
    if (burst.busy && _frameSeq != burst.requestedAt) placeBurst(b);
  }
  const int32_t t = now();
  for (size_t i = 0; i < m_missCoinEffect.size(); ++i)
    if (m_missCoinEffect[i]->visible() && t - m_missCoinVisibleTime[i] > 300) m_missCoinEffect[i]->setVisible(false);
}

// Places as many coins as there are free slots and keeps the count between frames. With 12 free
// slots a burst of 30 places 12 now, stays busy, and goes on from coin 12 when slots free up.
void EnemyCoin::placeBurst(size_t b) {
  Burst& burst = m_CoinEventDispath[b];
  int32_t& placed = m_CurCoinCnt[b];
  // With game input off the burst is dropped, including coins it has not placed yet.
  if (!Assets::inGameTouchState) {
    placed = 0;
    burst.busy = false;
    return;
  }
  // In a pool of 100, big coins use slots 0 to 9 and small ones 10 to 99; the tunnel look lets
  // small coins use the whole pool. The min calls keep the range inside a pool smaller than ten.
  size_t from = 0, to = static_cast<size_t>(MAX_COIN_CNT);
  if (burst.isBigCoin) {
    to = std::min<size_t>(MAX_BIGCOIN_CNT, to);
  } else if (!_inTurnel) {
    from = std::min<size_t>(MAX_BIGCOIN_CNT, to);
  }
  for (size_t i = from; i < to; ++i) {
    if (placed >= burst.n) break;
    auto& coin = *m_Coin[i];
    if (coin.visible()) continue;
    m_CurScreenCoinCnt += 1;
    // Scatters the start by up to 30 px either way: a draw of 0.9 gives +24. In a tunnel the coins
    // of a burst start at the same x.
    const double offset = LevelMgr::m_turnelIn ? 0 : std::trunc(rnd() * 60 - 30);
    playOnItemClock(m_Coin[i], burst.x + offset, burst.y);
    // The draw is kept for the whole flight, so a coin holds its side instead of jittering.
    _flights[i] = Flight{true, placed, burst.n, rnd(), burst.moveDir, burst.movePattern, burst.isBigCoin};
    // Coin k starts k frames into its clip, which staggers the burst; from the eleventh on the
    // start frame is random.
    coin.setCurrentFrame(placed < 10 ? placed : static_cast<int>(rnd() * 10.99));
    placed += 1;
  }
  if (placed >= burst.n) {
    placed = 0;
    burst.busy = false;
  }
}

double EnemyCoin::driftStep(int32_t k, int32_t n, double r, bool movePattern, bool itemClockStopped) {
  // In a burst of up to 20, coin 3 moves 1 px a frame and coin 18 with r = 0.7 moves 4.2.
  if (n <= 20) {
    if (movePattern || itemClockStopped) return 0;
    return k < static_cast<int32_t>(kSmallBurst.size()) ? kSmallBurst[static_cast<size_t>(k)] : 6 * r;
  }
  // Larger bursts fan out by order and ignore movePattern and the stopped clock: coin 7 moves 2.3,
  // coin 30 moves 4.5, and from coin 45 on there is no drift.
  const double tenth = 0.1 * k;
  if (k < 5) return 0.5 + tenth;
  if (k < 10) return 1.6 + tenth;
  if (k < 20) return 1.7 + tenth;
  if (k < 25) return 1.8 + tenth;
  if (k < 35) return 1.5 + tenth;
  if (k < 40) return 0.5 + tenth;
  if (k < 45) return 1;
  return 0;
}

int32_t EnemyCoin::catchSide(double carX, double u, double x, double half) {
  const double a = x - half, b = x + half;
  const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  // With carX = 160 and u = 10 the left span is 132 to 160 and the right 160 to 183. A pickup at
  // 190 with half 10 has its left edge at 180, so the result is 1.
  const double leftLo = carX - 2.8 * u, rightHi = carX + 2.3 * u;
  if (within(a, leftLo, carX) || within(b, leftLo, carX)) return -1;
  if (within(a, carX, rightHi) || within(b, carX, rightHi)) return 1;
  return 0;
}

bool EnemyCoin::tutorialOn() const { return LevelMgr::m_tutorialClearState == 0; }

void EnemyCoin::fly(size_t slot) {
  if (Assets::getPauseState() || !_hero || !_hero->_textloadComplete) return;
  auto& coin = *m_Coin[slot];
  const Flight& f = _flights[slot];
  const int32_t last = coin.numFrames();
  const int32_t frame = coin.currentFrame();

  // The first-run tutorial holds coins and items for 2 s while its take-fuel hint shows.
  if (tutorialOn() && Assets::inTutorial && !Assets::inTutorial->GetEnergyStopState &&
      Assets::inTutorial->m_getEnergy && Assets::inTutorial->m_getEnergy->visible() &&
      frame >= last - TUTORIAL_HOLD_FROM_END) {
    itemClock()->pause();
    // Timed on the default clock, because the item clock is paused and could not end its own
    // pause. The pointers are tested again since two seconds pass before the call.
    engine::Juggler::defaultJuggler()->delayedCall(2, [] {
      if (Assets::itemJuggler) Assets::itemJuggler->start();
      if (Assets::inTutorial) Assets::inTutorial->GetEnergyStopState = false;
    });
  }

  double x = coin.x();
  // This buff stops the sideways drift and also pulls; the LevelMgr skill of the same name only
  // adds the pull.
  const bool magnetBuff = PatStatMgr::g_coinGetEasySkill != 0;
  if (LevelMgr::m_turnelIn) {
    if (!magnetBuff) x += f.moveDir == 1 ? -1 : 1;
  } else {
    // The clamp comes before the step, so a coin at the border may be drawn one step past it.
    if (x <= 40) {
      x = 40;
    } else if (x >= Assets::stageWidth - 40) {
      x = Assets::stageWidth - 40;
    }
    const double v = driftStep(f.k, f.n, f.r, f.movePattern, itemClock()->isStop());
    if (!magnetBuff) x += f.r >= 0.5 ? v : -v;
  }

  // After death coins still drift, but are neither pulled nor caught.
  if (!LevelMgr::g_isDie) {
    const double carX = _hero->x();
    if ((magnetBuff || LevelMgr::g_coinGetEasySkill != 0) && frame >= last - MAGNET_FROM_END) {
      const double d = carX - x;
      const int32_t enchant = CarMgr::curSelectCar ? CarMgr::curSelectCar->enchant : 0;
      // Closes a tenth of the gap per frame: 50 px away means a 5 px pull. Enchant 2 widens the
      // reach from 90 to 100 px.
      if (std::abs(d) < 90 + 5 * enchant) x += d / 10;
    }
    // Set before the catch test, as onCatch places its effect at the clip's x.
    coin.setX(static_cast<float>(x));
    if (frame >= last - CATCH_FROM_END) {
      // Dividing by 1.2 reaches beyond the picture: a coin 24 wide counts as 20 to each side, not
      // 12.
      const int32_t side = catchSide(carX, _hero->getCollisionBoxTire(), x, coin.width() / 1.2);
      if (side != 0) onCatch(slot, side < 0);
    }
    return;
  }
  coin.setX(static_cast<float>(x));
}

void EnemyCoin::onCatch(size_t slot, bool left) {
  auto& coin = *m_Coin[slot];
  stopOffItemClock(coin);
  _flights[slot].flying = false;
  m_CurScreenCoinCnt -= 1;
  _hero->setCharEmotion(1);
  _hero->onEffectSpark(left, false, false);

  (void)LevelMgr::getCoinComboSoundNum();  // restarts a streak that went quiet
  const int32_t c = LevelMgr::g_getCoinComboSoundNum;
  // Streak counts 4, 9, 14 and so on play a numbered sound.
  if (c % 5 == 4) {
    Assets::playSound("Coin" + std::to_string(LevelMgr::getCoinComboSoundNum()));
  } else {
    Assets::playSound("Coin");
  }
  // c + 1 includes this coin, since the streak is raised only further down.
  if (LevelMgr::m_turnelIn && c + 1 >= LevelMgr::_nKillComboCoinTurnelMax && Assets::inGame) {
    Assets::inGame->onDarkCharSmile();
    Assets::inGame->onCoinUp(LevelMgr::_nKillComboCoinTurnelMax, true);
    Assets::playSound("Coin5");
  }
  LevelMgr::addGetCoinComboSoundNum(1);

  playOnItemClock(m_getCoinEffect[slot], coin.x(), _hero->y() - 60);

  LevelMgr::addInGameCoin(_flights[slot].isBigCoin ? 1000 : 1);
  if (tutorialOn()) LevelMgr::g_tutoEneryItemCnt += 1;
}

void EnemyCoin::onClipEnd(size_t slot) {
  // A coin already caught is not counted as lost.
  if (!_flights[slot].flying) return;
  _flights[slot].flying = false;
  m_CurScreenCoinCnt -= 1;
  auto& coin = *m_Coin[slot];
  stopOffItemClock(coin);
  // A lost coin adds 1 here, big or small.
  LevelMgr::g_lostinGameCoin += 1;
  if (LevelMgr::m_turnelIn) {
    m_missCoinEffect[slot]->setX(coin.x());
    m_missCoinEffect[slot]->setVisible(true);
    m_missCoinVisibleTime[slot] = now();
  }
  if (tutorialOn()) {
    // Lost coins advance the tutorial count just as caught ones do.
    LevelMgr::g_tutoEneryItemCnt += 1;
    if (Assets::inTutorial) Assets::inTutorial->GetEnergyStopState = false;
  }
}

}  // namespace fw
