#pragma once

#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/core/Dynamic.h"
#include "vellum/filters/BitmapFilter.h"

namespace kite::system::scaleModes {

namespace shaders {
class ScaleShaderFilter;
}

// Magnifies the finished frame instead of scaling the display list: the game keeps scale 1
// at x 0, and a shader filter on the game object stretches the first 1 / scale of its picture
// over the window. Pointer positions are divided by the scale to land on the smaller game.
class ShaderScaleMode : public BaseScaleMode {
  VELLUM_CLASS(ShaderScaleMode)
 public:
  // `shader` is a platform Shader or a whole number naming a built-in one: 0 Nearest,
  // 1 Bilinear. Anything else raises the system's error. The game object must exist.
  void init(const vellum::core::Dynamic& shader, double scaleX = 1, double scaleY = 1);

  double scaleX = 1;
  double scaleY = 1;
  double strength = 1;
  vellum::core::Ref<shaders::ScaleShaderFilter> filter;
  // Handed to the game object itself, so later changes reach it.
  vellum::core::Ref<vellum::filters::FilterList> filters;

  void updateGameSize(int32_t width, int32_t height) override;
  void updateScaleOffset() override;
  void updateOffsetX() override;
  void updateOffsetY() override;

  virtual void postDraw();
  virtual void setScale(double x = 1, double y = 1);
  virtual void setStrength(double value = 1);
  virtual void activate();
  virtual void deactivate();

 private:
  // Whether the game stands as a box between bands, cut to its rows by its scroll rectangle.
  bool _boxed = false;
};

}  // namespace kite::system::scaleModes
