/*
 * Keeps a text with its formats, turns both into styled runs for the layout, and draws the
 * resulting lines into a bitmap. Changes to text, format or size raise dirty flags, and the next
 * getter or draw that needs lines lays out once for all of them. _linesDirty asks for new lines;
 * _layoutDirty alone redoes only what depends on the height. A character's format is the base
 * format with each run that covers it merged over it, in the order the runs were added. Character
 * indices count code points, not bytes.
 */
#include "vellum/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextRenderer.h"
#include "vellum/xml/XmlElement.h"

namespace vellum::text {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the three bytes of "€"
// count as 1.
int32_t codePoints(const std::string& s) {
  int32_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

// Works in one pass: tags are dropped, those that end a line become a newline, and five entities
// are decoded. Decoded text is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
std::string plainFromMarkup(const std::string& html) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  std::string out;
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      size_t close = html.find('>', i);
      if (close == std::string::npos) break;  // an unclosed tag hides the rest
      std::string tag = core::Ascii::lower(html.substr(i + 1, close - i - 1));
      if (tag == "br" || tag == "br/" || tag == "br /" || tag == "/p") out += '\n';
      i = close + 1;
      continue;
    }
    if (html[i] == '&') {
      bool decoded = false;
      for (const auto& [name, text] : entities) {
        if (html.compare(i, std::char_traits<char>::length(name), name) == 0) {
          out += text;
          i += std::char_traits<char>::length(name);
          decoded = true;
          break;
        }
      }
      // An ampersand that begins none of the five entities falls through and is kept as it stands.
      if (decoded) continue;
    }
    out += html[i++];
  }
  // The last closing paragraph tag would otherwise leave an empty line: "<p>a</p>" gives "a". Just
  // one newline is removed.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::text::TextField, "vellum.text.TextField",
                    vellum::display::InteractiveObject) {
  // Writes by name go through the setters, so they have the same effects as direct calls.
  c.property("text", &TextField::_text, &TextField::set_text)
      .property("htmlText", &TextField::_htmlText, &TextField::set_htmlText)
      .property("wordWrap", &TextField::_wordWrap, &TextField::set_wordWrap)
      .property("multiline", &TextField::_multiline, &TextField::set_multiline)
      .property("selectable", &TextField::_selectable, &TextField::set_selectable)
      .property("embedFonts", &TextField::_embedFonts, &TextField::set_embedFonts)
      .property("autoSize", &TextField::_autoSize, &TextField::set_autoSize)
      .property("border", &TextField::_border, &TextField::set_border)
      .property("background", &TextField::_background, &TextField::set_background)
      .accessor("length", &TextField::get_length)
      .accessor("numLines", &TextField::get_numLines)
      .accessor("textWidth", &TextField::get_textWidth)
      .accessor("textHeight", &TextField::get_textHeight)
      .method("appendText", &TextField::appendText)
      .constructor();
}

// The closing resetFormats creates _baseFormat when there is none; getTextFormat, set_textColor
// and layoutRuns use it without a null check.
void TextField::init() {
  InteractiveObject::init();
  _defaultFormat =
      core::make<TextFormat>(std::nullopt, 12.0, 0x000000u, false, false, false, std::string(),
                             std::string(), TextFormatAlign::LEFT, 0.0, 0.0, 0.0, 0.0);
  _defaultFormat->blockIndent = 0;
  _defaultFormat->bullet = false;
  _defaultFormat->kerning = false;
  _defaultFormat->letterSpacing = 0;
  resetFormats();
}

// Gives the whole text the default format and drops the formats of single ranges. This is the
// point where a changed default reaches the base format.
void TextField::resetFormats() {
  // The base format is this field's own: set it again in place, as text is set every frame.
  if (_baseFormat)
    _baseFormat->assign(*_defaultFormat);
  else
    _baseFormat = _defaultFormat->clone();
  _runs.clear();
  _layoutDirty = _linesDirty = true;
  display::DisplayChange::mark();
}

std::string TextField::set_text(std::string v) {
  _text = std::move(v);
  _htmlText = xml::XmlElement::escape(_text);
  resetFormats();
  // Set again only to clamp it: a shorter text would leave the old indices past its end.
  setSelection(_selectionBegin, _selectionEnd);
  return _text;
}

// Unlike set_text, this keeps the existing runs. The new characters get a run with a copy of the
// current default, because the base format may still hold an earlier one. Appending "cd" to "ab"
// adds the run 2 to 4.
void TextField::appendText(const std::string& v) {
  int32_t from = get_length();
  _text += v;
  _htmlText = xml::XmlElement::escape(_text);
  int32_t to = get_length();
  if (to > from) _runs.push_back({from, to, _defaultFormat->clone()});
  _layoutDirty = _linesDirty = true;
  display::DisplayChange::mark();
}

int32_t TextField::get_length() const {
  return codePoints(_text);
}

// The markup is kept as given for reading back, while length, indices and layout go by the plain
// text taken from it.
std::string TextField::set_htmlText(std::string v) {
  _text = plainFromMarkup(v);
  _htmlText = std::move(v);
  resetFormats();
  setSelection(_selectionBegin, _selectionEnd);
  return _htmlText;
}

// Stores a copy, so later changes to the caller's object have no effect here. Text already in the
// field keeps its look until the text is set again; appendText uses the new default at once.
void TextField::set_defaultTextFormat(const core::Ref<TextFormat>& f) {
  if (!f) throw core::Error("Parameter format must be non-null.", 2007);
  _defaultFormat = f->clone();
}

// Normalises a range in place: a negative begin means 0, a negative end means the text's end, and
// both are capped at the length. With length 5, (-1, -1) becomes 0 to 5 and (3, 9) becomes 3 to 5.
// The begin can still lie at or after the end, so callers check for that.
void TextField::range(int32_t& begin, int32_t& end) const {
  int32_t len = get_length();
  if (begin < 0) begin = 0;
  if (end < 0) end = len;
  begin = std::min(begin, len);
  end = std::min(end, len);
}

void TextField::setTextFormat(const core::Ref<TextFormat>& format, int32_t beginIndex,
                              int32_t endIndex) {
  if (!format) throw core::Error("Parameter format must be non-null.", 2007);
  range(beginIndex, endIndex);
  if (beginIndex >= endIndex) return;
  // Earlier runs inside the new one keep only what it does not override, and go when nothing
  // is left: formats applied again and again (at every redraw, say) stay a short list.
  // A run that goes lends its format object, held by nobody else, to the new one.
  core::Ref<TextFormat> spare;
  std::erase_if(_runs, [&](FormatRun& run) {
    // A run that reaches outside the new range stays whole. Inside the range the new run still
    // prevails, since it is added last and merged last.
    if (run.begin < beginIndex || run.end > endIndex) return false;
    run.format->unsetWhereSet(*format);
    if (!run.format->isEmpty()) return false;
    if (!spare && run.format.use_count() == 1) spare = run.format;
    return true;
  });
  if (spare)
    spare->assign(*format);
  else
    spare = format->clone();
  _runs.push_back({beginIndex, endIndex, std::move(spare)});
  _layoutDirty = _linesDirty = true;
  display::DisplayChange::mark();
}

// Builds the format of each character in turn and intersects them, so the result describes what
// the whole range has in common. The caller gets an object of its own. An empty range gets a copy
// of the default format, not of the base. The cost grows with characters times runs.
core::Ref<TextFormat> TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
  range(beginIndex, endIndex);
  if (beginIndex >= endIndex) return _defaultFormat->clone();
  core::Ref<TextFormat> shared;
  for (int32_t i = beginIndex; i < endIndex; ++i) {
    TextFormat f;
    f.mergeFrom(*_baseFormat);
    for (const auto& run : _runs)
      if (run.begin <= i && i < run.end) f.mergeFrom(*run.format);
    if (!shared) {
      shared = f.clone();
    } else {
      shared->intersectWith(f);
    }
  }
  return shared;
}

uint32_t TextField::get_textColor() const {
  return _defaultFormat->color.value_or(0);
}

// Recolours the whole field: the runs give up their own colour so that the base colour shows
// through, and keep their other attributes. The top byte is dropped, so 0xFF112233 is stored as
// 0x112233; styleOf adds full opacity again.
uint32_t TextField::set_textColor(uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  _defaultFormat->color = rgb;
  _baseFormat->color = rgb;
  for (auto& run : _runs) run.format->color.reset();
  _layoutDirty = _linesDirty = true;
  display::DisplayChange::mark();
  return rgb;
}

double TextField::set_width(double v) {
  // The comparison is false for NaN as well, so NaN and negative widths both become 0.
  _fieldWidth = v > 0 ? v : 0;
  _layoutDirty = _linesDirty = true;
  display::DisplayChange::mark();
  return _fieldWidth;
}

double TextField::set_height(double v) {
  _fieldHeight = v > 0 ? v : 0;
  // The lines do not depend on the height: only auto-size and the scroll are redone.
  _layoutDirty = true;
  display::DisplayChange::mark();
  return _fieldHeight;
}

// The end is clamped against the begin already stored, so it cannot precede it: with length 5, (4,
// 2) becomes an empty selection at 4.
void TextField::setSelection(int32_t beginIndex, int32_t endIndex) {
  int32_t len = get_length();
  display::DisplayChange::mark();
  _selectionBegin = std::clamp(beginIndex, 0, len);
  _selectionEnd = std::clamp(endIndex, _selectionBegin, len);
  _caretIndex = _selectionEnd;
}

// Goes by the default format alone; fonts set on single ranges are not consulted.
bool TextField::draws(char32_t codePoint) const {
  return TextLayout::draws(styleOf(*_defaultFormat), codePoint);
}

// Gives each unset attribute a fixed default, so the layout receives a complete style.
TextLayoutStyle TextField::styleOf(const TextFormat& f) {
  TextLayoutStyle style;
  style.fontName = f.font.value_or(std::string());
  style.size = f.size.value_or(12);
  style.color = 0xFF000000u | (f.color.value_or(0) & 0xFFFFFFu);
  style.bold = f.bold.value_or(false);
  style.italic = f.italic.value_or(false);
  style.underline = f.underline.value_or(false);
  style.letterSpacing = f.letterSpacing.value_or(0);
  style.kerning = f.kerning.value_or(false);
  style.leading = f.leading.value_or(0);
  switch (f.align.value_or(TextFormatAlign::LEFT)) {
    case TextFormatAlign::CENTER:
      style.align = TextLayoutAlign::CENTER;
      break;
    // END is treated as RIGHT whatever the text's direction; values not named in this switch
    // become LEFT.
    case TextFormatAlign::RIGHT:
    case TextFormatAlign::END:
      style.align = TextLayoutAlign::RIGHT;
      break;
    case TextFormatAlign::JUSTIFY:
      style.align = TextLayoutAlign::JUSTIFY;
      break;
    default:
      style.align = TextLayoutAlign::LEFT;
  }
  // The style has one left margin, so the block indent is added to it: 10 and 5 give 15. The
  // indent is passed on separately.
  style.leftMargin = f.leftMargin.value_or(0) + f.blockIndent.value_or(0);
  style.rightMargin = f.rightMargin.value_or(0);
  style.indent = f.indent.value_or(0);
  return style;
}

// Splits the text into consecutive runs whose lengths add up to its length. For ten characters
// with one format on 3 to 6, the cuts are 0, 3, 6 and 10, and the pieces are 3, 3 and 4 long.
std::vector<TextLayoutRun> TextField::layoutRuns() const {
  const int32_t length = get_length();
  // Every place where the set of covering ranges changes starts a piece of one format.
  std::vector<int32_t> cuts{0, length};
  for (const auto& run : _runs) {
    cuts.push_back(std::clamp(run.begin, 0, length));
    cuts.push_back(std::clamp(run.end, 0, length));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  // Two formats serve every piece: the one just built and the one of the piece before.
  TextFormat formats[2];
  auto formatAt = [this](int32_t i, TextFormat& f) -> const TextFormat& {
    f.assign(*_baseFormat);
    for (const auto& run : _runs)
      if (run.begin <= i && i < run.end) f.mergeFrom(*run.format);
    return f;
  };
  // An empty text has a single cut and would yield no piece, so one run of length 0 carries the
  // style.
  if (length == 0) return {TextLayoutRun{0, styleOf(formatAt(0, formats[0]))}};
  std::vector<TextLayoutRun> out;
  out.reserve(cuts.size() - 1);
  int previous = -1;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    // Builds into the slot that the last emitted run does not occupy, as that one is still needed
    // for the comparison.
    const int current = previous == 0 ? 1 : 0;
    const TextFormat& f = formatAt(cuts[k], formats[current]);
    const int32_t count = cuts[k + 1] - cuts[k];
    // A range that changes nothing does not split the text: in the example above, three equal
    // formats give one run of 10.
    if (previous >= 0 && formats[previous] == f) {
      out.back().length += count;
    } else {
      out.push_back({count, styleOf(f)});
      previous = current;
    }
  }
  return out;
}

// Lets const getters bring the lines up to date on demand. The relayout can also change the
// field's size, x and scroll positions.
void TextField::ensureLayout() const {
  if (_layoutDirty) const_cast<TextField*>(this)->relayout();
}

void TextField::relayout() {
  // Cleared before any work: the scroll limits at the end come back through ensureLayout, and a
  // flag still raised would recurse without end.
  _layoutDirty = false;
  // After a height change alone the lines stand; what depends on the height is redone below.
  const bool linesDirty = std::exchange(_linesDirty, false);
  std::vector<TextLayoutRun> runs;
  TextLayoutOptions options;
  options.width = _fieldWidth;
  options.wordWrap = _wordWrap;
  // Line breaks in the text always break lines; `multiline` only keeps typing in an input
  // field to one line.
  options.multiline = _multiline || _type != TextFieldType::INPUT;
  options.displayAsPassword = _displayAsPassword;
  options.inDesignUnit = _inDesignUnit;
  if (linesDirty) {
    runs = layoutRuns();
    // Formats set again with another colour alone (a text drawn in its border colour, then
    // its own) keep the lines.
    if (!_layout.recolour(_text, runs, options)) _layout.layout(_text, runs, options);
  }

  if (_autoSize != TextFieldAutoSize::NONE) {
    const double gutters = 2 * TextLayout::GUTTER;
    if (!_wordWrap) {
      double oldWidth = _fieldWidth;
      double newWidth = _layout.textWidth() + gutters;
      if (newWidth != oldWidth) {
        // Assigned directly, since set_width would raise the dirty flags again and cause another
        // layout.
        _fieldWidth = newWidth;
        // CENTER keeps the middle in place and RIGHT the right edge: when the width goes from 100
        // to 60, x grows by 20 or by 40.
        if (_autoSize == TextFieldAutoSize::CENTER) set_x(get_x() + (oldWidth - newWidth) / 2);
        if (_autoSize == TextFieldAutoSize::RIGHT) set_x(get_x() + (oldWidth - newWidth));
        // Aligned lines were placed in the old width.
        if (runs.empty()) runs = layoutRuns();
        bool aligned = std::any_of(runs.begin(), runs.end(), [](const TextLayoutRun& r) {
          return r.style.align != TextLayoutAlign::LEFT;
        });
        if (aligned) {
          options.width = _fieldWidth;
          _layout.layout(_text, runs, options);
        }
      }
    }
    // Applies with word wrap too, where the width stays as set. A height set by hand is replaced
    // here.
    _fieldHeight = _layout.textHeight() + gutters;
  }
  // Comes last because the limits depend on the final size and lines. Horizontal scroll counts
  // pixels from 0, vertical scroll counts lines from 1.
  _scrollH = std::clamp(_scrollH, 0, get_maxScrollH());
  _scrollV = std::clamp(_scrollV, 1, get_maxScrollV());
}

// Getters reach the lines through here; reading _layout directly can give lines from before the
// last change.
const TextLayout& TextField::textLayout() const {
  ensureLayout();
  return _layout;
}

int32_t TextField::get_numLines() const {
  return textLayout().numLines();
}

double TextField::get_textWidth() const {
  return textLayout().textWidth();
}

double TextField::get_textHeight() const {
  return textLayout().textHeight();
}

// The width that does not fit between the gutters, rounded up so that the last fraction can be
// reached: text 100.5 wide in 96 of room gives 5.
int32_t TextField::get_maxScrollH() const {
  const auto& layout = textLayout();
  double over = layout.textWidth() - (_fieldWidth - 2 * TextLayout::GUTTER);
  return over > 0 ? core::Num::ceilInt(over) : 0;
}

// Finds the first line, counted from 1, from which the rest of the text fits. With four lines of
// 10 and room for 25, 40 and 30 are too much and 20 fits, so the result is 3. The search stops at
// the last line even if that alone is too tall. The layout must hold at least one line.
int32_t TextField::get_maxScrollV() const {
  const auto& lines = textLayout().lines();
  const double room = _fieldHeight - 2 * TextLayout::GUTTER;
  const double bottom = lines.back().y + lines.back().height;
  int32_t first = 0;
  while (first + 1 < static_cast<int32_t>(lines.size()) &&
         bottom - lines[static_cast<size_t>(first)].y > room)
    ++first;
  return first + 1;
}

int32_t TextField::get_bottomScrollV() const {
  const auto& lines = textLayout().lines();
  const double room = _fieldHeight - 2 * TextLayout::GUTTER;
  // Read only after textLayout, whose relayout clamps _scrollV to the lines there are.
  const size_t top = static_cast<size_t>(_scrollV - 1);
  size_t last = top;
  while (last + 1 < lines.size() &&
         lines[last + 1].y + lines[last + 1].height - lines[top].y <= room)
    ++last;
  return static_cast<int32_t>(last) + 1;
}

int32_t TextField::get_scrollH() const {
  ensureLayout();
  return _scrollH;
}

int32_t TextField::set_scrollH(int32_t v) {
  display::DisplayChange::mark();
  // The limit is computed on an up-to-date layout, so a scroll set right after a text change is
  // held to the new text.
  return _scrollH = std::clamp(v, 0, get_maxScrollH());
}

int32_t TextField::get_scrollV() const {
  ensureLayout();
  return _scrollV;
}

int32_t TextField::set_scrollV(int32_t v) {
  display::DisplayChange::mark();
  return _scrollV = std::clamp(v, 1, get_maxScrollV());
}

// Reads _layout as it is, so callers must lay out first; a stale _scrollV could point past the
// lines. With lines of 10 and _scrollV at 3 the offset is 20.
double TextField::verticalScrollOffset() const {
  const auto& lines = _layout.lines();
  return lines[static_cast<size_t>(_scrollV - 1)].y - lines.front().y;
}

TextLineMetrics TextField::getLineMetrics(int32_t lineIndex) const {
  const auto& lines = textLayout().lines();
  if (lineIndex < 0 || lineIndex >= static_cast<int32_t>(lines.size()))
    throw core::Error("The supplied line index " + std::to_string(lineIndex) +
                          " is out of bounds (the field has " + std::to_string(lines.size()) +
                          " lines).",
                      2006);
  const auto& line = lines[static_cast<size_t>(lineIndex)];
  return {line.x, line.width, line.height, line.ascent, line.descent, line.leading};
}

// Subtracts the scroll from the layout's box, so the result is in the field's coordinates and may
// lie outside the visible part.
std::optional<geom::Rectangle> TextField::getCharBoundaries(int32_t charIndex) const {
  auto box = textLayout().getCharBoundaries(charIndex);
  if (box) {
    box->x -= _scrollH;
    box->y -= verticalScrollOffset();
  }
  return box;
}

int32_t TextField::getLineIndexOfChar(int32_t charIndex) const {
  return textLayout().getLineIndexOfChar(charIndex);
}

// Paints background, text and border in that order, so the border stays on top of glyphs that
// reach the edge.
void TextField::drawTo(display::BitmapData& target, double tx, double ty,
                       const geom::Rectangle* clip) const {
  ensureLayout();
  if (target.disposed()) return;
  // Everything lands on whole pixels, as the text itself does.
  const double ox = std::round(tx), oy = std::round(ty);
  geom::Rectangle box(ox, oy, std::round(_fieldWidth), std::round(_fieldHeight));
  // The background fill below writes rows straight into memory, and this intersection is what
  // keeps it inside the bitmap.
  box = box.intersection(target.rect());
  if (clip) box = box.intersection(*clip);
  if (box.isEmpty()) return;
  const int32_t x0 = core::Num::toInt(box.x), y0 = core::Num::toInt(box.y);
  const int32_t x1 = core::Num::toInt(box.x + box.width), y1 = core::Num::toInt(box.y + box.height);
  if (_background) {
    const uint32_t bg = 0xFF000000u | _backgroundColor;
    for (int32_t y = y0; y < y1; ++y) {
      uint32_t* row = target.data() + static_cast<size_t>(y) * target.width();
      std::fill(row + x0, row + x1, bg);
    }
  }
  // Scrolling moves the text's origin left and up, while the box stays put and cuts off what
  // leaves the field.
  TextRenderer::draw(_layout, target, ox - _scrollH, oy - verticalScrollOffset(), &box);
  if (_border) {
    // One pixel inside the box, on every side.
    const uint32_t c = 0xFF000000u | _borderColor;
    // The edges are those of the whole field, not of the clipped box, so a cut through the field
    // draws no border along it. A field at 5 that is 10 wide has its edges at 5 and 14.
    const int32_t left = core::Num::toInt(ox), top = core::Num::toInt(oy);
    const int32_t right = left + core::Num::toInt(std::round(_fieldWidth)) - 1;
    const int32_t bottom = top + core::Num::toInt(std::round(_fieldHeight)) - 1;
    for (int32_t x = std::max(left, x0); x < std::min(right + 1, x1); ++x) {
      if (top >= y0 && top < y1) target.setPixel32(x, top, c);
      if (bottom >= y0 && bottom < y1) target.setPixel32(x, bottom, c);
    }
    for (int32_t y = std::max(top, y0); y < std::min(bottom + 1, y1); ++y) {
      if (left >= x0 && left < x1) target.setPixel32(left, y, c);
      if (right >= x0 && right < x1) target.setPixel32(right, y, c);
    }
  }
  target.touch();
}

// Lays out first because auto-size may change both dimensions. Scrolled-out text adds nothing, as
// drawTo clips to the field.
std::optional<geom::Rectangle> TextField::drawnBounds() const {
  ensureLayout();
  return geom::Rectangle(0, 0, _fieldWidth, _fieldHeight);
}

}  // namespace vellum::text
