/*
 * Holds a text border as four plain values, pushes them onto a text object and reads them from
 * XML. Parsing accepts two notations and reduces both to the same definition, so code that applies
 * a border need not know which one was used.
 */
#include "kite/addons/ui/BorderDef.h"

#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "vellum/core/Num.h"

namespace kite::addons::ui {

using kite::text::KtTextBorderStyle;
using kite::util::KtColor;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void BorderDef::init(KtTextBorderStyle style_, KtColor color_, double size_, double quality_) {
  style = style_;
  color = color_;
  size = size_;
  quality = quality_;
}

Ref<BorderDef> BorderDef::clone() {
  return make<BorderDef>(style, color, size, quality);
}

Ref<kite::text::KtText> BorderDef::apply(const Ref<kite::text::KtText>& text) {
  text->set_borderStyle(style);
  text->set_borderColor(color);
  text->set_borderSize(size);
  text->set_borderQuality(quality);
  return text;
}

std::string BorderDef::toString() {
  return "{style:" + std::string(vellum::core::Enum<KtTextBorderStyle>::toString(style)) +
         ",color:" + std::to_string(static_cast<uint32_t>(color)) + ",size:" + Num::toText(size) +
         ",quality:" + Num::toText(quality) + "}";
}

namespace {

// The older attributes serve as switch and colour at once, so "false" and "none" have to be
// recognised as off before the text is read as a colour.
bool isSet(const std::string& text) {
  return !text.empty() && text != "false" && text != "none";
}

// Text that does not parse gives colour 0, and the caller still turns the style on.
KtColor colorOf(const std::string& text) {
  return KtColor::fromString(text).value_or(KtColor(0u));
}

}  // namespace

Ref<BorderDef> BorderDef::fromXML(const vellum::xml::XmlElement& element) {
  const std::string border = U::xml_str(element, "border");
  const KtColor color = U::xml_color(element, "border_color", false, KtColor(0u)).value_or(0u);
  const double size = U::xml_f(element, "border_size", 1);
  // The quality defaults to 0 here, whereas a definition built directly defaults to 1.
  const double quality = U::xml_f(element, "border_quality", 0);
  // The style starts as NONE and stays so for an unrecognised "border" word; the older attributes
  // are consulted only when "border" is empty.
  auto def = make<BorderDef>(KtTextBorderStyle::NONE, color, size, quality);
  if (border == "shadow") {
    def->style = KtTextBorderStyle::SHADOW;
  } else if (border == "outline") {
    def->style = KtTextBorderStyle::OUTLINE;
  } else if (border == "outline_fast") {
    def->style = KtTextBorderStyle::OUTLINE_FAST;
  } else if (border.empty()) {
    const std::string shadow = U::xml_str(element, "shadow", true);
    const std::string outline = U::xml_str(element, "outline", true);
    const std::string outlineFast = U::xml_str(element, "outline_fast");
    // The first attribute that is set wins, in the order shadow, outline, outline_fast, and its
    // colour replaces "border_color". With shadow "none" and an outline colour, the outline is
    // used.
    if (isSet(shadow)) {
      def->style = KtTextBorderStyle::SHADOW;
      def->color = colorOf(shadow);
    } else if (isSet(outline)) {
      def->style = KtTextBorderStyle::OUTLINE;
      def->color = colorOf(outline);
    } else if (isSet(outlineFast)) {
      def->style = KtTextBorderStyle::OUTLINE_FAST;
      def->color = colorOf(outlineFast);
    }
  }
  return def;
}

}  // namespace kite::addons::ui
