#include "kite/system/scaleModes/shaders/Bilinear.h"

#include "vellum/core/Reflect.h"
#include "vellum/render/ScaleShading.h"

namespace kite::system::scaleModes::shaders {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::GLShaderParameter;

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
  _uImage0 = make<GLShaderParameter>("sampler2D", 0);
  _uResolution = make<GLShaderParameter>("vec2", 0);
  _uScaleX = make<GLShaderParameter>("float", 0);
  _uScaleY = make<GLShaderParameter>("float", 0);
  _uStrength = make<GLShaderParameter>("float", 0);
  frag = FRAGMENT_SOURCE;
  Shader::init(vellum::display::ShaderPrecision::MEDIUM);
  data["uImage0"] = _uImage0;
  data["uResolution"] = _uResolution;
  data["uScaleX"] = _uScaleX;
  data["uScaleY"] = _uScaleY;
  data["uStrength"] = _uStrength;
  buildFragmentCode(frag);
}

Ref<BitmapData> Bilinear::get_uImage0() const {
  return _uImage0->bitmap;
}

Ref<BitmapData> Bilinear::set_uImage0(const Ref<BitmapData>& value) {
  _uImage0->bitmap = value;
  return value;
}

Ref<std::vector<double>> Bilinear::get_uResolution() const {
  return _uResolution->value;
}

Ref<std::vector<double>> Bilinear::set_uResolution(const Ref<std::vector<double>>& value) {
  _uResolution->value = value;
  return value;
}

double Bilinear::get_uScaleX() const {
  return floatOf(*_uScaleX);
}

double Bilinear::set_uScaleX(double value) {
  return storeFloat(*_uScaleX, value);
}

double Bilinear::get_uScaleY() const {
  return floatOf(*_uScaleY);
}

double Bilinear::set_uScaleY(double value) {
  return storeFloat(*_uScaleY, value);
}

double Bilinear::get_uStrength() const {
  return floatOf(*_uStrength);
}

double Bilinear::set_uStrength(double value) {
  return storeFloat(*_uStrength, value);
}

void Bilinear::runPass(const BitmapData& image, const vellum::display::PixelRect& area,
                       BitmapData& target, int32_t dx, int32_t dy) const {
  vellum::render::ScaleShading::bilinear(image, area, target, dx, dy, get_uScaleX(), get_uScaleY(),
                                         get_uStrength());
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::Bilinear,
                    "kite.system.scaleModes.shaders.Bilinear", vellum::display::Shader) {
  using kite::system::scaleModes::shaders::Bilinear;
  c.field("frag", &Bilinear::frag)
      .accessor("uScaleX", &Bilinear::get_uScaleX, &Bilinear::set_uScaleX)
      .accessor("uScaleY", &Bilinear::get_uScaleY, &Bilinear::set_uScaleY)
      .accessor("uStrength", &Bilinear::get_uStrength, &Bilinear::set_uStrength)
      .constructor();
}
