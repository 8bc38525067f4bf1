/*
 * Pins the results of the general UU helpers: loose readings of text as numbers, name and value
 * lists, deep copies, angles, scaled lengths, colours and bitmap work. Tests on plain values call
 * the static helpers directly, while those that draw sprites or change KtG::height use a fixture
 * that puts the height back. CopyProbe is registered for reflection so that the deep copy has a
 * class with fields to walk. Many expected values follow from truncation toward zero and from
 * clamping, so a change of rounding in a helper fails here.
 */
#include "vexil/util/UU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVector.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/NameValue.h"

namespace com::corvanta::vexil {

// A reflected record for the deep copy: plain, text and dynamic fields, and a computed
// property the copy must leave alone.
class CopyProbe : public vellum::core::Object {
  VELLUM_CLASS(CopyProbe)
 public:
  double amount = 0;
  std::optional<std::string> label;
  // Can hold a map that leads back to the probe itself, which is how the cycle test closes its
  // loop.
  vellum::core::Dynamic payload;
  // Follows from amount, so a copy reports the right value as soon as amount has been copied.
  double get_twice() const { return amount * 2; }
};

// Only a getter is registered for twice, so there is nothing to write it through. A new data
// member needs its own entry here before reflection can see it.
VELLUM_DEFINE_CLASS(CopyProbe, "test.vexil.CopyProbe", vellum::core::Object) {
  c.field("amount", &CopyProbe::amount)
      .field("label", &CopyProbe::label)
      .field("payload", &CopyProbe::payload)
      .accessor("twice", &CopyProbe::get_twice)
      .constructor();
}

namespace {

using kite::KtG;
using kite::KtSprite;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::math::KtVector;
using kite::util::KtColor;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// NaN is unequal even to itself, so tests that expect it ask std::isnan; an EXPECT_EQ against this
// constant would fail.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Sprites draw into the bitmap cache; the game height is put back after each test.
class UUTest : public kite::test::CacheTest {
 protected:
  // The height is read after the base set-up, so the value saved is the one in force when the test
  // body starts.
  void SetUp() override {
    CacheTest::SetUp();
    _height = KtG::height;
  }
  // Runs in the reverse order of SetUp: the height goes back before the base fixture is taken
  // down.
  void TearDown() override {
    KtG::height = _height;
    CacheTest::TearDown();
  }

 private:
  int32_t _height = 0;
};

TEST(UUValues, IntifyFloatifyBoolify) {
  struct IntCase {
    Dynamic value;
    int32_t expected;
  };
  // Text is read from its start: blanks are skipped, 0x switches to hexadecimal, and reading stops
  // at the first character that does not fit, so " -12abc" gives -12. 0xFFFFFFFF fills all 32 bits
  // and comes out as -1. Doubles lose their fraction toward zero, so -2.7 gives -2 and not -3.
  // NaN, null, arrays and even true give 0.
  const std::vector<IntCase> ints{{"0x1F", 31},
                                  {" -12abc", -12},
                                  {"abc", 0},
                                  {"0xFFFFFFFF", -1},
                                  {3.99, 3},
                                  {-2.7, -2},
                                  {NaN, 0},
                                  {7, 7},
                                  {true, 0},
                                  {nullptr, 0},
                                  {Dynamic(Dynamic::array({1})), 0}};
  for (const auto& c : ints) EXPECT_EQ(UU::intify(c.value), c.expected) << c.value.toString();

  // Text with no number at its start gives NaN here, where intify gives 0 for "abc". A boolean or
  // null still gives 0, so a caller may meet either result for a value that is no number.
  EXPECT_EQ(UU::floatify("2.5kg"), 2.5);
  EXPECT_EQ(UU::floatify(" 1e2"), 100);
  EXPECT_TRUE(std::isnan(UU::floatify("")));
  EXPECT_TRUE(std::isnan(UU::floatify("inf"))) << "plain decimals only";
  EXPECT_EQ(UU::floatify(true), 0);
  EXPECT_EQ(UU::floatify(4), 4);
  EXPECT_EQ(UU::floatify(0.25), 0.25);
  EXPECT_EQ(UU::floatify(nullptr), 0);

  // Capitals are accepted, but the text is not trimmed: one leading blank is enough to turn true
  // into false.
  EXPECT_TRUE(UU::boolify("TRUE"));
  EXPECT_TRUE(UU::boolify("1"));
  EXPECT_FALSE(UU::boolify(" true"));
  EXPECT_FALSE(UU::boolify("yes"));
  EXPECT_FALSE(UU::boolify(std::nullopt));
}

TEST(UUValues, PointifyReadsTwoNumbers) {
  struct Case {
    std::optional<std::string> text;
    bool some;
    double x, y;
  };
  // Two parts are enough for a point, even when they are not numbers: "x=3" gives NaN and 3, and
  // "a: 1.5, b" gives NaN twice. A caller that needs real coordinates must therefore test them as
  // well as the optional. One part or three give no point, and a small x separates the numbers
  // while a capital one does not.
  const std::vector<Case> cases{{"(10, 20)", true, 10, 20}, {"640x480", true, 640, 480},
                                {"x=3", true, NaN, 3},      {"a: 1.5, b", true, NaN, NaN},
                                {"1,2,3", false, 0, 0},     {"5", false, 0, 0},
                                {"640X480", false, 0, 0},   {std::nullopt, false, 0, 0}};
  for (const auto& c : cases) {
    auto p = UU::pointify(c.text);
    std::string name = c.text.value_or("(absent)");
    ASSERT_EQ(p.has_value(), c.some) << name;
    if (!p) continue;
    if (std::isnan(c.x))
      EXPECT_TRUE(std::isnan(p->x)) << name;
    else
      EXPECT_EQ(p->x, c.x) << name;
    if (std::isnan(c.y))
      EXPECT_TRUE(std::isnan(p->y)) << name;
    else
      EXPECT_EQ(p->y, c.y) << name;
  }
}

TEST(UUValues, NameValueListsAndAttributes) {
  // Commas separate the entries and colons the parts, of which the first two are kept: "c:2:3"
  // becomes c with 2, and the 3 is dropped. An entry without a colon gets an empty value.
  auto pairs = UU::makeNameValueArray("a:1,b,c:2:3");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0]->name, "a");
  EXPECT_EQ(pairs[0]->value, "1");
  EXPECT_EQ(pairs[1]->name, "b");
  EXPECT_EQ(pairs[1]->value, "");
  EXPECT_EQ(pairs[2]->name, "c");
  EXPECT_EQ(pairs[2]->value, "2");
  // Empty text still makes one entry, with an empty name and value, so the size of the result
  // cannot be used to detect empty input.
  auto empty = UU::makeNameValueArray("");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0]->name, "");
  EXPECT_EQ(empty[0]->value, "");
  EXPECT_EQ(UU::makeNameValueArray(" x : 1 ,,")[0]->name, " x ") << "nothing trimmed";
  // The two commas make three entries, the last two of them empty; empty entries are not skipped.
  EXPECT_EQ(UU::makeNameValueArray(" x : 1 ,,").size(), 3u);

  auto xml = vellum::xml::XmlElement::parse(R"(<goal count="3" empty=""/>)", "test").firstElement();
  EXPECT_EQ(UU::fastAtt(xml, "count"), "3");
  EXPECT_EQ(UU::fastAtt(xml, "empty"), "");
  // A missing attribute gives nullopt and one that is present but empty gives "", so callers can
  // tell the two apart.
  EXPECT_EQ(UU::fastAtt(xml, "level"), std::nullopt);
}

TEST(UUValues, SearchAndShallowLists) {
  auto obj = make<NameValue>("a", "b");
  DynamicArray list{1, "two", nullptr, obj, 2.5};
  // The list holds the integer 1 and is asked for the double 1.0, so the number type does not
  // matter.
  EXPECT_EQ(UU::indexOf(list, 1.0), 0) << "numbers by value";
  EXPECT_EQ(UU::indexOf(list, std::string("two")), 1) << "texts by content";
  EXPECT_EQ(UU::indexOf(list, nullptr), 2);
  EXPECT_EQ(UU::indexOf(list, obj), 3);
  EXPECT_EQ(UU::indexOf(list, make<NameValue>("a", "b")), -1) << "objects by identity";
  EXPECT_EQ(UU::indexOf(list, 3), -1);

  auto flags = std::make_shared<DynamicArray>(DynamicArray{true, false});
  // Growing from 2 to 5 fills the new places with null, not with false.
  UU::sizeArray(flags, 5);
  ASSERT_EQ(flags->size(), 5u);
  EXPECT_TRUE((*flags)[4].isNull());
  // None of these three calls has an effect. A size below the present one, negative or not, leaves
  // the list at 5 instead of cutting it, and a null list is accepted.
  UU::sizeArray(flags, 1);
  UU::sizeArray(flags, -1);
  UU::sizeArray(std::shared_ptr<DynamicArray>(), 3);
  EXPECT_EQ(flags->size(), 5u);

  auto copy = UU::sCopyArr(list);
  EXPECT_EQ(copy, list);
  EXPECT_EQ(copy[3].asObject(), obj) << "elements are shared";
}

TEST(UUDeepCopy, PointsAndRectanglesBecomeNewUnpooledOnes) {
  auto vector = make<KtVector>(3, 4);
  auto copied = UU::deepCopy(vector).as<Ref<KtPoint>>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->getClass().name(), "kite.math.KtPoint") << "a plain point, not a vector";
  EXPECT_EQ(copied->x, 3);
  EXPECT_EQ(copied->y, 4);
  // A weak copy could be handed back to the pool by the next call that takes it, while its holder
  // still uses it.
  EXPECT_FALSE(copied->_weak);

  // Copying uses up a weak source, so the caller must not go on using it afterwards. The copy is a
  // separate object and keeps its own numbers.
  auto weak = KtPoint::weak(5, 6);
  auto fromWeak = UU::deepCopy(weak).as<Ref<KtPoint>>();
  EXPECT_EQ(fromWeak->x, 5);
  EXPECT_TRUE(weak->_inPool) << "a weak source goes back to its pool";
  EXPECT_NE(fromWeak, weak);

  auto rect = KtRect::weak(1, 2, 3, 4);
  auto r = UU::deepCopy(rect).as<Ref<KtRect>>();
  kite::test::expectRect(r, 1, 2, 3, 4);
  EXPECT_TRUE(rect->_inPool);
  // A copy still in the pool could be given to another user, who would overwrite its numbers.
  EXPECT_FALSE(r->_inPool);
}

TEST(UUDeepCopy, StructuresShareNothingButTexts) {
  auto shared = make<CopyProbe>();
  shared->amount = 1.5;
  shared->label = "inner";
  // The same probe sits in the list twice, the list goes into a map and the map into the payload
  // of another probe. The copy thus has to pass through object, map and array before it meets the
  // inner probes.
  auto list = Dynamic::array({shared, shared, "t", 3});
  auto map = Dynamic::map();
  map->set("list", list);
  map->set("n", nullptr);
  auto outer = make<CopyProbe>();
  outer->amount = 2;
  outer->payload = map;

  auto copy = UU::deepCopy(outer).as<Ref<CopyProbe>>();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, outer);
  EXPECT_EQ(copy->amount, 2);
  // An unset label stays absent and does not turn into an empty text.
  EXPECT_EQ(copy->label, std::nullopt);
  auto copiedMap = copy->payload.asMap();
  ASSERT_TRUE(copiedMap);
  EXPECT_NE(copiedMap, map);
  // The key "n" survives although its value is null.
  EXPECT_EQ(copiedMap->keys(), (std::vector<std::string>{"list", "n"}));
  auto copiedList = copiedMap->get("list").asArray();
  ASSERT_EQ(copiedList->size(), 4u);
  EXPECT_NE(copiedList, list);
  auto a = (*copiedList)[0].as<Ref<CopyProbe>>();
  auto b = (*copiedList)[1].as<Ref<CopyProbe>>();
  EXPECT_NE(a, b) << "one object held twice becomes two copies";
  EXPECT_NE(a, shared);
  EXPECT_EQ(a->amount, 1.5);
  EXPECT_EQ(b->label, "inner");
  EXPECT_EQ((*copiedList)[2], Dynamic("t"));

  for (const Dynamic& plain : {Dynamic(), Dynamic(true), Dynamic(7), Dynamic(0.5), Dynamic("s")})
    EXPECT_EQ(UU::deepCopy(plain), plain);
}

TEST(UUDeepCopy, ACycleRaisesInsteadOfRecursingForEver) {
  auto list = Dynamic::array({1});
  list->push_back(list);
  EXPECT_THROW(UU::deepCopy(list), vellum::core::Error);
  list->clear();  // break the cycle so the test does not leak it

  auto probe = make<CopyProbe>();
  auto map = Dynamic::map();
  map->set("back", probe);
  probe->payload = map;
  // This cycle runs through a reflected field, from probe to map and back to the probe. The
  // message is checked too, so that some other error cannot pass for the detected cycle.
  try {
    UU::deepCopy(probe);
    FAIL() << "expected an error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
  }
  probe->payload = nullptr;
}

TEST(UUGeometry, VectorToRotation) {
  const double pi = std::numbers::pi;
  struct Case {
    double x, y, expected;
  };
  // The angles are not brought into a single turn: (1, 1) gives 2π + π/4, while (1, -1) gives
  // -π/4. Code that compares two results has to reduce them by whole turns first. Length does not
  // matter, as (-1, 0) and (-5, 0) both give π.
  for (Case c :
       {Case{1, -1, -pi / 4}, Case{-1, 0, pi}, Case{-5, 0, pi}, Case{1, 1, 2 * pi + pi / 4},
        Case{1, 0, 2 * pi}, Case{0, 1, 2.5 * pi}, Case{0, -1, 1.5 * pi}}) {
    EXPECT_DOUBLE_EQ(UU::vectorToRotation(make<KtVector>(c.x, c.y)), c.expected)
        << c.x << "," << c.y;
  }
  // A zero vector has no direction, and the answer is NaN instead of an angle such as 0.
  EXPECT_TRUE(std::isnan(UU::vectorToRotation(make<KtVector>(0, 0))));
}

TEST_F(UUTest, LengthsScaleWithTheGameHeight) {
  // pt600 multiplies by height / 600 and pt1200 by height / 1200, so at 1080 a length of 10
  // becomes 10 × 1.8 = 18 or 10 × 0.9 = 9. The height is read at each call, which means that
  // lengths worked out before a change of height do not follow it.
  KtG::height = 600;
  EXPECT_EQ(UU::pt600(37), 37);
  EXPECT_EQ(UU::pt1200(37), 18.5);
  EXPECT_EQ(UU::getPt(37), 18.5);
  KtG::height = 1080;
  EXPECT_EQ(UU::pt600(10), 18);
  EXPECT_EQ(UU::pt1200(10), 9);
  EXPECT_EQ(UU::pt600(1), 1.8) << "not rounded";
  // pt applies no scale: the coordinates come out as given although the height is 1080 here.
  auto p = UU::pt(1.5, -2);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2);
}

TEST_F(UUTest, RoundThingTruncatesTowardZeroAndWalksUIGroups) {
  auto s = make<KtSprite>(10.9, -3.7);
  UU::roundThing(s);
  EXPECT_EQ(s->x, 10);
  EXPECT_EQ(s->y, -3);
  UU::roundThing(nullptr);

  auto group = make<kite::addons::ui::KtUIGroup>(0.5, 0.25);
  auto member = make<KtSprite>(2.25, 3.5);
  group->add(member);  // at (2.75, 3.75)
  auto inner = make<kite::addons::ui::KtUIGroup>(-1.5, 0);
  group->add(inner);  // at (-1, 0.25)
  auto deep = make<KtSprite>(0.9, 0.9);
  inner->add(deep);  // at (-0.1, 1.15)
  UU::roundThing(group);
  EXPECT_EQ(group->x, 0);
  EXPECT_EQ(group->y, 0);
  // The group carries its members by (-0.5, -0.25) first, then each member is truncated; the
  // inner group carries `deep` again, from -0.6 to -0.1, before `deep` is truncated itself.
  EXPECT_EQ(member->x, 2);
  EXPECT_EQ(member->y, 3);
  EXPECT_EQ(inner->x, -1);
  EXPECT_EQ(inner->y, 0);
  // -0.1 truncates to 0, where rounding down would give -1. In y the outer group has already
  // carried deep from 1.15 to 0.9, so it ends at 0 and not at the 1 that its starting position
  // suggests.
  EXPECT_EQ(deep->x, 0);
  EXPECT_EQ(deep->y, 0);
}

TEST_F(UUTest, ClearSpriteAndStampCentered) {
  auto s = make<KtSprite>();
  s->makeGraphic(15, 15, 0xFF00FF00);
  // Fractional sizes show that the new bitmap takes the whole part only: 15.9 gives 15 and not 16.
  s->width = 15.9;
  s->height = 15.2;
  auto shared = s->graphic;
  UU::clearSprite(s);
  ASSERT_TRUE(s->graphic);
  EXPECT_NE(s->graphic, shared) << "unique: a bitmap of its own";
  EXPECT_EQ(s->graphic->bitmap->width(), 15);
  EXPECT_EQ(s->graphic->bitmap->height(), 15);
  EXPECT_EQ(s->graphic->bitmap->getPixel32(7, 7), 0x00000000u);

  auto brush = make<KtSprite>();
  brush->makeGraphic(10, 10, 0xFFFF0000);
  UU::stampCentered(s, brush);  // (15 - 10) × 0.5 = 2.5 → 2
  auto& bmp = *s->graphic->bitmap;
  // Placed at 2, the ten pixels of the brush cover 2 to 11 both ways, so 1 and 12 are the nearest
  // pixels that must stay clear.
  EXPECT_EQ(bmp.getPixel32(1, 1), 0x00000000u);
  EXPECT_EQ(bmp.getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(11, 11), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(12, 12), 0x00000000u);

  // A source wider than the target lands at a negative position: -2 for 15 into 10.
  auto small = make<KtSprite>();
  small->makeGraphic(10, 10, 0x00000000, true);
  auto wide = make<KtSprite>();
  wide->makeGraphic(15, 1, 0xFF0000FF);
  // Each column gets its own blue value, x + 1, so the colour found in the target tells which
  // source column landed there.
  for (int32_t x = 0; x < 15; ++x)
    wide->graphic->bitmap->setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
  // The pixels were written straight into the bitmap, so the frame is redrawn by force before the
  // sprite is used as a stamp.
  wide->drawFrame(true);
  UU::stampCentered(small, wide);  // y = (10 - 1) × 0.5 = 4.5 → 4
  EXPECT_EQ(small->graphic->bitmap->getPixel32(0, 4), 0xFF000003u) << "source column 2 at x 0";
}

TEST(UUColors, MultAndAddPerChannel) {
  struct Case {
    uint32_t color;
    std::vector<double> values;
    bool add;
    uint32_t expected;
  };
  // Values apply to red, green and blue in that order, and alpha passes through unchanged. In the
  // first case red is 255 × 0.5 = 127 (0x7F) and green 128 × 2 = 256, cut to 255. When adding, 16
  // - 20 stops at 0 and 48 + 300 at 255. A missing or NaN amount adds nothing, whereas a missing
  // or NaN factor turns the channel to 0.
  const std::vector<Case> cases{
      {0x80FF8040, {0.5, 2, 1}, false, 0x807FFF40},     // 127.5 truncated, 256 clamped
      {0x80FF8040, {}, false, 0x80000000},              // missing factors read as 0
      {0x80FF8040, {NaN, 1, 1e12}, false, 0x800080FF},  // NaN → 0; a huge factor clamps
      {0xFF102030, {-20, 0, 300}, true, 0xFF0020FF},
      {0xFF102030, {2.9, -2.9}, true, 0xFF121E30},  // amounts truncated toward zero
      {0xFF102030, {-1e12, 1e12, NaN}, true, 0xFF00FF30},
  };
  for (const auto& c : cases) {
    KtColor in(static_cast<int32_t>(c.color));
    KtColor out = c.add ? UU::colorAdd(in, c.values) : UU::colorMult(in, c.values);
    EXPECT_EQ(static_cast<uint32_t>(out.getThis()), c.expected) << std::hex << c.color;
  }
}

TEST(UUGraphics, BlurImageSpreadsIntoANewBitmap) {
  auto source = make<BitmapData>(9, 9, true, 0x00000000u);
  source->setPixel32(4, 4, 0xFFFFFFFFu);
  auto blurred = UU::blurImage(source);
  ASSERT_NE(blurred, source);
  EXPECT_EQ(blurred->width(), 9);
  EXPECT_EQ(blurred->height(), 9);
  EXPECT_EQ(source->getPixel32(3, 4), 0u) << "the source is not changed";
  // Only alpha is compared, and by relation instead of exact value, so the test does not depend on
  // the strength of the blur. The centre must have given up part of its 255.
  uint32_t centre = blurred->getPixel32(4, 4) >> 24;
  uint32_t near = blurred->getPixel32(3, 4) >> 24;
  EXPECT_GT(near, 0u) << "the pixel spread to its neighbours";
  EXPECT_LT(centre, 255u);
  EXPECT_EQ(blurred->getPixel32(3, 4) >> 24, blurred->getPixel32(5, 4) >> 24) << "symmetric";
}

// The white rectangles: the _hd image scaled by height / 1200 and cut by a square grid of
// fractions of the scaled width, tiled both ways and smoothed.
TEST_F(UUTest, WhiteRectanglesAreScaledTiledPanels) {
  using kite::addons::ui::KtUI9SliceSprite;
  KtUI9SliceSprite::resetStatics();
  // The generated images of the asset folders.
  auto previous = loom::Assets::getLibrary("default");
  auto files = make<loom::AssetLibrary>();
  files->roots = loom::AssetLibrary::defaultRoots();
  loom::Assets::registerLibrary("default", files);
  // Half of 1200, so the images are scaled by 0.5, which also shows in the _ScaleX0.5 ending of
  // the asset id.
  KtG::height = 600;
  struct Case {
    bool soft;
    std::vector<int32_t> grid;
    const char* image;
  };
  const Case cases[] = {{false, {8, 8, 24, 24}, "white_rectangle"},
                        {true, {12, 12, 19, 19}, "white_rectangle_soft"}};
  for (const auto& c : cases) {
    auto panel = c.soft ? UU::getWhiteRectSoft(100.5, 40) : UU::getWhiteRect(100.5, 40);
    ASSERT_TRUE(panel) << c.image;
    EXPECT_EQ(panel->_asset_id,
              std::string("assets/gfx/_hd/ui/doodads/") + c.image + ".png_ScaleX0.5");
    ASSERT_TRUE(panel->_slice9);
    EXPECT_EQ(*panel->_slice9, c.grid) << c.image;
    EXPECT_EQ(panel->_tile, KtUI9SliceSprite::TILE_BOTH);
    EXPECT_TRUE(panel->_smooth);
    EXPECT_EQ(panel->x, 0);
    // The requested width of 100.5 loses its fraction.
    EXPECT_EQ(panel->get_width(), 100);
    EXPECT_EQ(panel->get_height(), 40);
    auto pixels = panel->get_pixels();
    ASSERT_TRUE(pixels);
    // Opaque white in the middle; the soft one clear at its corner.
    EXPECT_EQ(pixels->getPixel32(50, 20), 0xFFFFFFFFu) << c.image;
    // The shift binds tighter than the comparison, so this asks whether the corner's alpha is
    // below 0x80. That must be true for the soft panel and false for the plain one.
    EXPECT_EQ(pixels->getPixel32(0, 0) >> 24 < 0x80, c.soft) << c.image;
    panel->destroy();
  }
  KtUI9SliceSprite::resetStatics();
  // The registered library outlives this test, so the earlier one is put back, or the entry is
  // removed if there was none.
  if (previous)
    loom::Assets::registerLibrary("default", previous);
  else
    loom::Assets::unregisterLibrary("default");
}

}  // namespace
}  // namespace com::corvanta::vexil
