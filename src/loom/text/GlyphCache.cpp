/*
 * Renders glyphs with FreeType into 8-bit coverage and keeps them in a list ordered by last use,
 * within a byte budget. A lookup goes by face id, size in 64ths, glyph and synthetic style: a hit
 * moves to the front, a miss is rendered, stored there and paid for by dropping entries from the
 * back. The list, the index into it and the byte total have to change together. Nothing here
 * locks, and rendering changes the face's current size and glyph slot, so calls must not overlap.
 */
#include "loom/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

#include "loom/text/FontFace.h"

namespace loom::text {

namespace {

// Coverage bitmaps beyond this side come only from broken font data; such glyphs draw empty.
constexpr unsigned MAX_GLYPH_SIDE = 4096;

// A glyph many times its pixel size is broken font data too, and would cost its area at every
// draw; bitmap strikes (emoji) come at their own size, so small sizes allow 256 pixels.
unsigned maxSide(double pixelSize) {
  // Capped before the cast so that a huge size cannot overflow it. A size of 12.5 gives 13 * 8 =
  // 104, raised to 256; 100 gives 800; 600 gives 4800, cut to 4096.
  const double size = pixelSize > 0 ? std::min<double>(pixelSize, MAX_GLYPH_SIDE) : 0;
  const int64_t side = std::max<int64_t>(256, static_cast<int64_t>(std::ceil(size)) * 8);
  return static_cast<unsigned>(std::min<int64_t>(side, MAX_GLYPH_SIDE));
}

// Brings one pixel to 0..255 whatever the bitmap's format. With 5 grays, a value of 2 becomes 2 *
// 255 / 4 = 127; in a mono row, x = 10 tests mask 0x20 of byte 1; a colour pixel gives its alpha
// alone.
uint8_t bitmapCoverage(const FT_Bitmap& bm, const uint8_t* row, unsigned x) {
  switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_GRAY:
      if (bm.num_grays == 256 || bm.num_grays < 2) return row[x];
      return static_cast<uint8_t>(row[x] * 255u / (bm.num_grays - 1u));
    case FT_PIXEL_MODE_MONO:
      return (row[x >> 3] & (0x80u >> (x & 7u))) ? 255 : 0;
    case FT_PIXEL_MODE_BGRA:
      return row[x * 4u + 3u];
    default:
      return 0;
  }
}

}  // namespace

size_t GlyphCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.face * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.size64)) << 40) ^
       (static_cast<uint64_t>(k.synth) << 32) ^ k.glyph;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<size_t>(h ^ (h >> 32));
}

GlyphCache& GlyphCache::shared() {
  static GlyphCache cache;
  return cache;
}

// The reference points into the list, so it holds until the entry is dropped: a later get,
// setMaxBytes or clear may do that.
const Glyph& GlyphCache::get(FontFace& face, double pixelSize, uint32_t glyphIndex, bool synthBold,
                             bool synthItalic) {
  Key key{face.id(), FontFace::size64(pixelSize), glyphIndex,
          static_cast<uint8_t>((synthBold ? 1 : 0) | (synthItalic ? 2 : 0))};
  auto it = _index.find(key);
  if (it != _index.end()) {
    // Splicing relinks the node without moving it, so the iterator kept in the index stays valid.
    _entries.splice(_entries.begin(), _entries, it->second);
    return it->second->glyph;
  }
  Entry entry{key, {}};
  // A glyph that fails falls back to glyph 0, then to an empty one. The result is stored under the
  // asked key, so the failure is not rendered again at each draw.
  if (!render(face, pixelSize, glyphIndex, synthBold, synthItalic, entry.glyph) &&
      (glyphIndex == 0 || !render(face, pixelSize, 0, synthBold, synthItalic, entry.glyph)))
    entry.glyph = Glyph{};
  _entries.push_front(std::move(entry));
  _index.emplace(key, _entries.begin());
  _bytes += cost(_entries.front().glyph);
  trim(_maxBytes);
  return _entries.front().glyph;
}

void GlyphCache::setMaxBytes(size_t maxBytes) {
  _maxBytes = maxBytes;
  trim(_maxBytes);
}

void GlyphCache::clear() {
  _index.clear();
  _entries.clear();
  _bytes = 0;
}

void GlyphCache::trim(size_t keep) {
  // The newest entry stays: it is the glyph a caller is about to use.
  while (_bytes > keep && _entries.size() > 1) {
    const Entry& last = _entries.back();
    _bytes -= cost(last.glyph);
    // The key lives in the list node, so the index entry goes before the node does.
    _index.erase(last.key);
    _entries.pop_back();
  }
}

bool GlyphCache::render(FontFace& face, double pixelSize, uint32_t glyphIndex, bool synthBold,
                        bool synthItalic, Glyph& out) {
  if (!face.selectSize(pixelSize)) return false;
  FT_Face ft = face.ftFace();
  if (FT_Load_Glyph(ft, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = ft->glyph;
  if (synthItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
  // Taken after the slant and before the emboldening, so the difference later is the emboldening's
  // alone.
  const FT_Pos plainAdvance = slot->advance.x;
  if (synthBold) FT_GlyphSlot_Embolden(slot);
  const unsigned side = maxSide(pixelSize);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Measured before rendering: the outline's box, in 1/64 pixel.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    if ((int64_t{box.xMax} - box.xMin) / 64 > side || (int64_t{box.yMax} - box.yMin) / 64 > side)
      return false;
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bm = slot->bitmap;
  // Also catches bitmap strikes, which skip the outline check above.
  if (bm.width > side || bm.rows > side) return false;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<int32_t>(bm.width);
  out.height = static_cast<int32_t>(bm.rows);
  out.advance = static_cast<double>(slot->advance.x) / 64.0;
  // The emboldening widens both alike.
  out.linearAdvance = static_cast<double>(slot->linearHoriAdvance) / 65536.0 +
                      static_cast<double>(slot->advance.x - plainAdvance) / 64.0;
  // Copied out because the face's next glyph load reuses the slot.
  out.coverage.assign(static_cast<size_t>(bm.width) * bm.rows, 0);
  const unsigned stride = static_cast<unsigned>(bm.pitch < 0 ? -bm.pitch : bm.pitch);
  for (unsigned y = 0; y < bm.rows; ++y) {
    // A negative pitch stores the rows bottom-up.
    const uint8_t* row =
        bm.buffer + static_cast<size_t>(bm.pitch < 0 ? bm.rows - 1 - y : y) * stride;
    uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * bm.width;
    for (unsigned x = 0; x < bm.width; ++x) dst[x] = bitmapCoverage(bm, row, x);
  }
  return true;
}

}  // namespace loom::text
