/*
 * Reads graphic definitions from XML into EntityGraphics and checks the skins, layers, colours,
 * animations and facings that result, then the text written back, copies, cache keys and palettes
 * taken from images. Most tests go through read, which either makes a new definition or reads into
 * one handed to it, and then look at the live skins and animations through skinOf and animOf.
 * Which skin the keys and palettes speak of depends on skinName, so several tests switch it
 * between expectations. The pixel palette test also uses registered images and a scratch folder,
 * and it changes the remote roots, which are shared by every definition and are reset by the
 * fixture.
 */
#include "kite/editors/EntityGraphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/editors/ColorFeature.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/Facing.h"
#include "vellum/core/Error.h"

namespace kite::editors {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Colors = EntitySkin::Colors;

// Given a definition, this reads into that same object, which is how the tests see what a second
// read keeps and what it replaces.
Ref<EntityGraphics> read(const std::string& graphic, Ref<EntityGraphics> g = nullptr) {
  return testing::readGraphics(graphic, std::move(g));
}

// The skin returned is the one the definition holds, not a copy, so tests can change it and see
// the effect on the keys. An unknown name gives null; names are matched exactly, and read skins
// have lower-case ones.
Ref<EntitySkin> skinOf(const Ref<EntityGraphics>& g, const std::string& name) {
  const Ref<EntitySkin>* s = g->map_skins->find(name);
  return s ? *s : nullptr;
}

Ref<AnimationData> animOf(const Ref<EntityGraphics>& g, const std::string& name) {
  const Ref<AnimationData>* a = g->animations->find(name);
  return a ? *a : nullptr;
}

// A missing layer list and an empty one both come out as an empty vector, so a test that must tell
// them apart looks at list_color_layers itself.
std::vector<std::string> layerNames(const Ref<EntitySkin>& s) {
  std::vector<std::string> out;
  if (s->list_color_layers)
    for (const auto& l : *s->list_color_layers) out.push_back(l.name + "/" + l.asset_src);
  return out;
}

TEST(EntityGraphics, NewAndEmptyDefinitions) {
  auto g = make<EntityGraphics>();
  // The name has no value at first, yet the XML writes it as an empty attribute.
  EXPECT_FALSE(g->name.has_value());
  EXPECT_EQ(g->countSkins(), 0);
  EXPECT_EQ(g->get_skin(), nullptr);
  EXPECT_EQ(g->getDefaultSkin(), nullptr);
  EXPECT_FALSE(g->get_asset_src().has_value());
  EXPECT_TRUE(g->getSkins().empty());
  EXPECT_TRUE(g->getSkinList().empty());
  EXPECT_EQ(g->toXML().print(),
            R"(<graphic name=""><facing value="" default="none"/></graphic>)");
  EXPECT_EQ(g->getScaleSuffix(), "_sX:1_sY:1");
}

TEST(EntityGraphics, SkinsTheirNamesAndTheDefault) {
  auto g = read(R"(<graphic name="Rat"><skin name="Red"/><skin name="blue"/></graphic>)");
  EXPECT_EQ(g->name, "rat");
  EXPECT_EQ(g->getSkinNames(), (std::vector<std::optional<std::string>>{"red", "blue"}));
  // No skin is marked default, so the first one read takes that part.
  EXPECT_TRUE(skinOf(g, "red")->isDefault);
  EXPECT_FALSE(skinOf(g, "blue")->isDefault);
  EXPECT_EQ(g->skinName, "red");
  EXPECT_TRUE(g->hasSkin("red"));
  EXPECT_FALSE(g->hasSkin("Red"));

  g = read(R"(<graphic><skin name="Red"/><skin name="blue" default="TRUE"/></graphic>)");
  EXPECT_EQ(g->getDefaultSkin(), skinOf(g, "blue"));
  // The default skin and the current one are separate: default="TRUE" makes "blue" the default,
  // while skinName stays on the first skin read and get_skin follows it.
  EXPECT_EQ(g->skinName, "red");
  EXPECT_EQ(g->get_skin(), skinOf(g, "red"));

  // The first skin marked default wins.
  g = read(R"(<graphic><skin name="a"/><skin name="b" default="1"/><skin name="c" default="true"/>
      </graphic>)");
  EXPECT_TRUE(skinOf(g, "b")->isDefault);
  EXPECT_FALSE(skinOf(g, "c")->isDefault);

  // A later skin of a name replaces the earlier; both colour set-ups reach it, the last last.
  g = read(R"(<graphic>
      <skin name="Hero" width="0x20"><colors><color value="#ff0000"/></colors></skin>
      <skin name="hero" width="16" asset_src="Hero_A" path="knight"><colors mode="pixels">
        <color value="#00ff00" index="1"/></colors></skin></graphic>)");
  EXPECT_EQ(g->countSkins(), 1);
  auto hero = skinOf(g, "hero");
  EXPECT_EQ(hero->width, 16);
  EXPECT_EQ(hero->color_change_mode, EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE);
  // The second colour set-up starts a list of its own: index 1 holds the green, position 0 is
  // filled with 0, and the red of the replaced skin is gone.
  EXPECT_EQ(*hero->list_colors, (Colors{0, 0xFF00FF00u}));
  EXPECT_EQ(g->get_asset_src(), "knight/Hero_A");

  std::vector<std::string> labels;
  g = read(R"(<graphic><skin name="b"/><skin name="B"/><skin name="a"/>
      <anim name="walk"/><anim name="Idle"/><anim name="attack"/></graphic>)");
  for (const auto& l : g->getSkinList()) labels.push_back(l->label);
  for (const auto& l : g->getAnimationList()) labels.push_back(l->name);
  // Both lists are sorted by character code, so "Idle" comes before "attack". Skins "b" and "B"
  // are one entry because skin names are lowered; animation names keep their case.
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "b", "Idle", "attack", "walk"}));
}

TEST(EntityGraphics, LayersColoursAndFeatures) {
  auto g = read(R"(<graphic>
    <skin name="base"><colors mode="Layers">
      <layer name="Two" sort="2" asset_src="two"/><layer name="zeroA" value="9"/>
      <layer name="one" sort="1" alpha="0.5"/><layer name="zeroB" sort="0"/>
      <color name="ONE" index="0" value="0x80ff0000"/>
      <color value="nonsense"/>
      <feature name="Cape" palette="Reds" c0="3" c2="5" c16="9" c1=""/>
    </colors></skin>
    <skin name="plain"><colors>
      <color name="one" value="#ff0000" index="5"/><color/><color index="-2"/></colors></skin>
    <skin name="follows"><colors mode="stacked" use_structure="base"/></skin>
    <skin name="lost"><colors mode="layers" use_structure="nobody" use_default="true"/></skin>
    <skin name="own"><colors mode="layers" use_structure="own"><layer name="x"/></colors></skin>
  </graphic>)");
  // Layers are ordered by sort, a missing sort counts as 0, and equal ones stay in the order of
  // the file. The value="9" on zeroA therefore does not move it behind zeroB.
  auto base = skinOf(g, "base");
  EXPECT_EQ(base->color_change_mode, EntityGraphics::COLOR_CHANGE_LAYERS_BAKED);
  EXPECT_EQ(layerNames(base),
            (std::vector<std::string>{"zeroa/", "zerob/", "one/", "two/two"}));
  EXPECT_EQ(base->list_color_layers->at(2).alpha, 0.5);
  // "one" is the third layer, so its colour lands at position 2 whatever its index.
  // The colour that is none is appended as 0.
  EXPECT_EQ(*base->list_colors, (Colors{0, 0, 0x80FF0000u, 0}));
  ASSERT_EQ(base->list_color_features->size(), 1u);
  auto cape = base->list_color_features->at(0);
  EXPECT_EQ(cape->name, "cape");
  EXPECT_EQ(cape->palette_name, "reds");
  // c1 is empty and is skipped instead of leaving a gap, so c2 moves up to position 1. c16 is past
  // the indexes that are read.
  EXPECT_EQ(*cape->colors, (ColorFeature::Indexes{3, 5}));

  auto plain = skinOf(g, "plain");
  EXPECT_EQ(plain->color_change_mode, EntityGraphics::COLOR_CHANGE_NONE);
  // This skin has no layer to match the name "one", so index 5 decides the place and the positions
  // before it are filled with 0. The two colours without a value add one entry between them,
  // opaque white, where an unreadable value gives 0.
  EXPECT_EQ(*plain->list_colors, (Colors{0, 0, 0, 0, 0, 0xFFFF0000u, 0xFFFFFFFFu}));

  auto follows = skinOf(g, "follows");
  EXPECT_EQ(follows->using_structure, "base");
  EXPECT_EQ(layerNames(follows), layerNames(base));
  // The structure is copied deeply: the layer list and the features of "follows" are objects of
  // its own, so a change to one skin does not show in the other.
  EXPECT_NE(follows->list_color_layers, base->list_color_layers);
  ASSERT_TRUE(follows->list_color_features);
  EXPECT_NE(follows->list_color_features->at(0), cape);
  EXPECT_EQ(follows->list_color_features->at(0)->name, "cape");

  auto lost = skinOf(g, "lost");
  EXPECT_TRUE(lost->using_default_structure);
  // The structure name is tried and found missing; use_default does not step in for it, and both
  // lists stay null.
  EXPECT_EQ(lost->list_color_layers, nullptr);
  EXPECT_EQ(lost->list_color_features, nullptr);
  auto own = skinOf(g, "own");
  ASSERT_TRUE(own->list_color_layers);
  // A skin naming itself as its structure ends up with an empty list, not with its layer "x" and
  // not with null.
  EXPECT_TRUE(own->list_color_layers->empty());
}

TEST(EntityGraphics, AnimationsFramesAndSweetSpots) {
  auto g = read(R"(<graphic>
    <anim name="walk" loop="true" framerate="12" flipX="1">
      <frame value="0"/><frame value="1"/><frame value="2"/><frame range="3-5"/>
      <frame range="5-3"/><frame range="7"/>
    </anim>
    <anim id="Strike"><frame range="0-3"/><frame value="7" sweet="true" name="Hit" x="1.5"/>
      <frame value="8" sweet="Hit" width="12" height=""/><frame value="9" sweet="TRUE"/></anim>
    <anim><frame value="1"/></anim>
    <anim name="walk"><frame value="4"/></anim>
    <anim name="default" looped="yes"/>
  </graphic>)");
  std::vector<std::string> names = g->animations->keys();
  // The second "walk" takes the place of the first in the order, the animation without name or id
  // is not stored, and id serves where name is missing.
  EXPECT_EQ(names, (std::vector<std::string>{"walk", "Strike", "default"}));
  auto walk = animOf(g, "walk");
  EXPECT_EQ(*walk->frames, (std::vector<int32_t>{4}));
  auto strike = animOf(g, "Strike");
  EXPECT_EQ(*strike->frames, (std::vector<int32_t>{0, 1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(strike->frameRate, 0);
  ASSERT_TRUE(strike->hasSweetSpot(0));
  // Sweet spot 0 belongs to frame 7, which stands at position 4 of the frame list: the four frames
  // of the range take no sweet-spot index.
  EXPECT_EQ(strike->getSweetSpot(0)->toString(), "{name:Hit, (1.5,0)}");
  // Text other than a truth word in sweet is itself the spot's name, in lower case. The empty
  // height is left out of the extra data, and missing coordinates are 0.
  EXPECT_EQ(strike->getSweetSpot(1)->toString(), "{name:hit, (0,0), meta:[width:12]}");
  EXPECT_EQ(strike->getSweetSpot(2)->name, "");
  // "yes" does not count as true.
  EXPECT_FALSE(animOf(g, "default")->looped);

  g = read(R"(<graphic><anim name="w" loop="true" framerate="12" flipX="1"><frame value="0"/>
      <frame value="1"/><frame value="2"/><frame range="3-5"/><frame range="5-3"/>
      <frame range="7"/><frame range="-2"/></anim></graphic>)");
  auto w = animOf(g, "w");
  // The backward range 5-3 and the range 7, which has no dash, add nothing. "-2" has an empty
  // start, which counts as 0, so it adds 0, 1 and 2.
  EXPECT_EQ(*w->frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 0, 1, 2}));
  EXPECT_TRUE(w->looped);
  EXPECT_TRUE(w->flipX);
  EXPECT_FALSE(w->flipY);
  EXPECT_EQ(w->frameRate, 12);
}

// Both ends of a range count, so 0-4096 is 4097 frames and one too many, while 1-4096 is exactly
// the 4096 allowed.
TEST(EntityGraphics, AHugeRangeIsAnErrorAndChangesNothing) {
  auto g = read(R"(<graphic name="rat"><skin name="a"/><anim name="idle"><frame value="1"/></anim>
      </graphic>)");
  try {
    read(R"(<graphic name="big"><skin name="b"/><anim name="run"><frame range="0-4096"/></anim>
        </graphic>)", g);
    FAIL() << "read a range of 4097 frames";
  } catch (const vellum::core::Error& e) {
    // "rat.xml" is the document name the test helper gives to parse, not the name of the
    // definition.
    EXPECT_EQ(e.message(), "rat.xml: animation run: the frame range 0-4096 holds more than 4096 "
                           "frames");
  }
  // The error must come before anything is stored: name, skins and animations are still those of
  // the first read.
  EXPECT_EQ(g->name, "rat");
  EXPECT_EQ(g->countSkins(), 1);
  EXPECT_TRUE(animOf(g, "idle"));
  read(R"(<graphic><anim name="run"><frame range="1-4096"/></anim></graphic>)", g);
  EXPECT_EQ(animOf(g, "run")->frames->size(), 4096u);

  EXPECT_THROW(read("<other/>", g), vellum::core::Error);
  // Two things are shown here: the text without a graphic element changed nothing, and the
  // successful read before it, which had no skins, kept the one already there.
  EXPECT_EQ(g->countSkins(), 1);
}

TEST(EntityGraphics, Facings) {
  auto g = read(R"(<graphic><facing value="left,right" default="right"/></graphic>)");
  EXPECT_EQ(g->facings, (std::vector<int32_t>{Facing::LEFT, Facing::RIGHT}));
  EXPECT_EQ(g->defaultFacing, Facing::RIGHT);
  // A facing element replaces both values: this one has no default, so the default falls back to
  // NONE, and its single direction leaves the list empty.
  read(R"(<graphic><facing value="down"/></graphic>)", g);
  EXPECT_TRUE(g->facings.empty());
  EXPECT_EQ(g->defaultFacing, Facing::NONE);
  g->defaultFacing = Facing::UP;
  // Without a facing element the default set by hand is left alone.
  read(R"(<graphic/>)", g);
  EXPECT_EQ(g->defaultFacing, Facing::UP);
}

// Written with the loose spellings the reader accepts, such as "Upper-Left", "W", loop and
// "layers", so that the golden text can show the one form the writer uses for each.
const char* kKnight = R"(<graphic name="knight">
  <facing value="left,Upper-Left" default="W"/>
  <anim name="idle" framerate="8" loop="true"><frame value="0"/>
    <frame value="1" sweet="hit" x="2.5" y="-1" width="12"/></anim>
  <skin name="Hero" default="true" path="knight" asset_src="knight_a" width="32" height="48"
        off_x="-16" off_y="-40">
    <colors mode="layers">
      <feature name="cape" palette="reds" c0="0" c1="1"/>
      <layer name="cape" asset_src="knight_cape" sort="1"/>
      <layer name="trim" alpha="0.25"/>
      <color name="cape" value="0xFF3366"/><color name="trim" value="0x0000FF00"/>
    </colors>
  </skin>
  <skin name="generic" path="knight" asset_src="knight_b"><colors mode="stacked" use_default="1"/>
  </skin>
</graphic>)";

TEST(EntityGraphics, WritesTheGoldenTextAndReadsItBack) {
  auto g = read(kKnight);
  // Layers and colours are written in sorted order: trim has sort 0 and comes before cape, so its
  // green gets index 0 and the cape's colour index 1. The skin "generic" writes use_default in
  // place of the layers it borrowed. The sweet spot given as sweet="hit" is split into
  // sweet="true" and a name.
  const std::string golden =
      R"(<graphic name="knight"><facing value="left,upper_left" default="left"/>)"
      R"(<anim name="idle" framerate="8" looped="true" flipX="false" flipY="false">)"
      R"(<frame value="0"/><frame value="1" sweet="true" x="2.5" y="-1" name="hit" width="12"/>)"
      R"(</anim><skin name="hero" default="true" asset_src="knight_a" asset_meta="" path="knight")"
      R"( width="32" height="48" off_x="-16" off_y="-40" scale_x="1" scale_y="1" blend="add">)"
      R"(<colors mode="layers_baked"><feature name="cape" palette="reds" c0="0" c1="1"/>)"
      R"(<layer name="trim" asset_src="" asset_meta="" alpha="0.25" sort="0"/>)"
      R"(<layer name="cape" asset_src="knight_cape" asset_meta="" sort="1"/>)"
      R"(<color value="0x00FF00" index="0"/><color value="0xFFFF3366" index="1"/></colors></skin>)"
      R"(<skin name="generic" default="false" asset_src="knight_b" asset_meta="" path="knight")"
      R"( width="0" height="0" off_x="0" off_y="0" scale_x="1" scale_y="1" blend="add">)"
      R"(<colors mode="layers_stacked" use_default="true"/></skin></graphic>)";
  EXPECT_EQ(g->toXML().print(), golden);

  auto back = make<EntityGraphics>();
  back->fromXML(g->toXML());
  // Six digits read as an opaque colour, so a colour without alpha comes back opaque.
  std::string opaque = golden;
  // The green was read from eight digits with alpha 0, 0x0000FF00, and is written with six. The
  // replace changes the first match, which is that colour.
  opaque.replace(opaque.find("0x00FF00"), 8, "0xFF00FF00");
  EXPECT_EQ(back->toXML().print(), opaque);
  // "generic" was written without layers, so this passes only if reading fills them in again from
  // the default skin.
  EXPECT_EQ(layerNames(skinOf(back, "generic")), layerNames(skinOf(g, "hero")));
}

TEST(EntityGraphics, CopyGoesThroughTheXml) {
  auto g = read(kKnight);
  // This read adds the animation "run" and replaces the facing; the skins and "idle" from kKnight
  // stay.
  read(R"(<graphic name="knight"><facing value="up" default="up"/>
      <anim name="run"><frame range="2-4"/></anim></graphic>)", g);
  auto hero = skinOf(g, "hero");
  // These values are set on the objects after reading, to find out which of them a copy made by
  // writing and reading XML can carry.
  hero->scaleX = 3;
  hero->blend = vellum::display::BlendMode::Screen;
  hero->list_color_layers->at(0).alpha = 1.5;
  g->remotePath = "mods/knight/";
  g->scaleX = 0.5;
  g->scaleSmooth = false;
  g->ignoreColor = 1;
  g->skinName = "generic";

  auto c = g->copy();
  auto copied = skinOf(c, "hero");
  EXPECT_NE(copied, hero);
  // The skin's scale and blend mode are lost on the way, and the layer alpha of 1.5 comes back as
  // 1. Code that needs them exactly has to use EntitySkin::copy or set them again.
  EXPECT_EQ(copied->scaleX, 1);
  EXPECT_FALSE(copied->blend.has_value());
  EXPECT_EQ(copied->list_color_layers->at(0).alpha, 1);
  EXPECT_TRUE(c->facings.empty());
  EXPECT_EQ(c->defaultFacing, Facing::UP);
  EXPECT_EQ(*animOf(c, "run")->frames, (std::vector<int32_t>{2, 3, 4}));
  // remotePath is not carried over, while the chosen skin, the scale, the smoothing and
  // ignoreColor are.
  EXPECT_EQ(c->remotePath, "");
  EXPECT_EQ(c->skinName, "generic");
  EXPECT_EQ(c->scaleX, 0.5);
  EXPECT_FALSE(c->scaleSmooth);
  EXPECT_EQ(c->ignoreColor, vellum::core::Dynamic(1));

  g->destroy();
  // A second destroy must do nothing.
  g->destroy();
  EXPECT_EQ(g->countSkins(), 0);
  EXPECT_TRUE(g->animations->empty());
  // destroy reaches into the skins, so a skin someone still holds loses its colour list.
  EXPECT_EQ(hero->list_colors, nullptr);
  EXPECT_EQ(g->name, "");
  EXPECT_TRUE(g->ignoreColor.isNull());
  EXPECT_EQ(g->scaleX, 0.5);
  // The copy shares no skins with the original and outlives it whole.
  EXPECT_EQ(c->countSkins(), 2);
}

TEST(EntityGraphics, ColourKeys) {
  auto g = read(R"(<graphic><skin name="k" path="knight" asset_src="Knight-A"><colors mode="layers">
      <layer name="cape" asset_src="knight_cape"/><layer name="trim"/><layer name="belt" asset_src="b"/>
      <color value="0xFF3366" index="0"/><color value="0x0000FF00" index="1"/></colors></skin>
      <skin name="p" path="fx" asset_src="spark"/></graphic>)");
  // The key is the image path in lower case, followed by one part for each layer that has a
  // colour. The trim has a colour but no image and becomes "_"; the belt has an image but no
  // colour at its position and adds nothing.
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/knight/knight_a.png+knight_cape#FFFF3366+_");
  auto k = skinOf(g, "k");
  (*k->list_colors)[0] = 0x00FF3366u;
  // A colour with alpha 0 is written with six digits, so it gives another key than its opaque
  // twin.
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/knight/knight_a.png+knight_cape#FF3366+_");
  k->list_colors = nullptr;
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/knight/knight_a.png");
  k->list_colors = std::make_shared<Colors>(Colors{1, 2, 3});
  k->color_change_mode = EntityGraphics::COLOR_CHANGE_LAYERS_STACKED;
  // Stacked layers are sprites of their own and leave the base sheet unchanged, so their colours
  // stay out of its key.
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/knight/knight_a.png");

  g->skinName = "p";
  auto p = skinOf(g, "p");
  p->color_change_mode = EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE;
  p->list_colors = std::make_shared<Colors>(Colors{0xFF0000FFu, 0xFFFFFFFFu});
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/fx/spark.png");
  // An empty list of source colours is enough to bring the replacement colours into the key; a
  // null one keeps them out.
  p->list_original_pixel_colors = std::make_shared<Colors>();
  EXPECT_EQ(g->get_colorKey(), "assets/gfx/fx/spark.png+#FF0000FF+#FFFFFFFF");

  EXPECT_EQ(g->get_scaledColorKey(), g->get_colorKey() + "_sX:1_sY:1");
  g->scaleX = 0.5;
  p->scaleX = 2;
  g->scaleY = 1.5;
  // The definition's scale and the skin's are multiplied: 0.5 × 2 gives 1 across, 1.5 × 1 gives
  // 1.5 down.
  EXPECT_EQ(g->getScaleSuffix(), "_sX:1_sY:1.5");
  g->scaleX = 2.0 / 3;
  p->scaleX = 1;
  // 2 / 3 is written with fifteen significant digits. The text is part of a cache key, so a change
  // to the number format would change the keys.
  EXPECT_EQ(g->getScaleSuffix(), "_sX:0.666666666666667_sY:1.5");
  g->skinName = "k";
  EXPECT_EQ(g->get_scaledColorKey(), "assets/gfx/knight/knight_a.png_sX:0.666666666666667_sY:1.5");
}

// The transform handed in is changed in place and also returned. Each colour byte becomes a
// multiplier of byte / 255, so 0x80 gives 128 / 255; the offsets are left as they were. Called
// with nothing, it gives the identity.
TEST(EntityGraphics, ColorTransforms) {
  vellum::geom::ColorTransform t(1, 1, 1, 1, 10, 20, 30, 40);
  auto out = EntityGraphics::getColorTransform(&t, 0xFF8000, 0.5);
  EXPECT_EQ(t.redMultiplier, 1);
  EXPECT_DOUBLE_EQ(t.greenMultiplier, 128.0 / 255);
  EXPECT_EQ(t.blueMultiplier, 0);
  EXPECT_EQ(t.alphaMultiplier, 0.5);
  EXPECT_EQ(t.redOffset, 10);
  EXPECT_EQ(t.alphaOffset, 40);
  EXPECT_EQ(out.greenMultiplier, t.greenMultiplier);
  auto identity = EntityGraphics::getColorTransform();
  EXPECT_EQ(identity.redMultiplier, 1);
  EXPECT_EQ(identity.blueMultiplier, 1);
  EXPECT_EQ(identity.alphaMultiplier, 1);
  EXPECT_EQ(identity.redOffset, 0);
}

class EntityPixelPaletteTest : public testing::RemoteImageFixture {
 protected:
  // A 1-pixel-wide image of the column.
  static Ref<vellum::display::BitmapData> column(const std::vector<uint32_t>& pixels) {
    auto b = make<vellum::display::BitmapData>(2, static_cast<int32_t>(pixels.size()), true, 0);
    // Column 0 takes the pixels and column 1 stays clear, so a palette read from the wrong column
    // would be empty.
    for (size_t y = 0; y < pixels.size(); ++y) b->setPixel32(0, static_cast<int32_t>(y), pixels[y]);
    return b;
  }
};

TEST_F(EntityPixelPaletteTest, TheTopOfTheLeftColumnIsThePalette) {
  // The clear third pixel ends the palette, so the green below it is not part of it.
  addImage("assets/gfx/fx/spark.png", column({0xFFFF0000u, 0xFF0000FFu, 0, 0xFF00FF00u}));
  addImage("assets/gfx/fx/faint.png", column({0x01000000u, 0x00FFFFFFu}));
  addImage("assets/gfx/fx/full.png", column({0xFF000001u, 0xFF000002u, 0xFF000003u}));
  auto g = read(R"(<graphic><skin name="a" path="fx" asset_src="none" default="true"/>
      <skin name="b" path="fx" asset_src="spark"><colors mode="pixels"/></skin>
      <skin name="c" path="fx" asset_src="faint"/><skin name="d" path="fx" asset_src="full"/>
      <skin name="e" path="fx" asset_src="none"><colors mode="pixels"/></skin>
      <skin name="f" path="fx" asset_src="spark"/></graphic>)");
  // The last skin read in pixel mode is left current, whatever the default is.
  EXPECT_EQ(g->skinName, "e");
  // A missing image in pixel mode leaves an empty list, not null, a difference the colour key
  // depends on.
  EXPECT_TRUE(skinOf(g, "e")->list_original_pixel_colors->empty());
  EXPECT_EQ(*skinOf(g, "b")->list_original_pixel_colors, (Colors{0xFFFF0000u, 0xFF0000FFu}));
  g->skinName = "c";
  // Alpha decides where the palette ends: 0x01000000 is barely visible and counts, 0x00FFFFFF has
  // alpha 0 and stops it.
  EXPECT_EQ(g->peekPixelPalette(), (Colors{0x01000000u}));
  g->skinName = "d";
  // Without a clear pixel the palette runs to the bottom of the image.
  EXPECT_EQ(g->peekPixelPalette().size(), 3u);

  // A remote file below a registered root wins; paths that leave it are never read.
  g->skinName = "f";
  writeImage("mod/fx/spark.png", column({0xFF123456u}));
  g->remotePath = "mod/";
  EXPECT_EQ(g->peekPixelPalette(), (Colors{0xFFFF0000u, 0xFF0000FFu}));  // no root yet
  // The first root does not hold the file, so the search has to go on to the second.
  EntityGraphics::setRemoteRoots({folder + "/nowhere", folder});
  EXPECT_EQ(g->peekPixelPalette(), (Colors{0xFF123456u}));
  // An absolute path, one that climbs with "..", and one with a zero character are each refused.
  // The length 5 is needed to keep that character, since a string built from the literal alone
  // would end before it.
  for (const std::string& path : {folder + "/mod/", std::string("x/../mod/"),
                                  std::string("mod/\0", 5)}) {
    g->remotePath = path;
    EXPECT_EQ(g->peekPixelPalette(), (Colors{0xFFFF0000u, 0xFF0000FFu})) << path;
  }
  // A path below the root that holds no such file falls back to the registered image as well.
  g->remotePath = "other/";
  EXPECT_EQ(g->peekPixelPalette(), (Colors{0xFFFF0000u, 0xFF0000FFu}));
}

}  // namespace
}  // namespace kite::editors
