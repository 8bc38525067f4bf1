/*
 * Ties mouse, keyboard and gamepad to a screen's finger cursor and to the key bindings held by the
 * hub, and adds a few small layout and sound helpers. checkLastInputMoved tells which device
 * acted, in the LAST_INPUT codes that gamepadCheck, initCursor and followPressedDevice take.
 * gamepadCheck follows the pad coming and going and has the cursor bound through initCursor and
 * setCursorKeys. The bindings come from the set in force in OmniData::OMNI or from the options'
 * presets, so most functions first check that the hub and its options exist.
 */
#include "vexil/app/GameInput.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/display/Stage.h"
#include "vexil/app/MagicButtonManager.h"
#include "vexil/app/Main.h"
#include "vexil/data/HandState.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/ScreenRatio.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// ---- button pop and click sound

void GameInput::popButtons(const std::vector<std::string>& names,
                           const Ref<kite::addons::ui::KtUI>& ui) {
  using kite::addons::ui::IKtUIButton;
  using kite::addons::ui::KtUISpriteButton;
  using kite::util::KtTimer;
  if (!ui) return;
  for (const auto& name : names) {
    // Names the layout lacks, assets that are no buttons and hidden buttons are passed over, so
    // one list of names can serve differing layouts.
    if (!ui->hasAsset(name)) continue;
    Ref<kite::KtSprite> asset = ui->getAsset(name);
    auto* button = dynamic_cast<IKtUIButton*>(asset.get());
    if (!button || !asset->visible) continue;
    auto spriteButton = std::dynamic_pointer_cast<KtUISpriteButton>(asset);
    auto group =
        spriteButton
            ? std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroupBase>(spriteButton->label)
            : nullptr;
    // A sprite button whose label is a group fades only the label's members, leaving its own alpha
    // alone; any other button fades as a whole in the branch below.
    if (group && group->innerGroup()) {
      auto fade = [](kite::group::KtTypedSpriteGroupBase& g, bool start) {
        auto inner = g.innerGroup();
        if (!inner) return;
        for (int32_t i = 0; i < inner->length; ++i)
          if (auto m = std::dynamic_pointer_cast<kite::KtSprite>(inner->basicMemberAt(i)))
            m->set_alpha(start ? 0 : m->alpha + 0.1);
      };
      fade(*group, true);
      // Held weakly: a fade that outlives its layout finds no label and does nothing.
      std::weak_ptr<kite::group::KtTypedSpriteGroupBase> weak = group;
      // Ten ticks of 0.05 seconds, each adding 0.1, bring the members from 0 to full alpha in
      // about half a second.
      vellum::core::make<KtTimer>()->start(0.05,
                                           KtTimer::Callback([weak, fade](const Ref<KtTimer>&) {
                                             if (auto g = weak.lock()) fade(*g, false);
                                           }),
                                           10);
    } else {
      asset->set_alpha(0);
      std::weak_ptr<kite::KtSprite> weak = asset;
      // The same ten steps of 0.1 at 0.005 seconds each, so a whole button appears in about 0.05
      // seconds; the timer holds it weakly as well.
      vellum::core::make<KtTimer>()->start(0.005, KtTimer::Callback([weak](const Ref<KtTimer>&) {
                                             if (auto b = weak.lock()) b->set_alpha(b->alpha + 0.1);
                                           }),
                                           10);
    }
  }
}

void GameInput::checkClickSound(const std::string& event,
                                const std::vector<vellum::core::Dynamic>* params) {
  // Only these two interface events click; a "nosound" string anywhere among the parameters
  // silences one, and parameters of other types are ignored.
  if (event != "click_button" && event != "click_numeric_stepper") return;
  if (params)
    for (const auto& p : *params)
      if (p.isString() && p.as<std::string>() == "nosound") return;
  if (SoundManager::GAME) SoundManager::GAME->playSFX("click_1");
}

// ---- UI cursor and gamepad helpers

std::pair<int32_t, int32_t> GameInput::pointerInWindow() {
  // The stage's position is preferred; the mouse object's screen position stands in when there is
  // no stage, and 0, 0 when there is no mouse either.
  if (const vellum::display::Stage* stage = kite::KtG::get_stage())
    return {vellum::core::Num::toInt(stage->get_mouseX()),
            vellum::core::Num::toInt(stage->get_mouseY())};
  const auto& mouse = kite::KtG::mouse;
  return mouse ? std::pair{mouse->screenX, mouse->screenY} : std::pair{0, 0};
}

// A stick that has just moved counts as a press, as any button does. A pad without its buttons
// object reads as not pressed, the same test by which gamepadCheck drops it.
bool GameInput::padPressed(const Ref<kite::input::gamepad::KtGamepad>& pad) {
  return pad && pad->buttons &&
         (pad->justPressed->get_ANY() || pad->analog->justMoved->get_LEFT_STICK() ||
          pad->analog->justMoved->get_RIGHT_STICK());
}

// The mouse outranks the pad and the pad outranks the keyboard. With the pointer last at 100, 50
// and now at 101, 50 the answer is the mouse, even if a key went down in the same step. The last
// position is only read here, so the caller must store the new one itself.
int32_t GameInput::checkLastInputMoved(const Ref<kite::input::gamepad::KtGamepad>& gamepad,
                                       const Ref<kite::addons::ui::KtUICursor>& cursor,
                                       int32_t lastMouseX, int32_t lastMouseY) {
  const auto& keys = kite::KtG::keys;
  int32_t k = keys && keys->justPressed->get_ANY() ? LAST_INPUT_KEYBOARD : LAST_INPUT_NONE;
  const auto& mouse = kite::KtG::mouse;
  const auto [px, py] = pointerInWindow();
  // An unmoved pointer leaves the choice to the pad and the keys; a mouse click without movement
  // is therefore not reported as mouse input.
  if (!mouse || (px == lastMouseX && py == lastMouseY)) {
    if (padPressed(gamepad)) return LAST_INPUT_GAMEPAD;
    return k;
  }
  // The finger gives way as soon as the real pointer moves.
  if (cursor) cursor->set_visible(false);
  return LAST_INPUT_MOUSE;
}

// Returns the pad the caller should keep and pass in again next time. A current pad stays even
// when another one becomes the first active; it is let go only when no pad is active or its
// buttons are gone.
Ref<kite::input::gamepad::KtGamepad> GameInput::gamepadCheck(
    const Ref<kite::input::gamepad::KtGamepad>& current,
    const Ref<kite::addons::ui::KtUICursor>& cursor, const Ref<MagicButtonManager>& manager,
    const Ref<kite::addons::ui::KtUI>& ui, double elapsed, int32_t lastInput) {
  Ref<kite::input::gamepad::KtGamepad> pad = current;
  Ref<kite::input::gamepad::KtGamepad> active = getGamepad();
  if (!pad && active) {
    pad = active;
    // The model is set before the cursor and the manager receive the pad, so both meet it with the
    // model from the options.
    updateGamepadModel(pad);
    if (cursor) cursor->set_gamepad(pad);
    if (manager) manager->set_gamepad(pad);
    if (cursor) initCursor(cursor, pad, lastInput);
    if (ui && manager) manager->refresh(ui);
  } else if (pad && !active) {
    // With the last pad gone, the cursor and the manager must drop it too, and the refresh lets
    // the layout's buttons follow.
    pad = nullptr;
    if (cursor) {
      cursor->active = false;
      cursor->set_visible(false);
      cursor->set_gamepad(nullptr);
    }
    if (manager) {
      manager->set_gamepad(nullptr);
      if (ui) manager->refresh(ui);
    }
  } else if (pad && active && manager) {
    // Reached only while a pad is held and still active; the steps in which one arrives or goes
    // refresh instead of updating.
    manager->update(elapsed);
  }
  // Returning none here makes the next call take the arrival branch again if a pad is active by
  // then.
  if (pad && !pad->buttons) pad = nullptr;
  return pad;
}

// Switches the bindings to the device just pressed and returns its code, or LAST_INPUT_NONE when
// nothing changed. Mouse input never switches, and neither does any press once the player has
// chosen a device.
int32_t GameInput::followPressedDevice(int32_t pressed) {
  const Ref<OmniData>& omni = OmniData::OMNI;
  if (pressed != LAST_INPUT_GAMEPAD && pressed != LAST_INPUT_KEYBOARD) return LAST_INPUT_NONE;
  if (!omni || !omni->options || HandState::deviceChosen(*omni->options)) return LAST_INPUT_NONE;
  const bool pad = pressed == LAST_INPUT_GAMEPAD;
  // Any stored value other than "gamepad" counts as the keyboard. With "keyboard" stored, a key
  // press stops here, while a pad press compares false with true and goes on.
  if ((omni->options->getString("controls.device") == "gamepad") == pad) return LAST_INPUT_NONE;
  if (pad && !getGamepad()) return LAST_INPUT_NONE;
  // The set is found before the option is written, so a device without bindings leaves both the
  // option and the set in force untouched.
  const Ref<HotKeys> set = pad ? padBindings() : keyBindings();
  if (!set) return LAST_INPUT_NONE;
  // Written without the Controls page's mark: the next start takes it as the last press too.
  omni->options->set(HandState::DEVICE, Dynamic(pad ? "gamepad" : "keyboard"));
  putInForce(set);
  Main::storeOptionValue(HandState::DEVICE);
  // The mark too, which a file may give beside a device it could not use.
  Main::storeOptionValue(HandState::DEVICE_CHOSEN);
  return pressed;
}

// The new set takes over the mode and callback of the one it replaces, so the screen that
// installed them keeps receiving its input after the switch. A null set leaves the old one in
// force.
void GameInput::putInForce(const Ref<HotKeys>& set) {
  const Ref<OmniData>& omni = OmniData::OMNI;
  if (!omni || !set) return;
  if (const Ref<HotKeys>& was = omni->the_hotkeys; was && was != set) {
    set->setMode(was->_mode);
    set->setCallback(was->_callback);
  }
  omni->the_hotkeys = set;
}

void GameInput::updateGamepadModel(const Ref<kite::input::gamepad::KtGamepad>& pad) {
  if (pad) pad->set_model(getGamepadModelFromOptions());
}

// Without a hub or options the name matches none of the cases, and the model is XINPUT.
kite::input::gamepad::KtGamepadModel GameInput::getGamepadModelFromOptions() {
  using kite::input::gamepad::KtGamepadModel;
  std::string option = OmniData::OMNI && OmniData::OMNI->options
                           ? OmniData::OMNI->options->getString("controls.gamepad.model")
                           : std::string();
  if (option == "ps4") return KtGamepadModel::PS4;
  if (option == "ouya") return KtGamepadModel::OUYA;
  if (option == "logitech") return KtGamepadModel::LOGITECH;
  // "xbox360", "xbox1", "auto" and anything unknown.
  return KtGamepadModel::XINPUT;
}

// Binds the cursor for a screen and decides whether it must be hidden. It never shows the cursor:
// with a pad and no mouse input the visibility stays as it was.
void GameInput::initCursor(const Ref<kite::addons::ui::KtUICursor>& cursor,
                           const Ref<kite::input::gamepad::KtGamepad>& pad, int32_t lastInput) {
  if (!cursor) return;
  if (pad && lastInput != LAST_INPUT_MOUSE) {
    cursor->set_gamepad(pad);
    setCursorKeys(cursor, pad, true);
  } else {
    // After the keys the finger stays: it shows from the screen's opening.
    if (lastInput != LAST_INPUT_KEYBOARD) cursor->set_visible(false);
    // Bound to the pad all the same: a screen is mostly set up in a step with no input, and
    // keys bound to no pad would leave a pad player without the hand on it.
    setCursorKeys(cursor, pad ? pad : cursor->get_gamepad(), true);
  }
}

// Fills the cursor's direction and click lists from the bindings. Without `clear` the inputs are
// added to those already there, so repeated calls would pile up duplicates.
void GameInput::setCursorKeys(const Ref<kite::addons::ui::KtUICursor>& cursor,
                              const Ref<kite::input::gamepad::KtGamepad>& pad, bool clear) {
  using Bindings = kite::addons::ui::KtUICursor::Bindings;
  if (!cursor) return;
  std::shared_ptr<Bindings>* lists[] = {&cursor->keysLeft, &cursor->keysRight, &cursor->keysDown,
                                        &cursor->keysUp, &cursor->keysClick};
  if (clear) {
    // The old inputs are destroyed before their list is replaced by a fresh one; null entries are
    // skipped.
    for (auto* list : lists) {
      if (*list)
        for (const auto& input : **list)
          if (input) input->destroy();
      *list = std::make_shared<Bindings>();
    }
  }
  for (auto* list : lists)
    if (!*list) *list = std::make_shared<Bindings>();
  auto hotkeys = OmniData::OMNI ? OmniData::OMNI->the_hotkeys : nullptr;
  if (!hotkeys) return;
  // The pad is bound only while a gamepad set is in force; the keyboard part below does not depend
  // on that.
  if (hotkeys->type == HotKeyType::Gamepad) bindPadToCursor(cursor, pad, *hotkeys);
  // The keys' bindings hold in the pad's mode too, beside the pad's.
  if (const Ref<HotKeys> keys = keyBindings()) {
    // A verb without a binding, or with a key name that KtKey does not know, adds nothing. Names
    // are put in upper case before the lookup.
    auto bindKey = [&](const char* verb, int32_t value, Bindings& list) {
      auto hk = keys->getHotKey(verb, value);
      if (!hk) return;
      int32_t code = kite::input::keyboard::KtKey::fromString(Conventions::upper(hk->key));
      if (code != kite::input::keyboard::KtKey::NONE)
        list.push_back(vellum::core::make<kite::addons::ui::KtMultiKey>(code));
    };
    // The value is the direction along the axis: -1 is left or up, 1 is right or down. The
    // keyboard's "accept" is not bound to the click list here.
    bindKey("cursor_h", -1, *cursor->keysLeft);
    bindKey("cursor_h", 1, *cursor->keysRight);
    // The Controls page shows "cursor_v" as the keyboard's Up and Down: they move the finger
    // as the pad's vertical cursor does.
    bindKey("cursor_v", -1, *cursor->keysUp);
    bindKey("cursor_v", 1, *cursor->keysDown);
  }
}

// Appends the pad's inputs without clearing, and creates any list still missing, so it can also
// run apart from setCursorKeys.
void GameInput::bindPadToCursor(const Ref<kite::addons::ui::KtUICursor>& cursor,
                                const Ref<kite::input::gamepad::KtGamepad>& pad, HotKeys& set) {
  using Bindings = kite::addons::ui::KtUICursor::Bindings;
  if (!cursor) return;
  for (auto* list : {&cursor->keysLeft, &cursor->keysRight, &cursor->keysDown, &cursor->keysUp,
                     &cursor->keysClick})
    if (!*list) *list = std::make_shared<Bindings>();
  // Each row holds a reference to a list, which is why all the lists must exist before the table
  // is built.
  struct Row {
    const char* verb;
    int32_t value;
    Bindings& list;
  };
  const Row rows[] = {{"cursor_h", -1, *cursor->keysLeft},
                      {"cursor_h", 1, *cursor->keysRight},
                      {"cursor_v", -1, *cursor->keysUp},
                      {"cursor_v", 1, *cursor->keysDown},
                      {"accept", 1, *cursor->keysClick}};
  for (const Row& r : rows)
    if (auto hk = set.getHotKey(r.verb, r.value)) pushHotkeyToCursorList(pad, hk, r.list);
}

namespace {

// The device's set the options' preset names; a preset naming no set of the device's (told at
// the start) gives the device's first set.
Ref<HotKeys> presetOrFirst(OmniData& omni, HotKeyType type, const std::string& preset) {
  // The type is checked as well as the name, since a preset may name a set that belongs to the
  // other device.
  Ref<HotKeys> set = omni.getHotkeys(omni.options->getString(preset));
  if (set && set->type == type) return set;
  if (omni.list_hotkeys)
    for (const Ref<HotKeys>& each : *omni.list_hotkeys)
      if (each && each->type == type) return each;
  // None when the hub has no set for this device; callers must test for it.
  return nullptr;
}

}  // namespace

// Goes by the preset alone, whatever set is in force, unlike keyBindings.
Ref<HotKeys> GameInput::padBindings() {
  const Ref<OmniData>& omni = OmniData::OMNI;
  if (!omni || !omni->options) return nullptr;
  return presetOrFirst(*omni, HotKeyType::Gamepad, "controls.gamepad.preset");
}

bool GameInput::keyboardChosen() {
  const Ref<OmniData>& omni = OmniData::OMNI;
  return omni && omni->options && HandState::keyboardChosen(*omni->options);
}

Ref<HotKeys> GameInput::keyBindings() {
  const Ref<OmniData>& omni = OmniData::OMNI;
  if (!omni || !omni->options) return nullptr;
  // A keyboard set in force wins over the preset; the preset counts only while a gamepad set, or
  // none, is in force.
  if (omni->the_hotkeys && omni->the_hotkeys->type == HotKeyType::Keyboard) return omni->the_hotkeys;
  return presetOrFirst(*omni, HotKeyType::Keyboard, "controls.keyboard.preset");
}

void GameInput::pushHotkeyToCursorList(const Ref<kite::input::gamepad::KtGamepad>& pad,
                                       const Ref<HotKey>& hotkey,
                                       std::vector<Ref<kite::addons::ui::KtBaseMultiInput>>& list) {
  using kite::addons::ui::KtMultiGamepadAnalogStick;
  if (!hotkey) return;
  // Stick directions need the analog stick input; everything else, the triggers included, is
  // looked up as a button id.
  if (isInputStick(hotkey->key)) {
    list.push_back(vellum::core::make<KtMultiGamepadAnalogStick>(
        pad, KtMultiGamepadAnalogStick::getStickInput(hotkey->key)));
  } else {
    // A name the table lacks gives an input that never fires.
    list.push_back(vellum::core::make<kite::addons::ui::KtMultiGamepad>(
        pad, kite::input::gamepad::KtGamepadInputID::fromString(Conventions::upper(hotkey->key))));
  }
}

// Both words must occur, in any case and place: "LEFT_ANALOG_STICK" is a stick, "left_trigger" is
// not.
bool GameInput::isInputStick(const std::string& name) {
  std::string lower = vellum::core::Ascii::lower(name);
  return lower.find("analog") != std::string::npos && lower.find("stick") != std::string::npos;
}

// Wider than isInputStick: every stick name passes, as it contains "analog", and so do the two
// triggers, which must match in full.
bool GameInput::isInputAnalog(const std::string& name) {
  std::string lower = vellum::core::Ascii::lower(name);
  return lower == "left_trigger" || lower == "right_trigger" ||
         lower.find("analog") != std::string::npos;
}

Ref<kite::input::gamepad::KtGamepad> GameInput::getGamepad() {
  return kite::KtG::gamepads ? kite::KtG::gamepads->firstActive : nullptr;
}

bool GameInput::testScreenCondition(const std::string& condition) {
  if (condition == "16x9") return UU::testScreenRatio() == enums::ScreenRatio::SixteenByNine;
  if (condition == "4x3") return UU::testScreenRatio() == enums::ScreenRatio::FourByThree;
  // Without a hub the mode counts as not HD, so "orig" holds and "hd" does not. An unknown
  // condition is false.
  bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  if (condition == "hd") return hd;
  if (condition == "orig") return !hd;
  return false;
}

// Rounds to the nearest multiple of `step`, halves going up: with step 5, 7 gives floor(1.9) = 1
// and so 5, 7.5 gives 10 and -7.5 gives -5. The step must not be 0.
int32_t GameInput::quantize(double value, int32_t step) {
  return step * Conventions::toInt(std::floor(value / step + 0.5));
}

void GameInput::growFont(const Ref<kite::addons::ui::KtUIText>& text, double minHeight) {
  if (!text) return;
  // Bounded: a text that never grows (no glyphs) must not hold the loop.
  for (int32_t i = 0; i < 1000 && text->get_height() < minHeight; ++i) {
    // Growing by one size at a time ends at the first size that reaches the height; calcFrame
    // follows each change so that the loop's next height check sees the new size.
    text->set_size(text->get_size() + 1);
    text->calcFrame();
  }
}

}  // namespace com::corvanta::vexil
