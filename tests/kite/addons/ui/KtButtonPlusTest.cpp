// The gradient button: its generated looks and their cache keys, the status rule under the
// mouse, clicks, callbacks, labels and part replacement.
#include "kite/addons/ui/KtButtonPlus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {
namespace {

using kite::addons::display::KtExtendedSprite;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;

class KtButtonPlusTest : public ButtonFixture {
 protected:
  // At (100, 100), 100 by 20, counting clicks, enters and leaves.
  Ref<KtButtonPlus> button(std::optional<std::string> label = std::nullopt) {
    // The callbacks capture the fixture and write to one shared log, so two live buttons in a test
    // would mix their entries.
    auto b = make<KtButtonPlus>(100.0, 100.0,
                                vellum::core::Callable<void()>([this] { log.push_back("click"); }),
                                label);
    b->enterCallback = [this] { log.push_back("enter"); };
    b->leaveCallback = [this] { log.push_back("leave"); };
    ui->add(b);
    return b;
  }
  std::vector<std::string> log;
};

// Covers the default look. The key is built from the size and then each colour as decimal RGB, an
// underscore and the alpha: 0x008000 is 32768 and 0x00FF00 is 65280, both with alpha 255. The
// comma and space after the last colour belong to the key.
TEST_F(KtButtonPlusTest, ANewButtonShowsTheGreenGradientInAWhiteFrame) {
  auto b = button();
  EXPECT_EQ(b->x, 100);
  EXPECT_EQ(b->buttonNormal->x, 100);
  EXPECT_EQ(b->buttonNormal->get_width(), 100);
  EXPECT_EQ(b->buttonNormal->get_height(), 20);
  EXPECT_EQ(b->textNormal, nullptr);
  EXPECT_TRUE(b->buttonNormal->visible);
  EXPECT_FALSE(b->buttonHighlight->visible);
  const std::string key = "Gradient: 100 x 20, colors: [32768_255, 65280_255, ]";
  EXPECT_EQ(KtButtonPlus::lookKey(100, 20, b->offColor), key);
  EXPECT_EQ(KtButtonPlus::lookKey(100, 20, b->onColor),
            "Gradient: 100 x 20, colors: [8388608_255, 16711680_255, ]");
  auto cached = kite::KtG::bitmap->get(key);
  ASSERT_TRUE(cached);
  // The button shows the cached bitmap itself, which is why buttons with equal keys share their
  // pixels.
  EXPECT_EQ(b->buttonNormal->get_pixels(), cached->bitmap);
  const auto& px = *cached->bitmap;
  EXPECT_EQ(px.getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(px.getPixel32(99, 19), 0xFFFFFFFFu);
  // The mask drops the green channel: what remains must be full alpha with no red and no blue.
  EXPECT_EQ(px.getPixel32(50, 1) & 0xFFFF00FFu, 0xFF000000u) << "green at the top";
  // Compares green near the top with green near the bottom. Rows 1 and 18 are used because rows 0
  // and 19 belong to the white frame.
  EXPECT_LT((px.getPixel32(50, 1) >> 8) & 0xFF, (px.getPixel32(50, 18) >> 8) & 0xFF);
}

TEST_F(KtButtonPlusTest, TheStatusFollowsTheMouseAndAPressedReleaseClicks) {
  struct Case {
    const char* name;
    std::vector<std::string> script;  // "m x y", "d", "u", "s"
    std::vector<std::string> log;
    int32_t status;
    bool highlighted;  // a press shows no change of its own
  };
  // A press that arrives in the same step as the pointer goes straight to PRESSED, so "enter" is
  // not logged and the highlight stays hidden. A button held since before the pointer came gives
  // HIGHLIGHT, and its release does not click.
  const std::vector<Case> cases = {
      {"over, press, release", {"m 150 110", "s", "d", "s", "u"}, {"enter", "click"},
       KtButtonPlus::PRESSED, true},
      {"a just-press arriving over it", {"m 150 110", "d", "s", "u"}, {"click"},
       KtButtonPlus::PRESSED, false},
      {"pressed elsewhere, moved over, released", {"m 0 0", "d", "s", "m 150 110", "s", "u"},
       {"enter"}, KtButtonPlus::HIGHLIGHT, true},
      {"pressed on it, moved off, a step, released",
       {"m 150 110", "d", "s", "m 0 0", "s", "u"}, {"leave"}, KtButtonPlus::NORMAL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the shared mouse back to released and away from the button, so a press left by the
    // previous script cannot leak into this one. The new button then gets a step of its own before
    // the log is cleared.
    mouse(MouseEvent::MOUSE_UP);
    moveTo(0, 0);
    step();
    auto b = button();
    step();
    log.clear();
    for (const std::string& op : c.script) {
      if (op[0] == 'm') {
        double x = 0, y = 0;
        std::sscanf(op.c_str(), "m %lf %lf", &x, &y);
        moveTo(x, y);
      } else if (op == "d") {
        mouse(MouseEvent::MOUSE_DOWN);
      } else if (op == "u") {
        mouse(MouseEvent::MOUSE_UP);
      } else {
        step();
      }
    }
    // Scripts end on "u" with no step after it, so the status is the one the release left behind.
    // A clicked button therefore still reads PRESSED here.
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(b->_status, c.status);
    EXPECT_EQ(b->buttonHighlight->visible, c.highlighted);
    EXPECT_EQ(b->buttonNormal->visible, !c.highlighted);
    // The buttons sit at the same place and write to the same log; one left alive would answer the
    // next script too.
    b->destroy();
  }
  // An invisible button follows the mouse but does not click.
  auto hidden = button();
  hidden->visible = false;
  step();
  log.clear();
  // Move and press come in one step, so no "enter" is due either, and an empty log shows that the
  // release was ignored.
  moveTo(150, 110);
  mouse(MouseEvent::MOUSE_DOWN);
  step();
  mouse(MouseEvent::MOUSE_UP);
  EXPECT_EQ(hidden->_status, KtButtonPlus::PRESSED);
  EXPECT_TRUE(log.empty());
}

// The cache key holds size and colours but not the border colour. The blue border on b therefore
// has no effect while the old colours find their cached look, white frame included. Only a key not
// seen before gets drawn, and then with the current border.
TEST_F(KtButtonPlusTest, LooksAreSharedByKeyWhateverTheBorderColour) {
  auto a = button();
  auto b = make<KtButtonPlus>();
  b->borderColor = 0xFF0000FFu;
  b->updateInactiveButtonColors(b->offColor);
  EXPECT_EQ(b->buttonNormal->get_pixels(), a->buttonNormal->get_pixels());
  EXPECT_EQ(b->buttonNormal->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu) << "the first frame";
  b->updateInactiveButtonColors({0xFF000080u, 0xFF0000FFu});
  EXPECT_EQ(b->buttonNormal->get_pixels()->getPixel32(0, 0), 0xFF0000FFu) << "new colours";
}

TEST_F(KtButtonPlusTest, LabelsChangeOnlyWhenTheNormalOneShowsAnotherText) {
  auto none = button();
  // Without labels the setter just hands back its argument; there is nothing to change.
  EXPECT_EQ(none->set_text("x"), "x");
  auto b = button(std::string("Go"));
  ASSERT_TRUE(b->textNormal);
  EXPECT_EQ(b->textNormal->y, 103);
  EXPECT_FALSE(b->textHighlight->visible);
  // The highlight label is given a text of its own to show which label decides. Setting "Go"
  // matches the normal label, so neither is touched and "other" survives; "Stop" differs, so both
  // are written.
  b->textHighlight->set_text("other");
  b->set_text("Go");
  EXPECT_EQ(b->textHighlight->text, "other");
  b->set_text("Stop");
  EXPECT_EQ(b->textNormal->text, "Stop");
  EXPECT_EQ(b->textHighlight->text, "Stop");
  // A missing highlight label is skipped.
  b->set_textHighlight(nullptr);
  b->set_text("Again");
  EXPECT_EQ(b->textNormal->text, "Again");
}

TEST_F(KtButtonPlusTest, PartsAreReplacedInPlace) {
  auto b = button();
  auto old = b->buttonNormal;
  auto fresh = make<KtExtendedSprite>(0.0, 0.0);
  fresh->makeGraphic(100, 20, 0xFF202020u);
  // Replacing a part destroys the old one and puts the new one into the same group slot, here
  // index 0.
  b->set_buttonNormal(fresh);
  EXPECT_TRUE(old->get_destroyed());
  EXPECT_EQ(b->group->members->at(0), fresh);
  // Setting the part already held must not go through the replacement, which would destroy the
  // sprite still in use.
  EXPECT_EQ(b->set_buttonNormal(fresh), fresh) << "the part it holds stays";
  EXPECT_FALSE(fresh->get_destroyed());
  auto highlight = b->buttonHighlight;
  // Null empties the field without destroying the sprite, so the test can put the same highlight
  // back below.
  b->set_buttonHighlight(nullptr);
  EXPECT_EQ(b->buttonHighlight, nullptr);
  EXPECT_FALSE(highlight->get_destroyed()) << "none clears the field only";
  // Loading looks while NORMAL hides the highlight and leaves the normal one.
  b->set_buttonHighlight(highlight);
  // Hidden beforehand so the test can tell that loading does not turn the normal part visible
  // again.
  b->buttonNormal->set_visible(false);
  b->loadButtonGraphic(b->buttonNormal, highlight);
  EXPECT_FALSE(highlight->visible);
  EXPECT_FALSE(b->buttonNormal->visible);
  b->destroy();
  EXPECT_EQ(b->buttonNormal, nullptr);
  EXPECT_TRUE(fresh->get_destroyed());
}

}  // namespace
}  // namespace kite::addons::ui::testing
