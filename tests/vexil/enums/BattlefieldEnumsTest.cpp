/*
 * Pins down the text, number and engine-kind conversions of several small enumerations used on the
 * battlefield. The tests are mostly tables of input and expected result walked by a loop, with
 * show() or a trace naming the row that failed. What differs between the enumerations is their
 * answer to bad input: zone shapes, targets, ranges and battle objects fall back to a default
 * value, while terrain throws a vellum::core::Error whose text is captured by terrainError(). The
 * tests share no mutable state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/enums/BattleObjectType.h"
#include "vexil/enums/RangeType.h"
#include "vexil/enums/TargetType.h"
#include "vexil/enums/TerrainType.h"
#include "vexil/enums/ZoneShape.h"

namespace com::corvanta::vexil::enums {
namespace {

using KtShapeType = ZoneShape::KtShapeType;

// The quotes keep an empty text, printed as "", apart from an absent one, and make a stray blank
// such as the one in "circle " visible in a failure message.
std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(ZoneShape, CodesAndEngineShapeKinds) {
  // Declaration order, with the code and engine kind of each shape.
  struct Row {
    std::string_view shape;
    int32_t code;
    KtShapeType kind;
    std::string_view upper;
  };
  // Codes don't follow the declaration order: DOUBLE_CIRCLE stands second but has code 6, so a
  // code can't be derived from a position. POINT has no engine kind of its own and shares UNKNOWN
  // with the real unknown shape, which is why it can't survive the way back.
  const Row rows[] = {
      {ZoneShape::CIRCLE, 0, KtShapeType::CIRCLE, "CIRCLE"},
      {ZoneShape::DOUBLE_CIRCLE, 6, KtShapeType::DOUBLE_CIRCLE, "DOUBLE_CIRCLE"},
      {ZoneShape::DONUT, 1, KtShapeType::DONUT, "DONUT"},
      {ZoneShape::SQUARE, 2, KtShapeType::BOX, "SQUARE"},
      {ZoneShape::SQUARE_DONUT, 3, KtShapeType::SQUARE_DONUT, "SQUARE_DONUT"},
      {ZoneShape::CROSS, 4, KtShapeType::CROSS, "CROSS"},
      {ZoneShape::POINT, 5, KtShapeType::UNKNOWN, "POINT"},
      {ZoneShape::UNKNOWN, -1, KtShapeType::UNKNOWN, "UNKNOWN"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.shape));
    EXPECT_EQ(ZoneShape::fromString(r.shape), r.shape);
    EXPECT_EQ(ZoneShape::toInt(r.shape), r.code);
    EXPECT_EQ(ZoneShape::fromInt(r.code), r.shape);
    EXPECT_EQ(ZoneShape::toKtShapeType(r.shape), r.kind);
    EXPECT_EQ(ZoneShape::toUpperCase(r.shape), r.upper);
    // Through the engine kind and back: every shape but POINT comes home.
    EXPECT_EQ(ZoneShape::fromKtShapeType(r.kind),
              r.shape == ZoneShape::POINT ? ZoneShape::UNKNOWN : r.shape);
  }
  // Valid codes run from -1 to 6, so 7 and -2 are the nearest misses on either side.
  EXPECT_EQ(ZoneShape::fromInt(7), ZoneShape::UNKNOWN);
  EXPECT_EQ(ZoneShape::fromInt(-2), ZoneShape::UNKNOWN);
  // A text taken over unparsed is no shape.
  EXPECT_EQ(ZoneShape::toInt("Circle"), -1);
  // Neither conversion folds letter case. Only parsing does, so a text has to pass through _new or
  // fromString before it is used as a shape.
  EXPECT_EQ(ZoneShape::toKtShapeType("Circle"), KtShapeType::UNKNOWN);
  // These engine kinds have no zone shape and must fall back instead of failing. The cast puts the
  // kind's index into the failure message.
  for (auto kind : {KtShapeType::ARROW, KtShapeType::GRID, KtShapeType::LIGHTNING,
                    KtShapeType::LINE, KtShapeType::UNKNOWN})
    EXPECT_EQ(ZoneShape::fromKtShapeType(kind), ZoneShape::UNKNOWN) << static_cast<int>(kind);
}

TEST(ZoneShape, Spellings) {
  // Parsing ignores letter case and accepts "box" as a second spelling of SQUARE, but it doesn't
  // trim: "circle " with its trailing blank is unknown.
  const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
      {"box", ZoneShape::SQUARE},         {"BOX", ZoneShape::SQUARE},
      {"Square", ZoneShape::SQUARE},      {"Double_Circle", ZoneShape::DOUBLE_CIRCLE},
      {"unknown", ZoneShape::UNKNOWN},    {"", ZoneShape::UNKNOWN},
      {std::nullopt, ZoneShape::UNKNOWN}, {"circle ", ZoneShape::UNKNOWN},
      {"triangle", ZoneShape::UNKNOWN},
  };
  for (const auto& [text, shape] : cases) EXPECT_EQ(ZoneShape::_new(text), shape) << show(text);
}

// A spot check of positions across the enumeration. Inserting or moving a kind ahead of a checked
// one shifts its index and fails here, for example BOX leaving 1.
TEST(KtShapeType, IndexesAreFixed) {
  EXPECT_EQ(static_cast<int>(KtShapeType::ARROW), 0);
  EXPECT_EQ(static_cast<int>(KtShapeType::BOX), 1);
  EXPECT_EQ(static_cast<int>(KtShapeType::DOUBLE_CIRCLE), 5);
  EXPECT_EQ(static_cast<int>(KtShapeType::SQUARE_DONUT), 9);
  EXPECT_EQ(static_cast<int>(KtShapeType::UNKNOWN), 10);
}

// Runs the call and hands back the message of the Error it throws. A call that doesn't throw
// yields "(no error)", so a missing failure shows up as a plain text mismatch. Exceptions of other
// types aren't caught here and fail the test through gtest.
std::string terrainError(const std::function<void()>& f) {
  try {
    f();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "(no error)";
}

TEST(TerrainType, KindsCodesAndFailures) {
  // The position in this array is the expected code: "water" at index 3 must come out of
  // fromInt(3) and turn back into 3.
  const std::string_view kinds[] = {"path",    "wall",    "legal",  "water",
                                    "custom1", "custom2", "custom3"};
  for (int32_t code = 0; code < 7; ++code) {
    EXPECT_EQ(TerrainType::fromInt(code), kinds[code]);
    EXPECT_EQ(TerrainType::toInt(kinds[code]), code);
    EXPECT_EQ(TerrainType::toString(kinds[code]), kinds[code]);
  }
  EXPECT_EQ(TerrainType::fromString("WATER"), TerrainType::WATER);
  EXPECT_EQ(TerrainType::toInt(TerrainType::UNKNOWN), -1);
  // toInt answers -1 for a text it doesn't know and doesn't throw, unlike fromString, which also
  // folds case and so accepts "WATER".
  EXPECT_EQ(TerrainType::toInt("Water"), -1);

  // The message quotes the text after folding, so "Lava Pit" is reported as "lava pit", while the
  // leading blank of " path" is kept. An absent text reads like an empty one, and a bad number is
  // reported as "unknown". The word "unknown" itself is refused as input.
  const std::pair<std::function<void()>, std::string> failures[] = {
      {[] { TerrainType::fromString("unknown"); }, "Unknown terrain type! (unknown)"},
      {[] { TerrainType::fromString(""); }, "Unknown terrain type! ()"},
      {[] { TerrainType::_new(std::nullopt); }, "Unknown terrain type! ()"},
      {[] { TerrainType::fromString("Lava Pit"); }, "Unknown terrain type! (lava pit)"},
      {[] { TerrainType::fromString(" path"); }, "Unknown terrain type! ( path)"},
      {[] { TerrainType::fromInt(7); }, "Unknown terrain type! (unknown)"},
      {[] { TerrainType::fromInt(-1); }, "Unknown terrain type! (unknown)"},
  };
  for (const auto& [call, message] : failures) EXPECT_EQ(terrainError(call), message);
}

TEST(TargetType, ParsesShortFormsAndPrintsCanonicalNames) {
  // Short and long forms share a code: "strong" and "strongest" both give 2. Anything unrecognised
  // gives -1.
  const std::pair<std::optional<std::string_view>, int32_t> texts[] = {
      {"first", 0},       {"1st", 0},      {"LAST", 1},    {"strong", 2},   {"strongest", 2},
      {"weak", 3},        {"Fastest", 4},  {"fast", 4},    {"bulldog", 13}, {"", -1},
      {std::nullopt, -1}, {"unknown", -1}, {"second", -1},
  };
  for (const auto& [text, code] : texts)
    EXPECT_EQ(TargetType::fromString(text), code) << show(text);
  // 13 is the highest code with a name, so 14 is the first one to print as "unknown".
  const std::pair<int32_t, std::string_view> codes[] = {
      {0, "first"},    {2, "strongest"}, {3, "weakest"},  {4, "fastest"},
      {13, "bulldog"}, {-1, "unknown"},  {14, "unknown"}, {99, "unknown"}};
  for (const auto& [code, text] : codes) EXPECT_EQ(TargetType::toString(code), text) << code;
  // A printed preference reads back as itself.
  for (int32_t code = 0; code <= 13; ++code)
    EXPECT_EQ(TargetType::fromString(TargetType::toString(code)), code);
  // Construction takes a number over unchecked, so 99 stays 99 and only turns into "unknown" when
  // printed. Without an argument the result is FIRST.
  EXPECT_EQ(TargetType::_new(99), 99);
  EXPECT_EQ(TargetType::_new(), TargetType::FIRST);
}

TEST(RangeType, OnlyRangedAndMeleeStay) {
  // Both ways in must normalise alike. The neighbours of the two valid codes, 2 and -1, become
  // DEFAULT and aren't kept as they are.
  const std::pair<int32_t, int32_t> cases[] = {{0, RangeType::RANGED},
                                               {1, RangeType::MELEE},
                                               {2, RangeType::DEFAULT},
                                               {-1, RangeType::DEFAULT}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(RangeType::fromInt(in), out);
    EXPECT_EQ(RangeType::_new(in), out);
  }
}

// Letter case counts here, unlike in the zone shape and target parsers: "ENEMY" isn't recognised.
// An absent text gives UNKNOWN as well.
TEST(BattleObjectType, MatchesAsWritten) {
  EXPECT_EQ(BattleObjectType::fromString("enemy_or_interactive"),
            BattleObjectType::ENEMY_OR_INTERACTIVE);
  EXPECT_EQ(BattleObjectType::fromString("any"), BattleObjectType::ANY);
  EXPECT_EQ(BattleObjectType::fromString("ENEMY"), BattleObjectType::UNKNOWN);
  EXPECT_EQ(BattleObjectType::fromString(std::nullopt), BattleObjectType::UNKNOWN);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
