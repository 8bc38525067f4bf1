#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellum::core {

// Every float→int conversion and every number→text conversion of the system goes
// through here, so rounding rules and 32-bit wrap-around are the same everywhere and
// never rely on undefined behaviour.
struct Num {
  static constexpr int32_t NAN_INT = INT32_MIN;

  // A finite value below 2^63 in magnitude keeps the low 32 bits of its truncated
  // integer (so it wraps); infinities and larger magnitudes give 0; NaN gives `nanValue`
  // (INT32_MIN by default; some callers define NaN as 0).
  static int32_t toInt(double v, int32_t nanValue = NAN_INT);
  static int32_t floorInt(double v, int32_t nanValue = NAN_INT);
  static int32_t ceilInt(double v, int32_t nanValue = NAN_INT);
  // floor(v + 0.5): halves go up, -2.5 gives -2.
  static int32_t roundInt(double v, int32_t nanValue = NAN_INT);

  // 32-bit wrap-around arithmetic (two's complement, no signed overflow).
  static int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  static int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

  // A sum or count the game makes and shows (experience, scrap, kills, a stack) is held at
  // the ends of 32 bits, never wrapped: heldInt truncates v and holds it within INT32_MIN to
  // INT32_MAX (NaN gives 0); heldAdd adds so.
  static int32_t heldInt(double v);
  static int32_t heldAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
  }

  // The system's number text: up to 15 significant digits, no trailing zeros, no
  // decimal point for whole values (2.0 → "2"); "NaN", "Infinity", "-Infinity".
  static std::string toText(double v);
  // The same text written over `into`, in its storage: no allocation once it has held a number.
  static void toText(double v, std::string& into);
  // Rounded half up to `decimals` places first (1.2345678 at 3 → "1.235").
  static std::string toText(double v, int decimals);
  static std::string toText(int32_t v) { return std::to_string(v); }

  // floor(v × 10^p + 0.5) through the 32-bit conversion, divided by 10^p (p ≤ 0: 1).
  static double roundDecimal(double v, int decimals);

  // The one text-to-integer rule of the system. A text whose first two characters are
  // "0x" or "0X" reads the hexadecimal digits after them ("0x" alone reads 0); any other
  // text skips leading white space, takes one optional sign and reads decimal digits. Reading
  // stops at the first other character, so " 0x10" and "-0x10" read 0. The value keeps its
  // low 32 bits. `ok` is false when no number was read (then the result is 0); `past`, when
  // given, is whether the digits read stand for a number 32 bits do not hold (decimal outside
  // INT32_MIN to INT32_MAX, hexadecimal past eight digits), for a reader that refuses it.
  static int32_t parseInt(std::string_view text, bool* ok = nullptr, bool* past = nullptr);
  // The one text-to-float rule: after leading white space, the longest plain decimal number
  // (sign, digits with an optional point, optional exponent); never "inf", "nan" or hex
  // floats. NaN when there is none. `used`, when given, receives how many characters were
  // read, leading white space included (0 when there was no number).
  static double parseFloat(std::string_view text, size_t* used = nullptr);

  // The rule of a number read from a stored file (a save, the settings, the achievements):
  // the whole text, blanks around it taken off, is one number as parseFloat (parseInt) reads
  // it, and one the game holds: finite; for an integer, decimal within 32 bits or "0x" and up
  // to eight hex digits (a colour). None for any other text: its reader tells it, by file and
  // element, and never uses it as if it were one.
  static std::optional<double> storedFloat(std::string_view text);
  static std::optional<int32_t> storedInt(std::string_view text);
  // The text a stored file is given for v: one storedFloat reads, and whose reading is written
  // as the same text again. Beyond the largest finite number it is the largest that reads
  // back, with v's sign; NaN, which no file holds, is 0.
  static std::string storedText(double v);
};

}  // namespace vellum::core
