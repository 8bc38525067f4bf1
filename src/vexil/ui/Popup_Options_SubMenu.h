#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Dynamic.h"
#include "vexil/app/VEXILPopUp.h"

namespace com::corvanta::vexil {

class OptionsData;

// One page of the options popup, built from "ui/options/<name>". Each widget whose first
// text parameter names an option shows that option, and a change of it writes every tree that
// holds the key at once; the first old value of each key is kept so a cancel can put it back.
// "close" and "menu" write the options file, and so does the game ending on the page; a cancel
// writes nothing.
class Popup_Options_SubMenu : public VEXILPopUp {
  VELLUM_CLASS(Popup_Options_SubMenu)
 public:
  using OptionsArray = std::vector<vellum::core::Ref<OptionsData>>;
  static constexpr const char* LAYOUT_PREFIX = "ui/options/";

  // The trees in lookup order: the game's options, then the folder settings. A null tree is
  // refused by name.
  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  std::string optionName;
  vellum::core::Ref<kite::math::KtPoint> uiOffset;
  // Key to the value before its first change on this page, in the order of the changes.
  vellum::core::Ref<vellum::core::DynamicMap> oldOptions;
  std::shared_ptr<OptionsArray> optionsArray;
  // Sent to the parent with "close_options_sub"; a page that needs it sets it.
  Params closeParams;

  // Restores every remembered value (through setOption), shows it, and closes when asked.
  virtual void cancel(bool andClose = true);
  virtual void resetDefaults() {}
  virtual void initWidgets();
  virtual void refresh() {}
  // Writes the value into every tree holding the key; a key no tree holds is never added.
  virtual void setOption(const std::string& key, const vellum::core::Dynamic& value);
  virtual bool getOptionBool(const std::string& key);
  virtual vellum::core::Ref<kite::math::KtPoint> getOptionPt(const std::string& key);
  virtual bool optionExists(const std::string& key);
  virtual std::optional<std::string> getOptionStr(const std::string& key);
  // The first value of the key in tree order, or null.
  virtual vellum::core::Dynamic getOption(const std::string& key);
  virtual void initWidgetFromData(const vellum::core::Ref<kite::KtSprite>& widget,
                                  const std::string& key, const vellum::core::Dynamic& value);

  void destroy() override;
  void create() override;
  void close() override;
  // As its Close: the page's values kept and the options file written.
  void keepOnEnd() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // Set by close: the page is on its way out and answers nothing more itself.
  bool closed = false;

  // Saves, closes, and hands the same click to the menu beneath a moment later.
  static constexpr double MENU_RESEND_SECONDS = 0.01;
  // The event code of the dialog that says the options could not be written.
  static constexpr const char* SAVE_FAILED_EVENT = "options_save_failed";

 private:
  // Writes the option files; when one cannot be written the page stays open under a dialog
  // naming it, so the player knows the change will not outlast the game.
  bool saveOrWarn();
};

}  // namespace com::corvanta::vexil
