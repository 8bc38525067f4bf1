#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vellum/net/SharedObject.h"

int main(int argc, char** argv) {
  // Everything the tests draw stays off screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Stores the engine binds never touch the user's own files; the folder is made on the first
  // write only.
  const auto stores =
      std::filesystem::temp_directory_path() / ("evig-test-stores-" + std::to_string(::getpid()));
  vellum::net::SharedObject::set_storageDirectory(stores.string());
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(stores, ec);
  return result;
}
