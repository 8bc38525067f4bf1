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
                    double size, bool embeddedFont) {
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
  // In a layout's unit the letters are fitted as the 600-row design fits them, at its sizes and
  // in its pixels, and then take the size found scaled: measured at the scaled sizes, the
  // gutters (the same pixels at every size) and the lines' rounding to whole pixels would pick
  // larger letters.
  const double unit = std::isfinite(point) && point > 0 ? point : 1;
  // To a 64th, as the sizes: 19.2 rows at 1.2 is the design's 16, not a hair over it.
  const double goal = unit == 1 ? target : std::round(target / unit * 64) / 64;
  const double widgetHeight = get_height();
  // As tall as its bitmap, not a box's height given before: the design's is its bitmap's too.
  const bool asDrawn = widgetHeight == renderedHeight();
  set_width(width);
  set_height(target);
  if (unit != 1) set_size(std::round(get_size() / unit * 64) / 64);
  if (textField) textField->set_width(get_width() / unit);
  const double startSize = get_size();
  const int32_t startLines = textField ? textField->get_numLines() : 0;
  const double rendered = unit == 1 ? renderedHeight() : rebuiltHeight(renderedHeight() / unit);
  const double oldHeight = unit != 1 && asDrawn ? rendered : widgetHeight / unit;
  const int32_t direction = goal < oldHeight ? -1 : 1;
  // A scaled box has lost up to a pixel of the window to whole pixels: letters the design's
  // box holds still fit it, not a size smaller. Below a unit of 1 that pixel is more than one
  // of the design's.
  const double slack = unit != 1 && direction < 0 ? 1 / unit : 0;
  if ((goal - rendered) * direction > slack) {
    // Each size is measured, not drawn: the bitmap a rebuild would make at that size is
    // followed step by step, and only the size found is drawn, below.
    int32_t measured = unit == 1 ? (graphic ? graphic->height : 4) : Num::toInt(rendered);
    int32_t step = 0;
    while (true) {
      // Whole sizes, from the one it had with its fraction cut.
      set_size(std::trunc(get_size()) + direction);
      if (oldHeight <= goal && textField && textField->get_numLines() > startLines) {
        set_size(std::trunc(get_size()) - direction);
        break;
      }
      _regen = true;
      measured = Num::toInt(rebuiltHeight(measured));
      if (step > MAX_RESIZE_STEPS - 2) break;
      ++step;
      if ((goal - measured) * direction <= slack) break;
    }
    // Ending on the 999th step means no size fits: the old one goes back.
    if (step == MAX_RESIZE_STEPS - 1) set_size(startSize);
  }
  if (unit != 1) set_size(get_size() * unit);
  set_width(width);
  set_height(target);
  if (textField) textField->set_width(width);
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
  copy->point = point;
  copy->set_borderStyle(borderStyle);
  copy->set_borderColor(borderColor);
  copy->set_borderSize(borderSize);
  copy->set_borderQuality(borderQuality);
  copy->set_text(text);
  return copy;
}

}  // namespace kite::addons::ui
