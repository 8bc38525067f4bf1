#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loom/text/FontFace.h"
#include "loom/text/GlyphCache.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextLayoutStyle.h"

namespace vellum::text {

struct TextLayoutOptions {
  double width = 100;  // the field's width, gutters included
  bool wordWrap = false;
  // A single-line field lays all of its text on one line: line breaks take no room and
  // nothing wraps.
  bool multiline = true;
  // Every character but line breaks is measured and drawn as PASSWORD_CHAR.
  bool displayAsPassword = false;
  // The sizes are the design's scaled by designScale, so a whole size of the design advances as
  // the design's; off, a text drawn at a size of its own (a pixel art's whole step) takes its
  // own size's advances, even where that size is a whole one of the design scaled.
  bool inDesignUnit = true;
};

// One character (code point) as laid out. Positions are in field coordinates, the
// gutter included.
struct TextLayoutChar {
  char32_t codePoint = 0;  // as drawn: the mask character in password mode
  uint32_t glyph = 0;      // the glyph index; unused when not drawn
  bool drawn = false;      // false for line breaks and control characters
  int32_t run = 0;         // into TextLayout::runs()
  int32_t line = 0;
  double x = 0;        // pen position
  double advance = 0;  // kerning, letter spacing and justification included
};

struct TextLayoutLine {
  int32_t begin = 0;  // first character
  int32_t end = 0;    // past the last character, its line break included
  double x = 0;       // left of the first character
  double y = 0;       // top of the line
  double width = 0;   // spaces hanging past a wrapped line's end not counted
  double height = 0;  // ascent + descent + leading
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

// Lays out UTF-8 text in styled runs into lines of positioned glyphs, the way a text field
// shows it: a fixed gutter of 2 pixels at the left and top (and right, for wrapping),
// breaks at spaces, after hyphens and around ideographs, hard breaks at "\n", "\r" and
// "\r\n", and words longer than the width broken between characters.
class TextLayout {
 public:
  static constexpr double GUTTER = 2;
  static constexpr char32_t PASSWORD_CHAR = U'*';

  // A run with its font and face resolved.
  struct Run {
    TextLayoutStyle style;
    core::Ref<Font> font;
    Font::StyledFace face;  // face null: the run draws nothing and measures 0
    double pixelSize = 0;  // the style's size, to a 64th of a pixel
    // The size whose advances the glyphs take, times `advanceScale`: a whole size of the
    // design scaled (designScale) advances as that size's hinted glyphs do, scaled, so its
    // lines are the design's scaled and break where the design's do; another whole size by its
    // own hinted whole pixels; a size with a fraction by its outlines' own widths.
    double advanceSize = 0;
    double advanceScale = 1;
    bool hintedAdvances = true;
    loom::text::FaceMetrics metrics;
    double spaceAdvance = 0;  // tab stops are four of these apart
  };

  // The window's scale of the design the texts are written for (a layout's point in pixels),
  // asked at each layout; none, or no number above 0, is 1. The game installs it.
  using DesignScale = double (*)();
  static constinit DesignScale designScale;

  // Bytes that are not UTF-8 become U+FFFD, one for each byte that starts no character.
  static std::u32string decodeUtf8(std::string_view utf8);
  // Whether a run of the style draws the character with a glyph of its own face (as a layout
  // finds the face now), not the face's replacement box.
  static bool draws(const TextLayoutStyle& style, char32_t codePoint);

  // Lays the text out again. A run whose font is missing or has no glyph source is drawn
  // in the fallback font (DefaultFonts); no runs at all means one run of default style.
  void layout(std::string_view utf8, const std::vector<TextLayoutRun>& runs,
              const TextLayoutOptions& options);
  // Takes the runs' colours when the text, the options and all else of the runs (the fonts
  // and faces they find now included) are the last layout's, whose lines then stand: the
  // same layout as `layout` would make, without placing a glyph. False, changing nothing,
  // otherwise.
  bool recolour(std::string_view utf8, const std::vector<TextLayoutRun>& runs,
                const TextLayoutOptions& options);

  const std::u32string& text() const { return _text; }
  int32_t length() const { return static_cast<int32_t>(_text.size()); }
  const TextLayoutOptions& options() const { return _options; }

  // The widest line and the height from the first line's top to the last line's bottom,
  // gutters not included; both 0 for an empty text.
  double textWidth() const { return _textWidth; }
  double textHeight() const { return _textHeight; }
  int32_t numLines() const { return static_cast<int32_t>(_lines.size()); }
  const std::vector<TextLayoutLine>& lines() const { return _lines; }
  const std::vector<TextLayoutChar>& chars() const { return _chars; }
  const std::vector<Run>& runs() const { return _runs; }

  // The box of a character: its pen position and advance across, its line's ascent and
  // descent high. None for an index outside the text.
  std::optional<geom::Rectangle> getCharBoundaries(int32_t index) const;
  // The character whose box holds the point, or -1.
  int32_t getCharIndexAtPoint(double x, double y) const;
  // The line holding the character, or -1.
  int32_t getLineIndexOfChar(int32_t index) const;

 private:
  // How far the run's glyph advances the pen (see Run::advanceSize).
  static double advanceOf(const Run& run, uint32_t glyph);
  void resolveRuns(const std::vector<TextLayoutRun>& runs);
  void shapeChars(const std::vector<TextLayoutRun>& runs);
  void breakLines();
  // Lays [begin, end) out from pen 0; returns the pen after the last character.
  double placeLine(int32_t begin, int32_t end);
  double advanceAt(int32_t i, double pen, bool lineStart) const;
  void addLine(int32_t paragraph, int32_t begin, int32_t end, bool firstOfParagraph,
               bool lastOfParagraph);
  double availableWidth(int32_t paragraph, bool firstOfParagraph) const;
  // The width a line breaks at: the available one, the gutters taken at the design's scale.
  double breakWidth(int32_t paragraph, bool firstOfParagraph) const;

  TextLayoutOptions _options;
  std::u32string _text;
  // What the last layout was made from.
  std::string _source;
  std::vector<TextLayoutRun> _sourceRuns;
  std::vector<Run> _runs;
  std::vector<TextLayoutChar> _chars;
  std::vector<double> _baseAdvance;  // glyph advance + letter spacing
  std::vector<double> _kernBefore;   // kerning with the previous character
  std::vector<TextLayoutLine> _lines;
  double _textWidth = 0;
  double _textHeight = 0;
};

}  // namespace vellum::text
