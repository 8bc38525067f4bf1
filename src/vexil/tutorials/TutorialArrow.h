#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "vellum/geom/Rectangle.h"

namespace kite {
class KtObject;
}
namespace kite::addons::ui {
class Anchor;
}
namespace kite::tweens {
class KtTween;
}

namespace com::corvanta::vexil {

// The tutorials' bouncing pointer: four direction frames; `show` puts its tip on a point or
// against a rectangle's side and swings it to and fro along its direction until `hide`.
// Every show bounces: the swing always starts away from the target.
class TutorialArrow : public kite::KtSprite {
  VELLUM_CLASS(TutorialArrow)
 public:
  // Bounce distance in units of a 600-pixel-tall screen, and seconds per leg.
  static constexpr double max_bounce_dist = 20;
  static constexpr double max_time = 0.5;

  void init(double X = 0, double Y = 0);

  int32_t h = 0;
  int32_t v = 0;
  bool bouncing = false;
  double base_x = 0;
  double base_y = 0;
  bool flip = true;
  vellum::core::Ref<kite::tweens::KtTween> curr_tween;
  vellum::core::Ref<kite::addons::ui::Anchor> anchor;
  vellum::core::Ref<kite::KtObject> obj;

  // Direction "up", "down", "left" or "right" (exactly); any other word leaves it as it is.
  virtual void show(double X, double Y, const std::string& dir = "right",
                    const std::optional<vellum::geom::Rectangle>& rect = std::nullopt);
  virtual void hide();
  // Starts a bounce from the rest position; the tween argument is ignored.
  virtual void doTween(const vellum::core::Ref<kite::tweens::KtTween>& tween = nullptr);
  void destroy() override;

  // Whole-pixel position: writing truncates toward zero into x (y).
  double get_x_int() { return x; }
  double get_y_int() { return y; }
  double set_x_int(double value);
  double set_y_int(double value);

 private:
  double _x_int = 0;
  double _y_int = 0;
  void stopTween();
  vellum::core::Ref<TutorialArrow> self();
};

}  // namespace com::corvanta::vexil
