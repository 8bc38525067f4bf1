/*
 * Runs a game screen from create to destroy and passes most calls to its module, doing nothing
 * where there is no module, as before create and after destroy. A step has a fixed order: the
 * module's update sets GameClock::elapsed, the engine then updates the members on that scaled
 * time, and the flash fades on the raw step time. Input actions enter through the static senders,
 * which look up the innermost open state and call its handler. The flash, the virtual mouse and
 * the clock are static, so every screen shares them and they outlast any one of them.
 */
#include "vexil/app/VEXILState.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/BrokenDialog.h"
#include "vexil/app/IScreenMaker.h"
#include "vexil/app/Main.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

void VEXILState::resetStatics() {
  GameClock::elapsed = 0;
  GameClock::timeMult = 1;
  roundPositions = true;
  virtualMouse = nullptr;
  _flashFx = nullptr;
  _flashAlpha = 0;
  _flashAlphaDown = 0;
  _flashing = false;
}

namespace {
// Nothing here reads the flag; its initializer registers the reset while the program's statics are
// set up.
const bool staticsReset = kite::KtG::addStartReset(&VEXILState::resetStatics);
}  // namespace

void VEXILState::init(const Ref<kite::addons::transition::TransitionData>& transIn,
                      const Ref<kite::addons::transition::TransitionData>& transOut) {
  usingGamepad = false;
  actionSet = "";
  KtUIState::init(transIn, transOut);
}

void VEXILState::create() {
  module = make<VEXILStateModule>(this);
  // Has to precede the engine's create: it activates the set named by actionSet, asks for a cursor
  // through _makeCursor and makes the virtual mouse if there is none.
  module->createBefore();
  KtUIState::create();
  // Needs the cursor and layout that the engine's create built. The module is tested again because
  // destroy() clears it, should the screen go while it is being built.
  if (module) module->createAfter();
}

void VEXILState::onLayoutError(const std::string& message) {
  Main::handleError(message, "layout \"" + _xml_id.value_or("") + "\"");
}

void VEXILState::destroy() {
  // The bucket first: it takes its hint effects off the screen and back to their pool before
  // the screen destroys what it still holds.
  if (hintBucket) {
    hintBucket->destroy();
    // Cleared so that the module's destroy, which also destroys its owner's bucket, finds none and
    // does not destroy it twice.
    hintBucket = nullptr;
  }
  // For a pad player the finger's widget is noted while the cursor still stands; the module's own
  // destroy, which notes it too, runs only after the engine has torn the screen down.
  if (module) module->noteReturnsBeforeTheHandGoes();
  KtUIState::destroy();
  if (module) {
    module->destroy();
    module = nullptr;
  }
  gamepad = nullptr;
}

void VEXILState::update(double e) {
  vexilUpdate(e);
  // The module's step runs hot keys and the pending tap, either of which may close this screen;
  // nothing below may then touch it.
  if (get_destroyed()) return;
  // With timeMult at 0.5 and a step of 0.02 seconds the members advance by 0.01, while the flash
  // below still uses 0.02.
  KtUIState::update(GameClock::elapsed);
  if (get_destroyed()) return;
  updateFX(e);
}

void VEXILState::vexilUpdate(double e) {
  // Held for the call: the module's pad tap may close the screen.
  if (const Ref<VEXILStateModule> held = module) held->update(e);
}

void VEXILState::updateFX(double e) {
  if (!_flashing) return;
  _flashAlpha -= e * _flashAlphaDown;
  if (_flashFx) _flashFx->set_alpha(_flashAlpha);
  // The sprite is kept when the fade ends: draw skips it by the flag, and the next flash destroys
  // it.
  if (_flashAlpha <= 0) _flashing = false;
}

void VEXILState::draw() {
  KtUIState::draw();
  // The flash is not a member of the screen, so it is drawn here by hand, after the members so
  // that it covers them.
  if (_flashing && _flashFx) _flashFx->draw();
}

void VEXILState::VEXILFlash(uint32_t color, double duration, bool force) {
  // The top byte is replaced whatever the caller gave: 0x80FF0000 becomes 0xFFFF0000. Fading is
  // left to the sprite's alpha.
  color = (color & 0x00FFFFFFu) | 0xFF000000u;
  if (_flashing && !force) return;
  if (_flashFx) _flashFx->destroy();
  _flashFx = make<kite::KtSprite>(0.0, 0.0);
  _flashFx->makeGraphic(1, 1, color);
  // One pixel is stretched two past the view and placed at -1, which leaves a pixel to spare on
  // each side: a view 1920 wide is covered from -1 to 1921.
  _flashFx->scale->set(kite::KtG::width + 2, kite::KtG::height + 2);
  _flashFx->updateHitbox();
  _flashFx->x = -1;
  _flashFx->y = -1;
  _flashAlpha = 1;
  // Alpha lost per second, so the duration must be above zero. A duration of 2 gives 0.5, and a
  // step of 0.1 seconds then takes 0.05 away.
  _flashAlphaDown = 1 / duration;
  _flashing = true;
  _flashFx->set_alpha(_flashAlpha);
}

void VEXILState::baseCloseSubState() {
  KtUIState::closeSubState();
}

void VEXILState::closeSubState() {
  baseCloseSubState();
  // A dialog's module points the shared hot keys at itself when it is created, so they are pointed
  // back at this screen.
  if (module) module->registerHotKeys();
}

void VEXILState::resetSubState() {
  // Worked out before the engine's call, which changes subState: true when the options are open
  // and something else, or nothing, has been requested in their place.
  bool wasOptions =
      subState && _requestedSubState != subState && IScreenMaker::get().isOptions(subState.get());
  try {
    KtUIState::resetSubState();
  } catch (const vellum::core::Error& error) {
    // The error stops here, so the steps below still give the keys back when no dialog is left.
    BrokenDialog::takeOff(*this, error);
  }
  if (wasOptions && _ui && module) {
    // The options may have changed the device or its bindings, so the pad, the cursor's bindings
    // and the virtual mouse's settings are read again.
    module->refreshGamepad(handStaysAfterOptions());
    module->registerHotKeys();
  } else if (!subState && module) {
    // The dialog is gone: one that closed while it was being built took the keys after.
    module->registerHotKeys();
  }
}

void VEXILState::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                          const Params& params) {
  VEXILStateModule::forwardEvent<KtUIState>(*this, module, name, sender, data, params);
}

Dynamic VEXILState::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                               const Params& params) {
  return VEXILStateModule::forwardRequest<KtUIState>(*this, module, name, sender, data, params);
}

Ref<kite::addons::ui::KtUICursor> VEXILState::createCursor() {
  return VEXILStateModule::forwardCreateCursor<KtUIState>(*this, module);
}

Ref<kite::KtSprite> VEXILState::getScreen() {
  return _ui ? _ui->getAsset("screen", true) : nullptr;
}

void VEXILState::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  // Held for the call: a press may close the screen, which lets its module go.
  if (const Ref<VEXILStateModule> held = module) held->onHotKey(name, value, kind);
}

void VEXILState::onActionAnalog(AnalogAction&) {}
// Kind 2 is a fresh press to the module's onHotKey. Going through the virtual onHotKey lets a
// screen's own answer to "back" serve the pad as well.
void VEXILState::onActionDigital(DigitalAction& action) {
  if (action.name == "menu_select")
    onPadSelect();
  else if (action.name == "menu_cancel")
    onHotKey("back", 0, 2);
}

void VEXILState::onPadSelect() {
  if (module) module->pressFinger();
}

void VEXILState::padTap() {
  if (module) module->padTap();
}

void VEXILState::setupActions() {
  if (module) module->setupActions();
}

// Without a module the callback is dropped and never called.
void VEXILState::timer(const std::string& id, double seconds,
                       const vellum::core::Callable<void()>& callback, bool unique) {
  if (module) module->timer(id, seconds, callback, unique);
}

void VEXILState::showAchievementPopup(const Ref<vellum::core::Object>& achievement) {
  if (module) module->showAchievementPopup(achievement);
}

void VEXILState::initRound() {
  if (module) module->initRound();
}

IVEXILState* VEXILState::getLeafVEXILState() {
  Ref<kite::KtState> state = kite::KtG::get_state();
  if (!state) return nullptr;
  kite::KtState* leaf = state.get();
  while (leaf->subState) leaf = leaf->subState.get();
  // Null when the innermost state is not a game one, even with a game screen beneath it: input is
  // not passed down. The pointer owns nothing, so use it at once and do not store it.
  return dynamic_cast<IVEXILState*>(leaf);
}

void VEXILState::sendActionAnalog(AnalogAction& action) {
  if (IVEXILState* leaf = getLeafVEXILState()) leaf->onActionAnalog(action);
}

void VEXILState::sendActionDigital(DigitalAction& action) {
  // The pad's press that fires an action takes the pad first while no device was chosen: the
  // press may close its dialog before the dialog's step sees it (the first start's chooser).
  if (GameInput::padPressed(GameInput::getGamepad()) &&
      GameInput::followPressedDevice(GameInput::LAST_INPUT_GAMEPAD) ==
          GameInput::LAST_INPUT_GAMEPAD)
    VEXILStateModule::forEachOpen([](VEXILStateModule& each) { each.takeThePad(); });
  IVEXILState* leaf = getLeafVEXILState();
  // With the keyboard chosen the pad is ignored alike on every screen but for its Start (the
  // title's options, the map's menu) and the options and the map's menu themselves.
  if (leaf && GameInput::keyboardChosen() && GameInput::padPressed(GameInput::getGamepad()) &&
      !(kite::KtG::keys && kite::KtG::keys->justPressed->get_ANY()) &&
      action.name != "menu_menu" && action.name != "map_menu") {
    Ref<VEXILStateModule> module;
    if (auto* popup = dynamic_cast<VEXILPopUp*>(leaf))
      module = popup->module;
    else if (auto* screen = dynamic_cast<VEXILState*>(leaf))
      module = screen->module;
    // A leaf that is neither class, or has no module, counts as one that ignores the pad.
    if (!module || !module->padInEveryMode) return;
  }
  if (leaf) leaf->onActionDigital(action);
}

Ref<kite::input::actions::KtActionSet> VEXILState::setupMenuActions(const std::string& setName) {
  using kite::input::actions::KtActionInputDigitalGamepad;
  using Button = kite::input::gamepad::KtGamepadInputID;
  struct Defaults {
    const char* action;
    std::initializer_list<int32_t> buttons;
  };
  // Each list refers to an array that lives as long as this static table; copying a row does not
  // copy its buttons.
  static const Defaults table[] = {
      {"menu_down",
       {Button::DPAD_DOWN, Button::LEFT_STICK_DIGITAL_DOWN, Button::RIGHT_STICK_DIGITAL_DOWN}},
      {"menu_left",
       {Button::DPAD_LEFT, Button::LEFT_STICK_DIGITAL_LEFT, Button::RIGHT_STICK_DIGITAL_LEFT}},
      {"menu_right",
       {Button::DPAD_RIGHT, Button::LEFT_STICK_DIGITAL_RIGHT, Button::RIGHT_STICK_DIGITAL_RIGHT}},
      {"menu_up", {Button::DPAD_UP, Button::LEFT_STICK_DIGITAL_UP, Button::RIGHT_STICK_DIGITAL_UP}},
      {"menu_select", {Button::A}},
      {"menu_cancel", {Button::B}},
      {"menu_exit", {Button::X}},
      {"menu_info", {Button::Y}},
      {"menu_menu", {Button::START}},
  };
  if (!OmniData::OMNI || !OmniData::OMNI->actionManager) return nullptr;
  const auto& manager = OmniData::OMNI->actionManager;
  Ref<kite::input::actions::KtActionSet> set = manager->getSet(manager->getSetIndex(setName));
  if (!set || !set->digitalActions) return set;
  for (const auto& action : *set->digitalActions) {
    // Actions that already have inputs keep them, which also makes repeated calls harmless:
    // "menu_down" gets three inputs the first time and is passed over the next.
    if (!action || (action->inputs && !action->inputs->empty())) continue;
    for (const Defaults& d : table) {
      if (action->name != d.action) continue;
      for (int32_t button : d.buttons) {
        action->addInput(make<KtActionInputDigitalGamepad>(button, 2, 0));
      }
    }
  }
  return set;
}

void VEXILState::refreshVirtualMouse() {
  const Ref<OmniData>& hub = OmniData::OMNI;
  if (!hub || !hub->options || !virtualMouse) return;
  std::string device = hub->options->getString("controls.device");
  // For the device "gamepad" the options read are "controls.gamepad.virtual_mouse.speed" and the
  // matching "acceleration".
  std::string prefix = "controls." + device + ".virtual_mouse.";
  virtualMouse->refreshFromOptions(hub->options->getString(prefix + "speed"),
                                   hub->options->getString(prefix + "acceleration"));
}

namespace {

// The running screen's frames a second, for the game clock.
int32_t runningFps() {
  Ref<kite::KtState> state = kite::KtG::get_state();
  // The outermost state is asked, not the leaf, so an open dialog does not change the answer. A
  // null state casts to null and gives 0.
  auto* screen = dynamic_cast<VEXILState*>(state.get());
  if (!screen || !screen->module) return 0;
  return screen->module->currentFps();
}

const bool fpsInstalled = (GameClock::fpsSource = &runningFps, true);

}  // namespace

// The module adds its banners through an IVEXILState pointer; this override leads that interface
// to the engine's add.
IVEXILState::Basic VEXILState::add(const Basic& object) {
  return KtUIState::add(object);
}

IVEXILState::Basic VEXILState::remove(const Basic& object, bool splice) {
  return KtUIState::remove(object, splice);
}

// The callback that the module's createCursor gives the cursor arrives here.
void VEXILState::onCursorEvent(const std::string& code, const Sender& widget) {
  KtUIState::onCursorEvent(code, widget);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::VEXILState, "com.corvanta.vexil.VEXILState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
