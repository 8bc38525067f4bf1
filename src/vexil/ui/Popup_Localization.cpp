/*
 * Runs a dialog that lists the locales of the lexicon's index as radio rows, repaints itself in
 * the language picked and loads that language on confirmation. create() fetches and sorts the
 * codes, postCreate() takes the running locale as chosenLocale, and refresh() paints from those
 * two; a radio click changes chosenLocale and paints again. The lexicon is reloaded only in
 * confirm(), which goes back to the running locale when a load fails. Confirming and cancelling
 * leave through onLocaleInit(), while keepOnEnd() stores the choice without loading it. Row
 * tooltips can mix two languages, so onShowTooltip() swaps fonts and shows them again, held back
 * by ttSwitch until the next update().
 */
#include "vexil/ui/Popup_Localization.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/LexiconEx.h"
#include "vellum/text/TextField.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Divides a bilingual name into its two halves; the tooltip titles are joined with it too.
constexpr const char* SPLIT = " (";

// None for text that is no number, so the caller picks the fallback: sorting puts such a locale
// last, sizes and row indexes take 0.
std::optional<int32_t> number(const std::string& text) {
  int32_t out = 0;
  if (!Conventions::readInt(text, out)) return std::nullopt;
  return out;
}

// A borrowed pointer, null while the shared data or its locale data is not there; callers test it
// before use.
LexiconEx* lexicon() {
  const auto& omni = OmniData::OMNI;
  return omni && omni->LOCALE_DATA ? omni->LOCALE_DATA.get() : nullptr;
}

std::string note(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

void Popup_Localization::init(Callback callback_) {
  callback = std::move(callback_);
  Popup_Confirmation::init("", "", std::string(CONFIRM),
                           Button{UU::sysTxt("$MISC_OKAY", "fu"), "ok"});
  _xml_id = std::string("ui/popup_locale");
}

// Locales with a numeric "sort" come first in ascending order, the others follow by code. With
// en=1, de=2 and no number for fr and cs the result is en, de, cs, fr.
void Popup_Localization::sortLocales(std::vector<std::string>& codes) {
  auto* lex = lexicon();
  // Parsed once per code up front, so the comparator only looks values up; its sort[...] finds
  // existing keys and adds none.
  std::map<std::string, std::optional<int32_t>> sort;
  for (const auto& code : codes) {
    const std::string text = lex ? lex->getIndexAttribute(code, "sort") : std::string();
    sort[code] = number(text);
  }
  // Two equal numbers compare false both ways, and the stable sort then leaves those locales in
  // the order they came in.
  std::stable_sort(codes.begin(), codes.end(), [&](const std::string& a, const std::string& b) {
    const auto& x = sort[a];
    const auto& y = sort[b];
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();
    return a < b;
  });
}

void Popup_Localization::create() {
  auto* lex = lexicon();
  // Without an index the list is empty and refresh() hides the rows. The order settled here is the
  // row number from now on: locales[i] belongs to radio i, region_i, status_i and flag_i.
  locales = lex && lex->indexLocales ? lex->get_locales() : std::vector<std::string>();
  sortLocales(locales);
  Popup_Confirmation::create();
  // A column of languages over Okay: each arrow goes where it points (Right took the next
  // language down, Down from Okay the first).
  if (cursor) cursor->byDirection = true;
}

void Popup_Localization::postCreate() {
  Popup_Confirmation::postCreate();
  const auto& omni = OmniData::OMNI;
  // "black" is set after the layout is shifted, so that its x ends at 0 whatever the shift did to
  // it.
  if (_ui && omni && !omni->isWideScreen() && omni->isStandardScreen()) {
    _ui->x = std::trunc(UU::pt600(70));
    if (auto back = _ui->getAsset("black", true)) back->x = 0;
  }
  if (module) module->initRound();
  auto* lex = lexicon();
  // Must precede refresh(), which takes the fonts, the header texts and the selected radio from
  // chosenLocale.
  chosenLocale = lex ? lex->locale : std::string();
  refresh();
}

void Popup_Localization::destroy() { Popup_Confirmation::destroy(); }

void Popup_Localization::update(double elapsed) {
  Popup_Confirmation::update(elapsed);
  // Cleared once per update, so onShowTooltip() replaces at most one tooltip between two updates.
  ttSwitch = false;
}

std::string Popup_Localization::getSpacer() const { return "\n" + std::string(20, '*') + "\n"; }

// Turns a bold font file into its regular one by name: "fontb.ttf" becomes "font.ttf". It changes
// the object it is given, so callers pass a fresh copy from copyFromKtText. A font not marked
// bold, or whose file lacks the ending, comes back untouched.
Ref<FontDef> Popup_Localization::regularizeFont(const Ref<FontDef>& font) {
  if (!font || !font->format || !font->format->bold.value_or(false)) return font;
  if (font->file.find("b.ttf") == std::string::npos) return font;
  auto replace = [](std::string& text) {
    // The search resumes at the replaced spot, behind whatever stood before it, so "bb.ttf" loses
    // one b and becomes "b.ttf".
    for (size_t at = text.find("b.ttf"); at != std::string::npos; at = text.find("b.ttf", at))
      text.replace(at, 5, ".ttf");
  };
  replace(font->file);
  replace(font->name);
  return font;
}

// An unknown or empty code gives the default Font, which leaves the caller nothing to look up or
// test first.
Popup_Localization::Font Popup_Localization::fontOf(const std::string& code) {
  Font font;
  auto* lex = lexicon();
  if (!lex || code.empty() || !lex->indexLocales || !lex->indexLocales->contains(code))
    return font;
  const std::string name = lex->getIndexAttribute(code, "value", "font");
  const std::string style = lex->getIndexAttribute(code, "style", "font");
  // A locale without a font keeps the layout's: a path to no file would draw nothing.
  if (!name.empty()) font.path = kite::addons::ui::U::font(name, style);
  // A locale without a size starts from 0 here, and applyFont() leaves a text's size alone unless
  // the number is above zero.
  font.size = static_cast<int32_t>(std::trunc(
      UU::pt600(number(lex->getIndexAttribute(code, "size", "font")).value_or(0))));
  font.bold = style == "bold";
  return font;
}

// "French (Français)" gives "French" and "Français)": the opening bracket is dropped and the
// closing one stays, so refresh() puts back only "(". Without a bracket the whole name is the
// first part.
std::pair<std::string, std::string> Popup_Localization::splitName(const std::string& name) {
  const size_t first = name.find(SPLIT);
  if (first == std::string::npos) return {name, std::string()};
  const size_t from = first + 2;
  // A further bracket ends the second part: "A (B (C)" gives "A" and "B".
  const size_t next = name.find(SPLIT, from);
  return {name.substr(0, first),
          name.substr(from, next == std::string::npos ? std::string::npos : next - from)};
}

namespace {

// Where a text's drawn letters begin and end across, in its parent's pixels; none when it
// paints nothing. A field's blanks (the names' padding) are no letters.
std::optional<std::pair<double, double>> inkAcross(KtUIText& text) {
  const vellum::geom::Rectangle ink = UU::transparentBounds(text.get_pixels());
  if (ink.width <= 0) return std::nullopt;
  // The bounds are in unscaled bitmap pixels. A text at x 100 with scale 0.5 and ink from 10, 40
  // wide, covers 105 to 125.
  const double s = text.scale ? text.scale->x : 1;
  return std::pair{text.x + ink.x * s, text.x + (ink.x + ink.width) * s};
}

// The row's second name moves left until its letters end a gap before the region's, never
// onto the first name's: by the box alone both fit, the padding counted, while the letters of
// "(Esperanto)" ran into "Monde" in French.
void clearOfRegion(KtUIText& second, KtUIText& region, KtUIText* first) {
  const auto mine = inkAcross(second), theirs = inkAcross(region);
  if (!mine || !theirs) return;
  const double gap = std::max(2.0, std::trunc(UU::pt600(10)));
  // How far the second name reaches into the gap: letters ending at 310, a gap of 10 and a region
  // starting at 300 give 20. Zero or less means it already stands clear.
  const double over = mine->second + gap - theirs->first;
  if (over <= 0) return;
  double room = over;
  if (first)
    if (const auto before = inkAcross(*first)) room = std::min(over, mine->first - gap - before->second);
  // With no space left the cap is zero or negative and the text stays put, as it must not move
  // right.
  if (room > 0) second.x = std::floor(second.x - room);
}

// An empty path keeps the current font, and an absent or non-positive size keeps the current size;
// boldness is set regardless. Headers and the button pass no size and so keep theirs.
void applyFont(const Ref<KtUIText>& text, const std::string& path, bool bold,
               std::optional<int32_t> size = std::nullopt) {
  if (!text) return;
  if (!path.empty()) text->set_font(path);
  text->set_bold(bold);
  if (size && *size > 0) text->set_size(*size);
}

}  // namespace

// Paints the dialog from locales and chosenLocale. It runs at the start, after a radio click and
// after a failed load, so its steps have to bear repeating on widgets already changed.
void Popup_Localization::refresh() {
  auto* lex = lexicon();
  if (!_ui || !lex) return;
  const std::string& c = chosenLocale;
  // False for an empty or unlisted choice: the headers then keep the texts they have and the
  // button falls back to "Okay".
  const bool known = std::find(locales.begin(), locales.end(), c) != locales.end();
  const Font chosen = fontOf(c);
  auto language = cast<KtUIText>(_ui->getAsset("language", true));
  auto region = cast<KtUIText>(_ui->getAsset("region", true));
  auto status = cast<KtUIText>(_ui->getAsset("status", true));
  for (const auto& header : {language, region, status}) applyFont(header, chosen.path, chosen.bold);
  if (known) {
    if (language) language->set_text(lex->getIndexString("$UI_LANGUAGE", c));
    if (region) region->set_text(lex->getIndexString("$UI_REGION", c));
    if (status) status->set_text(lex->getIndexAttribute(c, "word", "status"));
  }
  if (tooltips && tooltips->defaultStyle && language) {
    // The language header already carries the chosen locale's font, so a regular-weight copy of it
    // becomes the tooltips' default.
    auto r = regularizeFont(FontDef::copyFromKtText(language));
    auto& style = *tooltips->defaultStyle;
    for (auto* format : {&style.titleFormat, &style.bodyFormat}) {
      if (!*format || !r) continue;
      (*format)->name = r->name;
      (*format)->file = r->file;
      if ((*format)->format && r->format) {
        (*format)->format->font = format == &style.titleFormat ? r->format->font : r->file;
        (*format)->format->bold = false;
      }
    }
  }
  if (auto button = cast<kite::addons::ui::KtUIButton>(_btn_affirm)) {
    if (auto label = button->getLabel()) {
      const std::string word = known ? lex->getIndexAttribute(c, "accept", "ui") : std::string();
      applyFont(label, chosen.path, chosen.bold);
      label->set_text(word.empty() ? std::string("Okay") : kite::addons::ui::U::FU(word));
    }
  }
  auto radios = cast<KtUIRadioGroup>(_ui->getAsset("radios", true));
  if (!radios) return;
  auto& list = radios->getRadios();
  const int32_t count = static_cast<int32_t>(locales.size());
  // The layout has a fixed number of rows: those past the last locale are hidden, and locales past
  // the last row are not shown.
  for (int32_t i = 0; i < ROWS; ++i) {
    const std::string n = std::to_string(i);
    auto radio = i < static_cast<int32_t>(list.size()) ? list[i] : nullptr;
    auto regionText = cast<KtUIText>(_ui->getAsset("region_" + n, true));
    auto statusText = cast<KtUIText>(_ui->getAsset("status_" + n, true));
    auto flag = _ui->getAsset("flag_" + n, true);
    if (i < count) {
      const std::string& l = locales[i];
      if (l == c) radios->set_selectedIndex(i);
      // The cast holds only while the layout's placeholder is in place. The sprite then takes over
      // its name, so later refreshes leave the flag as it is; it depends on the row's locale, not
      // on the choice.
      if (auto place = cast<kite::addons::ui::KtUIRegion>(flag)) {
        auto bitmap = UU::getFlagIcon(l, place->get_height(), FlagBorder{1, 0xFF000000u});
        auto sprite = make<kite::addons::ui::KtUISprite>(0, 0);
        // No flag picture: the place stays empty rather than showing a stand-in image.
        if (bitmap)
          sprite->loadGraphic(bitmap);
        else
          sprite->visible = false;
        flag = _ui->replaceAsset("flag_" + n, sprite, true, true, true);
      }
      const bool volunteer = lex->getIndexAttribute(l, "volunteer") == "true";
      const bool beta = lex->getIndexAttribute(l, "beta") == "true";
      const std::string contributors = lex->getIndexAttribute(l, "value", "contributors");
      const Font own = fontOf(l);
      const std::string kind = volunteer ? "volunteer" : "official";
      // Builds the title in the language passed in, so that a row can show it in the chosen
      // language and again in its own. A beta locale gets the beta note's title after a comma.
      auto title = [&](const std::string& in) {
        std::string t = note(lex->getNoteTitle(in, kind));
        if (beta) t += ", " + note(lex->getNoteTitle(in, "beta"));
        return t;
      };
      auto body = [&](const std::string& in) {
        std::string b = note(lex->getNoteBody(in, kind)) + "\n" + contributors;
        if (beta) b += "\n\n" + note(lex->getNoteBody(in, "beta"));
        return b;
      };
      std::string ttTitle = title(c);
      std::string ttBody = body(c);
      // On a row other than the chosen one, the title field carries the chosen language's title,
      // the row's own title in brackets and the chosen language's body; the body field carries the
      // spacer and the row's own text. The split lets onShowTooltip() give the two fields
      // different fonts.
      if (l != c) {
        ttTitle = ttTitle + SPLIT + title(l) + ")\n" + ttBody;
        ttBody = getSpacer() + body(l);
      }
      if (radio && tooltips) {
        auto data = make<kite::addons::ui::TooltipData>();
        data->title = ttTitle;
        data->body = ttBody;
        auto style = make<kite::addons::ui::TooltipStyle>();
        style->titleWidth = std::trunc(UU::pt600(200));
        style->bodyWidth = std::trunc(UU::pt600(200));
        data->style = style;
        // Over the region and status columns, its left edge on the row's region and no arrow
        // (the box stands off its radio): on the left of the radio it stood outside the dialog
        // on a wide window, and right against it it covered the row's flag and name, the very
        // choices the player reads. Without a region text, right of the radio.
        if (regionText)
          data->anchor = make<kite::addons::ui::Anchor>(regionText->x - radio->x, 0, "left",
                                                        "center", "left", "center");
        else
          data->anchor = make<kite::addons::ui::Anchor>(0, 0, "right", "center", "left", "center");
        // Asked before the data is replaced; a tooltip already open for this row is hidden and
        // shown again to pick up the new texts.
        const bool showing = tooltips->doesCurrentTooltipBelongTo(radio);
        tooltips->add(radio, data);
        if (showing) {
          tooltips->hideCurrent();
          tooltips->showTooltipFor(radio);
        }
      }
      // The blanks are part of the name, so after the split they stay in front of the first half.
      // The chosen row takes its native name, the others a bilingual one.
      const std::string name = std::string(14, ' ') +
                               lex->getIndexString(l != c ? "$LANGUAGE_BILINGUAL" : "$LANGUAGE_NATIVE",
                                                   l, c);
      const auto [first, second] = splitName(name);
      const bool twoParts = name.find(SPLIT) != std::string::npos;
      auto label = radio ? radio->getLabel() : nullptr;
      if (label) {
        applyFont(label, chosen.path, chosen.bold, chosen.size);
        label->set_text(first + "    ");
      }
      // Called after the label has its font and first name, because the second text is placed by
      // the label's text width.
      auto secondText = getBilingualKtText(label, i);
      // A row can change from two names to one when it becomes the chosen one, so the second text
      // is emptied, or the earlier name would stay beside the label.
      if (!twoParts) {
        if (label) label->set_text(name);
        if (secondText) secondText->set_text("");
      } else if (secondText) {
        applyFont(secondText, own.path, own.bold, own.size);
        secondText->set_text(std::string(6, ' ') + "(" + second);
      }
      if (regionText) {
        applyFont(regionText, chosen.path, chosen.bold, chosen.size);
        regionText->set_text(lex->getIndexString("$REGION", l, c));
        // Comes after both texts have their fonts and strings, since it measures the letters
        // drawn.
        if (twoParts && secondText) clearOfRegion(*secondText, *regionText, label.get());
      }
      if (statusText) statusText->set_text(lex->getIndexAttribute(l, "value", "status"));
    } else {
      if (radio) {
        // Deactivated as well as hidden, so the radio group does not count an empty row as a
        // choice.
        radios->setRadioActive(i, false);
        radio->visible = false;
      }
      for (const auto& hidden : {Ref<kite::KtSprite>(regionText), flag, Ref<kite::KtSprite>(statusText)})
        if (hidden) hidden->visible = false;
    }
    if (radio && regionText) radio->y = regionText->y;
  }
}

// Finds the row's second text or makes it once and registers it under its key, by which later
// refreshes and onShowTooltip() find it again. It comes back with a filler text and the label's
// font; the caller sets the real ones.
Ref<KtUIText> Popup_Localization::getBilingualKtText(const Ref<KtUIText>& label, int32_t row) {
  if (!label || !_ui) return nullptr;
  const std::string key = "label_bilingual_" + std::to_string(row);
  auto text = cast<KtUIText>(_ui->getAsset(key, true));
  if (!text) {
    text = make<KtUIText>();
    _ui->addAsset(text, key);
  }
  auto font = FontDef::copyFromKtText(label);
  // The filler gives the field a height to centre by: a label 30 high and a text 20 high put it 5
  // below the label's top.
  text->set_text("(......)");
  if (font) font->applyKt(text);
  text->y = label->y + (label->get_height() - text->get_height()) * 0.5;
  // Placed by the width of the label's text, not of its box: a label at 100 with 80 of text puts
  // it at 182.
  text->x = std::trunc(label->x + (label->textField ? label->textField->get_textWidth() : 0.0) + 2);
  text->y = std::trunc(text->y);
  return text;
}

// Gives the shared default style the chosen row's font for titles and the hovered row's for
// bodies, then shows the tooltip again so that both take effect.
void Popup_Localization::onShowTooltip(const Ref<vellum::core::Object>&) {
  if (ttSwitch || !_ui || !tooltips || !tooltips->defaultStyle) return;
  auto radios = cast<KtUIRadioGroup>(_ui->getAsset("radios", true));
  if (!radios) return;
  auto& list = radios->getRadios();
  const auto at = std::find(locales.begin(), locales.end(), chosenLocale);
  // The chosen locale not listed: its title font is the first row's.
  const size_t k = at == locales.end() ? 0 : static_cast<size_t>(at - locales.begin());
  for (size_t j = 0; j < list.size() && j < locales.size(); ++j) {
    // The chosen row's tooltip is in one language and needs no second font.
    if (locales[j] == chosenLocale || !tooltips->doesCurrentTooltipBelongTo(list[j])) continue;
    // The font comes from the row's second text; a row that has none yields null, and that part of
    // the style stays as it was.
    auto fontOfRow = [&](size_t row) -> Ref<FontDef> {
      auto text = cast<KtUIText>(_ui->getAsset("label_bilingual_" + std::to_string(row), true));
      return text ? regularizeFont(FontDef::copyFromKtText(text)) : nullptr;
    };
    auto a = fontOfRow(j);
    auto b = fontOfRow(k);
    auto& style = *tooltips->defaultStyle;
    if (style.titleFormat && b) {
      style.titleFormat->file = b->file;
      style.titleFormat->name = b->name;
    }
    if (style.bodyFormat && a) {
      style.bodyFormat->file = a->file;
      style.bodyFormat->name = a->name;
    }
    // Set before the tooltip is shown again, so that a call of this method caused by that showing
    // returns at once instead of looping.
    ttSwitch = true;
    tooltips->hideCurrent();
    tooltips->showTooltipFor(list[j]);
    return;
  }
}

void Popup_Localization::getEvent(const std::string& name, const Sender&, const Dynamic& data,
                                  const Params& params) {
  if (name == KtUIRadioGroup::CLICK_EVENT) {
    // Data that is no string or no number counts as the first row.
    const int32_t index = number(data.isString() ? data.asString() : std::string())
                              .value_or(0);
    // Only a shown row can be chosen: a twelfth locale has no radio.
    if (index >= 0 && index < std::min<int32_t>(ROWS, static_cast<int32_t>(locales.size()))) {
      // Only the choice and the dialog's look change here; the lexicon keeps the running locale
      // until confirm().
      chosenLocale = locales[index];
      refresh();
    }
    return;
  }
  const std::optional<std::string> code = clickedButton(name, params);
  // Cancel counts only when backCloses is set, and it leaves with CONFIRM, having loaded and
  // stored nothing.
  if (code == std::optional<std::string>("affirm"))
    confirm();
  else if (code == std::optional<std::string>("cancel") && backCloses)
    onLocaleInit(CONFIRM);
}

void Popup_Localization::confirm() {
  auto* lex = lexicon();
  const bool listed =
      std::find(locales.begin(), locales.end(), chosenLocale) != locales.end();
  // With nothing valid to load the dialog just closes, and the stored setting is not touched.
  if (!lex || chosenLocale.empty() || !listed) {
    onLocaleInit(CONFIRM);
    return;
  }
  const std::string running = lex->locale;
  const std::string wanted = chosenLocale;
  bool loaded = false;
  std::string why;
  // Tested before init(): when the files are missing the running locale is never unloaded, so the
  // restoring step below is skipped.
  const bool here = present(wanted);
  if (!here) {
    why = "its files are missing";
  } else {
    try {
      // Success is what the callback reports: the flag is a local read right after the call, so a
      // load counts only if the callback ran by then, and a return without it is a failure.
      lex->init(wanted, vellum::core::Callable<void()>([&loaded] { loaded = true; }), true, true);
    } catch (const vellum::core::Error& error) {
      why = error.what();
    }
  }
  if (!loaded && here) {
    // The running locale stays: the screens behind still read its texts.
    try {
      // A second failure is swallowed so that the player still gets the message about the first
      // one.
      lex->init(running, nullptr, true, true);
    } catch (const vellum::core::Error&) {
    }
  }
  if (!loaded) {
    loadError = "The language " + wanted + " could not be loaded" + (why.empty() ? "" : ": " + why);
    // The choice goes back to the running locale, so the repainted dialog matches the texts in
    // force; it stays open for another try.
    chosenLocale = running;
    if (_text_body) {
      _text_body->set_text(loadError);
      _text_body->visible = true;
    }
    refresh();
    return;
  }
  // Stored and saved only once loaded, so a failed load leaves "locale.xml" as it was.
  const auto& omni = OmniData::OMNI;
  if (omni && omni->locale) {
    omni->locale->set("locale", wanted);
    Main::saveLocale();
  }
  // REFRESH is sent only when a new load succeeded; the other exits send CONFIRM, which lets the
  // receiver tell whether texts have changed.
  onLocaleInit(REFRESH);
}

// The first file of the lexicon's list stands for the whole folder: it must load and not be empty.
// Without a list, or without a name in its first entry, there is nothing to test and the locale
// counts as present.
bool Popup_Localization::present(const std::string& code) {
  auto* lex = lexicon();
  if (!lex) return false;
  // A locale without its folder would load as all missing texts, or another folder's.
  if (!lex->listFiles || lex->listFiles->empty()) return true;
  const auto first = lex->listFiles->front().optionalAttribute("value");
  const auto text = first ? lex->loadText(lexicon::Lexicon::localeFormat(code) + "/" + *first)
                          : std::optional<std::string>();
  return !first || (text && !text->empty());
}

// Stores the choice without loading it or closing the dialog. An unlisted locale or one without
// its files is not stored, so the saved setting keeps naming one that passed both tests.
void Popup_Localization::keepOnEnd() {
  const auto& omni = OmniData::OMNI;
  const bool listed =
      std::find(locales.begin(), locales.end(), chosenLocale) != locales.end();
  if (!omni || !omni->locale || !listed || !present(chosenLocale)) return;
  // The first start's settings are on disk only once kept: the language in force is kept too.
  if (omni->locale->getString("locale") == chosenLocale && !omni->locale->isNew) return;
  omni->locale->set("locale", chosenLocale);
  Main::saveLocale();
}

void Popup_Localization::onLocaleInit(const std::string& event) {
  // Kept before the close: closing may end this dialog's last owner.
  Callback call = callback;
  // Holds the dialog alive to the end of the method. The parent hears the event first, then the
  // dialog closes, and the callback runs last, when it may already open something else.
  Ref<Popup_Localization> me = self<Popup_Localization>();
  sendEventToParent(event, me, Dynamic(), true);
  close();
  if (call) call(event);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Localization,
                    "com.corvanta.vexil.Popup_Localization",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.field("chosenLocale", &Popup_Localization::chosenLocale).constructor();
}
