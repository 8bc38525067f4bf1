#include "vexil/data/HandState.h"
#include "vexil/screens/State_Options.h"

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/util/KtTimer.h"
#include "loom/crash/CrashReporter.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/MagicButtonManager.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/ScreenFlow.h"
#include "vexil/screens/State_OptionsHolder.h"
#include "vexil/ui/Popup_Options_SubMenu_Accessibility.h"
#include "vexil/ui/Popup_Options_SubMenu_Achievements.h"
#include "vexil/ui/Popup_Options_SubMenu_Audio.h"
#include "vexil/ui/Popup_Options_SubMenu_Controls.h"
#include "vexil/ui/Popup_Options_SubMenu_Misc.h"
#include "vexil/ui/Popup_Options_SubMenu_Video.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using enums::GameState;
using kite::addons::ui::KtUI;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

bool holds(const VEXILPopUp::Params& params, const std::string& word) {
  if (!params) return false;
  for (const auto& p : *params)
    if (p.isString() && p.asString() == word) return true;
  return false;
}

}  // namespace

void State_Options::init(std::shared_ptr<OptionsArray> options, GameState from,
                         const Ref<kite::math::KtPoint>& offset) {
  optionsArray = options ? std::move(options) : std::make_shared<OptionsArray>();
  for (size_t i = 0; i < optionsArray->size(); ++i)
    if (!(*optionsArray)[i])
      throw vellum::core::Error("State_Options: option tree " + std::to_string(i) + " is null");
  returnState = from;
  uiOffset = offset;
  dirtyCheck = make<OptionsDirtyCheck>();
  VEXILPopUp::init();
}

void State_Options::create() {
  _xml_id = std::string(LAYOUT_ID);
  VEXILPopUp::create();
  if (module) module->padInEveryMode = true;
  // The menu's buttons stand in a column: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  GameInput::setCursorKeys(cursor, gamepad);
  if (reloadOptionParams) {
    const Params replay = reloadOptionParams;
    reloadOptionParams = nullptr;
    // The page's button, on which the finger stood before the rebuild: it stands there again
    // when the page closes.
    if (cursor && !replay->empty())
      for (const auto& list : cursor->_lists)
        for (const auto& widget : *list.widgets) {
          auto* button = dynamic_cast<kite::addons::ui::IHasParams*>(widget.get());
          const Params p = button ? button->get_params() : nullptr;
          if (p && !p->empty() && (*p)[0].toString() == (*replay)[0].toString())
            _pageButton = widget;
        }
    getEvent("click_button", nullptr, Dynamic(), replay);
  }
  if (!_ui) return;
  _ui->setScrollFactor(0, 0);
  if (cursor && cursor->scrollFactor) cursor->scrollFactor->set(0, 0);
  if (uiOffset) {
    _ui->x += uiOffset->x;
    _ui->y += uiOffset->y;
  }
  if (auto black = _ui->getAsset("black")) coverTheView(*black);
  // A page the replay opened hides the root; the mode is set all the same.
  _ui->setMode(returnState == GameState::Battle ? "battle" : "normal");
}

void State_Options::update(double elapsed) {
  if (module && _ui)
    gamepad = GameInput::gamepadCheck(gamepad, cursor, module->magicButtonManager, _ui, elapsed);
  VEXILPopUp::update(elapsed);
  // Back from the page a rebuild opened again, a finger shown (the keys in use) stands on its
  // button, as it stood before the rebuild.
  if (_rootShown && !destroyed) {
    _rootShown = false;
    const auto button = _pageButton.lock();
    _pageButton.reset();
    if (button && cursor && cursor->visible && module) module->landFingerOn(button);
  }
}

void State_Options::destroy() {
  VEXILPopUp::destroy();
  optionsArray = nullptr;
}

void State_Options::onActionDigital(kite::input::actions::KtActionDigital& action) {
  // The battle's menu key (Escape, the pad's Start), which opened the pause menu, closes it as
  // the cancel does.
  const bool menu = action.name == "menu_menu" && returnState == GameState::Battle;
  if ((aCancel && &action == aCancel.get()) || (aExit && &action == aExit.get()) || menu) {
    // One layer a press: the battle's options page goes back to its pause menu, as its Back
    // button does; the pause menu, or any other root, closes.
    const bool optionsPage =
        returnState == GameState::Battle && _ui && _ui->get_currMode() == "battle_options";
    KtUI::event("click_button", nullptr, Dynamic(),
                Dynamic::array({optionsPage ? "back" : "close"}));
  }
}

void State_Options::showRoot() {
  if (!_ui) return;
  _ui->set_visible(true);
  // The empty mode first, so the root's mode applies again even when it was the last one.
  _ui->setMode("");
  _ui->setMode(returnState == GameState::Battle ? "battle_options" : "normal");
  _rootShown = true;
}

void State_Options::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                             const Params& params) {
  VEXILPopUp::getEvent(name, sender, data, params);
  if (destroyed) return;
  if (name == "finish_load") {
    initCursor();
    if (module) module->initRound();
  }
  if (name == "confirm_quit" || name == "confirm_restart") {
    if (data.isString() && (data.asString() == "ok" || data.asString() == "yes")) {
      const std::string next = name == "confirm_quit" ? "quit" : "restart";
      auto timer = make<kite::util::KtTimer>();
      timer->start(CONFIRM_DELAY_SECONDS,
                   [next, data, params](const Ref<kite::util::KtTimer>&) {
                     KtUI::event(next, nullptr, data, params);
                   },
                   1);
      close();
      return;
    }
  }
  if (name == "close_options_sub" && data.isString() && data.asString() == "logging") {
    auto opts = optionsArray && !optionsArray->empty() ? (*optionsArray)[0] : nullptr;
    loom::crash::CrashReporter::active = opts && opts->getBool("logging.crash.active");
  }
  if (name == "change_window_size") {
    windowSizeStep(params);
    return;
  }
  if (name == "click_button" && params) {
    buttonStep(params);
    return;
  }
  if (name == "close_options_sub") showRoot();
}

void State_Options::buttonStep(const Params& params) {
  if (returnState == GameState::Battle) {
    for (const char* word : {"back", "options", "restart", "quit"}) {
      if (!holds(params, word)) continue;
      const std::string w = word;
      if (w == "back" && _ui) _ui->setMode("battle");
      if (w == "options" && _ui) _ui->setMode("battle_options");
      if (w == "restart") restartPrompt();
      if (w == "quit") quitPrompt();
      return;
    }
  }
  if (holds(params, "close")) {
    closingStep();
    return;
  }
  std::string className;
  Dynamic pageData;
  for (const auto& p : *params) {
    if (p.isString()) {
      const std::string text = p.asString();
      if (text.find("class=") == std::string::npos) continue;
      className = text;
      for (size_t at; (at = className.find("class=")) != std::string::npos;)
        className.erase(at, 6);
    } else {
      pageData = p.kind() == Dynamic::Kind::Map ? p : Dynamic();
    }
  }
  // A copy: a page opened below may replace the list's owner.
  const auto copy = *params;
  for (const auto& p : copy) {
    const std::string pageId = p.toString();
    if (pageId.empty() || !vellum::Assets::exists(PAGE_FOLDER + pageId + ".xml")) continue;
    if (_ui) _ui->set_visible(false);
    if (className.empty())
      openSubState(make<Popup_Options_SubMenu>(pageId, optionsArray, uiOffset));
    else
      openClassSubState(className, pageId, optionsArray, pageData);
  }
}

void State_Options::openClassSubState(const std::string& className, const std::string& pageId,
                                      const std::shared_ptr<OptionsArray>& options,
                                      const Dynamic& pageData) {
  if (className == "Popup_Options_SubMenu_Audio")
    openSubState(make<Popup_Options_SubMenu_Audio>(pageId, options, uiOffset));
  else if (className == "Popup_Options_SubMenu_Controls")
    // Laid out without the popup's offset: the page takes it and does not use it.
    openSubState(make<Popup_Options_SubMenu_Controls>(pageId, options, uiOffset, nullptr));
  else if (className == "Popup_Options_SubMenu_Accessibility")
    openSubState(make<Popup_Options_SubMenu_Accessibility>(pageId, options, uiOffset));
  else if (className == "Popup_Options_SubMenu_Achievements")
    openSubState(make<Popup_Options_SubMenu_Achievements>(pageId, options, uiOffset));
  else if (className == "Popup_Options_SubMenu_Video")
    openSubState(make<Popup_Options_SubMenu_Video>(pageId, options, pageData.asMap(), uiOffset));
  else if (className == "Popup_Options_SubMenu_Misc")
    openSubState(make<Popup_Options_SubMenu_Misc>(pageId, options, uiOffset));
  // The other pages come with their own classes.
}

bool State_Options::needsRebuild() {
  bool rebuild = false;
  if (OmniData::OMNI && GameSessionData::SESSION &&
      OmniData::OMNI->isSpriteModeHD() != GameSessionData::SESSION->spriteModeIsHD)
    rebuild = true;
  if (vellum::core::Reflect::is<State_OptionsHolder>(kite::KtG::get_state().get())) rebuild = true;
  if (returnState == GameState::Save && dirtyCheck && dirtyCheck->dirtySavePath()) rebuild = true;
  return rebuild;
}

void State_Options::closingStep() {
  // Only these kinds are rebuilt by returnToState; over any other the popup just closes.
  const bool rebuildable = returnState == GameState::Title || returnState == GameState::Save ||
                           returnState == GameState::Overworld ||
                           returnState == GameState::Transition;
  if (needsRebuild() && rebuildable) {
    const GameState state = returnState;
    ScreenFlow::synchSessionAndPreload([state]() { Main::returnToState(state); });
    return;
  }
  close();
}

void State_Options::windowSizeStep(const Params& params) {
  // The pause menu offers no page that resizes; a size the desktop gives the window leaves the
  // battle where it is rather than ending it for the holder.
  if (returnState == GameState::Battle) return;
  reloadOptionParams = params;
  close();
  kite::addons::transition::KtTransitionableState::skipNextTransOut = true;
  kite::addons::transition::KtTransitionableState::skipNextTransIn = true;
  kite::KtG::switchState(make<State_OptionsHolder>(optionsArray, returnState));
}

void State_Options::prompt(const std::string& which) {
  // Centred on the window as the menu behind it is, not on the battlefield the offset marks.
  auto question = make<Popup_Confirmation>(
      UU::sysTxt("$CONFIRM_" + which + "_TITLE"), UU::sysTxt("$CONFIRM_" + which + "_TEXT"),
      std::string(which == "RESTART" ? "confirm_restart" : "confirm_quit"),
      Popup_Confirmation::Button{"$MISC_OK", "ok"},
      Popup_Confirmation::Button{"$MISC_CANCEL", "cancel"}, std::nullopt, 0.5);
  question->keepsOnCancel();
  openSubState(question);
}

void State_Options::restartPrompt() {
  prompt("RESTART");
}

void State_Options::quitPrompt() {
  prompt("QUIT");
}

void State_Options::resetSubState() {
  // The controls page may have changed the bindings the glyphs and cursor keys show.
  const auto* controls =
      vellum::core::Reflect::findClass("com.corvanta.vexil.Popup_Options_SubMenu_Controls");
  const bool wasControls =
      controls && subState && vellum::core::Reflect::is(subState.get(), *controls);
  VEXILPopUp::resetSubState();
  if (wasControls && _ui && module) {
    if (module->magicButtonManager) module->magicButtonManager->refresh(_ui);
    GameInput::setCursorKeys(cursor, gamepad, true);
    // Right after the pad chose there (the keyboard, say), the menu goes on taking the pad.
    if (module->handState->lastInputMoved == GameInput::LAST_INPUT_GAMEPAD) module->takeThePad();
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Options, "com.corvanta.vexil.State_Options",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
