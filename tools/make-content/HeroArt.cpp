#include "HeroArt.h"

#include "SkillArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace heroArt {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

constexpr double PI = 3.14159265358979323846;

using skillArt::argb;
using skillArt::sheet;

// Frame f: the share (f + 1) ÷ 36 of a disc, clockwise from twelve o'clock, in white.
Ref<BitmapData> dial() {
  return sheet(85, 85, 36, [](int32_t f, double u, double v) -> Argb {
    const double dx = u - 0.5, dy = v - 0.5;
    if (std::hypot(dx, dy) > 0.5) return 0;
    double angle = std::atan2(dx, -dy);  // 0 at the top, growing clockwise
    if (angle < 0) angle += 2 * PI;
    return angle <= 2 * PI * (f + 1) / 36.0 ? 0xFFFFFFFFu : 0;
  });
}

double seg(double u, double v, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(u - ax - t * dx, v - ay - t * dy);
}

// A spell's glyph as a distance to its strokes.
double glyph(const std::string& name, double u, double v) {
  if (name == "zap")
    return std::min({seg(u, v, 0.6, 0.15, 0.38, 0.52), seg(u, v, 0.38, 0.52, 0.62, 0.5),
                     seg(u, v, 0.62, 0.5, 0.4, 0.87)});
  if (name == "global")  // a cracked ground line under a falling stone
    return std::min({seg(u, v, 0.15, 0.75, 0.85, 0.75), seg(u, v, 0.45, 0.75, 0.55, 0.6),
                     std::fabs(std::hypot(u - 0.5, v - 0.35) - 0.14)});
  if (name == "surge")  // an arrow up
    return std::min({seg(u, v, 0.5, 0.85, 0.5, 0.2), seg(u, v, 0.5, 0.2, 0.28, 0.42),
                     seg(u, v, 0.5, 0.2, 0.72, 0.42)});
  if (name == "blink")  // two rings joined
    return std::min({std::fabs(std::hypot(u - 0.3, v - 0.5) - 0.13),
                     std::fabs(std::hypot(u - 0.7, v - 0.5) - 0.13), seg(u, v, 0.43, 0.5, 0.57, 0.5)});
  return std::min(seg(u, v, 0.25, 0.25, 0.75, 0.75), seg(u, v, 0.75, 0.25, 0.25, 0.75));  // "x"
}

// A dark round tile with the glyph in the spell's colour.
Ref<BitmapData> spellIcon(int32_t size, const std::string& name, Argb colour) {
  return sheet(size, size, 1, [&](int32_t, double u, double v) -> Argb {
    const double d = glyph(name, u, v);
    if (d < 0.07) return argb(1, colour);
    const double r = std::hypot(u - 0.5, v - 0.5);
    return r < 0.47 ? argb(0.85, 0x202838) : 0;
  });
}

// A red ring with a bar across: no place for the spell here.
Ref<BitmapData> illegal(int32_t size) {
  return sheet(size, size, 1, [](int32_t, double u, double v) -> Argb {
    const double ring = std::fabs(std::hypot(u - 0.5, v - 0.5) - 0.38);
    const double bar = seg(u, v, 0.24, 0.76, 0.76, 0.24);
    return std::min(ring, bar) < 0.06 ? argb(0.9, 0xE03020) : 0;
  });
}

// An arrow pointing up-left from the top-left corner: white with a black edge, within the
// upper-left half of the square.
Ref<BitmapData> cursor(int32_t size) {
  return sheet(size, size, 1, [](int32_t, double u, double v) -> Argb {
    auto inside = [&](double s) {
      // The triangle (0, 0), (0, 0.5), (0.35, 0.35) grown by s, and a short tail.
      const double a = u + s, b = v + s;
      const bool tri = a >= 0 && b >= 0 && b <= 0.5 - 0.43 * a + 2 * s && a <= 0.5 - 0.43 * b + 2 * s;
      return tri || seg(u, v, 0.18, 0.18, 0.42, 0.42) < 0.05 + s;
    };
    if (inside(0)) return 0xFFFFFFFFu;
    if (inside(0.04)) return 0xFF000000u;
    return 0;
  });
}

// The keeper's face in a hood, looking out of the panel's frame.
Ref<BitmapData> portrait(int32_t size) {
  return sheet(size, size, 1, [](int32_t, double u, double v) -> Argb {
    const double hood = std::hypot((u - 0.5) / 0.42, (v - 0.55) / 0.5);
    const double face = std::hypot((u - 0.5) / 0.22, (v - 0.55) / 0.28);
    if (face < 1) {
      if (std::hypot(u - 0.42, v - 0.5) < 0.035 || std::hypot(u - 0.58, v - 0.5) < 0.035)
        return 0xFF302018u;
      return argb(1, 0xE8C8A0);
    }
    if (hood < 1) return argb(1, 0x405890);
    return argb(1, 0x182030);
  });
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  out.emplace_back("assets/gfx/_hd/ui/dial.png", dial());
  const struct {
    const char* name;
    Argb colour;
  } spells[] = {{"zap", 0xFFF0E060u}, {"global", 0xFFE0A060u}, {"surge", 0xFF60E080u},
                {"blink", 0xFFA080F0u}, {"x", 0xFF909090u}};
  for (const auto& [style, size] : {std::pair<const char*, int32_t>{"_hd", 64}, {"_orig", 32}}) {
    const std::string base = std::string("assets/gfx/") + style + "/spells/";
    for (const auto& s : spells) {
      // The high-resolution "zap" and "x" are the skills menu's too (SkillArt.cpp).
      if (std::string(style) == "_hd" && (std::string(s.name) == "zap" || std::string(s.name) == "x"))
        continue;
      out.emplace_back(base + s.name + ".png", spellIcon(size, s.name, s.colour));
    }
    out.emplace_back(base + "illegal.png", illegal(size));
    out.emplace_back(base + "cursor.png", cursor(size));
    for (const char* kind : {"h", "g"})
      out.emplace_back(std::string("assets/gfx/") + style + "/defenders/mcguffin/" + kind +
                           "/portraits/battle.png",
                       portrait(size * 2));
  }
  return out;
}

}  // namespace heroArt
