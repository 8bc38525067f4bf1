/*
 * Exercises the GL binding in two states: freshly made, when a call must throw an Error, and
 * loaded on a headless context, where it compiles shaders, draws and reads pixels back. The
 * installed binding is static state shared by the whole process, so the test that sets it also
 * puts null back. The tests that need real GL make their own HeadlessGL, work through its gl
 * object and skip where none can be had. In the drawing test each step relies on what the earlier
 * ones left bound, so their order matters.
 */
#include "loom/graphics/GL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "vellum/core/Error.h"
#include "vellum/display/OpenGLView.h"

namespace loom::graphics {
namespace {

using vellum::core::make;

TEST(GL, ABindingThatWasNotLoadedRefusesEveryCallNamingIt) {
  auto gl = make<GL>();
  try {
    gl->createProgram();
    ADD_FAILURE() << "an unloaded binding called out";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("createProgram"), std::string::npos) << e.what();
  }
  // A call that takes an argument and returns nothing has to refuse as well, not only one that
  // hands back a handle.
  EXPECT_THROW(gl->clear(GL::COLOR_BUFFER_BIT), vellum::core::Error);
}

TEST(GL, ViewsAreSupportedOnlyWhileABindingIsInstalled) {
  ASSERT_EQ(GL::current(), nullptr) << "nothing installs one by itself";
  EXPECT_FALSE(vellum::display::OpenGLView::isSupported());
  GL::set_current(make<GL>());
  EXPECT_TRUE(vellum::display::OpenGLView::isSupported());
  // Null goes back in so that a later test in this process finds the state the first assertion
  // here demands.
  GL::set_current(nullptr);
  EXPECT_FALSE(vellum::display::OpenGLView::isSupported());
}

// Compiles one shader and returns its handle even when compilation failed: a gtest ASSERT cannot
// be used in a function that returns a value. The failure is recorded with the driver's log, and
// the caller's check of the link status then ends the test.
GL::Handle compiled(GL& gl, uint32_t type, const std::string& source) {
  GL::Handle s = gl.createShader(type);
  gl.shaderSource(s, source);
  gl.compileShader(s);
  EXPECT_NE(gl.getShaderParameter(s, GL::COMPILE_STATUS), 0) << gl.getShaderInfoLog(s);
  return s;
}

// The loaded functions do real work: a program draws a triangle pair into a texture that a
// framebuffer holds, and the pixels read back are the shader's colour.
TEST(GL, ALoadedBindingDrawsIntoAFramebufferAndReadsItBack) {
  testing_gl::HeadlessGL headless;
  SKIP_WITHOUT_GL(headless);
  GL& gl = *headless.gl;
  EXPECT_NE(gl.getString(GL::VERSION).find("OpenGL ES"), std::string::npos)
      << gl.getString(GL::VERSION);

  GL::Handle program = gl.createProgram();
  gl.attachShader(program, compiled(gl, GL::VERTEX_SHADER,
                                     "attribute vec2 aVertex;\n"
                                     "void main() { gl_Position = vec4(aVertex, 0.0, 1.0); }"));
  gl.attachShader(program, compiled(gl, GL::FRAGMENT_SHADER,
                                     "precision mediump float;\nuniform float uGreen;\n"
                                     "void main() { gl_FragColor = vec4(1.0, uGreen, 0.0, 1.0); }"));
  gl.linkProgram(program);
  ASSERT_NE(gl.getProgramParameter(program, GL::LINK_STATUS), 0) << gl.getProgramInfoLog(program);
  // Locations exist only after linking, and only for names the shaders really use. An unknown
  // uniform gives -1.
  const int32_t green = gl.getUniformLocation(program, "uGreen");
  const int32_t vertex = gl.getAttribLocation(program, "aVertex");
  ASSERT_GE(green, 0);
  ASSERT_GE(vertex, 0);
  EXPECT_EQ(gl.getUniformLocation(program, "uMissing"), -1);

  GL::Handle fb = gl.createFramebuffer();
  gl.bindFramebuffer(GL::FRAMEBUFFER, fb);
  GL::Handle tex = gl.createTexture();
  gl.bindTexture(GL::TEXTURE_2D, tex);
  // The null data pointer reserves 8 x 4 texels without filling them. Without this storage the
  // framebuffer would not be complete.
  gl.texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, 8, 4, 0, GL::RGBA, GL::UNSIGNED_BYTE, nullptr);
  gl.framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, tex, 0);
  ASSERT_EQ(gl.checkFramebufferStatus(GL::FRAMEBUFFER), GL::FRAMEBUFFER_COMPLETE);

  // Two triangles, six x,y pairs, that together cover clip space from -1 to 1, so all 32 pixels
  // are drawn.
  const std::vector<float> quad = {-1, -1, 1, -1, -1, 1, 1, -1, 1, 1, -1, 1};
  GL::Handle buffer = gl.createBuffer();
  gl.bindBuffer(GL::ARRAY_BUFFER, buffer);
  gl.bufferData(GL::ARRAY_BUFFER, quad.data(), quad.size() * sizeof(float), GL::STATIC_DRAW);
  gl.viewport(0, 0, 8, 4);
  // Blue is a colour the shader never writes: a pixel the quad missed would read back with blue
  // 255 and fail the check for 0.
  gl.clearColor(0, 0, 1, 1);
  gl.clear(GL::COLOR_BUFFER_BIT);
  gl.useProgram(program);
  // A uniform is set on the program in use, so this has to follow useProgram.
  gl.uniform1f(green, 0.5f);
  gl.enableVertexAttribArray(static_cast<uint32_t>(vertex));
  gl.vertexAttribPointer(static_cast<uint32_t>(vertex), 2, GL::FLOAT, false, 0, 0);
  gl.drawArrays(GL::TRIANGLES, 0, 6);
  std::vector<uint8_t> pixels(8 * 4 * 4);
  gl.readPixels(0, 0, 8, 4, pixels.data());
  EXPECT_EQ(gl.getError(), GL::NO_ERROR);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_EQ(pixels[i], 255) << i;
    // 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(pixels[i + 1], 128, 1) << i;
    EXPECT_EQ(pixels[i + 2], 0) << i;
  }

  gl.bindFramebuffer(GL::FRAMEBUFFER, 0);
  gl.useProgram(0);
  gl.deleteBuffer(buffer);
  gl.deleteTexture(tex);
  gl.deleteFramebuffer(fb);
  gl.deleteProgram(program);
  EXPECT_EQ(gl.getError(), GL::NO_ERROR);
}

TEST(GL, AShaderThatDoesNotCompileReportsItsInfoLog) {
  testing_gl::HeadlessGL headless;
  SKIP_WITHOUT_GL(headless);
  GL& gl = *headless.gl;
  GL::Handle s = gl.createShader(GL::FRAGMENT_SHADER);
  gl.shaderSource(s, "void main() { gl_FragColor = nonsense; }");
  gl.compileShader(s);
  EXPECT_EQ(gl.getShaderParameter(s, GL::COMPILE_STATUS), 0);
  // The log's wording belongs to the driver, so only the undeclared identifier is looked for.
  EXPECT_NE(gl.getShaderInfoLog(s).find("nonsense"), std::string::npos) << gl.getShaderInfoLog(s);
  gl.deleteShader(s);
}

}  // namespace
}  // namespace loom::graphics
