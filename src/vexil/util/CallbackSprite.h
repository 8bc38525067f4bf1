#pragma once

#include "kite/KtSprite.h"
#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

// A sprite whose update and draw first call what it is given: the draw may paint its picture
// afresh (from sprites made and let go at once) before it is drawn, so that its place among a
// group's members shows many pictures without holding them. Without a graphic only the calls
// are made.
class CallbackSprite : public kite::KtSprite {
 public:
  using Draw = vellum::core::Callable<void()>;
  using Update = vellum::core::Callable<void(double)>;

  void init(Draw draw, Update update = nullptr);

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

 private:
  Draw onDraw;
  Update onUpdate;
};

}  // namespace com::corvanta::vexil
