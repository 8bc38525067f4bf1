#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The named keys in the key lists' order: one record and one list property each. It is the
// declaration order of the codes except that NUMPADZERO follows NUMPADNINE.
// clang-format off
#define KITE_KEY_LIST(KITE_K) \
  KITE_K(A, 65) \
  KITE_K(B, 66) \
  KITE_K(C, 67) \
  KITE_K(D, 68) \
  KITE_K(E, 69) \
  KITE_K(F, 70) \
  KITE_K(G, 71) \
  KITE_K(H, 72) \
  KITE_K(I, 73) \
  KITE_K(J, 74) \
  KITE_K(K, 75) \
  KITE_K(L, 76) \
  KITE_K(M, 77) \
  KITE_K(N, 78) \
  KITE_K(O, 79) \
  KITE_K(P, 80) \
  KITE_K(Q, 81) \
  KITE_K(R, 82) \
  KITE_K(S, 83) \
  KITE_K(T, 84) \
  KITE_K(U, 85) \
  KITE_K(V, 86) \
  KITE_K(W, 87) \
  KITE_K(X, 88) \
  KITE_K(Y, 89) \
  KITE_K(Z, 90) \
  KITE_K(ZERO, 48) \
  KITE_K(ONE, 49) \
  KITE_K(TWO, 50) \
  KITE_K(THREE, 51) \
  KITE_K(FOUR, 52) \
  KITE_K(FIVE, 53) \
  KITE_K(SIX, 54) \
  KITE_K(SEVEN, 55) \
  KITE_K(EIGHT, 56) \
  KITE_K(NINE, 57) \
  KITE_K(PAGEUP, 33) \
  KITE_K(PAGEDOWN, 34) \
  KITE_K(HOME, 36) \
  KITE_K(END, 35) \
  KITE_K(INSERT, 45) \
  KITE_K(ESCAPE, 27) \
  KITE_K(MINUS, 189) \
  KITE_K(PLUS, 187) \
  KITE_K(DELETE, 46) \
  KITE_K(BACKSPACE, 8) \
  KITE_K(LBRACKET, 219) \
  KITE_K(RBRACKET, 221) \
  KITE_K(BACKSLASH, 220) \
  KITE_K(CAPSLOCK, 20) \
  KITE_K(SEMICOLON, 186) \
  KITE_K(QUOTE, 222) \
  KITE_K(ENTER, 13) \
  KITE_K(SHIFT, 16) \
  KITE_K(COMMA, 188) \
  KITE_K(PERIOD, 190) \
  KITE_K(SLASH, 191) \
  KITE_K(GRAVEACCENT, 192) \
  KITE_K(CONTROL, 17) \
  KITE_K(ALT, 18) \
  KITE_K(SPACE, 32) \
  KITE_K(UP, 38) \
  KITE_K(DOWN, 40) \
  KITE_K(LEFT, 37) \
  KITE_K(RIGHT, 39) \
  KITE_K(TAB, 9) \
  KITE_K(PRINTSCREEN, 301) \
  KITE_K(F1, 112) \
  KITE_K(F2, 113) \
  KITE_K(F3, 114) \
  KITE_K(F4, 115) \
  KITE_K(F5, 116) \
  KITE_K(F6, 117) \
  KITE_K(F7, 118) \
  KITE_K(F8, 119) \
  KITE_K(F9, 120) \
  KITE_K(F10, 121) \
  KITE_K(F11, 122) \
  KITE_K(F12, 123) \
  KITE_K(NUMPADONE, 97) \
  KITE_K(NUMPADTWO, 98) \
  KITE_K(NUMPADTHREE, 99) \
  KITE_K(NUMPADFOUR, 100) \
  KITE_K(NUMPADFIVE, 101) \
  KITE_K(NUMPADSIX, 102) \
  KITE_K(NUMPADSEVEN, 103) \
  KITE_K(NUMPADEIGHT, 104) \
  KITE_K(NUMPADNINE, 105) \
  KITE_K(NUMPADZERO, 96) \
  KITE_K(NUMPADMINUS, 109) \
  KITE_K(NUMPADPLUS, 107) \
  KITE_K(NUMPADPERIOD, 110) \
  KITE_K(NUMPADMULTIPLY, 106)
// clang-format on

namespace kite::input::keyboard {

// The engine's key codes: the display list's key codes, with a name for every key the engine
// knows. Hotkey data and key options name keys by these names.
class KtKey {
 public:
  KtKey() = delete;

  // Any key where a list of keys is matched; no record exists for it.
  static constexpr int32_t ANY = -2;
  // No key.
  static constexpr int32_t NONE = -1;
#define KITE_KEY_CONSTANT(name, code) static constexpr int32_t name = code;
  KITE_KEY_LIST(KITE_KEY_CONSTANT)
#undef KITE_KEY_CONSTANT

  // Every name but NONE, in declaration order, with its code.
  static const std::vector<std::pair<std::string, int32_t>>& names();
  // The same pairs as name-to-code and code-to-name lookups.
  static const std::unordered_map<std::string, int32_t>& fromStringMap();
  static const std::unordered_map<int32_t, std::string>& toStringMap();

  // The code of a name after ASCII upper-casing (no trimming, no aliases); NONE otherwise.
  static int32_t fromString(std::string_view name);
  // The name of a code; none for a code without a name.
  static std::optional<std::string> toString(int32_t code);
};

}  // namespace kite::input::keyboard
