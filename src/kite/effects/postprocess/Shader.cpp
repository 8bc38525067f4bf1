/*
 * Builds a GL program from a list of stage sources and answers location lookups on it. init
 * compiles and attaches the stages in turn, then links; compile gives 0 on failure, which ends
 * init before the link and leaves linked false. The two lookups test that flag before they ask the
 * GL, and failures go to the trace output through report.
 */
#include "kite/effects/postprocess/Shader.h"

#include <utility>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"

namespace kite::effects::postprocess {

using loom::graphics::GL;

namespace {

void report(const std::string& origin, const std::string& what, const std::string& log) {
  std::string message = "Post-process shader";
  if (!origin.empty()) message += " \"" + origin + "\"";
  message += ": " + what;
  if (!log.empty()) message += ": " + log;
  // GL info logs commonly end in a line break, which would leave a gap after the traced message.
  while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  vellum::core::Trace::trace(vellum::core::Dynamic(message));
}

}  // namespace

void Shader::init(const std::vector<ShaderSource>& sources, std::string origin) {
  _gl = GL::current();
  _origin = std::move(origin);
  if (!_gl) return;
  program = _gl->createProgram();
  for (const auto& source : sources) {
    const GL::Handle shader =
        compile(source.src, source.fragment ? GL::FRAGMENT_SHADER : GL::VERTEX_SHADER);
    // program stays non-zero here although it was never linked, so test linked, not program, to
    // learn whether the build worked.
    if (!shader) return;
    _gl->attachShader(program, shader);
    // Flagged only: it lives as long as the program it is attached to.
    _gl->deleteShader(shader);
  }
  _gl->linkProgram(program);
  linked = _gl->getProgramParameter(program, GL::LINK_STATUS) != 0;
  if (!linked) report(_origin, "the program does not link", _gl->getProgramInfoLog(program));
}

GL::Handle Shader::compile(const std::string& source, uint32_t type) {
  if (!_gl) return 0;
  const GL::Handle shader = _gl->createShader(type);
  _gl->shaderSource(shader, source);
  _gl->compileShader(shader);
  if (_gl->getShaderParameter(shader, GL::COMPILE_STATUS) != 0) return shader;
  report(_origin,
         type == GL::FRAGMENT_SHADER ? "the fragment shader does not compile"
                                     : "the vertex shader does not compile",
         _gl->getShaderInfoLog(shader));
  // The shader is attached to nothing yet, so it is freed at once; its log has to be read before
  // this.
  _gl->deleteShader(shader);
  return 0;
}

int32_t Shader::attribute(const std::string& name) {
  // An unlinked program has no locations; asking the GL would only raise its error flag.
  if (!_gl || !linked) return -1;
  return _gl->getAttribLocation(program, name);
}

int32_t Shader::uniform(const std::string& name) {
  if (!_gl || !linked) return -1;
  return _gl->getUniformLocation(program, name);
}

void Shader::bind() {
  if (_gl) _gl->useProgram(program);
}

}  // namespace kite::effects::postprocess

VELLUM_DEFINE_CLASS(kite::effects::postprocess::Shader, "kite.effects.postprocess.Shader",
                    vellum::core::Object) {
  c.field("linked", &kite::effects::postprocess::Shader::linked);
}
