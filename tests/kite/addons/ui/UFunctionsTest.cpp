// U's pure functions: case, text tests, colours, placing, arrays, layers, lists, overlaps, keys.
#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

using kite::KtObject;
using kite::addons::ui::U;
using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Pins down U's static helpers by giving them fixed inputs and comparing exact results, mostly
// through tables whose rows are printed when a check fails. Refusals are compared by their text:
// errorOf runs a call and returns the message of the Error it throws, or an empty string when it
// throws none, while other exceptions pass through and fail the test. Objects with a position and
// size come from box. The tests share no state, but within a test some checks depend on earlier
// ones, because several helpers change the point, object or array they are given.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

Ref<KtObject> box(double x, double y, double w, double h) {
  return make<KtObject>(x, y, w, h);
}

}  // namespace

// Every letter takes its own language's case, one character for one, as its ASCII sisters do.
TEST(UCaseTest, CaseCodesChangeEveryLettersCase) {
  // The code "fu_" raises the first letter of the words, "u" raises the whole text and "l" lowers
  // it. The code itself is matched with case, so "FU" names no change and the text comes back as
  // it was.
  EXPECT_EQ(U::strCase("hello world", "fu_"), "Hello World");
  EXPECT_EQ(U::strCase("hello world", "FU"), "hello world");
  EXPECT_EQ(U::strCase("hello world", "u"), "HELLO WORLD");
  EXPECT_EQ(U::strCase("ÄbC", "l"), "äbc");
  EXPECT_EQ(U::strCase("éa", "u"), "ÉA");
  EXPECT_EQ(U::strCase("mara vél", "u"), "MARA VÉL");
  EXPECT_EQ(U::strCase("ödön kérőfal", "fu_"), "Ödön Kérőfal");
  EXPECT_EQ(U::strCase("ŐRS", "l"), "őrs");
  // Without the underscore just the first letter of the text is raised.
  EXPECT_EQ(U::strCase("abc", "fu"), "Abc");
  // ß keeps its case: its capital is two letters, or one few fonts draw.
  EXPECT_EQ(U::toUpper("straße"), "STRAßE");
  EXPECT_EQ(U::toLower("STRAßE"), "straße");
  EXPECT_EQ(U::FU("ßa"), "ßa");
  // A digraph's first letter takes its title case, not its capital.
  EXPECT_EQ(U::FU("\u01c6emal"), "\u01c5emal");
  // Bytes of no character pass as they are.
  EXPECT_EQ(U::toUpper("a\xff" "b"), "A\xff" "B");
  EXPECT_EQ(U::FU(""), "");
  EXPECT_EQ(U::FU("a"), "A");
  EXPECT_EQ(U::FU("1st"), "1st");
  EXPECT_EQ(U::FU("éa"), "Éa");
  EXPECT_EQ(U::FU("\xff"), "\xff");
  // FUL also lowers what follows the first letter, where FU leaves the rest alone.
  EXPECT_EQ(U::FUL("hELLO wORLD"), "Hello world");
  EXPECT_EQ(U::FUL("éCOLE"), "École");
  EXPECT_EQ(U::FUL(""), "");
  // A capital follows a space, and runs of spaces and a leading space are kept as they stand.
  EXPECT_EQ(U::FU_("two  words"), "Two  Words");
  EXPECT_EQ(U::FU_(" lead"), " Lead");
}

TEST(UCaseTest, BuildConditions) {
  // The expected answers are those of a native macOS desktop target. Names match in either case,
  // and an unknown or empty name is false rather than an error.
  for (const char* yes : {"MAC", "mac", "desktop", "sys", "next", "loom_next", "native"})
    EXPECT_TRUE(U::checkBuilddef(yes)) << yes;
  for (const char* no : {"windows", "linux", "mobile", "android", "ios", "tvos", "flash", "html5",
                         "web", "bytecode", "script", "other", ""})
    EXPECT_FALSE(U::checkBuilddef(no)) << no;
}

TEST(UTextTestsTest, NumberShapes) {
  // This is a test of shape: an optional leading minus, digits and at most one point, with no
  // digit required. So "-" and "." pass, and a true answer does not promise that the text converts
  // to a number.
  for (const char* yes : {"12", "-12.5", ".5", "5.", "-", ".", "-."})
    EXPECT_TRUE(U::isStrNum(std::string(yes))) << yes;
  for (const char* no : {"1.2.3", "1e5", "+3", " 1", "", "1-"})
    EXPECT_FALSE(U::isStrNum(std::string(no))) << no;
  EXPECT_FALSE(U::isStrNum(std::nullopt));
  EXPECT_TRUE(U::isStrInt("007"));
  // Digits alone count as an integer, so a minus sign already makes the answer false.
  for (const char* no : {"-5", "5.0", "", "a1", "1a"}) EXPECT_FALSE(U::isStrInt(no)) << no;
  EXPECT_TRUE(U::isStrFloat("0.5"));
  // A float needs one point with digits on both sides and takes no sign, so "5", ".5" and "-0.5"
  // all fail.
  for (const char* no : {"5", ".5", "5.", "1.2.3", "-0.5", "1e5"})
    EXPECT_FALSE(U::isStrFloat(no)) << no;
}

TEST(UTextTestsTest, Percentages) {
  const std::pair<const char*, double> cases[] = {{"50%", 0.5}, {"0%", 0}, {"12.5%", 0.125}};
  for (const auto& [text, value] : cases) EXPECT_EQ(U::perc_to_float(text), value) << text;
  // Text that is no percentage gives NaN and not 0, which keeps it apart from a real "0%". NaN
  // equals nothing, itself included, hence isnan.
  for (const char* bad : {"50", "-5%", "5%%", "%", "5%x", ".%", "a%"})
    EXPECT_TRUE(std::isnan(U::perc_to_float(bad))) << bad;
}

TEST(UTextTestsTest, Comparisons) {
  struct Case {
    const char *a, *b, *type, *op;
    bool result;
  };
  // The type decides how both texts are read. As int, "0x10" is 16 and "abc" is 0, so "abc" equals
  // "0". As float, "x" is NaN, so even "x" == "x" is false while != is true. As bool, "yes" counts
  // as false and so equals "0". Strings and bools have no order here, so "<" is false. An unknown
  // operator, or a type in the wrong case such as "Int", gives false.
  const Case cases[] = {
      {"10", "9", "int", "<", false},       {"0x10", "16", "int", "==", true},
      {"abc", "0", "int", "==", true},      {"3", "3", "int", "<=", true},
      {"4", "3", "int", ">=", true},        {"4", "3", "int", "!==", true},
      {"4", "3", "int", "~", false},        {"a", "b", "string", "<", false},
      {"a", "a", "string", "=", true},      {"a", "b", "string", "!=", true},
      {"TRUE", "1", "bool", "=", true},     {"yes", "0", "bool", "==", true},
      {"true", "0", "bool", "<", false},    {"1", "1", "Int", "==", false},
      {"1.5", "1.50", "float", "==", true}, {"x", "x", "float", "==", false},
      {"x", "1", "float", "!=", true},      {"x", "1", "float", "<", false},
      {"1", "1", "", "==", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U::compareStringVars(c.a, c.b, c.type, c.op), c.result)
        << c.a << " " << c.op << " " << c.b << " as " << c.type;
  // Leaving out the operator compares for equality.
  EXPECT_TRUE(U::compareStringVars("a", "a", "string"));

  // test_int is stricter about spelling than compareStringVars: "!==" between unequal ints is true
  // there and false here.
  EXPECT_FALSE(U::test_int(3, "=", 3));
  EXPECT_FALSE(U::test_int(3, "!==", 4));
  EXPECT_TRUE(U::test_int(3, "==", 3));
  EXPECT_TRUE(U::test_int(3, "!=", 4));
  EXPECT_TRUE(U::test_int(-1, "<", 0));
  EXPECT_TRUE(U::test_float(2.5, ">", 2));
  EXPECT_TRUE(U::test_float(2.0, "<=", 2));
  EXPECT_FALSE(U::test_float(std::nan(""), ">=", 2));
}

TEST(UTextTestsTest, PadDigits) {
  EXPECT_EQ(U::padDigits(7, 3), "007");
  EXPECT_EQ(U::padDigits(1234, 3), "1234");
  // The padding text is added once for a missing digit, whatever its length: 5 has one digit of
  // three, so "ab" goes in twice.
  EXPECT_EQ(U::padDigits(5, 3, "ab"), "abab5");
  EXPECT_EQ(U::padDigits(0, 3), "000");
  EXPECT_EQ(U::padDigits(10, 3), "010");
  // The sign is not counted as a digit and stays in front: -5 lacks two digits, giving "-005".
  EXPECT_EQ(U::padDigits(-5, 3), "-005");
  // The magnitude 2147483648 does not fit in an int32_t, so negating the number in its own type
  // would overflow.
  EXPECT_EQ(U::padDigits(INT32_MIN, 1), "-2147483648");
}

TEST(UColourTest, HexAndMixing) {
  EXPECT_EQ(U::hex2dec("ff"), 255);
  EXPECT_EQ(U::hex2dec("FF00"), 65280);
  EXPECT_EQ(U::hex2dec(""), 0);
  // Eight digits fill the 32 bits, so the signed result is -1.
  EXPECT_EQ(U::hex2dec("FFFFFFFF"), -1);
  EXPECT_EQ(U::hex2dec("1FFFFFFFF"), -1);  // digits beyond the eighth add nothing
  EXPECT_EQ(errorOf([] { U::hex2dec("0x1F"); }), "U.hexChar2dec() illegal char(x)");
  // The message names the space and not the g before it, which shows that digits are read from the
  // right.
  EXPECT_EQ(errorOf([] { U::hex2dec("g 1"); }), "U.hexChar2dec() illegal char( )");
  EXPECT_EQ(errorOf([] { U::hexChar2dec("g"); }), "U.hexChar2dec() illegal char(g)");
  EXPECT_EQ(errorOf([] { U::hexChar2dec("ab"); }), "U.hexChar2dec() illegal char(ab)");
  EXPECT_EQ(U::hexChar2dec("a"), 10);
  EXPECT_EQ(U::hexChar2dec("F"), 15);

  // The top byte is dropped, leaving red, green and blue in that order.
  EXPECT_EQ(U::hex2rgb(static_cast<int32_t>(0xFF010203u)), (std::array<int32_t, 3>{1, 2, 3}));
  // Channels are not clamped to 255: 256 shifted left by 16 spills into the top byte as 1 << 24.
  EXPECT_EQ(U::rgb2hex(256, 0, 0), 1 << 24);
  EXPECT_EQ(U::rgb2hex(1, 2, 3), 0x010203);
  EXPECT_EQ(U::rgb2hex(0x7FFFFFFF, 0, 0), static_cast<int32_t>(0xFFFF0000u));  // wraps, no UB

  // Channels are cut down and not rounded: 255 × 0.5 = 127.5 becomes 127, which is 0x7F.
  EXPECT_EQ(U::interpolate(0x000000, 0xFFFFFF, 0.5), 0x7F7F7F);
  // A fraction outside 0 to 1 is held to the nearer end, so 2 gives the second colour and -1 the
  // first.
  EXPECT_EQ(U::interpolate(0x000000, 0xFFFFFF, 2), 0xFFFFFF);
  EXPECT_EQ(U::interpolate(0x000000, 0xFFFFFF, -1), 0);
  // Fraction 0 gives the first colour without its top byte.
  EXPECT_EQ(U::interpolate(static_cast<int32_t>(0xFF102030u), 0x302010, 0), 0x102030);
}

TEST(UPlacingTest, CenterBoundsAndResize) {
  auto a = box(10, 20, 100, 50);
  auto b = box(0, 0, 10, 10);
  // The second object moves and the first stays. Its middle is at 10 + 50 = 60 across and 20 + 25
  // = 45 down; taking off half of b's size, 5, gives 55 and 40.
  U::center(a, b);
  EXPECT_EQ(b->x, 55);
  EXPECT_EQ(b->y, 40);
  auto c = box(1, 2, 10, 10);
  // The two flags choose the axes, so with the first one false x keeps its 1.
  U::center(a, c, false, true);
  EXPECT_EQ(c->x, 1);
  EXPECT_EQ(c->y, 40);

  auto bounds = Dynamic::map();
  bounds->set("max_height", 50);
  vellum::geom::Point tall(10, 80), wide(80, 10);
  // The limit acts on one side alone: height falls from 80 to 50 and the width is not scaled with
  // it.
  EXPECT_EQ(U::conformToBounds(tall, bounds), vellum::geom::Point(10, 50));
  EXPECT_EQ(U::conformToBounds(wide, bounds), vellum::geom::Point(80, 10));
  auto crossed = Dynamic::map();
  crossed->set("min_width", 100);
  crossed->set("max_width", 40);
  crossed->set("min_height", "no number");
  vellum::geom::Point p(10, 5);
  // The maximum is applied after the minimum and wins when they cross: width 10 rises to 100, then
  // falls to 40. A bound that is no number is ignored, so the height stays 5.
  EXPECT_EQ(U::conformToBounds(p, crossed), vellum::geom::Point(40, 5));
  // Null bounds change nothing. The width is still 40 because the call above changed p itself, so
  // the order of these two checks matters.
  EXPECT_EQ(U::conformToBounds(p, Dynamic()), vellum::geom::Point(40, 5));

  struct Case {
    double ratio;
    int32_t axis;
    double w, h, ew, eh;
  };
  // Axis 1 derives the height from the width, 100 ÷ 2 = 50. A ratio of 0 or -1 leaves the
  // proportions free, but sides below 1 are still raised to 1. A size already close to the ratio
  // is kept: 100 ÷ 50.001 is about 1.99996, so 50.001 is not corrected to 50.
  const Case cases[] = {
      {2, 1, 100, 100, 100, 50},  {2, 1, 100, 50, 100, 50},         {0, 1, 0.5, 10, 1, 10},
      {2, 0, 100, 100, 200, 100},  // horizontal: height × ratio keeps width ÷ height = 2
      {-1, 0, 7.5, -3, 7.5, 1},   {2, 1, 100, 50.001, 100, 50.001},
  };
  for (const auto& c : cases) {
    auto r = U::applyResize(c.ratio, c.axis, c.w, c.h);
    EXPECT_EQ(r->x, c.ew) << c.ratio << " " << c.axis << " " << c.w << "x" << c.h;
    EXPECT_EQ(r->y, c.eh) << c.ratio << " " << c.axis << " " << c.w << "x" << c.h;
  }
  auto given = make<KtPoint>(0, 0);
  // A point passed in is the one returned, so the caller keeps a single object.
  EXPECT_EQ(U::applyResize(0, 1, 3, 4, given), given);

  // Both ends are included and x runs fastest, so 0 to 1 on both axes gives four points, row by
  // row.
  auto locs = U::getLocList(0, 0, 1, 1);
  ASSERT_EQ(locs.size(), 4u);
  const double expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(locs[i]->x, expected[i][0]);
    EXPECT_EQ(locs[i]->y, expected[i][1]);
    // Goes back to the pool after the reads, since a pooled point may be handed out again with
    // other values.
    locs[i]->put();
  }
  // A start past its end, here 2 to 1, gives an empty list and no error.
  EXPECT_TRUE(U::getLocList(2, 0, 1, 5).empty());
}

TEST(UArraysTest, ClearingDestroysMembersToAnyDepth) {
  auto s1 = make<kite::KtSprite>();
  auto s2 = make<kite::KtSprite>();
  auto s3 = make<kite::KtSprite>();
  // The nested array is held by reference, so clearing the outer one empties this one too. The
  // plain 5 beside it has nothing to destroy and is just removed.
  auto inner = Dynamic::array({s2, s3});
  auto outer = Dynamic::array({s1, inner, 5});
  U::clearArray(outer);
  EXPECT_TRUE(outer->empty());
  EXPECT_TRUE(inner->empty());
  for (const auto& s : {s1, s2, s3}) EXPECT_FALSE(s->exists) << "destroyed";

  auto s4 = make<kite::KtSprite>();
  auto soft = Dynamic::array({s4});
  // The soft form empties the array and leaves its members alive for other holders.
  U::clearArraySoft(soft);
  EXPECT_TRUE(soft->empty());
  EXPECT_TRUE(s4->exists);
  U::clearArray(nullptr);
  U::clearArraySoft(nullptr);

  // An array that holds itself is emptied once, without looping.
  auto self = Dynamic::array({1});
  self->push_back(self);
  U::clearArray(self);
  EXPECT_TRUE(self->empty());

  auto copy = U::copy_shallow_arr(inner);
  // Both arrays are empty by now, so this compares identity: the copy must be a new array.
  EXPECT_NE(copy, inner);
  EXPECT_EQ(U::copy_shallow_arr(nullptr), nullptr);
  EXPECT_EQ(U::copy_shallow_arr_i(std::nullopt), std::nullopt);
  auto nested = U::copy_arr_arr_i(std::vector<std::vector<int32_t>>{{1, 2}, {3}});
  EXPECT_EQ(nested->at(1), std::vector<int32_t>{3});
}

TEST(ULayersTest, BitmapLayers) {
  auto bmp = make<vellum::display::BitmapData>(3, 2, false, 0xFF000000u);
  bmp->setPixel32(0, 0, 0xFFFF0000u);
  bmp->setPixel32(2, 1, 0xFFFF0000u);
  // Cells run row by row, so pixel (2, 1) lands at index 1 × 3 + 2 = 5.
  EXPECT_EQ(U::bmpToArrayIntLayer(0xFF0000, *bmp), (std::vector<int32_t>{1, 0, 0, 0, 0, 1}));
  // Pixels are compared without their alpha, so a colour passed with alpha bits set matches none
  // of them.
  EXPECT_EQ(U::bmpToArrayIntLayer(0xFFFF0000u, *bmp), (std::vector<int32_t>(6, 0)));
  EXPECT_EQ(U::bmpToCSVLayer(0xFF0000, *bmp), "1, 0, 0\n0, 0, 1");
  auto empty = make<vellum::display::BitmapData>(0, 0);
  EXPECT_TRUE(U::bmpToArrayIntLayer(0, *empty).empty());
  EXPECT_EQ(U::bmpToCSVLayer(0, *empty), "");
}

TEST(ULayersTest, BitStrings) {
  // Without a line break the text has no dimensions, although it holds four cells.
  EXPECT_EQ(U::bitStringDimensions("0110"), vellum::geom::Point(0, 0));
  EXPECT_EQ(U::bitStringDimensions("0110\n1001"), vellum::geom::Point(4, 2));
  // Rows of unequal length give width 0, while the height still counts both rows.
  EXPECT_EQ(U::bitStringDimensions("1\n01"), vellum::geom::Point(0, 2));
  EXPECT_EQ(U::splitBitString("10\n01"), (std::vector<int32_t>{1, 0, 0, 1}));
  EXPECT_EQ(U::splitBitString("10\r\n01"), (std::vector<int32_t>{1, 0, 0, 0, 1}));
  EXPECT_EQ(U::splitBitString("29"), (std::vector<int32_t>{2, 9}));
}

TEST(ULayersTest, NumberLists) {
  // Ranges include both ends. A missing start reads as 0, so "-2" means 0 to 2 and not minus two.
  // A backward range or one with three parts adds nothing, and an empty or unreadable item becomes
  // 0.
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"1,3-5", {1, 3, 4, 5}}, {"5-3", {}},         {"-2", {0, 1, 2}}, {"1-2-3", {}}, {"x", {0}},
      {"0x10,2", {16, 2}},     {"1,,2", {1, 0, 2}},
  };
  for (const auto& [text, numbers] : cases) EXPECT_EQ(U::intStr_to_arr(text), numbers) << text;
  EXPECT_EQ(U::intStr_to_arrStr("2,4-5"), (std::vector<std::string>{"2", "4", "5"}));
  // The text form marks an unreadable item with the word "null", where the integer form gives 0.
  EXPECT_EQ(U::intStr_to_arrStr("x"), std::vector<std::string>{"null"});

  // A range that stands for too many numbers is refused, naming the text.
  EXPECT_EQ(U::intStr_to_arr("0-65535").size(), 65536u);
  // One number past the limit: 0 to 65535 is exactly 65536 numbers, and 0 to 65536 is 65537.
  EXPECT_EQ(errorOf([] { U::intStr_to_arr("0-65536"); }),
            "U.intStr_to_arr: the number list \"0-65536\" holds more than 65536 numbers");
  // This range stands for 2147483648 numbers, a count that itself overflows an int32_t.
  EXPECT_NE(errorOf([] { U::intStr_to_arrStr("0-2147483647"); }).find("\"0-2147483647\""),
            std::string::npos);
  // The limit covers the whole list: either range alone has 40001 numbers and fits, but together
  // they make 80002.
  EXPECT_NE(errorOf([] { U::intStr_to_arr("0-40000,0-40000"); }), "");
}

TEST(UOverlapTest, DirectionsCirclesAndBoxes) {
  // y grows downwards, so -1 is north. An x outside -1 to 1 gives "NONE", while a good x with y
  // out of range gives an empty string.
  const std::tuple<int32_t, int32_t, const char*> dirs[] = {
      {0, -1, "N"}, {0, 0, "NONE"}, {0, 1, "S"},  {1, -1, "NE"}, {1, 0, "E"},
      {1, 1, "SE"}, {-1, -1, "NW"}, {-1, 0, "W"}, {-1, 1, "SW"}, {2, 0, "NONE"},
      {0, 2, ""},   {5, 9, "NONE"}, {1, -3, ""},
  };
  for (const auto& [x, y, name] : dirs) EXPECT_EQ(U::dirStr(x, y), name) << x << "," << y;

  // The signs are those of the first position minus the second: 10 - 4 gives 1 and 0 - 6 gives -1.
  auto d = U::obj_direction(box(10, 0, 1, 1), box(4, 6, 1, 1));
  EXPECT_EQ(d->x, 1);
  EXPECT_EQ(d->y, -1);
  d->put();
  auto same = U::obj_direction(box(3, 3, 1, 1), box(3, 3, 1, 1));
  EXPECT_EQ(same->x, 0);
  EXPECT_EQ(same->y, 0);
  same->put();

  EXPECT_TRUE(U::circle_test(5, 5, 0, 5, 5, 0));
  // Squared distance 1.96 is within 1 + 1 = 2; at 1.5 it is 2.25 and the circles no longer meet.
  EXPECT_TRUE(U::circle_test(0, 0, 1, 1.4, 0, 1));
  EXPECT_FALSE(U::circle_test(0, 0, 1, 1.5, 0, 1));  // radii squared then summed
  EXPECT_TRUE(U::point_circle_test(3, 4, 0, 0, 5));
  EXPECT_FALSE(U::point_circle_test(3, 4.01, 0, 0, 5));

  auto a = box(0, 0, 10, 10);
  // Boxes that merely share an edge count as overlapping.
  EXPECT_TRUE(U::aabb_test(a, box(10, 0, 10, 10)));
  EXPECT_FALSE(U::aabb_test(a, box(10.5, 0, 10, 10)));
  EXPECT_FALSE(U::aabb_test(a, box(0, 10.5, 10, 10)));
  EXPECT_TRUE(U::aabb_test_mult(a, box(10.5, 0, 10, 10), 1.2));
  EXPECT_FALSE(U::aabb_test_mult(a, box(10, 0, 10, 10), 0.9, 1));
  // The second box grows about its centre: its left edge moves from 10.5 to 9.5 and passes the
  // first box's right edge at 10.
  EXPECT_TRUE(U::aabb_test_mult(a, box(10.5, 0, 10, 10), 1, 1.2));
}

TEST(UKeyNamesTest, ShortAndLongNames) {
  const std::pair<const char*, const char*> shorten[] = {
      {"esc", "EC"},       {"Escape", "EC"}, {"F1", "F1"},     {"pageup", "PU"},
      {"NUMMULT", "N*"},   {"NULL", " "},    {"UP", "UP"},     {"ten", "10"},
      {"backslash", "\\"}, {"quote", "\""},  {"accent", "`"},  {"num7", "N7"},
      {"zero", "0"},       {"nine", "9"},    {"numdec", "N."}, {"minus", "-"},
  };
  for (const auto& [key, text] : shorten) EXPECT_EQ(U::getShortTextFromKtKeyText(key), text) << key;
  // The way back is not a full inverse: "*" gives "NUMMULT", yet "N*" stays as it is. Unknown text
  // comes back in capitals, and empty text becomes a space.
  const std::pair<const char*, const char*> lengthen[] = {
      {"ec", "ESCAPE"},    {"N*", "N*"},  {"*", "NUMMULT"}, {" ", " "},         {"", " "},
      {"UP", "UP"},        {"10", "TEN"}, {"n0", "NUM0"},   {"pu", "PAGEUP"},   {"zz", "ZZ"},
      {"\\", "BACKSLASH"}, {"5", "FIVE"}, {"-", "MINUS"},   {"n-", "NUMMINUS"},
  };
  for (const auto& [text, key] : lengthen)
    EXPECT_EQ(U::getKtKeyTextFromShortText(text), key) << '"' << text << '"';
}
