#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Dynamic.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/GameInfo.h"

namespace com::corvanta::vexil::testing {

// Points the user's folders (XDG data home and documents) at a temporary folder and gives
// OmniData::OMNI a fresh hub and the asset library the shipped files, with configurable folder
// settings; everything is put back afterwards.
class UserFoldersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.emplace("evig-uu");
    root = folder->path();
    saveEnv("XDG_DATA_HOME", root / "data");
    saveEnv("XDG_DOCUMENTS_DIR", root / "docs");
    oldLibrary = loom::Assets::getLibrary("default");
    // The shipped files below the source tree's assets folder.
    library = vellum::core::make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    loom::Assets::registerLibrary("default", library);
    oldOmni = OmniData::OMNI;
    oldModId = GameInfo::MOD_ID;
    oldModActive = GameInfo::MOD_IS_ACTIVE;
    oldGame = GameInfo::GAME_NUMBER;
    GameInfo::GAME_NUMBER = 1;
    GameInfo::MOD_ID.clear();
    GameInfo::MOD_IS_ACTIVE = false;
    hub = vellum::core::make<OmniData>();
    OmniData::OMNI = hub;
    setPaths("", "");
  }
  void TearDown() override {
    // The test's saves land in its folders, not after they are gone.
    vellum::core::BackgroundWriter::flush();
    OmniData::OMNI = oldOmni;
    if (oldLibrary)
      loom::Assets::registerLibrary("default", oldLibrary);
    else
      loom::Assets::unregisterLibrary("default");
    GameInfo::MOD_ID = oldModId;
    GameInfo::MOD_IS_ACTIVE = oldModActive;
    GameInfo::GAME_NUMBER = oldGame;
    for (auto& [name, value] : env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    folder.reset();
  }
  void setPaths(const std::string& save, const std::string& mods) {
    auto tree = vellum::core::Dynamic::map();
    tree->set("save", save);
    tree->set("mods", mods);
    hub->paths = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
  }
  std::string appData() const { return (root / "data" / "Corvanta" / "EmberVigil").string(); }

  // An in-memory table served before the shipped files.
  void addText(const std::string& id, const std::string& text) {
    library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }

  std::filesystem::path root;
  vellum::core::Ref<OmniData> hub;
  vellum::core::Ref<loom::AssetLibrary> library;

 private:
  void saveEnv(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    env.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::optional<testfiles::TempFolder> folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  vellum::core::Ref<OmniData> oldOmni;
  vellum::core::Ref<loom::AssetLibrary> oldLibrary;
  std::string oldModId;
  bool oldModActive = false;
  int32_t oldGame = 0;
};

}  // namespace com::corvanta::vexil::testing
