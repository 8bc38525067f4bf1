/*
 * Checks that arbitrary bytes become text fit to show in a message, with control bytes and broken
 * UTF-8 written as \xNN and long text cut.
 */
#include "vellum/core/Quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vellum::core::Quote;

TEST(Quote, ShowsControlBytesAndBrokenUtf8EscapedAndCutsLongText) {
  struct Case {
    std::string bytes, shown;
  };
  // Escaping goes byte by byte: the C1 control is valid UTF-8, yet both its bytes are escaped.
  for (const Case& c : std::vector<Case>{
           {"plain text", "plain text"},
           {"bell\x07 and escape\x1b[2J", "bell\\x07 and escape\\x1b[2J"},
           {std::string("nul\0end", 7), "nul\\x00end"},
           {"del\x7f", "del\\x7f"},
           {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays as it is
           {"bad\xc3(", "bad\\xc3("},       // a broken sequence does not
           {"c1\xc2\x9b", "c1\\xc2\\x9b"},  // a C1 control (CSI) is a control character
           {"tab\tnew\nline", "tab\\x09new\\x0aline"},
       })
    EXPECT_EQ(Quote::bytes(c.bytes), c.shown) << c.shown;
  // Ten bytes too many are replaced by "...", which comes on top of the limit; text of exactly
  // LIMIT bytes stays whole.
  const std::string longText(Quote::LIMIT + 10, 'a');
  EXPECT_EQ(Quote::bytes(longText), std::string(Quote::LIMIT, 'a') + "...");
  EXPECT_EQ(Quote::bytes(std::string(Quote::LIMIT, 'a')), std::string(Quote::LIMIT, 'a'));
  EXPECT_EQ(Quote::bytes("abcdef", 3), "abc...");
}

}  // namespace
