/*
 * Assembles the GLSL text of a shader and runs its CPU pass. init picks the precision and the
 * vertex program, and buildFragmentCode then bakes that precision into the fragment text. The base
 * runPass hands everything to passThrough, which goes through a per-thread buffer so that source
 * and target may be the same bitmap.
 */
#include "vellum/display/Shader.h"

#include <algorithm>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/filters/BlurFilter.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Shader, "vellum.display.Shader", vellum::core::Object) {
  c.field("glFragmentSource", &Shader::glFragmentSource)
      .field("glVertexSource", &Shader::glVertexSource)
      .constructor();
}

const char* const Shader::DEFAULT_VERTEX_SOURCE =
    "attribute vec4 vellum_aPosition;\n"
    "attribute vec2 vellum_aTexCoord;\n"
    "uniform mat4 vellum_uMatrix;\n"
    "varying vec2 vellum_vTexCoord;\n"
    "void main(void) {\n"
    "  vellum_vTexCoord = vellum_aTexCoord;\n"
    "  gl_Position = vellum_uMatrix * vellum_aPosition;\n"
    "}\n";

void Shader::init(ShaderPrecision precision) {
  precisionHint = precision;
  glVertexSource = DEFAULT_VERTEX_SOURCE;
}

// Replaces any earlier text. precisionHint is read now, so changing it later has no effect until
// this runs again.
void Shader::buildFragmentCode(const std::string& frag) {
  glFragmentSource = "#ifdef GL_ES\nprecision ";
  glFragmentSource += vellum::core::Enum<ShaderPrecision>::toString(precisionHint);
  glFragmentSource +=
      " float;\n#endif\n"
      "varying vec2 vellum_vTexCoord;\n"
      "uniform vec2 vellum_uTextureSize;\n"
      "uniform vec2 vellum_uObjectSize;\n";
  glFragmentSource += frag;
}

void Shader::runPass(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
                     int32_t dy) const {
  passThrough(image, area, target, dx, dy);
}

void Shader::passThrough(const BitmapData& image, const PixelRect& area, BitmapData& target,
                         int32_t dx, int32_t dy) {
  if (area.empty()) return;
  // Copying an area onto itself changes nothing, so the round trip through the buffer is skipped.
  if (&image == &target && dx == area.x0 && dy == area.y0) return;
  // Through a copy: image and target may overlap.
  thread_local std::vector<uint32_t> copy;
  copy.resize(static_cast<size_t>(area.width()) * area.height());
  // Rows are packed without gaps: with x0 = 2, x1 = 5 and y0 = 1, row 3 starts at (3 - 1) * 3 = 6.
  // The source is read unclipped, so area must lie inside image.
  for (int32_t y = area.y0; y < area.y1; ++y)
    std::copy(image.row(y) + area.x0, image.row(y) + area.x1,
              copy.begin() + static_cast<ptrdiff_t>(y - area.y0) * area.width());
  filters::BlurFilter::store(target, dx, dy, area.width(), area.height(), copy.data());
}

vellum::core::Ref<GLShaderParameter> Shader::parameter(const std::string& name) const {
  auto it = data.find(name);
  return it == data.end() ? nullptr : it->second;
}

}  // namespace vellum::display
