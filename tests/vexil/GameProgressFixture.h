#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kite/GameFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil::test {

// A hub of its own for the campaign record: a map index of three sites, the battle "ford"
// (id 0), the town "mill" (2) and the side quest "glade" (5), each offering casual and easy,
// the same sites as the ordered site list, and a progression table of two plot lines. The
// engine hub is there too, so a screen may ask for a switch once the test started a game.
class GameProgressFixture : public kite::testing::GameFixture {
 protected:
  static constexpr const char* kTable =
      "<game_progression><plotlines>"
      "<plotline name='Main'><element name='Start' next='bridge'/>"
      "<element name='Bridge' next='none'/></plotline>"
      "<plotline name='Side'><element name='Ask' next='none'/></plotline>"
      "</plotlines></game_progression>";

  void SetUp() override {
    GameFixture::SetUp();
    saved = OmniData::OMNI;
    savedFresh = Main::need_fresh_pearl_list;
    hub = vellum::core::make<OmniData>();
    hub->index = vellum::core::Ref<IndexData>(std::make_shared<IndexData>());
    hub->index->pearls = std::make_shared<IndexData::Pearls>();
    hub->list_map_pearls = std::make_shared<std::vector<vellum::core::Ref<StructStringIntPair>>>();
    ford = site("ford", 0, "battle");
    mill = site("mill", 2, "place");
    glade = site("glade", 5, "sidequest");
    hub->xml_game_progression_str = std::string(kTable);
    OmniData::OMNI = hub;
    Main::need_fresh_pearl_list = false;
  }

  void TearDown() override {
    OmniData::OMNI = saved;
    Main::need_fresh_pearl_list = savedFresh;
    GameFixture::TearDown();
  }

  vellum::core::Ref<PearlData> site(const std::string& level, int32_t id, const std::string& type) {
    auto p = vellum::core::make<PearlData>(level, level, 0.0, 0.0, id, std::nullopt, type);
    p->hasCasual = p->hasEasy = true;
    hub->index->pearls->push_back(p);
    auto entry = vellum::core::make<StructStringIntPair>();
    entry->str = level;
    entry->val = id;
    hub->list_map_pearls->push_back(entry);
    return p;
  }

  vellum::core::Ref<OmniData> saved, hub;
  bool savedFresh = false;
  vellum::core::Ref<PearlData> ford, mill, glade;
};

}  // namespace com::corvanta::vexil::test
