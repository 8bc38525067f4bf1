/*
 * Lets a float uniform be read before anything was stored in it, and written without preparing its
 * list first.
 */
#include "kite/system/scaleModes/shaders/IScaleShader.h"

#include <memory>

namespace kite::system::scaleModes::shaders {

double IScaleShader::floatOf(const vellum::display::GLShaderParameter& parameter) {
  const auto& list = parameter.value;
  return list && !list->empty() ? (*list)[0] : 0;
}

double IScaleShader::storeFloat(vellum::display::GLShaderParameter& parameter, double value) {
  if (!parameter.value) parameter.value = std::make_shared<std::vector<double>>();
  // Only element 0 is replaced and the list object is kept, so other holders of the list see the
  // new value.
  if (parameter.value->empty())
    parameter.value->push_back(value);
  else
    (*parameter.value)[0] = value;
  return value;
}

}  // namespace kite::system::scaleModes::shaders
