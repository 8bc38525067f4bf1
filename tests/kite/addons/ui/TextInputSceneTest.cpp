// The display demo's text input scene, headless: a click into the plain field, "Ab1" typed and
// one Backspace; the events the screen hears and its picture (text, caret, border and
// background) against the reference PNG in both render modes.
#define TEXT_INPUT_SCENE_DEFINE
#include "../../../../tools/display-demo/TextInputScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "SceneLibrary.h"
#include "kite/GameFixture.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace kite::testing {
namespace {

using displayDemo::LayoutSceneState;
using displayDemo::TextInputState;
using kite::addons::ui::KtUIInputText;
using vellum::core::make;
using vellum::core::Ref;

// The parameter picks the render mode: true draws with tiles, false with blitting. Both runs must
// match the same reference picture.
class TextInputSceneTest : public GameFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The fresh library has to be in place before the game starts, since the scene's assets are
    // looked up in the default one.
    SceneLibrary::use(_library.open());
    stage->setStageSize(240, 190);
    LayoutSceneState::onEvent = [this](const std::string& line) { events.push_back(line); };
    game = make<KtGame>(240, 190, &TextInputState::staticClass(), 1.0, 60, 60, true, false);
    KtG::renderTile = GetParam();
    KtG::renderBlit = !GetParam();
    // Pixel-perfect positioning follows the blit mode. It is a static default, so it is set here
    // for each run before the game is added to the stage.
    KtObject::defaultPixelPerfectPosition = KtG::renderBlit;
    vellum::Lib::get_current()->addChild(game);
    frame(0);
    frame(17);
  }
  // The hook captures this fixture and is static, so it is cleared first and cannot fire into a
  // destroyed test. The library goes back last, after the game that used it is torn down.
  void TearDown() override {
    LayoutSceneState::onEvent = nullptr;
    GameFixture::TearDown();
    _library.close();
  }
  void mouse(const char* type) {
    stage->dispatchEvent(make<vellum::events::MouseEvent>(type, true, false));
  }
  // Gives null when the current state is not the text input scene, or when the asset is missing or
  // of another type; the test asserts on that before it uses the widgets.
  Ref<KtUIInputText> widget(const std::string& name) {
    auto* state = dynamic_cast<TextInputState*>(KtG::get_state().get());
    return state ? std::dynamic_pointer_cast<KtUIInputText>(state->_ui->getAsset(name)) : nullptr;
  }
  std::vector<std::string> events;
  SceneLibrary _library;
};

TEST_P(TextInputSceneTest, TypingIntoAFieldSendsItsEventsAndShowsItsCaret) {
  auto plain = widget("plain");
  ASSERT_TRUE(plain && widget("bordered") && widget("password") && widget("outlined"));
  EXPECT_EQ(widget("bordered")->text, "NAME");
  EXPECT_EQ(widget("outlined")->text, "Ember1");
  EXPECT_EQ(widget("bordered")->get_height(), 22);

  // The pointer is placed one frame ahead, and press and release get a frame each, so the game
  // sees them as separate steps of one click.
  stage->setPointerPosition(40, 30);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_DOWN);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_UP);
  frame(17);
  ASSERT_TRUE(plain->hasFocus);
  // Each letter's key, then the text the layout typed, as the platform sends them.
  key("keyDown", 65, 'A');
  text("A");
  key("keyDown", 66, 'b');
  text("b");
  key("keyDown", 49, '1');
  text("1");
  key("keyDown", 8);
  EXPECT_EQ(plain->text, "Ab");
  // Each edit sends two events, the kind of edit and then the change, and both carry the text
  // after the edit. Backspace on "Ab1" therefore reports "Ab".
  EXPECT_EQ(events, (std::vector<std::string>{
                        "event input_input_text A", "event change_input_text A",
                        "event input_input_text Ab", "event change_input_text Ab",
                        "event input_input_text Ab1", "event change_input_text Ab1",
                        "event delete_input_text Ab", "event change_input_text Ab"}));

  // One more frame lets the caret and the text be drawn before the picture is taken.
  frame(17);
  ASSERT_TRUE(plain->caret->visible);
  auto shot = make<vellum::display::BitmapData>(240, 190, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/kite/addons/ui/golden/text-input.png", 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextInputSceneTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
}  // namespace kite::testing
