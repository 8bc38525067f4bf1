/*
 * Builds a button's text label, refits it when the button's size changes and restyles it as the
 * pointer state changes. Pointer events pass through the base handler first, then restyle picks
 * the untoggled or toggled style for the new state. Every label change goes through the base's
 * sprite label, and the typed pointer is refreshed from there, so the two stay in step. Icons are
 * stamped into the pixels of the button's sheet; a bitmap copied beforehand lets them be taken
 * off, so an icon must be removed before another is added.
 */
#include "kite/addons/ui/KtUIButton.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void KtUIButton::init(double x_, double y_, std::optional<std::string> text,
                      vellum::core::Callable<void()> onClick, bool loadDefaultGraphics,
                      bool loadBlank) {
  KtUITypedButton::init(x_, y_, std::move(onClick));
  // Only a missing text leaves the label null; an empty string still creates one, so text or
  // formatting can be set later.
  if (text) {
    set_label(make<KtUIText>(0.0, 0.0, 80.0, std::move(text), 8, true));
    label->setFormat(std::nullopt, 8, kite::util::KtColor(LABEL_COLOR), true,
                     kite::text::KtTextAlign::CENTER);
  }
  // Must be set before the sizing below, which passes the flag on to doResize.
  if (loadBlank) _no_graphic = true;
  if (loadDefaultGraphics)
    resize(get_width(), get_height());
  else
    doResize(get_width(), get_height(), _no_graphic);
}

void KtUIButton::destroy() {
  // The backup is this button's own clone, shared with no cache, so it is released here.
  _noIconGraphicsBkup = kite::util::KtDestroyUtil::dispose(_noIconGraphicsBkup);
  KtUITypedButton::destroy();
}

Ref<KtSprite> KtUIButton::clone() {
  std::optional<std::string> text;
  if (label) text = label->text;
  // Passing the text makes init create a label, which copyStyle needs in order to copy the format.
  // Default graphics are skipped because copyGraphic supplies the picture.
  auto copy = make<KtUIButton>(0.0, 0.0, text, onUp ? onUp->callback : nullptr, false, false);
  auto me = self<KtUITypedButton>();
  copy->copyGraphic(me);
  copy->copyStyle(me);
  return copy;
}

void KtUIButton::resetHelpers() {
  KtUITypedButton::resetHelpers();
  if (!label) return;
  // The label follows the button's width in whole pixels.
  const int32_t w = Num::toInt(get_width());
  label->frameWidth = w;
  label->set_width(w);
  label->set_fieldWidth(label->get_width());
  // Regenerates the text's graphic at the new width.
  label->set_size(label->get_size());
}

// Deliberately empty: init gives the button its graphic through resize or doResize.
void KtUIButton::loadDefaultGraphic() {}

void KtUIButton::restyle(const Ref<ButtonLabelStyle>& untoggled,
                         const Ref<ButtonLabelStyle>& toggledStyle) {
  // A state without a style returns early, so the label keeps the look of the last style applied.
  // With only over_style set, for example, the label stays in the over colour after the pointer
  // leaves.
  if (!label) return;
  const Ref<ButtonLabelStyle>& style = toggled ? toggledStyle : untoggled;
  if (!style) return;
  label->set_color(style->color.value_or(0u));
  if (style->border) {
    label->set_borderStyle(style->border->style);
    label->set_borderColor(style->border->color);
    label->set_borderSize(style->border->size);
    label->set_borderQuality(style->border->quality);
  }
}

void KtUIButton::onUpHandler() {
  // The base handler goes first and may leave the button destroyed, hence the check before the
  // label is touched. The toggled flag is also read only after the base has finished.
  KtUITypedButton::onUpHandler();
  if (!get_destroyed()) restyle(up_style, up_toggle_style);
}

void KtUIButton::onDownHandler() {
  KtUITypedButton::onDownHandler();
  if (!get_destroyed()) restyle(down_style, down_toggle_style);
}

void KtUIButton::onOverHandler() {
  KtUITypedButton::onOverHandler();
  if (!get_destroyed()) restyle(over_style, over_toggle_style);
}

void KtUIButton::onOutHandler() {
  KtUITypedButton::onOutHandler();
  // Leaving the button goes back to the up styles; there is no separate set for out.
  if (!get_destroyed()) restyle(up_style, up_toggle_style);
}

void KtUIButton::copyStyle(const Ref<KtUITypedButton>& source) {
  KtUITypedButton::copyStyle(source);
  auto b = std::dynamic_pointer_cast<KtUIButton>(source);
  // Another kind of typed button has no label styles, so only the base's part is copied.
  if (!b) return;
  // The style objects are shared, not cloned: editing one later affects both buttons.
  up_style = b->up_style;
  over_style = b->over_style;
  down_style = b->down_style;
  up_toggle_style = b->up_toggle_style;
  over_toggle_style = b->over_toggle_style;
  down_toggle_style = b->down_toggle_style;
  if (!b->label || !label) return;
  const Ref<KtUIText>& from = b->label;
  // A label whose font is not the default one is copied through FontDef. The default font takes
  // the path below, which passes no font name and carries over size, colour, alignment and border.
  if (from->get_font().find(kite::system::KtAssets::FONT_DEFAULT) == std::string::npos) {
    FontDef::copyFromKtText(from)->apply(nullptr, label);
    return;
  }
  Ref<vellum::text::TextFormat> format = from->textField->get_defaultTextFormat();
  label->setFormat(std::nullopt, format->size.value_or(0),
                   kite::util::KtColor(format->color.value_or(0xFFFFFFFFu)), true,
                   kite::text::KtTextAlign::fromVellum(format->align), from->borderStyle,
                   from->borderColor);
}

Ref<KtUIText> KtUIButton::setLabelFormat(std::optional<std::string> font, double size,
                                         kite::util::KtColor color,
                                         std::optional<kite::text::KtTextAlign> alignment,
                                         std::optional<kite::text::KtTextBorderStyle> borderStyle,
                                         kite::util::KtColor borderColor, bool embeddedFont) {
  if (!label) return nullptr;
  label->setFormat(std::move(font), size, color, embeddedFont, std::move(alignment), borderStyle,
                   borderColor);
  return label;
}

Ref<KtUIText> KtUIButton::setLabel(const Ref<KtUIText>& value) { return set_label(value); }

Ref<KtUIText> KtUIButton::getLabel() { return label; }

Ref<KtUIText> KtUIButton::set_label(const Ref<KtUIText>& value) {
  // The typed label is not assigned here; labelChanged takes it from _spriteLabel.
  setSpriteLabel(value);
  return label;
}

// The cast is unchecked, so _spriteLabel must be null or a KtUIText.
void KtUIButton::labelChanged() { label = std::static_pointer_cast<KtUIText>(_spriteLabel); }

void KtUIButton::addIcon(const Ref<KtSprite>& icon, int32_t iconX, int32_t iconY, bool center) {
  // Both graphics are read: callers pass a button and an icon that have one.
  Bitmap current = get_pixels();
  if (!current || !graphic || !icon || !icon->graphic) return;
  // Taken before any stamping. The cache gets a second clone, so stamping there never marks the
  // backup.
  _noIconGraphicsBkup = current->clone();
  const std::string name =
      graphic->key.value_or("null") + ",icon:" + icon->graphic->key.value_or("null");
  auto shared = kite::KtG::bitmap->add(kite::system::KtGraphicAsset(_noIconGraphicsBkup->clone()),
                                       false, name);
  const int32_t w = Num::toInt(get_width()), h = Num::toInt(get_height());
  loadGraphic(kite::system::KtGraphicAsset(shared), true, w, h);
  if (center) {
    iconX = Num::toInt((get_width() - icon->get_width()) * 0.5);
    iconY = Num::toInt((get_height() - icon->get_height()) * 0.5);
  }
  // Stamps land relative to the shown frame; the positions below are within the whole sheet.
  const int32_t regionX = frame ? Num::toInt(frame->frame->x) : 0;
  const int32_t regionY = frame ? Num::toInt(frame->frame->y) : 0;
  // Frames lie one below the other. With a height of 20 and iconY 2, frame 1 is stamped at y 22
  // plus its label offset. Frames from 2 upwards share offset 2, the last one read.
  for (int32_t i = 0; i < numFrames; ++i) {
    const size_t k = std::min<size_t>(static_cast<size_t>(i), 2);
    const double ox = k < labelOffsets.size() ? labelOffsets[k]->x : 0;
    const double oy = k < labelOffsets.size() ? labelOffsets[k]->y : 0;
    stamp(icon, iconX + Num::toInt(ox) - regionX,
          iconY + Num::toInt(i * get_height()) + Num::toInt(oy) - regionY);
  }
  dirty = true;
}

void KtUIButton::removeIcon() {
  if (!_noIconGraphicsBkup) return;
  Bitmap current = get_pixels();
  if (!current) return;
  // Cleared first so that nothing of the icon remains where the backup does not reach. The backup
  // is kept, so calling this again is harmless.
  current->fillRect(vellum::geom::Rectangle(0, 0, current->width(), current->height()), 0u);
  current->copyPixels(*_noIconGraphicsBkup,
                      vellum::geom::Rectangle(0, 0, _noIconGraphicsBkup->width(),
                                              _noIconGraphicsBkup->height()),
                      vellum::geom::Point(0, 0));
  dirty = true;
}

void KtUIButton::changeIcon(const Ref<KtSprite>& icon) {
  // The old icon must go first, or addIcon would take its backup with that icon still in it.
  // Centring is on, so the zeros passed as position are ignored.
  removeIcon();
  addIcon(icon, 0, 0, true);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIButton, "kite.addons.ui.KtUIButton",
                    kite::addons::ui::KtUITypedButton) {
  using kite::addons::ui::KtUIButton;
  c.field("up_style", &KtUIButton::up_style)
      .field("over_style", &KtUIButton::over_style)
      .field("down_style", &KtUIButton::down_style)
      .field("up_toggle_style", &KtUIButton::up_toggle_style)
      .field("over_toggle_style", &KtUIButton::over_toggle_style)
      .field("down_toggle_style", &KtUIButton::down_toggle_style);
}
