// The sprite button: white state colours and a group label centred member by member.
#include "kite/addons/ui/KtUISpriteButton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A w × h sprite that records every position it is given.
class Member : public KtSprite {
 public:
  std::vector<std::pair<double, double>> placed;
  void init(int32_t w, int32_t h) {
    KtSprite::init(0, 0);
    makeGraphic(w, h, 0xFF808080u);
  }
  double set_x(double v) override {
    KtSprite::set_x(v);
    return v;
  }
  double set_y(double v) override {
    KtSprite::set_y(v);
    placed.emplace_back(x, y);
    return v;
  }
};

using KtUISpriteButtonTest = ButtonFixture;

TEST_F(KtUISpriteButtonTest, GroupMembersAreCentredOnAPointThenOnEachOther) {
  struct Case {
    int32_t w, h;
    std::pair<double, double> first, second;
  };
  // With a 30 × 20 member beside each.
  for (const Case& c : {Case{10, 10, {-5, -5}, {10, 5}}, Case{11, 11, {-5.5, -5.5}, {9.5, 4.5}}}) {
    SCOPED_TRACE(c.w);
    auto small = make<Member>(c.w, c.h), big = make<Member>(30, 20);
    auto group = make<kite::group::KtSpriteGroup>();
    group->add(small);
    group->add(big);
    auto filler = make<Member>(1, 1);
    group->add(filler);
    group->remove(filler);  // an empty slot, passed over
    small->placed.clear();
    big->placed.clear();
    auto b = make<KtUISpriteButton>(0.0, 0.0, group);
    b->round_labels = false;
    b->resize(80, 40);
    ASSERT_GE(small->placed.size(), 2u);
    EXPECT_EQ(small->placed[0], c.first);
    EXPECT_EQ(small->placed[1], c.second);
    EXPECT_EQ(big->placed[0], (std::pair<double, double>{-15, -10}));
    EXPECT_EQ(big->placed[1], (std::pair<double, double>{0, 0}));
    EXPECT_EQ(group->get_width(), 30);
    // Then the group is centred on the button like any label.
    EXPECT_EQ(b->_centerLabelOffset->x, 25);
    EXPECT_EQ(b->_centerLabelOffset->y, 10);
  }
}

TEST_F(KtUISpriteButtonTest, LabelsKeepTheirOwnColoursAndAreCentred) {
  auto icon = make<Member>(16, 16);
  auto b = make<KtUISpriteButton>(0.0, 0.0, icon);
  for (const auto* c : {&b->up_color, &b->over_color, &b->down_color, &b->up_toggle_color,
                        &b->over_toggle_color, &b->down_toggle_color})
    EXPECT_EQ(*c, 0xFFFFFFFFu);
  b->resize(40, 20);
  EXPECT_EQ(b->_centerLabelOffset->x, 12);
  EXPECT_EQ(b->_centerLabelOffset->y, 2);
  b->resize(60, 30);
  EXPECT_EQ(b->_centerLabelOffset->x, 22) << "a resize centres again";
  // No label, an empty group: nothing fails, nothing moves.
  auto none = make<KtUISpriteButton>();
  none->resize(40, 20);
  none->autoCenterLabel();
  EXPECT_EQ(none->label, nullptr);
  auto empty = make<KtUISpriteButton>(0.0, 0.0, make<kite::group::KtSpriteGroup>());
  empty->resize(40, 20);
  EXPECT_EQ(empty->_centerLabelOffset->x, 20);
}

}  // namespace
}  // namespace kite::addons::ui::testing
