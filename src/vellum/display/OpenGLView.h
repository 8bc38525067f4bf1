#pragma once

#include "vellum/display/DisplayObject.h"

namespace vellum::display {

// A display object that draws with OpenGL. The platform composes every frame on the CPU and
// the game's window has no OpenGL context; views are supported only where a program (or a
// test) has installed a GL binding (loom::graphics::GL::current).
class OpenGLView : public DisplayObject {
  VELLUM_CLASS(OpenGLView)
 public:
  void init();

  static bool isSupported();
};

}  // namespace vellum::display
