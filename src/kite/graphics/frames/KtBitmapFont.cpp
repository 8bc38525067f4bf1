/*
 * Builds bitmap fonts by cutting glyph frames out of a sheet region and finding them again by
 * character code. Glyph rectangles come from an AngelCode XML description, from a pixel scan for
 * boxes unlike the background, or from a fixed grid; the built-in font draws its own sheet and
 * then uses the scan. Each reader first asks findFont for a font on the same region without a
 * border, and otherwise makes one and feeds addCharFrame, which keeps the frame list and both code
 * maps in step. Described and scanned fonts finish with updateSourceHeight, because their line
 * height is settled only after the last glyph.
 */
#include "kite/graphics/frames/KtBitmapFont.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"
#include "vellum/xml/XmlElement.h"

namespace kite::graphics::frames {

using kite::graphics::KtGraphic;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtGraphicAsset;
using kite::util::KtDestroyUtil;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::xml::XmlElement;

namespace {

// Borders are doubles that addBorder sums up, so findFont compares each axis within this distance
// instead of exactly.
constexpr double BORDER_TOLERANCE = 1e-7;
// Must hold the whole built-in table in one row: its 96 entries start 7 pixels apart from x = 1,
// so the last starts at 666.
constexpr int32_t DEFAULT_SHEET_WIDTH = 700;
// One background row above, the tallest glyph of 7 rows, and one background row below.
constexpr int32_t DEFAULT_SHEET_HEIGHT = 9;
// Has to differ from both pixel values getDefaultFont draws, or the scan could not tell a glyph
// box from the gaps.
constexpr uint32_t DEFAULT_SHEET_BACKGROUND = 0xFF888888;
// The widest built-in glyph is 6 pixels, so a step of 7 leaves at least one background column
// between neighbours, which the scan in fromXNA needs to separate them.
constexpr int32_t DEFAULT_GLYPH_STEP = 7;

// The character as UTF-8; none for a number that is no code point.
std::optional<std::string> charName(int32_t code) {
  // Rejects negative numbers, surrogates and anything above 0x10FFFF; what remains fits the four
  // bytes below, the longest UTF-8 form.
  if (!utf8proc_codepoint_valid(code)) return std::nullopt;
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(code, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// Only the first code point counts: "AB" gives 65. Empty text gives -1, which fromAngelCode treats
// as an error.
int32_t firstCode(const std::string& text) {
  const std::u32string codes = vellum::text::TextLayout::decodeUtf8(text);
  return codes.empty() ? -1 : static_cast<int32_t>(codes[0]);
}

// The region of a source the bitmap cache accepts: its graphic's whole image.
Ref<KtFrame> wholeImage(const KtGraphicAsset& source) {
  // Null when the cache yields no graphic or the graphic has no image frame; the readers pass that
  // on as a null font instead of raising an error.
  Ref<KtGraphic> graphic = KtG::bitmap->add(source, false);
  if (!graphic) return nullptr;
  Ref<KtImageFrame> image = graphic->get_imageFrame();
  return image ? image->get_frame() : nullptr;
}

// The region's size in its own, upright coordinates, as the scan walks it.
void regionSize(const KtFrame& frame, int32_t& width, int32_t& height) {
  // A quarter turn swaps the sides: a region 20 wide and 50 high on the sheet is walked as 50 wide
  // and 20 high. Must agree with the angles transformPoint handles.
  const bool turned = frame.angle == 90 || frame.angle == -90;
  width = Num::toInt(turned ? frame.frame->height : frame.frame->width);
  height = Num::toInt(turned ? frame.frame->width : frame.frame->height);
}

int32_t intAttribute(const XmlElement& node, const char* name) {
  return Num::parseInt(node.attribute(name));
}

// A missing attribute counts as 0, so a char without xoffset, yoffset or xadvance is still
// accepted.
int32_t optionalIntAttribute(const XmlElement& node, const char* name) {
  auto a = node.optionalAttribute(name);
  return a ? Num::parseInt(*a) : 0;
}

// True unless the text reads as the number 0.
bool flagAttribute(const XmlElement& node, const char* name) {
  // Text that is not a number counts as set too: "0" gives false, while "1" and "true" give true.
  bool ok = false;
  const int32_t value = Num::parseInt(node.attribute(name), &ok);
  return !(ok && value == 0);
}

// Turns a spelled-out letter into the character itself, so "space" ends up as code 32. Other text
// passes unchanged, and firstCode then takes its first character.
std::string mapLetter(const std::string& letter) {
  if (letter == "space") return " ";
  if (letter == "&quot;") return "\"";
  if (letter == "&amp;") return "&";
  if (letter == "&gt;") return ">";
  if (letter == "&lt;") return "<";
  return letter;
}

}  // namespace

// clang-format off
const std::string KtBitmapFont::DEFAULT_FONT_KEY = "DEFAULT_FONT_KEY";
// Used by fromXNA and fromMonospace when no letters are given. The order is the mapping: the glyph
// at index 0 becomes the space and the one at index 33 becomes "A".
const std::string KtBitmapFont::DEFAULT_CHARS =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
// One entry a line. A second "}" stands where the backslash would come and a second
// apostrophe where the backquote would; the backslash comes last, drawn as a box.
const std::string KtBitmapFont::DEFAULT_FONT_DATA =
    " 36000000000000000000"
    "!26101010001000"
    "\"46101010100000000000000000"
    "#66010100111110010100111110010100000000"
    "$56011101010001110001010111000000"
    "%66110010110100001000010110100110000000"
    "&66011000100100011010100100011010000000"
    "'26101000000000"
    "(36010100100100010000"
    ")36100010010010100000"
    "*66000000101010011100101010000000000000"
    "+66001000001000111110001000001000000000"
    ",36000000000010100000"
    "-46000000001110000000000000"
    ".26000000001000"
    "/46001000100100100010000000"
    "046111010101010101011100000"
    "146010011000100010011100000"
    "246111000101110100011100000"
    "346111000100110001011100000"
    "446101010101110001000100000"
    "546111010001110001011100000"
    "646111010001110101011100000"
    "746111000100100010001000000"
    "846111010101110101011100000"
    "946111010101110001011100000"
    ":26001000100000"
    ";36000010000010100000"
    "<46001001001000010000100000"
    "=46000011100000111000000000"
    ">46100001000010010010000000"
    "?56011001001000100000000010000000"
    "@66011100100010101110101100011100000000"
    "A56011001001010010111101001000000"
    "B56111001001011100100101110000000"
    "C56011101000010000100000111000000"
    "D56111001001010010100101110000000"
    "E56111101000011100100001111000000"
    "F56111101000011100100001000000000"
    "G56011101000010110100100111000000"
    "H56100101001011110100101001000000"
    "I46111001000100010011100000"
    "J56000100001000010100100110000000"
    "K56100101010011000101001001000000"
    "L56100001000010000100001111000000"
    "M66100010110110101010100010100010000000"
    "N66100010110010101010100110100010000000"
    "O56011001001010010100100110000000"
    "P56111001001011100100001000000000"
    "Q66011100100010100010100100011010000000"
    "R56111001001011100101001001000000"
    "S56011101000001100000101110000000"
    "T66111110001000001000001000001000000000"
    "U56100101001010010100100110000000"
    "V66100010100010010100010100001000000000"
    "W66100010100010101010110110100010000000"
    "X66100010010100001000010100100010000000"
    "Y66100010010100001000001000001000000000"
    "Z56111100001001100100001111000000"
    "[36110100100100110000"
    "}46110001000110010011000000"
    "]36110010010010110000"
    "^46010010100000000000000000"
    "_56000000000000000000001111000000"
    "'26101000000000"
    "a56000000111010010100100111000000"
    "b56100001110010010100101110000000"
    "c46000001101000100001100000"
    "d56000100111010010100100111000000"
    "e56000000110011110100000111000000"
    "f46011010001110100010000000"
    "g5700000011101001010010011100001001100"
    "h56100001110010010100101001000000"
    "i26100010101000"
    "j37010000010010010010100"
    "k46100010101100101010100000"
    "l26101010101000"
    "m66000000111100101010101010101010000000"
    "n56000001110010010100101001000000"
    "o56000000110010010100100110000000"
    "p5700000111001001010010111001000010000"
    "q5700000011101001010010011100001000010"
    "r46000010101100100010000000"
    "s46000001101000001011000000"
    "t46010011100100010000100000"
    "u56000001001010010100100111000000"
    "v46000010101010101001000000"
    "w66000000100010101010101010010100000000"
    "x46000010100100010010100000"
    "y5700000100101001010010011100001001100"
    "z46000011100010010011100000"
    "{46011001001100010001100000"
    "|26101010101000"
    "}46110001000110010011000000"
    "~66000000011010100110000000000000000000"
    "\\46111010101010101011100000"
    ;
// clang-format on

vellum::geom::Point KtBitmapFont::point;
// Scratch values shared by all fonts. Each pixel read in fromXNA overwrites the point, so neither
// may be relied on to keep a value across calls.
vellum::geom::Rectangle KtBitmapFont::flashRect;

// The source region is kept because glyphs are cut from it in addCharFrame and findFont recognises
// a font by it.
void KtBitmapFont::init(const Ref<KtFrame>& frame_, const Ref<KtPoint>& border_) {
  Ref<KtGraphic> graphic = frame_->get_parent();
  KtFramesCollection::init(graphic, KtFrameCollectionType::FONT, border_);
  frame = frame_;
  // Glyph frames refer to this sheet, so it is marked to stay even while nothing is using it.
  if (graphic) {
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
  }
  // The two maps hold the same codes and are cleared together, so that an advance cannot remain
  // for a character without a frame.
  charMap.clear();
  charAdvance.clear();
}

// With the source region dropped, findFont cannot match this font any more, even if it meets it in
// a list.
void KtBitmapFont::destroy() {
  KtFramesCollection::destroy();
  frame = nullptr;
  fontName.reset();
  charMap.clear();
  charAdvance.clear();
}

// Registers one glyph in the frame list and in both maps, or in none of them. The first glyph of a
// character wins; later ones with the same code are skipped. The offset goes back to the pool on
// either path, so the caller must not use it afterwards, while the rect stays the caller's.
void KtBitmapFont::addCharFrame(int32_t charCode, const Ref<KtRect>& rect,
                                const Ref<KtPoint>& offset, int32_t xAdvance) {
  const std::optional<std::string> name = charName(charCode);
  // A code that is no character could not be looked up by name; it is skipped like an
  // empty glyph. Negative sizes come only from broken data and are empty too.
  if (name && rect->width > 0 && rect->height > 0 && !framesHash.contains(*name)) {
    // subFrameTo works on a pooled copy, which leaves the caller's rect untouched.
    Ref<KtRect> cut = KtRect::get(rect->x, rect->y, rect->width, rect->height);
    Ref<KtFrame> glyph = frame->subFrameTo(cut);
    cut->put();
    // Only a positive offset enlarges the source size: a source width of 8 becomes 10 with xoffset
    // 2 but stays 8 with -2. The offset itself is moved by the signed value in both cases.
    glyph->sourceSize->x += std::max(offset->x, 0.0);
    glyph->sourceSize->y += std::max(offset->y, 0.0);
    glyph->offset->add(offset->x, offset->y);
    // Set before pushFrame, as the duplicate test above looks glyphs up by this name; addBorder
    // also reads the code back from it.
    glyph->name = *name;
    pushFrame(glyph);
    charMap[charCode] = glyph;
    charAdvance[charCode] = xAdvance;
  }
  offset->put();
}

// Gives each glyph the final line height, replacing the height worked out in addCharFrame. Call it
// after the last glyph and after lineHeight is settled; the matrix is rebuilt because the source
// size has changed.
void KtBitmapFont::updateSourceHeight() {
  for (const Ref<KtFrame>& glyph : frames) {
    glyph->sourceSize->y = lineHeight;
    glyph->cacheFrameMatrix();
  }
}

// False also for a character that was described but skipped by addCharFrame, such as one of zero
// width.
bool KtBitmapFont::charExists(int32_t charCode) const {
  return charMap.contains(charCode);
}

Ref<KtFrame> KtBitmapFont::getCharFrame(int32_t charCode) const {
  auto it = charMap.find(charCode);
  return it == charMap.end() ? nullptr : it->second;
}

// An unknown character gives 0, and so does a known one whose advance is 0; charExists tells them
// apart.
int32_t KtBitmapFont::getCharAdvance(int32_t charCode) const {
  auto it = charAdvance.find(charCode);
  return it == charAdvance.end() ? 0 : it->second;
}

// The source width, which includes a positive x offset. It can differ from the advance, which is
// stored separately.
double KtBitmapFont::getCharWidth(int32_t charCode) const {
  Ref<KtFrame> glyph = getCharFrame(charCode);
  return glyph ? glyph->sourceSize->x : 0.0;
}

// Borders add up: a font with border (1, 1) and an extra of (2, 0) gives the font with border (3,
// 1), found if it exists and built from these glyphs if not.
Ref<KtFramesCollection> KtBitmapFont::addBorder(const Ref<KtPoint>& extra) {
  Ref<KtPoint> total = KtPoint::get(border->x + extra->x, border->y + extra->y);
  // A found font leaves the sum unused, so it returns to the pool; otherwise it is handed to the
  // new font and must not be put back here.
  if (Ref<KtBitmapFont> found = findFont(frame, total)) {
    total->put();
    return found;
  }
  auto font = make<KtBitmapFont>(frame, total);
  // These values are copied one by one, so a new metric on the class has to be added here as well.
  // lineHeight must be set before updateSourceHeight runs at the end.
  font->spaceWidth = spaceWidth;
  font->fontName = fontName;
  font->minOffsetX = minOffsetX;
  font->size = size;
  font->lineHeight = lineHeight;
  font->italic = italic;
  font->bold = bold;
  for (const Ref<KtFrame>& glyph : frames) {
    // The glyphs already have this font's own border taken off, so only the extra is applied, not
    // the total.
    Ref<KtFrame> cut = font->pushFrame(glyph->setBorderTo(extra));
    // Reverses charName: addCharFrame named the glyph after its character, so the first code point
    // of the name is its code.
    const int32_t code = firstCode(glyph->name.value_or(""));
    font->charMap[code] = cut;
    // The advance is carried over unchanged, so a border trims the picture without moving the
    // characters closer together.
    font->charAdvance[code] = getCharAdvance(code);
  }
  font->updateSourceHeight();
  return font;
}

// Matches the very same frame object, not one with equal coordinates, together with a border equal
// within the tolerance. No border means (0, 0).
Ref<KtBitmapFont> KtBitmapFont::findFont(const Ref<KtFrame>& frame, const Ref<KtPoint>& border) {
  const double bx = border ? border->x : 0.0;
  const double by = border ? border->y : 0.0;
  // The numbers were read out first because a weak point may be reused after this. It comes before
  // the null checks so that the early returns release the point too.
  if (border) border->putWeak();
  if (!frame) return nullptr;
  Ref<KtGraphic> graphic = frame->get_parent();
  if (!graphic || !graphic->frameCollections) return nullptr;
  for (const auto& collection : graphic->getFramesCollections(KtFrameCollectionType::FONT)) {
    auto font = std::dynamic_pointer_cast<KtBitmapFont>(collection);
    if (!font || font->frame != frame || !font->border) continue;
    if (std::abs(font->border->x - bx) < BORDER_TOLERANCE &&
        std::abs(font->border->y - by) < BORDER_TOLERANCE)
      return font;
  }
  return nullptr;
}

// Turns a point in the region's upright coordinates into sheet coordinates, changing the given
// point in place. Angles other than 90 and -90 are only shifted by the region's position.
vellum::geom::Point& KtBitmapFont::transformPoint(vellum::geom::Point& p,
                                                  const Ref<KtFrame>& frame) {
  const KtRect& region = *frame->frame;
  // Copied first, since each turned case writes p.x before it needs the old x for p.y.
  const double x = p.x;
  const double y = p.y;
  // For a region at (100, 50), 20 wide and 30 high, the point (3, 4) becomes (116, 53) at -90 and
  // (104, 77) at 90.
  if (frame->angle == -90) {
    p.x = region.width - y;
    p.y = x;
  } else if (frame->angle == 90) {
    p.x = y;
    p.y = region.height - x;
  }
  p.x += region.x;
  p.y += region.y;
  return p;
}

// AngelCode ------------------------------------------------------------------------------------

Ref<KtBitmapFont> KtBitmapFont::fromAngelCode(const KtGraphicAsset& source,
                                              const std::optional<std::string>& description) {
  return fromAngelCode(wholeImage(source), description);
}

Ref<KtBitmapFont> KtBitmapFont::fromAngelCode(const Ref<KtFrame>& source,
                                              const std::optional<std::string>& description) {
  if (!source || !source->get_parent()) return nullptr;
  // An existing font is returned before the description is looked at, so a second call with
  // another description on the same region has no effect.
  if (Ref<KtBitmapFont> found = findFont(source)) return found;
  std::string text;
  std::string sourceName = "font description";
  if (description) {
    // An XML text is no asset id; one the library refuses as an id is taken as text.
    bool isAsset = false;
    try {
      isAsset = vellum::Assets::exists(*description);
    } catch (const Error&) {
      isAsset = false;
    }
    text = isAsset ? vellum::Assets::getText(*description).value_or("") : *description;
    if (isAsset) sourceName = *description;
  }
  XmlElement document;
  try {
    document = XmlElement::parse(text, sourceName);
  } catch (const XmlElement::ParseError& e) {
    // Raised as the same Error type as the other font data failures below, with the parser's
    // reason and offset kept in the text.
    throw Error("Invalid font xml data! " + e.reason + " at offset " + std::to_string(e.offset));
  }
  return fromAngelCode(source, document);
}

Ref<KtBitmapFont> KtBitmapFont::fromAngelCode(const Ref<KtFrame>& source,
                                              const XmlElement& document) {
  if (!source || !source->get_parent()) return nullptr;
  // Repeated here because this overload can be called directly with a parsed document.
  if (Ref<KtBitmapFont> found = findFont(source)) return found;
  auto font = make<KtBitmapFont>(source);
  // With no element at all, the lookups below name the document.
  XmlElement root = document;
  // Accepts both a whole document, whose first element is taken as the root, and the root element
  // itself.
  if (document.isDocument())
    if (XmlElement first = document.firstElement()) root = first;

  // Only a starting value; a glyph reaching lower raises it in the loop.
  font->lineHeight = intAttribute(root.element("common"), "lineHeight");
  XmlElement info = root.element("info");
  font->size = intAttribute(info, "size");
  font->fontName = info.attribute("face");
  font->bold = flagAttribute(info, "bold");
  font->italic = flagAttribute(info, "italic");

  const auto chars = root.element("chars").elements("char");
  // Checked before the loop, so an oversized list is refused without cutting a single glyph.
  if (chars.size() > MAX_CHARS)
    throw Error("Invalid font xml data! More than " + std::to_string(MAX_CHARS) + " chars (" +
                std::to_string(chars.size()) + ")");
  for (const XmlElement& c : chars) {
    const int32_t x = intAttribute(c, "x");
    const int32_t y = intAttribute(c, "y");
    const int32_t width = intAttribute(c, "width");
    const int32_t height = intAttribute(c, "height");
    const int32_t xOffset = optionalIntAttribute(c, "xoffset");
    const int32_t yOffset = optionalIntAttribute(c, "yoffset");
    const int32_t xAdvance = optionalIntAttribute(c, "xadvance");
    // Keeps the furthest reach to the left as a positive number: starting from 0, x offsets of 2,
    // -3 and -1 leave 3. wrapNeg covers the smallest int32, which plain negation would overflow.
    font->minOffsetX = std::max(font->minOffsetX, Num::wrapNeg(xOffset));

    // Marks "no character yet". The letter takes precedence over the id when both are present.
    int32_t code = -1;
    auto letter = c.optionalAttribute("letter");
    // An empty letter names no character; the id, when there is one, still does.
    if (letter && !letter->empty()) {
      code = firstCode(mapLetter(*letter));
    } else if (auto id = c.optionalAttribute("id")) {
      code = Num::parseInt(*id);
    } else {
      throw Error("Invalid font xml data!");
    }
    // Catches an id of -1 as well. Other numbers that are no code point get past this test and are
    // skipped in addCharFrame.
    if (code == -1) throw Error("Invalid font xml data!");

    Ref<KtRect> rect = KtRect::get(x, y, width, height);
    // addCharFrame puts the offset back itself, so only the rect is returned below.
    font->addCharFrame(code, rect, KtPoint::get(xOffset, yOffset), xAdvance);
    rect->put();
    // The space sets the space width and does not count towards the line height. Other characters
    // count with their lower edge: a line height of 20 becomes 24 for yoffset 6 and height 18.
    if (code == SPACE_CODE)
      font->spaceWidth = xAdvance;
    else
      font->lineHeight = std::max(font->lineHeight, Num::wrapAdd(yOffset, height));
  }
  font->updateSourceHeight();
  return font;
}

// XNA ------------------------------------------------------------------------------------------

Ref<KtBitmapFont> KtBitmapFont::fromXNA(const KtGraphicAsset& source,
                                        const std::optional<std::string>& letters,
                                        uint32_t charBGColor) {
  return fromXNA(wholeImage(source), letters, charBGColor);
}

// Finds glyph boxes from left to right and top to bottom, and gives them the letters in that
// order. Boxes must be solid against the background and separated by at least one background row
// or column.
Ref<KtBitmapFont> KtBitmapFont::fromXNA(const Ref<KtFrame>& source,
                                        const std::optional<std::string>& letters,
                                        uint32_t charBGColor) {
  if (!source) return nullptr;
  Ref<KtGraphic> graphic = source->get_parent();
  if (!graphic) return nullptr;
  if (Ref<KtBitmapFont> found = findFont(source)) return found;
  auto font = make<KtBitmapFont>(source);
  // A picture carries no face name, so the graphic's key serves as one.
  font->fontName = graphic->key;

  const Ref<BitmapData> bitmap = graphic->bitmap;
  const std::u32string codes =
      vellum::text::TextLayout::decodeUtf8(letters.value_or(DEFAULT_CHARS));
  // Reads through transformPoint, so the scan can walk a turned region as if it were upright.
  // Without a bitmap each read gives 0, which equals the background, and no glyph is found.
  auto rgbAt = [&](int32_t x, int32_t y) -> uint32_t {
    point.setTo(x, y);
    transformPoint(point, source);
    return bitmap ? bitmap->getPixel(Num::toInt(point.x), Num::toInt(point.y)) : 0u;
  };
  // Every walk stops at the region's edge, so a glyph touching it ends there.
  int32_t regionWidth = 0;
  int32_t regionHeight = 0;
  regionSize(*source, regionWidth, regionHeight);
  // The top left pixel defines the background, so it must not belong to a glyph.
  const uint32_t background = rgbAt(0, 0);
  size_t letter = 0;
  int32_t y = 0;
  // Stops at whichever runs out first: surplus boxes are ignored, and surplus letters get no
  // glyph.
  while (y < regionHeight && letter < codes.size()) {
    int32_t x = 0;
    int32_t rowHeight = 0;
    while (x < regionWidth && letter < codes.size()) {
      if (rgbAt(x, y) != background) {
        // The walk meets a box at its top left corner. Width is then measured along its top row
        // and height down its left column, so a background pixel on either of those edges would
        // cut the glyph short.
        const int32_t gx = x;
        const int32_t gy = y;
        while (x < regionWidth && rgbAt(x, gy) != background) ++x;
        // x now stands on the first column after the glyph, and the increment at the end of the
        // loop skips that gap: a glyph on columns 1 to 6 gives w = 6, and the search resumes at 8.
        const int32_t w = x - gx;
        int32_t h = 0;
        while (gy + h < regionHeight && rgbAt(gx, gy + h) != background) ++h;
        const auto code = static_cast<int32_t>(codes[letter]);
        Ref<KtRect> rect = KtRect::get(gx, gy, w, h);
        font->addCharFrame(code, rect, KtPoint::get(0, 0), w);
        rect->put();
        if (code == SPACE_CODE) font->spaceWidth = w;
        rowHeight = std::max(rowHeight, h);
        font->size = std::max(font->size, h);
        // Advances even if addCharFrame skipped the glyph as a duplicate, which keeps the later
        // letters aligned with their boxes.
        ++letter;
      }
      ++x;
    }
    // Jumps past the tallest glyph and the gap row below it: a row at y = 1 with height 8
    // continues at 10. Glyphs of one row must therefore share their top line. A row without glyphs
    // moves on by 1.
    y += rowHeight + 1;
  }
  // The tallest glyph gives both the size and the line height, so this has to wait for the end of
  // the scan.
  font->lineHeight = font->size;
  font->updateSourceHeight();

  // 0 leaves the pixels alone. This runs after the scan because it changes pixels the scan
  // compares.
  if (charBGColor != 0 && bitmap) {
    source->frame->copyToFlash(flashRect);
    point.setTo(flashRect.x, flashRect.y);
    // Makes matching pixels transparent in the sheet itself, so other frames showing this part
    // change too. The full mask compares alpha as well: 0x00FF00FF does not match an opaque
    // 0xFFFF00FF.
    bitmap->threshold(*bitmap, flashRect, point, "==", charBGColor, 0x00000000, 0xFFFFFFFF, true);
  }
  return font;
}

// Monospace ------------------------------------------------------------------------------------

Ref<KtBitmapFont> KtBitmapFont::fromMonospace(const KtGraphicAsset& source,
                                              const std::optional<std::string>& letters,
                                              const Ref<KtPoint>& charSize,
                                              const Ref<KtRect>& region,
                                              const Ref<KtPoint>& charSpacing) {
  return fromMonospace(wholeImage(source), letters, charSize, region, charSpacing);
}

Ref<KtBitmapFont> KtBitmapFont::fromMonospace(const Ref<KtFrame>& source,
                                              const std::optional<std::string>& letters,
                                              const Ref<KtPoint>& charSize,
                                              const Ref<KtRect>& region,
                                              const Ref<KtPoint>& charSpacing) {
  if (!source) return nullptr;
  Ref<KtGraphic> graphic = source->get_parent();
  if (!graphic) return nullptr;
  if (Ref<KtBitmapFont> found = findFont(source)) return found;

  // Relative to the source region, since the cells are cut from that frame and not from the sheet.
  // Without a region the whole source size is divided up.
  const int32_t regionX = region ? Num::toInt(region->x) : 0;
  const int32_t regionY = region ? Num::toInt(region->y) : 0;
  const int32_t regionWidth = Num::toInt(region ? region->width : source->sourceSize->x);
  const int32_t regionHeight = Num::toInt(region ? region->height : source->sourceSize->y);
  // The region's numbers have been copied above, as a weak rect may be reused once it is released.
  if (region) region->putWeak();
  const int32_t spacingX = charSpacing ? Num::toInt(charSpacing->x) : 0;
  const int32_t spacingY = charSpacing ? Num::toInt(charSpacing->y) : 0;
  const int32_t cellWidth = Num::toInt(charSize->x);
  const int32_t cellHeight = Num::toInt(charSize->y);

  // A step of 0 or less (a zero cell, or spacing that eats the cell) would divide by zero
  // or walk backwards: it gives a single row or column.
  auto count = [](int32_t extent, int32_t cell, int32_t spacing) -> int64_t {
    // Computed in doubles, because the sum of two int32 values could overflow.
    const double step = double(cell) + double(spacing);
    if (cell == 0 || step <= 0) return 1;
    // The last cell needs no spacing after it, so one spacing is added to the extent: for cells of
    // 16 with spacing 2, an extent of 34 gives 36 / 18 = 2, and 100 gives 102 / 18, cut to 5.
    const double n = std::trunc((double(extent) + double(spacing)) / step);
    return n > 0 ? static_cast<int64_t>(n) : 0;
  };
  const int64_t rows = count(regionHeight, cellHeight, spacingY);
  const int64_t columns = count(regionWidth, cellWidth, spacingX);

  auto font = make<KtBitmapFont>(source);
  font->fontName = graphic->key;
  // All metrics come from the cell, so there is no pixel scan and each character advances by the
  // same width, spacing not included.
  font->size = cellHeight;
  font->lineHeight = cellHeight;
  font->spaceWidth = cellWidth;

  const std::u32string codes =
      vellum::text::TextLayout::decodeUtf8(letters.value_or(DEFAULT_CHARS));
  // Extra cells or extra letters are dropped. With no columns this is 0, so the loop that divides
  // by columns does not run.
  const int64_t cells = std::min<int64_t>(rows * columns, static_cast<int64_t>(codes.size()));
  Ref<KtRect> cell = KtRect::get();
  for (int64_t index = 0; index < cells; ++index) {
    // Cells are filled row by row: with 5 columns, index 7 is row 1, column 2. For cells of 16
    // with spacing 2, that puts it 36 right of and 18 below the region's corner.
    const int64_t j = index / columns;
    const int64_t i = index % columns;
    cell->set(double(regionX) + double(i) * (double(cellWidth) + spacingX),
              double(regionY) + double(j) * (double(cellHeight) + spacingY), cellWidth, cellHeight);
    // The one cell rect is reused for each character, but the offset must be a new point each time
    // because addCharFrame puts it back.
    font->addCharFrame(static_cast<int32_t>(codes[static_cast<size_t>(index)]), cell,
                       KtPoint::get(0, 0), cellWidth);
  }
  cell->put();
  return font;
}

// The built-in font ----------------------------------------------------------------------------

Ref<KtBitmapFont> KtBitmapFont::getDefaultFont() {
  // Later calls end here with the font built earlier, as long as its graphic is still cached under
  // the key and the font on it can be found.
  if (Ref<KtGraphic> cached = KtG::bitmap->get(DEFAULT_FONT_KEY)) {
    Ref<KtImageFrame> image = cached->get_imageFrame();
    if (Ref<KtBitmapFont> found = findFont(image ? image->get_frame() : nullptr)) return found;
  }
  auto sheet =
      make<BitmapData>(DEFAULT_SHEET_WIDTH, DEFAULT_SHEET_HEIGHT, true, DEFAULT_SHEET_BACKGROUND);
  Ref<KtGraphic> graphic = KtG::bitmap->add(sheet, false, DEFAULT_FONT_KEY);
  // A graphic left under the key by a destroyed font gets the glyphs drawn again.
  Ref<BitmapData> target = graphic->bitmap ? graphic->bitmap : sheet;
  // Clears old glyphs first, since the scan relies on plain background in the top left corner and
  // between the boxes.
  if (target != sheet) target->fillRect(target->rect(), DEFAULT_SHEET_BACKGROUND);

  std::string letters;
  const std::string& data = DEFAULT_FONT_DATA;
  size_t at = 0;
  // Each entry is a letter, a width digit, a height digit and width times height cells. k counts
  // the entries and so places each glyph in the row.
  for (int32_t k = 0; at + 3 <= data.size(); ++k) {
    const char letter = data[at];
    const int32_t w = data[at + 1] - '0';
    const int32_t h = data[at + 2] - '0';
    at += 3;
    letters += letter;
    // Reads exactly w * h cells, row by row, which leaves the position on the next entry's letter;
    // a 5 by 6 glyph takes 30. The shift by 1 keeps the first row and column as background. Empty
    // cells are written as 0 instead of being left grey, so the scan still sees the full box.
    for (int32_t r = 0; r < h; ++r)
      for (int32_t c = 0; c < w; ++c, ++at)
        target->setPixel32(1 + DEFAULT_GLYPH_STEP * k + c, 1 + r,
                           data[at] == '1' ? 0xFFFFFFFFu : 0x00000000u);
  }
  // Passes the letters in table order, which differs from DEFAULT_CHARS. The table's repeated
  // letters use up a box each, but addCharFrame keeps only the first.
  return fromXNA(graphic, letters, 0);
}

}  // namespace kite::graphics::frames

VELLUM_DEFINE_CLASS(kite::graphics::frames::KtBitmapFont, "kite.graphics.frames.KtBitmapFont",
                    kite::graphics::frames::KtFramesCollection) {
  using kite::graphics::frames::KtBitmapFont;
  // Binds members under the string names given here, so renaming a C++ member need not change its
  // bound name. fontName and getCharFrame are not bound in this list.
  c.field("size", &KtBitmapFont::size)
      .field("lineHeight", &KtBitmapFont::lineHeight)
      .field("bold", &KtBitmapFont::bold)
      .field("italic", &KtBitmapFont::italic)
      .field("minOffsetX", &KtBitmapFont::minOffsetX)
      .field("spaceWidth", &KtBitmapFont::spaceWidth)
      .method("charExists", &KtBitmapFont::charExists)
      .method("getCharAdvance", &KtBitmapFont::getCharAdvance)
      .method("getCharWidth", &KtBitmapFont::getCharWidth);
}
