// Formatting, CSV and small text functions of KtStringUtil.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/ColorPrinting.h"
#include "kite/util/KtStringUtil.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

using kite::util::KtColor;
using kite::util::KtStringUtil;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::NullReferenceError;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// NaN compares unequal to everything, itself included, so the tables below check the text made
// from it instead of the number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An image class: its instances carry their pixels in `bitmapData`.
class TwoPixelImage : public vellum::core::Object {
  VELLUM_CLASS(TwoPixelImage)
 public:
  // Two pixels wide and one high, with the same colours as blackWhite(), so reading through the
  // class and reading a bitmap directly must give the same rows.
  void init() {
    bitmapData = make<BitmapData>(2, 1, true, 0xFF000000);
    bitmapData->setPixel32(1, 0, 0xFFFFFFFF);
  }
  Ref<BitmapData> bitmapData;
};

// Registered with a constructor like TwoPixelImage but without a bitmapData field. That leaves
// imageToCSV no pixels to read, and it raises NullReferenceError.
class NotAnImage : public vellum::core::Object {
  VELLUM_CLASS(NotAnImage)
};

// Black, then white.
Ref<BitmapData> blackWhite() {
  auto bitmap = make<BitmapData>(2, 1, true, 0xFF000000);
  bitmap->setPixel32(1, 0, 0xFFFFFFFF);
  return bitmap;
}

}  // namespace

VELLUM_DEFINE_CLASS(TwoPixelImage, "test.TwoPixelImage", vellum::core::Object) {
  // The field is registered under its text name, so it can be found through the class information
  // without knowing the C++ type.
  c.field("bitmapData", &TwoPixelImage::bitmapData).constructor();
}
VELLUM_DEFINE_CLASS(NotAnImage, "test.NotAnImage", vellum::core::Object) {
  c.constructor();
}

// The result is the distance between the two ticks divided by 1000, whichever comes first: 3500 -
// 1000 = 2500 gives "2.5s" in both orders. The distance needs more than 32 signed bits, since
// INT32_MAX - INT32_MIN is 4294967295.
TEST(KtStringUtilFormatTest, FormatTicks) {
  EXPECT_EQ(KtStringUtil::formatTicks(1000, 3500), "2.5s");
  EXPECT_EQ(KtStringUtil::formatTicks(3500, 1000), "2.5s");
  EXPECT_EQ(KtStringUtil::formatTicks(7, 7), "0s");
  // The span of the whole 32-bit range does not overflow.
  EXPECT_EQ(KtStringUtil::formatTicks(INT32_MIN, INT32_MAX), "4294967.295s");
}

TEST(KtStringUtilFormatTest, FormatTime) {
  struct Case {
    double seconds;
    bool hundredths;
    const char* expected;
  };
  // Minutes are neither padded nor carried into hours, so 3600 reads "60:00", while seconds take
  // two digits: 125.5 is 2 * 60 + 5.5 and reads "2:05". Fractions are cut, which keeps 59.999 from
  // turning into a full minute. NaN reads as zero.
  const Case cases[] = {
      {59.999, true, "0:59.99"}, {0, false, "0:00"},     {0, true, "0:00.00"},
      {3600, false, "60:00"},    {125.5, false, "2:05"}, {125.5, true, "2:05.50"},
      {61.05, true, "1:01.04"},  // the hundredths are cut from the binary value
      {9.5, false, "0:09"},      {NaN, true, "0:00.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtStringUtil::formatTime(c.seconds, c.hundredths), c.expected) << c.seconds;
}

TEST(KtStringUtilFormatTest, FormatArrayAndStringMap) {
  // A null array gives the same empty text as an empty one, unlike the null map below, which
  // raises.
  EXPECT_EQ(KtStringUtil::formatArray(nullptr), "");
  EXPECT_EQ(KtStringUtil::formatArray(Dynamic::array()), "");
  EXPECT_EQ(KtStringUtil::formatArray(Dynamic::array({1, 2.5, 2.0, "a", nullptr, true})),
            "1, 2.5, 2, a, null, true");

  auto map = Dynamic::map();
  EXPECT_EQ(KtStringUtil::formatStringMap(map), "");
  // "b" goes in before "a" so that the expected "b, a" tells insertion order from sorted order.
  // Only the keys appear, not the values.
  map->set("b", 1);
  map->set("a", 2);
  EXPECT_EQ(KtStringUtil::formatStringMap(map), "b, a");
  EXPECT_THROW(KtStringUtil::formatStringMap(nullptr), NullReferenceError);
}

TEST(KtStringUtilFormatTest, FormatMoney) {
  struct Case {
    double amount;
    bool decimals, english;
    const char* expected;
  };
  // Hundredths are cut after scaling: 0.29 * 100 is 28.999999999999996 in binary, hence "0.28".
  // The sign must survive a whole part of zero, as in -0.05, yet negative zero shows none. With
  // english false the two separators swap roles. 30000000.5 is 3000000050 hundredths, above
  // 2147483647, so neither the hundredths nor the whole part may pass through a 32-bit integer.
  const Case cases[] = {
      {0, true, true, "0.00"},
      {1000, false, true, "1,000"},
      {1001, false, true, "1,001"},
      {1.05, true, true, "1.05"},
      {999999.999, true, true, "999,999.99"},
      {1234567, true, true, "1,234,567.00"},
      {1000000, false, true, "1,000,000"},
      {1234.5, true, true, "1,234.50"},
      {0.29, true, true, "0.28"},  // cut, not rounded
      {-0.05, true, true, "-0.05"},
      {-0.0, true, true, "0.00"},
      {-1234.5, true, true, "-1,234.50"},
      {1234.5, true, false, "1.234,50"},
      {1234567.891, false, false, "1.234.567"},
      {999.999, false, true, "999"},
      {30000000.5, true, true, "30,000,000.50"},  // hundredths past the 32-bit range
      {5e9, true, true, "5,000,000,000.00"},      // whole part past it
      {NaN, true, true, "NaN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtStringUtil::formatMoney(c.amount, c.decimals, c.english), c.expected) << c.amount;
}

TEST(KtStringUtilFormatTest, FormatBytes) {
  struct Case {
    double bytes;
    int32_t decimals;
    const char* expected;
  };
  // The amount is divided by 1024 until it drops below 1024 or the unit reaches PB, the last one,
  // so 1024 to the sixth power stays "1024PB". 1100 / 1024 = 1.074 rounds to 1.07, and trailing
  // zeros are not printed. Negative decimals act as 0, where 1.5 rounds up to 2. Negative amounts
  // and NaN are never scaled, so they keep the Bytes unit.
  const Case cases[] = {
      {0, 2, "0Bytes"},
      {1023, 2, "1023Bytes"},
      {1024, 2, "1kB"},
      {1536, 2, "1.5kB"},
      {1536, 0, "2kB"},
      {1536, -3, "2kB"},
      {1048576, 2, "1MB"},
      {1100, 2, "1.07kB"},
      {std::pow(1024.0, 6), 2, "1024PB"},
      {-5000, 2, "-5000Bytes"},
      {NaN, 2, "NaNBytes"},
      // Where the 32-bit rounding cannot hold the scaled value, it is rounded in doubles.
      {1536, 12, "1.5kB"},
      {1e30, 2, "888178419700125PB"},
      {1536, 2000000000, "1.5kB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtStringUtil::formatBytes(c.bytes, c.decimals), c.expected)
        << c.bytes << " at " << c.decimals;
}

TEST(KtStringUtilFormatTest, FilterDigitsAndMarkup) {
  // Only the ASCII digits 0 to 9 pass. The bytes above 0x7F, the minus sign and the point are
  // dropped, so the tail "-4.5" adds just "45".
  EXPECT_EQ(KtStringUtil::filterDigits("a1b2 c3\xD9\xA3-4.5"), "12345");
  EXPECT_EQ(KtStringUtil::filterDigits(""), "");

  // The font tag is innermost, then bold, italic and underline outwards. The last three arguments
  // switch these on in that same order.
  EXPECT_EQ(KtStringUtil::htmlFormat("Hi", 12, "FFFFFF", true, true, true),
            "<u><i><b><font size='12' color='#FFFFFF'>Hi</font></b></i></u>");
  EXPECT_EQ(KtStringUtil::htmlFormat("x"), "<font size='12' color='#FFFFFF'>x</font>");
  // An explicit nullopt colour falls back to the same white as an omitted argument.
  EXPECT_EQ(KtStringUtil::htmlFormat("x", 8, std::nullopt),
            "<font size='8' color='#FFFFFF'>x</font>");
  EXPECT_EQ(KtStringUtil::htmlFormat("x", 8, "00FF00", false, true),
            "<i><font size='8' color='#00FF00'>x</font></i>");
}

TEST(KtStringUtilFormatTest, GetDomain) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // The host runs from after "://" to the next "/", loses its port, and is then reduced to its
  // last two dotted parts: "a.b.c:8080" becomes "a.b.c", then "b.c". A host without a dot stays
  // whole, and an empty host reads "local". "ab" ends before the third character, where the host
  // would start, so it is empty too.
  const Case cases[] = {
      {"abc://a.b.c:8080/path", "b.c"},
      {"abc://host/x", "host"},
      {"file:///a/b", "local"},
      {"http://www.example.com/", "example.com"},
      {"http://localhost:3000/x", "localhost"},
      {"xxa.b.c/", "b.c"},      // without "://" the host starts at the third character
      {"http://a.b.c", "b.c"},  // no "/" after the host: it runs to the end
      {"http://.x/", ".x"},
      {"", "local"},
      {"ab", "local"},
  };
  for (const auto& c : cases) EXPECT_EQ(KtStringUtil::getDomain(c.url), c.expected) << c.url;
}

TEST(KtStringUtilFormatTest, ToIntArray) {
  using Ints = std::vector<int32_t>;
  struct Case {
    std::optional<std::string_view> text;
    std::optional<Ints> expected;
  };
  // Null and empty text give no array at all, while a lone comma separates two empty entries,
  // which read as 0. An entry is read up to the first character that does not fit, so "12abc" is
  // 12 and "x" is 0; " 0x1F" stops at the x after its zero. Values wrap to 32 bits: 4294967297 is
  // 2^32 + 1 and leaves 1.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {",", Ints{0, 0}},
      {" 7", Ints{7}},
      {"0xFFFFFFFF", Ints{-1}},
      {"1, 2,x,0x1F,-3", Ints{1, 2, 0, 31, -3}},
      {" 0x1F", Ints{0}},  // hexadecimal only at the very start
      {"-0x5", Ints{0}},
      {"0X1f", Ints{31}},
      {"0x", Ints{0}},
      {"1,2,", Ints{1, 2, 0}},
      {"+5,12abc,3.9", Ints{5, 12, 3}},
      {"4294967297", Ints{1}},  // low 32 bits
      {"-2147483649", Ints{2147483647}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtStringUtil::toIntArray(c.text), c.expected) << c.text.value_or("(null)");
}

TEST(KtStringUtilFormatTest, ToFloatArray) {
  EXPECT_EQ(KtStringUtil::toFloatArray(std::nullopt), std::nullopt);
  EXPECT_EQ(KtStringUtil::toFloatArray(""), std::nullopt);
  auto values = KtStringUtil::toFloatArray("1.5, -2e3,x,, .5,7.");
  // The two ASSERT lines stop the test here if the array is absent or has another size, because
  // the lines after them dereference it and index up to 5.
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 6u);
  EXPECT_EQ((*values)[0], 1.5);
  EXPECT_EQ((*values)[1], -2000);
  // Unlike toIntArray, an entry that is no number, or is empty, becomes NaN and not 0. It needs
  // isnan, as an equality check on NaN would fail.
  EXPECT_TRUE(std::isnan((*values)[2]));
  EXPECT_TRUE(std::isnan((*values)[3]));
  EXPECT_EQ((*values)[4], 0.5);
  EXPECT_EQ((*values)[5], 7);
}

TEST(KtStringUtilFormatTest, CsvWithMoreEntriesThanTheLimitIsRefused) {
  // N commas separate N + 1 entries, so a text of exactly MAX_CSV_ENTRIES commas is the shortest
  // one over the limit.
  const std::string tooMany(KtStringUtil::MAX_CSV_ENTRIES, ',');
  // The unary plus turns both lambdas into the same function pointer type; without it the braced
  // list would hold two different types and not compile.
  for (auto read : {+[](const std::string& t) { KtStringUtil::toIntArray(t); },
                    +[](const std::string& t) { KtStringUtil::toFloatArray(t); }}) {
    // Caught by hand, not with EXPECT_THROW, because the message is checked as well.
    try {
      read(tooMany);
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), "CSV data has 16777217 entries, more than 16777216");
    }
  }
}

TEST(KtStringUtilFormatTest, ArrayToCSV) {
  // Five cells do not divide by 2, so the last one is dropped: only full rows are written. A width
  // above the cell count therefore gives no row, and zero or negative widths give empty text too.
  // Inverting swaps 0 and 1 and leaves 2 and 3 alone.
  const std::vector<int32_t> grid{0, 1, 2, 3, 4};
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 2), "0, 1\n2, 3");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 2, true), "1, 0\n2, 3");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 5), "0, 1, 2, 3, 4");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 1), "0\n1\n2\n3\n4");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 6), "");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, 0), "");
  EXPECT_EQ(KtStringUtil::arrayToCSV(grid, -2), "");
  EXPECT_EQ(KtStringUtil::arrayToCSV({-1, 10}, 1), "-1\n10");
  // What the tile-map reader splits: rows at "\n", cells at ",".
  auto cells = KtStringUtil::toIntArray(KtStringUtil::arrayToCSV({5, 6, 7}, 3));
  // The cells are joined with a comma and a space, and toIntArray accepts that space in front of a
  // number, so a single row survives the round trip.
  EXPECT_EQ(cells, (std::vector<int32_t>{5, 6, 7}));
}

TEST(KtStringUtilFormatTest, BitmapToCSV) {
  // Without a colour map a black pixel is 1 and any other is 0. A scale of 2 repeats pixels both
  // across and down, turning 2x1 into 4x2; a scale of 0 acts as 1.
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite()), "1, 0");
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite(), true), "0, 1");
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite(), false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite(), false, 0), "1, 0");
  EXPECT_EQ(KtStringUtil::bitmapToCSV(make<BitmapData>(0, 0)), "");

  // Alpha is ignored: transparent black is black.
  auto tall = make<BitmapData>(1, 3, true, 0x00000000);
  tall->setPixel32(0, 1, 0x80102030);
  EXPECT_EQ(KtStringUtil::bitmapToCSV(tall), "1\n0\n1");
  EXPECT_EQ(KtStringUtil::bitmapToCSV(tall, true), "0\n1\n0");

  // With a colour map the cell is the index of the pixel's colour: white is entry 0 and black
  // entry 1. The lookup ignores alpha, and the caller's own vector is changed, its entries losing
  // their alpha.
  std::vector<KtColor> map{KtColor(0xFFFFFFFFu), KtColor(0x80000000u)};
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite(), false, 1, &map), "1, 0");
  EXPECT_EQ(map, (std::vector<KtColor>{KtColor(0x00FFFFFFu), KtColor(0x00000000u)}));
  // Black is not in this map, so it gives -1. White keeps its index 0 although invert is true:
  // inversion does not apply to mapped cells.
  std::vector<KtColor> partial{KtColor(0xFFFFFFFFu)};
  EXPECT_EQ(KtStringUtil::bitmapToCSV(blackWhite(), true, 2, &partial),
            "-1, -1, 0, 0\n-1, -1, 0, 0");

  // The caller's image is left as it was.
  auto image = blackWhite();
  KtStringUtil::bitmapToCSV(image, false, 3);
  EXPECT_EQ(image->width(), 2);
  EXPECT_EQ(image->getPixel32(0, 0), 0xFF000000u);

  EXPECT_THROW(KtStringUtil::bitmapToCSV(nullptr), NullReferenceError);
  // A scale whose image could not exist is refused before any work.
  EXPECT_THROW(KtStringUtil::bitmapToCSV(blackWhite(), false, INT32_MAX), vellum::core::Error);
}

TEST(KtStringUtilFormatTest, ImageToCSVFromAnImageClass) {
  EXPECT_EQ(KtStringUtil::imageToCSV(TwoPixelImage::staticClass(), false, 2),
            "1, 1, 0, 0\n1, 1, 0, 0");
  EXPECT_THROW(KtStringUtil::imageToCSV(NotAnImage::staticClass()), NullReferenceError);
}

TEST(KtStringUtilFormatTest, ImageToCSVFromAnAssetId) {
  auto pictures = make<loom::AssetLibrary>();
  auto picture = blackWhite();
  pictures->entries["bw.png"] = {"IMAGE", picture->encode(picture->rect()), ""};
  pictures->entries["notes.txt"] = {"TEXT", {'h', 'i'}, ""};
  loom::Assets::registerLibrary("csvtest", pictures);
  // The id is the library name, a colon and the entry's key. The call has to run while the library
  // is registered, so the text is kept and compared after the library is gone.
  std::string scaled = KtStringUtil::imageToCSV(std::string("csvtest:bw.png"), true, 2);
  auto missing = [] { KtStringUtil::imageToCSV(std::string("csvtest:none.png")); };
  auto notAnImage = [] { KtStringUtil::imageToCSV(std::string("csvtest:notes.txt")); };
  // An unknown entry and an entry of another type fail alike. Both run before unregisterLibrary,
  // otherwise the second would fail for want of the library and not because of its type.
  EXPECT_THROW(missing(), NullReferenceError);
  EXPECT_THROW(notAnImage(), NullReferenceError);
  loom::Assets::unregisterLibrary("csvtest");
  EXPECT_EQ(scaled, "0, 0, 1, 1\n0, 0, 1, 1");
}

TEST(KtStringUtilFormatTest, SmallTextFunctions) {
  // Null contains nothing, not even the empty text, whereas empty text contains itself.
  EXPECT_FALSE(KtStringUtil::contains(std::nullopt, "a"));
  EXPECT_FALSE(KtStringUtil::contains(std::nullopt, ""));
  EXPECT_TRUE(KtStringUtil::contains("abc", ""));
  EXPECT_TRUE(KtStringUtil::contains("", ""));
  EXPECT_TRUE(KtStringUtil::contains("abc", "bc"));
  EXPECT_FALSE(KtStringUtil::contains("abc", "cb"));

  // Matches are taken from left to right without overlap: "banana" loses "an" at 1 and at 3, and
  // "aaa" loses its first two letters. An empty pattern removes nothing.
  EXPECT_EQ(KtStringUtil::remove("banana", "an"), "ba");
  EXPECT_EQ(KtStringUtil::remove("aaa", "aa"), "a");
  EXPECT_EQ(KtStringUtil::remove("abc", ""), "abc");
  EXPECT_EQ(KtStringUtil::remove("abc", "x"), "abc");

  EXPECT_EQ(KtStringUtil::insert("abc", 1, "X"), "aXbc");
  EXPECT_EQ(KtStringUtil::insert("abc", 0, "X"), "Xabc");
  EXPECT_EQ(KtStringUtil::insert("abc", 3, "X"), "abcX");
  // Positions outside the text are clamped to its ends: 10 acts as 3 and -2 as 0.
  EXPECT_EQ(KtStringUtil::insert("abc", 10, "X"), "abcX");
  EXPECT_EQ(KtStringUtil::insert("abc", -2, "X"), "Xabc");
  EXPECT_EQ(KtStringUtil::insert("\xC3\xA9", 1, "X"), "\xC3X\xA9");  // positions count bytes

  EXPECT_TRUE(KtStringUtil::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(KtStringUtil::isNullOrEmpty(""));
  EXPECT_FALSE(KtStringUtil::isNullOrEmpty(" "));
}

TEST(KtStringUtilFormatTest, SortAlphabeticallyIgnoresAsciiCaseInPlace) {
  // "A" stands before "a" but "ab" before "Ab", so an unstable sort or a tie-break on case would
  // disturb one of the pairs.
  std::vector<std::string> list{"b", "A", "ab", "a", "C", "", "Ab"};
  auto& sorted = KtStringUtil::sortAlphabetically(list);
  EXPECT_EQ(&sorted, &list);
  // Texts equal but for case keep their order.
  EXPECT_EQ(list, (std::vector<std::string>{"", "A", "a", "ab", "Ab", "b", "C"}));
}
