/*
 * Lets the player rebind keyboard keys and gamepad buttons by clicking a button and pressing the
 * new input. onClick selects a button, which blinks while update polls the devices each frame;
 * accepts judges the input, setOption redraws the buttons concerned, and changeCallback reports
 * the new value. Options are only read here, so storing the value is left to the callback. Text
 * buttons stand for the keyboard and sprite buttons for the gamepad. While a button is selected
 * its real label is held in selectedBtnText or selectedBtnKey, because the visible one is
 * blinking.
 */
#include "vexil/ui/UI_KeyButtonManager.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/U.h"
#include "kite/input/KtBaseKeyList.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogList.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogValueList.h"
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"
#include "kite/input/gamepad/mappings/KtGamepadMapping.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Enum.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISpriteButton;
using vellum::core::Ascii;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {

// These must match what stickName builds, since isStickName compares whole strings. They are lower
// case, so callers lower a name before asking.
constexpr const char* STICK_NAMES[] = {
    "left_analog_stick_x_minus",  "left_analog_stick_x_plus",  "left_analog_stick_y_minus",
    "left_analog_stick_y_plus",   "right_analog_stick_x_minus", "right_analog_stick_x_plus",
    "right_analog_stick_y_minus", "right_analog_stick_y_plus"};

// The verbs the page cannot be left or answered without.
constexpr const char* ESSENTIAL_TAILS[] = {".accept", ".back", ".menu"};

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// For a sprite button the last parameter is the name of its picture, as setBtnImage stores it.
// Missing, empty or null parameters give "".
std::string lastParam(const Ref<vellum::core::DynamicArray>& params) {
  if (!params || params->empty()) return std::string();
  return params->back().isNull() ? std::string() : params->back().toString();
}

std::string labelText(const Ref<KtUIButton>& button) {
  return button && button->label ? button->label->text : std::string();
}

// The stick's push as a name, "" when it did not move or sits at 0.
std::string stickName(const std::string& side, bool movedX, double x, bool movedY, double y) {
  auto signName = [&](const char* axis, double v) {
    if (v < 0) return side + "_analog_stick_" + axis + "_minus";
    if (v > 0) return side + "_analog_stick_" + axis + "_plus";
    return std::string();
  };
  // When both axes moved in the same frame the x axis wins. A left stick with x moved to -0.7
  // gives "left_analog_stick_x_minus".
  if (movedX) return signName("x", x);
  if (movedY) return signName("y", y);
  return std::string();
}

std::string modelOption() {
  return OmniData::OMNI && OmniData::OMNI->options
             ? OmniData::OMNI->options->getString("controls.gamepad.model")
             : std::string();
}

}  // namespace

// Font sizes grow with the screen height: the small one is 11 at 600 pixels and 22 at 1200. The
// big size is not set here but taken from the first text button passed to add.
void UI_KeyButtonManager::init(ChangeCallback onChange) {
  changeCallback = std::move(onChange);
  smallFontSize = 11.0 * kite::KtG::height / 600.0;
  tinyFontSize = 9.0 * kite::KtG::height / 600.0;
}

// The option's name alone decides the device: the text may stand anywhere in the key.
bool UI_KeyButtonManager::isGamepadKey(const std::string& optionKey) {
  return optionKey.find("controls.gamepad") != std::string::npos;
}

bool UI_KeyButtonManager::isStickName(const std::string& name) {
  return std::find(std::begin(STICK_NAMES), std::end(STICK_NAMES), name) != std::end(STICK_NAMES);
}

// The lists are shared with the caller, and destroy empties them in place, so other holders see
// them empty too.
void UI_KeyButtonManager::setButtonLists(std::shared_ptr<ButtonList> main,
                                         std::shared_ptr<ButtonList> battle) {
  mainButtons = std::move(main);
  battleButtons = std::move(battle);
}

void UI_KeyButtonManager::add(const Button& btn) {
  if (!btn) return;
  list.push_back(btn);
  // The first text button with a label sets the size for one-character labels. Buttons should be
  // added before setBtnText touches them, or an already shrunken size would be taken as the big
  // one.
  if (bigFontSize != 0) return;
  if (auto text = cast<KtUIButton>(btn); text && text->label)
    bigFontSize = text->label->get_size();
}

// Does nothing unless a button is selected. An input that has no name or is refused leaves the
// button selected and blinking, so the player can simply press something else.
void UI_KeyButtonManager::update(double) {
  if (!selectedBtn) return;
  std::string name;
  const auto& keys = kite::KtG::keys;
  // The keyboard goes first: if a key was pressed in this frame the gamepad is not looked at.
  const bool fromKeyboard = keys && keys->justPressed && keys->justPressed->get_ANY();
  if (fromKeyboard) {
    const auto& names = kite::input::keyboard::KtKey::toStringMap();
    auto it = names.find(keys->firstJustPressed());
    if (it != names.end()) name = it->second;
  } else {
    auto pad = kite::KtG::gamepads ? kite::KtG::gamepads->lastActive : nullptr;
    if (!pad || !pad->justPressed || !pad->justPressed->get_ANY()) return;
    const int32_t id = pad->mapping ? pad->mapping->getID(pad->firstJustPressedRawID()) : -1;
    // A raw input that the mapping does not know gives -1, and only then are the sticks checked,
    // the left before the right.
    if (id != -1) {
      const auto& names = kite::input::gamepad::KtGamepadInputID::toStringMap();
      auto it = names.find(id);
      if (it != names.end()) name = it->second;
    } else if (pad->analog) {
      auto& moved = *pad->analog->justMoved;
      auto& value = *pad->analog->value;
      if (moved.get_LEFT_STICK())
        name = stickName("left", moved.get_LEFT_STICK_X(), value.get_LEFT_STICK_X(),
                         moved.get_LEFT_STICK_Y(), value.get_LEFT_STICK_Y());
      else if (moved.get_RIGHT_STICK())
        name = stickName("right", moved.get_RIGHT_STICK_X(), value.get_RIGHT_STICK_X(),
                         moved.get_RIGHT_STICK_Y(), value.get_RIGHT_STICK_Y());
    }
  }
  auto params = btnParams(selectedBtn);
  if (!params || params->empty()) return;
  const std::string optionKey = (*params)[0].isNull() ? std::string() : (*params)[0].toString();
  if (!accepts(optionKey, name, selectedBtn, fromKeyboard)) return;
  // The button is copied because selectButton clears selectedBtn. Deselecting must come before
  // setOption: it puts the old label back, and in the other order it would overwrite the new one.
  const Button btn = selectedBtn;
  selectButton(nullptr);
  setOption(optionKey, name, btn, true);
  // Called once per capture, with the captured option only; buttons that setOption changed along
  // the way are not reported. It comes last because setOption reads the previous value from the
  // options, which must not have been overwritten yet.
  if (changeCallback) changeCallback(optionKey, name);
}

// Refuses inputs without a name and inputs from the wrong device. Gamepad captures then pass,
// since setOption swaps the two buttons and no action is left without one. Keyboard captures empty
// the other button, so they need the check below.
bool UI_KeyButtonManager::accepts(const std::string& optionKey, const std::string& name,
                                  const Button& btn, bool fromKeyboard) {
  if (name.empty()) return false;
  // By where the input came from: "A" names a key and a pad button alike.
  if (isGamepadKey(optionKey) == fromKeyboard) return false;
  if (isGamepadKey(optionKey)) return true;
  // A keyboard capture clears every other text button that shows the key.
  const std::string shown = Ascii::lower(HotKeys::getKeyText(name));
  for (const auto& other : list) {
    if (other == btn) continue;
    auto text = cast<KtUIButton>(other);
    if (!text || Ascii::lower(getLabelFor(other)) != shown || !inSameDevice(other, btn)) continue;
    auto params = btnParams(other);
    const std::string key = params && !params->empty() ? (*params)[0].toString() : std::string();
    // A key shown on an essential button can only be taken by an option with the same ending. If a
    // ".back" button shows the key, capturing it for an option ending in ".attack" is refused,
    // while another ".back" option may have it.
    for (const char* tail : ESSENTIAL_TAILS)
      if (endsWith(key, tail) && !endsWith(optionKey, tail)) return false;
  }
  return true;
}

// A second click on the selected button cancels the capture and brings its old label back.
void UI_KeyButtonManager::onClick(const std::string&, const Button& btn) {
  selectButton(btn == selectedBtn ? nullptr : btn);
}

void UI_KeyButtonManager::unselect() {
  selectButton(nullptr);
}

// First restores the button selected before, then marks the new one; null only restores. It should
// not be given the button that is already selected, because the blinking text would then be saved
// as its real label.
void UI_KeyButtonManager::selectButton(const Button& btn) {
  if (selectedBtn && selectedBtn != btn) {
    if (auto text = cast<KtUIButton>(selectedBtn)) {
      text->setColorTransform(1, 1, 1, 1, 0, 0, 0, 0);
      setBtnText(selectedBtn, selectedBtnText);
    } else if (auto image = cast<KtUISpriteButton>(selectedBtn)) {
      if (image->label) image->label->setColorTransform(1, 1, 1, 1, 0, 0, 0, 0);
      setBtnImage(selectedBtn, selectedBtnKey, HotKeyType::Gamepad);
    }
    selectedBtn = nullptr;
  }
  if (!btn) return;
  if (auto text = cast<KtUIButton>(btn)) {
    text->setColorTransform(1, 1, 1, 1, 0, 64, 128, 0);
    selectedBtnText = labelText(text);
    setBtnText(btn, "");
  } else if (auto image = cast<KtUISpriteButton>(btn)) {
    if (image->label) image->label->setColorTransform(1, 1, 1, 1, 128, 128, 128, 0);
    // Saved before the picture is blanked, because setBtnImage also writes "blank" into the
    // button's parameters. Restoring the picture writes the saved name back there too.
    selectedBtnKey = lastParam(btnParams(btn));
    setBtnImage(btn, "blank", HotKeyType::Gamepad);
  }
  selectedBtn = btn;
  if (!timer) timer = vellum::core::make<kite::util::KtTimer>();
  timer->start(BLINK_SECONDS, kite::util::KtTimer::Callback::bind(this, &UI_KeyButtonManager::onBlink));
}

// The timer is not stopped on deselection. The next call finds nothing selected and returns
// without restarting it, which ends the blinking.
void UI_KeyButtonManager::onBlink(const Ref<kite::util::KtTimer>&) {
  if (!selectedBtn) return;
  if (auto text = cast<KtUIButton>(selectedBtn)) {
    setBtnText(selectedBtn, labelText(text).empty() ? "__" : "");
  } else if (auto image = cast<KtUISpriteButton>(selectedBtn); image && image->label) {
    // The red offset itself serves as the on or off state, so no separate flag is needed.
    if (image->label->colorTransform.redOffset > 0)
      image->label->setColorTransform(1, 1, 1, 1, 0, 0, 0, 0);
    else
      image->label->setColorTransform(1, 1, 1, 1, 128, 128, 128, 0);
  }
  if (timer) timer->reset(BLINK_SECONDS);
}

// Gives the saved label for the selected button, since what it shows at that moment is only the
// blink.
std::string UI_KeyButtonManager::getLabelFor(const Button& btn) {
  if (btn && btn == selectedBtn) {
    if (cast<KtUIButton>(btn)) return selectedBtnText;
    if (cast<KtUISpriteButton>(btn)) return selectedBtnKey;
  }
  if (auto text = cast<KtUIButton>(btn)) return labelText(text);
  if (cast<KtUISpriteButton>(btn)) return lastParam(btnParams(btn));
  return std::string();
}

Ref<vellum::core::DynamicArray> UI_KeyButtonManager::btnParams(const Button& btn) {
  return btn ? btn->get_params() : nullptr;
}

// Compares every string parameter with the key, not just the first, and returns the first match in
// the order the buttons were added.
UI_KeyButtonManager::Button UI_KeyButtonManager::getBtn(const std::string& optionKey) {
  for (const auto& btn : list) {
    auto params = btnParams(btn);
    if (!params) continue;
    for (const auto& p : *params)
      if (p.isString() && p.asString() == optionKey) return btn;
  }
  return nullptr;
}

// Redraws a button for its new value and, with `swap`, settles conflicts with buttons that show
// the same input. A gamepad button receives the previous value: with accept on A and back on B,
// setting accept to B moves back to A. A keyboard button is emptied instead.
void UI_KeyButtonManager::setOption(const std::string& optionKey, const std::string& value,
                                    const Button& btn, bool swap) {
  std::string display = value;
  HotKeyType kind = HotKeyType::Gamepad;
  // Must be read while the options still hold the old value, since a conflicting gamepad button is
  // given it.
  const std::string previous = OmniData::OMNI && OmniData::OMNI->options
                                   ? OmniData::OMNI->options->getString(optionKey)
                                   : std::string();
  if (!isGamepadKey(optionKey)) {
    display = HotKeys::getKeyText(value);
    kind = HotKeyType::Keyboard;
  }
  if (cast<KtUISpriteButton>(btn))
    setBtnImage(btn, display, kind);
  else if (cast<KtUIButton>(btn))
    setBtnText(btn, display);
  if (!swap) return;
  const std::string shown = Ascii::lower(display);
  // A copy: the buttons changed below stay in the list, but a handler may add more.
  const ButtonList buttons = list;
  for (const auto& other : buttons) {
    if (other == btn) continue;
    auto params = btnParams(other);
    const std::string key = params && !params->empty() ? (*params)[0].toString() : std::string();
    if (cast<KtUISpriteButton>(other)) {
      if (Ascii::lower(lastParam(params)) == shown && inSameDevice(other, btn))
        setOption(key, previous, other, false);
    } else if (auto text = cast<KtUIButton>(other)) {
      if (Ascii::lower(labelText(text)) == shown && inSameDevice(other, btn))
        setOption(key, "", other, false);
    }
  }
}

// The device is told by the button's type: two sprite buttons match, and so do two that are not.
bool UI_KeyButtonManager::inSameDevice(const Button& a, const Button& b) {
  // Every key of a device is live in the battle, the menus' own among them (Escape opens its
  // pause menu, the arrows move its finger): one key serves one action, whatever its group.
  return static_cast<bool>(cast<KtUISpriteButton>(a)) == static_cast<bool>(cast<KtUISpriteButton>(b));
}

void UI_KeyButtonManager::setBtnImage(const Button& btn, const std::string& name, HotKeyType kind) {
  if (kind == HotKeyType::Keyboard) return;
  auto image = cast<KtUISpriteButton>(btn);
  if (!image) return;
  const std::string key =
      getGamepadImg(name, IMAGE_FOLDER, GameInput::getGamepadModelFromOptions(), modelOption());
  // Without a picture for the name the old one stays, but the name is still recorded below.
  // Centring comes after loading because it depends on the new picture's size.
  if (image->label && !key.empty()) {
    image->label->loadGraphic(key);
    image->autoCenterLabel();
  }
  auto params = btn->get_params();
  if (!params) params = Dynamic::array();
  // The first parameter is the option key and the second the picture name, which lastParam reads
  // back as long as nothing is stored after it.
  if (params->size() <= 1) params->push_back(Dynamic(std::string()));
  (*params)[1] = Dynamic(name);
  btn->set_params(params);
}

std::string UI_KeyButtonManager::getGamepadImg(const std::string& name, const std::string& folder,
                                               kite::input::gamepad::KtGamepadModel model,
                                               const std::string&) {
  using kite::input::gamepad::KtGamepadModel;
  // Each pad model has a folder named after its lower-case enum name, except XINPUT, which uses
  // "xbox360". With folder "f/" and name "A" the id is "f/xbox360/a".
  std::string m = model == KtGamepadModel::XINPUT
                      ? std::string("xbox360")
                      : Ascii::lower(vellum::core::Enum<KtGamepadModel>::toString(model));
  const std::string id = folder + m + "/" + getGamepadImgName(name);
  // Pictures are scaled for a screen 1200 high, so at 600 they are half size. A failed load gives
  // "", which setBtnImage takes as no picture.
  return kite::addons::ui::U::loadMonoScaledImage(kite::addons::ui::U::gfx(id),
                                                  kite::KtG::height / 1200.0)
      .value_or(std::string());
}

// A name that is neither a known pad input nor a stick push gives "blank", which also covers the
// empty name and the "blank" that selectButton passes.
std::string UI_KeyButtonManager::getGamepadImgName(const std::string& name) {
  const std::string lower = Ascii::lower(name);
  if (kite::input::gamepad::KtGamepadInputID::fromStringMap().count(Ascii::upper(name)))
    return lower;
  if (isStickName(lower)) return lower;
  return "blank";
}

void UI_KeyButtonManager::setBtnText(const Button& btn, const std::string& text) {
  auto button = cast<KtUIButton>(btn);
  if (!button || !button->label) return;
  button->label->set_text(text);
  const size_t n = text.size();
  // Longer labels get smaller type: "Q" is big, "F1" small and "Enter" tiny. The empty text shares
  // the small size with "__", so the font size stays the same while a button blinks.
  button->label->set_size(n == 1 ? bigFontSize : (n == 0 || n == 2) ? smallFontSize : tinyFontSize);
  button->autoCenterLabel();
}

// Destroying the timer matters because its callback is bound to this object. The shared lists are
// emptied before the pointers are dropped, and clearing changeCallback releases whatever it
// captured.
void UI_KeyButtonManager::destroy() {
  list.clear();
  if (mainButtons) mainButtons->clear();
  if (battleButtons) battleButtons->clear();
  if (timer) timer->destroy();
  timer = nullptr;
  selectedBtn = nullptr;
  mainButtons = nullptr;
  battleButtons = nullptr;
  changeCallback = nullptr;
  selectedBtnKey.clear();
  selectedBtnText.clear();
}

}  // namespace com::corvanta::vexil
