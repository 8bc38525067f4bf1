// The secret code matcher: symbols by kind, progress, restarts and the Morse table.
#include "vexil/util/SecretCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using Symbols = std::vector<std::string>;

// Each row builds a code and compares its whole symbol list. The kind is matched by exact case, so
// "Text" yields nothing, while the text itself is lowered, so "T" in Morse gives "-". Morse
// letters run together without a separator, "sos" making nine symbols, and a space becomes the
// symbol "x".
TEST(SecretCode, SplitsTheLoweredTextByKindAndLeavesUnknownKindsEmpty) {
  struct Case {
    const char* input;
    const char* text;
    Symbols expected;
  };
  const Case cases[] = {
      {"text", "ABC", {"a", "b", "c"}},
      {"Text", "ABC", {}},
      {"arrows", "uUd", {"u", "u", "d"}},
      {"numbers", "42", {"4", "2"}},
      {"morse", "sos", {".", ".", ".", "-", "-", "-", ".", ".", "."}},
      {"morse", "e", {"."}},
      {"morse", "T", {"-"}},
      {"morse", "a b", {".", "-", "x", "-", ".", ".", "."}},
      {"text", "", {}},
      {"tapping", "abc", {}},
  };
  for (const auto& c : cases) {
    auto code = make<SecretCode>(c.input, c.text, "id");
    EXPECT_EQ(code->get_sequence(), c.expected) << c.input << " " << c.text;
  }
}

TEST(SecretCode, AWrongSymbolStartsOverAndIsItselfDiscarded) {
  auto code = make<SecretCode>("text", "xxy", "id");
  // Two matches bring the index to 2, where "y" is due; the third "x" drops it to 0 without
  // counting as a new first match, so the final "y" fails too.
  for (const char* s : {"x", "x", "x", "y"}) code->doInput(s);
  EXPECT_FALSE(code->get_complete());
  EXPECT_EQ(code->get_curr_index(), 0);
  code->doInput("q");
  EXPECT_EQ(code->get_curr_index(), 0);
  for (const char* s : {"x", "x", "y"}) code->doInput(s);
  EXPECT_TRUE(code->get_complete());
  EXPECT_EQ(code->get_curr_index(), 0);
  // Complete: further input changes nothing.
  code->doInput("x");
  // This "x" equals the first symbol, so an index still at 0 shows that a complete code ignores
  // input.
  EXPECT_TRUE(code->get_complete());
  EXPECT_EQ(code->get_curr_index(), 0);
  // setup resets the progress only.
  code->setup("text", "ab");
  EXPECT_TRUE(code->get_complete());
  // Completion has to be cleared by hand before the new text "ab" accepts its first symbol.
  code->set_complete(false);
  code->doInput("a");
  EXPECT_EQ(code->get_curr_index(), 1);
}

TEST(SecretCode, AnEmptyOrUnmatchableCodeNeverCompletes) {
  // The empty text has no symbols to match, and "!" has no Morse entry, so it stands as "x", which
  // none of the inputs below equals.
  for (auto code : {make<SecretCode>("text", "", "a"), make<SecretCode>("morse", "!", "b")}) {
    for (const char* s : {".", "-", "", "."}) code->doInput(s);
    EXPECT_FALSE(code->get_complete());
  }
}

// Only the first character is looked up, so "ab" gives the code of "a". Capitals are not in the
// table and give "x", as do empty and unknown input.
TEST(SecretCode, MorseCoversLettersDigitsAndFivePunctuationMarksOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"a", ".-"},  {"ab", ".-"},   {"z", "--.."},      {"0", "-----"},  {"9", "----."},
      {".", ".-.-.-"}, {",", "--..--"}, {"?", "..--.."}, {"/", "-..-."}, {"@", ".--.-."},
      {"A", "x"},   {" ", "x"},     {"", "x"},          {"!", "x"},      {"\xC3\xA9", "x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SecretCode::getMorse(in), out) << in;
}

TEST(SecretCode, TheSequenceIsACopyAndDestroyEmptiesIt) {
  auto code = make<SecretCode>("text", "ab", "id");
  auto copy = code->get_sequence();
  // Growing and overwriting the returned list must leave the code's own symbols as they were.
  copy.push_back("c");
  copy[0] = "z";
  EXPECT_EQ(code->get_sequence(), (Symbols{"a", "b"}));
  EXPECT_EQ(code->id, "id");
  EXPECT_TRUE(code->active);
  EXPECT_EQ(code->reward, "");
  code->destroy();
  EXPECT_TRUE(code->get_sequence().empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
