/*
 * Holds the palette indexes of one colour feature as a list in the fixed order hilight, midtone,
 * shadowMid, shadowDark. The named getters and setters all go through tone and setTone, which cope
 * with a list that is absent or too short. The feature also holds a palette and a swatch, which it
 * copies and destroys along with itself.
 */
#include "kite/editors/ColorFeature.h"

#include "kite/editors/ColorPalette.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using vellum::core::Ref;

void ColorFeature::init(std::string name_, std::shared_ptr<Indexes> colors_,
                        std::string palette_name_, Ref<ColorPalette> palette_,
                        Ref<SwatchData> swatch_) {
  name = std::move(name_);
  // A given list is shared with the caller, so later setter calls change it for both; null becomes
  // a new empty list.
  colors = colors_ ? std::move(colors_) : std::make_shared<Indexes>();
  palette_name = std::move(palette_name_);
  palette = std::move(palette_);
  swatch = std::move(swatch_);
}

// Gives -1 for a tone the list does not reach, which keeps it distinct from index 0.
int32_t ColorFeature::tone(size_t position) const {
  return colors && colors->size() > position ? (*colors)[position] : -1;
}

int32_t ColorFeature::setTone(size_t position, int32_t value) {
  if (!colors) colors = std::make_shared<Indexes>();
  // Setting shadowDark on an empty list grows it to four entries, so the three tones before it now
  // read 0 instead of -1.
  if (colors->size() <= position) colors->resize(position + 1, 0);
  (*colors)[position] = value;
  return value;
}

int32_t ColorFeature::get_hilight() { return tone(0); }
int32_t ColorFeature::set_hilight(int32_t value) { return setTone(0, value); }
int32_t ColorFeature::get_midtone() { return tone(1); }
int32_t ColorFeature::set_midtone(int32_t value) { return setTone(1, value); }
int32_t ColorFeature::get_shadowMid() { return tone(2); }
int32_t ColorFeature::set_shadowMid(int32_t value) { return setTone(2, value); }
int32_t ColorFeature::get_shadowDark() { return tone(3); }
int32_t ColorFeature::set_shadowDark(int32_t value) { return setTone(3, value); }

void ColorFeature::destroy() {
  // Clearing empties the list for anyone else who shares it, not just for this feature.
  if (colors) colors->clear();
  if (swatch) swatch->destroy();
  if (palette) palette->destroy();
  colors = nullptr;
  swatch = nullptr;
  palette = nullptr;
}

// The copy gets its own index list, so changing a tone or destroying either feature leaves the
// other's indexes alone. An absent list becomes an empty one; an absent palette or swatch stays
// null.
Ref<ColorFeature> ColorFeature::copy() {
  return make<ColorFeature>(name, std::make_shared<Indexes>(colors ? *colors : Indexes()),
                            palette_name, palette ? palette->copy() : nullptr,
                            swatch ? swatch->copy() : nullptr);
}

std::string ColorFeature::toString() {
  return "\nCF(" + name + ":" + std::to_string(get_hilight()) + "," +
         std::to_string(get_midtone()) + "," + std::to_string(get_shadowMid()) + "," +
         std::to_string(get_shadowDark()) + ") palette=\n..." +
         (palette ? palette->toString() : std::string("null"));
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::ColorFeature, "kite.editors.ColorFeature",
                    vellum::core::Object) {
  c.field("name", &ColorFeature::name)
      .field("palette_name", &ColorFeature::palette_name)
      .accessor("hilight", &ColorFeature::get_hilight)
      .accessor("midtone", &ColorFeature::get_midtone)
      .accessor("shadowMid", &ColorFeature::get_shadowMid)
      .accessor("shadowDark", &ColorFeature::get_shadowDark)
      .constructor();
}
