/*
 * Keeps a named list of ARGB colours behind a shared pointer and reads, writes, compares and
 * prints it. The named tones in the registration go through getColor and setColor at indices 0 to
 * 3, so they follow the same padding rules. A list passed in or read boxed is shared, while copy
 * duplicates the entries. After destroy the list is absent, which reading and comparing treat as
 * holding no colours.
 */
#include "kite/addons/ui/SwatchData.h"

#include <cstdio>
#include <cstdlib>

#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void SwatchData::init(std::optional<std::string> name_, ColorsRef colors_) {
  name = std::move(name_);
  colors =
      colors_
          ? std::move(colors_)
          : std::make_shared<Colors>(Colors{0xFFFFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u});
}

uint32_t SwatchData::setColor(int32_t index, uint32_t color) {
  // A write to an absent list starts a new one.
  if (!colors) colors = std::make_shared<Colors>();
  if (index < 0) return color;
  // Writing index 5 to a list of four makes it six long, with index 4 left at 0.
  if (static_cast<size_t>(index) >= colors->size()) colors->resize(static_cast<size_t>(index) + 1, 0u);
  (*colors)[static_cast<size_t>(index)] = color;
  return color;
}

uint32_t SwatchData::getColor(int32_t index) {
  const size_t length = colors ? colors->size() : 0;
  if (index < 0) return 0;
  if (static_cast<size_t>(index) < length) return (*colors)[static_cast<size_t>(index)];
  // With four colours, index 4 gives 0 and index 5 gives opaque black.
  return static_cast<size_t>(index) == length ? 0u : 0xFF000000u;
}

void SwatchData::destroy() {
  if (colors) kite::util::KtArrayUtil::clearArray(*colors);
  colors = nullptr;
}

vellum::core::Ref<SwatchData> SwatchData::copy() {
  return vellum::core::make<SwatchData>(name, colors ? std::make_shared<Colors>(*colors) : nullptr);
}

int32_t SwatchData::getRGBdelta(uint32_t a, uint32_t b) {
  // Both channels become signed before the subtraction; unsigned, 0x10 - 0x20 would wrap to a huge
  // number.
  auto channel = [&](int shift) {
    return std::abs(static_cast<int32_t>((a >> shift) & 0xFFu) -
                    static_cast<int32_t>((b >> shift) & 0xFFu));
  };
  return channel(0) + channel(8) + channel(16);
}

int32_t SwatchData::getRawDifference(const vellum::core::Ref<SwatchData>& other,
                                     const ColorsRef& otherColors, bool skipTransparent) {
  static const Colors none;
  const Colors& own = colors ? *colors : none;
  // When other is given, otherColors is ignored, even if other has no list.
  const Colors& theirs = other ? (other->colors ? *other->colors : none)
                               : (otherColors ? *otherColors : none);
  const bool ownIsBig = own.size() >= theirs.size();
  const Colors& big = ownIsBig ? own : theirs;
  const Colors& small = ownIsBig ? theirs : own;
  int32_t delta = 0;
  for (size_t i = 0; i < small.size(); ++i) {
    // own[i] is in range whichever list is longer, since i stays below the shorter length.
    if (skipTransparent && own[i] == 0) continue;
    delta += getRGBdelta(big[i], small[i]);
  }
  // 765 is 3 × 255, the most getRGBdelta can give. Two colours against four that start alike
  // differ by 1530.
  return delta + static_cast<int32_t>(big.size() - small.size()) * 765;
}

bool SwatchData::doColorsEqual(const vellum::core::Ref<SwatchData>& other,
                               const ColorsRef& otherColors) {
  const ColorsRef theirs = other ? other->colors : otherColors;
  // Absent equals absent, but an absent list and an empty one are unequal.
  if (!theirs) return !colors;
  if (!colors) return false;
  return *colors == *theirs;
}

vellum::core::Dynamic SwatchData::get_colorsBoxed() {
  return colors ? vellum::core::box(colors) : vellum::core::Dynamic();
}

vellum::core::Dynamic SwatchData::set_colorsBoxed(const vellum::core::Dynamic& value) {
  // A value that holds no such list leaves colors absent instead of keeping the old one.
  colors = vellum::core::unbox<ColorsRef>(value).value_or(nullptr);
  return value;
}

std::string SwatchData::hexRGB(uint32_t color) {
  // The "#", six digits and the closing zero fill the eight bytes exactly; the mask below keeps a
  // seventh digit away.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  return hex;
}

std::string SwatchData::toString() {
  std::string out = "(";
  if (colors) {
    for (size_t i = 0; i < colors->size(); ++i) {
      if (i) out += ",";
      out += hexRGB((*colors)[i]);
    }
  } else {
    out += "null";
  }
  return out + ",name=" + (name ? *name : std::string("null")) + ")";
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::SwatchData, "kite.addons.ui.SwatchData",
                    vellum::core::Object) {
  using kite::addons::ui::SwatchData;
  c.field("name", &SwatchData::name)
      .accessor("colors", &SwatchData::get_colorsBoxed, &SwatchData::set_colorsBoxed)
      .accessor("hilight", &SwatchData::get_hilight, &SwatchData::set_hilight)
      .accessor("midtone", &SwatchData::get_midtone, &SwatchData::set_midtone)
      .accessor("shadowMid", &SwatchData::get_shadowMid, &SwatchData::set_shadowMid)
      .accessor("shadowDark", &SwatchData::get_shadowDark, &SwatchData::set_shadowDark)
      .method("copy", &SwatchData::copy)
      .constructor();
}
