/*
 * Bakes small XML tables through DataLoader::bakeEffects and compares the graphics, effects and
 * number effects left on the hub with the values the XML should give. A typical test hands its
 * tables to bake, which stores them in the fixture's library and runs a loader over the shared
 * hub, then reads the hub's lists. The failure helper takes the same path but returns the error
 * text, so a test can check the message and also that the old lists survived. Two tests call the
 * loader without adding tables and check the data the fixture already provides.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/EffectParams.h"
#include "vexil/effects/NumberEffectParams.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BlendMode;

class DataLoaderEffectsTest : public testing::UserFoldersFixture {
 protected:
  // Both texts must be in the library before the loader runs. Calling it again in one test
  // replaces the earlier tables and lists, which the loop over skin sizes relies on.
  void bake(const std::string& graphics, const std::string& effects) {
    addText("assets/xml/entities/effects/graphics.xml", graphics);
    addText("assets/xml/entities/effects/effects.xml", effects);
    // The loader is a temporary because the results live on the hub, not in the loader.
    make<DataLoader>(hub)->bakeEffects();
  }
  // A bake that does not throw gives "no error", so a missing exception shows up as a failed
  // comparison of messages. Other exception types pass through to the test runner.
  std::string failure(const std::string& graphics, const std::string& effects) {
    try {
      bake(graphics, effects);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "no error";
  }
  // The empty number_effects element is required: an effects table without it is rejected, as the
  // failure test shows.
  static constexpr const char* kNoEffects = "<e><number_effects/></e>";
};

TEST_F(DataLoaderEffectsTest, GraphicsGetBothSkinsAndTheHardwareFlag) {
  bake(R"(<g>
      <graphic name="Spark"/>
      <graphic name="a" hardware_scale="FALSE"/>
      <graphic name="b" hardware_scale="0"/>
      <graphic name="c" hardware_scale="no"/>
      <graphic name="d" hardware_scale="True"/>
      <other name="x"/>
    </g>)",
       kNoEffects);
  // Six children give five records, because an element not called graphic is passed over.
  const auto& list = *hub->list_effect_graphics;
  ASSERT_EQ(list.size(), 5u);
  std::vector<bool> hardware;
  for (const auto& g : list) hardware.push_back(g->scaleWithHardware);
  // A missing hardware_scale counts as true, "True" is accepted whatever its case, and "FALSE",
  // "0" and "no" all turn the flag off.
  EXPECT_EQ(hardware, (std::vector<bool>{true, false, false, false, true}));

  // No size children: both skins still exist with their paths, zero sizes, scale 1, mode 2.
  const auto& spark = list[0];
  EXPECT_EQ(spark->name, "spark");
  ASSERT_TRUE(spark->map_skins);
  ASSERT_EQ(spark->map_skins->size(), 2u);
  // Only the first entry names std::pair, which fixes the element type of the list; the second
  // brace pair is then converted to it.
  for (const auto& [name, path] : {std::pair{"original", "_orig/effects"}, {"hd", "_hd/effects"}}) {
    const auto& skin = *spark->map_skins->find(name);
    EXPECT_EQ(skin->name, name);
    EXPECT_EQ(skin->path, path);
    EXPECT_EQ(skin->asset_src, "spark");
    EXPECT_EQ(skin->width, 0);
    EXPECT_EQ(skin->off_y, 0);
    EXPECT_EQ(skin->scaleX, 1);
    EXPECT_EQ(skin->scaleY, 1);
    // Without a size child the blend stays unset. A child that merely lacks the blend attribute
    // gets Normal instead, as the scale cases below show.
    EXPECT_FALSE(skin->blend.has_value());
    EXPECT_EQ(skin->color_change_mode, EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE);
  }
}

TEST_F(DataLoaderEffectsTest, TheSampleSparkReadsItsAnimation) {
  make<DataLoader>(hub)->bakeEffects();
  ASSERT_TRUE(hub->list_effect_graphics);
  // The sample is looked up by position, so spark has to stay the first graphic of the provided
  // table.
  const auto& spark = hub->list_effect_graphics->at(0);
  EXPECT_EQ(spark->name, "spark");
  ASSERT_TRUE(spark->animations->has("idle"));
  const auto& idle = *spark->animations->find("idle");
  EXPECT_EQ(*idle->frames, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_FALSE(idle->looped);
}

TEST_F(DataLoaderEffectsTest, SkinSizesScalesAndBlends) {
  // The attributes text is pasted into the hd element, and the other members are the values
  // expected from it.
  struct Case {
    const char* attributes;
    double scaleX, scaleY;
    BlendMode blend;
  };
  // scale sets both axes and scale_y then overrides its own, so scale 2 with scale_y 3 gives 2 and
  // 3. Zero, negative and unreadable scales fall back to 1. Blend names ignore case, and an
  // unknown one becomes Normal.
  const Case cases[] = {
      {R"(scale="2")", 2, 2, BlendMode::Normal},
      {R"(scale="2" scale_y="3")", 2, 3, BlendMode::Normal},
      {R"(scale_x="-1")", 1, 1, BlendMode::Normal},
      {R"(scale="0")", 1, 1, BlendMode::Normal},
      // A scale that is no number would leave the sprite unscalable.
      {R"(scale_x="wide")", 1, 1, BlendMode::Normal},
      {R"(blend="ADD")", 1, 1, BlendMode::Add},
      {R"(blend="glow")", 1, 1, BlendMode::Normal},
  };
  for (const Case& c : cases) {
    // The second hd element, with width 1, checks that the first child of a name wins.
    bake(std::string(R"(<g><graphic name="s"><hd width="64" height="0x20" off_x="-8" off_y="x" )") +
             c.attributes + "/><hd width=\"1\"/></graphic></g>",
         kNoEffects);
    const auto& skins = *hub->list_effect_graphics->at(0)->map_skins;
    const auto& hd = *skins.find("hd");
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(hd->width, 64);
    // The height is written as hexadecimal 0x20, which is 32, while the unreadable off_y of "x"
    // becomes 0.
    EXPECT_EQ(hd->height, 32);
    EXPECT_EQ(hd->off_x, -8);
    EXPECT_EQ(hd->off_y, 0);
    EXPECT_EQ(hd->scaleX, c.scaleX);
    EXPECT_EQ(hd->scaleY, c.scaleY);
    // An unset blend would not equal Normal, so this also proves that a value was stored.
    EXPECT_EQ(hd->blend, c.blend);
    // The other skin has no child of its name.
    EXPECT_EQ((*skins.find("original"))->width, 0);
  }
}

TEST_F(DataLoaderEffectsTest, EffectsAndNumberEffectsAreApart) {
  bake("<g/>", R"(<e>
      <effect name="Zap" graphic="Spark" colors="0xff0000,nocolor,#00FF00"/>
      <effect name="plain" colors=""/>
      <number_effects>
        <effect type="DOT" asset="Nums" tile="8, 12" stroke="2" stroke_color="0x00ff00"
                size="1.5" hd="TRUE" chars="NUM" chop_nums="3" chop_wide="q"/>
        <effect type="Dot2"/>
        <effect type="sparkle"/>
      </number_effects>
      <number_effects><effect type="heal"/></number_effects>
    </e>)");
  const auto& effects = *hub->list_effects;
  // Only the direct effect children count here; those nested in number_effects go to the other
  // list.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0]->name, "zap");
  EXPECT_EQ(effects[0]->graphic, "spark");
  ASSERT_TRUE(effects[0]->colors);
  // Six-digit colours gain a full alpha byte, so 0xff0000 becomes 0xffff0000. The unreadable
  // middle entry becomes 0 but keeps its place, so later colours do not shift.
  EXPECT_EQ(*effects[0]->colors, (std::vector<uint32_t>{0xffff0000u, 0u, 0xff00ff00u}));
  // An empty colors attribute gives a null list, not an empty one, so users have to test the
  // pointer.
  EXPECT_EQ(effects[1]->colors, nullptr);
  EXPECT_EQ(effects[1]->graphic, "");

  const auto& numbers = *hub->list_number_effects;
  // Three, not four: the second number_effects block with "heal" is not read.
  ASSERT_EQ(numbers.size(), 3u);
  const auto& dot = numbers[0];
  EXPECT_EQ(dot->type, 4);
  EXPECT_EQ(dot->asset, "nums");
  ASSERT_TRUE(dot->tile);
  // The blank after the comma in "8, 12" does no harm.
  EXPECT_EQ(dot->tile->x, 8);
  EXPECT_EQ(dot->tile->y, 12);
  EXPECT_EQ(dot->stroke, 2);
  EXPECT_EQ(dot->strokeColor, 0xff00ff00u);
  EXPECT_EQ(dot->size, 1.5);
  EXPECT_TRUE(dot->isHD);
  EXPECT_EQ(dot->chars, "num");
  EXPECT_EQ(dot->chopNums, 3);
  EXPECT_EQ(dot->chopWide, 0);
  EXPECT_EQ(numbers[1]->type, 5);
  // An unknown type is kept as a record with type -1, so code that indexes by type has to check
  // the range first.
  EXPECT_EQ(numbers[2]->type, -1);
  // Defaults.
  EXPECT_EQ(numbers[2]->size, 1);
  EXPECT_EQ(numbers[2]->strokeColor, 0xff000000u);
  EXPECT_EQ(numbers[2]->tile, nullptr);
  EXPECT_FALSE(numbers[2]->isHD);
}

TEST_F(DataLoaderEffectsTest, FailuresNameTheTableAndKeepTheHubsLists) {
  // A good bake comes first so that the failing ones have lists to preserve.
  bake(R"(<g><graphic name="kept"/></g>)", R"(<e><effect name="kept"/><number_effects/></e>)");
  auto graphics = hub->list_effect_graphics;
  auto effects = hub->list_effects;

  EXPECT_EQ(failure("<g/>", R"(<e><effect name="a"/></e>)"),
            "assets/xml/entities/effects/effects.xml: e is missing element number_effects");
  EXPECT_EQ(hub->list_effects, effects);
  // An unreadable stroke_color stops the whole bake, unlike an unreadable entry in colors, which
  // just becomes 0.
  EXPECT_EQ(failure("<g/>", R"(<e><number_effects><effect stroke_color="dusk"/></number_effects></e>)"),
            "assets/xml/entities/effects/effects.xml: U.parseHex() unable to parse hex String dusk");
  EXPECT_EQ(hub->list_effects, effects);

  // The bakes above were given a valid, empty graphics table, so the list is fetched again to
  // compare with the state right before the next failure.
  graphics = hub->list_effect_graphics;
  // With entries and roots both emptied, only the blank texts added by failure remain, and a blank
  // table is reported as missing. The message names graphics because that table is read first.
  library->entries.clear();
  library->roots.clear();
  EXPECT_EQ(failure("", ""), "assets/xml/entities/effects/graphics.xml: the data table "
                             "\"entities/effects/graphics\" is missing");
  EXPECT_EQ(hub->list_effect_graphics, graphics);
}

TEST_F(DataLoaderEffectsTest, TheShippedTablesHaveAGraphicPerEffectAndANumberPerStyle) {
  make<DataLoader>(hub)->bakeEffects();
  ASSERT_FALSE(hub->list_effects->empty());
  for (const auto& effect : *hub->list_effects) {
    bool found = false;
    for (const auto& g : *hub->list_effect_graphics) found = found || g->name == effect->graphic;
    EXPECT_TRUE(found) << *effect->graphic;
  }
  // One record of every kind in each art style, over a sheet that exists.
  int32_t records[18][2] = {};
  for (const auto& n : *hub->list_number_effects) {
    // These are ASSERTs because the type is used as an array index below; -1 for an unknown kind
    // would write outside records.
    ASSERT_GE(n->type, 0) << n->asset;
    ASSERT_LT(n->type, 18) << n->asset;
    ++records[n->type][n->isHD ? 1 : 0];
    EXPECT_TRUE(n->tile) << n->asset;
  }
  // Each of the 36 cells must be exactly 1, which catches a duplicate record as well as a missing
  // one.
  for (int32_t type = 0; type < 18; ++type)
    for (int32_t hd = 0; hd < 2; ++hd) EXPECT_EQ(records[type][hd], 1) << type << " " << hd;
  // The effects the battle asks for by name, each with "default" and "death".
  for (const char* name : {"death_defender", "psi_get", "dark_smoke", "exalted_barrier",
                           "wave_pond", "splash_front_pond", "splash_back_pond"}) {
    Ref<EntityGraphics> found;
    for (const auto& g : *hub->list_effect_graphics)
      if (g->name == name) found = g;
    // Stops here when no graphic has the name, since the next lines dereference the pointer.
    ASSERT_TRUE(found) << name;
    EXPECT_TRUE(found->animations->has("default")) << name;
    EXPECT_TRUE(found->animations->has("death")) << name;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
