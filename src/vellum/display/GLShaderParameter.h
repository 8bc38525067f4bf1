#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace vellum::display {

class BitmapData;

// One uniform of a shader: its GLSL type name, its array size (0 for a single value) and what
// it holds, numbers in `value` (shared: a caller may hand in its own list) or, for a sampler,
// a bitmap.
class GLShaderParameter : public vellum::core::Object {
  VELLUM_CLASS(GLShaderParameter)
 public:
  void init(const std::string& type = "float", int32_t arraySize = 0);

  std::string type;
  int32_t arraySize = 0;
  // None until something is stored.
  vellum::core::Ref<std::vector<double>> value;
  vellum::core::Ref<BitmapData> bitmap;
};

}  // namespace vellum::display
