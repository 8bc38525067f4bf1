/*
 * Shows a colour scheme on a button, either by tinting a template image or by painting nested
 * rings into a bitmap. The colour setters store their value in the field and in the swatch's own
 * data, then call refreshColor, which compares the wanted image key with the one shown and loads,
 * paints or does nothing. _skipRefresh holds back that repaint while several values change
 * together, and _origKey, the template's key, must be set before anything can be drawn. A click
 * runs the callback first and then sends the swatch's colours as an event.
 */
#include "kite/addons/ui/KtUIColorSwatch.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {

using vellum::core::Ref;

void KtUIColorSwatch::init(double x, double y, uint32_t color_, const Ref<SwatchData>& data,
                           const kite::system::KtGraphicAsset& asset,
                           vellum::core::Callable<void()> callback_, int32_t defaultWidth,
                           int32_t defaultHeight) {
  // With the key empty, refreshColor returns at once if the base construction below happens to
  // call it.
  _skipRefresh = false;
  _origKey.clear();
  KtUIButton::init(x, y, std::nullopt,
                   vellum::core::Callable<void()>::bind(self<KtUIColorSwatch>(),
                                                        &KtUIColorSwatch::onClick));
  callback = std::move(callback_);
  _skipRefresh = true;
  // Both sizes are needed for a plain white template; if either is -1 the asset or the stock image
  // is loaded. A 16 by 12 template gets the key "Swatch16x12".
  if (defaultWidth == -1 || defaultHeight == -1) {
    loadGraphic(asset.isNone() ? kite::system::KtGraphicAsset(KtUIAssets::IMG_SWATCH) : asset);
  } else {
    makeGraphic(defaultWidth, defaultHeight, 0xFFFFFFFFu, true,
                "Swatch" + std::to_string(defaultWidth) + "x" + std::to_string(defaultHeight));
  }
  // Read before any colour is applied, while the graphic is still the bare template; each painted
  // key is built on it.
  _origKey = graphic && graphic->key ? *graphic->key : std::string();
  if (color_ != NO_COLOR) {
    set_multiColored(false);
    set_color(color_);
  }
  // Data wins over a single colour when both are given. set_colors lowers _skipRefresh itself, so
  // the rings are painted there and the last refreshColor finds the key already shown.
  if (data) {
    set_multiColored(true);
    set_colors(data);
  }
  _skipRefresh = false;
  refreshColor();
}

void KtUIColorSwatch::destroy() {
  callback = nullptr;
  KtUIButton::destroy();
}

uint32_t KtUIColorSwatch::set_color(uint32_t c) {
  set_midtone(c);
  return KtSprite::set_color(color);
}

// Keeps the field and the same entry of the swatch's own data in step, so the key and the rings
// follow the change.
uint32_t KtUIColorSwatch::storeColor(uint32_t& field, int32_t index, uint32_t c) {
  field = c;
  if (colors) colors->setColor(index, c);
  refreshColor();
  return field;
}

uint32_t KtUIColorSwatch::set_hilight(uint32_t c) { return storeColor(hilight, 0, c); }
uint32_t KtUIColorSwatch::set_midtone(uint32_t c) { return storeColor(midtone, 1, c); }
uint32_t KtUIColorSwatch::set_shadowMid(uint32_t c) { return storeColor(shadowMid, 2, c); }
uint32_t KtUIColorSwatch::set_shadowDark(uint32_t c) { return storeColor(shadowDark, 3, c); }

void KtUIColorSwatch::setColorAtIndex(uint32_t c, int32_t index) {
  // Held back so that the named setters don't repaint on their own; the single refresh comes at
  // the end. An index above 3 has no field and goes to the data alone.
  _skipRefresh = true;
  switch (index) {
    case 0: set_hilight(c); break;
    case 1: set_midtone(c); break;
    case 2: set_shadowMid(c); break;
    case 3: set_shadowDark(c); break;
    default:
      if (colors && colors->colors) colors->setColor(index, c);
  }
  _skipRefresh = false;
  refreshColor();
}

// The data must not be null. The four fields are refilled from the copy with repainting held back,
// so a whole scheme costs one refresh.
Ref<SwatchData> KtUIColorSwatch::set_colors(const Ref<SwatchData>& data) {
  // Copied before the old data goes: it may be this swatch's own (a preview selected itself).
  Ref<SwatchData> copy = data->copy();
  if (colors) {
    colors->destroy();
    colors = nullptr;
  }
  _skipRefresh = true;
  colors = copy;
  set_hilight(colors->get_hilight());
  set_midtone(colors->get_midtone());
  set_shadowMid(colors->get_shadowMid());
  set_shadowDark(colors->get_shadowDark());
  _skipRefresh = false;
  refreshColor();
  return data;
}

bool KtUIColorSwatch::set_multiColored(bool flag) {
  multiColored = flag;
  refreshColor();
  return multiColored;
}

bool KtUIColorSwatch::equalsSwatch(const Ref<SwatchData>& data) {
  return data->doColorsEqual(colors);
}

int32_t KtUIColorSwatch::getRawDifferenceSwatch(const Ref<SwatchData>& data) {
  return data->getRawDifference(colors, nullptr, false);
}

// A template "Swatch16x12" with red and black gives "Swatch16x12+#FF0000+#000000". Zero entries
// count in the key although they are not painted.
std::string KtUIColorSwatch::colorKey() {
  std::string key = _origKey;
  if (!multiColored || !colors || !colors->colors) return key;
  for (uint32_t c : *colors->colors) key += "+" + SwatchData::hexRGB(c);
  return key;
}

void KtUIColorSwatch::refreshColor() {
  // Before the template is in place (the button's own construction) there is nothing to show.
  if (_skipRefresh || _origKey.empty()) return;
  const std::string key = colorKey();
  const std::string shown = graphic && graphic->key ? *graphic->key : std::string();
  if (!multiColored) {
    // The template comes back only if a painted image is showing; the tint is set either way,
    // since the key doesn't tell single colours apart.
    if (key != shown) loadGraphic(key);
    KtSprite::set_color(midtone);
    return;
  }
  if (key == shown) return;
  // A swatch with the same template and colours has already painted this image, so it is loaded
  // instead of painted again.
  if (KtG::bitmap->checkCache(key)) {
    loadGraphic(key);
    return;
  }
  // The size is read before makeGraphic replaces the image, so the painted one is as large as what
  // was shown.
  const int32_t w = static_cast<int32_t>(get_width()), h = static_cast<int32_t>(get_height());
  makeGraphic(w, h, 0xFFFFFFFFu, true, key);
  const auto& bitmap = graphic->bitmap;
  _flashRect.x = 0;
  _flashRect.y = 0;
  _flashRect.width = bitmap->width();
  _flashRect.height = bitmap->height();
  bitmap->fillRect(_flashRect, 0xFF000000u);
  std::vector<uint32_t> painted;
  if (colors && colors->colors)
    for (uint32_t c : *colors->colors)
      if (c != 0) painted.push_back(c);
  // Only with a colour to paint: the ring widths divide by their count.
  if (!painted.empty()) {
    const int32_t n = static_cast<int32_t>(painted.size());
    // Ring widths by integer division: 20 wide with 4 colours gives int(9) / 4 = 2, so the fills
    // are 18, 14, 10 and 6 wide. At 8 wide it is 3 / 4 = 0, each fill covers the one before, and
    // only the first colour remains.
    const int32_t dx = static_cast<int32_t>((w - 2) * 0.5) / n;
    const int32_t dy = static_cast<int32_t>((h - 2) * 0.5) / n;
    _flashRect.x += 1;
    _flashRect.y += 1;
    _flashRect.width -= 2;
    _flashRect.height -= 2;
    // Painted from the last colour inwards, each smaller fill leaving a ring of the previous one
    // visible.
    for (auto c = painted.rbegin(); c != painted.rend(); ++c) {
      bitmap->fillRect(_flashRect, *c);
      _flashRect.width -= 2 * dx;
      _flashRect.height -= 2 * dy;
      _flashRect.x += dx;
      _flashRect.y += dy;
    }
  }
  calcFrame();
}

void KtUIColorSwatch::onClick() {
  if (callback) callback();
  // The callback may have destroyed the swatch, and an owner that handles the click itself turns
  // the broadcast off.
  if (get_destroyed() || !broadcastToKtUI) return;
  // Each kind sent from its own branch: one value built by a conditional of both kinds reads
  // to the optimiser of a debug build as a shared pointer that may be unset.
  if (multiColored)
    KtUI::event(CLICK_EVENT, self<KtUIColorSwatch>(),
                vellum::core::Dynamic(Ref<vellum::core::Object>(colors)), nullptr);
  else
    KtUI::event(CLICK_EVENT, self<KtUIColorSwatch>(),
                vellum::core::Dynamic(static_cast<int32_t>(color)), nullptr);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIColorSwatch, "kite.addons.ui.KtUIColorSwatch",
                    kite::addons::ui::KtUIButton) {
  using kite::addons::ui::KtUIColorSwatch;
  // By-name writes to the colours and the mode go through the setters and repaint; _origKey and
  // _skipRefresh are written raw, with no refresh.
  c.property("multiColored", &KtUIColorSwatch::multiColored, &KtUIColorSwatch::set_multiColored)
      .property("hilight", &KtUIColorSwatch::hilight, &KtUIColorSwatch::set_hilight)
      .property("midtone", &KtUIColorSwatch::midtone, &KtUIColorSwatch::set_midtone)
      .property("shadowMid", &KtUIColorSwatch::shadowMid, &KtUIColorSwatch::set_shadowMid)
      .property("shadowDark", &KtUIColorSwatch::shadowDark, &KtUIColorSwatch::set_shadowDark)
      .property("colors", &KtUIColorSwatch::colors, &KtUIColorSwatch::set_colors)
      .field("_origKey", &KtUIColorSwatch::_origKey)
      .field("_skipRefresh", &KtUIColorSwatch::_skipRefresh)
      .accessor("callback", &KtUIColorSwatch::get_callbackBoxed)
      .constructor();
}
