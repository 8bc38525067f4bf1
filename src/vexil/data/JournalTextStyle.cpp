/*
 * Holds the settings of one text style and turns them into a font definition for a given text.
 * getKtTextFontDef copies the text's present definition and then writes the style's fields over
 * it, so whatever the style does not set comes through from the text. apply passes the text its
 * own values back.
 */
#include "vexil/data/JournalTextStyle.h"

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtText.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextFormatAlign.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using vellum::core::Ref;
using vellum::text::TextFormatAlign;

namespace {

// The name must match an enum entry exactly, case included; any other name gives none, which
// leaves the format without an alignment.
std::optional<TextFormatAlign> alignOf(const std::string& name) {
  for (const auto& e : vellum::core::EnumInfo<TextFormatAlign>::entries)
    if (e.name == name) return e.value;
  return std::nullopt;
}

}  // namespace

void JournalTextStyle::init(const std::string& id_, const std::string& font_,
                            std::optional<int32_t> size_, bool bold_, bool italic_, bool underline_,
                            const std::string& align_, int32_t shadow_, const std::string& special_,
                            bool aa_, std::optional<int32_t> leading_, double letter_spacing_) {
  id = id_;
  font = font_;
  size = size_;
  bold = bold_;
  italic = italic_;
  underline = underline_;
  align = align_;
  shadow = shadow_;
  special = special_;
  aa = aa_;
  leading = leading_;
  letter_spacing = letter_spacing_;
}

Ref<FontDef> JournalTextStyle::getKtTextFontDef(const Ref<kite::text::KtText>& text) {
  // The text's current format, font and border first (the copy takes all three): the style
  // overrides only its own settings.
  Ref<FontDef> def = FontDef::copyFromKtText(text);
  def->fromStr("assets/fonts/" + text->get_font());
  auto& f = *def->format;
  f.bold = bold;
  f.italic = italic;
  f.underline = underline;
  f.font = font;
  // A style without a size clears the one copied from the text instead of letting it linger.
  // Leading works the same way, so a leading of 0 and no leading are different settings.
  if (size)
    f.size = *size;
  else
    f.size.reset();
  f.align = alignOf(align);
  if (leading)
    f.leading = *leading;
  else
    f.leading.reset();
  f.letterSpacing = letter_spacing;
  // The faces become one letter after the font name: a font "serif" that is bold and italic gives
  // "serifz", bold alone "serifb", and neither leaves "serif".
  const char* suffix = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
  def->fromStr(font + suffix);
  return def;
}

void JournalTextStyle::apply(const Ref<kite::addons::ui::KtUIText>& text) {
  text->setFormat(text->get_font(), text->get_size(), kite::util::KtColor(text->color), true,
                  text->get_alignment());
  text->set_text(text->text);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalTextStyle, "com.corvanta.vexil.JournalTextStyle",
                    vellum::core::Object) {}
