// The map hints of a screen and its dialogs: which hints a check picks, the SECRET rule, one
// effect at a time newest first, where and how large it shows, where it goes, and how each
// effect goes back to the pool once, whether it finished, another check overlapped it or the
// bucket went first.
#include "vexil/tutorials/HintBucket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/IndexData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/ui/Popup_Tips.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// A party whose SECRET rule a test switches.
class SecretParty : public PartyData {
 public:
  // It starts true so that checks show their hints unless a test clears it; a cleared flag stands
  // for a party without the rule.
  bool secret = true;
  // The flag governs SECRET alone; this party answers false for all other rules, whatever its
  // members carry.
  bool checkForSpecialRule(int32_t rule) override {
    return secret && rule == enums::SpecialRuleType::SECRET;
  }
};

// The effect factory, noting each effect asked for and its scale.
class NotingEffects : public Factory_Effect {
 public:
  // Requests are noted before the real factory is asked, so a name it cannot serve is listed too.
  // The call is then forwarded, and the tests run on real effects and the real pool.
  std::vector<std::pair<std::string, double>> asked;
  Ref<Effect> get(const std::string& name, double scale, double size, bool whole) override {
    asked.emplace_back(name, scale);
    return Factory_Effect::get(name, scale, size, whole);
  }
};

// The sounds played, by id.
class NotingSounds : public SoundManager {
 public:
  std::vector<std::string> played;
  // The base method is not called, so a play request leaves nothing but its id here.
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
};

// Builds a hint that by default takes any value and parameter, since "" matches everything. The
// sound is derived from the id, so hint "A" is heard as "snd_A" and the list of played sounds
// tells which hints were shown, in which order.
Ref<HintData> hint(const std::string& id, const std::string& type, const std::string& value = "",
                   const std::string& param = "", const std::string& effect = "twinkle",
                   double x = 300, double y = 200) {
  auto h = make<HintData>();
  h->id = id;
  h->type = type;
  h->value = value;
  h->param = param;
  h->effect = effect;
  h->sound = "snd_" + id;
  h->x = x;
  h->y = y;
  return h;
}

// Puts the switchable party and the noting factory into the hub, and the noting sounds into the
// global sound manager, before the screen is made, so the screen's bucket meets them from its
// first check. The step after the switch lets the new screen come up before a test uses it.
class HintBucketTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    secret = make<SecretParty>();
    hub->party_data = secret;
    effects = make<NotingEffects>(hub.get());
    hub->factory_effect = effects;
    sounds = make<NotingSounds>();
    SoundManager::GAME = sounds;
    screen = make<VEXILState>();
    kite::KtG::switchState(screen);
    step();
  }
  void TearDown() override {
    // GAME is static and would outlive this test, so it is cleared here. The screen reference is
    // dropped before the base fixture takes down what the screen was built on.
    SoundManager::GAME = nullptr;
    screen = nullptr;
    BattleScreenFixture::TearDown();
  }
  // Replaces the whole hint list of the index, so a test sees its own hints and no sample ones.
  // List order matters, because a check shows the last match first.
  void useHints(std::initializer_list<Ref<HintData>> list) {
    hub->index->hints = std::make_shared<IndexData::Hints>(list);
  }
  // The hint effects a state holds, by name, in member order.
  static std::vector<std::string> shown(kite::KtState& state) {
    // The name compared is the hint's id, not the name of its art: a hint "C" with the effect
    // "twinkle" is listed as "C". Effects that are no longer alive are left out even if the state
    // still holds them.
    std::vector<std::string> out;
    for (const auto& m : *state.members)
      if (auto e = cast<Effect>(m); e && e->alive) out.push_back(e->name.value_or("?"));
    return out;
  }
  // Frames until the state shows none of these effects any more (at most four seconds).
  void runUntilGone(kite::KtState& state, const std::string& name) {
    // The look comes before the step, so a name already gone costs no frame, and the loop returns
    // in the very frame the effect vanished. Tests rely on this to see what took its place at
    // once.
    for (int i = 0; i < 240; ++i) {
      auto now = shown(state);
      if (std::find(now.begin(), now.end(), name) == now.end()) return;
      step();
    }
    ADD_FAILURE() << name << " still shows";
  }
  Ref<SecretParty> secret;
  Ref<NotingEffects> effects;
  Ref<NotingSounds> sounds;
  Ref<VEXILState> screen;
};

// The kind is compared exactly, case included, while a hint's value and parameter are patterns in
// which "" and "*" take anything. For battle, other_site, hard, "at_ford" drops out on its value
// and "hard_only" passes with its blank value and equal parameter. Matches come back in list
// order.
TEST_F(HintBucketTest, ACheckPicksHintsByExactKindAndPatternedValueAndParameter) {
  useHints({hint("any_battle", "battle", "*", ""), hint("at_ford", "battle", "harrow_ford", "*"),
            hint("hard_only", "battle", "", "hard"), hint("capital", "Battle"),
            hint("tips_world", "tips", "world"), hint("tips_any", "tips", "*"),
            hint("blank", "", "", "")});
  struct Case {
    const char* kind;
    const char* value;
    const char* param;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"battle", "harrow_ford", "easy", {"any_battle", "at_ford"}},
      {"battle", "other_site", "hard", {"any_battle", "hard_only"}},
      {"battle", "harrow_ford", "hard", {"any_battle", "at_ford", "hard_only"}},
      // A "*" given by the check is plain text: only "" and "*" patterns take it.
      {"battle", "*", "*", {"any_battle"}},
      {"tips", "*", "*", {"tips_any"}},
      {"tips", "world", "*", {"tips_world", "tips_any"}},
      {"Battle", "x", "y", {"capital"}},
      {"BATTLE", "harrow_ford", "easy", {}},
      {"", "x", "y", {"blank"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const auto& h : screen->hintBucket->getHints(c.kind, c.value, c.param))
      ids.push_back(h->id);
    EXPECT_EQ(ids, c.ids) << c.kind << " " << c.value << " " << c.param;
  }
}

// Three hints match and the last in the list, C, is taken at once, which leaves A and B waiting in
// hint_list. Each finished effect starts the next hint, so the order on screen is C, B, A.
TEST_F(HintBucketTest, HintsShowNewestFirstOneAtATimeEachWithItsSound) {
  useHints({hint("A", "battle"), hint("B", "battle"), hint("C", "battle")});
  Ref<HintBucket> bucket = screen->hintBucket;
  bucket->checkHint("battle", "harrow_ford", "easy");
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"C"});
  EXPECT_EQ(sounds->played, std::vector<std::string>{"snd_C"});
  ASSERT_TRUE(bucket->hint_list);
  EXPECT_EQ(bucket->hint_list->size(), 2u);
  runUntilGone(*screen, "C");
  // No step lies between C's going and this look: B must be up in the same frame in which C was
  // taken back.
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"B"});
  runUntilGone(*screen, "B");
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"A"});
  runUntilGone(*screen, "A");
  EXPECT_TRUE(shown(*screen).empty());
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"snd_C", "snd_B", "snd_A"}));
  // Idle means null, not empty, for both lists; code that reads them has to test the pointer
  // first.
  EXPECT_FALSE(bucket->hint_list) << "idle again";
  EXPECT_FALSE(bucket->hint_effects);
  // Each effect played its twinkle once and went back to the pool, callback dropped.
  for (const auto& m : *effects->_group->members) {
    auto e = cast<Effect>(m);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->alive);
    EXPECT_FALSE(e->get_destroyed());
    EXPECT_FALSE(e->anim_callback);
  }
}

// The rule is tested before anything else happens: no waiting list is made, the factory is not
// asked and no sound is played.
TEST_F(HintBucketTest, WithoutTheSecretRuleACheckShowsNothing) {
  useHints({hint("A", "battle")});
  secret->secret = false;
  screen->hintBucket->checkHint("battle", "harrow_ford");
  EXPECT_TRUE(shown(*screen).empty());
  EXPECT_FALSE(screen->hintBucket->hint_list);
  EXPECT_TRUE(effects->asked.empty());
  EXPECT_TRUE(sounds->played.empty());
}

// Uses a real PartyData in place of the switchable one. The same two characters lack the rule
// first and have it once the axe lies in ox's first item slot, so the rule is read from the items
// at the time of asking.
TEST_F(HintBucketTest, TheSampleAxeCarriesTheSecretRule) {
  auto real = make<PartyData>();
  for (const auto& c : {keeper, ox}) real->addCharacter(c);
  EXPECT_FALSE(real->checkForSpecialRule(enums::SpecialRuleType::SECRET));
  Ref<Item> axe = hub->itemIndex->getItem(enums::ItemClass::Weapon, "axe", 3);
  ASSERT_TRUE(axe);
  // Slot 0 is overwritten next, so the item list has to exist and hold at least one entry.
  ASSERT_TRUE(ox->items && !ox->items->empty());
  (*ox->items)[0] = axe;
  EXPECT_TRUE(real->checkForSpecialRule(enums::SpecialRuleType::SECRET));
}

// Asked at the original's scale in both styles: the effects' factory draws HD art at its twin's
// size.
TEST_F(HintBucketTest, TheEffectIsCentredAtTheScaledSpotAndAskedAtOneScaleInBothStyles) {
  useHints({hint("spot", "battle", "", "", "twinkle", 100, 200)});
  struct Case {
    const char* style;
    double scale;
  };
  // The height is global state. It is changed for the check alone and put back before the first
  // ASSERT, so a failing assertion cannot leave 900 behind for later tests.
  const int32_t height = kite::KtG::height;
  for (const Case& c : {Case{"hd", 1.5}, Case{"original", 1.5}}) {
    hub->options->set("video.graphics.sprites", vellum::core::Dynamic(std::string(c.style)));
    effects->asked.clear();
    kite::KtG::height = 900;
    screen->hintBucket->checkHint("battle", "x");
    kite::KtG::height = height;
    ASSERT_EQ(effects->asked.size(), 1u) << c.style;
    EXPECT_EQ(effects->asked[0].first, "twinkle");
    EXPECT_DOUBLE_EQ(effects->asked[0].second, c.scale) << c.style;
    ASSERT_TRUE(screen->hintBucket->hint_effects);
    Ref<Effect> e = screen->hintBucket->hint_effects->back();
    // The effect's x and y are its top left corner; half the width and height are added to get the
    // centre, which is what a hint's position names.
    EXPECT_DOUBLE_EQ(e->x + e->get_width() / 2, 150) << c.style;
    EXPECT_DOUBLE_EQ(e->y + e->get_height() / 2, 300) << c.style;
    EXPECT_EQ(e->scrollFactor->x, 0);
    EXPECT_EQ(e->scrollFactor->y, 0);
    ASSERT_TRUE(e->animation->get_curAnim());
    EXPECT_EQ(e->animation->get_curAnim()->name, "twinkle");
    // The end of the animation is what frees the effect and moves the bucket on, so a looping one
    // would hold up the hints behind it.
    EXPECT_FALSE(e->animation->get_curAnim()->looped) << "played once";
    // The bucket must be idle before the next style, so that back() then gives that round's
    // effect.
    runUntilGone(*screen, "spot");
  }
}

// The bucket of the outer dialog puts its effect into the inner one, the deepest open sub state.
// The screen's own bucket does not follow the chain and uses the screen even while both dialogs
// are open.
TEST_F(HintBucketTest, ADialogsCheckGoesIntoTheInnermostDialogAScreensIntoTheScreen) {
  useHints({hint("deep", "battle")});
  auto outer = make<Popup_Tips>();
  screen->openSubState(outer);
  step();
  auto inner = make<Popup_Tips>();
  outer->openSubState(inner);
  step();
  ASSERT_EQ(screen->subState, outer);
  ASSERT_EQ(outer->subState, inner);
  outer->hintBucket->checkHint("battle", "x");
  EXPECT_EQ(shown(*inner), std::vector<std::string>{"deep"});
  EXPECT_TRUE(shown(*outer).empty());
  EXPECT_TRUE(shown(*screen).empty());
  // The inner dialog has to be empty again, or the last check could not tell where the screen's
  // effect went.
  runUntilGone(*inner, "deep");
  screen->hintBucket->checkHint("battle", "x");
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"deep"});
  EXPECT_TRUE(shown(*inner).empty());
}

TEST_F(HintBucketTest, ABucketGoneMidEffectTakesItsEffectBackAndShowsNoMore) {
  useHints({hint("A", "battle"), hint("B", "battle")});
  screen->hintBucket->checkHint("battle", "x");
  ASSERT_EQ(shown(*screen), std::vector<std::string>{"B"});
  // This reference keeps the effect in reach after the screen and its bucket are gone.
  Ref<Effect> b = screen->hintBucket->hint_effects->back();
  kite::KtG::switchState(make<kite::KtState>());
  step();
  ASSERT_TRUE(screen->get_destroyed());
  EXPECT_FALSE(screen->hintBucket);
  EXPECT_FALSE(b->alive);
  EXPECT_FALSE(b->get_destroyed()) << "back in the pool, not destroyed with the screen";
  EXPECT_FALSE(b->anim_callback);
  // A was still waiting when the screen went. These frames give a leftover callback or list the
  // chance to show it.
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(sounds->played, std::vector<std::string>{"snd_B"}) << "A is never shown";
  // The pool hands the same effect out again.
  EXPECT_EQ(hub->factory_effect->get("twinkle", 1), b);
}

// Each check here matches one hint, and the second comes 12 frames later while the first effect
// still plays. The first therefore ends first, and taking back whichever effect is newest would
// remove the wrong one.
TEST_F(HintBucketTest, OverlappingChecksEachTakeBackTheEffectThatFinished) {
  useHints({hint("first", "battle", "one"), hint("second", "battle", "two")});
  Ref<HintBucket> bucket = screen->hintBucket;
  bucket->checkHint("battle", "one");
  for (int i = 0; i < 12; ++i) step();
  bucket->checkHint("battle", "two");
  ASSERT_EQ(shown(*screen), (std::vector<std::string>{"first", "second"}));
  Ref<Effect> second = bucket->hint_effects->back();
  runUntilGone(*screen, "first");
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"second"}) << "the newest stays";
  ASSERT_TRUE(bucket->hint_effects);
  // Exactly the younger effect remains in the list, so the finished one was removed by identity
  // and not by position.
  EXPECT_EQ(*bucket->hint_effects, std::vector<Ref<Effect>>{second});
  runUntilGone(*screen, "second");
  EXPECT_FALSE(bucket->hint_effects);
}

TEST_F(HintBucketTest, AHintThatCannotTwinkleIsSkippedWithOneTraceLine) {
  // The usable hint is first in the list and so is tried last. The two others are passed over
  // within the same check, without waiting a frame, and make no sound.
  useHints({hint("good", "battle"), hint("no_twinkle", "battle", "", "", "spark"),
            hint("no_effect", "battle", "", "", "nothing_here")});
  // Lines traced during setup are dropped, so the count of two covers this check alone. Their
  // order follows the newest first rule: "no_effect", then "no_twinkle".
  traces.clear();
  screen->hintBucket->checkHint("battle", "x");
  EXPECT_EQ(shown(*screen), std::vector<std::string>{"good"});
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("no_effect"), std::string::npos) << traces[0];
  EXPECT_NE(traces[1].find("no_twinkle"), std::string::npos) << traces[1];
  EXPECT_EQ(sounds->played, std::vector<std::string>{"snd_good"});
}

}  // namespace
}  // namespace com::corvanta::vexil
