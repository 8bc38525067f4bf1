#include "kite/addons/ui/KtUIText.h"

#include <cmath>

#include "kite/addons/ui/FontFixer.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui {

using vellum::core::DynamicArray;
using vellum::core::Num;
using vellum::core::Ref;

void KtUIText::init(double x, double y, double fieldWidth, std::optional<std::string> text,
                    int32_t size, bool embeddedFont) {
  minimumHeight = 1;
  broadcastToKtUI = true;
  name = std::nullopt;
  KtText::init(x, y, fieldWidth, std::move(text), size, embeddedFont);
}

Ref<DynamicArray> KtUIText::set_params(const Ref<DynamicArray>& value) { return params = value; }

double KtUIText::set_minimumHeight(double value) { return minimumHeight = value < 1 ? 1 : value; }

double KtUIText::renderedHeight() {
  if (!graphic || !graphic->bitmap) return 0;
  return graphic->bitmap->height();
}

void KtUIText::resize(double width, double height) {
  const double target = minimumHeight <= height ? height : minimumHeight;
  const double oldHeight = get_height();
  const int32_t direction = target < oldHeight ? -1 : 1;
  set_width(width);
  set_height(target);
  if (textField) textField->set_width(get_width());
  const int32_t startSize = get_size();
  const int32_t startLines = textField ? textField->get_numLines() : 0;
  if ((get_height() - renderedHeight()) * direction > 0) {
    // Each size is measured, not drawn: the bitmap a rebuild would make at that size is
    // followed step by step, and only the size found is drawn, below.
    int32_t measured = graphic ? graphic->height : 4;
    int32_t step = 0;
    while (true) {
      set_size(get_size() + direction);
      if (oldHeight <= target && textField && textField->get_numLines() > startLines) {
        set_size(get_size() - direction);
        break;
      }
      _regen = true;
      measured = Num::toInt(rebuiltHeight(measured));
      if (step > MAX_RESIZE_STEPS - 2) break;
      ++step;
      if ((target - measured) * direction <= 0) break;
    }
    // Ending on the 999th step means no size fits: the old one goes back.
    if (step == MAX_RESIZE_STEPS - 1) set_size(startSize);
  }
  set_width(width);
  set_height(target);
  _regen = true;
  calcFrame(true);
  // Regenerating sizes the sprite to its bitmap; the layout places by the size it asked for.
  set_width(width);
  set_height(target);
}

Ref<KtSprite> KtUIText::clone() {
  auto copy = vellum::core::make<KtUIText>();
  copy->set_width(get_width());
  copy->set_height(get_height());
  const std::string font = FontFixer::fix(get_font());
  kite::util::KtColor color(_defaultFormat && _defaultFormat->color ? *_defaultFormat->color
                                                                    : 0xFFFFFFFFu);
  copy->setFormat(font, get_size(), color);
  if (_defaultFormat && _defaultFormat->align) {
    copy->set_alignment(kite::text::KtTextAlign::fromVellum(_defaultFormat->align));
  }
  copy->set_borderStyle(borderStyle);
  copy->set_borderColor(borderColor);
  copy->set_borderSize(borderSize);
  copy->set_borderQuality(borderQuality);
  copy->set_text(text);
  return copy;
}

}  // namespace kite::addons::ui
