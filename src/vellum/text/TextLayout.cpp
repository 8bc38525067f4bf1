/*
 * Turns UTF-8 text and styled runs into placed characters and measured lines. A layout pass
 * decodes the text, resolves each run to a face and sizes, gives the characters glyphs and base
 * advances, then breaks paragraphs into lines that are placed and aligned; each step reads what
 * earlier ones stored, so their order matters. The inputs are kept afterwards, which lets a later
 * call that differs in nothing but colour skip the pass. The queries at the end read the finished
 * character and line arrays.
 */
#include "vellum/text/TextLayout.h"

#include <utf8proc.h>
#include <algorithm>
#include <cmath>
#include <limits>

#include "loom/text/GlyphCache.h"
#include "vellum/core/Num.h"
#include "vellum/text/DefaultFonts.h"

namespace vellum::text {

namespace {

// Slack for rounding in summed advances, so that a line exactly as wide as its box does not wrap.
constexpr double EPSILON = 1e-9;
constexpr int TAB_SPACES = 4;

bool isBreak(char32_t c) {
  return c == U'\n' || c == U'\r';
}
bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}
// Tab is left out because it has a width; the line breaks are included, so shapeChars gives them
// neither glyph nor advance.
bool isControl(char32_t c) {
  return (c < 0x20 && c != U'\t') || c == 0x7F;
}

// Ideographs and kana have no spaces between words, so a line may break on either side of
// them; CJK punctuation and full-width forms only allow a break after them.
bool isIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
bool breaksAfter(char32_t c) {
  return isIdeographic(c) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

using FoundFonts = std::vector<std::pair<std::string, core::Ref<Font>>>;

// The font a run of the style draws in and its face, as a layout finds them now; `found`
// keeps the names looked up this time, `fallback` the stand-in once asked for.
void findFace(const TextLayoutStyle& style, FoundFonts& found, core::Ref<Font>& fallback,
              core::Ref<Font>& font, Font::StyledFace& face) {
  font = style.font;
  if (!font) {
    auto it = std::find_if(found.begin(), found.end(),
                           [&](const auto& f) { return f.first == style.fontName; });
    if (it != found.end()) {
      font = it->second;
    } else {
      font = Font::findFont(style.fontName);
      // A failed lookup is stored too, as a null font, so a name shared by many runs is searched
      // for once per pass.
      found.emplace_back(style.fontName, font);
    }
  }
  // A font without a source counts as missing. The fallback may be null as well, which leaves an
  // empty face that callers have to test for.
  if (!font || !font->src()) {
    if (!fallback) fallback = DefaultFonts::fallback();
    font = fallback;
  }
  face = font ? font->styledFace(style.bold, style.italic) : Font::StyledFace{};
}

// Everything of a style that places glyphs: all but the colour.
bool placesAlike(const TextLayoutStyle& a, const TextLayoutStyle& b) {
  // A new style field that affects positions must be compared here, otherwise recolour would keep
  // glyphs placed for the old value.
  return a.font == b.font && a.fontName == b.fontName && a.size == b.size && a.bold == b.bold &&
         a.italic == b.italic && a.underline == b.underline &&
         a.letterSpacing == b.letterSpacing && a.kerning == b.kerning && a.leading == b.leading &&
         a.align == b.align && a.leftMargin == b.leftMargin && a.rightMargin == b.rightMargin &&
         a.indent == b.indent;
}

}  // namespace

std::u32string TextLayout::decodeUtf8(std::string_view utf8) {
  std::u32string out;
  // The byte count is an upper bound, as each character pushed uses up at least one byte.
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t used = utf8proc_iterate(p, left, &cp);
    // A malformed sequence yields one replacement character and skips one byte, so the loop keeps
    // advancing: the bytes 41 FF 42 become "A", U+FFFD, "B".
    if (used <= 0) {
      out.push_back(U'\uFFFD');
      used = 1;
    } else {
      out.push_back(static_cast<char32_t>(cp));
    }
    p += used;
    left -= used;
  }
  return out;
}

void TextLayout::layout(std::string_view utf8, const std::vector<TextLayoutRun>& runs,
                        const TextLayoutOptions& options) {
  _options = options;
  _text = decodeUtf8(utf8);
  // Must come before shapeChars, whose characters refer to the resolved runs by index.
  resolveRuns(runs);
  shapeChars(runs);
  breakLines();
  _source.assign(utf8);
  _sourceRuns = runs;
}

bool TextLayout::draws(const TextLayoutStyle& style, char32_t codePoint) {
  FoundFonts found;
  core::Ref<Font> fallback, font;
  Font::StyledFace face;
  findFace(style, found, fallback, font, face);
  // Glyph index 0 is the font's missing-glyph entry, so it counts as not drawn.
  return face.face && face.face->glyphIndex(codePoint) != 0;
}

bool TextLayout::recolour(std::string_view utf8, const std::vector<TextLayoutRun>& runs,
                          const TextLayoutOptions& options) {
  // After a layout with no runs, _runs still holds one default run, so the counts differ and a
  // full layout follows.
  if (_source != utf8 || _sourceRuns.size() != runs.size() || _runs.size() != runs.size() ||
      options.wordWrap != _options.wordWrap || options.multiline != _options.multiline ||
      options.displayAsPassword != _options.displayAsPassword ||
      options.inDesignUnit != _options.inDesignUnit)
    return false;
  // The width places nothing on lines that neither wrap nor align but left (a field sized
  // to its text is laid out again at the width it took).
  const bool widthPlaces =
      (options.wordWrap && options.multiline) ||
      std::any_of(runs.begin(), runs.end(), [](const TextLayoutRun& r) {
        return r.style.align == TextLayoutAlign::CENTER || r.style.align == TextLayoutAlign::RIGHT;
      });
  // Justified text needs no test of its own: without wrapping, addLine leaves it at the left,
  // whatever the width.
  if (widthPlaces && options.width != _options.width) return false;
  for (size_t i = 0; i < runs.size(); ++i)
    if (runs[i].length != _sourceRuns[i].length ||
        !placesAlike(runs[i].style, _sourceRuns[i].style))
      return false;
  // A font registered or read since may be found now where the last layout fell back.
  FoundFonts found;
  core::Ref<Font> fallback;
  for (size_t i = 0; i < runs.size(); ++i) {
    core::Ref<Font> font;
    Font::StyledFace face;
    findFace(runs[i].style, found, fallback, font, face);
    const Run& laid = _runs[i];
    if (font != laid.font || face.face != laid.face.face || face.synthBold != laid.face.synthBold ||
        face.synthItalic != laid.face.synthItalic)
      return false;
  }
  // Nothing is written before this point, so a false return leaves the last layout intact. The new
  // width and colours are stored to be the basis of the next comparison.
  _options.width = options.width;
  for (size_t i = 0; i < runs.size(); ++i) {
    _runs[i].style.color = runs[i].style.color;
    _sourceRuns[i].style.color = runs[i].style.color;
  }
  return true;
}

constinit TextLayout::DesignScale TextLayout::designScale = nullptr;

double TextLayout::advanceOf(const Run& run, uint32_t glyph) {
  const auto& g = loom::text::GlyphCache::shared().get(*run.face.face, run.advanceSize, glyph,
                                                       run.face.synthBold, run.face.synthItalic);
  // Whole-pixel sizes use the hinted advance; other sizes use the linear one, unless the face
  // reports none.
  const double own = run.hintedAdvances || g.linearAdvance <= 0 ? g.advance : g.linearAdvance;
  return own * run.advanceScale;
}

void TextLayout::resolveRuns(const std::vector<TextLayoutRun>& runs) {
  static const std::vector<TextLayoutRun> DEFAULT_RUNS{TextLayoutRun{}};
  // Guarantees at least one resolved run, which the index 0 used for empty text and the last-run
  // index in shapeChars rely on.
  const auto& source = runs.empty() ? DEFAULT_RUNS : runs;
  FoundFonts found;
  core::Ref<Font> fallback;
  const double asked = designScale && _options.inDesignUnit ? designScale() : 1;
  // A scale that is zero, negative or not finite is treated as 1, which also keeps the divisions
  // below valid.
  const double unit = std::isfinite(asked) && asked > 0 ? asked : 1;
  _runs.clear();
  _runs.reserve(source.size());
  for (const auto& in : source) {
    Run run;
    run.style = in.style;
    findFace(in.style, found, fallback, run.font, run.face);
    // Kept to a 64th, as the face takes it: a text scaled to the window is drawn at its own
    // size, not the whole size below it.
    const double size = std::isfinite(in.style.size) ? in.style.size : 0.0;
    // A size that is not finite has become 0 by now and ends up as 1. Rounding to a 64th turns
    // 12.3 into 787 / 64 = 12.296875.
    run.pixelSize =
        std::round(std::clamp(size, 1.0, double(TextLayoutStyle::MAX_SIZE)) * 64) / 64;
    const double design = run.pixelSize / unit, whole = std::round(design);
    // When the size is a whole design size scaled, advances are taken at the design size and
    // multiplied, so widths grow in proportion. With a unit of 1.5, size 18 is design size 12 and
    // is measured at 12 times 1.5; size 20 is 13.33, half a pixel off, and is measured at 20
    // itself. The tolerance absorbs the rounding to a 64th above.
    if (unit != 1 && whole >= 1 && std::abs(design - whole) * unit < 1.0 / 64) {
      run.advanceSize = whole;
      run.advanceScale = unit;
    } else {
      run.advanceSize = run.pixelSize;
      run.hintedAdvances = run.pixelSize == std::round(run.pixelSize);
    }
    if (run.face.face) {
      run.metrics = run.face.face->metrics(run.pixelSize);
      // advanceOf reads the advance size, scale and hinting flag, so these have to be set first.
      run.spaceAdvance = advanceOf(run, run.face.face->glyphIndex(U' '));
    } else {
      run.metrics = loom::text::FaceMetrics{0, 0, 1, 1};
    }
    _runs.push_back(std::move(run));
  }
}

void TextLayout::shapeChars(const std::vector<TextLayoutRun>& runs) {
  const size_t n = _text.size();
  _chars.assign(n, TextLayoutChar{});
  _baseAdvance.assign(n, 0);
  _kernBefore.assign(n, 0);

  // Runs follow one another; the last one covers the rest of the text.
  size_t ci = 0;
  for (size_t r = 0; r < runs.size() && ci < n; ++r)
    for (int32_t k = 0; k < runs[r].length && ci < n; ++k)
      _chars[ci++].run = static_cast<int32_t>(r);
  const int32_t lastRun = static_cast<int32_t>(_runs.size()) - 1;
  // Runs of lengths 3 and 2 over seven characters give characters 0 to 2 run 0 and 3 to 6 run 1.
  // Runs reaching past the text are cut off.
  for (; ci < n; ++ci) _chars[ci].run = lastRun;

  for (size_t i = 0; i < n; ++i) {
    TextLayoutChar& ch = _chars[i];
    const char32_t c = _text[i];
    // Line breaks stay unmasked so the paragraphs remain the same. Later space and hyphen tests
    // see the masked character, so the wrapping does not follow the real words.
    ch.codePoint = _options.displayAsPassword && !isBreak(c) ? PASSWORD_CHAR : c;
    const Run& run = _runs[static_cast<size_t>(ch.run)];
    if (isControl(ch.codePoint) || !run.face.face) continue;
    ch.glyph = run.face.face->glyphIndex(ch.codePoint);
    // A tab's width depends on where the pen stands, so only its letter spacing is stored here and
    // advanceAt adds the rest.
    ch.drawn = ch.codePoint != U'\t';
    double advance = 0;
    if (ch.drawn) advance = advanceOf(run, ch.glyph);
    _baseAdvance[i] = advance + run.style.letterSpacing;
    // Pairs are kerned within one run, since glyph indices have a meaning in one face only. The
    // value is kept apart from the base advance because advanceAt drops it at the start of a line.
    if (i > 0 && run.style.kerning && ch.drawn && _chars[i - 1].drawn &&
        _chars[i - 1].run == ch.run)
      _kernBefore[i] =
          run.face.face->kerning(run.advanceSize, _chars[i - 1].glyph, ch.glyph) * run.advanceScale;
  }
}

double TextLayout::advanceAt(int32_t i, double pen, bool lineStart) const {
  const size_t k = static_cast<size_t>(i);
  if (_chars[k].codePoint == U'\t') {
    const Run& run = _runs[static_cast<size_t>(_chars[k].run)];
    const double stop = TAB_SPACES * run.spaceAdvance;
    if (stop <= 0) return _baseAdvance[k];
    // Moves to the next stop, counted from the start of the line. With a space of 5 the stops are
    // 20 apart: a pen at 27 gets 13 and lands on 40, while a pen already at 40 gets a full 20.
    // Negative letter spacing can take the pen below 0, hence the max.
    return stop - std::fmod(std::max(0.0, pen), stop) + _baseAdvance[k];
  }
  return _baseAdvance[k] + (lineStart ? 0 : _kernBefore[k]);
}

double TextLayout::availableWidth(int32_t paragraph, bool firstOfParagraph) const {
  const int32_t n = length();
  // The empty line after a final break has its paragraph at n and borrows the last character's
  // style; empty text gives -1 and falls to run 0.
  const int32_t at = paragraph < n ? paragraph : n - 1;
  const TextLayoutStyle& s = _runs[at >= 0 ? static_cast<size_t>(_chars[at].run) : 0].style;
  return _options.width - 2 * GUTTER - s.leftMargin - s.rightMargin -
         (firstOfParagraph ? s.indent : 0);
}

// With a gutter of 2 and an advance scale of 1.5 this is 2 pixels less than availableWidth; at
// scale 1 the two agree.
double TextLayout::breakWidth(int32_t paragraph, bool firstOfParagraph) const {
  const int32_t n = length();
  const int32_t at = paragraph < n ? paragraph : n - 1;
  const Run& run = _runs[at >= 0 ? static_cast<size_t>(_chars[at].run) : 0];
  // A line of the design's size scaled breaks where the design's does: its box is the design's
  // scaled, so the gutters are taken scaled here too (drawn and aligned in, they stay the same
  // pixels).
  return availableWidth(paragraph, firstOfParagraph) - 2 * GUTTER * (run.advanceScale - 1);
}

void TextLayout::breakLines() {
  _lines.clear();
  _textWidth = 0;
  _textHeight = 0;
  const int32_t n = length();
  const bool wrap = _options.wordWrap && _options.multiline;

  if (n == 0) {
    // Even empty text gets one line, so code that reads the last or first line finds one.
    addLine(0, 0, 0, true, true);
  } else {
    int32_t ps = 0;
    while (true) {
      // The paragraph [ps, pe) and its line break [pe, pb).
      int32_t pe = ps;
      if (_options.multiline)
        while (pe < n && !isBreak(_text[static_cast<size_t>(pe)])) ++pe;
      else
        pe = n;
      // A carriage return followed by a line feed is one break, two characters long. Without
      // multiline pe is n, so break characters stay inside the single line and take no width.
      int32_t pb = pe;
      if (pe < n)
        pb = (_text[static_cast<size_t>(pe)] == U'\r' && pe + 1 < n &&
              _text[static_cast<size_t>(pe) + 1] == U'\n')
                 ? pe + 2
                 : pe + 1;

      int32_t lineStart = ps;
      bool first = true;
      while (true) {
        int32_t breakAt = -1;
        if (wrap) {
          const double avail = breakWidth(ps, first);
          double pen = 0;
          int32_t lastBreak = -1;  // a line may start here
          for (int32_t j = lineStart; j < pe; ++j) {
            const char32_t c = _chars[static_cast<size_t>(j)].codePoint;
            // Measured from the line's own start, just as placeLine will do it, so the tabs and
            // kerning that decide the break match the final positions.
            const double adv = advanceAt(j, pen, j == lineStart);
            // Spaces never push a word over: they hang past the end of the line.
            if (j > lineStart && !isSpace(c) && pen + adv > avail + EPSILON) {
              // With characters 5 wide and 22 available, "ab cd" overflows at "d" (20 + 5) and
              // goes back to index 3, before "c". A word with no earlier break point is split at
              // j. As j is past lineStart, each line takes at least one character and the loop
              // ends even when the width is negative.
              breakAt = lastBreak > lineStart ? lastBreak : j;
              break;
            }
            if (j > lineStart && isIdeographic(c)) lastBreak = j;
            pen += adv;
            // A hyphen allows a break after it only when it follows a non-space on the same line,
            // so the sign in "-5" stays with its number.
            if (isSpace(c) || breaksAfter(c) ||
                (c == U'-' && j > lineStart &&
                 !isSpace(_chars[static_cast<size_t>(j) - 1].codePoint)))
              lastBreak = j + 1;
          }
        }
        if (breakAt >= 0) {
          addLine(ps, lineStart, breakAt, first, false);
          lineStart = breakAt;
          first = false;
          continue;
        }
        // The paragraph's last line also takes its break characters, so each character belongs to
        // a line.
        addLine(ps, lineStart, pb, first, true);
        break;
      }
      if (pb >= n) {
        // A text ending in a line break ends with an empty line.
        if (pe < n) addLine(n, n, n, true, true);
        break;
      }
      ps = pb;
    }
  }

  double top = GUTTER;
  for (auto& line : _lines) {
    line.y = top;
    top += line.height;
    _textWidth = std::max(_textWidth, line.width);
  }
  if (n > 0)
    _textHeight = top - GUTTER - _lines.back().leading;
  else
    _textWidth = 0;
}

double TextLayout::placeLine(int32_t begin, int32_t end) {
  double pen = 0;
  for (int32_t k = begin; k < end; ++k) {
    TextLayoutChar& ch = _chars[static_cast<size_t>(k)];
    const double adv = isBreak(_text[static_cast<size_t>(k)]) ? 0 : advanceAt(k, pen, k == begin);
    // Positions start from 0 here; addLine adds the line's left edge once the alignment is known.
    ch.x = pen;
    ch.advance = adv;
    pen += adv;
  }
  return pen;
}

void TextLayout::addLine(int32_t paragraph, int32_t begin, int32_t end, bool firstOfParagraph,
                         bool lastOfParagraph) {
  const int32_t n = length();
  const int32_t index = static_cast<int32_t>(_lines.size());
  TextLayoutLine line;
  line.begin = begin;
  line.end = end;
  placeLine(begin, end);

  // Width: up to the last character that is neither space nor break, then trailing spaces
  // as long as they fit a wrapped line.
  const bool wrap = _options.wordWrap && _options.multiline;
  const double avail = availableWidth(paragraph, firstOfParagraph);
  // Trailing spaces and breaks are set aside because justification must not stretch them and
  // alignment must not count those that hang outside.
  int32_t contentEnd = end;
  while (contentEnd > begin) {
    const size_t k = static_cast<size_t>(contentEnd) - 1;
    if (!isBreak(_text[k]) && !isSpace(_chars[k].codePoint)) break;
    --contentEnd;
  }
  auto rightOf = [&](int32_t k) {
    const auto& ch = _chars[static_cast<size_t>(k)];
    return ch.x + ch.advance;
  };
  const double contentWidth = contentEnd > begin ? rightOf(contentEnd - 1) : 0;
  line.width = contentWidth;
  for (int32_t k = contentEnd; k < end; ++k) {
    if (isBreak(_text[static_cast<size_t>(k)])) continue;
    // With content 40 wide, three trailing spaces of 5 and 52 available, the first two count and
    // the third hangs: the width is 50.
    if (wrap && rightOf(k) > avail + EPSILON) break;
    line.width = rightOf(k);
  }

  const int32_t at = paragraph < n ? paragraph : n - 1;
  // The paragraph's first character decides alignment, margins and indent for all its lines,
  // whatever the styles of later characters.
  const TextLayoutStyle& ps = _runs[at >= 0 ? static_cast<size_t>(_chars[at].run) : 0].style;
  double offset = 0;
  switch (ps.align) {
    case TextLayoutAlign::LEFT:
      break;
    case TextLayoutAlign::CENTER:
      // Clamped so that a line wider than the box starts at its left edge instead of before it.
      offset = std::max(0.0, (avail - line.width) / 2);
      break;
    case TextLayoutAlign::RIGHT:
      offset = std::max(0.0, avail - line.width);
      break;
    case TextLayoutAlign::JUSTIFY: {
      // Only wrapped lines are stretched; a paragraph's last line stays left.
      if (!wrap || lastOfParagraph || avail <= contentWidth) break;
      int32_t spaces = 0;
      for (int32_t k = begin; k < contentEnd; ++k)
        if (_chars[static_cast<size_t>(k)].codePoint == U' ') ++spaces;
      if (spaces == 0) break;
      // With 100 available, content of 88 and three spaces, each space grows by 4. The text after
      // them moves by 4, 8 and 12, so the content ends exactly at 100.
      const double extra = (avail - contentWidth) / spaces;
      double shift = 0;
      for (int32_t k = begin; k < end; ++k) {
        auto& ch = _chars[static_cast<size_t>(k)];
        ch.x += shift;
        if (k < contentEnd && ch.codePoint == U' ') {
          ch.advance += extra;
          shift += extra;
        }
      }
      line.width = avail;
      break;
    }
  }
  line.x = GUTTER + ps.leftMargin + (firstOfParagraph ? ps.indent : 0) + offset;
  for (int32_t k = begin; k < end; ++k) {
    auto& ch = _chars[static_cast<size_t>(k)];
    ch.x += line.x;
    // The index was taken before the line is appended, so it is the position the line will have in
    // _lines.
    ch.line = index;
  }

  // An empty line takes its height from the character before it.
  double ascent = 0, descent = 0, leading = -std::numeric_limits<double>::infinity();
  auto measure = [&](const Run& run) {
    ascent = std::max(ascent, double(run.metrics.ascent));
    descent = std::max(descent, double(run.metrics.descent));
    // The maximum starts from minus infinity, not 0, so negative leading survives: runs with -2
    // and -5 give -2. At least one run is measured below, which makes the result finite.
    leading = std::max(leading, run.style.leading);
  };
  if (begin < end) {
    for (int32_t k = begin; k < end; ++k)
      measure(_runs[static_cast<size_t>(_chars[static_cast<size_t>(k)].run)]);
  } else {
    const int32_t k = begin < n ? begin : n - 1;
    measure(_runs[k >= 0 ? static_cast<size_t>(_chars[static_cast<size_t>(k)].run) : 0]);
  }
  line.ascent = ascent;
  line.descent = descent;
  line.leading = leading;
  line.height = ascent + descent + leading;
  _lines.push_back(line);
}

std::optional<geom::Rectangle> TextLayout::getCharBoundaries(int32_t index) const {
  if (index < 0 || index >= length()) return std::nullopt;
  const auto& ch = _chars[static_cast<size_t>(index)];
  const auto& line = _lines[static_cast<size_t>(ch.line)];
  // In layout space, gutter included and scroll not applied. The height leaves out the leading.
  return geom::Rectangle(ch.x, line.y, ch.advance, line.ascent + line.descent);
}

int32_t TextLayout::getCharIndexAtPoint(double x, double y) const {
  for (const auto& line : _lines) {
    // Lines are half-open bands, so a shared edge belongs to the lower line, and positive leading
    // counts towards the line above it.
    if (y < line.y || y >= line.y + line.height) continue;
    for (int32_t k = line.begin; k < line.end; ++k) {
      const auto& ch = _chars[static_cast<size_t>(k)];
      // Characters without width, such as line breaks, cannot be hit. A point beside the line's
      // characters gives -1, not the nearest one.
      if (ch.advance > 0 && x >= ch.x && x < ch.x + ch.advance) return k;
    }
    return -1;
  }
  return -1;
}

int32_t TextLayout::getLineIndexOfChar(int32_t index) const {
  if (index < 0 || index >= length()) return -1;
  return _chars[static_cast<size_t>(index)].line;
}

}  // namespace vellum::text
