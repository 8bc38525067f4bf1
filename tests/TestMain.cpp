#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Everything the tests draw stays off screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
