/*
 * Gives the scaling shaders one base that is both a platform shader and an IScaleShader, so a
 * filter can keep it as the former and set its uniforms as the latter. A subclass's init passes
 * its fragment text to this init, which creates the parameters the accessors rely on.
 */
#pragma once

#include <string>

#include "kite/system/scaleModes/shaders/IScaleShader.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Shader.h"

namespace kite::system::scaleModes::shaders {

// What the two magnifying shaders share: the five uniforms, their accessors, and building
// the program from its fragment text. Subclasses give the text and the CPU pass.
class ScaleShader : public vellum::display::Shader, public IScaleShader {
  VELLUM_CLASS(ScaleShader)
 public:
  // The text is copied into frag, so the pointer need not outlive the call, but it must not be
  // null.
  void init(const char* fragmentSource);

  std::string frag;
  // Null until init creates them; each is also entered in the shader's data under its name without
  // the underscore.
  vellum::core::Ref<vellum::display::GLShaderParameter> _uImage0;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uResolution;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uScaleX;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uScaleY;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uStrength;

  virtual vellum::core::Ref<vellum::display::BitmapData> get_uImage0() const;
  virtual vellum::core::Ref<vellum::display::BitmapData> set_uImage0(
      const vellum::core::Ref<vellum::display::BitmapData>& value);
  vellum::core::Ref<std::vector<double>> get_uResolution() const override;
  vellum::core::Ref<std::vector<double>> set_uResolution(
      const vellum::core::Ref<std::vector<double>>& value) override;
  double get_uScaleX() const override;
  double set_uScaleX(double value) override;
  double get_uScaleY() const override;
  double set_uScaleY(double value) override;
  double get_uStrength() const override;
  double set_uStrength(double value) override;

  // Holds for every subclass that does not override it, whatever the scale.
  bool stretchesToEdges() const override { return true; }
};

}  // namespace kite::system::scaleModes::shaders
