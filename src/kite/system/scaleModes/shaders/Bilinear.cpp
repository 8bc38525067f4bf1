/*
 * Magnifies a picture by blending four samples per output pixel, in two forms: a fragment program
 * handed to the base init, and CPU passes that delegate to ScaleShading. The CPU methods read the
 * scale and strength through the getters at each call, so a pass uses whatever was stored last
 * before it.
 */
#include "kite/system/scaleModes/shaders/Bilinear.h"

#include "vellum/core/Reflect.h"
#include "vellum/render/ScaleShading.h"

namespace kite::system::scaleModes::shaders {

using vellum::display::BitmapData;

const char* const Bilinear::FRAGMENT_SOURCE =
    "uniform sampler2D uImage0;\\n"
    "uniform vec2 uResolution;\\n"
    "uniform float uScaleX;\\n"
    "uniform float uScaleY;\\n"
    "uniform float uStrength;\\n"
    "\\n"
    "void main(void) {\\n"
    "  vec2 t = vellum_vTexCoord;\\n"
    "  vec2 T = vellum_uTextureSize;\\n"
    "  vec2 p = vec2(t.x / uScaleX, t.y / uScaleY);\\n"
    "  vec2 d = vec2(uStrength * (1.0 / uScaleX) / T.x, uStrength * (1.0 / uScaleY) / T.y);\\n"
    "  vec4 s4 = texture2D(uImage0, p);\\n"
    "  vec4 s2 = texture2D(uImage0, p + vec2(d.x, 0.0));\\n"
    "  vec4 s1 = texture2D(uImage0, p + vec2(0.0, d.y));\\n"
    "  vec4 s3 = texture2D(uImage0, p + d);\\n"
    "  float fu = fract(t.x * T.x);\\n"
    "  float fv = fract(t.y * T.y);\\n"
    "  gl_FragColor = mix(mix(s4, s2, fu), mix(s1, s3, fu), fv);\\n"
    "}\\n";

void Bilinear::init() {
  ScaleShader::init(FRAGMENT_SOURCE);
}

void Bilinear::runPass(const BitmapData& image, const vellum::display::PixelRect& area,
                       BitmapData& target, int32_t dx, int32_t dy) const {
  vellum::render::ScaleShading::bilinear(image, area, target, dx, dy, get_uScaleX(), get_uScaleY(),
                                         get_uStrength());
}

// Strength goes in as well as the scales, because the extra samples lie uStrength / scale texels
// to the right of and below the first one.
vellum::display::PixelRect Bilinear::sampled(const vellum::display::PixelRect& area) const {
  return vellum::render::ScaleShading::sampled(area, get_uScaleX(), get_uScaleY(), get_uStrength());
}

// Differs from runPass only in the clip handed to the same routine; the result is true for every
// input.
bool Bilinear::runPassOver(const BitmapData& image, const vellum::display::PixelRect& area,
                           BitmapData& target, int32_t dx, int32_t dy,
                           const vellum::display::PixelRect& clip) const {
  vellum::render::ScaleShading::bilinear(image, area, target, dx, dy, get_uScaleX(), get_uScaleY(),
                                         get_uStrength(), &clip);
  return true;
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::Bilinear,
                    "kite.system.scaleModes.shaders.Bilinear",
                    kite::system::scaleModes::shaders::ScaleShader) {
  c.constructor();
}
