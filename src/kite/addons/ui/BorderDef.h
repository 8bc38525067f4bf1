#pragma once

#include <string>

#include "kite/text/KtTextBorderStyle.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::text {
class KtText;
}

namespace kite::addons::ui {

// How a text's outline or shadow is drawn; shared by reference, `clone` copies.
class BorderDef : public vellum::core::Object {
 public:
  void init(kite::text::KtTextBorderStyle style, kite::util::KtColor color, double size = 1,
            double quality = 1);

  kite::text::KtTextBorderStyle style = kite::text::KtTextBorderStyle::NONE;
  kite::util::KtColor color;
  double size = 1;
  double quality = 1;

  virtual vellum::core::Ref<BorderDef> clone();
  // Style, colour, size, then quality, through the text's setters; returns the text.
  virtual vellum::core::Ref<kite::text::KtText> apply(
      const vellum::core::Ref<kite::text::KtText>& text);
  virtual std::string toString();

  // "border" with "border_color", or the older "shadow" / "outline" / "outline_fast" holding
  // the colour; "border_size" and "border_quality" for both.
  static vellum::core::Ref<BorderDef> fromXML(const vellum::xml::XmlElement& element);
};

}  // namespace kite::addons::ui
