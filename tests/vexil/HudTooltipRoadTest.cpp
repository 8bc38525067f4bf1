// The battle HUD's stat row and skill line open their tooltips by the mouse resting on them, by
// the virtual mouse steered by the arrow hot keys and by the pad's finger standing on them. Over
// the game's own data.
#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/ui/GameInput.h"
#include "vexil/AppRoadFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/Skill.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/UI_SkillText.h"
#include "vexil/ui/UI_StatTextIcon.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// The members hold the screen and the two widgets under test, so the helpers can ask the screen's
// tooltip manager about them at a later frame.
class HudTooltipRoadTest : public testing::AppRoadFixture {
 protected:
  HudTooltipRoadTest() {
    // The constructor runs before SetUp, so the size is in place when the base fixture starts.
    // Every position used below, such as 500,300 for the skill line, has to lie inside these 800
    // by 600 pixels.
    windowWidth = 800;
    windowHeight = 600;
  }
  void SetUp() override {
    AppRoadFixture::SetUp();
    useGameData();
  }
  // The screen with a stat row and a skill line.
  void openScreen() {
    // The screen is made current and pumped for two frames before the widgets are built, and again
    // after they are added, so tests start from a screen that has already run with them.
    screen = make<VEXILState>();
    screen->_xml_id = "ui/sample_screen";
    KtG::switchState(screen);
    pump(2);
    auto text = make<kite::addons::ui::KtUIText>(0, 0, 80, std::string(), 12);
    row = make<UI_StatTextIcon>(500, 100, 16, text, "attack", 12);
    screen->add(row);
    // The row gets its tooltip through this explicit call; the skill line needs none, because it
    // registers itself.
    row->updateTooltip();
    hero = make<Character>("berserker", "ox", "Brannoc");
    auto name = make<kite::addons::ui::KtUIText>(0, 0, 120, std::string(), 12);
    auto number = make<kite::addons::ui::KtUIText>(0, 0, 10, std::string(), 9);
    number->set_autoSize(false);
    Ref<Skill> cleave = hero->class_ptr->getSkill("cleave");
    line = make<UI_SkillText>(500, 300, name, number, cleave, hero, 1);
    screen->add(line);
    pump(2);
  }
  // The references are dropped before the base fixture tears down, so the widgets do not outlive
  // what it takes apart.
  void TearDown() override {
    row = nullptr;
    line = nullptr;
    screen = nullptr;
    hero = nullptr;
    AppRoadFixture::TearDown();
  }
  // The tooltip button of the thing, as the manager holds it.
  Ref<kite::KtObject> buttonOf(const Ref<kite::KtObject>& thing) {
    // An entry matches by its button or by its object, so a caller may pass either and gets the
    // button back. The entries hold weak references, hence the lock calls; null means that nothing
    // was registered for the thing.
    const auto& list = screen->tooltips->list;
    for (const auto& e : list)
      if (e.btn.lock() == thing || e.obj.lock() == thing) return e.btn.lock();
    return nullptr;
  }
  // "row", "line" or "none": whose tooltip shows.
  std::string showing() {
    const auto& t = screen->tooltips;
    // A negative current means no entry is chosen, so this test must come before current is used
    // as an index below.
    if (!t->isVisible() || t->current < 0) return "none";
    const auto& e = t->list[static_cast<size_t>(t->current)];
    const auto button = e.btn.lock();
    return button == row->_ttBtn ? "row" : button == buttonOf(line) ? "line" : "other";
  }
  std::string titleShown() {
    const auto& t = screen->tooltips;
    // Visibility is not looked at here, so check showing() first; an entry without a title gives
    // an empty string.
    return t->current < 0 ? "" : t->list[static_cast<size_t>(t->current)].data->title.value_or("");
  }
  void rest(int frames = 20) { pump(frames); }

  Ref<VEXILState> screen;
  Ref<UI_StatTextIcon> row;
  Ref<UI_SkillText> line;
  Ref<Character> hero;
};

TEST_F(HudTooltipRoadTest, TheMouseRestingOnAStatRowOrASkillLineOpensItsTooltip) {
  openScreen();
  ASSERT_TRUE(buttonOf(line)) << "the line registered itself";
  // This spot is away from both widgets, so "none" proves that the later tooltips come from the
  // pointer's move.
  stage->setPointerPosition(100, 500);
  rest();
  EXPECT_EQ(showing(), "none");
  stage->setPointerPosition(row->_icon->x + 4, row->_icon->y + 4);
  rest();
  EXPECT_EQ(showing(), "row");
  stage->setPointerPosition(line->_text->x + 4, line->_text->y + 4);
  rest();
  EXPECT_EQ(showing(), "line");
  EXPECT_EQ(titleShown(), "Cleave");
  EXPECT_NE(screen->tooltips->list[static_cast<size_t>(screen->tooltips->current)]
                .data->body.value_or("")
                .find("\n\n"),
            std::string::npos)
      << "the two parts of the skill's tooltip";
}

TEST_F(HudTooltipRoadTest, TheVirtualMouseSteeredByTheArrowKeysOpensTheirTooltips) {
  openScreen();
  // Taps of the arrow keys until the mouse stands inside the band, from either side.
  auto steer = [&](double lo, double hi, bool vertical) {
    // The band is half open: lo counts as inside, hi does not. The direction is chosen anew for
    // each tap, so a step that jumps past the band is answered by one back. After 400 taps the
    // loop gives up silently, and the showing() check after it then fails and prints where the
    // mouse stood.
    for (int i = 0; i < 400; ++i) {
      const double at = vertical ? KtG::mouse->y : KtG::mouse->x;
      if (at >= lo && at < hi) return;
      const int32_t code = vertical ? (at < lo ? KtKey::DOWN : KtKey::UP)
                                    : (at < lo ? KtKey::RIGHT : KtKey::LEFT);
      // One tap is a key press and a release with a frame after each, so the held key is seen for
      // a frame before it goes up.
      key("keyDown", code);
      pump(1);
      key("keyUp", code);
      pump(1);
    }
  };
  const auto& b = row->_ttBtn;
  // The band is the button's extent less 2 pixels at each end, so the mouse stops clearly inside
  // and not on the border.
  steer(b->y + 2, b->y + b->height - 2, true);
  steer(b->x + 2, b->x + b->width - 2, false);
  rest();
  EXPECT_EQ(showing(), "row") << KtG::mouse->x << "," << KtG::mouse->y;
  auto lineButton = buttonOf(line);
  ASSERT_TRUE(lineButton);
  steer(lineButton->y + 2, lineButton->y + lineButton->height - 2, true);
  steer(lineButton->x + 2, lineButton->x + lineButton->width - 2, false);
  rest();
  EXPECT_EQ(showing(), "line") << KtG::mouse->x << "," << KtG::mouse->y;
}

TEST_F(HudTooltipRoadTest, TheGamepadsCursorDrivenMouseRestingOnThemOpensTheirTooltips) {
  openScreen();
  // The hardware pointer is parked away from both widgets and stays there, which the last check of
  // this test relies on.
  stage->setPointerPosition(100, 500);
  rest();
  auto [device, pad] = plugPad();
  ASSERT_TRUE(pad);
  auto cursor = screen->cursor;
  ASSERT_TRUE(cursor);
  // A first tap makes the screen adopt the pad, which rebuilds the cursor's bindings; then A
  // becomes the cursor's click.
  device->setControlValue(kite::input::gamepad::id::XInputID::A, 1);
  rest(2);
  device->setControlValue(kite::input::gamepad::id::XInputID::A, 0);
  rest(2);
  // The pad must be adopted before the click binding is added, since the adoption rebuilds the
  // bindings and an earlier addition would be lost.
  ASSERT_EQ(cursor->get_gamepad(), pad);
  cursor->keysClick->push_back(make<kite::addons::ui::KtMultiGamepad>(
      pad, kite::input::gamepad::KtGamepadInputID::A));
  auto lineButton = buttonOf(line);
  ASSERT_TRUE(lineButton);
  const std::pair<Ref<kite::KtObject>, std::string> targets[] = {{row->_ttBtn, "row"},
                                                                 {lineButton, "line"}};
  for (const auto& [target, name] : targets) {
    auto widget = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(target);
    ASSERT_TRUE(widget) << name;
    // The target joins the cursor's widgets first, so that jumpTo has it to go to; a failed jump
    // ends the test here instead of showing up as a wrong tooltip.
    cursor->addWidget(widget);
    ASSERT_TRUE(cursor->jumpTo(widget)) << name;
    // A is held down for the whole rest, so the tooltip must open under a pressed click and must
    // still be there after the release.
    device->setControlValue(kite::input::gamepad::id::XInputID::A, 1);
    rest();
    EXPECT_EQ(showing(), name) << "held on the " << name << " at " << KtG::mouse->x << ","
                               << KtG::mouse->y;
    device->setControlValue(kite::input::gamepad::id::XInputID::A, 0);
    rest(3);
    EXPECT_EQ(showing(), name) << "released, the finger still stands on the " << name;
  }
  // The finger gone, the pointer back at the hardware mouse rests on nothing.
  cursor->set_visible(false);
  rest(3);
  EXPECT_EQ(showing(), "none");
}

}  // namespace
}  // namespace com::corvanta::vexil
