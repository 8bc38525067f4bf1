// Buttons that fade in when shown, and the click sound of button and stepper clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUISpriteButton;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Sets up one button for each way popButtons can treat a name: a plain button, a sprite button
// whose label is a group holding the glyph, and a button that is hidden.
class UUButtonPopTest : public kite::addons::ui::testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    ui = make<KtUI>();
    kite::KtG::get_state()->add(ui);
    plain = make<KtUIButton>(0, 0, "Plain");
    ui->addAsset(plain, "plain");
    glyph = make<KtUISprite>(0, 0);
    glyph->makeGraphic(8, 8, 0xFFFFFFFFu);
    auto group = make<kite::group::KtTypedSpriteGroup<KtSprite>>();
    group->add(glyph);
    sprite = make<KtUISpriteButton>(0, 0, group);
    ui->addAsset(sprite, "sprite");
    hidden = make<KtUIButton>(0, 0, "Hidden");
    hidden->set_visible(false);
    ui->addAsset(hidden, "hidden");
  }
  // Calls step() once for each started 1/60 s, so the time is rounded up: 0.07 s makes five steps.
  void seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 60) step();
  }
  Ref<KtUI> ui;
  Ref<KtUIButton> plain, hidden;
  Ref<KtUISprite> glyph;
  Ref<KtUISpriteButton> sprite;
};

TEST_F(UUButtonPopTest, ASpriteButtonFadesItsLabelAPlainButtonFadesWhole) {
  // The name "missing" belongs to no asset and is passed over; the names after it are still
  // handled.
  GameInput::popButtons({"missing", "hidden", "plain", "sprite"}, ui);
  EXPECT_EQ(plain->alpha, 0);
  EXPECT_EQ(glyph->alpha, 0);
  EXPECT_EQ(sprite->alpha, 1) << "the frame keeps its alpha";
  EXPECT_EQ(hidden->alpha, 1) << "hidden: skipped";
  // Ten loops of 0.005 s end after 0.05 s, so the plain button is done, while the glyph, needing
  // 0.5 s, has barely begun.
  seconds(0.07);
  EXPECT_NEAR(plain->alpha, 1, 1e-9) << "ten loops of 0.005 s";
  EXPECT_LT(glyph->alpha, 0.5) << "ten loops of 0.05 s";
  seconds(0.6);
  EXPECT_NEAR(glyph->alpha, 1, 1e-9);
}

// A label part counting the alpha changes made to it, outside itself.
struct CountedSprite : KtUISprite {
  // Points to a counter outside the sprite, so it can still be read once the sprite is gone; while
  // null, nothing is counted.
  int* fades = nullptr;
  double set_alpha(double value) override {
    if (fades) ++*fades;
    return KtUISprite::set_alpha(value);
  }
};

TEST_F(UUButtonPopTest, AFadeOutlivingItsLayoutDoesNothing) {
  int fades = 0;
  auto counted = make<CountedSprite>(0.0, 0.0);
  counted->makeGraphic(8, 8, 0xFFFFFFFFu);
  counted->fades = &fades;
  auto label = std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroup<KtSprite>>(sprite->label);
  ASSERT_TRUE(label);
  label->add(counted);
  GameInput::popButtons({"sprite"}, ui);
  // Proves that the fade reaches this sprite; otherwise the zero expected at the end would mean
  // nothing.
  EXPECT_GT(fades, 0) << "started at 0";
  std::weak_ptr<KtUISprite> weak = glyph;
  std::weak_ptr<CountedSprite> weakCounted = counted;
  // The layout is taken down in mid-fade. Then the test's own references to the label and its
  // parts are dropped, because one left over would keep them alive and hide whether the fade does.
  kite::KtG::get_state()->remove(ui);
  ui->destroy();
  label = nullptr;
  counted = nullptr;
  sprite = nullptr;
  ui = nullptr;
  glyph = nullptr;
  EXPECT_TRUE(weak.expired()) << "the fade does not keep the label";
  EXPECT_TRUE(weakCounted.expired());
  // Forgets the changes made so far, so only those after the teardown count. The 0.6 s that follow
  // outlast the whole 0.5 s fade.
  fades = 0;
  seconds(0.6);
  EXPECT_EQ(fades, 0);
}

// Records the effects it is asked to play.
class RecordingSounds : public SoundManager {
 public:
  std::vector<std::string> played;
  // Notes the id and plays nothing.
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
};

TEST(UUClickSound, ButtonAndStepperClicksSoundUnlessANoSoundParameter) {
  // GAME is shared by the whole program, so the recorder replaces it for this test only and the
  // old manager is put back at the end.
  auto saved = SoundManager::GAME;
  auto sounds = make<RecordingSounds>();
  SoundManager::GAME = sounds;
  using Params = std::optional<std::vector<Dynamic>>;
  struct Case {
    const char* event;
    Params params;
    bool sounds;
  };
  // Event names must match in case too, and "nosound" silences the click even as the second
  // parameter.
  const Case cases[] = {{"click_button", std::nullopt, true},
                        {"click_numeric_stepper", Params{{Dynamic(3)}}, true},
                        {"click_button", Params{{Dynamic("a"), Dynamic("nosound")}}, false},
                        {"click_check_box", std::nullopt, false},
                        {"Click_button", std::nullopt, false}};
  for (const Case& c : cases) {
    sounds->played.clear();
    GameInput::checkClickSound(c.event, c.params ? &*c.params : nullptr);
    // Compares the whole list, so a click sounding twice would fail as well.
    EXPECT_EQ(sounds->played, c.sounds ? std::vector<std::string>{"click_1"}
                                       : std::vector<std::string>{})
        << c.event;
  }
  SoundManager::GAME = saved;
}

}  // namespace
}  // namespace com::corvanta::vexil
