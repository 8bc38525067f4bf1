#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/display/GLShaderParameter.h"
#include "vellum/display/PixelRect.h"
#include "vellum/display/ShaderPrecision.h"

namespace vellum::display {

class BitmapData;

// A fragment program with its uniforms, applied to a display object by a ShaderFilter.
// The GLSL text is kept as built for a GPU; there is no GPU here, so the filter pass runs
// the program's CPU counterpart, `runPass`, which a shader class provides. A shader without
// one passes its image through unchanged.
class Shader : public vellum::core::Object {
  VELLUM_CLASS(Shader)
 public:
  void init(ShaderPrecision precision = ShaderPrecision::MEDIUM);

  ShaderPrecision precisionHint = ShaderPrecision::MEDIUM;
  // The uniforms by name.
  std::map<std::string, vellum::core::Ref<GLShaderParameter>> data;
  // The programs as handed to GL: the vertex program is the platform's default one.
  std::string glVertexSource;
  std::string glFragmentSource;

  // Builds glFragmentSource: the precision lines, the platform's declarations
  // (vellum_vTexCoord, the texture coordinate 0..1 in the filtered image; vellum_uTextureSize,
  // that image's size in pixels; vellum_uObjectSize), then `frag`.
  void buildFragmentCode(const std::string& frag);

  // The program applied to `area` of `image` (the filtered picture, which is the program's
  // texture), written `area`-sized to target at (dx, dy), clipped; image and target may be
  // the same bitmap. Reads the uniforms as they are at this moment.
  virtual void runPass(const BitmapData& image, const PixelRect& area, BitmapData& target,
                       int32_t dx, int32_t dy) const;

  // Whether the program magnifies the picture from its top-left corner: its image then
  // reaches from the picture to the right and bottom edges of where it is drawn.
  virtual bool stretchesToEdges() const { return false; }

  // The part of an `area`-sized image that the program samples; all of it unless it knows.
  virtual PixelRect sampled(const PixelRect& area) const { return area; }
  // runPass drawn over target with the normal blend inside `clip`, where the shader's CPU
  // pass can do so; false, having drawn nothing, where it cannot.
  virtual bool runPassOver(const BitmapData& image, const PixelRect& area, BitmapData& target,
                           int32_t dx, int32_t dy, const PixelRect& clip) const {
    (void)image, (void)area, (void)target, (void)dx, (void)dy, (void)clip;
    return false;
  }

  // Copies `area` of image to target at (dx, dy), clipped, as a program that changes nothing.
  static void passThrough(const BitmapData& image, const PixelRect& area, BitmapData& target,
                          int32_t dx, int32_t dy);

  // The parameter of a uniform, or none.
  vellum::core::Ref<GLShaderParameter> parameter(const std::string& name) const;

  static const char* const DEFAULT_VERTEX_SOURCE;
};

}  // namespace vellum::display
