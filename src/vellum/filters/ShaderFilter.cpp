/*
 * Forwards the filter operations to the shader it holds and supplies a neutral answer when there
 * is none. The shader is consulted on each call, so replacing it takes effect at the next one.
 */
#include "vellum/filters/ShaderFilter.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace vellum::filters {

VELLUM_DEFINE_CLASS(vellum::filters::ShaderFilter, "vellum.filters.ShaderFilter",
                    vellum::filters::BitmapFilter) {
  c.field("shader", &ShaderFilter::shader).constructor();
}

void ShaderFilter::init(const vellum::core::Ref<display::Shader>& shader_) {
  shader = shader_;
}

vellum::core::Ref<BitmapFilter> ShaderFilter::clone() const {
  return vellum::core::make<ShaderFilter>(shader);
}

void ShaderFilter::apply(const display::BitmapData& source, const display::PixelRect& area,
                         display::BitmapData& target, int32_t dx, int32_t dy) const {
  if (shader)
    shader->runPass(source, area, target, dx, dy);
  else
    display::Shader::passThrough(source, area, target, dx, dy);
}

// Without a shader nothing is magnified, so the answer is false.
bool ShaderFilter::stretchesToEdges() const {
  return shader && shader->stretchesToEdges();
}

display::PixelRect ShaderFilter::sampled(const display::PixelRect& area) const {
  return shader ? shader->sampled(area) : area;
}

// Without a shader this returns false with nothing drawn, which sends the caller back to apply and
// its pass-through. Otherwise the shader's own answer decides.
bool ShaderFilter::applyOver(const display::BitmapData& source, const display::PixelRect& area,
                             display::BitmapData& target, int32_t dx, int32_t dy,
                             const display::PixelRect& clip) const {
  return shader && shader->runPassOver(source, area, target, dx, dy, clip);
}

}  // namespace vellum::filters
