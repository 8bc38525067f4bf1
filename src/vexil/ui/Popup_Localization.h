#pragma once

#include <string>

#include "vellum/core/Callable.h"
#include "vexil/ui/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// The language chooser, in its least form: a confirmation dialog titled "Language" that lists
// the locales of the locale index (the loaded one first, marked) and whose affirm keeps the
// loaded locale (stored in the language settings and written to "locale.xml"), answers the
// parent with "confirm_locale" and then calls the callback with the locale's code. Choosing
// another locale comes with the full chooser.
class Popup_Localization : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Localization)
 public:
  using Callback = vellum::core::Callable<void(const std::string&)>;

  void init(Callback callback = nullptr);

  std::string chosenLocale;
  Callback callback;

  void postCreate() override;
  // One line a locale: "English (United States)", the loaded one first after "> ".
  std::string listText() const;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // Stores the locale, closes the dialog and reports to the parent and the callback.
  virtual void onLocaleInit(const std::string& locale);
};

}  // namespace com::corvanta::vexil
