// Anything an animation clock (Juggler) can advance by hand.
#pragma once

namespace engine {

class IAnimatable {
 public:
  virtual ~IAnimatable() = default;
  virtual void advanceTime(double seconds) = 0;
  // Finished work (a tween at its end, a delayed call that ran) leaves its clock.
  virtual bool isComplete() const { return false; }
  // Whether the clock drops the object once it is complete. A clip that played once stays: it
  // plays again when rewound.
  virtual bool leavesClockWhenComplete() const { return true; }
  // Display objects are owned by the display list or the game; a clock must not keep them alive.
  virtual bool heldWeakly() const { return false; }
  // Whether an advance would change nothing now and leave the object where it is (a stopped clip):
  // the clock then passes it over without advancing it, which saves most of a frame when it
  // carries many idle clips. It is asked again every advance.
  virtual bool idle() const { return false; }
};

}  // namespace engine
