// The defender factory's defenders (record, pooling, targeting), battle art and draw scale,
// heroes' icons and heads and the stat icon's head mode, and UU::emptyOrNull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/animation/KtBaseAnimation.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Dynamic.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/items/Item.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class Factory_DefenderTest : public test::BattleModelFixture {
 protected:
  void setHD(bool hd) { hub->options = test::spriteModeOptions(hd); }
  // Defenders the factory built hold their parts in cycles that only destroy breaks.
  void TearDown() override {
    if (model)
      for (const auto& d : *model->_defenders->members)
        if (d) d->destroy();
    BattleModelFixture::TearDown();
  }
};

TEST_F(Factory_DefenderTest, TargetingComesFromTheHeroThenTheClassThenFirst) {
  struct Case {
    std::optional<std::string> hero;
    std::string classDefault;
    int32_t priority;
  } const cases[] = {
      {"STRONGEST", "first", 2},   // lower-cased
      {"1st", "last", 0},
      {"nonsense", "weakest", 3},  // the class's default
      {std::nullopt, "LAST", 1},
      {"nonsense", "", 0},         // neither: first
      {"nonsense", "nonsense", 0},
  };
  auto& factory = *hub->factory_defender;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero.value_or("(none)") + " / " + c.classDefault);
    auto cls = make<CharacterClass>();
    cls->targetDefault = c.classDefault;
    ox->default_target_priority = c.hero;
    ox->default_target_boss = false;
    ox->default_target_cheap = true;
    auto d = make<DefenderSprite>();
    d->target_priority = 7;
    factory.applyTargeting(*d, ox, cls);
    EXPECT_EQ(d->target_priority, c.priority);
    EXPECT_FALSE(d->target_boss);
    EXPECT_TRUE(d->target_cheap);
  }
}

TEST_F(Factory_DefenderTest, HalfSizeArtIsTakenInHighDefinitionOnly) {
  auto& factory = *hub->factory_defender;
  auto hero = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  setHD(true);
  EXPECT_EQ(factory.getDefenderGraphic(hero, true)->skinName, "hero_hd_half");
  EXPECT_EQ(factory.getDefenderGraphic(hero, false)->skinName, "hero_hd");
  setHD(false);
  EXPECT_EQ(factory.getDefenderGraphic(hero, true)->skinName, "hero");
  // A hero that is not the party's own wears the generic skin.
  EXPECT_EQ(factory.getDefenderGraphic(ox, false)->skinName, "generic");
  try {
    factory.getDefenderGraphic(nullptr);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "must supply either a Character or CharacterSave object!");
  }
}

TEST_F(Factory_DefenderTest, ClassesAreCopies) {
  auto& factory = *hub->factory_defender;
  auto a = factory.getClass("archer");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, "archer");
  EXPECT_NE(a, factory.getClass("archer"));
  EXPECT_FALSE(factory.getClass("no_such_class"));
}

// A pooled defender that keeps the record it was revived with.
class RecordingDefender : public DefenderSprite {
 public:
  Ref<DefenderParams> record;
  void recycle(const Ref<DefenderParams>& params) override {
    record = params;
    DefenderSprite::recycle(params);
  }
};

// The square size at which the art style's square scale is `scale`.
double squareFor(double scale) {
  return scale / SquareScale::getSquareScale(1, false);
}

TEST_F(Factory_DefenderTest, GetBuildsANewDefenderIntoTheBattlesGroup) {
  auto m = battle("harrow_ford", "easy");
  auto& factory = *hub->factory_defender;
  ox->default_target_priority = std::string("STRONGEST");
  const size_t before = m->_defenders->members->size();
  auto d = factory.get(ox, vellum::geom::Point(3, 4), m->getSquareHeight(), "", m);
  ASSERT_TRUE(d);
  EXPECT_EQ(m->_defenders->members->size(), before + 1);
  const auto& members = *m->_defenders->members;
  EXPECT_NE(std::find(members.begin(), members.end(), d), members.end());
  EXPECT_EQ(d->character, ox);
  ASSERT_TRUE(d->charClass);
  EXPECT_EQ(d->charClass->id, "berserker");
  EXPECT_EQ(d->target_priority, 2);
  // The hero's own stats with skills, equipment and item specials; the class's attacks.
  EXPECT_EQ(d->cStats->hp, ox->getStats(true, true, -1, true)->hp);
  ASSERT_TRUE(d->list_attacks);
  ASSERT_FALSE(d->list_attacks->empty());
  EXPECT_EQ((*d->list_attacks)[0]->name, "cleave");
  ASSERT_TRUE(d->graphic);
  EXPECT_FALSE(d->graphic->get_destroyOnNoUse());
  // Placing it keeps one membership.
  m->placeDefender(nullptr, d, 3, 4, false);
  EXPECT_EQ(m->_defenders->members->size(), before + 1);
}

TEST_F(Factory_DefenderTest, GetRevivesOnlyADeadDefenderWithTheTypesFlags) {
  auto m = battle("harrow_ford", "easy");
  auto& factory = *hub->factory_defender;
  struct Case {
    const char* type;
    bool ally, mcguffin, minion;
  } const cases[] = {
      {"", false, false, false},        {"ally", true, false, false},
      {"Ally", false, false, false},    {"mcguffin", false, true, false},
      {"alt_mcguffin", false, true, false}, {"minion", false, false, true},
      {"MINION", false, false, false},
  };
  auto pooled = make<RecordingDefender>();
  pooled->set_alive(false);
  m->_defenders->add(pooled);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const size_t before = m->_defenders->members->size();
    pooled->set_alive(false);
    pooled->record = nullptr;
    auto d = factory.get(bow1, vellum::geom::Point(2, 2), m->getSquareHeight(), c.type, m);
    EXPECT_EQ(d, pooled);
    EXPECT_EQ(m->_defenders->members->size(), before) << "revived in place";
    ASSERT_TRUE(pooled->record);
    EXPECT_EQ(pooled->record->isAlly, c.ally);
    EXPECT_EQ(pooled->record->isMcguffin, c.mcguffin);
    EXPECT_EQ(pooled->record->isMinion, c.minion);
    EXPECT_TRUE(d->recycled);
    EXPECT_EQ(d->character, bow1);
  }
  // A live one is never taken.
  auto fresh = factory.get(bow2, vellum::geom::Point(2, 3), m->getSquareHeight(), "", m);
  EXPECT_NE(fresh, pooled);
  EXPECT_EQ(pooled->character, bow1);
}

// A hero stands at the original style's whole step in both styles (1 below the 56-pixel
// squares, 2 there): the HD art, twice as fine, at half that, its half-size picture at the
// step itself. The record keeps the square's scale.
TEST_F(Factory_DefenderTest, AHeroIsDrawnAtTheOriginalsWholeStepInEitherStyle) {
  auto m = battle("harrow_ford", "easy");
  auto& factory = *hub->factory_defender;
  struct Case {
    bool hd;
    double square, draw, record;
    const char* skin;
  } const cases[] = {
      {true, 40, 1.0, 40.0 / 128, "hero_hd_half"},
      {true, 56, 1.0, 56.0 / 128, "hero_hd"},
      {true, 84, 1.5, 84.0 / 128, "hero_hd"},
      {false, 40, 1.0, 1.0, "hero"},
      {false, 56, 2.0, 2.0, "hero"},  // the original style never takes "_half"
  };
  auto hero = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    setHD(c.hd);
    auto pooled = make<RecordingDefender>();
    pooled->set_alive(false);
    m->_defenders->add(pooled);
    auto d = factory.get(hero, vellum::geom::Point(1, 1), c.square, "", m);
    ASSERT_EQ(d, pooled);
    EXPECT_EQ(pooled->record->graphics->skinName, c.skin);
    EXPECT_DOUBLE_EQ(pooled->record->graphics->scaleX, c.draw);
    EXPECT_DOUBLE_EQ(pooled->record->graphics->scaleY, c.draw);
    EXPECT_DOUBLE_EQ(pooled->record->squareScale, c.record);
    m->_defenders->remove(pooled, true);
    pooled->destroy();
  }
}

TEST_F(Factory_DefenderTest, GetIsABattleOperationThatNeedsAHero) {
  auto& factory = *hub->factory_defender;
  factory.clearPointers();
  EXPECT_THROW(factory.get(ox, vellum::geom::Point(0, 0), 32), vellum::core::Error);
  auto m = battle("harrow_ford", "easy");
  EXPECT_THROW(factory.get(nullptr, vellum::geom::Point(0, 0), 32, "", m), vellum::core::Error);
  EXPECT_THROW(factory.getCharacterAttacks(nullptr), vellum::core::Error);
}

TEST_F(Factory_DefenderTest, HeadsPlayTheIconOfTheHeadSkinWithoutTheOffset) {
  auto& factory = *hub->factory_defender;
  setHD(false);
  auto hero = make<Character>("archer", "ysolde", "Ysolde", 0.0, 1, nullptr, true);
  auto head = factory.getHead(hero);
  ASSERT_TRUE(head);
  ASSERT_TRUE(head->animation->get_curAnim());
  EXPECT_EQ(head->animation->get_curAnim()->name.value_or(""), "icon");
  // The skin's own offset (a head stands on its top-left corner): no "offset" sweet spot is
  // applied.
  EXPECT_EQ(head->offset->x, 0);
  EXPECT_EQ(head->offset->y, 0);
  EXPECT_EQ(head->frameHeight, 24);
  // A target height in the original style gives whole scales.
  EXPECT_EQ(factory.getHead(bow1, nullptr, 48)->frameHeight, 48);
  EXPECT_EQ(factory.getHead(bow1, nullptr, 60)->frameHeight, 48);
  EXPECT_EQ(factory.getHead(bow1, nullptr, -1, 3)->frameHeight, 72);
  setHD(true);
  // High definition: the original's size, drawn from the art twice as fine.
  EXPECT_EQ(factory.getHead(hero)->frameHeight, 24);
  EXPECT_EQ(factory.getHead(hero, nullptr, 36)->frameHeight, 24);
  EXPECT_EQ(factory.getHead(hero, nullptr, 48)->frameHeight, 48);
  try {
    factory.getHead(nullptr);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "must supply either a Character or CharacterSave object!");
  }
}

TEST_F(Factory_DefenderTest, HeroGraphicsComeFromTheHeroElseTheSave) {
  auto& factory = *hub->factory_defender;
  setHD(false);
  auto hero = make<Character>("archer", "ysolde", "Ysolde", 0.0, 1, nullptr, true);
  auto save = make<CharacterSave>();
  save->_charClass = "berserker";
  save->_isHero = false;
  struct Case {
    Ref<Character> hero;
    Ref<CharacterSave> save;
    std::string suffix;
    const char* name;
    const char* skin;
  } const cases[] = {
      {hero, nullptr, "head", "archer", "hero_head"},
      {bow1, nullptr, "head", "archer", "generic_head"},
      {nullptr, save, "head", "berserker", "generic_head"},
      {hero, save, "head", "archer", "hero_head"},  // the hero wins
      {nullptr, save, "icon", "berserker", "generic_icon"},
      {hero, nullptr, "", "archer", "hero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.skin);
    auto g = factory.getGraphicDefenderSub(c.hero, c.save, c.suffix);
    EXPECT_EQ(g->name, c.name);
    EXPECT_EQ(g->skinName, c.skin);
  }
  setHD(true);
  EXPECT_EQ(factory.getGraphicDefenderSub(hero, nullptr, "head")->skinName, "hero_head_hd");
}

TEST_F(Factory_DefenderTest, TheFinalHitStatIconShowsTheHeadOfTheMemberItNames) {
  setHD(false);
  const double head = hub->GRAPHICS->getHeight("head");
  struct Case {
    std::string extra;
    bool showsHead;
  } const cases[] = {
      {"archer-bow1", true},
      {"archer-bow1-x", false},  // three parts
      {"", false},
      {"archer-nobody", false},  // no such member
  };
  auto plain = GameTexts::getStatIcon("final_hit", 16, nullptr, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    auto icon = GameTexts::getStatIcon("final_hit", 16, nullptr, false, c.extra);
    ASSERT_TRUE(icon->framePixels || icon->graphic);
    if (c.showsHead) {
      // The head, raised to the head's height, shown unscaled.
      EXPECT_EQ(icon->frameHeight, static_cast<int32_t>(head));
      EXPECT_EQ(icon->scale->x, 1);
    } else {
      EXPECT_EQ(icon->frameHeight, plain->frameHeight);
    }
  }
  // High detail: the head with the offset of the display scale over the size difference.
  setHD(true);
  auto hdIcon = GameTexts::getStatIcon("final_hit", 24, nullptr, true, "archer-bow1");
  const double stat = hub->GRAPHICS->getHeight("stat");
  const double shown = head / 32.0;  // 24 high: images of 32, shown at 24 / 32
  EXPECT_EQ(hdIcon->offset->x, std::trunc(shown * (head - stat) * 0.5));
  EXPECT_EQ(hdIcon->scale->x, 1);
}

TEST_F(Factory_DefenderTest, BattleIconGraphicsAreScaledForTheSquare) {
  auto& factory = *hub->factory_defender;
  auto hero = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  struct Case {
    bool hd;
    double size;  // the square in pixels; below 0: the art at its own pixels
    const char* skin;
    double scale;
  } const cases[] = {
      {true, 40, "hero_hd_half", 1.0},  // half art at the whole step
      {true, 84, "hero_hd", 1.5},
      {true, -1, "hero_hd", 1.0},
      {false, 84, "hero", 3.0},
      {false, 20, "hero", 1.0},  // never "_half" there, and at least 1
      {false, -1, "hero", 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.skin) + " " + std::to_string(c.size));
    setHD(c.hd);
    auto g = factory.getIconForBattleGraphic(hero, nullptr, true, false, c.size);
    EXPECT_EQ(g->skinName, c.skin);
    EXPECT_DOUBLE_EQ(g->scaleX, c.scale);
    EXPECT_DOUBLE_EQ(g->scaleY, c.scale);
  }
  EXPECT_THROW(factory.getIconForBattleGraphic(nullptr), vellum::core::Error);
}

TEST_F(Factory_DefenderTest, ThePlacementPreviewPlaysTheIconAndReusesTheSpriteGiven) {
  auto& factory = *hub->factory_defender;
  setHD(false);
  auto hal = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  auto preview = factory.getIconForBattle(hal, nullptr, true, false, squareFor(2));
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->graphic);
  EXPECT_FALSE(preview->graphic->get_destroyOnNoUse());
  ASSERT_TRUE(preview->animation->get_curAnim());
  EXPECT_EQ(preview->animation->get_curAnim()->name.value_or(""), "icon");
  EXPECT_EQ(preview->frameHeight, 2 * 48) << "drawn at the square's scale";
  const auto berserkerArt = preview->graphic;
  // The battlefield hands its preview back for the next hero: reloaded, not replaced.
  auto again = factory.getIconForBattle(bow1, nullptr, true, false, squareFor(1), preview);
  EXPECT_EQ(again, preview);
  EXPECT_EQ(again->animation->get_curAnim()->name.value_or(""), "icon");
  EXPECT_FALSE(again->graphic->get_destroyOnNoUse());
  EXPECT_EQ(again->frameHeight, 48);
  EXPECT_NE(again->graphic, berserkerArt) << "the archer's art";
  EXPECT_GT(again->frameHeight, 0);
}

TEST_F(Factory_DefenderTest, IconsComeFromTheIconSkinsWithTheirColourStructure) {
  auto& factory = *hub->factory_defender;
  auto hal = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  struct Case {
    bool hd;
    Ref<Character> hero;
    bool big, crop;
    const char* skin;
    size_t layers;  // the colour layers the recruit and redesign rows recolour
  } const cases[] = {
      {false, hal, false, false, "hero_icon", 2},
      {false, ox, true, false, "generic_icon_big", 2},
      {false, ox, false, true, "generic_icon_crop", 2},
      {true, hal, false, true, "hero_icon_crop_hd", 2},
      {true, ox, true, false, "generic_icon_big", 2},  // no high-definition big icon
      {false, keeper, true, false, "generic_icon_big", 2},
      {false, bow1, false, true, "generic_icon_crop", 0},  // the archer keeps its own colours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    setHD(c.hd);
    auto g = factory.getIconGraphic(c.hero, nullptr, "icon", c.big, true, c.crop);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->skinName, c.skin);
    auto skin = g->get_skin();
    ASSERT_TRUE(skin) << "the sample art has every icon skin";
    EXPECT_EQ(skin->list_color_layers ? skin->list_color_layers->size() : 0u, c.layers);
    EXPECT_EQ(skin->list_color_features ? skin->list_color_features->size() : 0u,
              c.layers == 0 ? 0u : c.hero == keeper ? 1u : 2u);
  }
  // The high-definition battle art is recoloured the same way, at full and half size.
  setHD(true);
  for (bool half : {false, true}) {
    auto g = factory.getDefenderGraphic(hal, half);
    EXPECT_EQ(g->skinName, half ? "hero_hd_half" : "hero_hd");
    ASSERT_TRUE(g->get_skin());
    ASSERT_TRUE(g->get_skin()->list_color_layers);
    EXPECT_EQ(g->get_skin()->list_color_layers->size(), 2u);
  }
  // Without art for the class there is nothing to draw from.
  auto knight = make<CharacterSave>();
  knight->_charClass = "knight";
  EXPECT_FALSE(factory.getIconGraphic(nullptr, knight));
}

// A card shows the same part of the figure in both styles: the HD icon, in original art
// pixels (its height over its fineness), is as tall as the original's; the keeper, whose art has
// no HD bust, shows the original's bust, where HD showed his whole figure.
TEST_F(Factory_DefenderTest, AnIconShowsTheSamePartOfTheFigureInBothStyles) {
  auto& factory = *hub->factory_defender;
  keeper->_isHero = true;
  auto hal = make<Character>("berserker", "hal", "Hal", 0.0, 1, nullptr, true);
  struct Case {
    const char* who;
    Ref<Character> hero;
    bool crop;
    double height;  // the original style's icon's height
  } const cases[] = {
      {"the keeper's bust", keeper, true, 32},
      {"the keeper", keeper, false, 48},
      {"the berserker's bust", hal, true, 32},
      {"the berserker", hal, false, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    for (bool hd : {false, true}) {
      setHD(hd);
      auto g = factory.getIconGraphic(c.hero, nullptr, "icon", false, true, c.crop);
      ASSERT_TRUE(g && g->get_skin());
      EXPECT_DOUBLE_EQ(g->get_skin()->height / EntityGraphicsReader::fineness(*g), c.height)
          << (hd ? "HD: " : "original: ") << g->skinName;
    }
  }
}

// The screens' and panels' figures are sampled in both styles, as crisp as the field's: at the
// factors the party screen draws with from 800x600 to 1920x1080, the HD berserker (his pixels
// doubled) shows no colour his own-size figure lacks, where the smooth scale blended hundreds.
TEST_F(Factory_DefenderTest, AnIconDrawnAtAnyFactorShowsOnlyTheArtsColours) {
  auto& factory = *hub->factory_defender;
  const auto colours = [](const Ref<kite::editors::KtUIEntitySprite>& icon) {
    std::set<uint32_t> out;
    auto frame = icon->updateFramePixels();
    if (!frame) return out;
    for (int32_t y = 0; y < frame->height(); ++y)
      for (int32_t x = 0; x < frame->width(); ++x)
        if (const uint32_t p = frame->getPixel32(x, y); p >> 24) out.insert(p);
    return out;
  };
  for (bool hd : {false, true}) {
    setHD(hd);
    const auto own = colours(factory.getIcon(ox, nullptr, false, true, false, -1, 1));
    ASSERT_FALSE(own.empty());
    for (double factor : {1.2, 1.8, 2.4, 3.6}) {
      SCOPED_TRACE(std::to_string(factor) + (hd ? " HD" : ""));
      auto icon = factory.getIcon(ox, nullptr, false, true, false, -1, factor);
      EXPECT_FALSE(icon->antialiasing);
      for (uint32_t c : colours(icon)) EXPECT_TRUE(own.count(c)) << std::hex << c;
    }
  }
}

TEST_F(Factory_DefenderTest, IconsPlayTheirAnimationAtTheScaleAsked) {
  auto& factory = *hub->factory_defender;
  setHD(false);
  struct Case {
    bool hd, big, crop;
    double height, factor;
    const char* anim;
    int32_t frameHeight;
  } const cases[] = {
      {false, false, true, -1, -1, "icon", 32},    // the crop at its own size
      {false, false, true, 64, -1, "icon", 64},    // a target height: twice
      {false, false, true, 50, -1, "icon", 32},    // whole scales in the original style
      {false, false, true, -1, 3, "icon", 96},     // a factor
      {false, false, true, 64, 1.5, "icon", 96},   // both: 2 × 1.5
      {false, true, false, -1, -1, "icon_big", 96},
      {false, false, false, 20, -1, "icon", 48},   // never below 1 there
      {true, false, true, 36, -1, "icon", 32},     // high definition: the original's size
      {true, false, true, 64, -1, "icon", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.factor) + (c.hd ? " HD" : ""));
    setHD(c.hd);
    auto icon = factory.getIcon(ox, nullptr, c.big, true, c.crop, c.height, c.factor);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->graphic);
    ASSERT_TRUE(icon->animation->get_curAnim());
    EXPECT_EQ(icon->animation->get_curAnim()->name.value_or(""), c.anim);
    EXPECT_EQ(icon->frameHeight, c.frameHeight);
  }
  // An icon skin stands on its top-left corner, so menus place and stamp it as a picture.
  setHD(false);
  auto icon = factory.getIcon(ox);
  EXPECT_EQ(icon->offset->x, 0);
  EXPECT_EQ(icon->offset->y, 0);
  icon->drawFrame(true);
  ASSERT_TRUE(icon->framePixels);
  EXPECT_EQ(icon->framePixels->height(), 48);
  // A saved hero's icon is drawn from the save.
  auto save = make<CharacterSave>();
  save->_charClass = "archer";
  save->_isHero = true;
  auto saved = factory.getIcon(nullptr, save, true);
  EXPECT_EQ(saved->graphic, factory.getIcon(make<Character>("archer", "a", "A", 0.0, 1, nullptr,
                                                            true), nullptr, true)->graphic);
}

TEST_F(Factory_DefenderTest, WithoutIconArtAPlainSquareInTheHeroesFirstColourStandsIn) {
  auto& factory = *hub->factory_defender;
  setHD(false);
  auto colours = std::make_shared<std::vector<kite::util::KtColor>>();
  colours->push_back(kite::util::KtColor(0x336699u));
  // A class without a graphics file, and one whose file has no icon skin.
  const std::string squire =
          "<data><graphic name=\"squire\"><facing value=\"right\" default=\"right\"/>"
          "<skin name=\"generic\" default=\"true\" path=\"_orig/defenders\" "
          "asset_src=\"berserker\" width=\"40\" height=\"48\" off_x=\"-20\" off_y=\"-44\"/>"
          "</graphic></data>";
  library->entries["assets/xml/entities/defenders/squire.xml"] = {
      "TEXT", std::vector<uint8_t>(squire.begin(), squire.end()), ""};
  for (const char* cls : {"knight", "squire"}) {
    SCOPED_TRACE(cls);
    auto save = make<CharacterSave>();  // a save: a character of an unknown class can't be made
    save->_charClass = cls;
    save->_colors = colours;
    auto icon = factory.getIcon(nullptr, save, false, true, false, 30);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->graphic);
    EXPECT_EQ(icon->frameHeight, 30);
    EXPECT_EQ(icon->frameWidth, 30);
    EXPECT_EQ(icon->get_pixels()->getPixel32(15, 15), 0xFF336699u);
    save->_colors = nullptr;
    EXPECT_EQ(factory.getIcon(nullptr, save)->frameHeight, 24) << "its own size";
  }
}

TEST_F(Factory_DefenderTest, StoryHeroesAreMadeFromTheirEntries) {
  auto& factory = *hub->factory_defender;
  EXPECT_FALSE(factory.getHeroEntry("no_such_class"));
  auto oxEntry = factory.getHeroEntry("berserker");
  ASSERT_TRUE(oxEntry);
  EXPECT_EQ(oxEntry->handle, "ox");
  auto made = factory.getHero(oxEntry);
  EXPECT_EQ(made->get_charClass(), "berserker");
  EXPECT_EQ(made->get_handle(), "ox");
  EXPECT_EQ(made->get_name(), oxEntry->name);
  EXPECT_EQ(made->get_level(), 2);
  EXPECT_EQ(made->get_xp(), 120);
  EXPECT_TRUE(made->get_isHero());
  ASSERT_TRUE(made->get_colors());
  EXPECT_TRUE(made->get_colors()->empty());
  EXPECT_EQ(made->getSkillLevel("attack", "cleave"), 1);
  // No points in the data (-1): computed from the level and the skills.
  EXPECT_EQ(made->skill_points, 1);
  auto keeperEntry = factory.getHeroEntry("mcguffin");
  auto keeper = factory.getHero(keeperEntry);
  EXPECT_EQ(keeper->getSkillLevel("attack", "zap"), 1);
  EXPECT_EQ(keeper->skill_points, 0) << "level 1 with its spell: no point to spend";
  const int32_t points = keeperEntry->points;
  keeperEntry->points = 2;
  EXPECT_EQ(factory.getHero(keeperEntry)->skill_points, 2) << "the entry's own points";
  keeperEntry->points = points;
  auto lost = make<HeroEntry>();
  lost->_class = "no_such_class";
  EXPECT_THROW(factory.getHero(lost), vellum::core::Error);
}

TEST_F(Factory_DefenderTest, AttacksAndStatsLookups) {
  auto& factory = *hub->factory_defender;
  auto cleave = factory.getAttack("cleave");
  ASSERT_TRUE(cleave);
  EXPECT_EQ(cleave, factory.getAttack("cleave")) << "the shared definition";
  EXPECT_FALSE(factory.getAttack("no_such_attack"));
  auto all = factory.getAllAttacks({"no_such_attack", "cleave"});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FALSE(all[0]);
  EXPECT_EQ(all[1], cleave);
  // The table's stats, without the items and skills the hero's own stats add.
  auto table = hub->level_up_table->getStats("berserker", ox->get_level());
  auto plain = factory.getCharacterStats(ox);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->hp, table->hp);
  EXPECT_EQ(plain->attack, table->attack);
  EXPECT_FALSE(factory.getDefenderStats("berserker"));
  EXPECT_EQ(factory.sortXY(nullptr, make<DefenderSprite>()), 0);
  EXPECT_THROW(factory.sortXY(make<CharacterClass>(), nullptr), vellum::core::Error);
}

TEST_F(Factory_DefenderTest, ItemImagesAreNamedByTypeAndNeverLeaveTheirFolder) {
  auto& factory = *hub->factory_defender;
  struct Case {
    const char* type;
    bool named;
  } const cases[] = {
      {"null", false},     {"none", false},      {"no weapon", false}, {"no armor", false},
      {"", false},         {"No armor", true},   {"axe", true},        {"../../etc/x", false},
      {"a\\b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto path = factory.getItemImgByType(c.type);
    EXPECT_EQ(path.has_value(), c.named);
    if (path) {
      EXPECT_NE(path->find("items/"), std::string::npos);
    }
  }
  auto axe = make<Item>();
  axe->itemType = "axe";
  EXPECT_EQ(factory.getItemImg(axe), *factory.getItemImgByType("axe"));
  EXPECT_EQ(factory.getItemImg(axe, true), *factory.getItemImgByType("axe_big"));
  axe->itemType = "../axe";
  EXPECT_EQ(factory.getItemImg(axe), "");
  EXPECT_FALSE(factory.getItemIcon(axe));
}

TEST(UU, EmptyOrNullIsTrueOnlyForNoTextOrAnEmptyOne) {
  EXPECT_TRUE(UU::emptyOrNull(std::nullopt));
  EXPECT_TRUE(UU::emptyOrNull(std::string()));
  EXPECT_FALSE(UU::emptyOrNull(std::string(" ")));
}

}  // namespace
}  // namespace com::corvanta::vexil
