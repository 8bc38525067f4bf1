/*
 * Turns font names, asset paths, live text objects and XML elements into font definitions, and
 * writes those onto text objects. The style is held twice, as bold and italic in the format and as
 * a letter in the file name, so setFontStyle sets the flags and then has fixFontName rebuild the
 * file from them. fromStr resolves a text through FontFixer and the font assets, and the two copy
 * functions build on it before taking over the source's own values. Code that reads format or
 * border directly relies on init having filled both.
 */
#include "kite/addons/ui/FontDef.h"

#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontFixer.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Ascii.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui {

using kite::text::KtTextBorderStyle;
using kite::util::KtColor;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::text::TextFormat;
using vellum::text::TextFormatAlign;

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void removeAll(std::string& text, const std::string& part) {
  // The part must not be empty: an empty one is found at 0 forever and erases nothing.
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

bool fontExists(const std::string& id) {
  return vellum::Assets::exists(id, "FONT");
}

template <typename T>
std::string optText(const std::optional<T>& v) {
  if (!v) return "null";
  if constexpr (std::is_same_v<T, std::string>)
    return *v;
  else if constexpr (std::is_same_v<T, bool>)
    return *v ? "true" : "false";
  else
    return Num::toText(static_cast<double>(*v));
}

}  // namespace

void FontDef::init(const std::string& name_, const std::string& extension_,
                   const std::string& file_, const Ref<TextFormat>& format_,
                   const Ref<BorderDef>& border_) {
  name = name_;
  extension = extension_;
  file = file_;
  format = format_ ? format_ : make<TextFormat>();
  border = border_ ? border_ : make<BorderDef>(KtTextBorderStyle::NONE, KtColor(0u));
  _size = 0;
}

double FontDef::get_size() {
  // The format is the authority and _size its cache, which answers alone once format is null. An
  // absent size reads as 0.
  if (format) _size = format->size.value_or(0);
  return _size;
}

double FontDef::set_size(double value) {
  if (format) format->size = value;
  _size = value;
  return value;
}

Ref<FontDef> FontDef::clone() {
  Ref<BorderDef> borderCopy = border ? border->clone() : nullptr;
  Ref<TextFormat> formatCopy;
  if (format) {
    formatCopy =
        make<TextFormat>(format->font, format->size, format->color, format->bold, format->italic,
                         format->underline, format->url, format->target, format->align,
                         format->leftMargin, format->rightMargin, format->indent, format->leading);
    formatCopy->letterSpacing = format->letterSpacing;
  }
  auto copy = make<FontDef>(name, extension, file, formatCopy, borderCopy);
  // Sets the format and the cache together. A source without a format gets an empty one in the
  // copy through init, which receives its size here; an absent size becomes 0.
  copy->set_size(get_size());
  return copy;
}

Ref<vellum::text::TextField> FontDef::applyTxt(const Ref<vellum::text::TextField>& field) {
  field->setTextFormat(format);
  return field;
}

Ref<kite::text::KtText> FontDef::applyKt(const Ref<kite::text::KtText>& text) {
  std::optional<kite::text::KtTextAlign> align;
  if (format->align) {
    switch (*format->align) {
      case TextFormatAlign::CENTER:
        align = kite::text::KtTextAlign::CENTER;
        break;
      case TextFormatAlign::JUSTIFY:
        align = kite::text::KtTextAlign::JUSTIFY;
        break;
      case TextFormatAlign::RIGHT:
        align = kite::text::KtTextAlign::RIGHT;
        break;
      // LEFT and any alignment without a case above end up left; an absent alignment does not get
      // here and stays absent.
      default:
        align = kite::text::KtTextAlign::LEFT;
        break;
    }
  }
  std::optional<std::string> font;
  if (!file.empty()) font = file;
  const double size = format->size.value_or(0);
  const KtColor color = format->color ? KtColor(*format->color) : KtColor(0xFFFFFFFFu);
  text->setFormat(font, size, color, true, align, border->style, border->color);
  // setFormat is given neither of these two, so they go into the default format afterwards, and
  // updateDefaultFormat follows once both are in place.
  text->_defaultFormat->leading = format->leading;
  text->_defaultFormat->letterSpacing = format->letterSpacing;
  text->updateDefaultFormat();
  return text;
}

void FontDef::apply(const Ref<vellum::text::TextField>& field,
                    const Ref<kite::text::KtText>& text) {
  if (field) applyTxt(field);
  if (text) applyKt(text);
}

void FontDef::fromStr(const std::string& fontText, int32_t depth) {
  // FontFixer can turn a stripped name back into its path: with vera registered for vera.ttf, the
  // text would alternate between the two without end. Depths 0 to 3 run, the call at 4 returns.
  if (depth >= MAX_DEPTH) return;
  const std::string text = FontFixer::fix(fontText);
  const std::string style = getFontStyle(text);
  setFontStyle(style);
  bool found = false;
  for (const char* ext : EXTENSIONS) {
    if (!contains(text, ext)) continue;
    if (fontExists(text)) {
      name = text;
      file = text;
      found = true;
      break;
    }
  }
  if (found) {
    // If vera is not a registered name, a found vera.ttf goes round again as vera, which then
    // matches by adding .ttf, so name ends as vera and file as vera.ttf.
    const std::string stripped = stripFontExtensions(text).value_or("");
    // A style letter means stripped is not empty, so size() - 1 below cannot wrap.
    if (getFontStyle(stripped).empty())
      fromStr(stripped, depth + 1);
    else
      fromStr(stripped.substr(stripped.size() - 1), depth + 1);
    return;
  }
  for (const char* ext : EXTENSIONS) {
    if (fontExists(text + ext)) {
      name = text;
      file = text + ext;
      break;
    }
  }
  setFontStyle(style);
}

FontDef::Text FontDef::stripFontExtensions(const Text& text) {
  if (!text) return text;
  std::string out = *text;
  for (const char* ext : EXTENSIONS) removeAll(out, ext);
  return out;
}

std::string FontDef::getFontExtension(const Text& text) {
  if (!text) return "";
  for (const char* ext : EXTENSIONS)
    if (contains(*text, ext)) return ext;
  return "";
}

std::string FontDef::getFontStyle(const Text& text) {
  if (!text) return "";
  const std::string stripped = stripFontExtensions(text).value_or("");
  // Without this an input that is nothing but an extension would reach back() on an empty string.
  if (stripped.empty()) return "";
  const char c = vellum::core::Ascii::lower(stripped.back());
  if (c == 'b' || c == 'i' || c == 'z') return std::string(1, c);
  return "";
}

void FontDef::fixFontName() {
  const std::string style = getFontStyle(file);
  const std::string ext = getFontExtension(file);
  std::string stripped = stripFontExtensions(file).value_or("");
  // The old letter goes before the new one is added. With only italic set, verab.ttf splits into
  // verab and .ttf, loses the b and becomes verai.ttf; with both flags it becomes veraz.ttf, with
  // none vera.ttf.
  if (!style.empty() && !stripped.empty()) stripped.pop_back();
  const bool bold = format && format->bold.value_or(false);
  const bool italic = format && format->italic.value_or(false);
  const char* suffix = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
  file = stripped + suffix + ext;
}

void FontDef::setFontStyle(const Text& style) {
  const std::string word = style ? vellum::core::Ascii::lower(*style) : std::string();
  // Case is ignored, and an absent or unknown word clears both flags.
  bool bold = false, italic = false;
  if (word == "b" || word == "bold") {
    bold = true;
  } else if (word == "i" || word == "italic") {
    italic = true;
  } else {
    static const char* const BOTH[] = {"z",          "bi",         "ib",  "bold-italic",
                                       "bolditalic", "italicbold", "all", "both"};
    for (const char* w : BOTH) {
      if (word == w) bold = italic = true;
    }
  }
  format->bold = bold;
  format->italic = italic;
  fixFontName();
}

std::string FontDef::toString() {
  std::string formatText = "{font:" + optText(format->font) + ",size:" + optText(format->size) +
                           ",color:" + optText(format->color) + ",bold:" + optText(format->bold) +
                           ",italic:" + optText(format->italic) + "}";
  return "{name:" + name + ",size:" + Num::toText(get_size()) + ",file:" + file +
         ",extension:" + extension + ",format:" + formatText + ",border:" + border->toString() +
         "}";
}

Ref<FontDef> FontDef::copyFromTextField(const Ref<vellum::text::TextField>& field) {
  auto dtf = field->get_defaultTextFormat();
  auto def = make<FontDef>(std::string());
  // Runs before the assignments below because it sets bold and italic from the name; the field's
  // own values then replace them.
  def->fromStr(dtf->font.value_or(std::string()));
  auto& f = *def->format;
  f.font = dtf->font;
  f.size = dtf->size;
  f.color = dtf->color;
  f.bold = dtf->bold;
  f.italic = dtf->italic;
  f.underline = dtf->underline;
  f.url = dtf->url;
  f.letterSpacing = dtf->letterSpacing;
  f.leading = dtf->leading;
  f.target = dtf->target;
  f.align = dtf->align;
  return def;
}

Ref<FontDef> FontDef::copyFromKtText(const Ref<kite::text::KtText>& text) {
  auto def = copyFromTextField(text->textField);
  // The font the text itself reports is resolved in its turn and sets the bold and italic flags
  // again; size, colour and the rest stay as copied from its field.
  def->fromStr(text->get_font());
  def->border->style = text->borderStyle;
  def->border->color = text->borderColor;
  def->border->size = text->borderSize;
  def->border->quality = text->borderQuality;
  return def;
}

Ref<FontDef> FontDef::fromXML(const vellum::xml::XmlElement& element) {
  const std::string font = U::xml_str(element, "font");
  const std::string style = U::xml_str(element, "style");
  const std::string file = font.empty() ? std::string() : KtUI::font(font, style);
  const double size = KtUI::fontSize(file, U::xml_i(element, "size", 8));
  const KtColor color =
      U::xml_color(element, "color", false, KtColor(0xFFFFFFFFu)).value_or(KtColor(0xFFFFFFFFu));
  const std::string alignText = U::xml_str(element, "align", true);
  TextFormatAlign align = TextFormatAlign::LEFT;
  if (alignText == "center")
    align = TextFormatAlign::CENTER;
  else if (alignText == "right")
    align = TextFormatAlign::RIGHT;
  else if (alignText == "justify")
    align = TextFormatAlign::JUSTIFY;
  auto def = make<FontDef>(font, ".ttf", file);
  def->format->color = static_cast<uint32_t>(color);
  def->format->size = size;
  def->format->align = align;
  def->set_size(size);
  // Needs file in place, since it rewrites the letter in that path: style bold turns vera.ttf into
  // verab.ttf, and verab.ttf stays as it is.
  def->setFontStyle(style);
  def->border = BorderDef::fromXML(element);
  return def;
}

}  // namespace kite::addons::ui
