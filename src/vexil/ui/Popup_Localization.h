#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vexil/app/Popup_Confirmation.h"

namespace kite::addons::ui {
class FontDef;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// The language chooser: one row a locale of the locale index (flag, name in the chosen language
// and in its own, region, status, a tooltip on who translated it). A row click previews the
// dialog in that language; the affirm loads the chosen locale and, once it has loaded, stores
// it in the language settings and writes "locale.xml". The dialog closes only through the
// affirm (or the way back, where `backCloses`), telling its parent and the callback
// "refresh_locale" after a load, "confirm_locale" otherwise. A load that fails keeps the
// running locale and shows why.
class Popup_Localization : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Localization)
 public:
  using Callback = vellum::core::Callable<void(const std::string&)>;
  static constexpr int32_t ROWS = 11;
  static constexpr const char* CONFIRM = "confirm_locale";
  static constexpr const char* REFRESH = "refresh_locale";

  void init(Callback callback = nullptr);

  std::string chosenLocale;
  Callback callback;
  std::vector<std::string> locales;
  bool ttSwitch = false;
  // The reason of the last failed load, shown in the body; empty while none failed.
  std::string loadError;
  // The way back (the pad's B, BackSpace) closes the dialog as Okay does for the running
  // locale, loading nothing: a chooser opened from a menu. The first start's has no way back.
  bool backCloses = false;

  void create() override;
  void postCreate() override;
  void destroy() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onShowTooltip(const vellum::core::Ref<vellum::core::Object>& tooltip) override;

  // Numbered locales by their "sort", then the rest by id; a stable order in both.
  virtual void sortLocales(std::vector<std::string>& codes);
  // Redraws headers, affirm label, rows and tooltips in the chosen locale's language.
  virtual void refresh();
  virtual std::string getSpacer() const;
  // A bold file ("...b.ttf") becomes its regular file, in place.
  virtual vellum::core::Ref<kite::addons::ui::FontDef> regularizeFont(
      const vellum::core::Ref<kite::addons::ui::FontDef>& font);
  // The row's second name text, placed just after the radio's label.
  virtual vellum::core::Ref<kite::addons::ui::KtUIText> getBilingualKtText(
      const vellum::core::Ref<kite::addons::ui::KtUIText>& label, int32_t row);
  // Closes the dialog, then tells the parent and the callback the event.
  virtual void onLocaleInit(const std::string& event);
  // The game ends with the chooser open: the language it shows, ticked, is kept as Okay keeps
  // it (a listed one whose files are there), so the next start opens in it.
  void keepOnEnd() override;

  // The name a row shows, split as the row draws it: before the first " (" and the part up to
  // the next " (" (empty when there is none).
  static std::pair<std::string, std::string> splitName(const std::string& name);

 private:
  struct Font {
    std::string path;
    int32_t size = 0;
    bool bold = false;
  };
  Font fontOf(const std::string& code);
  void confirm();
  // Whether the locale's first text file is there to load (true for a table listing none).
  bool present(const std::string& code);
  bool openedOnce = false;
};

}  // namespace com::corvanta::vexil
