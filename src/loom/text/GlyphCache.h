#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace loom::text {

class FontFace;

// One rasterised glyph: 8-bit coverage, `width` bytes a row, placed relative to the pen
// on the baseline (left to the right, top upward).
struct Glyph {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  double advance = 0;  // pixels, grid-fitted to whole pixels by the hinting
  double linearAdvance = 0;  // pixels, as the outline's own width scales, not rounded
  std::vector<uint8_t> coverage;
};

// Glyphs rendered by FreeType (light hinting, anti-aliased), kept by face, size (in 64ths of
// a pixel, FontFace::size64), synthetic style and glyph index. Least recently used glyphs are dropped once the
// coverage held passes the byte budget.
class GlyphCache {
 public:
  static constexpr size_t DEFAULT_MAX_BYTES = 8u * 1024u * 1024u;

  explicit GlyphCache(size_t maxBytes = DEFAULT_MAX_BYTES) : _maxBytes(maxBytes) {}
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The cache that text layout and drawing share.
  static GlyphCache& shared();

  // The glyph; valid until the next call. A glyph the face cannot render is replaced by
  // the face's glyph 0 (.notdef), and by an empty glyph when that fails too.
  const Glyph& get(FontFace& face, double pixelSize, uint32_t glyphIndex, bool synthBold,
                   bool synthItalic);

  size_t size() const { return _entries.size(); }
  size_t bytes() const { return _bytes; }
  size_t maxBytes() const { return _maxBytes; }
  void setMaxBytes(size_t maxBytes);
  void clear();

 private:
  struct Key {
    uint64_t face;
    int32_t size64;
    uint32_t glyph;
    uint8_t synth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    Glyph glyph;
  };

  static bool render(FontFace& face, double pixelSize, uint32_t glyphIndex, bool synthBold,
                     bool synthItalic, Glyph& out);
  static size_t cost(const Glyph& g) { return g.coverage.size() + sizeof(Entry); }
  void trim(size_t keep);

  size_t _maxBytes;
  size_t _bytes = 0;
  std::list<Entry> _entries;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
};

}  // namespace loom::text
