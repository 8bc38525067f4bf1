#include "ShopArt.h"

#include <cmath>
#include <cstdint>

#include "SkillArt.h"

namespace shopArt {

namespace {

using vellum::core::Ref;
using vellum::display::BitmapData;

// A cog: a ring with eight teeth and a hole, in brass.
Ref<BitmapData> cog(int32_t size) {
  return skillArt::sheet(size, size, 1, [](int32_t, double u, double v) -> uint32_t {
    const double x = u - 0.5, y = v - 0.5;
    const double r = std::sqrt(x * x + y * y);
    const double a = std::atan2(y, x);
    const double tooth = std::cos(a * 8) > 0.3 ? 0.48 : 0.38;
    if (r > tooth || r < 0.14) return 0u;
    const double light = 0.75 + 0.25 * (0.5 - v);
    const auto c = [&](double base) { return static_cast<uint32_t>(std::fmin(255.0, base * light)); };
    return 0xFF000000u | c(214) << 16 | c(168) << 8 | c(72);
  });
}

// A triangle pointing up (dir -1), down (1) or a flat bar (0), in the colour, with a dark rim.
Ref<BitmapData> mark(int32_t size, int dir, uint32_t rgb) {
  return skillArt::sheet(size, size, 1, [dir, rgb](int32_t, double u, double v) -> uint32_t {
    const double x = u - 0.5;
    bool in = false;
    bool rim = false;
    if (dir == 0) {
      in = std::fabs(v - 0.5) < 0.16 && std::fabs(x) < 0.4;
      rim = in && (std::fabs(v - 0.5) > 0.1 || std::fabs(x) > 0.34);
    } else {
      const double t = dir < 0 ? v - 0.1 : 0.9 - v;  // 0 at the tip, 0.8 at the base
      in = t >= 0 && t <= 0.8 && std::fabs(x) <= t * 0.5;
      rim = in && (t > 0.72 || std::fabs(x) > t * 0.5 - 0.07);
    }
    if (!in) return 0u;
    return rim ? 0xFF101010u : (0xFF000000u | rgb);
  });
}

// An arrow pointing right, twice as wide as high, in pale gold.
Ref<BitmapData> arrow(int32_t h) {
  return skillArt::sheet(h * 2, h, 1, [](int32_t, double u, double v) -> uint32_t {
    const double y = std::fabs(v - 0.5);
    const bool shaft = u >= 0.05 && u < 0.6 && y < 0.14;
    const bool head = u >= 0.55 && u <= 0.95 && y <= (0.95 - u) * 1.2;
    return shaft || head ? 0xFFF0D890u : 0u;
  });
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  for (const auto& [style, size] : {std::pair{"_hd", 64}, std::pair{"_orig", 16}}) {
    const std::string doodads = std::string("assets/gfx/") + style + "/ui/doodads/";
    out.emplace_back(doodads + "scrap_icon_small.png", cog(size));
    out.emplace_back(doodads + "equip_good_icon.png", mark(size, -1, 0x40D040u));
    out.emplace_back(doodads + "equip_icon.png", mark(size, 0, 0xB0B0B0u));
    out.emplace_back(doodads + "equip_bad_icon.png", mark(size, 1, 0xD04040u));
  }
  // The reward screen's money icon, a big cog.
  out.emplace_back("assets/gfx/_hd/ui/doodads/scrap_icon.png", cog(192));
  out.emplace_back("assets/gfx/_orig/ui/doodads/scrap_icon.png", cog(48));
  out.emplace_back("assets/gfx/_hd/ui/upgrade_arrow.png", arrow(48));
  return out;
}

}  // namespace shopArt
