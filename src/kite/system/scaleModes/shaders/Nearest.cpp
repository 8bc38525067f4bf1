#include "kite/system/scaleModes/shaders/Nearest.h"

#include "vellum/core/Reflect.h"
#include "vellum/render/ScaleShading.h"

namespace kite::system::scaleModes::shaders {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::GLShaderParameter;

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

Ref<BitmapData> Nearest::get_uImage0() const {
  return _uImage0->bitmap;
}

Ref<BitmapData> Nearest::set_uImage0(const Ref<BitmapData>& value) {
  _uImage0->bitmap = value;
  return value;
}

Ref<std::vector<double>> Nearest::get_uResolution() const {
  return _uResolution->value;
}

Ref<std::vector<double>> Nearest::set_uResolution(const Ref<std::vector<double>>& value) {
  _uResolution->value = value;
  return value;
}

double Nearest::get_uScaleX() const {
  return floatOf(*_uScaleX);
}

double Nearest::set_uScaleX(double value) {
  return storeFloat(*_uScaleX, value);
}

double Nearest::get_uScaleY() const {
  return floatOf(*_uScaleY);
}

double Nearest::set_uScaleY(double value) {
  return storeFloat(*_uScaleY, value);
}

double Nearest::get_uStrength() const {
  return floatOf(*_uStrength);
}

double Nearest::set_uStrength(double value) {
  return storeFloat(*_uStrength, value);
}

void Nearest::runPass(const BitmapData& image, const vellum::display::PixelRect& area,
                      BitmapData& target, int32_t dx, int32_t dy) const {
  vellum::render::ScaleShading::nearest(image, area, target, dx, dy, get_uScaleX(), get_uScaleY());
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::Nearest,
                    "kite.system.scaleModes.shaders.Nearest", vellum::display::Shader) {
  using kite::system::scaleModes::shaders::Nearest;
  c.field("frag", &Nearest::frag)
      .accessor("uScaleX", &Nearest::get_uScaleX, &Nearest::set_uScaleX)
      .accessor("uScaleY", &Nearest::get_uScaleY, &Nearest::set_uScaleY)
      .accessor("uStrength", &Nearest::get_uStrength, &Nearest::set_uStrength)
      .constructor();
}
