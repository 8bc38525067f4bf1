/*
 * Keeps a text field and its formats in step with a bitmap the sprite shows. Setters write to the
 * field, `_defaultFormat`, `_formatRanges` or the border settings and raise `_regen`; drawing,
 * measuring and pixel reads go through regenGraphic into rebuild, which acts only if that flag or
 * `_paintPending` is up. A rebuild measures the field, resizes or clears the bitmap, then paints
 * border copies first and the text over them. Those painting steps share `_matrix` and the field's
 * current colours, so their order matters. applyMarkup feeds the same path by turning markers into
 * text and format ranges.
 */
#include "kite/text/KtText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <utf8proc.h>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextLayout.h"

namespace kite::text {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFramesCollection;
using kite::math::KtPoint;
using kite::system::KtAssets;
using kite::util::KtColor;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::text::TextField;
using vellum::text::TextFieldAutoSize;
using vellum::text::TextFormat;

namespace {

// Turns character codes back into UTF-8 once applyMarkup has finished counting in whole
// characters. The reserve fits plain ASCII exactly; longer sequences make the string grow.
std::string encodeUtf8(const std::u32string& codes) {
  std::string out;
  out.reserve(codes.size());
  utf8proc_uint8_t buffer[4];
  for (char32_t c : codes) {
    // One code takes one to four bytes, which is why the buffer holds four: U+00E9 gives two. A
    // code beyond U+10FFFF gives a length of 0 and adds nothing.
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  return out;
}

}  // namespace

// Builds the field and formats in dependency order: updateDefaultFormat, which many setters call,
// uses both `textField` and `_defaultFormat` without checking them.
void KtText::init(double x_, double y_, double fieldWidth, std::optional<std::string> text_,
                  double size, bool embeddedFont) {
  KtSprite::init(x_, y_);
  std::string fieldText;
  if (!text_ || text_->empty()) {
    // No field exists yet, so set_text only stores the string here. For an empty text, `text`
    // stays empty while the field receives the blank.
    set_text(std::string());
    // A blank gives the field a line height from the start.
    fieldText = " ";
  } else {
    set_text(*text_);
    fieldText = *text_;
  }
  textField = make<TextField>();
  textField->set_selectable(false);
  textField->set_multiline(true);
  textField->set_wordWrap(true);
  _defaultFormat = make<TextFormat>(std::nullopt, size, 0xFFFFFFu);
  // Needs the field and the default format made just above, as it writes to both.
  set_font(std::string(KtAssets::FONT_DEFAULT));
  _formatAdjusted = make<TextFormat>();
  textField->set_defaultTextFormat(_defaultFormat);
  textField->set_text(fieldText);
  set_fieldWidth(fieldWidth);
  // Must follow set_font, which switches embedding on whatever the caller asked for.
  textField->set_embedFonts(embeddedFont);
  textField->set_height(fieldText.empty() ? 1 : 10);
  set_allowCollisions(KtObject::NONE);
  set_moves(false);
  _regen = true;
  // Gives the sprite a size straight away; the pending paint is picked up by the next
  // regenGraphic.
  rebuild(false);
  dirty = true;
  shadowOffset = KtPoint::get(1, 1);
}

// The field goes first: rebuild, calcFrame, set_fieldWidth and set_autoSize test it and do nothing
// without it, so a call reaching them during the base teardown has no effect. Most format setters
// do not test it and must not be called afterwards.
void KtText::destroy() {
  textField = nullptr;
  _font.clear();
  _defaultFormat = nullptr;
  _formatAdjusted = nullptr;
  _formatRanges.clear();
  _borderPixels = KtDestroyUtil::dispose(_borderPixels);
  shadowOffset = KtDestroyUtil::put(shadowOffset);
  KtSprite::destroy();
}

void KtText::draw() {
  regenGraphic();
  KtSprite::draw();
}

Ref<BitmapData> KtText::get_pixels() const {
  // The pixels asked for are the text's as drawn.
  const_cast<KtText*>(this)->regenGraphic();
  return KtSprite::get_pixels();
}

// Measuring can trigger a full rebuild, since the size depends on text and format changes not yet
// applied. The same holds for get_height.
double KtText::get_width() {
  regenGraphic();
  return KtSprite::get_width();
}

double KtText::get_height() {
  regenGraphic();
  return KtSprite::get_height();
}

void KtText::drawFrame(bool force) {
  // Forcing also raises `_regen`, so the text itself is rebuilt at the next regenGraphic, not just
  // the frame.
  _regen = _regen || force;
  KtSprite::drawFrame(_regen);
}

void KtText::updateColorTransform() {
  // The font colour is baked into the bitmap; only the alpha is left to the transform.
  if (alpha != 1) {
    colorTransform.alphaMultiplier = alpha;
    useColorTransform = true;
  } else {
    colorTransform.alphaMultiplier = 1;
    useColorTransform = false;
  }
  dirty = true;
}

void KtText::calcFrame(bool runOnCpp) {
  // There is no field before init has made it or after destroy.
  if (!textField) return;
  if (KtG::renderTile && !runOnCpp) return;
  regenGraphic();
  KtSprite::calcFrame(runOnCpp);
}

// Compares and stores only the lower 24 bits in the format: 0xFF00FF00 becomes 0x00FF00. When
// those bits already match, nothing is rebuilt and `color` keeps its earlier value.
uint32_t KtText::set_color(uint32_t value) {
  const uint32_t rgb = value & 0xFFFFFFu;
  if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
  _defaultFormat->color = rgb;
  color = value;
  updateDefaultFormat();
  return value;
}

Ref<KtGraphic> KtText::set_graphic(const Ref<KtGraphic>& value) {
  // Held before the base call replaces `graphic`; afterwards the old one could no longer be
  // reached for the cache check.
  Ref<KtGraphic> old = graphic;
  Ref<KtGraphic> result = KtSprite::set_graphic(value);
  // Texts that change size often would otherwise leave a trail of bitmaps in the cache.
  if (old && KtG::bitmap) KtG::bitmap->removeIfNoUse(old);
  return result;
}

Ref<KtFramesCollection> KtText::set_frames(const Ref<KtFramesCollection>& value) {
  Ref<KtFramesCollection> result = KtSprite::set_frames(value);
  // Frames assigned from outside should stay: with the flag down, the next regenGraphic leaves
  // them alone unless a paint is still pending or a setter raises the flag again.
  _regen = false;
  return result;
}

bool KtText::stampOnAtlas(const Ref<kite::graphics::atlas::KtAtlas>& atlas) {
  // Runs first so the atlas receives the current text, and so that no pending paint is left to
  // replace the atlas frames set below.
  regenGraphic();
  if (!atlas || !graphic) return false;
  auto node = atlas->addNode(graphic->bitmap, graphic->key);
  if (!node || !node->rect) return false;
  auto frames_ = node->getImageFrame();
  if (!frames_) return false;
  set_frames(frames_);
  return true;
}

// Works in two passes: the first records where runs open and close in the original input, the
// second strips the markers and maps those positions to the shortened text. With marker "*",
// "a*bc*d" records 1 and 4, the text becomes "abcd", and the range becomes 1 to 3, covering "bc".
KtText& KtText::applyMarkup(const std::string& input,
                            const std::vector<Ref<KtTextFormatMarkerPair>>& rules) {
  if (rules.empty()) return *this;
  clearFormats();

  const std::u32string codes = vellum::text::TextLayout::decodeUtf8(input);
  // Parallel lists: entry i of each describes one run. Every opening gets a closing entry before
  // the next rule is scanned, so the indexes stay aligned.
  std::vector<int32_t> starts;
  std::vector<int32_t> ends;
  std::vector<Ref<KtTextFormat>> formats;
  // An empty marker would match everywhere and never finish being removed: such rules are
  // left out altogether.
  auto markerOf = [](const Ref<KtTextFormatMarkerPair>& rule) {
    return rule ? vellum::text::TextLayout::decodeUtf8(rule->marker) : std::u32string();
  };
  for (const auto& rule : rules) {
    const std::u32string marker = markerOf(rule);
    // The empty-marker test comes first because it also catches a null rule, whose format could
    // not be read.
    if (marker.empty() || !rule->format || codes.find(marker) == std::u32string::npos) continue;
    bool open = false;
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] != marker[0]) continue;
      if (!open) {
        starts.push_back(static_cast<int32_t>(i));
        formats.push_back(rule->format);
      } else {
        ends.push_back(static_cast<int32_t>(i));
      }
      open = !open;
    }
    // A run left open reaches the end of the text; -1 is passed on unmapped.
    if (open) ends.push_back(-1);
  }

  // Removed rule by rule, each from what the rules before it left. Every character keeps its
  // position in the input, so the runs can be moved by exactly the markers removed before
  // them, whichever rule those belonged to.
  std::u32string kept = codes;
  // Holds, for each kept character, its index in the input. Removal only drops entries, so the
  // list stays ascending, which the binary search in `cleaned` relies on.
  std::vector<int32_t> origin(codes.size());
  for (size_t i = 0; i < origin.size(); ++i) origin[i] = static_cast<int32_t>(i);
  for (const auto& rule : rules) {
    const std::u32string marker = markerOf(rule);
    if (marker.empty()) continue;
    std::u32string nextKept;
    std::vector<int32_t> nextOrigin;
    for (size_t i = 0; i < kept.size();) {
      // Near the end, compare sees fewer characters than the marker has and reports a difference,
      // so a partial marker is kept and nothing is read past the end.
      if (kept.compare(i, marker.size(), marker) == 0) {
        i += marker.size();
        continue;
      }
      nextKept.push_back(kept[i]);
      nextOrigin.push_back(origin[i]);
      ++i;
    }
    kept = std::move(nextKept);
    origin = std::move(nextOrigin);
  }
  // Finds the first kept character at or after an input position. In "a*bc*d" the kept origins are
  // 0, 2, 3, 5, so 1 maps to 1 and 4 maps to 3. A position after the last kept character maps to
  // the text's length.
  auto cleaned = [&](int32_t p) {
    return static_cast<int32_t>(std::lower_bound(origin.begin(), origin.end(), p) - origin.begin());
  };

  set_text(encodeUtf8(kept));
  for (size_t i = 0; i < starts.size(); ++i)
    addFormat(formats[i], cleaned(starts[i]), ends[i] == -1 ? -1 : cleaned(ends[i]));
  return *this;
}

KtText& KtText::addFormat(const Ref<KtTextFormat>& format, int32_t start, int32_t end) {
  _formatRanges.push_back(make<KtTextFormatRange>(format, start, end));
  // applyFormats stops at the first range starting beyond the text, so the order by start must
  // hold. The stable sort keeps ranges with equal starts in the order they were added, which is
  // also the order they are applied.
  std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                   [](const Ref<KtTextFormatRange>& a, const Ref<KtTextFormatRange>& b) {
                     return a->range->start < b->range->start;
                   });
  _regen = true;
  return *this;
}

// Formats are matched as the same object, not by equal contents. A span counts only when both ends
// are given; with one missing, every range of the format goes. Bounds are inclusive: a range of 2
// to 5 is removed by a span of 5 to 8.
KtText& KtText::removeFormat(const Ref<KtTextFormat>& format, std::optional<int32_t> start,
                             std::optional<int32_t> end) {
  std::erase_if(_formatRanges, [&](const Ref<KtTextFormatRange>& r) {
    if (r->format != format) return false;
    if (start && end && (*start > r->range->end || *end < r->range->start)) return false;
    return true;
  });
  _regen = true;
  return *this;
}

KtText& KtText::clearFormats() {
  _formatRanges = {};
  // Lays the default format over the whole field again, wiping what the dropped ranges had left on
  // it.
  updateDefaultFormat();
  return *this;
}

// Resets more than it is given: without a border style the border is switched off, and border size
// and quality return to 1. Without an alignment the current one stays.
KtText& KtText::setFormat(std::optional<std::string> font, double size, KtColor color_,
                          bool embeddedFont, std::optional<KtTextAlign> alignment,
                          std::optional<KtTextBorderStyle> borderStyle_, KtColor borderColor_) {
  const KtTextBorderStyle style = borderStyle_.value_or(KtTextBorderStyle::NONE);
  // An embedded request without a name selects the default font; a system request without a name
  // leaves both font and embedding as they are.
  if (embeddedFont)
    set_font(std::move(font));
  else if (font)
    set_systemFont(*font);
  set_size(size);
  set_color(static_cast<uint32_t>(color_));
  if (alignment) set_alignment(*alignment);
  set_borderStyle(style);
  set_borderColor(borderColor_);
  set_borderSize(1);
  set_borderQuality(1);
  updateDefaultFormat();
  return *this;
}

KtText& KtText::setBorderStyle(KtTextBorderStyle style, KtColor color_, double size,
                               double quality) {
  set_borderStyle(style);
  set_borderColor(color_);
  set_borderSize(size);
  set_borderQuality(quality);
  return *this;
}

// Switches the field between fitting its text and wrapping at a fixed width, so it overrides
// earlier set_autoSize and set_wordWrap calls.
double KtText::set_fieldWidth(double value) {
  if (!textField) return value;
  if (value <= 0) {
    textField->set_wordWrap(false);
    textField->set_autoSize(TextFieldAutoSize::LEFT);
  } else {
    textField->set_autoSize(TextFieldAutoSize::NONE);
    textField->set_wordWrap(true);
    textField->set_width(value);
  }
  _regen = true;
  return value;
}

double KtText::get_fieldWidth() {
  return textField ? textField->get_width() : 0;
}

bool KtText::set_autoSize(bool value) {
  if (textField) {
    textField->set_autoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
    _regen = true;
  }
  return value;
}

bool KtText::get_autoSize() {
  return textField && textField->get_autoSize() != TextFieldAutoSize::NONE;
}

std::string KtText::set_text(std::string value) {
  text = value;
  if (textField) {
    // Compares what the field holds before and after, not the argument, so assigning the same text
    // again costs no rebuild.
    const std::string before = textField->get_text();
    textField->set_text(value);
    if (textField->get_text() != before) _regen = true;
  }
  return value;
}

double KtText::get_size() {
  return _defaultFormat->size.value_or(0);
}

double KtText::set_size(double value) {
  _defaultFormat->size = value;
  updateDefaultFormat();
  return value;
}

std::string KtText::get_font() {
  return _font;
}

// `_font` receives the resolved name, so get_font can return something other than the asset id
// passed in.
std::string KtText::set_font(std::optional<std::string> value) {
  textField->set_embedFonts(true);
  if (value) {
    _defaultFormat->font = formatFontName(*value);
  } else {
    _defaultFormat->font = std::string(KtAssets::FONT_DEFAULT);
  }
  updateDefaultFormat();
  _font = _defaultFormat->font.value_or(std::string());
  return _font;
}

// Falls back to the given name when no such font asset exists or the asset carries no name.
std::string KtText::formatFontName(const std::string& font) {
  Ref<vellum::text::Font> asset;
  if (vellum::Assets::exists(font, "FONT")) asset = vellum::Assets::getFont(font, true);
  return asset && asset->fontName() ? *asset->fontName() : font;
}

bool KtText::get_embedded() {
  return textField->get_embedFonts();
}

std::string KtText::get_systemFont() {
  return _defaultFormat->font.value_or(std::string());
}

// Leaves `_font` alone: get_font still answers with the last set_font result, while get_systemFont
// reads the format and sees this value.
std::string KtText::set_systemFont(std::string value) {
  textField->set_embedFonts(false);
  _defaultFormat->font = value;
  updateDefaultFormat();
  return value;
}

bool KtText::get_bold() {
  return _defaultFormat->bold.value_or(false);
}

bool KtText::set_bold(bool value) {
  // An unset optional differs from false, so the first explicit false is still written. set_italic
  // works the same way.
  if (_defaultFormat->bold == value) return value;
  _defaultFormat->bold = value;
  updateDefaultFormat();
  return value;
}

bool KtText::get_italic() {
  return _defaultFormat->italic.value_or(false);
}

bool KtText::set_italic(bool value) {
  if (_defaultFormat->italic == value) return value;
  _defaultFormat->italic = value;
  updateDefaultFormat();
  return value;
}

bool KtText::get_wordWrap() {
  return textField->get_wordWrap();
}

bool KtText::set_wordWrap(bool value) {
  if (textField->get_wordWrap() != value) {
    textField->set_wordWrap(value);
    _regen = true;
  }
  return value;
}

KtTextAlign KtText::get_alignment() {
  return KtTextAlign::fromVellum(_defaultFormat->align);
}

KtTextAlign KtText::set_alignment(KtTextAlign value) {
  // The format holds the display layer's own alignment value; get_alignment converts it back.
  _defaultFormat->align = KtTextAlign::toVellum(value);
  updateDefaultFormat();
  return value;
}

KtTextBorderStyle KtText::set_borderStyle(KtTextBorderStyle value) {
  if (value != borderStyle) _regen = true;
  borderStyle = value;
  return value;
}

KtColor KtText::set_borderColor(KtColor value) {
  // Without a border the colour has no visible effect, so no rebuild is asked for; switching a
  // style on later raises the flag itself. Border size and quality follow the same rule.
  if (value != borderColor && borderStyle != KtTextBorderStyle::NONE) _regen = true;
  // Any alpha below 255 sends the border copies through `_borderPixels`; at 255 they go straight
  // into the graphic.
  _hasBorderAlpha = value.get_alpha() / 255.0 < 1;
  borderColor = value;
  return value;
}

double KtText::set_borderSize(double value) {
  if (value != borderSize && borderStyle != KtTextBorderStyle::NONE) _regen = true;
  borderSize = value;
  return value;
}

double KtText::set_borderQuality(double value) {
  // Not-a-number is caught first because clamp would let it through. Quality 0 still draws a
  // border, as applyBorderStyle makes at least one step.
  value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  if (value != borderQuality && borderStyle != KtTextBorderStyle::NONE) _regen = true;
  borderQuality = value;
  return value;
}

// A text height of 12 gives 16. Zero means there are no lines to measure, so the earlier height
// stands.
double KtText::rebuiltHeight(double oldHeight) const {
  const double textHeight = textField ? textField->get_textHeight() : 0;
  return textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;
}

void KtText::regenGraphic() { rebuild(true); }

void KtText::rebuild(bool paint) {
  if (!textField || (!_regen && !_paintPending)) return;
  // Lowered first: measuring inside the rebuild must not start another one.
  _paintPending = false;
  const int32_t oldWidth = graphic ? graphic->width : 0;
  // With no graphic yet, a field without lines still gets a bitmap 4 pixels high.
  const int32_t oldHeight = graphic ? graphic->height : 4;
  const double newWidth = textField->get_width();
  const double newHeight = rebuiltHeight(oldHeight);
  // Compared as the whole pixels the bitmap has, so a fractional width keeps its bitmap.
  const int32_t width_ = Num::toInt(newWidth);
  const int32_t height_ = Num::toInt(newHeight);

  // The reference is weak, so it does not keep a discarded graphic alive; lock then yields nothing
  // and a new bitmap is made.
  auto own = _ownGraphic.lock();
  // A bitmap the cache has let go of (a state switch) or one that is not ours (an atlas)
  // is never cleared and drawn into: the text gets a new one.
  const bool reusable = own && own == graphic && graphic->bitmap && !graphic->bitmap->disposed();
  if (!reusable || oldWidth != width_ || oldHeight != height_) {
    set_height(newHeight);
    const std::string key = KtG::bitmap->getUniqueKey(std::string("text"));
    makeGraphic(width_, height_, 0, false, key);
    _ownGraphic = graphic;
    // A border bitmap of the old size would cut the border off or overhang it.
    _borderPixels = KtDestroyUtil::dispose(_borderPixels);
    // The graphic was only just made and is still blank, so its clone is an empty border bitmap of
    // the same size.
    if (_hasBorderAlpha) _borderPixels = graphic->bitmap->clone();
    frameHeight = Num::toInt(get_height());
    // The field becomes a fifth taller than the frame: 20 gives 24. applyBorderStyle takes this
    // height into account when it works out how far copies can reach.
    textField->set_height(frameHeight * 1.2);
    _flashRect.setTo(0, 0, width_, height_);
  } else {
    graphic->bitmap->fillRect(_flashRect, 0);
    if (_hasBorderAlpha) {
      // A border colour can turn translucent without any size change, so the bitmap may not exist
      // yet on this path.
      if (!_borderPixels)
        _borderPixels = make<BitmapData>(frameWidth, frameHeight, true, 0u);
      else
        _borderPixels->fillRect(_flashRect, 0);
    }
  }

  if (!paint) {
    // Lets the next regenGraphic past the check at the top although `_regen` is down by then.
    _paintPending = true;
  } else if (!textField->get_text().empty()) {
    // The only copy that includes the alignment; applyFormats leaves it out, so later passes keep
    // what is set here.
    copyTextFormat(_defaultFormat, _formatAdjusted, true);
    _matrix.identity();
    applyBorderStyle();
    applyBorderTransparency();
    // The border pass left the field in border colours, so the text colours must be laid on again
    // before the final draw. `_matrix` already stands where that draw belongs.
    applyFormats(_formatAdjusted, false);
    drawTextFieldTo(graphic->bitmap);
  }
  _regen = false;
  set_frame(frame);
}

void KtText::drawTextFieldTo(const Ref<BitmapData>& bitmap) {
  bitmap->draw(*textField, &_matrix);
}

void KtText::applyBorderStyle() {
  if (borderStyle == KtTextBorderStyle::NONE) return;
  // A size that is not a number would put every copy, and the text after them, nowhere.
  const double size = std::isfinite(borderSize) ? borderSize : 0.0;
  // Quality trades steps for coarseness while the outermost copy stays at the full size: size 4 at
  // quality 0.5 gives 2 steps of 2, at quality 1 it gives 4 steps of 1. The minimum of one step
  // also avoids dividing by zero.
  int32_t iterations = Num::toInt(size * borderQuality);
  if (iterations < 1) iterations = 1;
  const double delta = size / iterations;
  // Copies farther out than the field and the bitmap reach cannot touch the bitmap: they are
  // not drawn, which bounds the work for huge sizes without changing a pixel.
  double reach = std::max(textField->get_width(), textField->get_height());
  if (graphic)
    reach = std::max(reach, static_cast<double>(std::max(graphic->width, graphic->height)));

  applyFormats(_formatAdjusted, true);
  switch (borderStyle) {
    case KtTextBorderStyle::SHADOW: {
      for (int32_t k = 1; k <= iterations; ++k) {
        if (std::fabs(k * delta) >= reach) {
          // Jumps to where the skipped steps would have ended, so the move back after the loop
          // still starts from the full border size.
          _matrix.tx = _matrix.ty = iterations * delta;
          break;
        }
        copyTextWithOffset(delta, delta);
      }
      // Copies ran down the diagonal; this brings the text back. With size 4 and shadowOffset (1,
      // 1), `_matrix` goes from (4, 4) to (0, 0).
      _matrix.translate(-shadowOffset->x * size, -shadowOffset->y * size);
      break;
    }
    case KtTextBorderStyle::OUTLINE: {
      for (int32_t k = 1; k <= iterations; ++k) {
        const double d = k * delta;
        if (std::fabs(d) >= reach) break;
        // Walks the eight neighbours clockwise from the top left. For d = 1 the copies land at
        // (-1,-1), (0,-1), (1,-1), (1,0), (1,1), (0,1), (-1,1) and (-1,0); the closing translate
        // returns to the start, so rings do not drift.
        copyTextWithOffset(-d, -d);
        copyTextWithOffset(d, 0);
        copyTextWithOffset(d, 0);
        copyTextWithOffset(0, d);
        copyTextWithOffset(0, d);
        copyTextWithOffset(-d, 0);
        copyTextWithOffset(-d, 0);
        copyTextWithOffset(0, -d);
        _matrix.translate(d, 0);
      }
      break;
    }
    case KtTextBorderStyle::OUTLINE_FAST: {
      for (int32_t k = 1; k <= iterations; ++k) {
        const double d = k * delta;
        if (std::fabs(d) >= reach) break;
        // Draws only the four corners, half the copies of OUTLINE. For d = 1 these are (-1,-1),
        // (1,-1), (1,1) and (-1,1), and the final translate returns to the start.
        copyTextWithOffset(-d, -d);
        copyTextWithOffset(d * 2, 0);
        copyTextWithOffset(0, d * 2);
        copyTextWithOffset(-d * 2, 0);
        _matrix.translate(d, -d);
      }
      break;
    }
    case KtTextBorderStyle::NONE:
      break;
  }
}

// The copies were drawn in full colour into their own bitmap and are faded here once, together;
// fading each copy would make overlaps darker than the rest. Must run before the text is drawn, or
// the border would cover it.
void KtText::applyBorderTransparency() {
  if (!_hasBorderAlpha || !_borderPixels) return;
  if (!_borderColorTransform) _borderColorTransform = vellum::geom::ColorTransform();
  _borderColorTransform->alphaMultiplier = borderColor.get_alpha() / 255.0;
  _borderPixels->colorTransform(_borderPixels->rect(), *_borderColorTransform);
  graphic->bitmap->draw(*_borderPixels);
}

void KtText::copyTextWithOffset(double x_, double y_) {
  if (_hasBorderAlpha && !_borderPixels)
    _borderPixels = make<BitmapData>(frameWidth, frameHeight, true, 0u);
  const Ref<BitmapData>& target = _hasBorderAlpha ? _borderPixels : graphic->bitmap;
  _matrix.translate(x_, y_);
  drawTextFieldTo(target);
}

// The default format goes on first because it covers the whole field and would erase ranges laid
// on earlier. Colours are set after each copyTextFormat, which would otherwise overwrite the
// border colour.
void KtText::applyFormats(const Ref<TextFormat>& formatAdjusted, bool useBorderColor) {
  copyTextFormat(_defaultFormat, formatAdjusted, false);
  if (useBorderColor)
    formatAdjusted->color = static_cast<uint32_t>(borderColor) & 0xFFFFFFu;
  else
    formatAdjusted->color = _defaultFormat->color;
  textField->setTextFormat(formatAdjusted);
  for (const auto& r : _formatRanges) {
    const int32_t length = textField->get_length();
    // Sorted by start: no later range starts inside the text either.
    if (length <= r->range->start) break;
    copyTextFormat(r->format->format, formatAdjusted, false);
    if (useBorderColor)
      formatAdjusted->color = static_cast<uint32_t>(r->format->borderColor) & 0xFFFFFFu;
    else
      formatAdjusted->color = r->format->format->color;
    // The end is cut to the current text: a range of 2 to 50 on ten characters is applied to 2 to
    // 10. Ranges themselves stay unchanged, so they apply further if the text grows.
    textField->setTextFormat(formatAdjusted, r->range->start, std::min(r->range->end, length));
  }
}

// Copies only these fields; others such as underline or url keep the target's values.
void KtText::copyTextFormat(const Ref<TextFormat>& from, const Ref<TextFormat>& to,
                            bool withAlign) {
  to->font = from->font;
  to->bold = from->bold;
  to->italic = from->italic;
  to->size = from->size;
  to->color = from->color;
  if (withAlign) to->align = from->align;
}

// Builds a separate object, so changing the result does not alter the format the field holds.
Ref<TextFormat> KtText::dtfCopy() {
  auto d = textField->get_defaultTextFormat();
  auto copy = make<TextFormat>(d->font, d->size, d->color, d->bold, d->italic, d->underline, d->url,
                               d->target, d->align);
  return copy;
}

// The default format governs text set later, setTextFormat the text already there, so both calls
// are needed. The second also covers ranged runs, which applyFormats puts back at the next paint.
void KtText::updateDefaultFormat() {
  textField->set_defaultTextFormat(_defaultFormat);
  textField->setTextFormat(_defaultFormat);
  _regen = true;
}

}  // namespace kite::text

// Registers members under the string names used for lookup, so renaming a C++ member leaves those
// names as they are. `embedded` has a getter only; the value changes through set_font and
// set_systemFont.
VELLUM_DEFINE_CLASS(kite::text::KtText, "kite.text.KtText", kite::KtSprite) {
  using kite::text::KtText;
  // Reads take the member directly, while writes go through set_text so the field and `_regen`
  // follow.
  c.property("text", &KtText::text, &KtText::set_text)
      .field("borderSize", &KtText::borderSize)
      .field("borderQuality", &KtText::borderQuality)
      .field("textField", &KtText::textField)
      .field("shadowOffset", &KtText::shadowOffset)
      .field("_regen", &KtText::_regen)
      .field("_hasBorderAlpha", &KtText::_hasBorderAlpha)
      .accessor("size", &KtText::get_size, &KtText::set_size)
      .accessor("bold", &KtText::get_bold, &KtText::set_bold)
      .accessor("italic", &KtText::get_italic, &KtText::set_italic)
      .accessor("wordWrap", &KtText::get_wordWrap, &KtText::set_wordWrap)
      .accessor("fieldWidth", &KtText::get_fieldWidth, &KtText::set_fieldWidth)
      .accessor("autoSize", &KtText::get_autoSize, &KtText::set_autoSize)
      .accessor("embedded", &KtText::get_embedded)
      .accessor("systemFont", &KtText::get_systemFont, &KtText::set_systemFont)
      .method("regenGraphic", &KtText::regenGraphic)
      .constructor();
}
