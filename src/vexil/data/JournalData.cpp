/*
 * Holds the journal's entries and the text and link styles they are shown with, both taken from
 * XML. setupStyles and setupJournal each fill one map and do not depend on each other; the getters
 * answer from these maps and give null or something empty before setup and after destroy. Keys are
 * joined with a colon, "text:default" for a style and "category:page" for an entry, and the
 * getters rely on that form. Sizes and counts are checked against fixed bounds as the XML is read,
 * and a breach is raised as an Error.
 */
#include "vexil/data/JournalData.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextFormat.h"
#include "vexil/data/JournalLinkStyle.h"
#include "vexil/data/JournalTextStyle.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using kite::addons::ui::U;
using kite::util::KtColor;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// The "value" of the first child of that name, lower-cased; empty when absent.
std::string valueOf(const XmlElement& style, const char* name) {
  return style.hasElement(name) ? U::xml_str(style.element(name), "value", true) : std::string();
}

int32_t intOf(const XmlElement& style, const char* name) {
  return style.hasElement(name) ? U::xml_i(style.element(name), "value") : 0;
}

// The bound itself is still allowed; only a count above it throws.
void checkCount(size_t count, size_t max, const std::string& where, const char* what) {
  if (count > max) throw Error(where + " holds more than " + std::to_string(max) + " " + what);
}

// The page's items, and those of its layouts, within the bounds.
void checkItems(const XmlElement& holder, const std::string& where) {
  // A layout counts as one item here, and its contents are counted afresh by the recursive call.
  // The bound therefore holds for each holder separately, not for the page's total.
  size_t count = holder.elements("text").size() + holder.elements("image").size() +
                 holder.elements("layout").size();
  checkCount(count, JournalData::MAX_ITEMS, where, "items");
  for (const XmlElement& t : holder.elements("text")) {
    if (t.innerText().size() > JournalData::MAX_TEXT ||
        t.optionalAttribute("link").value_or("").size() > JournalData::MAX_TEXT)
      throw Error(where + " holds a text longer than " + std::to_string(JournalData::MAX_TEXT) +
                  " bytes");
  }
  for (const XmlElement& l : holder.elements("layout")) checkItems(l, where);
}

}  // namespace

void JournalData::destroy() {
  // Only styles that are IDestroyable are destroyed; the others are just released when the map is
  // cleared.
  if (styles) {
    for (auto& [name, style] : *styles)
      if (auto d = vellum::core::cast<IDestroyable>(style)) d->destroy();
    styles->clear();
  }
  if (entries) entries->clear();
  styles = nullptr;
  entries = nullptr;
}

uint32_t JournalData::digestHexColor(const std::string& text) {
  std::optional<KtColor> color = KtColor::fromString(text);
  if (!color) throw Error("\"" + text + "\" is not a colour");
  return static_cast<uint32_t>(*color);
}

// Replaces all styles at once: the map starts empty, so without a `styles` section no style
// remains.
void JournalData::setupStyles(const XmlElement& root) {
  styles = std::make_shared<StyleMap>();
  if (!root.hasElement("styles")) return;
  XmlElement section = root.element("styles");
  // Counts every child of the section, of whatever name, before any style is built.
  checkCount(section.elements().size(), MAX_STYLES, "styles", "styles");
  Ref<JournalTextStyle> base;
  for (const XmlElement& e : section.elements("text")) {
    std::string id = U::xml_str(e, "id", true);
    // The texts are kept beside the parsed numbers because an empty text is what marks a setting
    // as not given. With a default size of 16, a style without a size gets 16, while one that
    // writes "0" keeps 0.
    std::string bold = valueOf(e, "bold"), italic = valueOf(e, "italic"),
                underline = valueOf(e, "underline"), aa = valueOf(e, "aa"),
                shadow = valueOf(e, "shadow"), size = valueOf(e, "size"),
                leading = valueOf(e, "leading"), spacing = valueOf(e, "letter_spacing"),
                font = valueOf(e, "font"), align = valueOf(e, "align"),
                special = valueOf(e, "special");
    bool isBold = bold == "true", isItalic = italic == "true", isUnderline = underline == "true";
    int32_t shadowN = intOf(e, "shadow");
    std::optional<int32_t> sizeN = intOf(e, "size"), leadingN = intOf(e, "leading");
    double spacingN =
        e.hasElement("letter_spacing") ? U::xml_f(e.element("letter_spacing"), "value") : 0;
    // A NaN spacing counts as 0. Its text was given, so the default's spacing does not replace it
    // further down.
    if (std::isnan(spacingN)) spacingN = 0;
    // Only the first "default" counts: later elements inherit from it even if replaced.
    if (!base) {
      auto it = styles->find("text:default");
      if (it != styles->end()) base = vellum::core::cast<JournalTextStyle>(it->second);
    }
    // Elements inherit only if they come after the "default" one; earlier ones keep zeros, false
    // and empty texts for what they leave out. `aa` is not inherited, so each style must state it
    // for itself.
    if (base) {
      if (bold.empty()) isBold = base->bold;
      if (italic.empty()) isItalic = base->italic;
      if (underline.empty()) isUnderline = base->underline;
      if (shadow.empty()) shadowN = base->shadow;
      if (size.empty()) sizeN = base->size;
      if (spacing.empty()) spacingN = base->letter_spacing;
      if (leading.empty()) leadingN = base->leading;
      if (align.empty()) align = base->align;
      if (font.empty()) font = base->font;
      if (special.empty()) special = base->special;
    }
    // Comes after the inheritance, so "left" applies only where neither the style nor the default
    // names an alignment.
    if (align.empty()) align = "left";
    (*styles)["text:" + id] =
        make<JournalTextStyle>(id, font, sizeN, isBold, isItalic, isUnderline, align, shadowN,
                               special, aa == "true", leadingN, spacingN);
  }
  for (const XmlElement& e : section.elements("link")) {
    std::string id = U::xml_str(e, "id", true);
    // A colour that is not given stays 0. Mind the order: the array follows the comment, but the
    // constructor below is handed old, new, old_over, new_over, hence the indexes 0, 2, 1, 3.
    uint32_t colors[4] = {0, 0, 0, 0};  // old, old_over, new, new_over
    for (const XmlElement& c : e.elements("color")) {
      std::string which = U::xml_str(c, "id", true);
      std::string value = U::xml_str(c, "value", true);
      std::optional<KtColor> color = KtColor::fromString(value);
      // Thrown before the id is looked at, so even a colour with an unknown id, which is otherwise
      // ignored, must be readable.
      if (!color) throw Error("link style \"" + id + "\": \"" + value + "\" is not a colour");
      uint32_t v = static_cast<uint32_t>(*color);
      if (which == "old")
        colors[0] = v;
      else if (which == "old_over")
        colors[1] = v;
      else if (which == "new")
        colors[2] = v;
      else if (which == "new_over")
        colors[3] = v;
    }
    (*styles)["link:" + id] =
        make<JournalLinkStyle>(id, colors[0], colors[2], colors[1], colors[3]);
  }
}

std::vector<XmlElement> JournalData::getIndexes() {
  std::vector<XmlElement> list;
  if (!entries) return list;
  // Picks the entries whose key has exactly "index" between the first and second colon, or up to
  // the end without a second: "lore:index" and "lore:index:2" match, "index:lore" and
  // "lore:indexes" do not.
  for (const auto& [name, element] : *entries) {
    size_t first = name.find(':');
    if (first == std::string::npos) continue;
    size_t second = name.find(':', first + 1);
    if (name.compare(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1,
                     "index") == 0)
      list.push_back(element);
  }
  // Stable, so entries with the same position stay in the order the map gave them.
  std::stable_sort(list.begin(), list.end(),
                   [this](const XmlElement& a, const XmlElement& b) { return mySort(a, b) < 0; });
  return list;
}

int32_t JournalData::mySort(const XmlElement& a, const XmlElement& b) {
  int32_t pa = U::xml_i(a, "position"), pb = U::xml_i(b, "position");
  // Compares instead of subtracting, as a difference of two far apart positions could overflow.
  return pb < pa ? 1 : (pa < pb ? -1 : 0);
}

Ref<vellum::core::Object> JournalData::getStyle(const std::string& kind, const std::string& id) {
  if (!styles) return nullptr;
  // The kind is part of the key, so a text style and a link style may have the same id.
  auto it = styles->find(kind + ":" + id);
  return it == styles->end() ? nullptr : it->second;
}

Ref<FontDef> JournalData::getStyleDef(const Ref<kite::text::KtText>& text, const std::string& kind,
                                      const std::string& id) {
  // The cast also turns down a link style, so asking for a kind other than text gives null just as
  // an unknown id does.
  auto style = vellum::core::cast<JournalTextStyle>(getStyle(kind, id));
  if (!style) return nullptr;
  Ref<FontDef> def = style->getKtTextFontDef(text);
  // Size, leading and letter spacing are scaled by the same factor to keep their proportions: at
  // 1.5, a size of 16 with a leading of 4 becomes 24 with 6. An unset leading or spacing ends up
  // as 0.
  const double f = UU::pt600(1);
  def->set_size(Num::toInt(def->get_size() * f, 0));
  if (def->format) {
    def->format->leading = Num::toInt(def->format->leading.value_or(0) * f, 0);
    def->format->letterSpacing = Num::toInt(def->format->letterSpacing.value_or(0) * f, 0);
  }
  return def;
}

XmlElement JournalData::getEntry(const std::string& name) {
  if (!entries) return XmlElement();
  auto it = entries->find(name);
  return it == entries->end() ? XmlElement() : it->second;
}

void JournalData::setupJournal(const XmlElement& root) {
  std::vector<XmlElement> list = root.elements("entry");
  checkCount(list.size(), MAX_ENTRIES, "the journal", "entries");
  // All entries are checked before the map is built, so a journal that breaks a bound throws with
  // the former `entries` untouched.
  for (const XmlElement& e : list) {
    std::string name = U::xml_str(e, "category", true) + ":" + U::xml_str(e, "page", true);
    std::vector<XmlElement> pages = e.elements("page");
    checkCount(pages.size(), MAX_PAGES, "entry \"" + name + "\"", "pages");
    for (const XmlElement& p : pages) checkItems(p, "entry \"" + name + "\"");
    for (const XmlElement& l : e.elements("lookup")) checkItems(l, "entry \"" + name + "\"");
  }
  // A later entry with the same category and page replaces the earlier one, though both counted
  // towards the bound on entries.
  auto map = std::make_shared<ElementMap>();
  for (const XmlElement& e : list)
    (*map)[U::xml_str(e, "category", true) + ":" + U::xml_str(e, "page", true)] = e;
  entries = map;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalData, "com.corvanta.vexil.JournalData",
                    vellum::core::Object) {
  c.constructor();
}
