/*
 * Pins down how delimited text becomes a header list, `fields`, and a list of rows, `grid`. The
 * constructor does the whole parse: it picks the line end, splits each line by the delimiter
 * pattern, optionally trims each cell, and moves the first line into `fields`. The TSV type fixes
 * the delimiter to a tab and has its own rules for quotes and trailing delimiters. Failures
 * surface as errors whose message names the source.
 */
#include "lexicon/CSV.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/U.h"
#include "lexicon/TSV.h"
#include "vellum/core/Error.h"

using lexicon::CSV;
using lexicon::TSV;
using Row = std::vector<std::string>;

namespace {

// Copies the cells out so that whole tables compare by value. The grid must be present, which it
// is not after empty input.
std::vector<Row> rows(const CSV& t) {
  std::vector<Row> out;
  for (const auto& r : *t.grid) out.push_back(*r);
  return out;
}

}  // namespace

TEST(CSVTest, EmptyInputLeavesFieldsAndGridAbsent) {
  CSV csv("");
  EXPECT_FALSE(csv.fields);
  EXPECT_FALSE(csv.grid);
  TSV tsv("");
  EXPECT_FALSE(tsv.fields);
}

TEST(CSVTest, HeaderGoesToFieldsAndLeavesAnEmptyFirstRow) {
  CSV one("a,b", ",", false);
  EXPECT_EQ(*one.fields, (Row{"a", "b"}));
  // The header's row stays in the grid, emptied, so a row's index equals its line's distance from
  // the header: the first data line is row 1.
  EXPECT_EQ(rows(one), (std::vector<Row>{{}}));

  // A final line end gives a last row of one empty cell.
  CSV two("h1,h2\nx,y\n", ",", false);
  EXPECT_EQ(rows(two), (std::vector<Row>{{}, {"x", "y"}, {""}}));
}

TEST(CSVTest, CrLfAnywhereMakesItTheOnlyLineEnd) {
  // One CR LF pair is enough to make a lone line feed ordinary text, so "a\nb" stays a single
  // header cell.
  CSV csv("a\nb\r\nc", ",", false);
  EXPECT_EQ(*csv.fields, (Row{"a\nb"}));
  EXPECT_EQ(rows(csv), (std::vector<Row>{{}, {"c"}}));
}

TEST(CSVTest, QuotedCellsKeepTheirDelimitersAndLoseTheirEnds) {
  CSV csv("h\n\"a,b\",\"c\"\n\"say \"\"hi\"\"\"\nab,xyz", ",", true);
  auto r = rows(csv);
  EXPECT_EQ(r[1], (Row{"a,b", "c"}));
  // Doubled quotes inside a cell are not folded into one; just the outer pair goes.
  EXPECT_EQ(r[2], (Row{"say \"\"hi\"\""}));
  // Ends are dropped unseen: an unquoted two-character cell becomes empty.
  EXPECT_EQ(r[3], (Row{"", "y"}));
}

TEST(CSVTest, QuotedCellsLoseWholeCharactersAtTheirEnds) {
  // Some literals are split, as in "\x80" "ab", because a hex escape takes in every hex digit
  // after it and would swallow the letters a and b.
  struct Case {
    std::string cell, kept;
  };
  // "é" is two bytes, "€" three, "😀" four; a stray byte counts as one character.
  for (const Case& c : std::vector<Case>{{"\xC3\xA9" "abc\xE2\x82\xAC", "abc"},
                                         {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "\xC3\xA9\xF0\x9F\x98\x80"},
                                         {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", "x"},
                                         {"\xC3\xA9\xE2\x82\xAC", ""},
                                         {"\xC3\xA9x", ""},
                                         {"\x80" "ab\xC3", "ab"},
                                         {"a\xE2\x82", "\xE2"},
                                         {"\xE2\x82\xAC" "ab", "a"}}) {
    CSV csv("h\n" + c.cell, ",", true);
    EXPECT_EQ(rows(csv)[1], (Row{c.kept})) << c.cell;
  }
  // A byte-order mark before a quoted header goes as one character, leaving valid text.
  CSV bom("\xEF\xBB\xBF\"id\",\"text\"\n\"a\",\"b\"", ",", true);
  // The mark uses up the one character dropped at the front, so the opening quote stays while the
  // closing one goes. The second cell loses both quotes as usual.
  EXPECT_EQ(*bom.fields, (Row{"\"id", "text"}));
}

TEST(CSVTest, OnlyTheHeaderLosesATrailingDelimiter) {
  CSV csv("a,b,\nc,d,", ",", false);
  EXPECT_EQ(*csv.fields, (Row{"a", "b"}));
  // A data row keeps the empty cell after its last delimiter, so it can hold more cells than there
  // are fields: three against two here.
  EXPECT_EQ(rows(csv)[1], (Row{"c", "d", ""}));
}

TEST(CSVTest, DelimiterIsReadAsAPattern) {
  CSV semi("a;b\nc;\"d;e\"", ";", false);
  EXPECT_EQ(*semi.fields, (Row{"a", "b"}));
  // Quotes shield a delimiter even when trimming is off, but then they remain part of the cell.
  EXPECT_EQ(rows(semi)[1], (Row{"c", "\"d;e\""}));
  // "|" alone is an empty alternation: it matches between every character.
  CSV bar("ab", "|", false);
  EXPECT_EQ(*bar.fields, (Row{"a", "b"}));
  // The C++ literal holds a backslash and a bar, which as a pattern matches a real bar.
  CSV escaped("a|b", "\\|", false);
  EXPECT_EQ(*escaped.fields, (Row{"a", "b"}));
}

TEST(CSVTest, BadInputIsAnErrorNamingTheFileAndLine) {
  try {
    // An unclosed group is not a valid pattern, and the error is reported against the first line.
    CSV csv("x\ny", "(", false, "de-DE/ui.csv");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("de-DE/ui.csv line 1"), std::string::npos) << e.message();
  }
  try {
    // One byte over the cap on the whole text, which is separate from the cap on a single line.
    TSV tsv(std::string(kite::addons::ui::U::MAX_TEXT_BYTES + 1, 'a'), "big.tsv");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("big.tsv"), std::string::npos) << e.message();
  }
  std::string longLine(CSV::MAX_LINE_BYTES + 1, 'a');
  try {
    CSV csv("h\n" + longLine, ",", false, "t.csv");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("t.csv line 2"), std::string::npos) << e.message();
  }
}

TEST(CSVTest, DestroyEmptiesTheRowsAndDropsBothLists) {
  CSV csv("a,b\nc,d", ",", false);
  // These extra references keep the list and a row alive past `destroy`, which shows that it
  // empties the shared contents and does not merely let go of them.
  auto grid = csv.grid;
  auto row = (*grid)[1];
  csv.destroy();
  EXPECT_FALSE(csv.fields);
  EXPECT_FALSE(csv.grid);
  EXPECT_TRUE(grid->empty());
  EXPECT_TRUE(row->empty());
}

TEST(TSVTest, TabsOnlyNoQuotesAndTrailingTabsDropped) {
  TSV tsv("FLAG\tTEXT\t\n\"x\"\ty\t\t\na,b\tc");
  EXPECT_EQ(*tsv.fields, (Row{"FLAG", "TEXT"}));
  auto r = rows(tsv);
  // Quotes are plain text here, and trailing tabs are dropped from data rows too, where the CSV
  // case above keeps an empty last cell.
  EXPECT_EQ(r[1], (Row{"\"x\"", "y"}));
  EXPECT_EQ(r[2], (Row{"a,b", "c"}));
}

TEST(TSVTest, ALineOverTheCapIsAnErrorNamingTheFileAndLine) {
  const std::string longLine(CSV::MAX_LINE_BYTES + 1, 'a');
  try {
    TSV tsv("FLAG\tTEXT\nA\tb\n" + longLine + "\nB\tc", "en-US/ui.tsv");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "en-US/ui.tsv line 3: line of " + std::to_string(longLine.size()) +
                               " bytes is over the limit of " +
                               std::to_string(CSV::MAX_LINE_BYTES));
  }
  // At the cap it reads.
  TSV atCap("FLAG\n" + std::string(CSV::MAX_LINE_BYTES, 'b'));
  EXPECT_EQ(rows(atCap)[1][0].size(), CSV::MAX_LINE_BYTES);
}

TEST(TSVTest, AnAbsentTextReadsAsOneEmptyLine) {
  // Absent and empty differ: no text gives a header of one empty cell, while an empty string
  // leaves `fields` unset.
  auto absent = TSV::ofOptional(std::nullopt);
  ASSERT_TRUE(absent->fields);
  EXPECT_EQ(*absent->fields, (Row{""}));
  auto empty = TSV::ofOptional(std::string());
  EXPECT_FALSE(empty->fields);
}
