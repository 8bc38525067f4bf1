#include "loom/graphics/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "vellum/display/BitmapData.h"

namespace {

using vellum::core::make;

// A frame equal to the one on screen is not sent again, unless the screen lost it.
TEST(Renderer, SendsAFrameOnlyWhenItDiffersFromTheOneShown) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 8, 4, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    auto renderer = make<loom::graphics::Renderer>(window, false);
    auto frame = make<vellum::display::BitmapData>(8, 4, false, 0xFF000000u);
    renderer->present(*frame);
    renderer->present(*frame);
    EXPECT_EQ(renderer->presented(), 1u);
    frame->setPixel32(7, 3, 0xFFFFFFFFu);
    renderer->present(*frame);
    renderer->present(*frame);
    EXPECT_EQ(renderer->presented(), 2u);
    renderer->invalidate();
    renderer->present(*frame);
    EXPECT_EQ(renderer->presented(), 3u);
    // Another size is another picture.
    auto wide = make<vellum::display::BitmapData>(4, 8, false, 0xFFFFFFFFu);
    renderer->present(*wide);
    EXPECT_EQ(renderer->presented(), 4u);
    renderer->destroy();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
