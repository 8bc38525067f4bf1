#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vexil/app/OptionsDirtyCheck.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/enums/GameState.h"
#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

class OptionsData;

// The options' root menu, a dialog over the screen it was opened from: its buttons open the
// option pages over it. Over a battle it is the pause menu (back, options, restart, quit; the
// last two confirmed first). Closing rebuilds the screen beneath when the art style changed,
// when the save folder changed over the save screen, or when it is hosted by the holder.
class State_Options : public VEXILPopUp {
  VELLUM_CLASS(State_Options)
 public:
  using OptionsArray = Popup_Options_SubMenu::OptionsArray;
  static constexpr const char* LAYOUT_ID = "ui/options/root";
  static constexpr const char* PAGE_FOLDER = "assets/xml/ui/options/";
  // The confirmed restart or quit reaches the battle this long after the popup closed.
  static constexpr double CONFIRM_DELAY_SECONDS = 0.05;

  // The option trees (the game's options first, the folder settings second), the kind of
  // screen it was opened from and where its layout goes. A null tree is refused by name.
  void init(std::shared_ptr<OptionsArray> options = nullptr,
            enums::GameState from = enums::GameState::Title,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  std::shared_ptr<OptionsArray> optionsArray;
  enums::GameState returnState = enums::GameState::Title;
  vellum::core::Ref<kite::math::KtPoint> uiOffset;
  vellum::core::Ref<OptionsDirtyCheck> dirtyCheck;
  // The click the holder's new popup replays once to reopen the page that was open when the
  // window size changed; null otherwise.
  static inline Params reloadOptionParams;

  virtual void openClassSubState(const std::string& className, const std::string& pageId,
                                 const std::shared_ptr<OptionsArray>& options,
                                 const vellum::core::Dynamic& pageData);
  virtual void restartPrompt();
  virtual void quitPrompt();

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  void resetSubState() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;

  // Whether closing now would rebuild the screen beneath instead of just closing.
  bool needsRebuild();

 private:
  void buttonStep(const Params& params);
  void closingStep();
  void windowSizeStep(const Params& params);
  void prompt(const std::string& which);
  void showRoot();
  // The button of the page a rebuild opened again: the finger stands there when it closes.
  std::weak_ptr<kite::addons::ui::IKtUIWidget> _pageButton;
  bool _rootShown = false;
};

}  // namespace com::corvanta::vexil
