#include "vexil/ui/Popup_Localization.h"

#include "vellum/core/Reflect.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_Localization::init(Callback callback_) {
  callback = std::move(callback_);
  Popup_Confirmation::init("", "", std::string("confirm_locale"),
                           Button{UU::sysTxt("$MISC_OKAY", "fu"), "ok"});
}

void Popup_Localization::postCreate() {
  const auto& omni = Main::OMNI;
  chosenLocale = omni && omni->LOCALE_DATA ? omni->LOCALE_DATA->locale : std::string();
  // A title and the languages there are, the loaded one first and marked, so the first start
  // does not show a lone button.
  _title = "Language";
  _body = listText();
  Popup_Confirmation::postCreate();
}

std::string Popup_Localization::listText() const {
  const auto& omni = Main::OMNI;
  if (!omni || !omni->LOCALE_DATA || !omni->LOCALE_DATA->indexLocales) return chosenLocale;
  auto& lexicon = *omni->LOCALE_DATA;
  auto name = [&](const std::string& code) {
    const std::string language = lexicon.getIndexAttribute(code, "language", "label");
    const std::string region = lexicon.getIndexAttribute(code, "region", "label");
    std::string text = language.empty() ? code : language;
    if (!region.empty()) text += " (" + region + ")";
    return text;
  };
  std::string out;
  if (!chosenLocale.empty()) out = "> " + name(chosenLocale);
  for (const std::string& code : lexicon.get_locales())
    if (code != chosenLocale) out += (out.empty() ? "" : "\n") + std::string("  ") + name(code);
  return out;
}

void Popup_Localization::getEvent(const std::string& name, const Sender& sender,
                                  const Dynamic& data, const Params& params) {
  if (clickedButton(name, params) == std::optional<std::string>("affirm")) {
    onLocaleInit(chosenLocale);
    return;
  }
  Popup_Confirmation::getEvent(name, sender, data, params);
}

void Popup_Localization::onLocaleInit(const std::string& locale) {
  const auto& omni = Main::OMNI;
  if (omni && omni->locale && !locale.empty()) {
    omni->locale->set("locale", locale);
    Main::saveLocale();
  }
  // Kept before the answer: closing may end this dialog's last owner.
  Callback call = callback;
  answer(Dynamic(_affirm_code));
  if (call) call(locale);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Localization,
                    "com.corvanta.vexil.Popup_Localization",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.field("chosenLocale", &Popup_Localization::chosenLocale).constructor();
}
