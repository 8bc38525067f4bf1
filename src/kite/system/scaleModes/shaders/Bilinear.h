/*
 * Joins the platform's shader and IScaleShader in one object, so the scaling filter can hold it as
 * a shader and still find the uniform setters by a dynamic_cast. The uniforms are kept in
 * parameter objects and reached through getter and setter pairs. The CPU pass takes its scale and
 * strength from those getters, so new values must be set before the pass that should show them.
 */
#pragma once

#include <string>

#include "kite/system/scaleModes/shaders/IScaleShader.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Shader.h"

namespace kite::system::scaleModes::shaders {

// Magnifies with four samples per pixel, uStrength / scale texels apart, mixed by the
// fraction of the unscaled position.
class Bilinear : public vellum::display::Shader, public IScaleShader {
  VELLUM_CLASS(Bilinear)
 public:
  void init();

  std::string frag;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uImage0;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uResolution;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uScaleX;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uScaleY;
  vellum::core::Ref<vellum::display::GLShaderParameter> _uStrength;

  // The image is not part of IScaleShader, which covers only the scales, strength and resolution,
  // so this pair is declared virtual here.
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

  // The program's work on the CPU, with the uniforms as they are now.
  void runPass(const vellum::display::BitmapData& image, const vellum::display::PixelRect& area,
               vellum::display::BitmapData& target, int32_t dx, int32_t dy) const override;
  // A fixed answer that looks at no uniform, so it holds at scale 1 too.
  bool stretchesToEdges() const override { return true; }

  // One text serves every instance: scale and strength arrive as uniforms, so a change of either
  // needs no new source.
  static const char* const FRAGMENT_SOURCE;
};

}  // namespace kite::system::scaleModes::shaders
