// KtUI's image elements: scaled sources, regions, panels, boxes, lines, sprites, tiles, bars.

#include "kite/addons/ui/KtUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIBarStyle.h"
#include "kite/addons/ui/KtUILine.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITileTest.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/core/Ascii.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

using vellum::core::make;
using vellum::display::BitmapData;

// The source path of an image attribute: U::gfx of it when present and not empty, else empty.
// The asset library checks the id here, so a refused one fails the element that names it.
std::string sourcePath(const XmlElement& element, const std::string& attribute) {
  const std::string id = U::xml_str(element, attribute);
  if (id.empty()) return std::string();
  const std::string path = U::gfx(id);
  (void)vellum::Assets::exists(path);
  return path;
}

// The clamp the box, line and sprite loaders share: a minimum above the side wins, else a
// maximum below it.
void clampSize(int32_t& w, int32_t& h, const MaxMinSize& limits) {
  // The comparison uses the unrounded limit, and the maximum is looked at only when the minimum
  // did not apply. With minimum 50, maximum 30 and a side of 40 the result is 50.
  if (limits.min_width > w)
    w = Num::toInt(limits.min_width, 0);
  else if (w > limits.max_width)
    w = Num::toInt(limits.max_width, 0);
  if (limits.min_height > h)
    h = Num::toInt(limits.min_height, 0);
  else if (h > limits.max_height)
    h = Num::toInt(limits.max_height, 0);
}

}  // namespace

// The default counts only when the element has no smooth attribute.
bool KtUI::loadSmooth(const XmlElement& element, bool defaultValue) {
  const std::string fallback = defaultValue ? "true" : "false";
  std::string text = U::xml_str(element, "smooth", true, fallback);
  if (element.hasAttribute("smooth") && text.empty())
    text = U::xml_str(element, "antialias", true, fallback);
  // Only "true" and "1" switch smoothing on; another word reads as off, even where the default is
  // on.
  return text == "true" || text == "1";
}

// Gives the key of the scaled picture, or the plain path when no scaling applies. A caller can
// therefore compare the result with the plain path to learn whether a scaled picture took its
// place, as _load9SliceSprite() does.
std::string KtUI::loadScaledSrc(const XmlElement& element, const std::string& attribute,
                                const std::string& childName, int32_t columns, int32_t rows) {
  // The asset path whether or not an image is there (the id is checked in any case).
  const std::string path = sourcePath(element, attribute);
  return _scaledSrcKey(element, attribute, childName, columns, rows, path).value_or(path);
}

// Picks the scale child that fits the screen, works out a target size from its factors or its
// width and height, then has U build the scaled picture or tileset. nullopt means "use the
// unscaled path" and covers no fitting child, a zero side and a picture that can't be measured.
std::optional<std::string> KtUI::_scaledSrcKey(const XmlElement& element,
                                               const std::string& attribute,
                                               const std::string& childName, int32_t columns,
                                               int32_t rows, const std::string& path) {
  const std::string id = U::xml_str(element, attribute);
  XmlElement child;
  // The casts keep the fraction: 1280 by 720 gives 1.778, where integer division would give 1.
  const double gameRatio = double(KtG::width) / double(KtG::height);
  for (const XmlElement& candidate : element.elements(childName)) {
    const double r = U::xml_f(candidate, "screen_ratio", -1);
    const double t = U::xml_f(candidate, "tolerance", 0.1);
    // The first fitting child wins, so one without screen_ratio (read as -1, fits any screen)
    // belongs after the specific ones. On a 1.778 screen with tolerance 0.1, a ratio of 1.77 fits
    // and 1.33 does not; a ratio of 0 does not fit at all.
    if (r < 0 || (r > 0 && std::abs(r - gameRatio) <= t)) {
      child = candidate;
      break;
    }
  }
  if (!child) return std::nullopt;
  // The suffix selects the picture that gets scaled, while the measuring below uses `path`, the
  // picture without the suffix. Id "button" with suffix "_big" scales "button_big" to a size
  // derived from "button".
  const std::string variant = id + U::xml_str(child, "suffix");
  const bool smooth = loadSmooth(child, true);
  // -1 means "not given" for the factors and sizes from here on.
  double factor = -1;
  const double toHeight = _loadHeight(child, -1, "to_height");
  if (toHeight != -1) {
    // to_height becomes one factor for both axes, which keeps the proportions: a picture 100 high
    // with to_height 50 gives 0.5. If the picture is missing the factor stays -1 and scale_x and
    // scale_y decide.
    auto picture = path.empty() ? nullptr : U::getBmp(path);
    if (picture && picture->height() > 0) factor = toHeight / picture->height();
  } else {
    factor = _loadScale(child, -1, "scale");
    if (factor == -1) factor = _loadScale(child, -1, "value");
  }
  // A common factor overrides scale_x and scale_y.
  const double fx = factor != -1 ? factor : _loadScale(child, -1, "scale_x");
  const double fy = factor != -1 ? factor : _loadScale(child, -1, "scale_y");
  const double childW = _loadWidth(child, -1, "width");
  const double childH = _loadHeight(child, -1, "height");
  double w = childW, h = childH;
  // Both factors must be positive to count; otherwise the child's own width and height are the
  // target, with -1 left for a side not given.
  if (fx > 0 && fy > 0) {
    double baseW = childW, baseH = childH;
    // The child's size is the base only when both sides are given: 200 by 100 at factor 0.5 gives
    // 100 by 50. With just one side given, the base is the picture's natural size and that side is
    // not used.
    if (childW == -1 || childH == -1) {
      Ref<BitmapData> measured = path.empty() ? nullptr : vellum::Assets::getBitmapData(path);
      if (!measured) return std::nullopt;
      baseW = measured->width();
      baseH = measured->height();
    }
    w = baseW * fx;
    h = baseH * fy;
  }
  // A zero side makes the caller fall back to the unscaled path.
  if (w == 0 || h == 0) return std::nullopt;
  std::string key;
  const std::string variantPath = U::gfx(variant);
  // A tileset is scaled tile by tile, so it needs the tile size before and after. A 64 by 32 sheet
  // of 4 columns and 2 rows at factor 2 goes from 16 by 16 tiles to 32 by 32.
  if (columns > 1 || rows > 1) {
    Ref<BitmapData> measured = path.empty() ? nullptr : vellum::Assets::getBitmapData(path);
    if (!measured) return std::nullopt;
    // One count may still be 0 or negative here, since the other alone can lead into this branch,
    // and both are divisors below.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    U::checkScaledSize(variantPath, w, h);
    key = U::scaleAndStoreTileset(variantPath, fy, Num::toInt(measured->width() / columns, 0),
                                  Num::toInt(measured->height() / rows, 0),
                                  Num::toInt(w / columns, 0), Num::toInt(h / rows, 0), smooth);
  } else {
    std::optional<std::string> scaled = U::loadScaledImage(variant, w, h, ScaleOptions{smooth});
    if (!scaled) return std::nullopt;
    key = *scaled;
  }
  // A key equal to the variant's own path names no separate scaled picture, so it is not recorded
  // among the scaled assets.
  if (key != variantPath) addToScaledAssets(key);
  return key;
}

// Cuts a piece out of a picture into a new bitmap: "8,0,16,16" copies the 16 by 16 pixels that
// start at x 8, y 0. Malformed text, a negative size or a missing picture throws an error naming
// the image and the rectangle.
Ref<BitmapData> KtUI::_loadBitmapRect(const std::string& id, const std::string& rect) {
  const std::string path = U::gfx(id);
  auto refuse = [&](const std::string& why) {
    return vellum::core::Error("KtUI._loadBitmapRect(): " + why + " (image \"" + id +
                               "\", rectangle \"" + rect + "\")");
  };
  std::vector<int32_t> numbers;
  size_t start = 0;
  // Reading stops after a fifth number, which is enough for the count check to refuse the text, so
  // an overlong list is not parsed to its end.
  while (numbers.size() <= 4) {
    const size_t comma = rect.find(',', start);
    // Without a further comma the piece runs to the end of the text.
    std::string piece = rect.substr(start, comma == std::string::npos ? comma : comma - start);
    const auto first = piece.find_first_not_of(" \t");
    const auto last = piece.find_last_not_of(" \t");
    // Spaces and tabs around a number are dropped, so "0, 0, 16, 16" reads like "0,0,16,16".
    piece = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
    if (!U::isStrInt(piece)) throw refuse("the rectangle is not four integers x,y,width,height");
    numbers.push_back(U::toInt(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (numbers.size() != 4) throw refuse("the rectangle is not four integers x,y,width,height");
  // Only the size is refused when negative; x and y may lie below zero.
  if (numbers[2] < 0 || numbers[3] < 0) throw refuse("a negative size");
  // The size is checked before a bitmap of that size is allocated.
  U::checkScaledSize(path, numbers[2], numbers[3]);
  auto picture = vellum::Assets::getBitmapData(path);
  if (!picture) throw refuse("no such picture");
  // The new bitmap starts with alpha 0, so it is transparent until the copy fills it.
  auto cut = make<BitmapData>(numbers[2], numbers[3], true, 0x00FFFFFFu);
  cut->copyPixels(*picture, vellum::geom::Rectangle(numbers[0], numbers[1], numbers[2], numbers[3]),
                  vellum::geom::Point(0, 0));
  return cut;
}

// A missing or unknown word means no tiling, so the parts are stretched unless the layout asks
// otherwise.
int32_t KtUI::_loadTileRule(const XmlElement& element) {
  const std::string word = U::xml_str(element, "tile", true);
  if (word == "true" || word == "both" || word == "all" || word == "hv" || word == "vh")
    return KtUI9SliceSprite::TILE_BOTH;
  if (word == "h" || word == "horizontal") return KtUI9SliceSprite::TILE_H;
  if (word == "v" || word == "vertical") return KtUI9SliceSprite::TILE_V;
  return KtUI9SliceSprite::TILE_NONE;
}

// Here the maximum wins over a larger minimum, the reverse of clampSize(): width 40 with minimum
// 50 and maximum 30 gives 30. A side not given is 10 before the limits apply.
Ref<KtUIRegion> KtUI::_loadRegion(const XmlElement& element) {
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  double w = Num::toInt(_loadWidth(element, 10), 0);
  double h = Num::toInt(_loadHeight(element, 10), 0);
  if (limits) {
    w = Num::toInt(std::min(std::max(w, limits->min_width), limits->max_width), 0);
    h = Num::toInt(std::min(std::max(h, limits->min_height), limits->max_height), 0);
  }
  auto region = make<KtUIRegion>(0, 0, w, h);
  region->set_visible(U::xml_bool(element, "visible", true));
  return region;
}

// Returns null when a side comes out as 0, so callers must expect no sprite. A slice9 that is
// present but not four integers throws.
Ref<KtUI9SliceSprite> KtUI::_load9SliceSprite(const XmlElement& element,
                                              const std::string& parentKind) {
  Ref<KtPoint> ratio = getResizeRatio(element, 1);
  const Ref<KtPoint> point = _loadCompass(element);
  const bool subSprites = U::xml_bool(element, "sub_sprites");
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  std::string source = sourcePath(element, "src");
  const bool scaledSources = element.hasElement("scale_src");
  if (scaledSources) {
    const std::string scaled = loadScaledSrc(element, "src", "scale_src");
    if (scaled != source) {
      // The scaled picture replaces the plain one, whose path goes to the cleanup list.
      addToCleanup(source);
      source = scaled;
    }
  }
  if (source.empty() && parentKind == "tab_menu") source = KtUIAssets::IMG_CHROME_FLAT;
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  if (limits) clampSize(w, h, *limits);
  if (w == 0 || h == 0) return nullptr;
  U::checkScaledSize("<" + element.name() + ">", w, h);
  const std::string sliceText = U::xml_str(element, "slice9");
  // Without slice9 the grid stays unset, which is different from a grid of zeros.
  KtUI9SliceSprite::Slice grid;
  if (!sliceText.empty()) {
    grid = kite::util::KtStringUtil::toIntArray(sliceText);
    if (!grid || grid->size() != 4)
      throw vellum::core::Error("KtUI._load9SliceSprite(): <" + element.name() + "> slice9 \"" +
                                sliceText + "\" is not four integers x1,y1,x2,y2");
  }
  kite::system::KtGraphicAsset graphic;
  if (!source.empty()) graphic = source;
  if (scaledSources) {
    // slice9 is written in pixels of the unscaled picture, so the grid must be converted before it
    // is used with the scaled one.
    grid = load9SliceSprite_scaleSub(grid, element, source);
    graphic = source.empty() ? nullptr : KtG::bitmap->get(source);
  }
  const bool smooth = U::xml_bool(element, "smooth");
  return make<KtUI9SliceSprite>(0, 0, graphic, vellum::geom::Rectangle(0, 0, w, h), grid,
                                _loadTileRule(element), smooth,
                                scaledSources ? source : std::string(), ratio->x, point,
                                Num::toInt(ratio->y, 0), false, subSprites);
}

// Converts a slice grid from the unscaled picture's pixels to those of the scaled picture stored
// under `key`. The grid comes back unchanged when the key is the plain path, when either picture
// can't be measured or when the sizes match.
std::optional<std::vector<int32_t>> KtUI::load9SliceSprite_scaleSub(
    std::optional<std::vector<int32_t>> grid, const XmlElement& element, const std::string& key,
    const std::string& attribute) {
  const std::string unscaledPath = sourcePath(element, attribute);
  if (key == unscaledPath) return grid;
  Ref<BitmapData> scaled;
  if (KtG::bitmap->checkCache(key)) {
    if (auto cached = KtG::bitmap->get(key)) scaled = cached->bitmap;
  }
  // With no cached picture under the key, the unscaled one is measured against itself; the ratios
  // are then 1 and the grid stays as written.
  if (!scaled && !unscaledPath.empty()) scaled = vellum::Assets::getBitmapData(unscaledPath, true);
  Ref<BitmapData> unscaled =
      unscaledPath.empty() ? nullptr : vellum::Assets::getBitmapData(unscaledPath, false);
  // Nothing to measure: the grid stays as written.
  if (!scaled || !unscaled || unscaled->width() <= 0 || unscaled->height() <= 0) return grid;
  const double rx = double(scaled->width()) / unscaled->width();
  const double ry = double(scaled->height()) / unscaled->height();
  // Ratios within 0.001 of 1 count as unscaled.
  if (std::abs(1 - rx) <= 0.001 && std::abs(1 - ry) <= 0.001) return grid;
  if (!grid) return std::nullopt;
  std::vector<int32_t>& g = *grid;
  // A short grid is padded with zeros because the four entries are read by index below.
  if (g.size() < 4) g.resize(4, 0);
  g[0] = Num::toInt(g[0] * rx, 0);
  g[1] = Num::toInt(g[1] * ry, 0);
  // The right and bottom cuts are scaled as margins from the far edge, so those borders round the
  // way the left and top ones do. From 100 by 50 to 200 by 100, the grid 10,10,90,40 gives margins
  // of 20 and 20 and becomes 20,20,180,80.
  const int32_t m = Num::toInt(rx * (unscaled->width() - g[2]), 0);
  const int32_t n = Num::toInt(ry * (unscaled->height() - g[3]), 0);
  g[2] = scaled->width() - m;
  g[3] = scaled->height() - n;
  return grid;
}

// Empty text gives 0, which is fully transparent, rather than going to the hex parser.
uint32_t KtUI::_imageColor(const std::string& text) {
  if (text.empty()) return 0;
  return static_cast<uint32_t>(U::parseHex(text));
}

// Draws a hollow frame. The picture is cached by size, colour and thickness, so equal boxes share
// one and the drawing happens only on a cache miss.
Ref<KtUISprite> KtUI::_loadBox(const XmlElement& element) {
  const int32_t thickness = Num::toInt(_loadWidth(element, 1, "thickness"), 0);
  // With no limits given, a minimum of minus infinity can't raise a side.
  const MaxMinSize limits = calcMaxMinSize(element).value_or(
      MaxMinSize{-std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()});
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  clampSize(w, h, limits);
  const uint32_t color = _imageColor(U::xml_str(element, "color", true, "0xff000000"));
  auto box = make<KtUISprite>(0.0, 0.0);
  // The key must contain whatever changes the pixels, or different boxes would share a picture. A
  // 100 by 20 box in 0xff000000 with thickness 1 has the key "100x20:-16777216:1", as the colour
  // is written as a signed number.
  const std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" +
                          std::to_string(static_cast<int32_t>(color)) + ":" +
                          std::to_string(thickness);
  if (KtG::bitmap->checkCache(key)) {
    box->loadGraphic(key);
  } else {
    U::checkScaledSize("<" + element.name() + ">", w, h);
    box->makeGraphic(w, h, color, false, key);
    // The whole area was filled with the colour; clearing the inside leaves the frame. At 100 by
    // 20 with thickness 2, the cleared part is 96 by 16 at (2, 2).
    box->get_pixels()->fillRect(
        vellum::geom::Rectangle(thickness, thickness, w - 2 * thickness, h - 2 * thickness), 0);
  }
  return box;
}

Ref<KtUILine> KtUI::_loadLine(const XmlElement& element) {
  const std::string axisWord = U::xml_str(element, "axis", true, "horizontal");
  const int32_t thicknessRead = Num::toInt(_loadWidth(element, -1, "thickness"), 0);
  // Without limits both sides are at least 1.
  MaxMinSize limits =
      calcMaxMinSize(element).value_or(MaxMinSize{1, 1});
  const bool horizontal = axisWord == "h" || axisWord == "horz" || axisWord == "horizontal";
  const bool vertical = axisWord == "v" || axisWord == "vert" || axisWord == "vertical";
  // Without a thickness a horizontal or vertical line is one pixel thick.
  const int32_t thickness = thicknessRead == -1 && (horizontal || vertical) ? 1 : thicknessRead;
  // Equal minimum and maximum make clampSize() force that side to the thickness: a horizontal line
  // of thickness 3 gets height 3 whatever its height attribute says.
  if (horizontal) limits.min_height = limits.max_height = thickness;
  if (vertical) limits.min_width = limits.max_width = thickness;
  int32_t w = Num::toInt(_loadWidth(element, 10), 0);
  int32_t h = Num::toInt(_loadHeight(element, 10), 0);
  clampSize(w, h, limits);
  U::checkScaledSize("<" + element.name() + ">", w, h);
  const uint32_t color = _imageColor(U::xml_str(element, "color", true, "0xff000000"));
  // An unknown axis word ends up vertical, but without the one-pixel default; its thickness, if
  // not given, is then the width.
  const LineAxis axis = horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL;
  const int32_t length = axis == LineAxis::HORIZONTAL ? w : h;
  const int32_t across = thickness != -1 ? thickness : axis == LineAxis::HORIZONTAL ? h : w;
  return make<KtUILine>(0, 0, axis, double(length), double(across), color);
}

// Builds the sprite in one of four ways: a flat colour without a source, the picture at its
// natural size without a width or height, a live scale when scalable, or else a picture resampled
// to the wanted size.
Ref<KtUISprite> KtUI::_loadSprite(const XmlElement& element) {
  const bool scalable = U::xml_bool(element, "scalable");
  const std::string source = loadScaledSrc(element);
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  const Ref<KtPoint> ratioPoint = getResizeRatio(element, -1);
  const double ratio = ratioPoint->x;
  int32_t axis = Num::toInt(ratioPoint->y, 0);
  const Ref<KtPoint> point = _loadCompass(element);
  int32_t w = Num::toInt(_loadWidth(element, -1), 0);
  int32_t h = Num::toInt(_loadHeight(element, -1), 0);
  // A side not given is still -1 here, so a minimum above -1 fills it in.
  if (limits) clampSize(w, h, *limits);
  Ref<KtUISprite> sprite;
  if (source.empty()) {
    const uint32_t color = _imageColor(U::xml_str(element, "color"));
    // A side left unset is one pixel.
    if (w == -1) w = 1;
    if (h == -1) h = 1;
    U::checkScaledSize("<" + element.name() + ">", w, h);
    sprite = make<KtUISprite>(0.0, 0.0);
    sprite->makeGraphic(w, h, color, false);
  } else if (w == -1 && h == -1) {
    sprite = make<KtUISprite>(0.0, 0.0, source);
  } else {
    // The ratio is width ÷ height: the missing side follows from the other.
    if (ratio != -1 && ratio > 0 && (w == -1 || h == -1)) {
      // With no axis given, the missing side decides it and the choice is kept on the sprite for
      // later. At ratio 2, width 200 gives height 100 and axis RESIZE_RATIO_Y; height 50 gives
      // width 100 and RESIZE_RATIO_X.
      if (axis == -1) {
        if (h == -1) {
          h = Num::toInt(w / ratio, 0);
          axis = KtUISprite::RESIZE_RATIO_Y;
        } else {
          w = Num::toInt(h * ratio, 0);
          axis = KtUISprite::RESIZE_RATIO_X;
        }
      } else if (axis == KtUISprite::RESIZE_RATIO_Y) {
        h = Num::toInt(w / ratio, 0);
      } else if (axis == KtUISprite::RESIZE_RATIO_X) {
        w = Num::toInt(h * ratio, 0);
      }
    }
    const bool smooth = loadSmooth(element, true);
    if (scalable) {
      sprite = make<KtUISprite>(0.0, 0.0, source);
      // Set before resize() because the assignment shared by the branches comes only after it.
      sprite->scale_on_resize = true;
      sprite->set_antialiasing(smooth);
      sprite->resize(w, h);
    } else {
      // loadScaledImage() is given an id, as in _scaledSrcKey(), so the path is turned back into
      // one first.
      std::optional<std::string> key =
          U::loadScaledImage(KtUISprite::rawId(source), w, h, ScaleOptions{smooth});
      // If no scaled picture could be made, the sprite shows the source as it is.
      sprite = make<KtUISprite>(0.0, 0.0, key.value_or(source));
    }
  }
  sprite->scale_on_resize = scalable;
  sprite->set_resize_point(point);
  sprite->set_resize_ratio(ratio);
  sprite->resize_ratio_axis = axis;
  return sprite;
}

// Fits a grid of square tiles into the wanted area. The minimums enlarge the area first, while the
// maximums shrink the tiles later.
Ref<KtUITileTest> KtUI::_loadTileTest(const XmlElement& element) {
  // Counts below 1 read as 1.
  const int32_t tilesW = std::max(U::xml_i(element, "tiles_w", 2), 1);
  const int32_t tilesH = std::max(U::xml_i(element, "tiles_h", 2), 1);
  double w = _loadWidth(element, 10);
  double h = _loadHeight(element, 10);
  const std::optional<MaxMinSize> limits = calcMaxMinSize(element);
  if (limits && limits->min_width > w) w = limits->min_width;
  if (limits && limits->min_height > h) h = limits->min_height;
  // The tighter side sets the tile size: an area of 100 by 60 with 2 by 2 tiles allows 50 and 30,
  // so the tiles are 30.
  int32_t sw = std::min(Num::toInt(w / tilesW, 0), Num::toInt(h / tilesH, 0));
  int32_t sh = sw;
  // The limit applies to the whole row: two tiles of 30 under a maximum width of 40 become 20.
  if (limits && std::isfinite(limits->max_width) && double(sw) * tilesW > limits->max_width)
    sw = Num::toInt(limits->max_width / tilesW, 0);
  if (limits && std::isfinite(limits->max_height) && double(sh) * tilesH > limits->max_height)
    sh = Num::toInt(limits->max_height / tilesH, 0);
  // Tiles don't go below 2 pixels, even if the grid then exceeds its area or maximum: 100 columns
  // in a width of 100 take 200.
  const int32_t s = std::max(std::min(sw, sh), 2);
  auto colour = [&](const char* attribute, const char* fallback) {
    auto parsed = kite::util::KtColor::fromString(U::xml_str(element, attribute, true, fallback));
    // An unreadable colour becomes 0.
    return parsed ? static_cast<uint32_t>(*parsed) : 0u;
  };
  const uint32_t color1 = colour("color1", "0x808080");
  const uint32_t color2 = colour("color2", "0xc4c4c4");
  U::checkScaledSize("<" + element.name() + ">", tilesW, tilesH);
  // The product is formed in double because size times count could overflow int32_t.
  U::checkScaledSize("<" + element.name() + ">", double(s) * tilesW, double(s) * tilesH);
  auto tiles = make<KtUITileTest>(0, 0, s, s, tilesW, tilesH, color1, color2,
                                  U::xml_bool(element, "floor_to_even"));
  tiles->baseTileSize = U::xml_i(element, "base_tile_size", -1);
  // The area keeps the requested size, which can differ from what the square tiles cover.
  tiles->areaWidth = w;
  tiles->areaHeight = h;
  return tiles;
}

// Gathers the style from the element first, with general attributes backing up the specific ones,
// then builds the bar and applies style, size and value in that order.
Ref<KtUIBar> KtUI::_loadBar(const XmlElement& element) {
  auto style = make<KtUIBarStyle>();
  int32_t w = Num::toInt(_loadWidth(element, -1), 0);
  int32_t h = Num::toInt(_loadHeight(element, -1), 0);
  using kite::ui::KtBarFillDirection;
  const std::string word = U::xml_str(element, "fill_direction", true);
  KtBarFillDirection direction = KtBarFillDirection::LEFT_TO_RIGHT;
  // Upper-casing lets "left_to_right" match the enumerator; a missing or unknown word falls back
  // to left to right.
  if (!vellum::core::Enum<KtBarFillDirection>::tryFromString(vellum::core::Ascii::upper(word), direction))
    direction = KtBarFillDirection::LEFT_TO_RIGHT;
  const std::string parentName = U::xml_str(element, "parent_ref", true);
  Ref<vellum::core::Object> parent;
  if (!parentName.empty()) parent = getAsset(parentName);
  const std::string variable = U::xml_str(element, "variable");
  double value = U::xml_f(element, "value", -1);
  const double min = U::xml_f(element, "min", 0);
  const double max = U::xml_f(element, "max", 100);
  // An absent colour stays nullopt, so the fallbacks below can tell it from a colour whose value
  // is 0.
  auto colour = [&](const char* attribute) -> std::optional<uint32_t> {
    std::optional<kite::util::KtColor> c = U::xml_color(element, attribute);
    if (!c) return std::nullopt;
    return static_cast<uint32_t>(*c);
  };
  auto colours = [&](const char* attribute) -> std::optional<std::vector<uint32_t>> {
    auto list = U::xml_colorArray(element, attribute);
    if (!list) return std::nullopt;
    std::vector<uint32_t> out;
    for (const auto& c : *list) out.push_back(static_cast<uint32_t>(c));
    return out;
  };
  style->borderColor = colour("border_color");
  style->filledColor = colour("filled_color");
  // "color", "colors" and "src" stand in for the filled part only when its own attribute is
  // absent.
  if (!style->filledColor) style->filledColor = colour("color");
  style->emptyColor = colour("empty_color");
  style->filledColors = colours("filled_colors");
  style->emptyColors = colours("empty_colors");
  if (!style->filledColors) style->filledColors = colours("colors");
  style->filledImgSrc = loadScaledSrc(element, "src_filled");
  style->emptyImgSrc = loadScaledSrc(element, "src_empty");
  // -1 marks a value not given, so such a bar starts full; a written -1 reads the same way.
  if (value == -1) value = max;
  if (style->filledImgSrc.empty()) style->filledImgSrc = loadScaledSrc(element, "src");
  style->chunkSize = U::xml_i(element, "chunk_size", 1);
  style->gradRotation = U::xml_i(element, "rotation", 90);
  // A bar with neither picture nor colour for its filled part gets opaque red, so that its fill
  // shows.
  if (style->filledImgSrc.empty() && !style->filledColor && !style->filledColors)
    style->filledColor = 0xFFFF0000u;
  // One side given alone: the other is the default bar's.
  if (w == -1 && h == -1) {
    w = 100;
    h = 10;
  } else if (w == -1) {
    w = 100;
  } else if (h == -1) {
    h = 10;
  }
  U::checkScaledSize("<" + element.name() + ">", w, h);
  // A border is requested exactly when the style has a border colour.
  auto bar = make<KtUIBar>(0, 0, direction, w, h, parent, variable, min, max,
                           style->borderColor.has_value());
  bar->set_style(style);
  bar->resize(bar->barWidth, bar->barHeight);
  bar->set_value(value);
  return bar;
}

// Registers the element tags with their loaders. The lambdas capture nothing and get the KtUI
// passed in, so the table is not tied to one instance.
void KtUI::addImageLoaders(LoaderTable& table) {
  addLoader(table, "region", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadRegion(element));
  });
  // These spellings share one loader, which can return null for an element with a zero side.
  for (const char* tag :
       {"chrome", "nineslicesprite", "nine_slice_sprite", "nineslice", "nine_slice"}) {
    addLoader(table, tag, [](KtUI& ui, const XmlElement& element, const XmlElement&) {
      return Ref<KtSprite>(ui._load9SliceSprite(element));
    });
  }
  addLoader(table, "tile_test", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadTileTest(element));
  });
  addLoader(table, "line", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadLine(element));
  });
  addLoader(table, "box", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadBox(element));
  });
  addLoader(table, "sprite", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadSprite(element));
  });
  addLoader(table, "bar", [](KtUI& ui, const XmlElement& element, const XmlElement&) {
    return Ref<KtSprite>(ui._loadBar(element));
  });
}

}  // namespace kite::addons::ui
