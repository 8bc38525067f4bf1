#include "SymbolFont.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

namespace symbolFont {

namespace {

// Font units: an em of 1000, signs 600 wide with strokes of 80.
constexpr int32_t EM = 1000, ASCENT = 800, DESCENT = 200, ADVANCE = 600;
constexpr int32_t STROKE = 80, LEFT = 80, RIGHT = 520, MIDDLE = 300;
constexpr int32_t CAP = 700, SMALL = 500, TAIL = 180;

struct Point {
  int32_t x, y;
};
using Contour = std::vector<Point>;  // on-curve points, clockwise (TrueType's filled side)

struct Glyph {
  std::vector<Contour> contours;
};

Contour box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// The sign of the number k (1 .. 255): a stem on the left and one stroke for each set bit, so
// no two numbers share a sign.
Glyph sign(uint32_t k, int32_t h) {
  Glyph g;
  g.contours.push_back(box(LEFT, 0, LEFT + STROKE, h));
  if (k & 1) g.contours.push_back(box(LEFT, h - STROKE, RIGHT, h));
  if (k & 2) g.contours.push_back(box(LEFT, h / 2 - STROKE / 2, RIGHT, h / 2 + STROKE / 2));
  if (k & 4) g.contours.push_back(box(LEFT, 0, RIGHT, STROKE));
  if (k & 8) g.contours.push_back(box(RIGHT - STROKE, 0, RIGHT, h));
  if (k & 16)  // a stroke rising from the foot of the stem to the top on the right
    g.contours.push_back({{LEFT, 0}, {RIGHT - STROKE, h}, {RIGHT, h}, {LEFT + STROKE, 0}});
  if (k & 32) {  // a diamond high in the middle
    const int32_t cy = h * 3 / 4, r = 110;
    g.contours.push_back({{MIDDLE, cy - r}, {MIDDLE - r, cy}, {MIDDLE, cy + r}, {MIDDLE + r, cy}});
  }
  if (k & 64) g.contours.push_back(box(MIDDLE - 60, h / 4 - 60, MIDDLE + 60, h / 4 + 60));
  if (k & 128) g.contours.push_back(box(MIDDLE - STROKE / 2, -TAIL, MIDDLE + STROKE / 2, 0));
  return g;
}

class Writer {
 public:
  std::vector<uint8_t> out;
  void u8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void i16(int32_t v) { u16(static_cast<uint32_t>(v) & 0xFFFF); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void zeros(size_t n) { out.insert(out.end(), n, 0); }
  void tag(const char* t) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(t[i]));
  }
  void pad4() {
    while (out.size() % 4) u8(0);
  }
  void put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
};

uint32_t checksum(const std::vector<uint8_t>& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t j = 0; j < 4; ++j) word = (word << 8) | (i + j < data.size() ? data[i + j] : 0);
    sum += word;
  }
  return sum;
}

struct Box {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box bounds(const Glyph& g) {
  if (g.contours.empty()) return {};
  Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& c : g.contours)
    for (const Point& p : c) {
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
  return b;
}

std::vector<uint8_t> glyphData(const Glyph& g) {
  Writer w;
  if (g.contours.empty()) return w.out;
  const Box b = bounds(g);
  w.i16(static_cast<int32_t>(g.contours.size()));
  w.i16(b.x0);
  w.i16(b.y0);
  w.i16(b.x1);
  w.i16(b.y1);
  uint32_t end = 0;
  for (const auto& c : g.contours) {
    end += static_cast<uint32_t>(c.size());
    w.u16(end - 1);
  }
  w.u16(0);  // no instructions
  for (const auto& c : g.contours)
    for (size_t i = 0; i < c.size(); ++i) w.u8(0x01);  // on the curve, both deltas 16-bit
  Point last{0, 0};
  for (const auto& c : g.contours)
    for (const Point& p : c) {
      w.i16(p.x - last.x);
      last.x = p.x;
    }
  last = {0, 0};
  for (const auto& c : g.contours)
    for (const Point& p : c) {
      w.i16(p.y - last.y);
      last.y = p.y;
    }
  w.pad4();
  return w.out;
}

// A name record's text in UTF-16, big end first (ASCII only here).
std::vector<uint8_t> utf16(const std::string& text) {
  std::vector<uint8_t> out;
  for (char c : text) {
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

}  // namespace

std::vector<uint8_t> bytes() {
  // Glyph 0 the hollow box of a missing character, 1 the space, then the signs of 0x21-0x7E
  // and of 0xA1-0xFF.
  std::vector<Glyph> glyphs;
  glyphs.push_back({{box(100, 0, 500, CAP), {{180, 80}, {420, 80}, {420, 620}, {180, 620}}}});
  glyphs.push_back({});
  for (uint32_t c = 0x21; c <= 0x7E; ++c)
    glyphs.push_back(sign(c - 0x20, c >= 'a' && c <= 'z' ? SMALL : CAP));
  for (uint32_t c = 0xA1; c <= 0xFF; ++c) glyphs.push_back(sign(c - 0xA1 + 95, c >= 0xDF ? SMALL : CAP));
  const uint32_t count = static_cast<uint32_t>(glyphs.size());

  std::map<std::string, std::vector<uint8_t>> tables;
  Box all{0, -TAIL, 0, 0};
  uint32_t maxPoints = 0, maxContours = 0;
  {
    Writer glyf, loca;
    for (const Glyph& g : glyphs) {
      loca.u32(static_cast<uint32_t>(glyf.out.size()));
      const auto data = glyphData(g);
      glyf.out.insert(glyf.out.end(), data.begin(), data.end());
      const Box b = bounds(g);
      all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
             std::max(all.y1, b.y1)};
      uint32_t points = 0;
      for (const auto& c : g.contours) points += static_cast<uint32_t>(c.size());
      maxPoints = std::max(maxPoints, points);
      maxContours = std::max(maxContours, static_cast<uint32_t>(g.contours.size()));
    }
    loca.u32(static_cast<uint32_t>(glyf.out.size()));
    tables["glyf"] = glyf.out;
    tables["loca"] = loca.out;
  }
  {
    Writer w;
    w.u32(0x00010000);  // version
    w.u32(0x00010000);  // revision 1.0
    w.u32(0);           // whole-font checksum adjustment, set once the file is together
    w.u32(0x5F0F3CF5);
    w.u16(0x000B);  // baseline and left side bearing at 0, whole-pixel scaling
    w.u16(EM);
    w.zeros(16);  // created, modified
    w.i16(all.x0);
    w.i16(all.y0);
    w.i16(all.x1);
    w.i16(all.y1);
    w.u16(0);  // regular
    w.u16(8);  // smallest readable size
    w.i16(2);
    w.i16(1);  // long offsets in loca
    w.i16(0);
    tables["head"] = w.out;
  }
  {
    Writer w;
    w.u32(0x00010000);
    w.i16(ASCENT);
    w.i16(-DESCENT);
    w.i16(0);
    w.u16(ADVANCE);
    w.i16(all.x0);
    w.i16(ADVANCE - all.x1);
    w.i16(all.x1);
    w.i16(1);  // upright caret
    w.i16(0);
    w.zeros(10);
    w.i16(0);
    w.u16(count);
    tables["hhea"] = w.out;
  }
  {
    Writer w;
    w.u32(0x00010000);
    w.u16(count);
    w.u16(maxPoints);
    w.u16(maxContours);
    w.u16(0);
    w.u16(0);
    w.u16(2);  // zones
    w.zeros(16);
    tables["maxp"] = w.out;
  }
  {
    Writer w;
    for (const Glyph& g : glyphs) {
      w.u16(ADVANCE);
      w.i16(bounds(g).x0);
    }
    tables["hmtx"] = w.out;
  }
  {
    // Unicode BMP (Windows), format 4: the two runs of characters and the closing segment.
    struct Segment {
      uint32_t first, last, glyph;
    };
    const Segment segments[] = {{0x20, 0x7E, 1}, {0xA1, 0xFF, 96}, {0xFFFF, 0xFFFF, 0}};
    const uint32_t n = 3;
    Writer sub;
    sub.u16(4);
    sub.u16(16 + 8 * n);
    sub.u16(0);
    sub.u16(2 * n);
    sub.u16(4);  // search range: 2 × 2^floor(log2 n)
    sub.u16(1);
    sub.u16(2 * n - 4);
    for (const auto& s : segments) sub.u16(s.last);
    sub.u16(0);
    for (const auto& s : segments) sub.u16(s.first);
    for (const auto& s : segments) sub.u16((s.glyph - s.first) & 0xFFFF);
    for (size_t i = 0; i < n; ++i) sub.u16(0);
    Writer w;
    w.u16(0);
    w.u16(1);
    w.u16(3);
    w.u16(1);
    w.u32(12);
    w.out.insert(w.out.end(), sub.out.begin(), sub.out.end());
    tables["cmap"] = w.out;
  }
  {
    const std::pair<uint32_t, std::string> names[] = {
        {0, "Generated by make-content"}, {1, "Glagolitsa"}, {2, "Regular"},
        {3, "Glagolitsa Regular"}, {4, "Glagolitsa"}, {6, "Glagolitsa"}};
    Writer w, text;
    const uint32_t n = static_cast<uint32_t>(std::size(names));
    w.u16(0);
    w.u16(n);
    w.u16(6 + 12 * n);
    for (const auto& [id, value] : names) {
      const auto encoded = utf16(value);
      w.u16(3);
      w.u16(1);
      w.u16(0x0409);
      w.u16(id);
      w.u16(static_cast<uint32_t>(encoded.size()));
      w.u16(static_cast<uint32_t>(text.out.size()));
      text.out.insert(text.out.end(), encoded.begin(), encoded.end());
    }
    w.out.insert(w.out.end(), text.out.begin(), text.out.end());
    tables["name"] = w.out;
  }
  {
    Writer w;
    w.u16(1);  // version 1
    w.i16(ADVANCE);
    w.u16(400);  // regular weight
    w.u16(5);    // normal width
    w.u16(0);    // no embedding limits
    w.zeros(20);  // sub- and superscripts, strikeout
    w.i16(0);
    w.zeros(10);  // panose
    w.zeros(16);  // unicode ranges
    w.tag("EVIG");
    w.u16(0x0040);  // regular
    w.u16(0x20);
    w.u16(0xFF);
    w.i16(ASCENT);
    w.i16(-DESCENT);
    w.i16(0);
    w.u16(ASCENT);
    w.u16(DESCENT);
    w.u32(1);  // Latin 1
    w.u32(0);
    tables["OS/2"] = w.out;
  }
  {
    Writer w;
    w.u32(0x00030000);  // no glyph names
    w.zeros(28);
    tables["post"] = w.out;
  }

  // The table directory in tag order, each table on four bytes.
  Writer font;
  const uint32_t n = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log;
  }
  font.u32(0x00010000);
  font.u16(n);
  font.u16(power * 16);
  font.u16(log);
  font.u16(n * 16 - power * 16);
  uint32_t offset = 12 + 16 * n;
  size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    font.tag(tag.c_str());
    font.u32(checksum(data));
    font.u32(offset);
    font.u32(static_cast<uint32_t>(data.size()));
    if (tag == "head") headAt = offset;
    offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& [tag, data] : tables) {
    font.out.insert(font.out.end(), data.begin(), data.end());
    font.pad4();
  }
  font.put32(headAt + 8, 0xB1B0AFBAu - checksum(font.out));
  return font.out;
}

}  // namespace symbolFont
