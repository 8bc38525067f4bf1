#pragma once

#include <cstdint>
#include <string>

#include "kite/KtObject.h"
#include "vellum/geom/ColorTransform.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::graphics {
class KtGraphic;
}

namespace kite {

// The engine sprite in its least form: a positioned object that shows a cached graphic, with
// an alpha, a colour transform and the graphic's pixels. Frames, animation, origin, scale,
// flips and drawing through the cameras come with the full sprite.
class KtSprite : public KtObject {
  VELLUM_CLASS(KtSprite)
 public:
  void init(double x = 0, double y = 0);

  double alpha = 1;
  // ARGB tint; opaque white leaves the graphic's colours as they are.
  uint32_t color = 0xFFFFFFFF;
  vellum::geom::ColorTransform colorTransform;

  void initVars() override;
  void destroy() override;
  double set_angle(double value) override;

  // A plain-colour graphic of the size, cached (under the key, when given).
  virtual KtSprite& makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF,
                                bool unique = false, const std::string* key = nullptr);
  virtual KtSprite& loadGraphic(const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  const vellum::core::Ref<kite::graphics::KtGraphic>& get_graphic() const { return _graphic; }
  // The bitmap behind the sprite's graphic; null without one.
  virtual vellum::core::Ref<vellum::display::BitmapData> get_pixels() const;
  virtual double set_alpha(double value);

 protected:
  vellum::core::Ref<kite::graphics::KtGraphic> _graphic;
};

}  // namespace kite
