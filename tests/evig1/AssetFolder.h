#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "evig1/AssetManifest.h"
#include "evig1/DefaultAssetLibrary.h"
#include "loom/Assets.h"
#include "loom/app/Timer.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vellum/text/DefaultFonts.h"
#include "vellum/text/Font.h"

// A fresh working directory for one test, with the manifest and asset files it writes there.
// Puts back the working directory, the process arguments, the registered fonts, the default
// library, the clock and the trace output; stops the live reload of libraries it made.
class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    _home = fs::current_path();
    _args = vellum::core::Sys::args();
    _fonts = vellum::text::Font::enumerateFonts().size();
    _default = loom::Assets::getLibrary("default");
    dir = temp.path();
    fs::current_path(dir);
    vellum::Lib::setTimerSource([this] { return now; });
    vellum::core::Trace::set(
        [this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
          traces.push_back(v.asString());
        });
  }

  void TearDown() override {
    for (auto& lib : made)
      if (lib->timer()) lib->timer()->stop();
    made.clear();
    vellum::core::Trace::set(nullptr);
    vellum::Lib::setTimerSource(nullptr);
    loom::Assets::registerLibrary("default", _default);
    vellum::Assets::cache.clear();
    vellum::text::Font::truncateRegisteredFonts(_fonts);
    vellum::core::Sys::setArgs(_args);
    std::filesystem::current_path(_home);
    std::filesystem::remove_all(dir);
  }

  vellum::core::Ref<DefaultAssetLibrary> library(std::vector<std::string> args = {}) {
    vellum::core::Sys::setArgs(std::move(args));
    made.push_back(vellum::core::make<DefaultAssetLibrary>());
    return made.back();
  }

  static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  static void writeManifest(const std::vector<AssetManifest::Record>& records) {
    writeFile("manifest", AssetManifest::write(records));
  }
  // A DejaVu face under the id's path, as the content tool makes the game fonts.
  static void copyFont(const std::string& id, const char* face = "DejaVuSans.ttf") {
    std::filesystem::create_directories(std::filesystem::path(id).parent_path());
    std::filesystem::copy_file(std::string(vellum::text::DefaultFonts::FOLDER) + face, id,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The fonts registered since the test began.
  std::vector<vellum::core::Ref<vellum::text::Font>> newFonts() const {
    auto all = vellum::text::Font::enumerateFonts();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(_fonts, all.size())), all.end()};
  }

  testfiles::TempFolder temp{"evig-assets"};
  std::filesystem::path dir;
  int64_t now = 100000;
  std::vector<std::string> traces;
  std::vector<vellum::core::Ref<DefaultAssetLibrary>> made;

 private:
  std::filesystem::path _home;
  std::vector<std::string> _args;
  size_t _fonts = 0;
  vellum::core::Ref<loom::AssetLibrary> _default;
};
