#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kite/effects/postprocess/Shader.h"
#include "kite/effects/postprocess/Uniform.h"
#include "loom/graphics/GL.h"
#include "vellum/display/OpenGLView.h"

namespace kite::effects::postprocess {

// A full-screen shader pass: an off-screen framebuffer of the stage's size (a colour texture
// and a depth buffer), a program of VERTEX_SHADER and a fragment shader, a vertex buffer
// with the full-screen quad, and named float uniforms. Passes chain: each one's renderTo is
// the next one's framebuffer, the last one's the default framebuffer (KtG::addPostProcess).
//
// Nothing draws through a pass: capture makes what is drawn next land in its texture, and the
// quad, the locations, the uniforms and renderTo are kept ready for a drawing step that is not
// built. A pass uses the GL binding installed when it was made; without one (the game's
// window, drawn on the CPU) it makes no GL call and its objects and locations stay 0 and -1.
class PostProcess : public vellum::display::OpenGLView {
  VELLUM_CLASS(PostProcess)
 public:
  // Receives aVertex and aTexCoord, hands vTexCoord to the fragment shader.
  static const std::string VERTEX_SHADER;
  // Two triangles covering the screen, four numbers a vertex: clip-space x and y, then u and
  // v. A new array at every call.
  static std::vector<float> vertices();

  // A pass without a program.
  void init();
  // A pass whose fragment shader is the text of that asset; an asset that does not exist
  // raises Error.
  void init(const std::string& fragmentShaderAssetId);
  void init(const vellum::core::Ref<Shader>& shader);

  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  loom::graphics::GL::Handle framebuffer = 0;
  loom::graphics::GL::Handle renderbuffer = 0;
  loom::graphics::GL::Handle texture = 0;
  vellum::core::Ref<Shader> postProcessShader;
  loom::graphics::GL::Handle buffer = 0;
  // The next pass's framebuffer, or the default framebuffer.
  loom::graphics::GL::Handle renderTo = 0;
  const loom::graphics::GL::Handle defaultFramebuffer = 0;
  // Seconds the pass has run.
  double time = 0;
  int32_t vertexSlot = -1;
  int32_t texCoordSlot = -1;
  int32_t imageUniform = -1;
  int32_t resolutionUniform = -1;
  int32_t timeUniform = -1;
  std::map<std::string, Uniform> uniforms;

  // Stores a float for the uniform of that name; the location is looked up once, on the
  // first call. A name the program lacks raises Error and stores nothing.
  virtual void setUniform(const std::string& name, double value);
  // Where the pass renders: the next pass's framebuffer, or the default one when none.
  virtual PostProcess* set_to(PostProcess* next);
  // Remakes the texture and the depth buffer at the stage's size; the framebuffer stays.
  virtual void rebuild();
  // Make the depth buffer / the colour texture and attach them to the bound framebuffer.
  virtual void createRenderbuffer(int32_t width, int32_t height);
  virtual void createTexture(int32_t width, int32_t height);
  // Binds the framebuffer and clears it, so what is drawn next lands in the texture.
  virtual void capture();
  virtual void update(double elapsed);

 private:
  void build(const vellum::core::Ref<Shader>& shader, const std::string* fragment,
             const std::string& origin);
  vellum::core::Ref<loom::graphics::GL> _gl;
};

}  // namespace kite::effects::postprocess
