#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "TempFolder.h"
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
  // The engine's own library reads the content below the working folder, which the game makes
  // its content folder: the tests make it the checkout the build names, wherever they started.
  std::filesystem::current_path(EV_SOURCE_DIR);
  // Everything the tests draw stays off screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SIGTERM and SIGINT end a test binary as they end any program: SDL's own handlers would
  // turn them into a quit event no test reads, and a run stopped from outside (a timeout, a
  // developer's Ctrl-C) would go on to its end. A hint, not the environment, so the game and
  // the tools a test starts keep SDL's handlers, through which SIGTERM saves and quits.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Stores the engine binds never touch the user's own files; their folder is made on the first
  // write only, inside one of this process's own. A death test's child, which runs this again
  // and ends without unwinding, keeps its own inside its parent's rather than leave one behind.
  std::optional<testfiles::TempFolder> own;
  const char* parent = std::getenv("EV_TEST_FOLDER");
  if (!parent) own.emplace("evig-test-stores");
  const std::filesystem::path stores = parent ? std::filesystem::path(parent) /
                                                    ("stores-" + std::to_string(::getpid()))
                                              : *own / "stores";
  if (own) setenv("EV_TEST_FOLDER", own->path().c_str(), 1);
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
