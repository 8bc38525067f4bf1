// U's text-to-number rules and attribute readers.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

#include "TempFolder.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Quote.h"

using kite::addons::ui::U;
using kite::util::KtColor;
using vellum::core::Error;
using vellum::display::BlendMode;
using vellum::xml::XmlElement;

namespace {

// Checks how U turns text into numbers, colours, points and lists, first directly and then through
// attributes of a small element parsed from a string. The helper errorOf returns a thrown Error's
// message, or an empty string, so a refusal can be compared word for word. Much of what is tested
// is the difference between absent, empty, unreadable and out-of-range text, which the readers
// answer differently. Two pieces of process-wide state are changed along the way, the numeric
// locale and U::onStoredNumber, and both must be put back before later checks run.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

// One element whose attributes are the cases.
XmlElement element(const std::string& attributes) {
  // The name "case.xml" is what error messages quote as the file. Callers wrap values in single
  // quotes, so a value must not hold one.
  return XmlElement::parse("<e " + attributes + "/>", "case.xml").firstElement();
}

}  // namespace

TEST(UNumberTest, IntegerText) {
  struct Case {
    const char* text;
    int32_t value;
    bool ok;
  };
  // Reading skips leading blanks, takes a sign and digits and stops at the first other character.
  // Hex is recognised at the very start alone, so " 0x10" stops at the x and gives a valid 0,
  // while "0x" without digits fails. Larger values keep their low 32 bits: 4294967297 is 2^32 + 1
  // and gives 1.
  const Case cases[] = {
      {"12", 12, true},
      {"12px", 12, true},
      {"  -3", -3, true},
      {"+7", 7, true},
      {"\t\n5", 5, true},
      {"0x10", 16, true},
      {"0X1f", 31, true},
      {"0xFFFFFFFF", -1, true},
      {"0xg", 0, false},
      {"0x", 0, false},
      {" 0x10", 0, true},
      {"-0x10", 0, true},
      {"abc", 0, false},
      {"", 0, false},
      {"-", 0, false},
      {"1.9", 1, true},
      {"2147483647", INT32_MAX, true},
      {"2147483648", INT32_MIN, true},  // wraps
      {"4294967297", 1, true},
      {"-2147483648", INT32_MIN, true},
      {"99999999999999999999", 1661992959, true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so a call that never sets the flag fails the
    // check.
    bool ok = !c.ok;
    EXPECT_EQ(U::toInt(c.text, &ok), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
  }
}

TEST(UNumberTest, FloatText) {
  const double inf = std::numeric_limits<double>::infinity();
  // Hex floats work too: "0x1p3" is 1 × 2^3 = 8. "0xg" keeps the 0 before the x, and a value too
  // large for a double becomes infinity.
  const std::pair<const char*, double> cases[] = {
      {"1.5e2", 150}, {" -2.25", -2.25}, {"+.5", 0.5},        {"3.", 3},
      {"12px", 12},   {"inf", inf},      {"-Infinity", -inf}, {"0x10", 16},
      {"0x1p3", 8},   {"1e999", inf},    {"0xg", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(U::toFloat(text), value) << text;
  // Text without a number gives NaN, where toInt gives 0, so callers must test with isnan.
  for (const char* text : {"", "abc", "-", ".", "e5", "--1"})
    EXPECT_TRUE(std::isnan(U::toFloat(text))) << '"' << text << '"';
  // The word "nan" is read as a number of that kind, so the result cannot be told from that of
  // unreadable text.
  EXPECT_TRUE(std::isnan(U::toFloat("nan")));
}

// A locale whose decimal separator is a comma: an installed one, or one built from the system's
// locale sources into a temporary folder. Empty when neither is possible.
std::string commaLocale(std::optional<testfiles::TempFolder>& built) {
  // On success the locale is left switched on for the caller, who has to restore it. A null result
  // means the locale is not installed, and the next name is tried.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) return name;
  // The folder is kept in the caller's optional, because the locale files must still exist after
  // this function returns.
  built.emplace("u-locale");
  // A path with a slash makes localedef write to that folder and not to the system's locale
  // archive.
  const std::string out = (*built / "de_DE.UTF-8").string();
  const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
  pid_t pid = 0;
  int status = 0;
  // Exit status 1 is accepted because localedef uses it for warnings after the locale has been
  // written; higher values mean that none was made.
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
          0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return "";
  // Has to be set before setlocale, which searches this folder for the new locale.
  setenv("LOCPATH", built->string().c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

TEST(UNumberTest, FloatTextIgnoresTheProcessLocale) {
  // Copied into a string, since a later setlocale call may overwrite the text it returned.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  std::optional<testfiles::TempFolder> built;
  const std::string name = commaLocale(built);
  double value = 0, plain = 0;
  // Both values are read while the comma locale is active and checked after it is gone, so a
  // failed check cannot leave it in force for other tests.
  if (!name.empty()) {
    value = U::toFloat("1.5");
    plain = std::strtod("1.5", nullptr);
  }
  std::setlocale(LC_NUMERIC, before.c_str());
  if (built) {
    // The variable is cleared before the folder is deleted, so it never names a missing path.
    unsetenv("LOCPATH");
    built.reset();
  }
  // Skipping returns from the test at once, so it must come after the clean-up above.
  if (name.empty()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  // Proves that the locale took effect: strtod stops at the point and gives 1. Without this, the
  // next check could pass with nothing tested.
  EXPECT_EQ(plain, 1) << "the locale reads a comma";  // what a locale-bound reader would give
  EXPECT_EQ(value, 1.5);
}

TEST(UReadersTest, TextNameAndNumbers) {
  XmlElement e = element(
      "s='ÄB' empty='' name='' id='Menu_Main' a='abc' b='12px' c='0x10' d='-3' f='1.5e2' "
      "t='TRUE' one='1' yes='yes' zero='0'");
  EXPECT_EQ(U::xml_str(e, "s"), "ÄB");
  // Lowering here reaches ASCII letters alone: B becomes b and Ä stays, unlike strCase with "l".
  EXPECT_EQ(U::xml_str(e, "s", true), "Äb");
  // An attribute that is present but empty wins over the default.
  EXPECT_EQ(U::xml_str(e, "empty", false, "abc"), "");
  EXPECT_EQ(U::xml_str(e, "S", false, "abc"), "abc");  // names match with case
  // The name is empty, so the id is used, in lower case. When both have text, the name wins.
  EXPECT_EQ(U::xml_name(e), "menu_main");
  EXPECT_EQ(U::xml_name(element("")), "");
  EXPECT_EQ(U::xml_name(element("name='Hero' id='x'")), "hero");

  // The default 42 serves an absent attribute alone; empty or unreadable text gives 0.
  const std::pair<const char*, int32_t> ints[] = {{"a", 0},  {"b", 12},    {"c", 16},
                                                  {"d", -3}, {"empty", 0}, {"absent", 42}};
  for (const auto& [name, value] : ints) EXPECT_EQ(U::xml_i(e, name, 42), value) << name;
  // An empty float is NaN and not the default 7, so a caller who wants a fallback must test for
  // it.
  EXPECT_TRUE(std::isnan(U::xml_f(e, "empty", 7)));
  EXPECT_EQ(U::xml_f(e, "f"), 150);
  EXPECT_EQ(U::xml_f(e, "absent", 7), 7);

  const std::pair<const char*, bool> bools[] = {
      {"t", true}, {"one", true}, {"yes", false}, {"zero", false}, {"empty", false}};
  // The default passed is the opposite of the expected value, so a right answer cannot have come
  // from it.
  for (const auto& [name, value] : bools) EXPECT_EQ(U::xml_bool(e, name, !value), value) << name;
  EXPECT_TRUE(U::xml_bool(e, "absent", true));
  EXPECT_TRUE(U::boolify("True"));
  // Blanks are not trimmed, so a leading space already makes the text false.
  EXPECT_FALSE(U::boolify(" true"));

  // A default-made element refers to no node, and reading from it throws instead of giving the
  // default.
  XmlElement none;
  EXPECT_THROW(U::xml_i(none, "a"), vellum::core::NullReferenceError);
}

// A data file's number is read by its leading digits, but an integer past 32 bits is refused
// naming the file, element and attribute (2^31 was read as -2147483648); a double holds any
// ("1e999" infinity). While a player's stored file is read: the whole text or the default, told.
TEST(UReadersTest, ANumberPastItsReaderIsRefusedAndAStoredOneIsWholeOrTheDefault) {
  // Ten thousand digits go past even a double, so both data readers refuse the text.
  const std::string ones(10000, '1');
  struct Row {
    std::string text;
    std::optional<int32_t> i;     // data xml_i; none: refused
    std::optional<double> f;      // data xml_f; none: refused
    std::optional<int32_t> si;    // stored xml_i; none: the default, told
    std::optional<double> sf;     // stored xml_f
  };
  // The integer reader stops at the first character that is no digit: "1e12" gives 1, while the
  // float reader takes the exponent. A stored integer must use the whole text, so the same "1e12"
  // falls back to the default. Blanks around a stored number are allowed, as " 0.5 " shows.
  const Row rows[] = {
      {"0", 0, 0, 0, 0},
      {"-12", -12, -12, -12, -12},
      {"1000000000", 1000000000, 1e9, 1000000000, 1e9},
      {"2147483648", std::nullopt, 2147483648.0, std::nullopt, 2147483648.0},
      {"-2147483649", std::nullopt, -2147483649.0, std::nullopt, -2147483649.0},
      {"1e12", 1, 1e12, std::nullopt, 1e12},
      {"1e999", 1, std::nullopt, std::nullopt, std::nullopt},
      {"-1e999", -1, std::nullopt, std::nullopt, std::nullopt},
      {"12abc", 12, 12, std::nullopt, std::nullopt},
      {"1,5", 1, 1, std::nullopt, std::nullopt},
      {" 0.5 ", 0, 0.5, std::nullopt, 0.5},
      {ones, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.text.substr(0, 24) + "\"");
    const XmlElement e = element("n='" + row.text + "'");
    const std::string i = errorOf([&] { EXPECT_EQ(U::xml_i(e, "n"), row.i.value_or(INT32_MIN)); });
    const std::string f = errorOf([&] { EXPECT_EQ(U::xml_f(e, "n"), row.f.value_or(-1.5e300)); });
    const std::string li = errorOf([&] { EXPECT_EQ(U::xml_iArray(e, "n")->front(), row.i.value_or(INT32_MIN)); });
    const std::string lf = errorOf([&] { EXPECT_EQ(U::xml_fArray(e, "n")->front(), row.f.value_or(-1.5e300)); });
    const std::string quoted = "case.xml: e n=\"" + vellum::core::Quote::bytes(row.text) + "\"";
    // Text with a comma is split by the list readers, so their message would quote one part and
    // not the whole text. Such rows are left out of this comparison.
    if (row.text.find(',') == std::string::npos) {
      EXPECT_EQ(li, i) << "a list's number as one alone";
      EXPECT_EQ(lf, f);
    }
    EXPECT_EQ(i.empty(), row.i.has_value()) << i;
    EXPECT_EQ(f.empty(), row.f.has_value()) << f;
    if (!row.f) {
      EXPECT_EQ(f, quoted + " is not a finite number");
    }
    if (!row.i) {
      EXPECT_EQ(i, quoted + " is past what a 32-bit whole number holds");
    }

    std::vector<std::string> told;
    // Setting this callback is what switches the readers to the stored-number rules. It is static
    // and holds a reference to this row's list, so it is cleared right after the two reads;
    // otherwise the next row's data reads would follow the stored rules.
    U::onStoredNumber = vellum::core::Callable<void(const std::string&)>(
        [&](const std::string& line) { told.push_back(line); });
    const int32_t si = U::xml_i(e, "n", 7);
    const double sf = U::xml_f(e, "n", 0.25);
    U::onStoredNumber = {};
    EXPECT_EQ(si, row.si.value_or(7));
    EXPECT_EQ(sf, row.sf.value_or(0.25));
    std::vector<std::string> expected;
    // The integer is read first, so its line comes first. Each line quotes the default that was
    // used.
    if (!row.si) expected.push_back(quoted + " is not a number; 7 is used in its place");
    if (!row.sf) expected.push_back(quoted + " is not a number; 0.25 is used in its place");
    EXPECT_EQ(told, expected);
  }
}

TEST(UReadersTest, Colours) {
  XmlElement e = element("red='#FF0000' half='0x80ff0000' name='White' bad='nope' empty=''");
  // Six digits give an opaque colour, with FF put in as alpha; eight digits keep their own, here
  // 80.
  EXPECT_EQ(U::xml_color(e, "red"), KtColor(0xFFFF0000u));
  EXPECT_EQ(U::xml_color(e, "half"), KtColor(0x80FF0000u));
  EXPECT_EQ(U::xml_color(e, "name"), KtColor::WHITE);
  // For colours an empty attribute counts as absent and takes the default, unlike the text and
  // number readers.
  EXPECT_EQ(U::xml_color(e, "empty", false, KtColor::BLUE), KtColor::BLUE);
  EXPECT_EQ(U::xml_color(e, "absent"), std::nullopt);
  // The message shows the text in lower case because the attribute is lowered before parsing.
  EXPECT_EQ(errorOf([&] { U::xml_color(element("c='NotAColour'"), "c"); }),
            "U.parseHex() unable to parse hex String notacolour");

  EXPECT_EQ(U::parseHex("#00FF00"), KtColor(0xFF00FF00u));
  // With the third argument true, unreadable text gives the fallback colour where it would
  // otherwise throw.
  EXPECT_EQ(U::parseHex("zz", false, true, KtColor::RED), KtColor::RED);
  EXPECT_EQ(errorOf([] { U::parseHex("zz"); }), "U.parseHex() unable to parse hex String zz");

  auto list = U::xml_colorArray(element("c='#000000,0xFF0000FF'"), "c");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<KtColor>{KtColor(0xFF000000u), KtColor(0xFF0000FFu)}));
  // One bad part refuses the whole list, and the message quotes that part alone.
  EXPECT_EQ(errorOf([] { U::xml_colorArray(element("c='#000000,oops'"), "c"); }),
            "U.parseHex() unable to parse hex String oops");
  EXPECT_EQ(U::xml_colorArray(e, "empty"), std::nullopt);
}

TEST(UReadersTest, PointsAndArrays) {
  struct Case {
    std::optional<std::string> text;
    bool point;
    double x, y;
  };
  // A comma or an x separates the two numbers, with brackets and blanks allowed around them. One
  // part or three parts give null and not a partly filled point.
  const Case cases[] = {
      {"(3, 4)", true, 3, 4},      {"3x4", true, 3, 4},    {"3 x 4", true, 3, 4},
      {"1.5,-2", true, 1.5, -2},   {"3,4,5", false, 0, 0}, {"3", false, 0, 0},
      {std::nullopt, false, 0, 0},
  };
  for (const auto& c : cases) {
    auto p = U::pointify(c.text);
    ASSERT_EQ(static_cast<bool>(p), c.point) << c.text.value_or("null");
    if (p) {
      EXPECT_EQ(p->x, c.x);
      EXPECT_EQ(p->y, c.y);
      // The point must be marked as in use; one still in the pool could be handed out a second
      // time while the caller holds it.
      EXPECT_FALSE(p->_inPool);
    }
  }
  // Two unreadable parts still make a point, with NaN coordinates, so a result that is not null
  // does not mean usable numbers.
  auto nan = U::pointify("a,b");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->x));

  XmlElement e = element("pt='10x20' ab='A,B' sp='a, b,,' n='1,x,0x10' f='1.5,,2' empty=''");
  EXPECT_EQ(U::xml_pt(e, "pt")->y, 20);
  EXPECT_EQ(U::xml_pt(e, "absent"), nullptr);
  // Lists are lowered unless the third argument is false.
  EXPECT_EQ(*U::xml_strArray(e, "ab"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*U::xml_strArray(e, "ab", false), (std::vector<std::string>{"A", "B"}));
  // Parts are not trimmed and empty ones are kept, so the two trailing commas give two empty
  // strings.
  EXPECT_EQ(*U::xml_strArray(e, "sp"), (std::vector<std::string>{"a", " b", "", ""}));
  EXPECT_EQ(U::xml_strArray(e, "empty", true, std::vector<std::string>{"d"}),
            std::vector<std::string>{"d"});
  // An unreadable part becomes 0 and keeps its place, so later items do not shift.
  EXPECT_EQ(*U::xml_iArray(e, "n"), (std::vector<int32_t>{1, 0, 16}));
  auto floats = *U::xml_fArray(e, "f");
  ASSERT_EQ(floats.size(), 3u);
  EXPECT_EQ(floats[0], 1.5);
  // The empty middle part becomes NaN, again holding its position.
  EXPECT_TRUE(std::isnan(floats[1]));
  EXPECT_EQ(U::xml_iArray(e, "empty"), std::nullopt);
  EXPECT_EQ(U::xml_iArray(e, "absent"), std::nullopt);
  EXPECT_EQ(U::xml_fArray(e, "absent"), std::nullopt);
}

// A data file's float that is infinite or no number is refused by the file, element, attribute
// and text; a format that gives such a number a meaning of its own reads it by the allowance.
TEST(UReadersTest, AFloatThatIsNotFiniteIsRefusedButByTheAllowance) {
  for (const char* text : {"inf", "-inf", "infinity", "1e999", "-1e400", "nan", "-nan", "1,inf"}) {
    SCOPED_TRACE(text);
    const XmlElement e = element(std::string("t='") + text + "'");
    // Takes what follows the comma: "1,inf" gives "inf". Without a comma, find returns npos, and
    // adding 1 wraps it to 0, so the whole text is kept.
    const std::string part = std::string(text).substr(std::string(text).find(',') + 1);
    if (part == text) {
      // The default 1 does not rescue the value: the attribute is present, so its text is refused.
      EXPECT_EQ(errorOf([&] { (void)U::xml_f(e, "t", 1); }),
                std::string("case.xml: e t=\"") + text + "\" is not a finite number");
      EXPECT_FALSE(std::isfinite(U::xml_fUnbounded(e, "t", 1)));
    }
    EXPECT_EQ(errorOf([&] { (void)U::xml_fArray(e, "t"); }),
              "case.xml: e t=\"" + part + "\" is not a finite number")
        << "a list's part as one alone";
  }
  // Text with no number is read leniently, as before: NaN, which its reader weighs.
  EXPECT_TRUE(std::isnan(U::xml_f(element("t='lots'"), "t", 1)));
  // The unbounded reader differs in letting infinity and NaN through; finite numbers and the
  // default work as usual.
  EXPECT_EQ(U::xml_fUnbounded(element("t='inf'"), "t"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(U::xml_fUnbounded(element("t='2.5'"), "t"), 2.5);
  EXPECT_EQ(U::xml_fUnbounded(element(""), "t", 3), 3);
  EXPECT_EQ(U::xml_f(element("t='1e308'"), "t"), 1e308) << "a large finite number is the reader's to weigh";
}

TEST(UReadersTest, ImagesAndBlendModes) {
  XmlElement e = element("img='UI/Btn-Big' empty='' blend='Multiply' odd='shader'");
  // The path is lowered and its dashes become underscores before the folder and ending are added.
  EXPECT_EQ(U::xml_gfx(e, "img"), "assets/gfx/ui/btn_big.png");
  // Empty text gets no folder or ending, so the caller sees an empty path and not
  // "assets/gfx/.png".
  EXPECT_EQ(U::xml_gfx(e, "empty"), "");
  EXPECT_EQ(U::xml_gfx(e, "absent", false), "");
  EXPECT_EQ(U::xml_blend(e, "blend"), BlendMode::Multiply);
  // A blend name without a match quietly gives Normal, the same as an absent attribute.
  EXPECT_EQ(U::xml_blend(e, "odd"), BlendMode::Normal);
  EXPECT_EQ(U::xml_blend(e, "absent"), BlendMode::Normal);
  const std::pair<const char*, BlendMode> modes[] = {
      {"add", BlendMode::Add},         {"ALPHA", BlendMode::Alpha},
      {"darken", BlendMode::Darken},   {"difference", BlendMode::Difference},
      {"erase", BlendMode::Erase},     {"hardlight", BlendMode::Hardlight},
      {"invert", BlendMode::Invert},   {"layer", BlendMode::Layer},
      {"lighten", BlendMode::Lighten}, {"overlay", BlendMode::Overlay},
      {"screen", BlendMode::Screen},   {"Subtract", BlendMode::Subtract},
  };
  for (const auto& [name, mode] : modes) EXPECT_EQ(U::blendModeFromString(name), mode) << name;
  EXPECT_EQ(U::blendModeFromString(std::nullopt), BlendMode::Normal);
}
