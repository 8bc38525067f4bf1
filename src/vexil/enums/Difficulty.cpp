/*
 * Resolves spellings of a battle difficulty to canonical texts and compares such texts by rank.
 * The rank is a text's position in BY_CODE, which toInt searches and fromInt indexes, so
 * reordering that array changes every ordering test here. The comparisons take their texts exactly
 * as given and fold nothing.
 */
#include "vexil/enums/Difficulty.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// In code order.
constexpr auto BY_CODE =
    std::to_array<std::string_view>({Difficulty::CASUAL, Difficulty::EASY, Difficulty::MEDIUM,
                                     Difficulty::HARD, Difficulty::SPECIAL});

}  // namespace

std::string Difficulty::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{"casual", CASUAL},
                                                              {"c", CASUAL},
                                                              {"easy", EASY},
                                                              {"e", EASY},
                                                              {"medium", MEDIUM},
                                                              {"normal", MEDIUM},
                                                              {"med", MEDIUM},
                                                              {"m", MEDIUM},
                                                              {"n", MEDIUM},
                                                              {"hard", HARD},
                                                              {"difficult", HARD},
                                                              {"h", HARD},
                                                              {"d", HARD},
                                                              {"special", SPECIAL}});
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN));
}

// "hard" is found at index 3; "unknown" is not in BY_CODE, so it gives -1 like any unlisted text.
int32_t Difficulty::toInt(std::string_view difficulty) {
  for (size_t i = 0; i < BY_CODE.size(); ++i)
    if (BY_CODE[i] == difficulty) return static_cast<int32_t>(i);
  return -1;
}

std::string Difficulty::fromInt(int32_t code) {
  // The range test must come first because operator[] does not check its index: 4 gives "special",
  // while 5 and -1 give "unknown".
  if (code < 0 || code >= static_cast<int32_t>(BY_CODE.size())) return std::string(UNKNOWN);
  return std::string(BY_CODE[code]);
}

std::string Difficulty::toUpperCase(std::string_view difficulty) {
  return Conventions::upper(difficulty);
}

// Casual and easy are the one pair that matches across texts; easy against medium is false.
bool Difficulty::battleMatch(std::string_view a, std::string_view b) {
  return a == b || (a == CASUAL && b == EASY) || (a == EASY && b == CASUAL);
}

// A text without a rank sorts below casual: "Easy" has code -1, so it is less than "casual" (0).
bool Difficulty::lessThan(std::string_view a, std::string_view b) {
  return toInt(a) < toInt(b);
}

bool Difficulty::greaterThan(std::string_view a, std::string_view b) {
  return toInt(a) > toInt(b);
}

// Text equality is tested rather than equal codes, since all unranked texts share -1 and would
// otherwise count as equal to each other.
bool Difficulty::lessThanOrEqual(std::string_view a, std::string_view b) {
  return a == b || lessThan(a, b);
}

bool Difficulty::greaterThanOrEqual(std::string_view a, std::string_view b) {
  return a == b || greaterThan(a, b);
}

bool Difficulty::equal(std::string_view a, std::optional<int32_t> code) {
  // The code becomes a text before the comparison, so "unknown" equals any code outside 0 to 4,
  // such as 9, while "Easy" does not equal code 1.
  return a == fromInt(code.value_or(0));
}

}  // namespace com::corvanta::vexil::enums
