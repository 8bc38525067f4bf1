#include "WorldMapArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SkillArt.h"
#include "UIImages.h"

namespace worldMapArt {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

uint32_t lit(uint32_t rgb, double f) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = std::clamp(((rgb >> shift) & 0xFF) * f, 0.0, 255.0);
    out |= static_cast<uint32_t>(c + 0.5) << shift;
  }
  return out;
}

// A shaded ball lit from the upper left; frame 1 brighter, frames 2 and 3 with a white ring
// for the hero's node, frame 3 also brighter.
Ref<BitmapData> sphere(int32_t size, uint32_t rgb) {
  auto b = make<BitmapData>(size, size * 4, true, 0u);
  for (int32_t f = 0; f < 4; ++f) {
    const bool bright = f == 1 || f == 3;
    const bool ring = f >= 2;
    uiImages::paint(*b, 0, f * size, size, size, [&](double x, double y) -> uint32_t {
      const double u = x / size - 0.5, v = y / size - 0.5;
      const double r = std::sqrt(u * u + v * v);
      if (ring && r > 0.40 && r <= 0.49) return 0xFFFFFFFFu;
      if (r > 0.36) return 0u;
      const double hx = u + 0.12, hy = v + 0.12;
      const double light = 1.15 - std::sqrt(hx * hx + hy * hy) * 1.6 + (bright ? 0.35 : 0);
      const uint32_t rim = r > 0.32 ? 0x101010u : lit(rgb, std::max(0.35, light));
      return 0xFF000000u | rim;
    });
  }
  return b;
}

// A downward arrow over a short stem; the second frame sits a little lower, so the looping
// marker bobs.
Ref<BitmapData> marker(int32_t w, int32_t h) {
  return skillArt::sheet(w, h, 2, [](int32_t f, double u, double v) -> uint32_t {
    const double t = v - (f ? 0.08 : 0.0);
    const double x = std::fabs(u - 0.5);
    const bool stem = t >= 0.05 && t < 0.5 && x < 0.16;
    const bool head = t >= 0.45 && t <= 0.9 && x <= (0.9 - t) * 1.05;
    if (!stem && !head) return 0u;
    const bool rim = (stem && !head && x > 0.11) || (head && x > (0.9 - t) * 1.05 - 0.08) ||
                     t < 0.09;
    return rim ? 0xFF302008u : 0xFFFFD040u;
  });
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  const std::pair<const char*, uint32_t> kinds[] = {{"redsphere", 0xD83A30u},
                                                    {"bluesphere", 0x3A6AE0u},
                                                    {"goldsphere", 0xE8B830u},
                                                    {"purplesphere", 0x9A48C8u},
                                                    {"blacksphere", 0x404048u}};
  for (const auto& [style, size] : {std::pair{"_hd", 40}, std::pair{"_orig", 20}}) {
    const std::string folder = std::string("assets/gfx/") + style + "/";
    for (const auto& [name, rgb] : kinds)
      out.emplace_back(folder + "worldmap/" + name + ".png", sphere(size, rgb));
    const bool hd = std::string(style) == "_hd";
    out.emplace_back(folder + "ui/doodads/map_marker.png", hd ? marker(42, 80) : marker(21, 40));
  }
  return out;
}

}  // namespace worldMapArt
