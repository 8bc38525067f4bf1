#pragma once

#include "vellum/display/DisplayObject.h"

namespace vellum::display {

// A display object that draws with OpenGL. The platform composes every frame on the CPU and
// has no OpenGL context, so views are never supported here.
class OpenGLView : public DisplayObject {
  VELLUM_CLASS(OpenGLView)
 public:
  void init();

  static bool isSupported() { return false; }
};

}  // namespace vellum::display
