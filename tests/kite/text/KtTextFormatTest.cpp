/*
 * Checks the small types behind styled text: a format, a range that ties a format to two
 * positions, a pair of format and marker, and the alignment and border style values. Formats also
 * go through a live text field, to show that a property left unset does not disturb what the field
 * already has. Ranges and marker pairs share the format they are given, so a later change to it
 * shows through them. The alignment and border tests pin down conversion tables and member order,
 * with unknown and missing input included.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kite/text/KtTextAlign.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "kite/text/KtTextFormatRange.h"
#include "vellum/core/Enum.h"
#include "vellum/text/TextField.h"

using kite::text::KtTextAlign;
using kite::text::KtTextBorderStyle;
using kite::text::KtTextFormat;
using kite::text::KtTextFormatMarkerPair;
using kite::text::KtTextFormatRange;
using vellum::core::make;
using vellum::text::TextFormatAlign;

TEST(KtTextFormatTest, SetsOnlyWhatItIsGiven) {
  // Unset differs from false or zero here: the optionals stay empty, while borderColor is a plain
  // value and starts at 0.
  auto empty = make<KtTextFormat>();
  EXPECT_FALSE(empty->format->color.has_value());
  EXPECT_FALSE(empty->format->bold.has_value());
  EXPECT_FALSE(empty->format->italic.has_value());
  EXPECT_FALSE(empty->format->font.has_value());
  EXPECT_FALSE(empty->format->size.has_value());
  EXPECT_EQ(static_cast<uint32_t>(empty->borderColor), 0u);

  auto full = make<KtTextFormat>(0xFF102030u, false, true, 0x80FF0000u);
  EXPECT_EQ(full->format->color, 0xFF102030u);
  EXPECT_EQ(full->format->bold, false);
  EXPECT_EQ(full->format->italic, true);
  EXPECT_EQ(static_cast<uint32_t>(full->borderColor), 0x80FF0000u);
}

TEST(KtTextFormatTest, ColourOnlyFormatKeepsABoldRunBold) {
  auto field = make<vellum::text::TextField>();
  field->set_text("abcdef");
  auto bold = make<vellum::text::TextFormat>();
  bold->bold = true;
  field->setTextFormat(bold);

  auto red = make<KtTextFormat>(0xFF0000u);
  // Bold is empty in this format, so laying it on characters 1 and 2 may change their colour only.
  // If empty were taken as false, the run would lose its bold.
  field->setTextFormat(red->format, 1, 3);
  auto run = field->getTextFormat(1, 3);
  EXPECT_EQ(run->bold, true);
  EXPECT_EQ(run->color, 0xFF0000u);
}

TEST(KtTextFormatTest, RangeAndMarkerPairStoreAsGivenAndShareTheFormat) {
  auto format = make<KtTextFormat>(0x00FF00u);
  // The end lies before the start and below zero on purpose. The range neither orders nor clamps,
  // and markup relies on that: an unclosed marker is stored with end -1.
  auto inverted = make<KtTextFormatRange>(format, 9, -3);
  EXPECT_EQ(inverted->range->start, 9);
  EXPECT_EQ(inverted->range->end, -3);
  EXPECT_EQ(inverted->format, format);

  auto a = make<KtTextFormatMarkerPair>(format, "@");
  auto b = make<KtTextFormatMarkerPair>(format, "#");
  // Changed after both pairs were built; a pair holding a copy would still show 0x00FF00.
  format->format->color = 0x0000FFu;
  EXPECT_EQ(a->format->format->color, 0x0000FFu);
  EXPECT_EQ(b->format->format->color, 0x0000FFu);
  EXPECT_EQ(a->marker, "@");
}

TEST(KtTextAlignTest, ConvertsByTheFixedTables) {
  struct Case {
    std::optional<TextFormatAlign> code;
    const char* name;
  };
  // The table is not the reverse of the one below: START and END both become "left", and a missing
  // code gives "center", while a missing name converts to LEFT.
  const Case fromCases[] = {
      {TextFormatAlign::CENTER, "center"},        {TextFormatAlign::END, "left"},
      {TextFormatAlign::JUSTIFY, "justify"},      {TextFormatAlign::LEFT, "left"},
      {TextFormatAlign::RIGHT, "right"},          {TextFormatAlign::START, "left"},
      {static_cast<TextFormatAlign>(17), "left"}, {std::nullopt, "center"}};
  for (const auto& c : fromCases)
    EXPECT_EQ(KtTextAlign::fromVellum(c.code).toString(), c.name)
        << (c.code ? static_cast<int>(*c.code) : -1);

  struct ToCase {
    std::optional<KtTextAlign> name;
    TextFormatAlign code;
  };
  // Names match by exact case, so "CENTER" falls back to LEFT just as "middle" does.
  const ToCase toCases[] = {{KtTextAlign::LEFT, TextFormatAlign::LEFT},
                            {KtTextAlign::CENTER, TextFormatAlign::CENTER},
                            {KtTextAlign::RIGHT, TextFormatAlign::RIGHT},
                            {KtTextAlign::JUSTIFY, TextFormatAlign::JUSTIFY},
                            {KtTextAlign("CENTER"), TextFormatAlign::LEFT},
                            {KtTextAlign(""), TextFormatAlign::LEFT},
                            {KtTextAlign("middle"), TextFormatAlign::LEFT},
                            {std::nullopt, TextFormatAlign::LEFT}};
  for (const auto& c : toCases)
    EXPECT_EQ(KtTextAlign::toVellum(c.name), c.code) << (c.name ? c.name->toString() : "none");

  EXPECT_EQ(KtTextAlign::LEFT.toString(), "left");
  EXPECT_EQ(KtTextAlign::CENTER.toString(), "center");
  EXPECT_EQ(KtTextAlign::RIGHT.toString(), "right");
  EXPECT_EQ(KtTextAlign::JUSTIFY.toString(), "justify");
}

TEST(KtTextBorderStyleTest, MembersInOrder) {
  using E = vellum::core::Enum<KtTextBorderStyle>;
  EXPECT_EQ(E::toInt(KtTextBorderStyle::NONE), 0);
  EXPECT_EQ(E::toInt(KtTextBorderStyle::SHADOW), 1);
  EXPECT_EQ(E::toInt(KtTextBorderStyle::OUTLINE), 2);
  EXPECT_EQ(E::toInt(KtTextBorderStyle::OUTLINE_FAST), 3);
  EXPECT_EQ(E::fromString("OUTLINE_FAST"), KtTextBorderStyle::OUTLINE_FAST);
}
