#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "kite/KtG.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/net/SharedObject.h"

namespace {

// Tests change the hub and the process-wide statics of every layer (a flag, a size, the locale
// service, the sound tables): after every test the hub's one reset puts them all back, so any
// order and any number of runs in one process see the start-up values.
class HubReset : public ::testing::EmptyTestEventListener {
 public:
  explicit HubReset(std::filesystem::path stores) : stores(std::move(stores)) {}

 private:
  // Every test starts with empty user folders too: an achievement, a setting or a save one
  // test wrote (its own or a program's it ran) is never what the next one reads.
  void OnTestStart(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove_all(stores, ec);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { kite::KtG::resetToStart(); }
  std::filesystem::path stores;
};

}  // namespace

int main(int argc, char** argv) {
  // Everything the tests draw stays off screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Stores the engine binds never touch the user's own files; the folder is made on the first
  // write only.
  const auto stores =
      std::filesystem::temp_directory_path() / ("evig-test-stores-" + std::to_string(::getpid()));
  vellum::net::SharedObject::set_storageDirectory(stores.string());
  // Nor do the game's user folders (settings, saves, folder choices): they point below it too,
  // unless a test points them elsewhere itself.
  setenv("XDG_DATA_HOME", (stores / "data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (stores / "docs").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HubReset(stores));
  int result = RUN_ALL_TESTS();
  // The last test's queued writes land before their folder goes and the statics they use.
  vellum::core::BackgroundWriter::flush();
  std::error_code ec;
  std::filesystem::remove_all(stores, ec);
  return result;
}
