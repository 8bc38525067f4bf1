#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "loom/graphics/GL.h"
#include "vellum/core/Error.h"

namespace testing_gl {

// One hidden OpenGL ES 2.0 context for one test, on SDL's offscreen video driver (Mesa's
// software renderer on the build machines): made by the constructor and taken down by the
// destructor, so SDL's video is left as the test found it and the tests after it, shuffled in
// one process, never meet an offscreen window they did not ask for. Tests run with
// SDL_VIDEODRIVER=dummy, which has no GL: the driver is chosen here over that setting.
class HeadlessGL {
 public:
  vellum::core::Ref<loom::graphics::GL> gl;
  std::string whyNot;  // when gl is none

  HeadlessGL() {
    keepDriverLoaded();
    auto fail = [&](const std::string& what) { whyNot = what + ": " + SDL_GetError(); };
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
      fail("no offscreen video driver");
      return;
    }
    _started = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    _window = SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!_window) {
      fail("no GL window on the offscreen driver");
      return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
      fail("no OpenGL ES 2.0 context");
      return;
    }
    try {
      gl = loom::graphics::GL::load();
    } catch (const vellum::core::Error& e) {
      whyNot = e.what();
    }
  }
  ~HeadlessGL() {
    gl = nullptr;
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  HeadlessGL(const HeadlessGL&) = delete;
  HeadlessGL& operator=(const HeadlessGL&) = delete;

  // SDL unloads the GL libraries when its video goes down, and the leak checker then cannot
  // tell the driver's own one-time allocations from ours: held open for the whole process,
  // they keep their names and the suppressions file can name them.
  static void keepDriverLoaded() {
    static const bool once = [] {
      for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2",
                              "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
      return true;
    }();
    (void)once;
  }

 private:
  bool _started = false;
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
};

}  // namespace testing_gl

// Makes the test's context as `headless`, or skips the test saying why the machine cannot.
#define SKIP_WITHOUT_GL(headless)                                                   \
  do {                                                                              \
    if (!(headless).gl)                                                             \
      GTEST_SKIP() << "No headless OpenGL ES 2.0 context: " << (headless).whyNot;  \
  } while (0)
