#include "SkillArt.h"

#include "UIImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace skillArt {

uint32_t argb(double a, uint32_t rgb) {
  const auto alpha = static_cast<uint32_t>(std::clamp(a, 0.0, 1.0) * 255 + 0.5);
  return alpha << 24 | (rgb & 0xFFFFFFu);
}

vellum::core::Ref<vellum::display::BitmapData> sheet(
    int32_t w, int32_t h, int32_t frames,
    const std::function<uint32_t(int32_t frame, double u, double v)>& field) {
  auto b = vellum::core::make<vellum::display::BitmapData>(w * frames, h, true, 0u);
  for (int32_t f = 0; f < frames; ++f)
    uiImages::paint(*b, f * w, 0, w, h, [&](double x, double y) { return field(f, x / w, y / h); });
  return b;
}

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

constexpr const char* HD = "assets/gfx/_hd/";

Argb shade(Argb rgb, double f) {
  Argb out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = std::clamp(((rgb >> shift) & 0xFF) * f, 0.0, 255.0);
    out |= static_cast<Argb>(c + 0.5) << shift;
  }
  return out;
}

Argb grey(Argb rgb) {
  const double l = 0.3 * ((rgb >> 16) & 0xFF) + 0.59 * ((rgb >> 8) & 0xFF) + 0.11 * (rgb & 0xFF);
  const auto c = static_cast<Argb>(std::clamp(l * 0.7, 0.0, 255.0));
  return c << 16 | c << 8 | c;
}

// A glassy disc of the colour with a dark rim and a highlight; locked orbs are greyed.
Argb orb(Argb colour, bool locked, double u, double v) {
  const double d = std::hypot(u - 0.5, v - 0.5);
  if (d > 0.47) return 0;
  const Argb base = locked ? grey(colour) : colour;
  if (d > 0.42) return argb(1, shade(base, 0.35));
  const double light = 1.15 - 0.9 * std::hypot(u - 0.38, v - 0.34);
  Argb c = shade(base, std::clamp(light, 0.45, 1.25));
  if (std::hypot(u - 0.36, v - 0.3) < 0.09) c = shade(0xFFFFFF, locked ? 0.7 : 0.95);
  return argb(1, c);
}

// Frames 2k and 2k + 1: kind k locked and open, kinds in the order active offence, active
// defence, passive offence, passive defence.
Ref<BitmapData> orbs() {
  constexpr Argb KINDS[] = {0xD84830, 0x3C78D8, 0xE0A030, 0x40B060};
  return sheet(86, 86, 8, [&](int32_t f, double u, double v) {
    return orb(KINDS[f / 2], f % 2 == 0, u, v);
  });
}

// A rounded dark box with a light edge: the technique's and the trait's colour.
Ref<BitmapData> pointBox() {
  constexpr Argb EDGE[] = {0xE8D8A0, 0xA0D8E8};
  return sheet(36, 36, 2, [&](int32_t f, double u, double v) -> Argb {
    const double dx = std::max(std::fabs(u - 0.5) - 0.3, 0.0), dy = std::max(std::fabs(v - 0.5) - 0.3, 0.0);
    const double d = std::hypot(dx, dy);
    if (d > 0.15) return 0;
    return argb(1, d > 0.1 ? EDGE[f] : 0x202830);
  });
}

// A bright ring around the orb's place.
Ref<BitmapData> outline() {
  constexpr Argb RING[] = {0xFFF0A0, 0xA0F0FF};
  return sheet(90, 90, 2, [&](int32_t f, double u, double v) -> Argb {
    const double d = std::hypot(u - 0.5, v - 0.5);
    const double a = std::max(0.0, 1 - std::fabs(d - 0.46) / 0.035);
    return a > 0 ? argb(a, RING[f]) : 0;
  });
}

// White at the top, black at the bottom, soft at both ends.
Ref<BitmapData> gradient() {
  return sheet(4, 64, 1, [](int32_t, double, double v) {
    const double t = v * v * (3 - 2 * v);
    return argb(0.85, shade(0xFFFFFF, 0.25 * (1 - t)));
  });
}

// An icon glyph by name: a few strokes in white, or in the kind's colour for the plain icon.
double strokeDistance(const std::string& name, double u, double v) {
  auto seg = [&](double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(u - ax - t * dx, v - ay - t * dy);
  };
  if (name == "zap")  // a lightning bolt
    return std::min({seg(0.6, 0.15, 0.38, 0.52), seg(0.38, 0.52, 0.62, 0.5), seg(0.62, 0.5, 0.4, 0.87)});
  if (name == "calm")  // a crescent
    return std::fabs(std::hypot(u - 0.5, v - 0.5) - 0.3) + (u > 0.55 ? 0.2 * (u - 0.55) : 0);
  if (name == "cleave")  // an axe: haft and blade
    return std::min(seg(0.3, 0.85, 0.65, 0.2), std::fabs(std::hypot(u - 0.62, v - 0.3) - 0.16));
  if (name == "blink")  // two chevrons: a step across
    return std::min({seg(0.25, 0.25, 0.45, 0.5), seg(0.45, 0.5, 0.25, 0.75), seg(0.55, 0.25, 0.75, 0.5),
                     seg(0.75, 0.5, 0.55, 0.75)});
  if (name == "global")  // a globe: ring and equator
    return std::min(std::fabs(std::hypot(u - 0.5, v - 0.5) - 0.32), seg(0.18, 0.5, 0.82, 0.5));
  if (name == "surge")  // an arrow up
    return std::min({seg(0.5, 0.85, 0.5, 0.18), seg(0.5, 0.18, 0.28, 0.42), seg(0.5, 0.18, 0.72, 0.42)});
  if (name == "shot")  // an arrow up and to the right
    return std::min({seg(0.2, 0.8, 0.75, 0.25), seg(0.75, 0.25, 0.5, 0.27), seg(0.75, 0.25, 0.73, 0.5)});
  if (name == "keen_eye")  // an eye: two lids meeting at the corners, and the pupil
    return std::min({std::fabs(std::hypot(u - 0.5, v - 0.95) - 0.6) + (v > 0.6 ? 1 : 0),
                     std::fabs(std::hypot(u - 0.5, v - 0.05) - 0.6) + (v < 0.4 ? 1 : 0),
                     std::max(0.0, std::hypot(u - 0.5, v - 0.5) - 0.04)}) +
           (std::fabs(u - 0.5) > 0.4 ? 1 : 0);
  if (name == "steady_hand")  // a cross-hair
    return std::min({std::fabs(std::hypot(u - 0.5, v - 0.5) - 0.26), seg(0.5, 0.12, 0.5, 0.36),
                     seg(0.5, 0.64, 0.5, 0.88), seg(0.12, 0.5, 0.36, 0.5), seg(0.64, 0.5, 0.88, 0.5)});
  if (name == "brawn")  // a raised arm: upper arm, forearm and fist
    return std::min({seg(0.2, 0.8, 0.55, 0.7), seg(0.55, 0.7, 0.62, 0.3),
                     std::fabs(std::hypot(u - 0.62, v - 0.24) - 0.1)});
  if (name == "grit")  // a mountain
    return std::min({seg(0.15, 0.8, 0.5, 0.2), seg(0.5, 0.2, 0.85, 0.8), seg(0.15, 0.8, 0.85, 0.8)});
  if (name == "hardy")  // a heart
    return std::min({std::fabs(std::hypot(u - 0.36, v - 0.38) - 0.14),
                     std::fabs(std::hypot(u - 0.64, v - 0.38) - 0.14), seg(0.23, 0.45, 0.5, 0.8),
                     seg(0.77, 0.45, 0.5, 0.8)});
  if (name == "resolve")  // a tower: walls and a battlement
    return std::min({seg(0.3, 0.85, 0.3, 0.3), seg(0.7, 0.85, 0.7, 0.3), seg(0.3, 0.3, 0.7, 0.3),
                     seg(0.3, 0.3, 0.3, 0.18), seg(0.5, 0.3, 0.5, 0.18), seg(0.7, 0.3, 0.7, 0.18)});
  if (name == "insight")  // a spark: a long cross and a short one
    return std::min({seg(0.5, 0.15, 0.5, 0.85), seg(0.15, 0.5, 0.85, 0.5), seg(0.38, 0.38, 0.62, 0.62),
                     seg(0.62, 0.38, 0.38, 0.62)});
  if (name == "thick_skin")  // a shield
    return std::min({seg(0.25, 0.2, 0.75, 0.2), seg(0.25, 0.2, 0.5, 0.85), seg(0.75, 0.2, 0.5, 0.85)});
  return std::min(seg(0.25, 0.25, 0.75, 0.75), seg(0.75, 0.25, 0.25, 0.75));  // "x"
}

Ref<BitmapData> icon(const std::string& name, Argb colour) {
  return sheet(64, 64, 1, [&](int32_t, double u, double v) -> Argb {
    const double d = strokeDistance(name, u, v);
    return d < 0.07 ? argb(std::min(1.0, (0.07 - d) / 0.02), colour) : 0;
  });
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  const std::string doodads = std::string(HD) + "ui/doodads/";
  out.emplace_back(doodads + "orbs.png", orbs());
  out.emplace_back(doodads + "point_box.png", pointBox());
  out.emplace_back(doodads + "skill_orb_outline.png", outline());
  out.emplace_back(std::string(HD) + "ui/chrome/vertical_gradient_soft.png", gradient());
  // The sample skills (assets/xml/defender_skills.xml), by class and kind.
  const struct {
    const char* path;
    const char* glyph;
    Argb colour;
  } skills[] = {{"mcguffin/a_zap", "zap", 0xFFD84830u},
                {"mcguffin/a_blink", "blink", 0xFF4080D8u},
                {"mcguffin/a_global", "global", 0xFFD84830u},
                {"mcguffin/a_surge", "surge", 0xFF4080D8u},
                {"mcguffin/p_calm", "calm", 0xFF40B060u},
                {"mcguffin/p_resolve", "resolve", 0xFF40B060u},
                {"mcguffin/p_insight", "insight", 0xFFD84830u},
                {"berserker/a_cleave", "cleave", 0xFFD84830u},
                {"berserker/p_thick_skin", "thick_skin", 0xFF40B060u},
                {"berserker/p_brawn", "brawn", 0xFFD84830u},
                {"berserker/p_grit", "grit", 0xFF40B060u},
                {"archer/a_shot", "shot", 0xFFD84830u},
                {"archer/p_keen_eye", "keen_eye", 0xFF40B060u},
                {"archer/p_steady_hand", "steady_hand", 0xFF40B060u},
                {"archer/p_hardy", "hardy", 0xFF40B060u}};
  for (const auto& s : skills) {
    const std::string base = std::string(HD) + "ui/icons/" + s.path;
    out.emplace_back(base + ".png", icon(s.glyph, s.colour));
    out.emplace_back(base + "_white.png", icon(s.glyph, 0xFFFFFFFFu));
  }
  out.emplace_back(std::string(HD) + "spells/zap.png", icon("zap", 0xFFF0E060u));
  out.emplace_back(std::string(HD) + "spells/x.png", icon("x", 0xFF909090u));
  return out;
}

}  // namespace skillArt
