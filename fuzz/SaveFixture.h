#pragma once

// What the save targets share: the checkout's fixture files and a small hub with the two
// classes the fixture slots name.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/StructStringIntPair.h"

namespace fuzz {

// A file of the checkout, read whole; a missing one stops the target (it runs from the root).
inline std::string checkoutFile(const char* path, const char* target) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: %s is missing (run from the checkout's root)\n", target, path);
    std::abort();
  }
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Game one's hub with the classes "knight" and "mcguffin" and no map sites.
inline vellum::core::Ref<com::corvanta::vexil::OmniData> saveHub() {
  using namespace com::corvanta::vexil;
  GameInfo::GAME_NUMBER = 1;
  auto omni = vellum::core::make<OmniData>();
  omni->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(
      std::vector<vellum::core::Ref<CharacterClass>>{
          vellum::core::make<CharacterClass>(std::string("knight")),
          vellum::core::make<CharacterClass>(std::string("mcguffin"))});
  omni->list_map_pearls = std::make_shared<std::vector<vellum::core::Ref<StructStringIntPair>>>();
  return omni;
}

}  // namespace fuzz
