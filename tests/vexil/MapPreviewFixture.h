#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil::testing {

// The world map noting the map preview's events that reach it, as "name:data".
class RecordingOverworld : public State_Overworld {
 public:
  std::vector<std::string> heard;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "close_map_preview" || name == "pending_town")
      heard.push_back(name + ":" + data.toString());
    State_Overworld::getEvent(name, sender, data, params);
  }
};

// The game started over the sample content on an 800 × 600 window with a new game's party,
// a fresh story, and the world map's screen on which map previews open.
class MapPreviewFixture : public StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
    hub = OmniData::OMNI;
    // A new game (its party and its story, past the naming of the keeper that opens it).
    State_LoadGame::loadGame(1);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
    overworld = vellum::core::make<RecordingOverworld>();
    kite::KtG::switchState(overworld);
    ASSERT_GE(stepUntilSettledOn(overworld), 0);
  }
  // A sample image of that size in place of the content's.
  void image(const std::string& path, int32_t w, int32_t h) {
    auto b = vellum::core::make<vellum::display::BitmapData>(w, h, true, 0xFFE0C080u);
    library->entries[path] = {"IMAGE", b->encode(b->rect()), ""};
  }
  vellum::core::Ref<PearlData> site(const std::string& levelId) {
    return hub->index->getPearlDataByIndex(Main::getPearlIndex(levelId));
  }
  // A site of the sample index's with another type and offer.
  vellum::core::Ref<PearlData> variant(const std::string& levelId, const std::string& type,
                                       bool med, bool hard) {
    const auto from = site(levelId);
    auto p = vellum::core::make<PearlData>(from->level, from->level_id, 0, 0, from->id,
                                           from->description, type);
    p->hasMed = med;
    p->hasHard = hard;
    return p;
  }
  vellum::core::Ref<Popup_MapPreview> open(
      const vellum::core::Ref<PearlData>& pearl,
      const std::shared_ptr<Popup_MapPreview::BonusInfo>& bonus = nullptr) {
    auto preview = vellum::core::make<Popup_MapPreview>(pearl, bonus);
    overworld->openSubState(preview);
    step();
    return preview;
  }
  GameProgress& story() { return *hub->gameProgress_normal; }

  vellum::core::Ref<OmniData> hub;
  vellum::core::Ref<RecordingOverworld> overworld;
};

}  // namespace com::corvanta::vexil::testing
