#pragma once

#include <cstdint>

#include "kite/addons/display/shapes/KtShapeBox.h"

namespace com::corvanta::vexil {

// The battle map's square area (a square reach, a splash highlight): the fill and the four
// outline bars are sprites of one shared, cached 1 x 1 white pixel ("pix_white_box"), scaled,
// tinted and faded; nothing is rasterised and the shape sprite itself is never shown. The bars
// are centred on the rectangle's edges. Set x and y after building it.
class VEXILShapeBox : public kite::addons::display::shapes::KtShapeBox {
 public:
  using Sprite = vellum::core::Ref<kite::KtSprite>;

  static constexpr const char* PIXEL_KEY = "pix_white_box";

  void init(double x = 0, double y = 0, double width = 10, double height = 10,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0xFFFFFFFFu);

  Sprite box, borderN, borderS, borderW, borderE;
  int32_t borderOff = 0;

  void destroy() override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  // Puts the white pixel into the bitmap cache when it is not there.
  virtual void makePix();
};

}  // namespace com::corvanta::vexil
