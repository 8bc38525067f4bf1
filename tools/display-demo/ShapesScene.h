#pragma once

#include "kite/KtState.h"

namespace displayDemo {

// The engine's vector shapes on a grid, each in a cell of its own over a faint cell frame:
// boxes, circles, rings (with and without a hole, one cut past its outline), double circles,
// square rings, lines, arrows both ways (one over an outline), and lightning bolts with and
// without halos drawn from a fixed seed. Nothing moves.
class ShapesState : public kite::KtState {
  VELLUM_CLASS(ShapesState)
 public:
  void create() override;
};

}  // namespace displayDemo
