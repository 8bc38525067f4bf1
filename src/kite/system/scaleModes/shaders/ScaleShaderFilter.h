#pragma once

#include <vector>

#include "vellum/filters/ShaderFilter.h"

namespace kite::system::scaleModes::shaders {

// The shader filter of the shader scale mode: holds the mode's factors, strength and the
// stage size, and hands them to its shader's uniforms at the end of every frame's drawing.
class ScaleShaderFilter : public vellum::filters::ShaderFilter {
  VELLUM_CLASS(ScaleShaderFilter)
 public:
  void init(const vellum::core::Ref<vellum::display::Shader>& shader);

  double scaleX = 0;
  double scaleY = 0;
  double strength = 0;
  // Width then height; none before the mode's first postDraw.
  vellum::core::Ref<std::vector<double>> resolution;

  // The shader must be an IScaleShader; any other raises the system's invalid-cast error.
  // A value that differs from the shader's marks the display changed, so the frame composes.
  virtual void postDraw();
  // Its values reach the picture only through postDraw, which tells of a change.
  bool marksItsChanges() const override { return true; }

  vellum::core::Ref<vellum::filters::BitmapFilter> clone() const override;

 private:
  // The shader the last postDraw set, only compared.
  const vellum::display::Shader* _lastShader = nullptr;
};

}  // namespace kite::system::scaleModes::shaders
