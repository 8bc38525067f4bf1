// Pixel helpers of UU: coloured text markup painted into a text's bitmap, blending and
// transparency, and images stitched together from pieces.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "loom/AssetPath.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextLayout.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/TestFeatures.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

namespace {

// Yields the rule's colour as 0xRRGGBB with the top byte cut off, so spans can be compared and
// tinted without regard to alpha. A missing rule, format or colour gives 0, which is black.
uint32_t ruleColor(const Ref<kite::text::KtTextFormatMarkerPair>& rule) {
  if (!rule || !rule->format || !rule->format->format) return 0;
  return static_cast<uint32_t>(rule->format->format->color.value_or(0)) & 0xFFFFFFu;
}

}  // namespace

// ---- coloured text markup

std::vector<UU::MarkupSpan> UU::applyMarkupHackSub(
    const Ref<kite::text::KtText>& sprite, const std::string& input,
    const std::vector<Ref<kite::text::KtTextFormatMarkerPair>>& rules) {
  // With no rules the method leaves before set_text, so the sprite keeps the text it had and input
  // is not put into it.
  if (rules.empty()) return {};
  std::string stripped = input;
  for (const auto& rule : rules)
    if (rule && !rule->marker.empty()) stripped = uReplace(stripped, rule->marker, "");
  if (sprite) sprite->set_text(stripped);

  // Positions count characters, as the field's boundary query does.
  const std::u32string codes = vellum::text::TextLayout::decodeUtf8(input);
  // These three lists run in parallel: index k is one span. They stay aligned because a rule opens
  // a span, pushing a start and an owner, and must close it, pushing an end, before it can open
  // the next.
  std::vector<int32_t> starts;
  std::vector<int32_t> ends;
  std::vector<Ref<kite::text::KtTextFormatMarkerPair>> owners;
  for (const auto& rule : rules) {
    if (!rule || !rule->format || rule->marker.empty() ||
        input.find(rule->marker) == std::string::npos)
      continue;
    const std::u32string marker = vellum::text::TextLayout::decodeUtf8(rule->marker);
    // A longer marker is only removed: no single character equals it.
    if (marker.size() != 1) continue;
    // The same character opens and closes a span, so open flips at each hit: the first, third and
    // fifth hits are starts, the second and fourth are ends.
    bool open = false;
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] != marker[0]) continue;
      if (!open) {
        starts.push_back(static_cast<int32_t>(i));
        owners.push_back(rule);
      } else {
        ends.push_back(static_cast<int32_t>(i));
      }
      open = !open;
    }
    // A marker left open still needs an end, or the lists would get out of step for the rules that
    // follow. The value -1 survives the shifting below, which moves just the values above a
    // position of zero or more, and applyMarkupHack paints nothing for such a span.
    if (open) ends.push_back(-1);
  }

  // Every marker found moves the positions behind it back by its length: first the opening
  // one, then the closing one.
  auto shiftAfter = [&](int32_t at, int32_t by) {
    for (auto& s : starts)
      if (s > at) s -= by;
    for (auto& e : ends)
      if (e > at) e -= by;
  };
  // Turns positions in the marked input into positions in the stripped text. For "a*b*c" the span
  // starts as 1 to 3; removing the opening marker makes the end 2, and removing the closing one
  // changes nothing more, so 1 to 2 selects the "b" of "abc". The end is exclusive. ends[k] has to
  // be read after the first shift, since that shift may have moved it.
  for (size_t k = 0; k < starts.size(); ++k) {
    const int32_t m = 1;
    shiftAfter(starts[k], m);
    if (ends[k] != -1) shiftAfter(ends[k], m);
  }

  std::vector<MarkupSpan> spans;
  spans.reserve(starts.size());
  // Spans come out grouped by rule, in the order of the rules, and not sorted by their place in
  // the text.
  for (size_t k = 0; k < starts.size(); ++k) spans.push_back({starts[k], ends[k], ruleColor(owners[k])});
  return spans;
}

// Sets the stripped text, rebuilds the sprite's font settings, finds the box of each marked run
// and then recolours those boxes in a copy of the rendered pixels. The colours live in the bitmap
// and not in the text's formats, so a later redraw of the text does not bring them back by itself.
void UU::applyMarkupHack(const Ref<kite::text::KtText>& sprite, const std::string& input,
                         const std::vector<Ref<kite::text::KtTextFormatMarkerPair>>& rules) {
  if (!sprite) return;
  const std::vector<MarkupSpan> spans = applyMarkupHackSub(sprite, input, rules);
  // The font settings are copied before clearFormats runs and applied again after it. The copy
  // also supplies the text's own colour further down.
  auto fd = kite::addons::ui::FontDef::copyFromKtText(sprite);
  if (fd->file.empty() && fd->format) fd->file = fd->format->font.value_or(std::string());

  sprite->clearFormats();
  fd->apply(nullptr, sprite);
  const std::string text = sprite->text;
  // Emptying the text first means the second call sets a value that differs from the current one.
  sprite->set_text("");
  sprite->set_text(text);
  // The frame is computed before the character boxes and the pixels are read, so that both belong
  // to the text and font just applied.
  sprite->calcFrame(true);

  const auto& field = sprite->textField;
  std::vector<Rectangle> rects;
  std::vector<uint32_t> colors;
  std::optional<uint32_t> ownColor;
  // Left empty when the format has no colour; the test in the loop then skips no span.
  if (fd->format && fd->format->color) ownColor = static_cast<uint32_t>(*fd->format->color) & 0xFFFFFFu;
  for (const auto& span : spans) {
    // Starts empty for each span, so boxes of different spans are not merged even when they touch,
    // and every box keeps a single colour.
    std::optional<size_t> prev;
    for (int32_t c = span.start; field && c < span.end; ++c) {
      // A run in the text's own colour needs no work.
      if (ownColor && *ownColor == span.color) continue;
      const auto r = field->getCharBoundaries(c);
      if (!r) continue;
      // Neighbouring characters on one line grow into one box. A box at x 10 of width 6 followed
      // by a character at x 16 of width 7 becomes width 16 + 7 - 10 = 13. A character with another
      // y or height, such as one after a line break, starts a new box.
      if (prev && rects[*prev].y == r->y && rects[*prev].height == r->height &&
          r->x > rects[*prev].x) {
        rects[*prev].width = r->x + r->width - rects[*prev].x;
      } else {
        rects.push_back(*r);
        colors.push_back(span.color);
        prev = rects.size() - 1;
      }
    }
  }

  const uint32_t base = sprite->color;
  Ref<BitmapData> current = sprite->get_pixels();
  if (!current) return;
  // A clone, so the two redraws below cannot change the pixels that the result is built on.
  Ref<BitmapData> normal = current->clone();
  Ref<BitmapData> white = normal;
  // Tinting multiplies colours, so it needs glyphs drawn in white: a glyph already tinted red
  // could not be turned blue. The text is drawn once in white, cloned, and then drawn again in its
  // own colour. If the colour is white already, one bitmap serves as both source and target.
  if ((base & 0xFFFFFFu) != 0xFFFFFFu) {
    sprite->set_color(0xFFFFFFFFu);
    sprite->drawFrame(true);
    white = sprite->get_pixels()->clone();
    sprite->set_color(base);
    sprite->drawFrame(true);
  }

  for (size_t k = 0; k < rects.size(); ++k) {
    const Rectangle& r = rects[k];
    const auto w = static_cast<int32_t>(std::trunc(r.width));
    const auto h = static_cast<int32_t>(std::trunc(r.height));
    // Fractions are cut off, so a box less than one pixel wide or high becomes zero and is skipped
    // before a bitmap of that size is requested.
    if (w <= 0 || h <= 0) continue;
    auto piece = make<BitmapData>(w, h, true, 0u);
    piece->copyPixels(*white, r, {0, 0});
    const uint32_t c = colors[k];
    // White times the multiplier gives the span's colour: 0xFF8000 scales red by 1, green by
    // 128/255 and blue by 0. Alpha is multiplied by 1, which keeps the soft edges of the glyphs.
    piece->colorTransform(piece->rect(),
                          vellum::geom::ColorTransform(((c >> 16) & 0xFF) / 255.0,
                                                       ((c >> 8) & 0xFF) / 255.0,
                                                       (c & 0xFF) / 255.0, 1));
    normal->copyPixels(*piece, piece->rect(), {r.x, r.y});
  }
  sprite->set_pixels(normal);
}

// ---- blending and transparency

vellum::display::BlendMode UU::getBlendMode(const Text& name) {
  // Normal is the starting value, so a null name yields it. The name is lower-cased before the
  // look-up, which makes "Multiply" and "multiply" equal.
  auto mode = vellum::display::BlendMode::Normal;
  if (name)
    vellum::core::Enum<vellum::display::BlendMode>::tryFromString(vellum::core::Ascii::lower(*name),
                                                                  mode);
  return mode;
}

// With copy set, bottom stays untouched and a new bitmap comes back; without it, bottom itself is
// changed and returned. A null top or a mode other than Multiply, an empty one included, returns
// the result unblended. A null bottom throws here, whereas blendImageMultiply hands the null back.
Ref<BitmapData> UU::blendImage(const Ref<BitmapData>& bottom, const Ref<BitmapData>& top,
                               std::optional<vellum::display::BlendMode> mode, double alpha,
                               bool copy) {
  if (!bottom) throw vellum::core::Error("bottom may not be null!");
  Ref<BitmapData> result = copy ? bottom->clone() : bottom;
  if (!top) return result;
  // Multiply is the only mode blended here; callers draw the others themselves.
  if (mode == vellum::display::BlendMode::Multiply) return blendImageMultiply(result, top, alpha);
  return result;
}

Ref<BitmapData> UU::blendImageMultiply(const Ref<BitmapData>& bottom, const Ref<BitmapData>& top,
                                       double alpha) {
  if (!bottom || !top) return bottom;
  // Rounds to the nearest byte and clamps, so an alpha outside 0 to 1 cannot spill into a
  // neighbouring channel when the bytes are joined.
  auto channel = [](double v) {
    const double r = std::floor(v * 255 + 0.5);
    return static_cast<uint32_t>(r < 0 ? 0 : r > 255 ? 255 : r);
  };
  // Both images are aligned at the top left, and pixels of bottom outside the shared area keep
  // their values.
  const int32_t w = std::min(bottom->width(), top->width());
  const int32_t h = std::min(bottom->height(), top->height());
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = bottom->row(y);
    const uint32_t* over = top->row(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t d = row[x];
      const uint32_t e = over[x];
      if ((d >> 24) == 0 && (e >> 24) == 0) continue;
      const double ab = (d >> 24) / 255.0;
      const double at = (e >> 24) / 255.0;
      // The result keeps the alpha of the bottom pixel; the top image affects colour alone.
      uint32_t out = channel(ab) << 24;
      for (int shift : {16, 8, 0}) {
        const double b = ((d >> shift) & 0xFF) / 255.0 * ab;
        // The top colour is laid over white first, so a fully transparent top pixel gives t = 1
        // and multiplies by nothing.
        const double t = ((e >> shift) & 0xFF) / 255.0 * at + (1 - at);
        // The alpha argument mixes the product with the plain bottom. For opaque pixels with
        // bottom 200 and top 128, alpha 1 gives 200 * 128 / 255, about 100, and alpha 0.5 gives
        // about 150, halfway back to 200.
        out |= channel(t * b * alpha + (1 - alpha) * b) << shift;
      }
      row[x] = out;
    }
  }
  bottom->touch();
  return bottom;
}

// Finds the area whose alpha differs from that of the background. The mask 0xFF000000 drops the
// colour bits from the comparison, and the final false asks for the pixels that do not match.
Rectangle UU::transparentBounds(const BitmapData& bitmap, uint32_t background) {
  // The bitmap laid over the background; with a transparent one that is the bitmap itself.
  if ((background >> 24) == 0) return bitmap.getColorBoundsRect(0xFF000000u, background, false);
  auto canvas = make<BitmapData>(bitmap.width(), bitmap.height(), true, background);
  canvas->copyPixels(bitmap, bitmap.rect(), {0, 0}, true);
  return canvas->getColorBoundsRect(0xFF000000u, background, false);
}

Rectangle UU::transparentBounds(const Ref<BitmapData>& bitmap, uint32_t background) {
  return bitmap ? transparentBounds(*bitmap, background) : Rectangle();
}

// Returns a new bitmap the size of the bounds and leaves the source as it was. A null bitmap comes
// back as null, and empty bounds skip the copy.
Ref<BitmapData> UU::trimTransparency(const Ref<BitmapData>& bitmap, uint32_t background) {
  if (!bitmap) return bitmap;
  const Rectangle r = transparentBounds(*bitmap, background);
  auto out = make<BitmapData>(static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), true);
  if (r.width > 0 && r.height > 0) out->copyPixels(*bitmap, r, {0, 0});
  return out;
}

Ref<BitmapData> UU::drawGrid(int32_t wide, int32_t tall, int32_t tileSize, uint32_t first,
                             uint32_t second) {
  // The products are formed in 64 bits so that large arguments reach checkSize with their true
  // value instead of overflowing first. The casts to 32 bits come after that check.
  const int64_t w = int64_t(wide) * tileSize;
  const int64_t h = int64_t(tall) * tileSize;
  BitmapData::checkSize(w, h);
  // The whole grid is filled with the first colour, made opaque, so the loop has to paint just the
  // cells of the second one.
  auto grid = make<BitmapData>(static_cast<int32_t>(w), static_cast<int32_t>(h), false,
                               first | 0xFF000000u);
  for (int32_t i = 0; i < wide; ++i)
    for (int32_t j = 0; j < tall; ++j)
      if ((int64_t(i) * (tall + 1) + j) % 2 != 0)
        grid->fillRect(Rectangle{double(i) * tileSize, double(j) * tileSize, double(tileSize),
                                 double(tileSize)},
                       second);
  return grid;
}

// Draws a one-pixel outline with the integer midpoint method: one eighth of the circle is walked
// and mirrored into the other seven. Radius 0 sets the centre pixel, and a negative radius draws
// nothing because the loop does not start.
void UU::drawCircle(int32_t cx, int32_t cy, int32_t radius, uint32_t color,
                    const Ref<BitmapData>& bitmap) {
  if (!bitmap) return;
  // setPixel leaves out points outside the bitmap and keeps each pixel's alpha.
  int32_t x = 0;
  int32_t y = radius;
  // The sign of d tells whether the next step stays on the same y or moves inward. For radius 3, d
  // starts at -2, and the steps visited are (0,3), (1,3) and (2,2); then x passes y and the loop
  // ends.
  int32_t d = 1 - radius;
  while (y >= x) {
    for (auto [px, py] : {std::pair{cx + y, cy + x}, {cx + y, cy - x}, {cx - y, cy + x},
                          {cx - y, cy - x}, {cx + x, cy + y}, {cx + x, cy - y},
                          {cx - x, cy + y}, {cx - x, cy - y}})
      bitmap->setPixel(px, py, color);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

Ref<BitmapData> UU::combineTiles(const std::vector<Ref<BitmapData>>& bitmaps) {
  return kite::addons::ui::U::combineTiles(bitmaps);
}

// ---- stitched images

std::vector<Ref<StructStringPoint>> UU::getStitchCommands(const std::string& path) {
  // A text that cannot be read gives an empty list, which composeStitch treats like a file without
  // pieces.
  const auto read = loom::Assets::getText(path, MAX_STITCH_BYTES);
  if (!read) return {};
  return stitchCommandsOf(*read);
}

// Reads one command from each line in the form name:x,y. "wall.png:16,32" gives the name
// "wall.png" and the point (16, 32). Without a colon or a comma the point stays (0, 0), and
// whatever follows a second colon or a second comma is ignored. An empty line, such as the one
// after a final line break, still yields a command with an empty name.
std::vector<Ref<StructStringPoint>> UU::stitchCommandsOf(const std::string& read) {
  std::vector<Ref<StructStringPoint>> commands;
  const std::string text = uReplace(read, "\r", "");
  size_t from = 0;
  while (true) {
    const size_t lf = text.find('\n', from);
    const std::string line = text.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    auto point = std::make_shared<vellum::geom::Point>(0, 0);
    std::string name = line;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      name = line.substr(0, colon);
      const size_t next = line.find(':', colon + 1);
      const std::string position =
          line.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
      const size_t comma = position.find(',');
      if (comma != std::string::npos) {
        const size_t comma2 = position.find(',', comma + 1);
        point->x = vellum::core::Num::parseFloat(position.substr(0, comma));
        point->y = vellum::core::Num::parseFloat(position.substr(
            comma + 1, comma2 == std::string::npos ? std::string::npos : comma2 - comma - 1));
      }
    }
    commands.push_back(make<StructStringPoint>(name, point));
    // The test comes after the push, so a last line without a line break is kept.
    if (lf == std::string::npos) break;
    from = lf + 1;
  }
  return commands;
}

namespace {

// State shared by the nested composeStitch calls of one getBitmapStitch call. open is the stack of
// stitch files being composed, outermost first; warned holds the paths already reported, so a file
// named many times is logged once.
struct StitchRun {
  std::vector<std::string> open;
  std::set<std::string> warned;
};

// Matches the text anywhere in the name, so "rooms/stitch.txt" and "my_stitch.txt" both count as
// stitch files.
bool isStitchFile(const std::string& name) { return name.find("stitch.txt") != std::string::npos; }

Ref<BitmapData> cachedBitmap(const std::string& key) {
  const auto& cache = *kite::KtG::bitmap->_cache;
  const auto found = cache.find(key);
  return found != cache.end() && found->second ? found->second->bitmap : nullptr;
}

// Composes one stitch file and stores the picture in the bitmap cache under its path. The path
// comes back even when no picture was made, so a caller has to look in the cache to learn whether
// there is one.
std::string composeStitch(const std::string& path, bool useCache, StitchRun& run) {
  if (useCache && cachedBitmap(path)) return path;
  const size_t slash = path.find_last_of("/\\");
  // Keeps the trailing slash, so pieces are resolved against the folder of the stitch file that
  // names them: "maps/a/stitch.txt" gives "maps/a/".
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The cache hit above returns before this push, so it needs no pop. From here on the path must
  // stay on the stack until the pieces are done, because the cycle check searches it.
  run.open.push_back(path);
  Ref<BitmapData> canvas;
  for (const auto& command : UU::getStitchCommands(path)) {
    const std::string name = command->str.value_or(std::string());
    const auto& at = *command->pt;
    // A position that did not parse as a number drops its own piece, and the remaining commands
    // still run.
    if (std::isnan(at.x) || std::isnan(at.y)) continue;
    std::string piecePath;
    try {
      piecePath = loom::AssetPath::resolve(folder, name);
    } catch (const vellum::core::Error&) {
      continue;  // outside the asset roots
    }
    Ref<BitmapData> piece;
    if (isStitchFile(name)) {
      const bool cycle =
          std::find(run.open.begin(), run.open.end(), piecePath) != run.open.end();
      // The file being composed is already on the stack, so no more than MAX_STITCH_DEPTH files
      // are open at once. Either condition skips the one piece, which stops the recursion without
      // losing the rest of the picture.
      if (cycle || int32_t(run.open.size()) >= UU::MAX_STITCH_DEPTH) {
        if (run.warned.insert(piecePath).second)
          kite::KtG::log->warn(std::string(cycle ? "stitch file names itself: " : "stitch files nest too deep: ") +
                               piecePath);
        continue;
      }
      // The nested call returns a key, not an image, so the picture is fetched from the cache
      // where that call stored it. A nested file that produced none gives null and is skipped
      // below.
      piece = cachedBitmap(composeStitch(piecePath, useCache, run));
    } else {
      piece = loom::Assets::getImage(piecePath);
    }
    if (!piece) continue;
    // Pieces before the first image have nothing to go onto: the first image is the base.
    if (!canvas) {
      // The first image fixes the size of the canvas and its own position is not used. It is
      // cloned because later pieces are drawn into it, which would otherwise alter the asset or
      // the cached picture.
      canvas = piece->clone();
    } else {
      canvas->copyPixels(*piece, piece->rect(), {at.x, at.y}, true);
    }
  }
  run.open.pop_back();
  if (canvas) kite::KtG::bitmap->add(canvas, false, path);
  return path;
}

}  // namespace

// Each call starts with fresh state, so a warning can appear again in a later call. The result is
// the cache key of the picture.
std::string UU::getBitmapStitch(const std::string& path, bool useCache) {
  StitchRun run;
  return composeStitch(path, useCache, run);
}

}  // namespace com::corvanta::vexil

// ---------------------------------------------------------------- scaled copies and tilesets

namespace com::corvanta::vexil {

namespace {

// The image of an id: the asset (the platform keeps no copy), else a graphic cached under it.
Ref<BitmapData> sourceImage(const std::string& source) {
  if (auto image = vellum::Assets::getBitmapData(source, false)) return image;
  auto& cache = *kite::KtG::bitmap;
  if (cache.checkCache(source))
    if (auto g = cache.get(source)) return g->bitmap;
  return nullptr;
}

// Treats 0.9995 as unscaled but 1.002 as a real scale, which avoids resampling an image for a
// rounding error.
bool nearOne(double scale) { return std::fabs(scale - 1) <= 0.001; }

}  // namespace

Ref<BitmapData> UU::scaleBmp(const std::string& source, double scale, double width, double height,
                             bool smooth) {
  auto image = sourceImage(source);
  if (!image) return nullptr;
  // A width or height of -1 means "derive it from the scale": a width of 100 at scale 0.5 becomes
  // 50. An explicit size sets the canvas alone, since the matrix below still draws at the given
  // scale.
  if (width == -1) width = image->width() * scale;
  if (height == -1) height = image->height() * scale;
  // The clone matters because sourceImage may return the bitmap that a cached graphic is using;
  // callers get one they can own and change.
  if (nearOne(scale)) return image->clone();
  kite::addons::ui::U::checkScaledSize(source, width, height);
  auto canvas = make<BitmapData>(Conventions::toInt(width), Conventions::toInt(height), true, 0u);
  vellum::geom::Matrix matrix(scale, 0, 0, scale);
  canvas->draw(*image, &matrix, nullptr, vellum::display::BlendMode::Normal, nullptr, smooth);
  return canvas;
}

// Doubles the width and puts the image in the right half, leaving the left half transparent: a 32
// by 16 image becomes 64 by 16 and starts at x 32.
Ref<BitmapData> UU::addBlankToBitmap(const Ref<BitmapData>& bitmap) {
  if (!bitmap) return nullptr;
  BitmapData::checkSize(2 * int64_t(bitmap->width()), bitmap->height());
  auto wide = make<BitmapData>(2 * bitmap->width(), bitmap->height(), true, 0u);
  wide->copyPixels(*bitmap, bitmap->rect(), vellum::geom::Point{double(bitmap->width()), 0});
  return wide;
}

// Returns the key to use for the image and not the image itself. When nothing needs doing, or no
// source image is found, that key is the source id.
std::string UU::scaleAndStoreBmp(const std::string& source, double scale, double width,
                                 double height, bool addBlank, bool smooth) {
  if (nearOne(scale) && !addBlank) return source;
  const std::string key = getScaleKey(source, scale) + (addBlank ? "_w_blank" : "");
  auto& cache = *kite::KtG::bitmap;
  if (cache.checkCache(key) && cache.get(key)) return key;
  auto b = scaleBmp(source, scale, width, height, smooth);
  // A null from scaleBmp passes through addBlankToBitmap as null, so the one test below covers
  // both steps.
  if (addBlank) b = addBlankToBitmap(b);
  if (!b) return source;
  cache.add(b, false, key);
  return key;
}

Ref<BitmapData> UU::scaleTileBmp(const std::string& id, double factor, int32_t tileWidth,
                                 int32_t tileHeight, int32_t scaledTileWidth,
                                 int32_t scaledTileHeight, bool smooth) {
  return kite::addons::ui::U::scaleTileBmp(id, factor, tileWidth, tileHeight, scaledTileWidth,
                                           scaledTileHeight, smooth);
}

std::string UU::scaleAndPadTileset(const std::string& path, int32_t padding, int32_t tileWidth,
                                   int32_t tileHeight, int32_t newWidth, double scale,
                                   int32_t newHeight, bool smooth, bool copyBorders) {
  // The padding is part of the key, so sheets of the same path and scale with different padding
  // are kept apart.
  const std::string key = getScaleKey(path, scale) + "_pad" + vellum::core::Num::toText(padding);
  // A sheet padded under this key is what the call returns: scaling it again is wasted.
  if (auto& cache = *kite::KtG::bitmap; cache.checkCache(key) && cache.get(key)) return key;
  Ref<BitmapData> b;
  if (!nearOne(scale)) {
    b = scaleTileBmp(path, scale, tileWidth, tileHeight, newWidth, newHeight, smooth);
  } else {
    // Without scaling, a picture that can hold a tile of the given size is preferred, and the
    // plain image is the fallback.
    b = kite::addons::ui::U::pictureAtLeast(path, tileWidth, tileHeight);
    if (!b) b = kite::addons::ui::U::getBmp(path);
  }
  // A missing image throws here, unlike in scaleAndStoreBmp, which falls back to the source id.
  if (!b) throw vellum::core::Error("UU.scaleAndPadTileset: no image at " + path);
  return TestFeatures::artefactFix(b, newWidth, newHeight, key, padding, padding, copyBorders);
}

}  // namespace com::corvanta::vexil

// ---------------------------------------------------------------- entity sheets and atlas nodes

namespace com::corvanta::vexil {

Ref<BitmapData> UU::scaleEntitySprite(const Ref<kite::editors::EntityGraphics>& graphics,
                                      const std::string& asset, const std::string& prefix) {
  std::string path = prefix + asset;
  if (!prefix.empty() && !vellum::Assets::exists(path, "IMAGE")) path = asset;
  // Null graphics leave skin null, so the return below covers that case too and graphics can be
  // read freely after it.
  auto skin = graphics ? graphics->get_skin() : nullptr;
  // A skin without a frame size would divide the sheet by zero.
  if (!skin || skin->width <= 0 || skin->height <= 0) return nullptr;
  // A sheet that holds no whole frame gives way to the game's own where there is one.
  (void)kite::addons::ui::U::pictureAtLeast(path, skin->width, skin->height);
  auto img = vellum::Assets::getBitmapData(path, false);
  if (!img || img->width() < 1 || img->height() < 1) return nullptr;
  // The frame size is rounded before it is multiplied by the number of frames, so that frames
  // start on whole pixels. Frames 10 wide at scale 1.26 become 13; a sheet 40 wide holds 4 of them
  // and becomes 52, with frames at 0, 13, 26 and 39.
  const int32_t fw = Conventions::roundInt(skin->width * graphics->scaleX);
  const int32_t fh = Conventions::roundInt(skin->height * graphics->scaleY);
  const int32_t columns = img->width() / skin->width;
  const int32_t rows = img->height() / skin->height;
  const double width = double(columns) * fw;
  const double height = double(rows) * fh;
  kite::addons::ui::U::checkScaledSize(path, width, height);
  auto canvas = make<BitmapData>(int32_t(width), int32_t(height), true, 0u);
  // The scale is taken from the final sheet size and not from scaleX and scaleY, so the drawing
  // fits the rounded frames: 52 / 40 = 1.3 in the example above.
  vellum::geom::Matrix matrix(width / img->width(), 0, 0, height / img->height());
  canvas->draw(*img, &matrix, nullptr, vellum::display::BlendMode::Normal, nullptr,
               graphics->scaleSmooth);
  return canvas;
}

// Moves an image into the atlas and gives up the separate bitmap. The image comes from the cache
// or from the assets, depending on fromCache; without an atlas or an image the result is null and
// nothing is disposed.
Ref<kite::graphics::atlas::KtNode> UU::createNodeAndDisposeBitmap(
    const std::string& key, const Ref<kite::graphics::atlas::KtAtlas>& atlas, bool fromCache) {
  if (!atlas) return nullptr;
  auto& cache = *kite::KtG::bitmap;
  Ref<BitmapData> image;
  if (fromCache) {
    if (cache.checkCache(key))
      if (auto graphic = cache.get(key)) image = graphic->bitmap;
  } else if (vellum::Assets::exists(key)) {
    image = vellum::Assets::getBitmapData(key, false);
  }
  if (!image) return nullptr;
  auto node = atlas->addNode(image, key);
  // The entry leaves the cache before the bitmap is disposed, so the key does not lead to a dead
  // image. The local reference keeps the bitmap alive between the two steps.
  if (fromCache) cache.removeByKey(key);
  // The atlas copied the pixels when it placed the image.
  image->dispose();
  return node;
}

}  // namespace com::corvanta::vexil
