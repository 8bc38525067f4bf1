// The sample entity definitions load into battle sprites from the generated art: every skin,
// unscaled and scaled, from the pictures it names, with its animations' frames on the sheet and
// frames that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtRect.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

// The fixture's library over the asset folders, where make-content put the art.
class SampleEntityGraphicsTest : public kite::addons::ui::testing::AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    _library->roots = loom::AssetLibrary::defaultRoots();
  }
  static Ref<EntityGraphics> load(const std::string& id) {
    auto g = make<EntityGraphics>();
    g->fromXML(kite::addons::ui::U::xml(id));
    // As the creature factories set it.
    g->ignoreColor = 1;
    return g;
  }
  // The frame's pixels as the sprite's collection cuts them.
  static std::vector<uint32_t> pixelsOf(kite::KtSprite& s, int32_t index) {
    auto frame = s.frames->frames.at(static_cast<size_t>(index));
    auto painted = frame->paint();
    return painted->getVector(painted->rect());
  }
};

TEST_F(SampleEntityGraphicsTest, EverySkinLoadsWithItsAnimationsAtBothScales) {
  for (const char* id : {"entities/enemies/mire_rat", "entities/enemies/bog_hulk",
                         "entities/defenders/mcguffin", "entities/defenders/berserker",
                         "entities/defenders/archer"}) {
    auto g = load(id);
    ASSERT_GT(g->countSkins(), 0) << id;
    for (double scale : {1.0, 2.0}) {
      g->scaleX = g->scaleY = scale;
      for (const auto& skin : g->getSkins()) {
        SCOPED_TRACE(std::string(id) + " " + skin->name.value_or("") + " x" +
                     std::to_string(scale));
        g->skinName = skin->name.value_or("");
        // With nothing cached, what the load decodes is what picturesOf names, so a screen
        // that has those decoded ahead decodes none of them itself.
        const auto listed = kite::editors::EntitySprite::picturesOf(g);
        vellum::Assets::cache.clear();
        kite::KtG::bitmap->clearCache();
        std::vector<std::string> decoded;
        vellum::Assets::watchDecodes(&decoded);
        auto s = make<VEXILEntitySprite>(0.0, 0.0, g);
        vellum::Assets::watchDecodes(nullptr);
        EXPECT_FALSE(decoded.empty());
        for (const auto& picture : decoded)
          EXPECT_NE(std::find(listed.begin(), listed.end(), picture), listed.end()) << picture;
        ASSERT_TRUE(s->frames);
        int32_t highest = 0;
        for (const auto& [name, anim] : *g->animations) {
          EXPECT_TRUE(s->animation->getByName(name)) << name;
          for (int32_t f : *anim->frames) highest = std::max(highest, f);
        }
        EXPECT_GT(s->numFrames, highest);
        EXPECT_EQ(s->frameWidth, static_cast<int32_t>(skin->width * (s->_usingAtlas ? 1 : scale)));
        EXPECT_NE(pixelsOf(*s, 0), pixelsOf(*s, 1));
        const auto first = pixelsOf(*s, 0);
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](uint32_t p) { return p >> 24; }));
        if (skin->color_change_mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED) {
          ASSERT_TRUE(s->_layerSprites);
          EXPECT_EQ(s->_layerSprites->_sprites->size(), skin->list_color_layers->size());
        }
      }
    }
  }
}

TEST_F(SampleEntityGraphicsTest, TheRatsFurTakesEachSkinsColours) {
  auto g = load("entities/enemies/mire_rat");
  for (const char* name : {"brown", "grey"}) {
    g->skinName = name;
    auto skin = g->get_skin();
    ASSERT_EQ(skin->list_original_pixel_colors->size(), 3u) << name;
    auto s = make<VEXILEntitySprite>(0.0, 0.0, g);
    const auto pixels = s->get_pixels()->getVector(s->get_pixels()->rect());
    for (size_t i = 0; i < 3; ++i) {
      const uint32_t wanted = (*skin->list_colors)[i] | 0xFF000000u;
      EXPECT_NE(std::find(pixels.begin(), pixels.end(), wanted), pixels.end()) << name << i;
      EXPECT_EQ(std::find(pixels.begin(), pixels.end(), (*skin->list_original_pixel_colors)[i]),
                pixels.end())
          << name << i;
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
