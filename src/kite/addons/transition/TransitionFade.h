#pragma once

#include <string>

#include "kite/addons/transition/TransitionEffect.h"

namespace kite::tweens {
class KtTween;
}
namespace vellum::display {
class BitmapData;
}

namespace kite::addons::transition {

// The transition drawn as one cover of the data's colour moved by a single tween over the
// data's duration: without a direction it fades on the spot; along one axis it is twice the
// game's size, half solid and half a gradient, and slides across (a wipe with a soft leading
// edge); along both it is three times the size with a soft diagonal edge.
class TransitionFade : public TransitionEffect {
 public:
  // The one white pixel every fade without a direction shows, kept in the bitmap cache.
  static constexpr const char* WHITE_PIXEL = "white_pix_trans";

  void init(const vellum::core::Ref<TransitionData>& data);

  vellum::core::Ref<KtSprite> back;
  std::string tweenStr;
  std::string tweenStr2;
  double tweenValStart = 0;
  double tweenValStart2 = 0;
  double tweenValEnd = 0;
  double tweenValEnd2 = 0;

  // The first property ("alpha", "x" or "y") and, diagonally, "y" as the second, with their
  // start and end values: IN covers, any other status uncovers.
  virtual void setTweenValues(TransitionStatus status, double dirX, double dirY);
  virtual void makePix();
  virtual vellum::core::Ref<KtSprite> makeSprite(double dirX, double dirY);
  // The 3W x 3H diagonal cover: the colour, its alpha falling across the lower-right block.
  virtual vellum::core::Ref<vellum::display::BitmapData> getGradient();
  virtual void finishTween(const vellum::core::Ref<kite::tweens::KtTween>& tween);

  void start(TransitionStatus status) override;
  // Cancels the running tween too, so a destroyed fade is never called back.
  void destroy() override;

 private:
  vellum::core::Ref<kite::tweens::KtTween> _tween;
  void applyStart(const std::string& property, double value);
};

}  // namespace kite::addons::transition
