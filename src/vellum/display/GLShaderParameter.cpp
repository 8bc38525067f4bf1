/*
 * Registers the parameter class for reflection, with its type, array size and bitmap as fields but
 * not `value`; init sets type and size and leaves what is stored untouched.
 */
#include "vellum/display/GLShaderParameter.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::GLShaderParameter, "vellum.display.GLShaderParameter",
                    vellum::core::Object) {
  c.field("type", &GLShaderParameter::type)
      .field("arraySize", &GLShaderParameter::arraySize)
      .field("bitmap", &GLShaderParameter::bitmap)
      .constructor();
}

void GLShaderParameter::init(const std::string& type_, int32_t arraySize_) {
  type = type_;
  arraySize = arraySize_;
}

}  // namespace vellum::display
