/*
 * Prepares the GL resources of a full-screen shader pass and redirects drawing into its texture.
 * Each init overload ends in build(), which makes the framebuffer, sizes its attachments through
 * rebuild(), uploads the quad and looks up the shader's locations. After that, set_to links
 * passes, setUniform stores values, update advances the clock and capture makes the framebuffer
 * the drawing target. GL calls depend on the binding that build() takes, but rebuild() needs a
 * stage even without one.
 */
#include "kite/effects/postprocess/PostProcess.h"

#include <utility>

#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"

namespace kite::effects::postprocess {

using loom::graphics::GL;
using vellum::core::make;
using vellum::core::Ref;

const std::string PostProcess::VERTEX_SHADER =
    "\n"
    "#ifdef GL_ES\n"
    "\tprecision mediump float;\n"
    "#endif\n"
    "\n"
    "attribute vec2 aVertex;\n"
    "attribute vec2 aTexCoord;\n"
    "varying vec2 vTexCoord;\n"
    "\n"
    "void main() {\n"
    "\tvTexCoord = aTexCoord;\n"
    "\tgl_Position = vec4(aVertex, 0.0, 1.0);\n"
    "}";

std::vector<float> PostProcess::vertices() {
  // Six vertices of four floats, 24 in all. The first, -1, -1, 0, 0, pairs the lower left corner
  // of clip space with texture origin 0, 0.
  return {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
}

void PostProcess::init() {
  OpenGLView::init();
  build(nullptr, nullptr, std::string());
}

void PostProcess::init(const std::string& fragmentShaderAssetId) {
  OpenGLView::init();
  // Read before any GL object is made, so a missing asset leaves nothing behind.
  auto text = vellum::Assets::getText(fragmentShaderAssetId);
  if (!text)
    throw vellum::core::Error("No fragment shader asset \"" + fragmentShaderAssetId +
                              "\" for a post-process pass");
  build(nullptr, &*text, fragmentShaderAssetId);
}

void PostProcess::init(const Ref<Shader>& shader) {
  OpenGLView::init();
  build(shader, nullptr, std::string());
}

void PostProcess::build(const Ref<Shader>& shader, const std::string* fragment,
                        const std::string& origin) {
  time = 0;
  uniforms.clear();
  _gl = GL::current();
  if (_gl) framebuffer = _gl->createFramebuffer();
  // Needs the framebuffer made above, because rebuild() binds it and attaches the new texture and
  // depth buffer to it.
  rebuild();
  if (_gl) {
    buffer = _gl->createBuffer();
    _gl->bindBuffer(GL::ARRAY_BUFFER, buffer);
    const std::vector<float> quad = vertices();
    _gl->bufferData(GL::ARRAY_BUFFER, quad.data(), quad.size() * sizeof(float), GL::STATIC_DRAW);
    _gl->bindBuffer(GL::ARRAY_BUFFER, 0);
  }
  // Fragment text, when given, takes precedence over the shader argument and is linked with
  // VERTEX_SHADER.
  postProcessShader =
      fragment ? make<Shader>(std::vector<ShaderSource>{{VERTEX_SHADER, false}, {*fragment, true}},
                              origin)
               : shader;
  // Without a program there is nothing to query, so the locations keep their initial -1 and
  // setUniform raises Error for every name.
  if (!postProcessShader) return;
  imageUniform = postProcessShader->uniform("uImage0");
  timeUniform = postProcessShader->uniform("uTime");
  resolutionUniform = postProcessShader->uniform("uResolution");
  vertexSlot = postProcessShader->attribute("aVertex");
  texCoordSlot = postProcessShader->attribute("aTexCoord");
}

void PostProcess::setUniform(const std::string& name, double value) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) {
    // Only the stored value changes; no GL call is made here.
    it->second.value = value;
    return;
  }
  const int32_t id = postProcessShader ? postProcessShader->uniform(name) : -1;
  if (id == -1)
    throw vellum::core::Error("Uniform with name \"" + name + "\" could not be found.");
  uniforms.emplace(name, Uniform(id, value));
}

PostProcess* PostProcess::set_to(PostProcess* next) {
  // The handle is copied, not followed. It stays valid when the next pass runs rebuild(), which
  // keeps its framebuffer.
  renderTo = next ? next->framebuffer : defaultFramebuffer;
  return next;
}

void PostProcess::rebuild() {
  if (_gl) {
    // Stays bound until the end of the method, since both create methods attach to whichever
    // framebuffer is bound.
    _gl->bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    // A handle of 0 means nothing was made yet, as on the first call from build().
    if (texture) _gl->deleteTexture(texture);
    if (renderbuffer) _gl->deleteRenderbuffer(renderbuffer);
  }
  vellum::display::Stage* stage = vellum::Lib::get_stage().get();
  screenWidth = stage->get_stageWidth();
  screenHeight = stage->get_stageHeight();
  createTexture(screenWidth, screenHeight);
  createRenderbuffer(screenWidth, screenHeight);
  if (_gl) _gl->bindFramebuffer(GL::FRAMEBUFFER, 0);
}

void PostProcess::createTexture(int32_t width, int32_t height) {
  if (!_gl) return;
  texture = _gl->createTexture();
  _gl->bindTexture(GL::TEXTURE_2D, texture);
  // The null data pointer reserves storage without uploading pixels.
  _gl->texImage2D(GL::TEXTURE_2D, 0, GL::RGB, width, height, 0, GL::RGB, GL::UNSIGNED_BYTE,
                  nullptr);
  // Clamping lets OpenGL ES 2 sample sizes that aren't powers of two, as a stage's size often
  // isn't.
  _gl->texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, GL::CLAMP_TO_EDGE);
  _gl->texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, GL::CLAMP_TO_EDGE);
  // GL's default minifying filter expects mipmaps. This texture has only level 0 and would be
  // incomplete without this setting.
  _gl->texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, GL::NEAREST);
  _gl->texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, GL::NEAREST);
  _gl->framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
}

void PostProcess::createRenderbuffer(int32_t width, int32_t height) {
  if (!_gl) return;
  renderbuffer = _gl->createRenderbuffer();
  _gl->bindRenderbuffer(GL::RENDERBUFFER, renderbuffer);
  _gl->renderbufferStorage(GL::RENDERBUFFER, GL::DEPTH_COMPONENT16, width, height);
  _gl->framebufferRenderbuffer(GL::FRAMEBUFFER, GL::DEPTH_ATTACHMENT, GL::RENDERBUFFER,
                               renderbuffer);
}

void PostProcess::capture() {
  if (!_gl) return;
  // The framebuffer is left bound on return, so later drawing keeps landing in this pass until
  // something else is bound.
  _gl->bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
  _gl->clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
}

void PostProcess::update(double elapsed) {
  // Adds to the running total only; the value isn't sent to timeUniform here.
  time += elapsed;
}

}  // namespace kite::effects::postprocess

VELLUM_DEFINE_CLASS(kite::effects::postprocess::PostProcess, "kite.effects.postprocess.PostProcess",
                    vellum::display::OpenGLView) {
  using kite::effects::postprocess::PostProcess;
  c.field("time", &PostProcess::time)
      .field("screenWidth", &PostProcess::screenWidth)
      .field("screenHeight", &PostProcess::screenHeight);
}
