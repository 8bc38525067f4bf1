#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loom/graphics/GL.h"
#include "vellum/core/Object.h"

namespace kite::effects::postprocess {

// One stage of a program: its text and whether it is the fragment stage.
struct ShaderSource {
  std::string src;
  bool fragment = false;
};

// A linked GL program of a post-process pass, built on the installed GL binding. A source that
// does not compile stops the build (the rest is neither compiled nor linked) and a program
// that does not link stays so; either is reported once through the trace output with the GL's
// info log and the shader's origin (the fragment shader's asset id), and every location looked
// up then is -1. Without a GL binding there is no program at all.
class Shader : public vellum::core::Object {
  VELLUM_CLASS(Shader)
 public:
  void init(const std::vector<ShaderSource>& sources, std::string origin = std::string());

  // The GL program; 0 without a GL binding.
  loom::graphics::GL::Handle program = 0;
  // Every source compiled and the program linked.
  bool linked = false;

  // A compiled shader of that type (GL::VERTEX_SHADER or GL::FRAGMENT_SHADER), or 0.
  virtual loom::graphics::GL::Handle compile(const std::string& source, uint32_t type);
  // The locations in the program, -1 when it lacks the name or is not linked.
  virtual int32_t attribute(const std::string& name);
  virtual int32_t uniform(const std::string& name);
  // Makes the program current.
  virtual void bind();

  // The origin given at construction, for messages.
  const std::string& origin() const { return _origin; }

 private:
  vellum::core::Ref<loom::graphics::GL> _gl;
  std::string _origin;
};

}  // namespace kite::effects::postprocess
