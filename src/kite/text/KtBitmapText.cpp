/*
 * Lays a string out in the glyphs of a bitmap font and shows it as composed pixels or as tile
 * quads. The layout passes turn `text` into `_lines`, measuring turns those into `_linesWidth` and
 * the frame size, and one pen walk places the glyphs in `textBitmap` or as triples in `textData`.
 * The last pass repeats that result once per border copy and once for the front, into a bitmap or
 * into two draw lists that `draw` sends to the cameras. Each pass reads what the one before it
 * left, so they run in order through checkPendingChanges, and measuring needs a font.
 */
#include "kite/text/KtBitmapText.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"

namespace kite::text {

using kite::graphics::frames::KtBitmapFont;
using kite::graphics::frames::KtFrame;
using kite::math::KtPoint;
using kite::util::KtColorTransformUtil;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr char32_t SPACE = U' ';
constexpr char32_t TAB = U'\t';
constexpr char32_t HYPHEN = U'-';

// Layout works on code points, so that a character of several bytes is never split between two
// lines.
std::u32string decode(const std::string& text) {
  return vellum::text::TextLayout::decodeUtf8(text);
}

// Appends the UTF-8 form of one code point, one to four bytes. utf8proc reports 0 bytes for a
// value outside the Unicode range, and nothing is then added.
void append(std::string& out, char32_t code) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// Setters raise a pending flag only when the value changes.
template <typename T>
bool store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// The characters at which a line may break and which are dropped at a wrap. A no-break space is
// not among them, so it stays inside its word.
bool isSpace(char32_t c) {
  return c == SPACE || c == TAB;
}

// Takes one byte of an ARGB colour as a factor from 0 to 1: in 0xFF800000 the shift 16 gives 0x80,
// and 128 / 255 is about 0.502.
double channel(uint32_t color, int shift) {
  return double((color >> shift) & 0xFF) / 255.0;
}

// A tint as four factors. Applying a colour multiplies it in, alpha included, so several tints
// stack and their order does not matter.
struct Multipliers {
  double r, g, b, a;
  void times(uint32_t color) {
    r *= channel(color, 16);
    g *= channel(color, 8);
    b *= channel(color, 0);
    a *= channel(color, 24);
  }
};

}  // namespace

// Builds a text that is ready to measure but has nothing laid out yet. The three flags are raised
// by hand at the end, since the setters skip values that equal the defaults.
void KtBitmapText::init(const Ref<KtBitmapFont>& font_) {
  KtSprite::init(0, 0);
  set_width(set_fieldWidth(2));
  set_alpha(1);
  set_font(font_ ? font_ : KtBitmapFont::getDefaultFont());
  shadowOffset = KtPoint::get(1, 1);
  if (KtG::renderTile) {
    textData.clear();
    textDrawData.clear();
    borderDrawData.clear();
  } else {
    // Gives the sprite a picture of its own from the start; updatePixels replaces it once the real
    // frame size is known.
    set_pixels(make<BitmapData>(1, 1, true, 0u));
  }
  pendingTextChange = true;
  pendingTextBitmapChange = true;
  pendingPixelsChange = true;
}

// Lets go of the font, the lines and the bitmaps before the base class cleans up. The setters used
// here only raise flags, so no layout runs while the font is null.
void KtBitmapText::destroy() {
  set_font(nullptr);
  set_text("");
  _lines.clear();
  _linesWidth.clear();
  shadowOffset = KtDestroyUtil::put(shadowOffset);
  textBitmap = KtDestroyUtil::dispose(textBitmap);
  textData.clear();
  textDrawData.clear();
  borderDrawData.clear();
  KtSprite::destroy();
}

// Layout ---------------------------------------------------------------------------------------

void KtBitmapText::checkPendingChanges(bool useTiles) {
  // The sprite calls in updatePixels can come back here through get_width or get_height; such a
  // nested call returns at once and finds the sizes already set by the running pass.
  if (_updating) return;
  _updating = true;
  // Clears the guard on every way out, an exception included; otherwise the text would never
  // update again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_updating};
  if (!KtG::renderTile) useTiles = false;
  // The tests cascade: new lines force new placement, and new placement forces a new picture. A
  // changed colour in blit mode enters at the last step and keeps the lines and glyph positions.
  if (pendingTextChange) {
    updateText();
    pendingTextBitmapChange = true;
  }
  if (pendingTextBitmapChange) {
    updateTextBitmap(useTiles);
    pendingPixelsChange = true;
  }
  if (pendingPixelsChange) updatePixels(useTiles);
}

// A tab is as wide as numSpacesInTab spaces: with a space of 3 and the default of 4 it advances
// 12. It has no tab stops, so its width does not depend on the column.
double KtBitmapText::charAdvance(char32_t code) const {
  if (code == SPACE) return font->spaceWidth;
  if (code == TAB) return double(font->spaceWidth) * numSpacesInTab;
  return font->getCharAdvance(static_cast<int32_t>(code));
}

std::string KtBitmapText::set_text(const std::string& value) {
  if (store(text, value)) pendingTextChange = true;
  return value;
}

// Rebuilds `_lines` from `text`: upper case, split, cut or wrap, reduction to one line, then
// trimming. Trimming comes last because wrapping leaves the spaces before a break at the end of a
// line.
void KtBitmapText::updateText() {
  std::string source = text;
  // Only the letters a to z change. The bytes of longer UTF-8 characters are all 0x80 or above, so
  // working byte by byte cannot damage them.
  if (autoUpperCase)
    for (char& c : source)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  _lines.clear();
  size_t start = 0;
  // Splits so that there is one more line than line feeds: "a\n" gives "a" and "", and an empty
  // text gives one empty line.
  for (;;) {
    const size_t end = source.find('\n', start);
    if (end == std::string::npos) {
      _lines.push_back(source.substr(start));
      break;
    }
    _lines.push_back(source.substr(start, end - start));
    start = end + 1;
  }

  // An auto-sized field grows with its text, so there is no edge to cut or wrap at, and empty
  // lines are kept.
  if (!autoSize) {
    if (wordWrap)
      wrap();
    else
      cutLines();
  }
  // Runs after wrapping, so a single-line text shows the first wrapped line, not the whole first
  // source line. Exactly one line remains, empty if the layout produced none.
  if (!multiLine) {
    std::string first = _lines.empty() ? std::string() : _lines[0];
    _lines.assign(1, first);
  }
  // Trailing white space would count in the line width and shift centred and right-aligned text. A
  // line of spaces becomes empty but still takes up its height.
  for (std::string& line : _lines) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || (line[n - 1] >= '\t' && line[n - 1] <= '\r'))) --n;
    line.resize(n);
  }
  pendingTextChange = false;
  pendingTextBitmapChange = true;
}

int32_t KtBitmapText::getLineWidth(int32_t lineIndex) {
  if (lineIndex < 0 || lineIndex >= get_numLines()) return 0;
  return getStringWidth(_lines[static_cast<size_t>(lineIndex)]);
}

// Measures a line the way walkLine moves the pen, except at its end. With a minOffsetX of 0, a
// letter spacing of 1, an advance of 6 for the first glyph and a picture 5 wide for the last, two
// characters give 6 + 1 + 5 = 12.
int32_t KtBitmapText::getStringWidth(const std::string& str) {
  const std::u32string codes = decode(str);
  double width = font->minOffsetX;
  const size_t n = codes.size();
  for (size_t i = 0; i < n; ++i) {
    const char32_t code = codes[i];
    // A character the font lacks has no width of its own but still takes the letter spacing, as it
    // does in walkLine.
    double w = 0;
    if (code == SPACE) {
      w = font->spaceWidth;
    } else if (code == TAB) {
      w = double(font->spaceWidth) * numSpacesInTab;
    } else if (Ref<KtFrame> glyph = font->getCharFrame(static_cast<int32_t>(code))) {
      // The last character ends where its picture does, not where the pen would go next.
      w = i == n - 1 ? double(Num::toInt(glyph->sourceSize->x))
                     : double(font->getCharAdvance(static_cast<int32_t>(code)));
    }
    width += w + letterSpacing;
  }
  // Spacing belongs between characters, so the one added after the last is taken back; an empty
  // string never had one.
  if (n > 0) width -= letterSpacing;
  return Num::toInt(width);
}

// Shortens each line at the field edge without making new lines. With a field of 20, a padding of
// 2 and advances of 6, 16 pixels are available: two characters reach 12, the third would reach 18,
// so it is kept as the last one. Lines that are empty before cutting are dropped.
void KtBitmapText::cutLines() {
  const double startX = font->minOffsetX;
  const double available = double(_fieldWidth) - 2.0 * padding;
  std::vector<std::string> cut;
  for (const std::string& line : _lines) {
    std::string sub;
    double width = startX;
    bool crossed = false;
    for (char32_t code : decode(line)) {
      const double w = charAdvance(code) + letterSpacing;
      append(sub, code);
      // The character that crosses the edge stays; the rest of the line goes.
      if (width + w > available) {
        crossed = true;
        break;
      }
      width += w;
    }
    if (!sub.empty() || crossed) cut.push_back(sub);
  }
  _lines = std::move(cut);
}

// Each source line is wrapped on its own, so a line feed always starts a new line. An empty source
// line yields no words and therefore disappears from the result.
void KtBitmapText::wrap() {
  std::vector<std::string> wrapped;
  for (const std::string& line : _lines) {
    std::vector<std::string> words;
    splitLineIntoWords(line, words);
    if (wrapByWord)
      wrapLineByWord(words, wrapped);
    else
      wrapLineByCharacter(words, wrapped);
  }
  _lines = std::move(wrapped);
}

// Cuts a line into pieces that joined together give the line again, so wrapping can measure each
// as a unit. "ab cd-ef" becomes "ab", " ", "cd-", "ef", and " -5" becomes " ", "-", "5". No piece
// mixes spaces with other characters, which is why the wrappers look only at the first one.
void KtBitmapText::splitLineIntoWords(const std::string& line, std::vector<std::string>& words) {
  std::string word;
  bool spaceRun = false;
  for (char32_t code : decode(line)) {
    if (isSpace(code)) {
      if (!spaceRun) {
        spaceRun = true;
        if (!word.empty()) {
          words.push_back(word);
          word.clear();
        }
      }
      append(word, code);
    } else if (code == HYPHEN) {
      // Outside a space run the hyphen joins the word before it, so a line can break after it but
      // not before it. After spaces it becomes a piece of its own.
      if (!spaceRun) {
        words.push_back(word + "-");
      } else if (!word.empty()) {
        words.push_back(word);
        words.push_back("-");
        spaceRun = false;
      }
      word.clear();
    } else {
      if (spaceRun && !word.empty()) {
        words.push_back(word);
        word.clear();
        spaceRun = false;
      }
      append(word, code);
    }
  }
  if (!word.empty()) words.push_back(word);
}

// Fills lines greedily with whole pieces. With 24 pixels available, letters of 6 and a space of 3,
// "aa bb" reaches 12, then 15, and "bb" would reach 27, so "aa " is closed and "bb" starts the
// next line; updateText trims the space left behind.
void KtBitmapText::wrapLineByWord(const std::vector<std::string>& words,
                                  std::vector<std::string>& lines) {
  if (words.empty()) return;
  const double startX = font->minOffsetX;
  const double available = double(_fieldWidth) - 2.0 * padding;
  std::string sub;
  double width = startX;
  for (const std::string& word : words) {
    const std::u32string codes = decode(word);
    const bool spaceWord = !codes.empty() && isSpace(codes[0]);
    double wordWidth = 0;
    for (char32_t code : codes) wordWidth += charAdvance(code);
    // The spacing after the last character is left out of the test against the edge, so a word
    // that fits exactly stays on the line; it is added when the pen moves on.
    wordWidth += (double(codes.size()) - 1) * letterSpacing;
    if (width + wordWidth > available) {
      // A space run that crosses the edge becomes the break itself: it is dropped whole and the
      // next word starts at the left edge.
      if (spaceWord) {
        lines.push_back(sub);
        sub.clear();
        width = startX;
      } else {
        // A word wider than the field stands alone and overflows.
        if (!sub.empty()) lines.push_back(sub);
        sub = word;
        width = startX + wordWidth + letterSpacing;
      }
    } else {
      sub += word;
      width += wordWidth + letterSpacing;
    }
  }
  if (!sub.empty()) lines.push_back(sub);
}

// Breaks between any two characters. With 22 pixels available, advances of 6 and a letter spacing
// of 2, the third character starts at 16 and ends exactly at 22, so it fits; the fourth starts the
// next line.
void KtBitmapText::wrapLineByCharacter(const std::vector<std::string>& words,
                                       std::vector<std::string>& lines) {
  if (words.empty()) return;
  const double startX = font->minOffsetX;
  const double available = double(_fieldWidth) - 2.0 * padding;
  std::string sub;
  double width = startX;
  for (const std::string& word : words) {
    const std::u32string codes = decode(word);
    const bool spaceWord = !codes.empty() && isSpace(codes[0]);
    for (char32_t code : codes) {
      const double w = charAdvance(code);
      if (width + w > available) {
        if (spaceWord) {
          // The spaces from the one that reaches the edge on are dropped.
          lines.push_back(sub);
          sub.clear();
          width = startX;
          break;
        }
        // The character that does not fit opens the next line. The test for an empty line keeps a
        // character wider than the field from leaving a blank line before it.
        if (!sub.empty()) lines.push_back(sub);
        sub.clear();
        append(sub, code);
        width = startX + w + letterSpacing;
      } else {
        append(sub, code);
        width += w + letterSpacing;
      }
    }
  }
  if (!sub.empty()) lines.push_back(sub);
}

// Sets the frame size and, through get_textWidth, refills `_linesWidth`, which the placing loop in
// updateTextBitmap reads. The width is measured even for a fixed field for that reason.
void KtBitmapText::computeTextSize() {
  const int32_t textW = get_textWidth();
  const int32_t textH = get_textHeight();
  const int32_t h = Num::wrapAdd(textH, Num::wrapMul(2, padding));
  const int32_t w = autoSize ? Num::wrapAdd(textW, Num::wrapMul(2, padding)) : get_fieldWidth();
  // A frame can come out empty or negative (no line and a large line spacing, or a negative
  // padding); it is kept one pixel in size.
  frameWidth = w < 1 ? 1 : w;
  frameHeight = h < 1 ? 1 : h;
}

// Counts the lines of the last updateText; a text set since then shows here only after the pending
// changes have run.
int32_t KtBitmapText::get_numLines() {
  return static_cast<int32_t>(_lines.size());
}

// Measuring also rewrites `_linesWidth`, one entry per line in line order. The result is the
// widest line, and never less than 0.
int32_t KtBitmapText::get_textWidth() {
  _linesWidth.clear();
  int32_t widest = 0;
  const int32_t n = get_numLines();
  for (int32_t i = 0; i < n; ++i) {
    _linesWidth.push_back(getLineWidth(i));
    widest = std::max(widest, _linesWidth.back());
  }
  return widest;
}

// Line spacing goes between lines only: three lines of height 10 with a spacing of 2 take (10 + 2)
// * 3 - 2 = 34. With no lines this gives minus the spacing, which computeTextSize raises to 1.
int32_t KtBitmapText::get_textHeight() {
  return Num::wrapSub(Num::wrapMul(Num::wrapAdd(get_lineHeight(), lineSpacing), get_numLines()),
                      lineSpacing);
}

int32_t KtBitmapText::get_lineHeight() {
  return font->lineHeight;
}

// For an auto-sized text this is the measured width without padding; otherwise it is the width
// that cutting and wrapping start from.
int32_t KtBitmapText::get_fieldWidth() {
  return autoSize ? get_textWidth() : _fieldWidth;
}

double KtBitmapText::get_width() {
  checkPendingChanges(true);
  return KtSprite::get_width();
}

double KtBitmapText::get_height() {
  checkPendingChanges(true);
  return KtSprite::get_height();
}

// Layout setters -------------------------------------------------------------------------------

int32_t KtBitmapText::set_fieldWidth(int32_t value) {
  const int32_t clamped = value <= 0 ? 1 : value;
  if (clamped != _fieldWidth) pendingTextChange = true;
  _fieldWidth = clamped;
  return clamped;
}

KtTextAlign KtBitmapText::set_alignment(const KtTextAlign& value) {
  // A justified text keeps its alignment.
  if (alignment != KtTextAlign::JUSTIFY && store(alignment, value)) pendingTextBitmapChange = true;
  return value;
}

bool KtBitmapText::set_multiLine(bool value) {
  if (store(multiLine, value)) pendingTextChange = true;
  return value;
}

Ref<KtBitmapFont> KtBitmapText::set_font(const Ref<KtBitmapFont>& value) {
  if (store(font, value)) pendingTextChange = true;
  return value;
}

// A negative spacing is stored without its sign, so -3 and 3 act alike. Only the placement flag is
// raised, since the distance between lines does not change where they break.
int32_t KtBitmapText::set_lineSpacing(int32_t value) {
  if (value == lineSpacing) return value;
  lineSpacing = value < 0 ? Num::wrapNeg(value) : value;
  pendingTextBitmapChange = true;
  return lineSpacing;
}

// Spacing counts in every width used for wrapping, so the lines have to be built again, not just
// placed again.
int32_t KtBitmapText::set_letterSpacing(int32_t value) {
  if (store(letterSpacing, value)) pendingTextChange = true;
  return value;
}

bool KtBitmapText::set_autoUpperCase(bool value) {
  if (store(autoUpperCase, value)) pendingTextChange = true;
  return value;
}

bool KtBitmapText::set_wordWrap(bool value) {
  if (store(wordWrap, value)) pendingTextChange = true;
  return value;
}

bool KtBitmapText::set_wrapByWord(bool value) {
  if (store(wrapByWord, value)) pendingTextChange = true;
  return value;
}

bool KtBitmapText::set_autoSize(bool value) {
  if (store(autoSize, value)) pendingTextChange = true;
  return value;
}

int32_t KtBitmapText::set_padding(int32_t value) {
  if (store(padding, value)) pendingTextChange = true;
  return value;
}

// Zero and negative counts are ignored, though the value passed in is still returned. A tab thus
// counts as at least one space in the justify sum of walkLine.
int32_t KtBitmapText::set_numSpacesInTab(int32_t value) {
  if (value > 0 && store(numSpacesInTab, value)) pendingTextChange = true;
  return value;
}

// Rendering setters ----------------------------------------------------------------------------

uint32_t KtBitmapText::set_textColor(uint32_t value) {
  // This and the other colour setters raise nothing in tile mode: draw reads the colours afresh
  // each time, and drawFrame always rebuilds its picture.
  if (store(textColor, value) && !KtG::renderTile) pendingPixelsChange = true;
  return value;
}

bool KtBitmapText::set_useTextColor(bool value) {
  if (store(useTextColor, value) && !KtG::renderTile) pendingPixelsChange = true;
  return value;
}

bool KtBitmapText::set_background(bool value) {
  if (store(background, value) && !KtG::renderTile) pendingPixelsChange = true;
  return value;
}

uint32_t KtBitmapText::set_backgroundColor(uint32_t value) {
  if (store(backgroundColor, value) && !KtG::renderTile) pendingPixelsChange = true;
  return value;
}

uint32_t KtBitmapText::set_borderColor(uint32_t value) {
  if (store(borderColor, value) && !KtG::renderTile) pendingPixelsChange = true;
  return value;
}

// Raises its flag in tile mode too, because the style decides how many border copies the draw list
// holds.
KtTextBorderStyle KtBitmapText::set_borderStyle(KtTextBorderStyle value) {
  if (store(borderStyle, value)) pendingTextBitmapChange = true;
  return value;
}

double KtBitmapText::set_borderSize(double value) {
  // Without a border the size has no effect on the picture, so nothing is rebuilt; choosing a
  // style later raises the flag itself.
  if (store(borderSize, value) && borderStyle != KtTextBorderStyle::NONE)
    pendingTextBitmapChange = true;
  return value;
}

double KtBitmapText::set_borderQuality(double value) {
  // NaN counts as 0, like a value below the range.
  const double clamped = !(value > 0) ? 0.0 : value > 1 ? 1.0 : value;
  if (clamped != borderQuality) {
    borderQuality = clamped;
    if (borderStyle != KtTextBorderStyle::NONE) pendingTextBitmapChange = true;
  }
  return clamped;
}

uint32_t KtBitmapText::set_color(uint32_t value) {
  KtSprite::set_color(value);
  if (!KtG::renderTile) pendingTextBitmapChange = true;
  return color;
}

double KtBitmapText::set_alpha(double value) {
  alpha = value;
  // The blit form shows the alpha through the sprite's colour transform, so it is refreshed
  // here although the sprite's own setter (which clamps) is bypassed.
  updateColorTransform();
  if (!KtG::renderTile) pendingTextBitmapChange = true;
  return value;
}

// The style goes first because the size and quality setters check it. The final flag is raised in
// any case, since a change to shadowOffset raises none by itself.
void KtBitmapText::setBorderStyle(KtTextBorderStyle style, uint32_t color_, double size,
                                  double quality) {
  set_borderStyle(style);
  set_borderColor(color_);
  set_borderSize(size);
  set_borderQuality(quality);
  if (borderStyle == KtTextBorderStyle::SHADOW) shadowOffset->set(borderSize, borderSize);
  pendingTextBitmapChange = true;
}

// Rendering ------------------------------------------------------------------------------------

void KtBitmapText::updateTextBitmap(bool useTiles) {
  // Has to come first: the bitmap size, the line widths and the alignment below all depend on it.
  computeTextSize();
  if (!KtG::renderTile) useTiles = false;
  if (!useTiles) {
    // A bitmap of the right size is kept and cleared; one of another size is released and
    // replaced.
    textBitmap = KtDestroyUtil::disposeIfNotEqual(textBitmap, frameWidth, frameHeight);
    if (!textBitmap)
      textBitmap = make<BitmapData>(frameWidth, frameHeight, true, 0u);
    else
      textBitmap->fillRect(textBitmap->rect(), 0);
    textBitmap->lock();
  } else {
    textData.clear();
  }
  // A picture pass leaves the old triples in place and marks them stale; a tile pass refills them
  // and clears the mark.
  if (KtG::renderTile) _drawListsStale = !useTiles;
  // An auto-sized text thus leaves its last frame width as the field width, and that is the width
  // it wraps to if autoSize is switched off.
  _fieldWidth = frameWidth;

  const int32_t n = get_numLines();
  const int32_t step = Num::wrapAdd(font->lineHeight, lineSpacing);
  const std::string& align = alignment;
  for (int32_t i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(i);
    const int32_t w = at < _linesWidth.size() ? _linesWidth[at] : 0;
    const int32_t y = Num::wrapAdd(Num::wrapMul(i, step), padding);
    int32_t x = font->minOffsetX;
    // In a frame of 100 a line of 40 starts at 30 when centred, and at 56 when right-aligned with
    // a padding of 4, each plus minOffsetX. Justified lines start at the left like left-aligned
    // ones, and walkLine widens their spaces.
    if (align == "center")
      x = Num::wrapAdd(x, Num::toInt((double(frameWidth) - w) * 0.5));
    else if (align == "right")
      x = Num::wrapAdd(x, Num::wrapSub(Num::wrapSub(frameWidth, w), padding));
    else
      x = Num::wrapAdd(x, padding);
    drawLine(i, x, y, useTiles);
  }
  if (!useTiles) textBitmap->unlock();
  pendingTextBitmapChange = false;
}

void KtBitmapText::drawLine(int32_t lineIndex, int32_t posX, int32_t posY, bool useTiles) {
  if (!KtG::renderTile || !useTiles)
    blitLine(lineIndex, posX, posY);
  else
    tileLine(lineIndex, posX, posY);
}

namespace {

// The pen walk that blitLine and tileLine share; `place` receives each glyph.
template <typename Place>
void walkLine(KtBitmapText& t, int32_t lineIndex, int32_t startX, int32_t startY, Place place) {
  const KtBitmapFont& font = *t.font;
  double spaceWidth = font.spaceWidth;
  const int32_t textWidth = t.get_textWidth();
  const std::string& line = t._lines[static_cast<size_t>(lineIndex)];
  const std::u32string codes = decode(line);
  // Spreads the gap to the widest line over the spaces, a tab counting as several. With a widest
  // line of 100, a line of 88 and three spaces of 4, each becomes (100 - 88 + 12) / 3 = 8. A line
  // without spaces keeps its width, and the division is skipped.
  if (static_cast<const std::string&>(t.alignment) == "justify") {
    int64_t count = 0;
    for (char32_t c : codes) count += c == SPACE ? 1 : c == TAB ? t.numSpacesInTab : 0;
    if (count != 0)
      spaceWidth = std::trunc(
          (double(textWidth) - t.getStringWidth(line) + double(font.spaceWidth) * double(count)) /
          double(count));
  }
  const double tabWidth = spaceWidth * t.numSpacesInTab;
  double penX = startX;
  // The pen moves by the full advance after every glyph, and letter spacing follows each
  // character, even one the font lacks.
  for (char32_t code : codes) {
    if (code == SPACE) {
      penX += spaceWidth;
    } else if (code == TAB) {
      penX += tabWidth;
    } else if (Ref<KtFrame> glyph = font.getCharFrame(static_cast<int32_t>(code))) {
      place(code, glyph, penX, startY);
      penX += font.getCharAdvance(static_cast<int32_t>(code));
    }
    penX += t.letterSpacing;
  }
}

}  // namespace

void KtBitmapText::blitLine(int32_t lineIndex, int32_t startX, int32_t startY) {
  if (lineIndex < 0 || lineIndex >= get_numLines() || !textBitmap) return;
  vellum::geom::Point at;
  walkLine(*this, lineIndex, startX, startY,
           [&](char32_t, const Ref<KtFrame>& glyph, double x, double y) {
             at.setTo(x, y);
             glyph->paint(textBitmap, &at, true);
           });
}

// Stores the character code, not the glyph; draw looks the glyph up again in the font. A double
// holds every code point exactly.
void KtBitmapText::tileLine(int32_t lineIndex, int32_t startX, int32_t startY) {
  if (!KtG::renderTile || lineIndex < 0 || lineIndex >= get_numLines()) return;
  walkLine(*this, lineIndex, startX, startY,
           [&](char32_t code, const Ref<KtFrame>&, double x, double y) {
             textData.push_back(double(code));
             textData.push_back(x);
             textData.push_back(y);
           });
}

// Composes the final form from the placed glyphs. It has three destinations: the sprite's own
// pixels in blit mode, `framePixels` for a picture in tile mode, and the two draw lists, which
// need no bitmap and leave `target` null.
void KtBitmapText::updatePixels(bool useTiles) {
  const uint32_t fill = background ? backgroundColor : 0u;
  Ref<BitmapData> target;
  if (!KtG::renderTile) {
    useTiles = false;
    Ref<BitmapData> pixels = get_pixels();
    if (pixels && pixels->width() == frameWidth && pixels->height() == frameHeight)
      pixels->fillRect(pixels->rect(), fill);
    else
      set_pixels(make<BitmapData>(frameWidth, frameHeight, true, fill));
    target = get_pixels();
  } else if (!useTiles) {
    framePixels = KtDestroyUtil::disposeIfNotEqual(framePixels, frameWidth, frameHeight);
    if (framePixels)
      framePixels->fillRect(framePixels->rect(), fill);
    else
      framePixels = make<BitmapData>(frameWidth, frameHeight, true, fill);
    target = framePixels;
  } else {
    textDrawData.clear();
    borderDrawData.clear();
  }
  // Tile mode assigns no pixels to the sprite here, so its size and centred origin are set from
  // the frame.
  if (KtG::renderTile) {
    set_width(frameWidth);
    set_height(frameHeight);
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
  }
  if (target) target->lock();

  // A size that is no number still gives one ring; its offsets wrap instead of overflowing.
  int32_t iterations = Num::toInt(borderSize * borderQuality);
  if (iterations <= 0) iterations = 1;
  const int32_t delta = Num::toInt(borderSize / iterations);
  int32_t columns = 1;
  int32_t rows = 1;
  int32_t dx = 1;
  int32_t dy = 1;
  // The shadow is a grid of copies stepping towards shadowOffset. With quality 1 an offset of (2,
  // 2) gives four copies, at 1 and 2 on each axis; an offset of (-3, 0) gives three in one row, at
  // -1, -2 and -3.
  if (borderStyle == KtTextBorderStyle::SHADOW) {
    columns = Num::roundInt(std::abs(shadowOffset->x) * borderQuality);
    rows = Num::roundInt(std::abs(shadowOffset->y) * borderQuality);
    if (columns <= 0) columns = 1;
    if (rows <= 0) rows = 1;
    dx = Num::roundInt(shadowOffset->x / columns);
    dy = Num::roundInt(shadowOffset->y / rows);
  }
  switch (borderStyle) {
    case KtTextBorderStyle::SHADOW:
      for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
          drawText(Num::wrapMul(dx, c + 1), Num::wrapMul(dy, r + 1), false, target, useTiles);
      break;
    // Each ring has eight copies, on the sides and the corners of a square; the fast form below
    // uses only the four corners and so costs half as much.
    case KtTextBorderStyle::OUTLINE:
      for (int32_t k = 1; k <= iterations; ++k) {
        const int32_t d = Num::wrapMul(delta, k);
        const int32_t m = Num::wrapNeg(d);
        drawText(m, m, false, target, useTiles);
        drawText(0, m, false, target, useTiles);
        drawText(d, m, false, target, useTiles);
        drawText(m, 0, false, target, useTiles);
        drawText(d, 0, false, target, useTiles);
        drawText(m, d, false, target, useTiles);
        drawText(0, d, false, target, useTiles);
        drawText(d, d, false, target, useTiles);
      }
      break;
    case KtTextBorderStyle::OUTLINE_FAST:
      for (int32_t k = 1; k <= iterations; ++k) {
        const int32_t d = Num::wrapMul(delta, k);
        const int32_t m = Num::wrapNeg(d);
        drawText(m, m, false, target, useTiles);
        drawText(d, m, false, target, useTiles);
        drawText(m, d, false, target, useTiles);
        drawText(d, d, false, target, useTiles);
      }
      break;
    case KtTextBorderStyle::NONE:
      break;
  }
  // The front goes last so that it covers the border copies in a bitmap; in tile mode the separate
  // lists keep that order.
  drawText(0, 0, true, target, useTiles);

  if (target) target->unlock();
  if (!KtG::renderTile) dirty = true;
  pendingPixelsChange = false;
}

void KtBitmapText::drawText(int32_t posX, int32_t posY, bool isFront, const Ref<BitmapData>& bitmap,
                            bool useTiles) {
  if (!KtG::renderTile || !useTiles)
    blitText(posX, posY, isFront, bitmap);
  else
    tileText(posX, posY, isFront);
}

void KtBitmapText::blitText(int32_t posX, int32_t posY, bool isFront,
                            const Ref<BitmapData>& bitmap) {
  if (!bitmap || !textBitmap) return;
  _matrix.identity();
  _matrix.translate(posX, posY);
  // Border copies are tinted from the same glyph picture as the front, so a font with coloured
  // glyphs gives a border of borderColor multiplied by those colours.
  const uint32_t tint = isFront ? (useTextColor ? textColor : 0xFFFFFFFFu) : borderColor;
  KtColorTransformUtil::setMultipliers(_colorParams, channel(tint, 16), channel(tint, 8),
                                       channel(tint, 0), channel(tint, 24));
  if (isFront && !useTextColor) {
    // The font's own colours, untouched.
    const vellum::geom::Rectangle whole(0, 0, textBitmap->width(), textBitmap->height());
    // Merging by alpha keeps the background and border visible through the transparent parts of
    // the text. The copy goes to the zero point, which matches the front position that
    // updatePixels passes.
    bitmap->copyPixels(*textBitmap, whole, _flashPointZero, nullptr, nullptr, true);
  } else {
    bitmap->draw(*textBitmap, &_matrix, &_colorParams, vellum::display::BlendMode::Normal, nullptr,
                 false);
  }
}

void KtBitmapText::tileText(int32_t posX, int32_t posY, bool isFront) {
  if (!KtG::renderTile) return;
  std::vector<double>& out = isFront ? textDrawData : borderDrawData;
  // Rounds down to whole triples, so the reads at i + 1 and i + 2 stay inside the list.
  const size_t n = textData.size() / 3 * 3;
  for (size_t i = 0; i < n; i += 3) {
    out.push_back(textData[i]);
    out.push_back(textData[i + 1] + posX);
    out.push_back(textData[i + 2] + posY);
  }
}

// Blit mode brings the pixels up to date and leaves the rest to the sprite. Tile mode sends, for
// each camera that shows the text, the background, then the border quads, then the text quads.
void KtBitmapText::draw() {
  if (!KtG::renderTile) {
    checkPendingChanges(false);
    KtSprite::draw();
    return;
  }
  // A picture pass has lowered the shared flags without refilling the lists, so the placement flag
  // is raised again before the lists are used.
  if (_drawListsStale) pendingTextBitmapChange = true;
  checkPendingChanges(true);
  Ref<kite::graphics::KtGraphic> sheet = font ? font->get_parent() : nullptr;
  if (!sheet) return;

  // The opacity comes from `alpha`, not from the top byte of `color`. The alpha of textColor
  // multiplies it: an alpha of 0.5 with a textColor of 0x80FF0000 gives red at about 0.25.
  const Multipliers tinted{channel(color, 16), channel(color, 8), channel(color, 0), alpha};
  Multipliers textTint = tinted;
  if (useTextColor) textTint.times(textColor);
  Multipliers backgroundTint = tinted;
  if (background) backgroundTint.times(backgroundColor);
  Multipliers borderTint = tinted;
  borderTint.times(borderColor);

  const double sx = scale->x * _facingHorizontalMult;
  const double sy = scale->y * _facingVerticalMult;
  double ox = origin->x;
  double oy = origin->y;
  if (_facingHorizontalMult != 1) ox = frameWidth - ox;
  if (_facingVerticalMult != 1) oy = frameHeight - oy;
  const bool offsets = KtColorTransformUtil::hasRGBAOffsets(colorTransform);

  Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
    getScreenPosition(_point, camera);
    _point->subtract(offset->x, offset->y);
    if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
    updateTrig();
    const double px = _point->x + ox;
    const double py = _point->y + oy;
    // Moves a point relative to the origin, scales and rotates it there, then moves it to the
    // screen. At scale 1 and angle 0 the two origin shifts cancel and a glyph lands at its own
    // offset from the sprite; at scale 2 with an origin of 50, offset 0 lands at -50, so the text
    // grows around its origin.
    auto place = [&](double tx, double ty) {
      _matrix.translate(tx - ox, ty - oy);
      _matrix.scale(sx, sy);
      if (angle != 0) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
      _matrix.translate(px, py);
    };
    if (background) {
      // The stretch has to be in the matrix before `place`, whose first step already shifts by the
      // origin in frame pixels.
      _matrix.identity();
      _matrix.scale(0.1 * frameWidth, 0.1 * frameHeight);
      place(0, 0);
      KtColorTransformUtil::setMultipliers(_colorParams, backgroundTint.r, backgroundTint.g,
                                           backgroundTint.b, backgroundTint.a);
      camera->drawPixels(KtG::bitmap->get_whitePixel(), nullptr, _matrix, &_colorParams, blend,
                         antialiasing);
    }
    // The batch is requested after the background is drawn, so that the glyphs follow it.
    Ref<kite::graphics::tile::KtDrawTilesItem> batch =
        camera->startQuadBatch(sheet, true, offsets, blend, antialiasing);
    auto quads = [&](const std::vector<double>& data, const Multipliers& tint) {
      KtColorTransformUtil::setMultipliers(_colorParams, tint.r, tint.g, tint.b, tint.a);
      const size_t n = data.size() / 3 * 3;
      for (size_t k = 0; k < n; k += 3) {
        Ref<KtFrame> glyph = font->getCharFrame(static_cast<int32_t>(data[k]));
        if (!glyph) continue;
        glyph->prepareMatrix(_matrix);
        place(data[k + 1], data[k + 2]);
        batch->addQuad(*glyph, _matrix, &_colorParams);
      }
    };
    quads(borderDrawData, borderTint);
    quads(textDrawData, textTint);
  }
}

// In tile mode every call composes a fresh picture into `framePixels`, which leaves the draw lists
// stale until the next draw. In blit mode only a forced call places the glyphs again, and the
// sprite then makes its frame from the pixels.
void KtBitmapText::drawFrame(bool force) {
  if (KtG::renderTile) force = true;
  if (force) pendingTextBitmapChange = true;
  checkPendingChanges(false);
  if (!KtG::renderTile) KtSprite::drawFrame(force);
}

// Tile mode makes its frame picture from the glyphs, so the request goes to drawFrame, which
// forces the rebuild whatever the argument.
void KtBitmapText::calcFrame(bool useFramePixels_) {
  if (KtG::renderTile)
    drawFrame(useFramePixels_);
  else
    KtSprite::calcFrame(useFramePixels_);
}

}  // namespace kite::text

// Makes the class known to reflection under its dotted name. Properties are read straight from the
// fields but written through the setters, so that a write by name raises the same flags as a call;
// the three measures have getters only.
VELLUM_DEFINE_CLASS(kite::text::KtBitmapText, "kite.text.KtBitmapText", kite::KtSprite) {
  using kite::text::KtBitmapText;
  c.property("text", &KtBitmapText::text, &KtBitmapText::set_text)
      .property("lineSpacing", &KtBitmapText::lineSpacing, &KtBitmapText::set_lineSpacing)
      .property("letterSpacing", &KtBitmapText::letterSpacing, &KtBitmapText::set_letterSpacing)
      .property("padding", &KtBitmapText::padding, &KtBitmapText::set_padding)
      .property("autoSize", &KtBitmapText::autoSize, &KtBitmapText::set_autoSize)
      .property("wordWrap", &KtBitmapText::wordWrap, &KtBitmapText::set_wordWrap)
      .property("textColor", &KtBitmapText::textColor, &KtBitmapText::set_textColor)
      .accessor("numLines", &KtBitmapText::get_numLines)
      .accessor("textWidth", &KtBitmapText::get_textWidth)
      .accessor("textHeight", &KtBitmapText::get_textHeight)
      .constructor();
}
