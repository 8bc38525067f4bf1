/*
 * Carries the scale, strength and resolution from the filter's fields to its shader's uniforms.
 * Setting a field has no effect until the next postDraw, which first compares the fields with the
 * uniforms, marks the display changed on a difference, and then stores them. Storing first would
 * make old and new match and hide the change.
 */
#include "kite/system/scaleModes/shaders/ScaleShaderFilter.h"

#include "kite/system/scaleModes/shaders/IScaleShader.h"
#include "vellum/core/Error.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes::shaders {

void ScaleShaderFilter::init(const vellum::core::Ref<vellum::display::Shader>& shader_) {
  ShaderFilter::init(shader_);
}

void ScaleShaderFilter::postDraw() {
  // A cast from one base to the other: init accepts any platform shader, so an unsuitable one is
  // only found out here.
  auto* s = dynamic_cast<IScaleShader*>(&*shader);
  if (!s) throw vellum::core::Error("Invalid Cast");
  // Compares contents, since the mode builds a new list for every frame and comparing references
  // would mark each frame as changed. If either list is absent, they match only when both are.
  const auto sameResolution = [&](const vellum::core::Ref<std::vector<double>>& had) {
    if (!had || !resolution) return had == resolution;
    return *had == *resolution;
  };
  // A magnified window's frames compose only when something drawn changed.
  if (shader.get() != _lastShader || s->get_uScaleX() != scaleX || s->get_uScaleY() != scaleY ||
      s->get_uStrength() != strength || !sameResolution(s->get_uResolution()))
    vellum::display::DisplayChange::mark();
  // Remembered so that swapping in another shader marks a change even when its uniforms already
  // hold equal values.
  _lastShader = shader.get();
  s->set_uScaleX(scaleX);
  s->set_uScaleY(scaleY);
  s->set_uStrength(strength);
  s->set_uResolution(resolution);
}

// The copy shares the shader and the resolution list. Its _lastShader starts as null, so its first
// postDraw marks the display changed.
vellum::core::Ref<vellum::filters::BitmapFilter> ScaleShaderFilter::clone() const {
  auto copy = vellum::core::make<ScaleShaderFilter>(shader);
  copy->scaleX = scaleX;
  copy->scaleY = scaleY;
  copy->strength = strength;
  copy->resolution = resolution;
  return copy;
}

}  // namespace kite::system::scaleModes::shaders

VELLUM_DEFINE_CLASS(kite::system::scaleModes::shaders::ScaleShaderFilter,
                    "kite.system.scaleModes.shaders.ScaleShaderFilter",
                    vellum::filters::ShaderFilter) {
  using kite::system::scaleModes::shaders::ScaleShaderFilter;
  c.field("scaleX", &ScaleShaderFilter::scaleX)
      .field("scaleY", &ScaleShaderFilter::scaleY)
      .field("strength", &ScaleShaderFilter::strength)
      .method("postDraw", &ScaleShaderFilter::postDraw);
}
