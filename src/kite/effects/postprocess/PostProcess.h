#pragma once

#include "vellum/display/OpenGLView.h"

namespace kite::effects::postprocess {

// A full-screen shader pass. Without shader support (this platform has none) a pass is never
// added to the chain, so these operations only keep the pass's own bookkeeping.
class PostProcess : public vellum::display::OpenGLView {
  VELLUM_CLASS(PostProcess)
 public:
  // Seconds the pass has run.
  double time = 0;

  virtual void update(double elapsed) { time += elapsed; }
  // Makes what is drawn next land in the pass.
  virtual void capture() {}
  // Follows the stage's size.
  virtual void rebuild() {}
  // Where the pass renders: into the next pass, or to the screen when none.
  virtual PostProcess* set_to(PostProcess* next) { return _to = next; }
  PostProcess* get_to() const { return _to; }

 private:
  PostProcess* _to = nullptr;
};

}  // namespace kite::effects::postprocess
