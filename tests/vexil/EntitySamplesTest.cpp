#include <gtest/gtest.h>

#include <set>

#include "kite/addons/ui/U.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/ColorIndex.h"
#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::U;
using kite::editors::AnimationData;
using kite::editors::EntityGraphics;
using kite::editors::EntitySkin;
using vellum::core::make;
using vellum::core::Ref;

class EntitySamplesTest : public testing::UserFoldersFixture {};

// What a read keeps of a definition, in one text per part.
std::vector<std::string> summary(const Ref<EntityGraphics>& g) {
  std::vector<std::string> out{*g->name + " " + g->skinName};
  for (const auto& s : g->getSkins())
    out.push_back(*s->name + " mode " + std::to_string(s->color_change_mode) + " " +
                  (s->list_colors ? s->colorString() : "-") + " layers " +
                  std::to_string(s->list_color_layers ? s->list_color_layers->size() : 0) +
                  " features " +
                  std::to_string(s->list_color_features ? s->list_color_features->size() : 0) +
                  (s->isDefault ? " default" : ""));
  for (const auto& [name, a] : *g->animations) {
    std::string line = name + " " + std::to_string(a->frameRate) + (a->looped ? " loop" : "");
    for (size_t i = 0; i < a->frames->size(); ++i) {
      line += " " + std::to_string((*a->frames)[i]);
      if (auto spot = a->getSweetSpot(static_cast<int32_t>(i))) line += spot->toString();
    }
    out.push_back(line);
  }
  std::string facings = "facings";
  for (int32_t f : g->facings) facings += " " + std::to_string(f);
  out.push_back(facings + " default " + std::to_string(g->defaultFacing));
  return out;
}

TEST_F(EntitySamplesTest, TheColourFileBakesIntoTheIndex) {
  make<DataLoader>(hub)->bakeColors();
  ASSERT_TRUE(hub->color_index);
  auto cloth = hub->color_index->getPalette("cloth");
  ASSERT_TRUE(cloth);
  ASSERT_EQ(cloth->list_colors->size(), 3u);
  EXPECT_EQ(cloth->list_colors->at(0)->name, "crimson");
  EXPECT_EQ(cloth->list_colors->at(1)->colors->at(1), 0xFF3C9A3Au);
  EXPECT_EQ(hub->color_index->getSwatchList().size(), 6u);
}

TEST_F(EntitySamplesTest, EverySampleDefinitionReadsWritesAndReadsBack) {
  std::set<int32_t> modes;
  int sweets = 0;
  int atlases = 0;
  for (const char* id : {"entities/enemies/mire_rat", "entities/enemies/bog_hulk",
                         "entities/defenders/berserker", "entities/defenders/archer",
                         "entities/defenders/mcguffin"}) {
    SCOPED_TRACE(id);
    auto g = make<EntityGraphics>();
    g->fromXML(U::xml(id));
    const bool hulk = std::string(id).find("bog_hulk") != std::string::npos;
    // The berserker has each skin's icon, head, big, crop, high-definition and half variants.
    const bool berserker = std::string(id).find("berserker") != std::string::npos;
    // The mire rat has an icon skin of each of its three furs, and the brown one in high
    // definition at full and half size with its icon; the archer has the heads of both skins in
    // both styles; the archer and the keeper have the icons of both skins, plain, big and
    // cropped, and the keeper its world map figure in the HD style; the bog hulk has an icon
    // skin of each of its three colourings.
    const bool rat = std::string(id).find("mire_rat") != std::string::npos;
    const bool archer = std::string(id).find("archer") != std::string::npos;
    const bool keeper = std::string(id).find("defenders/mcguffin") != std::string::npos;
    EXPECT_EQ(g->countSkins(),
              berserker ? 20 : hulk ? 6 : rat ? 9 : archer ? 12 : keeper ? 9 : 2);
    const bool defender = std::string(id).find("defenders") != std::string::npos;
    const std::string armor = hulk ? "_armor" : "_naked";
    for (const std::string& anim :
         {"walk" + armor, "idle" + armor, std::string("attack_naked"), std::string("charge_naked")})
      EXPECT_TRUE(g->animations->has(anim)) << anim;
    EXPECT_EQ(g->animations->has("icon"), defender);
    if (defender) {
      EXPECT_TRUE(g->hasSkin("hero") && g->hasSkin("generic"));
    }
    for (const auto& s : g->getSkins()) {
      modes.insert(s->color_change_mode);
      if (!s->asset_meta->empty()) ++atlases;
    }
    for (const auto& [name, a] : *g->animations)
      if (a->sweets)
        for (const auto& s : *a->sweets) sweets += s ? 1 : 0;

    auto back = make<EntityGraphics>();
    back->fromXML(g->toXML());
    EXPECT_EQ(summary(back), summary(g));
    EXPECT_EQ(back->toXML().print(), g->toXML().print());
  }
  EXPECT_EQ(modes, (std::set<int32_t>{0, 1, 2, 3}));
  EXPECT_GE(sweets, 1);
  EXPECT_GE(atlases, 1);
}

}  // namespace
}  // namespace com::corvanta::vexil
