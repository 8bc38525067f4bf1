#pragma once

#include <cstdint>

#include "vellum/display/Shader.h"
#include "vellum/filters/BitmapFilter.h"

namespace vellum::filters {

// Applies a shader's fragment program to a display object's picture: the picture is the
// program's texture, and the output, of the same size and place, replaces it. Without a
// shader the picture is left as it is.
class ShaderFilter : public BitmapFilter {
  VELLUM_CLASS(ShaderFilter)
 public:
  void init(const vellum::core::Ref<display::Shader>& shader = nullptr);

  vellum::core::Ref<display::Shader> shader;

  // The copy shares the shader, as the filter lists that hold both would.
  vellum::core::Ref<BitmapFilter> clone() const override;
  void apply(const display::BitmapData& source, const display::PixelRect& area,
             display::BitmapData& target, int32_t dx, int32_t dy) const override;
  bool stretchesToEdges() const override;
  display::PixelRect sampled(const display::PixelRect& area) const override;
  bool applyOver(const display::BitmapData& source, const display::PixelRect& area,
                 display::BitmapData& target, int32_t dx, int32_t dy,
                 const display::PixelRect& clip) const override;
};

}  // namespace vellum::filters
