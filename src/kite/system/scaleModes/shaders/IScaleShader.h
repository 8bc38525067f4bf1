#pragma once

#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/GLShaderParameter.h"

namespace kite::system::scaleModes::shaders {

// A shader that magnifies the game's picture: the uniforms the scaling filter sets every
// frame. Setters return what they were given.
class IScaleShader {
 public:
  virtual ~IScaleShader() = default;

  virtual double get_uScaleX() const = 0;
  virtual double set_uScaleX(double value) = 0;
  virtual double get_uScaleY() const = 0;
  virtual double set_uScaleY(double value) = 0;
  virtual double get_uStrength() const = 0;
  virtual double set_uStrength(double value) = 0;
  virtual vellum::core::Ref<std::vector<double>> get_uResolution() const = 0;
  virtual vellum::core::Ref<std::vector<double>> set_uResolution(
      const vellum::core::Ref<std::vector<double>>& value) = 0;

 protected:
  // A float uniform is element 0 of its parameter's list: 0 while the list is empty or
  // absent; a store grows an empty list to one element.
  static double floatOf(const vellum::display::GLShaderParameter& parameter);
  static double storeFloat(vellum::display::GLShaderParameter& parameter, double value);
};

}  // namespace kite::system::scaleModes::shaders
