/*
 * Sets up what the scaling shaders have in common: five parameter objects, their entries in the
 * shader's data, and the program built from the subclass's text. The accessors dereference those
 * parameter objects, so init has to run before any of them is called. Float uniforms go through
 * floatOf and storeFloat, while the image and the resolution are swapped as whole references.
 */
#include "kite/system/scaleModes/shaders/ScaleShader.h"

#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes::shaders {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::GLShaderParameter;

void ScaleShader::init(const char* fragmentSource) {
  _uImage0 = make<GLShaderParameter>("sampler2D", 0);
  _uResolution = make<GLShaderParameter>("vec2", 0);
  _uScaleX = make<GLShaderParameter>("float", 0);
  _uScaleY = make<GLShaderParameter>("float", 0);
  _uStrength = make<GLShaderParameter>("float", 0);
  frag = fragmentSource;
  Shader::init(vellum::display::ShaderPrecision::MEDIUM);
  // The member and the data entry refer to one parameter object, so a value stored by a setter
  // shows through both. All five names are entered before the program is built from frag.
  data["uImage0"] = _uImage0;
  data["uResolution"] = _uResolution;
  data["uScaleX"] = _uScaleX;
  data["uScaleY"] = _uScaleY;
  data["uStrength"] = _uStrength;
  buildFragmentCode(frag);
}

Ref<BitmapData> ScaleShader::get_uImage0() const {
  return _uImage0->bitmap;
}

Ref<BitmapData> ScaleShader::set_uImage0(const Ref<BitmapData>& value) {
  _uImage0->bitmap = value;
  return value;
}

Ref<std::vector<double>> ScaleShader::get_uResolution() const {
  return _uResolution->value;
}

// Keeps the caller's list, not a copy of it. Changing that list afterwards changes the uniform
// too, and the filter's comparison of old and new would then see no difference; pass a new list
// for a new size.
Ref<std::vector<double>> ScaleShader::set_uResolution(const Ref<std::vector<double>>& value) {
  _uResolution->value = value;
  return value;
}

double ScaleShader::get_uScaleX() const {
  return floatOf(*_uScaleX);
}

double ScaleShader::set_uScaleX(double value) {
  return storeFloat(*_uScaleX, value);
}

double ScaleShader::get_uScaleY() const {
  return floatOf(*_uScaleY);
}

double ScaleShader::set_uScaleY(double value) {
  return storeFloat(*_uScaleY, value);
}

double ScaleShader::get_uStrength() const {
  return floatOf(*_uStrength);
}

double ScaleShader::set_uStrength(double value) {
  return storeFloat(*_uStrength, value);
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::ScaleShader,
                    "kite.system.scaleModes.shaders.ScaleShader", vellum::display::Shader) {
  using kite::system::scaleModes::shaders::ScaleShader;
  // The scales and strength are exposed through their accessors, so writes by name reach the
  // parameter objects. No constructor is registered here, unlike in the subclasses, which supply
  // the text that init needs.
  c.field("frag", &ScaleShader::frag)
      .accessor("uScaleX", &ScaleShader::get_uScaleX, &ScaleShader::set_uScaleX)
      .accessor("uScaleY", &ScaleShader::get_uScaleY, &ScaleShader::set_uScaleY)
      .accessor("uStrength", &ScaleShader::get_uStrength, &ScaleShader::set_uStrength);
}
