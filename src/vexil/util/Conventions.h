#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"

namespace com::corvanta::vexil {

// The game's text and number conventions, in one place: every enumeration, record and
// reader of the game folds, parses, prints and converts through these.
//
// A text that may be absent is a std::optional (absent stays apart from the empty text);
// a parse that treats absent as empty reads it through `orEmpty`.
struct Conventions {
  // Byte-wise ASCII folding: only A-Z (or a-z) change; other bytes, those of non-ASCII
  // characters included, stay as they are, and nothing is trimmed.
  static std::string lower(std::string_view text) { return vellum::core::Ascii::lower(text); }
  static std::string upper(std::string_view text) { return vellum::core::Ascii::upper(text); }

  static std::string_view orEmpty(std::optional<std::string_view> text) {
    return text ? *text : std::string_view();
  }

  // Text forms of records: integers as "%d", floats as "%.15g" (2.0 → "2"), an absent
  // text as "null".
  static std::string print(int32_t v) { return vellum::core::Num::toText(v); }
  static std::string print(double v) { return vellum::core::Num::toText(v); }
  static std::string print(std::optional<std::string_view> text) {
    return text ? std::string(*text) : std::string("null");
  }

  // The system's integer reader (Num::parseInt): true with the value when the text reads
  // as an integer; an absent text reads as the empty one, which is no integer, and one past
  // 32 bits (Num::parseInt's `past`) is none either, never its low bits.
  static bool readInt(std::optional<std::string_view> text, int32_t& out);

  // Float to integer in the game: NaN gives 0 (the engine's own conversion gives
  // INT32_MIN); otherwise Num's rule, so values beyond 32 bits wrap and infinities give 0.
  static int32_t toInt(double v) { return vellum::core::Num::toInt(v, 0); }
  static int32_t floorInt(double v) { return vellum::core::Num::floorInt(v, 0); }
  static int32_t ceilInt(double v) { return vellum::core::Num::ceilInt(v, 0); }
  static int32_t roundInt(double v) { return vellum::core::Num::roundInt(v, 0); }

  // The text cut at every separator, nothing trimmed: "a,,b" gives "a", "", "b" and the empty
  // text one empty piece.
  static std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
      if (i == text.size() || text[i] == separator) {
        parts.emplace_back(text.substr(start, i - start));
        start = i + 1;
      }
    return parts;
  }

  // Parsing by spellings: `text` (absent counts as empty), lower-folded unless `asWritten`,
  // compared whole with each spelling; the owner of the equal one, else `fallback`.
  template <typename T>
  struct Spelling {
    std::string_view text;
    T value;
  };
  template <typename T, size_t N>
  static T bySpelling(std::optional<std::string_view> text,
                      const std::array<Spelling<T>, N>& spellings, T fallback,
                      bool asWritten = false) {
    std::string folded = asWritten ? std::string(orEmpty(text)) : lower(orEmpty(text));
    for (const auto& s : spellings)
      if (s.text == folded) return s.value;
    return fallback;
  }
};

}  // namespace com::corvanta::vexil
