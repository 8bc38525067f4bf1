#pragma once

#include <array>
#include <cstdint>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Effect;

// An enemy's shadow: the "shadow" effect, whose seven frames are seven sizes. The frame
// follows the creature's width on the ground and shrinks as the creature is lifted.
class CreatureShadow : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  // The frames' widths in battle squares, smallest first.
  static constexpr std::array<double, 7> frameSizes = {0.075, 0.175, 0.275, 0.4, 0.55, 0.75, 0.8};

  // squareHeight: the battle square's height in pixels.
  void init(double squareHeight);

  vellum::core::Ref<Effect> shadow;
  double creatureSize = 0;
  int32_t biggestFrame = 6;

  // A fresh shadow sprite for that square height (the old one killed first).
  virtual void setup(double squareHeight);
  // Hands the sprite back to the effect pool.
  virtual void kill();
  void destroy() override;
  // The ground frame: the first frame at least that wide; wider than all keeps the last choice.
  virtual double set_creatureSize(double size);
  // The frame for a lift of `height` squares: none above 2.5.
  virtual void updateShadow(double height);
};

}  // namespace com::corvanta::vexil
