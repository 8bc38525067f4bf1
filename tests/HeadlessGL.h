#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "loom/graphics/GL.h"
#include "vellum/core/Error.h"

namespace testing_gl {

// One hidden OpenGL ES 2.0 context per test process, on SDL's offscreen video driver (Mesa's
// software renderer on the build machines), made on first use and kept current for the rest
// of the run. Tests run with SDL_VIDEODRIVER=dummy, which has no GL: the driver is chosen here
// over that setting, for this context alone.
struct HeadlessGL {
  vellum::core::Ref<loom::graphics::GL> gl;
  std::string whyNot;  // when gl is none

  static HeadlessGL& shared() {
    static HeadlessGL made = make();
    return made;
  }

 private:
  static HeadlessGL make() {
    HeadlessGL h;
    auto fail = [&](const std::string& what) {
      h.whyNot = what + ": " + SDL_GetError();
      return h;
    };
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) return fail("no offscreen video driver");
    // With video started SDL drops joystick events while no window has the focus, and this
    // hidden one never has it: the controller tests would see none. Without video SDL never
    // drops them, so this keeps the process as it was.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window =
        SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return fail("no GL window on the offscreen driver");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail("no OpenGL ES 2.0 context");
    try {
      h.gl = loom::graphics::GL::load();
    } catch (const vellum::core::Error& e) {
      h.whyNot = e.what();
    }
    return h;
  }
};

}  // namespace testing_gl

// Skips the test, saying why, when this machine cannot make a GL context.
#define SKIP_WITHOUT_GL()                                                           \
  do {                                                                              \
    if (!::testing_gl::HeadlessGL::shared().gl)                                     \
      GTEST_SKIP() << "No headless OpenGL ES 2.0 context: "                         \
                   << ::testing_gl::HeadlessGL::shared().whyNot;                    \
  } while (0)
