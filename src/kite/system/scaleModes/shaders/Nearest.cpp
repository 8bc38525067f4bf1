/*
 * Magnifies a picture with a single lookup per output pixel, either as a fragment program handed
 * to the base init or on the CPU through ScaleShading. Both forms divide by the same two scales,
 * and the CPU methods fetch them through the getters at each call.
 */
#include "kite/system/scaleModes/shaders/Nearest.h"

#include "vellum/core/Reflect.h"
#include "vellum/render/ScaleShading.h"

namespace kite::system::scaleModes::shaders {

using vellum::display::BitmapData;

// Dividing the coordinate by the scale picks the first 1 / scale of the picture: at uScaleX 2,
// output 0.75 reads 0.375 and the right edge, 1.0, reads 0.5.
const char* const Nearest::FRAGMENT_SOURCE =
    "uniform sampler2D uImage0;\\n"
    "uniform vec2 uResolution;\\n"
    "uniform float uScaleX;\\n"
    "uniform float uScaleY;\\n"
    "uniform float uStrength;\\n"
    "\\n"
    "void main(void) {\\n"
    "  vec2 p = vec2(vellum_vTexCoord.x / uScaleX, vellum_vTexCoord.y / uScaleY);\\n"
    "  gl_FragColor = texture2D(uImage0, p);\\n"
    "}\\n";

void Nearest::init() {
  ScaleShader::init(FRAGMENT_SOURCE);
}

void Nearest::runPass(const BitmapData& image, const vellum::display::PixelRect& area,
                      BitmapData& target, int32_t dx, int32_t dy) const {
  vellum::render::ScaleShading::nearest(image, area, target, dx, dy, get_uScaleX(), get_uScaleY());
}

// Strength is given as 0 because a single lookup has no neighbouring samples to allow for; a
// stored uStrength has no effect here.
vellum::display::PixelRect Nearest::sampled(const vellum::display::PixelRect& area) const {
  return vellum::render::ScaleShading::sampled(area, get_uScaleX(), get_uScaleY(), 0);
}

// Passes the clip on to the routine runPass uses, and reports true whatever the input.
bool Nearest::runPassOver(const BitmapData& image, const vellum::display::PixelRect& area,
                          BitmapData& target, int32_t dx, int32_t dy,
                          const vellum::display::PixelRect& clip) const {
  vellum::render::ScaleShading::nearest(image, area, target, dx, dy, get_uScaleX(), get_uScaleY(),
                                        &clip);
  return true;
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::Nearest,
                    "kite.system.scaleModes.shaders.Nearest",
                    kite::system::scaleModes::shaders::ScaleShader) {
  c.constructor();
}
