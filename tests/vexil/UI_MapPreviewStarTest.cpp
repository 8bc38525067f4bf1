// The map preview's difficulty star: its colour and status text by result, the scale of its
// frames for the place it stands in, the outline of the chosen star and its click signal.
#include "vexil/ui/UI_MapPreviewStar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Error.h"
#include "vellum/Assets.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using enums::PearlStatus;
using vellum::core::make;

class UI_MapPreviewStarTest : public testing::MapPreviewFixture {
 protected:
  // The same path serves as the image's key in the library and the asset cache, and as the text
  // looked for in an error message.
  static std::string star(const std::string& name) {
    return "assets/gfx/_hd/ui/buttons/" + name + ".png";
  }
};

TEST_F(UI_MapPreviewStarTest, TheResultGivesTheColourAndTheStatusText) {
  // Order matters: the checks after the loop and the one before it pick rows 1 and 2 by index.
  const struct {
    PearlStatus status;
    const char* colour;
    std::string text;
    uint32_t fill;  // the sample star's colour below its middle
  } cases[] = {
      {PearlStatus::None, "grey", "", 0xFF8A8A90u},
      {PearlStatus::Passed, "blue", UU::sysTxt("$MISC_COMPLETE!", "u"), 0xFF3A78D0u},
      {PearlStatus::Perfect, "gold", UU::sysTxt("$MISC_PERFECT!", "u"), 0xFFE0A820u},
  };
  // Reads column 24, the middle of the 48 pixel star, three rows below its centre. A star without
  // a picture gives 0, which matches none of the opaque fills, so the check fails instead of
  // crashing.
  auto middle = [](const UI_MapPreviewStar& s) {
    const auto& g = s.getStarBtn()->get_graphic();
    return g && g->bitmap ? g->bitmap->getPixel32(24, 27) : 0u;
  };
  // Pins the looked-up text to a literal; without it the table would only compare sysTxt() with
  // itself.
  EXPECT_EQ(cases[1].text, "COMPLETE!");
  for (const auto& c : cases) {
    auto s = make<UI_MapPreviewStar>(c.status, "hard");
    EXPECT_EQ(s->getStatusColor(c.status), c.colour);
    EXPECT_EQ(s->getStatusLabel()->text, c.text) << c.colour;
    EXPECT_EQ(s->getDiffLabel()->text, "Extreme")
        << "the difficulty's word, first letter up, as its tooltip and the rewards name it";
    EXPECT_EQ(s->getStarBtn()->get_width(), 48) << "the sample star at its own size";
    EXPECT_EQ(middle(*s), c.fill) << c.colour;
    s->destroy();
  }
  // A later status recolours the star and keeps the text it was made with.
  auto s = make<UI_MapPreviewStar>(PearlStatus::None, "easy");
  s->set_status(PearlStatus::Perfect);
  EXPECT_EQ(middle(*s), cases[2].fill);
  EXPECT_EQ(s->getStatusLabel()->text, "");
  s->destroy();
}

TEST_F(UI_MapPreviewStarTest, FramesTakeTheTargetHeightAndTheSmallStarTheFullSizeScale) {
  // Button images hold three frames stacked in a column, so 50 by 150 gives a 50 pixel square and
  // 30 by 90 a 30 pixel one. The outlines are single pictures.
  image(star("button_star_grey"), 50, 150);
  image(star("button_star_small_grey"), 30, 90);
  image(star("star_outline"), 56, 56);
  image(star("star_small_outline"), 40, 40);
  const struct {
    const char* difficulty;
    double target;
    double scale;
    double side;
    double outline;
  } cases[] = {
      {"hard", 60, 1.2, 60, 67},    // 150 / 3 = 50 drawn 60 high
      {"casual", 60, 1.2, 36, 48},  // the full-size star's scale, on the small image
      {"medium", 0, 1, 50, 56},     // no target height: the image's own size
      {"casual", 0, 1, 30, 40},
  };
  for (const auto& c : cases) {
    auto s = make<UI_MapPreviewStar>(PearlStatus::None, c.difficulty, nullptr, nullptr, 1, 80,
                                     c.target);
    const std::string what = std::string(c.difficulty) + " at " + std::to_string(c.target);
    EXPECT_NEAR(s->starScale(), c.scale, 1e-9) << what;
    EXPECT_EQ(s->getStarBtn()->get_width(), c.side) << what;
    EXPECT_EQ(s->getStarBtn()->get_height(), c.side) << what;
    // The outline grows by the star's scale: 56 * 1.2 = 67.2 is compared with 67, hence the
    // tolerance of 1. The small one gives 40 * 1.2 = 48.
    EXPECT_NEAR(s->_starOutline->get_width(), c.outline, 1) << what;
    auto r = s->get_rect();
    EXPECT_EQ(r->width, c.side);
    // The caller hands the rectangle back, and only after its last read.
    r->put();
    s->destroy();
  }
}

TEST_F(UI_MapPreviewStarTest, AMissingStarOrOutlineImageNamesTheFile) {
  for (const char* missing : {"button_star_blue", "button_star_small_blue", "star_small_outline"}) {
    // The name stays in the library but is typed as text, so a request for an image under it finds
    // none.
    library->entries[star(missing)] = {"TEXT", {}, ""};
    // Forgotten by the asset cache too, as a change of the library has it forget.
    vellum::Assets::cache.removeBitmapData(star(missing));
    try {
      // A casual star draws the small images, yet it also needs "button_star_blue": with a target
      // height of 40 its scale is worked out from the full-size star.
      make<UI_MapPreviewStar>(PearlStatus::Passed, "casual", nullptr, nullptr, 1, 0, 40);
      ADD_FAILURE() << missing << " is missing but the star was made";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find(star(missing)), std::string::npos) << e.what();
    }
    // Each round may miss only its own file; with an earlier one still missing, the error could
    // name that instead.
    library->entries.erase(star(missing));
  }
}

TEST_F(UI_MapPreviewStarTest, SelectionShowsTheOutlineAndEachClickDispatchesTheDifficultyOnce) {
  auto s = make<UI_MapPreviewStar>(PearlStatus::None, "hard", nullptr, nullptr, 1, 0, 48);
  EXPECT_FALSE(s->selected);
  EXPECT_FALSE(s->_starOutline->visible) << "a new star is not chosen";
  // The setter returns the value it was given, and the outline's visibility follows at once.
  EXPECT_TRUE(s->set_selected(true));
  EXPECT_TRUE(s->_starOutline->visible);
  EXPECT_FALSE(s->set_selected(false));
  EXPECT_FALSE(s->_starOutline->visible);

  std::vector<std::string> heard;
  s->clickSignal->add([&](const std::string& d) { heard.push_back(d); });
  // The button's release handler and a direct onClick() both lead to the signal. The list grows
  // from one entry to two, so neither path dispatches twice.
  s->getStarBtn()->onUpHandler();
  EXPECT_EQ(heard, std::vector<std::string>{"hard"});
  s->onClick();
  EXPECT_EQ(heard, (std::vector<std::string>{"hard", "hard"}));

  // Two reads of the bounds: two rectangles, equal values.
  auto a = s->get_rect(), b = s->get_rect();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->width, b->width);
  EXPECT_EQ(a->height, b->height);
  a->put();
  b->put();
  s->destroy();
  // The Ref keeps the object itself alive after destroy(), so its cleared field can still be read.
  EXPECT_EQ(s->clickSignal, nullptr);
}

TEST_F(UI_MapPreviewStarTest, TheLabelOffsetIsTruncatedAndPutsTheLabelsUnderTheStar) {
  auto s = make<UI_MapPreviewStar>(PearlStatus::Passed, "easy", nullptr, nullptr, 2, 0, 48);
  const auto& btn = s->getStarBtn();
  kite::math::KtPoint given;
  given.set(3.7, 10.2);
  // Both coordinates lose their fraction: 3.7 becomes 3 and 10.2 becomes 10.
  const auto kept = s->set_labelOffset(given);
  EXPECT_EQ(kept->x, 3);
  EXPECT_EQ(kept->y, 10);
  EXPECT_EQ(given.x, 3) << "the given point is truncated in place";
  ASSERT_FALSE(btn->labelOffsets.empty());
  for (const auto& offset : btn->labelOffsets) {
    EXPECT_EQ(offset->x, 3);
    // The labels start 8 pixels below half the star's height. For a star 48 high that is 10 + 24 +
    // 8 = 42.
    EXPECT_EQ(offset->y, std::trunc(10 + btn->get_height() * 0.5 + 8));
  }
  const auto label = s->getDiffLabel();
  EXPECT_EQ(s->getStatusLabel()->x, std::trunc(label->x));
  // The status line hangs 4 pixels under the difficulty label, so its place depends on that label
  // being moved first.
  EXPECT_EQ(s->getStatusLabel()->y, std::trunc(label->y + label->get_height() + 4));
  // A second offset rewrites the same point.
  given.set(1, 2);
  EXPECT_EQ(s->set_labelOffset(given), kept);
  EXPECT_EQ(kept->y, 2);
  s->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
