// The status icon row of a selected creature over the running battle screen: icons asked of the
// screen once per kind, laid out across the area, their tooltips registered or updated while
// shown, vanished kinds destroyed; and the item icon's size rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/AnchorPoint.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::addons::ui::KtUI;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The battle screen answering "ui_get:effect" with a plain 20 × 10 icon (none for "broken"),
// counting what it builds.
class IconBattle : public CountingBattle {
 public:
  // Grows by one for each request, so its size shows whether an update built anything.
  std::vector<std::string> asked;
  // Runs parallel to asked; -1 marks a request that came without parameters.
  std::vector<double> scales;
  Dynamic requestEffect(const Dynamic& name, const Params& params) override {
    asked.push_back(name.asString());
    scales.push_back(params && !params->empty() ? (*params)[0].asFloat() : -1);
    // The empty answer stands for a kind without art; the request is still recorded above.
    if (name.asString() == "broken") return {};
    auto icon = make<Effect>();
    icon->makeGraphic(20, 10, 0xFF40C040u);
    // The offset and the hidden state are set wrong for the row on purpose, so the tests can see
    // that updateStatus clears the one and shows the icon.
    icon->offset->set(3, 4);
    icon->set_visible(false);
    return Dynamic(Ref<vellum::core::Object>(icon));
  }
};

class UUStatusIconsTest : public BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    screen = openBattle<IconBattle>();
    layout = make<KtUI>();
    // The area starts at (0, 50) and is 100 by 30, which the expected positions below are worked
    // out from.
    area = make<kite::addons::ui::KtUISprite>(0.0, 50.0);
    area->makeGraphic(100, 30, 0xFF000000u);
    creature = make<CreatureSprite>();
  }
  void TearDown() override {
    // The creature is destroyed while the screen and hub still exist, before the base takes them
    // down.
    creature->destroy();
    BattleScreenFixture::TearDown();
  }
  // Pushes straight into the creature's own list, which bypasses the usual way of adding an
  // effect, so the flag has to be set by hand.
  void give(const std::string& type, double time, double amount = 0.25) {
    creature->getStatusEffectsUnsafe()->push_back(make<StatusEffect>(time, amount, type));
    creature->hasAnyStatus = true;
  }
  void clearStatuses() {
    creature->getStatusEffectsUnsafe()->clear();
    creature->hasAnyStatus = false;
  }
  // Feeds the last result back in, as a caller does from frame to frame; without that, each call
  // would start from an empty row.
  StatusIcons::StatusIconCache update() {
    return cache = StatusIcons::updateStatus(layout, area, cache, creature);
  }
  // Lists the kinds in row order. It reads the cache, so update() must have run first.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& icon : *cache) out.push_back(icon->name.value_or("?"));
    return out;
  }
  Ref<kite::addons::ui::KtUITooltipManager> tips() { return screen->get_tooltips(); }

  Ref<IconBattle> screen;
  Ref<KtUI> layout;
  Ref<kite::addons::ui::KtUISprite> area;
  Ref<CreatureSprite> creature;
  StatusIcons::StatusIconCache cache;
};

TEST_F(UUStatusIconsTest, ThreeIconsOfTwentyShareAHundredWideAreaInEqualGaps) {
  give("burn", 3);
  give("chill", 2);
  give("poison", -1);
  update();
  ASSERT_EQ(names(), (std::vector<std::string>{"burn", "chill", "poison"}));
  // Three icons take 60 of 100, and the remaining 40 makes four gaps of 10: before, between and
  // after the icons. That puts them at 10, 40 and 70.
  const double xs[] = {10, 40, 70};
  for (size_t i = 0; i < 3; ++i) {
    const auto& icon = (*cache)[i];
    EXPECT_EQ(icon->x, xs[i]) << i;
    // The icon is 10 high, so the middle of the area is 50 + (30 - 10) / 2 = 60.
    EXPECT_EQ(icon->y, 60) << "centred in the 30 high area at 50";
    EXPECT_TRUE(icon->visible);
    EXPECT_EQ(icon->offset->x, 0);
    EXPECT_EQ(icon->offset->y, 0);
    EXPECT_TRUE(layout->hasThis(icon)) << "the icons live in the menu's layout";
  }
  // One request for each kind, in the order the effects stand on the creature.
  EXPECT_EQ(screen->asked, (std::vector<std::string>{"burn", "chill", "poison"}));
  EXPECT_EQ(screen->scales, (std::vector<double>{1, 1, 1})) << "the original art's scale";
}

// The HD style asks the same factor: the effects' factory draws its finer art at the original's
// size, where the HD style asked half of it.
TEST_F(UUStatusIconsTest, BothArtStylesAskTheOriginalArtsScale) {
  for (const char* style : {"hd", "original"}) {
    SCOPED_TRACE(style);
    hub->options->set("video.graphics.sprites", vellum::core::Dynamic(std::string(style)));
    // Emptied for each style, so the single expected entry belongs to the style under test.
    screen->scales.clear();
    give("burn", 3);
    update();
    EXPECT_EQ(screen->scales, std::vector<double>{1});
    // Removing the status destroys the icon, so the next style has to ask for a new one instead of
    // finding it in the cache.
    clearStatuses();
    update();
  }
}

TEST_F(UUStatusIconsTest, TwoEffectsOfOneKindShareAnIconWhoseWidthCountsTwice) {
  give("burn", 3);
  give("burn", 5);
  give("chill", 2);
  update();
  ASSERT_EQ(names(), (std::vector<std::string>{"burn", "chill"}));
  // Total width 60 over two icons: gaps of 40 / 3.
  EXPECT_EQ((*cache)[0]->x, 13);
  EXPECT_EQ((*cache)[1]->x, 46);
}

TEST_F(UUStatusIconsTest, AnUnchangedCreatureBuildsNoIconsAndVanishedKindsAreDestroyed) {
  give("burn", 3);
  give("chill", 2);
  update();
  // These references keep the icons alive after the row lets go of them, so their destroyed state
  // can still be read.
  const Ref<Effect> burn = (*cache)[0], chill = (*cache)[1];
  auto kept = cache;
  update();
  EXPECT_EQ(cache, kept) << "the caller's list comes back";
  EXPECT_EQ(screen->asked.size(), 2u) << "none rebuilt for an unchanged creature";
  EXPECT_EQ((*cache)[0], burn);

  // Burn is the first effect and goes; hasAnyStatus stays true because chill remains.
  creature->getStatusEffectsUnsafe()->erase(creature->getStatusEffectsUnsafe()->begin());
  update();
  EXPECT_EQ(names(), (std::vector<std::string>{"chill"}));
  EXPECT_FALSE(layout->hasThis(burn));
  EXPECT_TRUE(burn->get_destroyed());
  // A negative index means that no tooltip is registered for the icon any more.
  EXPECT_LT(tips()->findObj(burn), 0);
  // (100 - 20) / 2 = 40, so the remaining icon moves when its neighbour goes.
  EXPECT_EQ((*cache)[0]->x, 40) << "one icon alone stands in the middle";

  clearStatuses();
  update();
  EXPECT_TRUE(cache->empty());
  EXPECT_TRUE(chill->get_destroyed());
  EXPECT_FALSE(layout->hasThis(chill));
  EXPECT_LT(tips()->findObj(chill), 0);

  // The row is filled again first, so that clearing it for a null creature has something to
  // remove.
  give("burn", 3);
  update();
  cache = StatusIcons::updateStatus(layout, area, cache, nullptr);
  EXPECT_TRUE(cache->empty()) << "no creature clears the row too";
}

TEST_F(UUStatusIconsTest, AKindWithoutAnIconIsLeftOutOfTheRowAndItsWidth) {
  give("broken", 3);
  give("burn", 3);
  auto made = StatusIcons::updateStatus(layout, area, nullptr, creature);
  ASSERT_NE(made, nullptr) << "a cache is made for a caller without one";
  ASSERT_EQ(made->size(), 1u);
  EXPECT_EQ((*made)[0]->name, "burn");
  // At 40 the icon is centred as if alone. Had the missing icon's 20 been counted, the gaps would
  // be 60 / 2 and the icon at 30.
  EXPECT_EQ((*made)[0]->x, 40);
  // Later frames ask for neither: the kind without an icon is not asked again.
  const size_t asked = screen->asked.size();
  // The list passed back has to carry the knowledge that "broken" gave nothing, since the creature
  // still has that effect.
  StatusIcons::updateStatus(layout, area, made, creature);
  StatusIcons::updateStatus(layout, area, made, creature);
  EXPECT_EQ(screen->asked.size(), asked);
  EXPECT_EQ(std::count(screen->asked.begin(), screen->asked.end(), "broken"), 1);
}

TEST_F(UUStatusIconsTest, EachIconRegistersItsTooltipLeftOfItAndAShownOneCountsDownInPlace) {
  give("burn", 3, 0.25);
  update();
  const Ref<Effect> icon = (*cache)[0];
  // The position in the manager's list is checked before it is used as an index, because a missing
  // entry is negative.
  const int32_t at = tips()->findObj(icon);
  ASSERT_GE(at, 0);
  auto data = tips()->list[static_cast<size_t>(at)].data;
  ASSERT_NE(data, nullptr);
  const StatusEffect& effect = *(*creature->getStatusEffectsUnsafe())[0];
  EXPECT_EQ(data->body, StatusIcons::getStatusDescription(effect));
  EXPECT_EQ(data->title, UU::sysTxt((*creature->getStatusEffectsUnsafe())[0]->get_name(), "fu", true));
  ASSERT_NE(data->anchor, nullptr);
  // The tooltip's right edge sits against the icon's left side, and both are centred vertically.
  EXPECT_EQ(data->anchor->x->side, "left");
  EXPECT_EQ(data->anchor->x->flush, "right");
  EXPECT_EQ(data->anchor->y->side, "center");
  EXPECT_EQ(data->anchor->y->flush, "center");

  tips()->showTooltipFor(icon);
  // Must hold before current is used as an index below; -1 means that no tooltip is open.
  ASSERT_NE(tips()->current, -1);
  (*creature->getStatusEffectsUnsafe())[0]->curr_time = 1;
  // The time left has changed while the tooltip is open, so this update has to refresh the text
  // already on screen.
  update();
  const std::string later =
      StatusIcons::getStatusDescription(*(*creature->getStatusEffectsUnsafe())[0]);
  const auto& shown = tips()->list[static_cast<size_t>(tips()->current)];
  // The new text must reach three places: the stored record, the open tooltip, and the text field
  // it draws.
  EXPECT_EQ(shown.data->body, later);
  EXPECT_EQ(tips()->tooltip->body, later);
  EXPECT_EQ(tips()->tooltip->_bodyText->text, later);
  EXPECT_EQ(shown.data, data) << "the open tooltip's record is updated, not replaced";
}

TEST_F(UUStatusIconsTest, TheRealScreenAnswersAnEffectOnlyWhileItHasAModel) {
  // Made when the hub has none, since the real screen needs the factory to build an effect.
  if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
  auto battle = openBattle();
  // The sample effects hold no status art yet; any effect of the table answers the same way.
  auto answer = KtUI::request("ui_get:effect", nullptr, Dynamic("spark"), nullptr);
  ASSERT_EQ(answer.kind(), Dynamic::Kind::Object);
  EXPECT_NE(std::dynamic_pointer_cast<Effect>(answer.asObject()), nullptr);
  // This screen is created but not opened, so it has no model and answers null instead of failing.
  auto bare = make<State_Battle>();
  EXPECT_TRUE(bare->getRequest("ui_get:effect", nullptr, Dynamic("spark"), nullptr).isNull());
}

TEST_F(UUStatusIconsTest, ItemIconsAreBigFromTwiceTheItemHeight) {
  const int32_t h = hub->GRAPHICS->getHeight("item");
  ASSERT_GT(h, 0);
  EXPECT_EQ(StatusIcons::getItemIcon(nullptr, 64), nullptr);
  Ref<Item> item;
  Ref<ItemIndex> index = hub->itemIndex;
  // Takes the first item of the first list that is not empty, so the test does not rely on a
  // certain item class being in the data.
  for (const std::string& key : index->item_lists.keys()) {
    const auto* list = index->item_lists.find(key);
    if (list && *list && !(*list)->empty()) {
      item = (**list)[0];
      break;
    }
  }
  ASSERT_NE(item, nullptr);
  // The index's own icon at the size asked, small below twice the item height, big from it.
  const bool hd = hub->isSpriteModeHD();
  // Asks the index directly with a given size and variant, which is the answer getItemIcon should
  // arrive at by its own rule.
  auto expect = [&](double size, bool big) {
    return index->getIcon(item->itemClass, item->itemType, item->level, big, size, nullptr, hd);
  };
  struct Case {
    double size;
    double asked;
    bool big;
  };
  // One below twice the height still gives the small variant, and exactly twice gives the big one.
  // A size of -1 stands for the default, twice the height passed through pt600, and takes the big
  // variant.
  const Case cases[] = {{2.0 * h - 1, 2.0 * h - 1, false},
                        {2.0 * h, 2.0 * h, true},
                        {-1, UU::pt600(2 * h), true}};
  for (const auto& c : cases) {
    auto icon = StatusIcons::getItemIcon(item, c.size);
    auto wanted = expect(c.asked, c.big);
    ASSERT_NE(icon, nullptr) << c.size;
    ASSERT_NE(wanted, nullptr) << c.size;
    EXPECT_EQ(icon->get_height(), wanted->get_height()) << c.size;
    EXPECT_EQ(icon->get_width(), wanted->get_width()) << c.size;
    EXPECT_EQ(icon->get_pixels(), wanted->get_pixels()) << c.size << ": the same cached art";
  }
  // If both variants had the same pixels, the comparisons above would pass whichever one was
  // chosen.
  EXPECT_NE(expect(2.0 * h - 1, false)->get_pixels(), expect(2.0 * h - 1, true)->get_pixels())
      << "the two variants differ, so the flag shows";
}

}  // namespace
}  // namespace com::corvanta::vexil::test
