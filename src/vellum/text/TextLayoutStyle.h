#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Ref.h"

namespace vellum::text {

class Font;

enum class TextLayoutAlign { LEFT, CENTER, RIGHT, JUSTIFY };

// The resolved look of a run of text, every property set. Paragraph properties (align,
// margins, indent) are taken from the run of a paragraph's first character.
struct TextLayoutStyle {
  // The font; when null, `fontName` is looked up with Font::findFont.
  core::Ref<Font> font;
  std::string fontName;
  // Pixels, to a 64th of a pixel, at least 1 and at most MAX_SIZE.
  double size = 12;
  // ARGB; the alpha byte scales the coverage (0xFF000000 | rgb for opaque text).
  uint32_t color = 0xFF000000u;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double letterSpacing = 0;  // pixels added after every character
  bool kerning = false;
  double leading = 0;  // pixels added below each line
  TextLayoutAlign align = TextLayoutAlign::LEFT;
  double leftMargin = 0;
  double rightMargin = 0;
  double indent = 0;  // first line of each paragraph

  static constexpr int32_t MAX_SIZE = 512;
};

// A run: `length` characters (code points) in one style. Runs follow one another from the
// start of the text; the last run's style also covers whatever characters remain.
struct TextLayoutRun {
  int32_t length = 0;
  TextLayoutStyle style;
};

}  // namespace vellum::text
