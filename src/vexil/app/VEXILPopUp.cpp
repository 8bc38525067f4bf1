/*
 * Joins a popup to its VEXILStateModule and to the hub's action sets. init makes the module,
 * create wraps the base class's create in the module's before and after steps, and later updates,
 * events and cursor requests go by way of it. setupActions brings in the dialog's action set and
 * notes the earlier one in parentActionSet, which close activates again. destroy clears the
 * module, so code that can run late tests it, and often the destroyed flag, first.
 */
#include "vexil/app/VEXILPopUp.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputAnalogMouseMotion.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/BrokenDialog.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/HandState.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using kite::input::actions::KtActionAnalog;
using kite::input::actions::KtActionDigital;
using kite::input::actions::KtInputDevice;
using kite::input::actions::KtInputDeviceID;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
void play(const std::string& id) {
  if (SoundManager::GAME) SoundManager::GAME->playSFX(id);
}
}  // namespace

void VEXILPopUp::init() {
  KtUIPopup::init();
  // The module is given a plain pointer to this dialog, so destroy ends it before the base class
  // is taken down.
  module = make<VEXILStateModule>(this);
  aMouseMove = make<KtActionAnalog>(
      "mouse_move", KtActionAnalog::Callback::bind(this, &VEXILPopUp::onActionAnalog));
  aMouseMove->addInput(make<kite::input::actions::KtActionInputAnalogMouseMotion>(2, 3));
}

void VEXILPopUp::create() {
  // The set of what lies below, which the dialog's own activation replaces.
  std::string below;
  if (OmniData::OMNI && OmniData::OMNI->actionManager)
    if (Ref<kite::input::actions::KtActionSet> active =
            OmniData::OMNI->actionManager->getSetActivatedForDevice(KtInputDevice::ALL))
      below = active->name;
  if (module) module->createBefore();
  KtUIPopup::create();
  if (module) module->createAfter();
  // Bound at creation, so that the pad's cancel (and the keyboard's "back") closes every
  // dialog, not only those that bind their actions themselves; closing gives back the set of
  // what lies below.
  if (!destroyed && !aSelect && !aCancel && !aExit) {
    setupActions();
    // Overrides what setupActions noted, since creation may already have changed the active set by
    // then. If none was active at the start this is empty, and close restores nothing.
    parentActionSet = below;
  }
  set_scrollFactor(make<kite::math::KtPoint>(0, 0));
  if (_ui) _ui->setScrollFactor(0, 0);
  // With the camera at x 120 the frame moves by -120, back to the window's left edge.
  if (_ui && laidOverTheWindow() && kite::KtG::camera && kite::KtG::camera->x != 0)
    _ui->moveFrame(-kite::KtG::camera->x, 0);
  play(soundOpen);
}

double VEXILPopUp::viewWidth() {
  // A missing camera or one of zero width falls back to the game's width.
  const auto& camera = kite::KtG::camera;
  return camera && camera->width > 0 ? camera->width : kite::KtG::width;
}

void VEXILPopUp::coverTheView(kite::KtSprite& backdrop) {
  const auto& camera = kite::KtG::camera;
  // The scale is the size itself, as the sprite is 1x1: a view of 640 by 480 gives a scale of 640
  // and 480. The hitbox is refreshed after the scale it depends on.
  backdrop.scale->set(viewWidth(),
                      camera && camera->height > 0 ? camera->height : kite::KtG::height);
  backdrop.updateHitbox();
  // The camera shows its own point 0,0 at its view's top left.
  backdrop.x = 0;
  backdrop.y = 0;
}

void VEXILPopUp::setupActions() {
  auto activeSet = [] {
    const auto& hub = OmniData::OMNI;
    const Ref<kite::input::actions::KtActionSet> active =
        hub && hub->actionManager ? hub->actionManager->getSetActivatedForDevice(KtInputDevice::ALL)
                                  : nullptr;
    return active ? active->name : std::string();
  };
  // The set below is the one in force before this dialog's own replaces it. A dialog that binds
  // its actions again after its creation did finds its own set in force: the one noted below
  // stays, or its close would leave the screen below without its own (the world map's pad
  // buttons dead after its preview).
  const std::string before = activeSet();
  if (module) module->setupActions();
  // Over a dialog that uses the same "MenuControls", before equals actionSet and nothing is noted
  // yet, so the second branch stores "MenuControls" and close activates it again. On a repeated
  // call the name already noted fails both tests and stays.
  if (!before.empty() && before != actionSet)
    parentActionSet = before;
  else if (parentActionSet.empty())
    parentActionSet = activeSet();
  if (!OmniData::OMNI || !OmniData::OMNI->actionManager) return;
  // A dialog with an empty actionSet binds no menu actions of its own.
  if (actionSet.empty()) return;
  Ref<kite::input::actions::KtActionSet> set = VEXILState::setupMenuActions(actionSet);
  if (!set || !set->digitalActions) return;
  // An action the set lacks leaves its member as it was, so null members are possible and
  // onActionDigital tests for them.
  for (const Action& a : *set->digitalActions) {
    if (!a) continue;
    if (a->name == "menu_select")
      aSelect = a;
    else if (a->name == "menu_cancel")
      aCancel = a;
    else if (a->name == "menu_exit")
      aExit = a;
    else if (a->name == "menu_scroll_minus")
      aScrollMinus = a;
    else if (a->name == "menu_scroll_plus")
      aScrollPlus = a;
    else if (a->name == "menu_info")
      aInfo = a;
  }
}

void VEXILPopUp::setCursorActions(const std::vector<Action>& up, const std::vector<Action>& down,
                                  const std::vector<Action>& left, const std::vector<Action>& right,
                                  const std::vector<Action>& select) {
  if (module) module->setCursorActions(up, down, left, right, select);
}

void VEXILPopUp::vexilUpdate(double elapsed) {
  if (module) module->update(elapsed);
}

void VEXILPopUp::update(double elapsed) {
  vexilUpdate(elapsed);
  // The module's update may have closed and destroyed the dialog; the same holds for the base
  // update below, hence the second test.
  if (destroyed || !module) return;
  // The base runs on GameClock's time, while the module gets the elapsed time passed in.
  KtUIPopup::update(GameClock::elapsed);
  if (destroyed) return;
  if (aMouseMove) aMouseMove->update();
}

// aMouseMove reports here; the base makes no use of the motion, and a dialog that wants it
// overrides this.
void VEXILPopUp::onActionAnalog(KtActionAnalog&) {}

void VEXILPopUp::onActionDigital(KtActionDigital& action) {
  const char* code = nullptr;
  // Actions are told apart by identity, not by name, so this matches the very objects setupActions
  // picked out.
  if ((aCancel && &action == aCancel.get()) || (aExit && &action == aExit.get())) {
    code = "cancel";
    // The player's press: the finger below comes back with the pointer.
    if (module) module->handState->handPressSteps = HandState::HAND_PRESS_STEPS;
  } else if (aSelect && &action == aSelect.get()) {
    // The finger shows what the select presses, as Return does; with none the dialog's answer.
    if (module && module->pressFinger()) return;
    code = "affirm";
  }
  if (code)
    kite::addons::ui::KtUI::event("click_button", nullptr, Dynamic(), Dynamic::array({code}));
}

void VEXILPopUp::initRound() {
  if (module) module->initRound();
}

void VEXILPopUp::initCursor() {
  if (module) module->initCursor();
}

void VEXILPopUp::close() {
  // Done before the base close. Popup_Confirmation delivers its answer after this, so a dialog the
  // parent opens in reply finds the parent's set in force and notes the right one.
  if (!parentActionSet.empty() && OmniData::OMNI && OmniData::OMNI->actionManager) {
    const auto& manager = OmniData::OMNI->actionManager;
    manager->activateSet(manager->getSetIndex(parentActionSet), KtInputDevice::ALL,
                         KtInputDeviceID::ALL);
  }
  KtUIPopup::close();
}

void VEXILPopUp::closeSubState() {
  KtUIPopup::closeSubState();
  // The base call may have destroyed this dialog, and a destroyed one must not take the hot keys
  // back.
  if (module && !destroyed) module->registerHotKeys();
}

void VEXILPopUp::resetSubState() {
  try {
    KtUIPopup::resetSubState();
  } catch (const vellum::core::Error& error) {
    // An error while the next dialog is put up ends with that dialog taken off, not with the
    // exception passing through this one.
    BrokenDialog::takeOff(*this, error);
  }
  // With a new dialog in place the hot keys are left to it.
  if (!subState && module && !destroyed) module->registerHotKeys();
}

void VEXILPopUp::destroy() {
  // Set to null as well as destroyed, since update and the forwarding methods may still be called
  // and test it.
  if (module) {
    module->destroy();
    module = nullptr;
  }
  if (hintBucket) {
    hintBucket->destroy();
    hintBucket = nullptr;
  }
  KtUIPopup::destroy();
  // Played here and not in close, so a dialog destroyed without being closed sounds too.
  play(soundClose);
}

void VEXILPopUp::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                          const Params& params) {
  VEXILStateModule::forwardEvent<KtUIPopup>(*this, module, name, sender, data, params);
}

Dynamic VEXILPopUp::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                               const Params& params) {
  return VEXILStateModule::forwardRequest<KtUIPopup>(*this, module, name, sender, data, params);
}

Ref<kite::addons::ui::KtUICursor> VEXILPopUp::createCursor() {
  return VEXILStateModule::forwardCreateCursor<KtUIPopup>(*this, module);
}

IVEXILState::Basic VEXILPopUp::add(const Basic& object) {
  // The base class is named because a plain add would call this override again without end; remove
  // and onCursorEvent do the same.
  return KtUIPopup::add(object);
}

IVEXILState::Basic VEXILPopUp::remove(const Basic& object, bool splice) {
  return KtUIPopup::remove(object, splice);
}

void VEXILPopUp::onCursorEvent(const std::string& code, const Sender& widget) {
  KtUIPopup::onCursorEvent(code, widget);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::VEXILPopUp, "com.corvanta.vexil.VEXILPopUp",
                    kite::addons::ui::KtUIPopup) {
  c.constructor();
}
