#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MapFixture.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/core/Dynamic.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/EffectParams.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/NumberEffectParams.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil::test {

// A hub for the battle effects: the art heights (with the high-definition ratio 4 / 2), effect
// graphics made in code over sheets in the test's library, their effect records, and an effect
// factory over the hub. The game's frame time is put back afterwards.
class EffectsFixture : public MapFixture {
 protected:
  using Anims = std::vector<std::pair<std::string, std::vector<int32_t>>>;

  void SetUp() override {
    MapFixture::SetUp();
    hub->GRAPHICS->addHeight("hd_scale", 4);
    hub->GRAPHICS->addHeight("over_scale", 2);
    hub->list_effects = std::make_shared<std::vector<vellum::core::Ref<EffectParams>>>();
    hub->list_effect_graphics =
        std::make_shared<std::vector<vellum::core::Ref<kite::editors::EntityGraphics>>>();
    hub->list_number_effects =
        std::make_shared<std::vector<vellum::core::Ref<NumberEffectParams>>>();
    factory = vellum::core::make<Factory_Effect>(hub.get());
    savedElapsed = GameClock::elapsed;
  }
  void TearDown() override {
    GameClock::elapsed = savedElapsed;
    factory->destroy();
    MapFixture::TearDown();
  }
  // The sprites' art style.
  void setHD(bool hd) {
    auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
         graphics = vellum::core::Dynamic::map();
    graphics->set("sprites", hd ? "hd" : "original");
    video->set("graphics", vellum::core::Dynamic(graphics));
    tree->set("video", vellum::core::Dynamic(video));
    hub->options = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
  }
  // An effect record of the name over graphics of the same name: frames of w × h in a sheet
  // `frames` wide in both skins, the hd skin's `hdFineness` times finer (its sheet as wide as
  // `hdSheetWidth` when given), with these animations (10 frames a second).
  vellum::core::Ref<kite::editors::EntityGraphics> addEffect(const std::string& name, int32_t w,
                                                             int32_t h, int32_t frames,
                                                             const Anims& anims,
                                                             int32_t hdSheetWidth = -1,
                                                             int32_t hdFineness = 1) {
    auto g = vellum::core::make<kite::editors::EntityGraphics>();
    g->name = name;
    for (const char* skinName : {"original", "hd"}) {
      const bool hd = std::string(skinName) == "hd";
      const int32_t k = hd ? hdFineness : 1;
      auto skin = vellum::core::make<kite::editors::EntitySkin>();
      skin->name = skinName;
      skin->path = hd ? "_hd/effects" : "_orig/effects";
      skin->asset_src = name;
      skin->width = w * k;
      skin->height = h * k;
      g->map_skins->set(skinName, skin);
      const int32_t sheet = hd && hdSheetWidth > 0 ? hdSheetWidth : w * k * frames;
      addSheet("assets/gfx/" + *skin->path + "/" + name + ".png", sheet, h * k);
    }
    g->skinName = "original";
    for (const auto& [animName, list] : anims) {
      auto a = vellum::core::make<kite::editors::AnimationData>();
      a->name = animName;
      *a->frames = list;
      a->frameRate = 10;
      g->animations->set(animName, a);
    }
    hub->list_effect_graphics->push_back(g);
    hub->list_effects->push_back(vellum::core::make<EffectParams>(name, name, nullptr));
    return g;
  }

  vellum::core::Ref<Factory_Effect> factory;
  double savedElapsed = 0;
};

}  // namespace com::corvanta::vexil::test
