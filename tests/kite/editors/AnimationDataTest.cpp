/*
 * Checks an animation description and the named points, called sweet spots, that can be attached
 * to its frames. The list of spots is indexed by frame, may hold empty places and does not exist
 * until the first spot is set. Each spot can carry a metadata table, read through getters that
 * convert the stored value. The tests follow spots through setting, editing, removal, copying and
 * destruction, watching which objects are shared and which are new.
 */
#include "kite/editors/AnimationData.h"

#include <gtest/gtest.h>

#include "vellum/core/Error.h"

namespace kite::editors {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;

TEST(AnimationData, SweetSpotsByPosition) {
  auto a = make<AnimationData>();
  EXPECT_EQ(a->frameRate, 30);
  EXPECT_FALSE(a->looped || a->flipX || a->flipY);
  EXPECT_TRUE(a->frames->empty());
  EXPECT_EQ(a->sweets, nullptr);
  EXPECT_FALSE(a->hasSweetSpot(0));
  EXPECT_EQ(a->getSweetSpot(0), nullptr);

  auto hit = make<AnimSweetSpot>("hit", 1.0, 2.0);
  // Setting position 3 creates the list and fills places 0 to 2 with empty entries. A negative
  // position is ignored.
  a->setSweetSpot(3, hit);
  ASSERT_EQ(a->sweets->size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a->hasSweetSpot(i), i == 3);
  a->setSweetSpot(-1, hit);
  EXPECT_EQ(a->sweets->size(), 4u);

  // Editing keeps the object and its metadata; an empty place gets a new spot.
  hit->meta = Dynamic::map();
  hit->meta->set("width", 10);
  a->editSweetSpot(3, "swing", 5, 6);
  EXPECT_EQ(a->getSweetSpot(3), hit);
  EXPECT_EQ(hit->name, "swing");
  EXPECT_EQ(hit->x, 5);
  EXPECT_EQ(hit->getMetaI("width"), 10);
  a->editSweetSpot(1, "step", 0, 0);
  ASSERT_TRUE(a->hasSweetSpot(1));
  EXPECT_EQ(a->getSweetSpot(1)->meta, nullptr);

  // Removing moves the later ones one frame forward and destroys nothing.
  auto second = make<AnimSweetSpot>("two", 0.0, 0.0);
  a->setSweetSpot(2, second);
  auto first = a->getSweetSpot(1);
  a->removeSweetSpot(1);
  // The list was empty, step, two, hit. Taking out position 1 leaves empty, two, hit, so a
  // position remembered from before may now mean another spot.
  EXPECT_EQ(a->getSweetSpot(1), second);
  EXPECT_EQ(a->getSweetSpot(2), hit);
  EXPECT_EQ(first->name, "step");
  a->removeSweetSpot(40);
  EXPECT_FALSE(a->hasSweetSpot(40));
  EXPECT_EQ(a->getSweetSpot(40), nullptr);

  a->destroy();
  EXPECT_EQ(a->sweets, nullptr);
  // Destroying the data also destroys the spots still in its list, which clears the metadata of
  // hit even though the test holds a reference.
  EXPECT_EQ(hit->meta, nullptr);
  a->destroy();
}

TEST(AnimSweetSpot, DefaultsMetadataAndText) {
  auto s = make<AnimSweetSpot>();
  EXPECT_EQ(s->name, "");
  EXPECT_EQ(s->x, -2);
  EXPECT_EQ(s->y, -1);
  EXPECT_EQ(s->meta, nullptr);
  EXPECT_EQ(s->getMetaI("width"), 0);
  // Without a table the text is empty, whereas a null stored in a table gives no text at all, as
  // the last column of the cases below shows.
  EXPECT_EQ(s->getMetaStr("width"), "");
  EXPECT_EQ(s->toString(), "{name:, (-2,-1)}");

  auto hit = make<AnimSweetSpot>("hit", 12.0, -3.5);
  EXPECT_EQ(hit->toString(), "{name:hit, (12,-3.5)}");
  hit->meta = Dynamic::map();
  EXPECT_EQ(hit->toString(), "{name:hit, (12,-3.5), meta:[]}");
  hit->meta->set("width", 10);
  EXPECT_EQ(hit->toString(), "{name:hit, (12,-3.5), meta:[width:10]}");

  struct Case {
    Dynamic value;
    double f;
    int32_t i;
    std::optional<std::string> text;
  };
  // Integers are cut towards zero, so -2.9 gives -2. Text is read as far as it makes a number: "
  // 12.5e1px" is 125 as a float, but 12 as an integer because reading stops at the point.
  // Fractions print with 15 significant digits.
  const Case cases[] = {
      {10, 10, 10, "10"},          {-7, -7, -7, "-7"},         {2.9, 2.9, 2, "2.9"},
      {-2.9, -2.9, -2, "-2.9"},    {true, 1, 1, "true"},       {false, 0, 0, "false"},
      {" 12.5e1px", 125, 12, " 12.5e1px"}, {"px", 0, 0, "px"}, {nullptr, 0, 0, std::nullopt},
      {2.0 / 3, 2.0 / 3, 0, "0.666666666666667"},
  };
  for (const Case& c : cases) {
    hit->meta->set("v", c.value);
    SCOPED_TRACE(c.value.toString());
    EXPECT_DOUBLE_EQ(hit->getMetaF("v"), c.f);
    EXPECT_EQ(hit->getMetaI("v"), c.i);
    EXPECT_EQ(hit->getMetaStr("v"), c.text);
  }
}

TEST(AnimSweetSpot, CopiesPlainValuesOnly) {
  auto s = make<AnimSweetSpot>("hit", 1.0, 2.0, Dynamic::map());
  s->meta->set("width", 12);
  auto c = s->copy();
  EXPECT_EQ(c->toString(), s->toString());
  // Adding a key to the copy must not show up in the source, so the table itself has to be
  // duplicated, not just referenced.
  c->meta->set("height", 3);
  EXPECT_FALSE(s->meta->exists("height"));
  EXPECT_EQ(make<AnimSweetSpot>("bare", 0.0, 0.0)->copy()->meta, nullptr);

  s->meta->set("list", Dynamic(Dynamic::array({1, 2})));
  try {
    // A nested list makes the whole copy fail with an error naming the value, rather than being
    // shared between both spots.
    s->copy();
    FAIL() << "copied a list";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "can't deep-copy value([1,2])");
  }
}

}  // namespace
}  // namespace kite::editors
