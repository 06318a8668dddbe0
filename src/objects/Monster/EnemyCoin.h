// A fixed pool of coin clips: a request bursts coins out of one point, each coin drifts sideways while
// its clip plays the flight, may be pulled in by a coin magnet, and is caught when near the end of its
// clip it lies on one of the car's tyre spans; an uncaught coin counts as missed. The enemy manager
// keeps one of 100 slots (0 to 9 big coins), the play screen one of 10 in the tunnel look.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

namespace fw {

class Hero;

class EnemyCoin : public engine::Sprite {
 public:
  static constexpr int32_t MAX_BIGCOIN_CNT = 10;
  // Phases of a coin's clip, counted back from its last frame.
  static constexpr int32_t TUTORIAL_HOLD_FROM_END = 29;
  static constexpr int32_t MAGNET_FROM_END = 12;
  static constexpr int32_t CATCH_FROM_END = 4;

  ~EnemyCoin() override;
  EnemyCoin(std::shared_ptr<Hero> hero, bool InTurnel = false, int32_t maxCoinCnt = 100);

  // Requests a burst of createCnt coins at (x, y - 30); ignored for no coins or more than the pool
  // holds. The coins appear from the next frame, as slots are free.
  void createCoin(int32_t createCnt, double x, double y, int32_t moveDir = 1, bool movePattern = false,
                  bool isBigCoin = false);
  const std::shared_ptr<engine::MovieClip>& getCoinLayer(int32_t idx) const { return m_Coin[static_cast<size_t>(idx)]; }
  const std::shared_ptr<engine::MovieClip>& getCoinEffLayer(int32_t idx) const {
    return m_getCoinEffect[static_cast<size_t>(idx)];
  }

  // Sideways step of the k-th coin of a burst of n outside the tunnel, before its random side;
  // small bursts stand still while the item clock is stopped.
  static double driftStep(int32_t k, int32_t n, double r, bool movePattern, bool itemClockStopped);
  // Which tyre span of a car at carX with collision unit u takes a pickup spanning x +- half:
  // -1 the left, 1 the right, 0 none. Ends are included and the left span is tested first.
  static int32_t catchSide(double carX, double u, double x, double half);

  int32_t MAX_COIN_CNT;
  bool _inTurnel;
  std::shared_ptr<Hero> _hero;
  std::vector<std::shared_ptr<engine::MovieClip>> m_Coin;
  std::vector<std::shared_ptr<engine::MovieClip>> m_getCoinEffect;
  std::vector<std::shared_ptr<engine::Image>> m_missCoinEffect;
  std::vector<int32_t> m_missCoinVisibleTime;
  std::vector<int32_t> m_CurCoinCnt;
  int32_t m_eventDispathIdx = 0;
  int32_t m_CurScreenCoinCnt = 0;

 private:
  struct Burst {
    bool busy = false;
    uint32_t requestedAt = 0;  // frame of the request: it places from the next frame on
    int32_t n = 0;
    double x = 0, y = 0;
    int32_t moveDir = 1;
    bool movePattern = false, isBigCoin = false;
  };
  struct Flight {
    bool flying = false;
    int32_t k = 0, n = 0;
    double r = 0;
    int32_t moveDir = 1;
    bool movePattern = false, isBigCoin = false;
  };

  void onAddedToStage();
  void build();
  void onFrame();
  void placeBurst(size_t b);
  void fly(size_t slot);
  void onCatch(size_t slot, bool left);
  void onClipEnd(size_t slot);
  bool tutorialOn() const;

  bool _built = false;
  // Counts frames (bumped before every frame's enter-frame), so a burst requested during a frame
  // places from the next one.
  uint32_t _frameSeq = 0;
  int _frameHook = -1;
  std::vector<Burst> m_CoinEventDispath;
  std::vector<Flight> _flights;
};

}  // namespace fw
