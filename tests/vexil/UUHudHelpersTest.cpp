// The health bar's labels fitted to bars of each width rule at two game heights, the status
// tooltip's tokens and time line, and the item icon's height rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/app/Main.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/hud/HudHelpers.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::make;

// The labels' geometry for bars of each width rule: the type label 0.21 of the bar, the amount
// label after `offset` of it and `amount` wide.
struct LabelCase {
  double width, type, offset, amount;
};
// In each row offset plus amount equals the width, so the amount label ends at the bar's right
// edge. At 100 and 125 it begins where the type label ends, at 140 inside it, after 11.76 of its
// 29.4, and at 150 it covers the whole bar.
constexpr LabelCase LABEL_CASES[] = {
    {100, 21, 21, 79}, {125, 26.25, 26.25, 98.75}, {140, 29.4, 11.76, 128.24}, {150, 31.5, 0, 150}};

// The second test unpacks this by position, so the order bar, type, amount matters: swapping the
// two labels would still compile, as they share a type.
struct Labels {
  vellum::core::Ref<KtUISprite> bar;
  vellum::core::Ref<KtUIText> type, amount;
};
// The labels start 30 wide at y 0, the amount label at x 0, so a fit that leaves one of them
// untouched fails for these bars. The bar's x of 10 tells an offset from an absolute place.
Labels labelsFor(double width) {
  Labels l;
  l.bar = make<KtUISprite>(10.0, 40.0);
  l.bar->makeGraphic(static_cast<int32_t>(width), 20, 0xFFC04030u);
  l.type = make<KtUIText>(10.0, 0.0, 30.0, std::string("HP"));
  l.amount = make<KtUIText>(0.0, 0.0, 30.0, std::string("60"));
  return l;
}

TEST(UUHudHelpers, HealthBarLabelsKeepTheFractionalWidthsAndPlacesOfTheirRule) {
  // The game height is global, so it is pinned here and put back after the loop for the tests that
  // follow.
  const int32_t savedHeight = kite::KtG::height;
  kite::KtG::height = 600;
  for (const auto& c : LABEL_CASES) {
    SCOPED_TRACE(c.width);
    auto l = labelsFor(c.width);
    HudHelpers::fitHealthBarLabels(l.bar, l.type, l.amount);
    EXPECT_DOUBLE_EQ(l.type->get_width(), c.type);
    EXPECT_DOUBLE_EQ(l.type->get_fieldWidth(), c.type);
    EXPECT_NEAR(l.amount->x - l.type->x, c.offset, 1e-12);
    EXPECT_DOUBLE_EQ(l.amount->get_width(), c.amount);
    EXPECT_DOUBLE_EQ(l.amount->get_fieldWidth(), c.amount);
  }
  kite::KtG::height = savedHeight;
}

TEST(UUHudHelpers, HealthBarLabelsFollowTheBarsWidthAndTheGameHeight) {
  const int32_t savedHeight = kite::KtG::height;
  for (int32_t gameHeight : {600, 1200}) {
    kite::KtG::height = gameHeight;
    for (const auto& c : LABEL_CASES) {
      auto [bar, type, amount] = labelsFor(c.width);
      auto made = HudHelpers::makeHealthBar(bar, type, amount);
      const std::string what = std::to_string(c.width) + " at " + std::to_string(gameHeight);
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->typeLabel, type);
      EXPECT_EQ(made->amountLabel, amount);
      EXPECT_NE(made->back, nullptr) << "a back of its own";
      // A label is shorter than the bar by a 300th of the game height: 600 gives 2, so 18 high at
      // y 41; 1200 gives 4, so 16 high at y 42.
      const double shorter = gameHeight / 300.0;
      EXPECT_NEAR(type->get_height(), 20 - shorter, 1e-9) << what;
      EXPECT_NEAR(amount->get_height(), 20 - shorter, 1e-9) << what;
      // The health bar puts its members on whole pixels; widths keep their fractions.
      EXPECT_EQ(type->y, std::trunc(40 + shorter / 2)) << what;
      EXPECT_EQ(amount->y, type->y) << what;
      EXPECT_EQ(type->x, 10) << what;
      // At width 140 this is 10 + 11.76 cut to 21, at 125 it is 36.25 cut to 36.
      EXPECT_EQ(amount->x, std::trunc(10 + c.offset)) << what;
      EXPECT_DOUBLE_EQ(type->get_width(), c.type) << what;
      EXPECT_DOUBLE_EQ(amount->get_width(), c.amount) << what;
      EXPECT_DOUBLE_EQ(amount->get_fieldWidth(), c.amount) << what;
      EXPECT_EQ(type->get_alignment(), kite::text::KtTextAlign::LEFT);
      EXPECT_EQ(amount->get_alignment(), kite::text::KtTextAlign::CENTER);
    }
  }
  kite::KtG::height = savedHeight;
}

TEST(UUHudHelpers, StatusDescriptionFillsEveryTokenAndTheTimeLine) {
  // Without a locale every key reads as itself, so the tokens are the text.
  auto saved = OmniData::OMNI;
  OmniData::OMNI = nullptr;
  auto text = [](double time, double amount, const std::string& kind = "knock_back",
                 double curr = 0, double amount2 = 0) {
    StatusEffect e;
    e.type = kind;
    e.time = time;
    e.curr_time = curr;
    e.amount = amount;
    e.amount2 = amount2;
    return StatusIcons::getStatusDescription(e);
  };
  EXPECT_EQ(text(0, 0.25), "") << "no body and no time line";
  // The sign of the time picks the line: negative is forever, positive is time left, zero is none.
  // The line break comes with the time line, so it stands even after an empty body.
  EXPECT_EQ(text(-1, 0.25), "\n" + UU::sysTxt("$STATUS_TIME_FOREVER", "", true));
  EXPECT_EQ(text(3, 0.25), "\n" + UU::sysTxt("$STATUS_TIME_LEFT", "", true));
  const std::string body = UU::sysTxt("$STATUS_DESC_CHILL", "", true);
  EXPECT_EQ(text(0, 0.25, "chill"), body) << "a body of its kind";

  // The amount tokens, in the table's order (AMOUNT, PERCENT, INV_PERCENT, M_MULT_PERCENT,
  // INTI, AMT_1DIG); rounding is half up.
  const std::pair<double, std::vector<std::string>> amounts[] = {
      {0.25, {"0.25", "25", "75", "-75", "0", "0.3"}},
      {0.3, {"0.3", "30", "70", "-70", "0", "0.3"}},
      {-0.75, {"-0.75", "-75", "175", "-175", "0", "-0.7"}},
      {0, {"0", "0", "100", "-100", "0", "0"}},
      {75, {"75", "7500", "-7400", "7400", "75", "75"}}};
  // Places of those six tokens in the table; 1 and 2 are the times and 8 to 10 belong to amount2,
  // checked further down.
  const size_t at[] = {0, 3, 4, 5, 6, 7};
  EXPECT_EQ(StatusIcons::statusTokens().at(3), "<PERCENT>");
  // For -0.75 the percent is -75, its inverse 100 + 75 = 175, and the amount less one gives -175.
  // With one digit, -7.5 tenths round up to -7, hence -0.7, while 0.25 goes to 0.3. INTI drops the
  // fraction, so both give 0.
  for (const auto& [amount, want] : amounts) {
    StatusEffect e;
    e.amount = amount;
    const auto values = StatusIcons::statusTokenValues(e);
    ASSERT_EQ(values.size(), StatusIcons::statusTokens().size());
    for (size_t k = 0; k < want.size(); ++k)
      EXPECT_EQ(values.at(at[k]), want[k])
          << amount << " " << StatusIcons::statusTokens().at(at[k]);
  }
  // 3.04 - 1.26 = 1.78 shows as 1.8, and 3.04 as 3. For amount2, 0.125 is 12.5 percent, and 1.25
  // tenths round to 1, so 0.1.
  StatusEffect timed;
  timed.time = 3.04;
  timed.curr_time = 1.26;
  timed.amount2 = 0.125;
  const auto values = StatusIcons::statusTokenValues(timed);
  EXPECT_EQ(values.at(1), "1.8") << "time left";
  EXPECT_EQ(values.at(2), "3") << "time";
  EXPECT_EQ(values.at(8), "0.125");
  EXPECT_EQ(values.at(9), "12.5");
  EXPECT_EQ(values.at(10), "0.1");
  OmniData::OMNI = saved;
}

TEST(UUHudHelpers, ItemIconsAreBigFromAQuarterAboveTheArtStylesHeight) {
  auto saved = OmniData::OMNI;
  // A hub holding just the art style is enough: the rule reads the "item" height, 32, and its
  // limit is 32 * 1.25 = 40.
  auto hub = make<OmniData>();
  hub->GRAPHICS = make<GraphicStyleData>();
  hub->GRAPHICS->addHeight("item", 32);
  OmniData::OMNI = hub;
  // Below 40 the icon has the style's 32, for a wanted 30 as for 39.9. From 40 on, the limit
  // included, it takes the wanted height and counts as big.
  const std::tuple<double, double, bool> cases[] = {
      {30, 32, false}, {39.9, 32, false}, {40, 40, true}, {64, 64, true}};
  for (auto [wanted, height, big] : cases) {
    auto r = HudHelpers::getItemIconHeight(wanted);
    EXPECT_EQ(r.height, height) << wanted;
    EXPECT_EQ(r.isBig, big) << wanted;
  }
  OmniData::OMNI = saved;
}

}  // namespace
}  // namespace com::corvanta::vexil
