/*
 * Keeps the options tree, the binding buttons and the binding sets in step while the player picks
 * a device, a preset or a single key. A click on a binding button goes through getEvent to
 * keyButtonManager, which hands the captured input to changeKey. From there the new value passes
 * to the button, then to the options, then to the custom set, and each step reads what the one
 * before it wrote, so the order matters. Preset and device changes run the other way: setOption
 * leads to refreshHotkeys, which puts a set in force and paints the buttons from it. The buttons
 * themselves are made on request while the layout loads, and the reset hint is laid out once
 * "finish_load" arrives.
 */
#include "vexil/ui/Popup_Options_SubMenu_Controls.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/KtInputState.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"
#include "kite/input/gamepad/mappings/KtGamepadMapping.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/HandState.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUISpriteButton;
using kite::addons::ui::KtUITypedButton;
using vellum::core::Ascii;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty one is found at every position
// and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Missing, empty and null-led parameters all give an empty string, which callers take as "no
// option name" and pass over.
std::string firstParamText(const Ref<vellum::core::DynamicArray>& params) {
  if (!params || params->empty() || (*params)[0].isNull()) return std::string();
  return (*params)[0].toString();
}

// A missing layout, group or selection gives an empty id, which matches no device in
// refreshHotkeys and so changes no set.
std::string selectedIdOf(const Ref<kite::addons::ui::KtUI>& ui, const std::string& name) {
  auto group = ui ? cast<KtUIRadioGroup>(ui->getAsset(name)) : nullptr;
  return group ? group->get_selectedId().value_or(std::string()) : std::string();
}

// The list is empty rather than null when there is no layout or no such tag; tagged widgets of
// another kind are left out.
std::shared_ptr<UI_KeyButtonManager::ButtonList> buttonsTagged(
    const Ref<kite::addons::ui::KtUI>& ui, const std::string& tag) {
  auto out = std::make_shared<UI_KeyButtonManager::ButtonList>();
  if (!ui) return out;
  if (auto assets = ui->getAssetsWithTag(tag))
    for (const auto& a : *assets)
      if (auto btn = cast<KtUITypedButton>(a)) out->push_back(btn);
  return out;
}

// An id the engine's table does not hold gives an empty name instead of an error.
std::string inputIdName(int32_t id) {
  const auto& names = kite::input::gamepad::KtGamepadInputID::toStringMap();
  auto it = names.find(id);
  return it == names.end() ? std::string() : it->second;
}

}  // namespace

// The manager has to exist before the layout asks for its binding buttons, because getRequest
// answers null without one. Its callback is bound to changeKey, which is how a captured input
// comes back to this page.
void Popup_Options_SubMenu_Controls::init(const std::string& name,
                                          std::shared_ptr<OptionsArray> options,
                                          const Ref<kite::math::KtPoint>&,
                                          const Ref<kite::math::KtPoint>& offset) {
  reset_sequence = {17, 18, 4, 5};
  autoDetectString.clear();
  Popup_Options_SubMenu::init(name, std::move(options), offset);
  keyButtonManager = make<UI_KeyButtonManager>(
      UI_KeyButtonManager::ChangeCallback::bind(this, &Popup_Options_SubMenu_Controls::changeKey));
}

void Popup_Options_SubMenu_Controls::create() {
  Popup_Options_SubMenu::create();
  if (OmniData::OMNI && OmniData::OMNI->achievementChecker)
    OmniData::OMNI->achievementChecker->unlockAchievement("MENU_CONTROLS");
}

// The two triggers and two shoulders are looked at only in frames where the pad reports something
// pressed. The check after the popup's own update covers a page that was destroyed during it, when
// there is no manager left to run.
void Popup_Options_SubMenu_Controls::update(double elapsed) {
  VEXILPopUp::update(elapsed);
  if (destroyed || !keyButtonManager) return;
  keyButtonManager->update(elapsed);
  if (gamepad && gamepad->pressed && gamepad->pressed->get_ANY()) checkGamepadReset();
}

// The manager goes before the base class takes the page down. The null reference then makes late
// events, requests and updates return early.
void Popup_Options_SubMenu_Controls::destroy() {
  if (keyButtonManager) keyButtonManager->destroy();
  keyButtonManager = nullptr;
  Popup_Options_SubMenu::destroy();
}

// The base class sees the event first and may close or destroy the page while handling it, hence
// the check right after. What remains is routed by name: the end of loading, clicks on binding
// buttons, and whatever must end a capture that is still waiting.
void Popup_Options_SubMenu_Controls::getEvent(const std::string& name, const Sender& sender,
                                              const Dynamic& data, const Params& params) {
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  if (closed || destroyed || !keyButtonManager) return;
  if (name == "finish_load") {
    initHints();
  } else if (name == "click_button") {
    // The first parameter of a binding button is its full option name, so the device can be read
    // from its prefix. Buttons with other parameters fall through both tests and are left to the
    // base class.
    const std::string id = firstParamText(params);
    auto btn = std::dynamic_pointer_cast<KtUITypedButton>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    if (id.find("controls.keyboard") != std::string::npos) {
      keyButtonManager->onClick(id, btn);
    } else if (id.find("controls.gamepad") != std::string::npos) {
      // The pad button pressed as the new binding must not also move or click the cursor.
      if (cursor && sender) cursor->jumpTo(sender);
      keyButtonManager->onClick(id, btn);
      // Stays set until changeKey has taken the captured input and clears it.
      if (cursor) cursor->ignoreNextInput = true;
    }
  } else if (name == "click_radio_group") {
    // A choice in a radio group can change the device or preset under a waiting button, so the
    // button is let go first.
    keyButtonManager->unselect();
    auto group = std::dynamic_pointer_cast<KtUIRadioGroup>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    if (group && group->get_name() == "radio_gamepad_model") refreshGamepadModel();
  } else if (name == "cursor_up" || name == "cursor_down" || name == "cursor_left" ||
             name == "cursor_right") {
    // Moving the cursor away gives up the binding button that was waiting for an input.
    keyButtonManager->unselect();
  }
}

// Builds the binding buttons the layout asks for. Each is registered with the manager before it is
// handed back, so that changeKey can later find it by option name and the copy steps reach it
// through the manager's list. A request that lacks a layout, an element or a manager gets a null
// answer.
Dynamic Popup_Options_SubMenu_Controls::getRequest(const std::string& name, const Sender& sender,
                                                   const Dynamic& data, const Params& params) {
  if (name == "ui_get:key_button" || name == "ui_get:gamepad_button") {
    auto ui = std::dynamic_pointer_cast<kite::addons::ui::KtUI>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    // The asking widget need not be a layout itself; the page's own layout then builds the button.
    if (!ui) ui = _ui;
    const auto element = vellum::core::unbox<vellum::xml::XmlElement>(data);
    if (!ui || !element || !keyButtonManager) return Dynamic();
    auto button = cast<KtUITypedButton>(ui->_loadButton(*element));
    if (!button) return Dynamic();
    keyButtonManager->add(button);
    return Dynamic(Ref<vellum::core::Object>(button));
  }
  return Popup_Options_SubMenu::getRequest(name, sender, data, params);
}

// The button lists are collected by tag from the layout, battle first and main second, as
// setButtonLists takes them.
void Popup_Options_SubMenu_Controls::initCursor() {
  VEXILPopUp::initCursor();
  if (keyButtonManager)
    keyButtonManager->setButtonLists(buttonsTagged(_ui, "battle"), buttonsTagged(_ui, "main"));
}

void Popup_Options_SubMenu_Controls::refresh() {
  Popup_Options_SubMenu::refresh();
  refreshHotkeys(true);
  refreshResetInfo();
}

void Popup_Options_SubMenu_Controls::initHints() {
  initResetInfo();
  initAutoDetect();
}

// The value is stored first because the refreshes that follow read the options back, for instance
// to decide whether the reset hint shows. A device change switches the layout's mode; a preset or
// pad model change redraws the whole page. Any other key, such as a single binding, is only
// stored, so writing many bindings in a row causes no refresh here.
void Popup_Options_SubMenu_Controls::setOption(const std::string& key, const Dynamic& value) {
  Popup_Options_SubMenu::setOption(key, value);
  if (key == HandState::DEVICE) {
    // Chosen here, and so kept at the next start as the player's (a cancel puts the mark back
    // as it was).
    Popup_Options_SubMenu::setOption(HandState::DEVICE_CHOSEN, Dynamic(true));
    const std::string device = Ascii::lower(value.toString());
    if (_ui && device == "keyboard") _ui->setMode("keyboard");
    if (_ui && device == "gamepad") _ui->setMode("gamepad");
    // Passes false since the mode has just been set above.
    refreshHotkeys(false);
  } else if (key == "controls.keyboard.preset" || key == "controls.gamepad.preset" ||
             key == "controls.gamepad.model") {
    refresh();
  }
}

// Binding buttons get their value through the manager, which needs the option name along with the
// button; a null value becomes an empty binding. The base class then handles the widget like any
// other.
void Popup_Options_SubMenu_Controls::initWidgetFromData(const Ref<kite::KtSprite>& widget,
                                                        const std::string& key,
                                                        const Dynamic& value) {
  if ((key.find("controls.keyboard") != std::string::npos ||
       key.find("controls.gamepad") != std::string::npos) &&
      keyButtonManager) {
    if (auto btn = cast<KtUITypedButton>(widget))
      keyButtonManager->setOption(key, value.isNull() ? std::string() : value.toString(), btn,
                                  false);
  }
  Popup_Options_SubMenu::initWidgetFromData(widget, key, value);
}

std::string Popup_Options_SubMenu_Controls::customStr() {
  return getOptionStr("controls.device") == std::optional<std::string>("gamepad") ? "gamepad_custom"
                                                                                  : "custom";
}

// Finds the binding by verb and value instead of by the option's full name, so the device prefix
// must be gone before the name is split. changeKey uses the result to tell whether a captured
// input differs from the preset at all.
std::optional<std::string> Popup_Options_SubMenu_Controls::getHotKeyValue(
    const std::string& presetId, const std::string& optionName) {
  auto set = OmniData::OMNI ? OmniData::OMNI->getHotkeys(presetId) : nullptr;
  if (!set) return std::nullopt;
  // The reader drops only the keyboard's prefix; a pad's name is read by its tail alike.
  std::string name = optionName;
  replaceAll(name, "controls.gamepad.", "");
  const HotKeys::OptionKey which = HotKeys::optionNameToHotKey(name);
  auto hotkey = set->getHotKey(which.verb, which.value);
  if (!hotkey) return std::nullopt;
  return hotkey->key;
}

// An empty result means there is no picture to load, and callers test for it before loadGraphic.
std::string Popup_Options_SubMenu_Controls::getGamepadButtonImage(
    const std::string& name, kite::input::gamepad::KtGamepadModel model,
    const std::string& modelOption) {
  return keyButtonManager ? keyButtonManager->getGamepadImg(name, UI_KeyButtonManager::IMAGE_FOLDER,
                                                            model, modelOption)
                          : std::string();
}

void Popup_Options_SubMenu_Controls::setHotkeys(const std::string& presetId,
                                                const std::string& device) {
  auto set = OmniData::OMNI ? OmniData::OMNI->getHotkeys(presetId) : nullptr;
  if (!set) {
    // Without a set in force the game's input and the cursor keys would have nothing to read.
    vellum::core::Trace::trace(
        Dynamic("controls: no binding set \"" + presetId + "\"; the set in force stays"));
    // The buttons are left alone too, so they go on showing what they showed before.
    return;
  }
  GameInput::putInForce(set);
  visualsMatchHotkeys(presetId, device);
}

// Reads the device and preset from the radio groups, not from the options: with "keyboard"
// selected, the preset comes from "radio_presets_keyboard". Without a valid device selection
// neither the mode nor the set changes, and only the reset hint is brought up to date.
void Popup_Options_SubMenu_Controls::refreshHotkeys(bool setMode) {
  const std::string device = selectedIdOf(_ui, "radio_device");
  if (device == "keyboard" || device == "gamepad") {
    if (setMode && _ui) _ui->setMode(device);
    setHotkeys(selectedIdOf(_ui, "radio_presets_" + device), device);
  }
  refreshResetInfo();
}

// Paints each button from its option. Keyboard options hold a key name that is turned into display
// text first, while pad options hold an input name that a sprite button shows as a picture.
void Popup_Options_SubMenu_Controls::visualsMatchOptions() {
  if (!keyButtonManager) return;
  const auto buttons = keyButtonManager->list;
  for (const auto& btn : buttons) {
    const std::string name = firstParamText(keyButtonManager->btnParams(btn));
    if (name.empty()) continue;
    std::string value = getOptionStr(name).value_or(std::string());
    if (name.find("controls.keyboard") != std::string::npos) value = HotKeys::getKeyText(value);
    if (cast<KtUIButton>(btn))
      keyButtonManager->setBtnText(btn, value);
    else if (cast<KtUISpriteButton>(btn))
      keyButtonManager->setBtnImage(btn, value, HotKeyType::Gamepad);
  }
}

// The reverse of visualsMatchOptions. A keyboard label is turned back into a key and then into the
// engine's name for it, so that the option holds a name and not display text; a pad label is
// stored as the manager gives it.
void Popup_Options_SubMenu_Controls::optionsMatchVisuals() {
  if (!keyButtonManager) return;
  // Works on a copy of the list, since setOption is virtual and may reach back into the manager
  // during the loop.
  const auto buttons = keyButtonManager->list;
  for (const auto& btn : buttons) {
    const std::string name = firstParamText(keyButtonManager->btnParams(btn));
    if (name.empty()) continue;
    std::string label = keyButtonManager->getLabelFor(btn);
    if (name.find("controls.keyboard") != std::string::npos) {
      // An emptied label names no key: the binding is stored empty.
      const auto& names = kite::input::keyboard::KtKey::toStringMap();
      auto it = names.find(HotKeys::getKeyFromLabel(label));
      label = it == names.end() ? std::string() : it->second;
    }
    setOption(name, Dynamic(label));
  }
}

// Writes the options into the custom set of the current device, so the options must be complete
// before this is called. The cursor keys are then set again, because they too follow the bindings.
void Popup_Options_SubMenu_Controls::hotkeysMatchOptions() {
  if (OmniData::OMNI)
    if (auto set = OmniData::OMNI->getHotkeys(customStr()))
      set->synchWithOptions(OmniData::OMNI->options);
  GameInput::setCursorKeys(cursor, gamepad, true);
}

// Only shows the set and does not put it in force. resetCustomGamepad depends on that to display
// the defaults while the custom preset stays chosen.
void Popup_Options_SubMenu_Controls::visualsMatchHotkeys(const std::string& presetId,
                                                         const std::string& device) {
  if (auto set = OmniData::OMNI ? OmniData::OMNI->getHotkeys(presetId) : nullptr)
    initHotkeyList(set, device);
}

// A binding "a.b", for example, gives "gamepad_a_b" for the pad and "key_a_b" for any other
// device.
std::string Popup_Options_SubMenu_Controls::bindingWidgetId(const std::string& binding,
                                                            const std::string& device) {
  std::string id = binding;
  replaceAll(id, ".", "_");
  return (device == "gamepad" ? "gamepad_" : "key_") + id;
}

// Bindings that have no option name, or no widget in the layout, are passed over, so a set may
// hold more than the page shows. Any device but the two known ones leaves the buttons as they are.
void Popup_Options_SubMenu_Controls::initHotkeyList(const Ref<HotKeys>& set,
                                                    const std::string& device) {
  if (!set || !set->list || !_ui || (device != "gamepad" && device != "keyboard")) return;
  const auto bindings = *set->list;
  for (const auto& hotkey : bindings) {
    const std::string binding = HotKeys::hotKeyToOptionName(hotkey);
    if (binding.empty()) continue;
    if (auto asset = _ui->getAsset(bindingWidgetId(binding, device)))
      initWidgetFromData(asset, "controls." + device + "." + binding, Dynamic(hotkey->key));
  }
}

// Takes a captured input into the custom preset. On a standard preset the page first moves to the
// custom one, carrying over the bindings shown, and then rebinds; on the custom preset it rebinds
// directly. An input equal to the preset's own binding changes nothing, so the standard preset
// stays chosen.
void Popup_Options_SubMenu_Controls::changeKey(const std::string& optionName,
                                               const std::string& value) {
  if (!keyButtonManager) return;
  const std::string device = Ascii::lower(getOptionStr("controls.device").value_or(""));
  if (device != "keyboard" && device != "gamepad") return;
  const std::string presetKey = "controls." + device + ".preset";
  const std::string preset = getOptionStr(presetKey).value_or("");
  const std::string customId = customStr();
  const auto btn = keyButtonManager->getBtn(optionName);
  // The order is the point here: the button takes the value, all labels are copied to the options,
  // and the captured value is then stored once more as given, in place of what was read back from
  // its label. Only after that are the buttons redrawn and the custom set filled from the options.
  auto rebind = [&]() {
    keyButtonManager->setOption(optionName, value, btn, true);
    optionsMatchVisuals();
    setOption(optionName, Dynamic(value));
    visualsMatchOptions();
    hotkeysMatchOptions();
  };
  if (preset != customId) {
    // With "SPACE" in the set, a captured "space" counts as the same key and the preset is kept.
    const auto oldKey = getHotKeyValue(preset, optionName);
    // Bindings are compared as the engine names them; the sets hold them in upper case.
    if (!(oldKey && Ascii::upper(*oldKey) == Ascii::upper(value))) {
      // Storing the preset makes setOption refresh the page, which may repaint the buttons. The
      // labels are therefore copied to the options only afterwards, and the copy must come before
      // the new binding is made.
      setOption(presetKey, Dynamic(customId));
      optionsMatchVisuals();
      if (auto radio = _ui ? cast<KtUIRadioGroup>(_ui->getAsset("radio_presets_" + device)) : nullptr)
        radio->set_selectedId(customId);
      visualsMatchOptions();
      // The custom set is in force at once, so the game follows the binding just made.
      if (OmniData::OMNI)
        if (auto custom = OmniData::OMNI->getHotkeys(customId)) GameInput::putInForce(custom);
      rebind();
    }
  } else {
    optionsMatchVisuals();
    rebind();
  }
  // Reached also when the input matched the preset, so the cursor answers again after a capture
  // that changed nothing.
  if (cursor) cursor->ignoreNextInput = false;
  refreshResetInfo();
}

// Every id in reset_sequence must be down at the same time, each translated to the raw id of the
// pad in use; the first one not pressed ends the check. The list must not be empty, or any press
// on the pad would restore the defaults.
void Popup_Options_SubMenu_Controls::checkGamepadReset() {
  if (getOptionStr("controls.device") != std::optional<std::string>("gamepad") ||
      getOptionStr("controls.gamepad.preset") != std::optional<std::string>("gamepad_custom"))
    return;
  if (!gamepad || !gamepad->mapping) return;
  for (int32_t id : reset_sequence)
    if (!gamepad->checkStatusRaw(gamepad->mapping->getRawID(id), kite::input::KtInputState::PRESSED))
      return;
  resetCustomGamepad();
}

// Uses the buttons as the carrier: they are painted from the default set, read into the options,
// and the custom set is filled from those. The default set is only read, and the preset stays
// "gamepad_custom". The device option must be "gamepad", as checkGamepadReset makes sure, or
// customStr would name the keyboard's custom set.
void Popup_Options_SubMenu_Controls::resetCustomGamepad() {
  if (keyButtonManager) keyButtonManager->unselect();
  visualsMatchHotkeys("gamepad_default", "gamepad");
  optionsMatchVisuals();
  visualsMatchOptions();
  hotkeysMatchOptions();
  refreshResetInfo();
}

// Spreads one picture per reset input over the region, with a plus sign in each gap.
void Popup_Options_SubMenu_Controls::initResetInfo() {
  if (!_ui) return;
  auto region = _ui->getAsset("region_reset");
  if (!region) return;
  const std::string modelOption = getOptionStr("controls.gamepad.model").value_or("");
  const auto model = GameInput::getGamepadModelFromOptions();
  const double y0 = region->y;
  const size_t count = reset_sequence.size();
  if (count == 0) return;
  // A region 202 wide with four pictures gives 202 / 4 - 1 = 49.5, cut to 49. With the region at x
  // 10 the pictures start at 34.5, 83.5, 132.5 and 181.5.
  const double spacing = std::trunc(region->get_width() / static_cast<double>(count) - 1);
  double x = region->x + 0.5 * spacing;
  for (size_t i = 0; i < count; ++i) {
    const std::string input = Ascii::lower(inputIdName(reset_sequence[i]));
    auto sprite = make<kite::addons::ui::KtUISprite>(0, 0);
    const std::string key = getGamepadButtonImage(input, model, modelOption);
    if (!key.empty()) sprite->loadGraphic(key);
    sprite->set_x(x);
    sprite->set_y(std::trunc((region->get_height() - sprite->get_height()) * 0.5 + y0));
    x += spacing;
    // refreshResetInfo finds the pictures again by this name, so both must build it the same way.
    _ui->addAsset(sprite, "reset_img_" + input, "reset");
    if (i + 1 < count)
      if (auto plus = _ui->getAsset("text_plus_" + std::to_string(i))) {
        // Centres the plus between two pictures. With a spacing of 49, a picture 30 wide at 34.5
        // and a plus 7 wide, it lands at 6 + 64.5 = 70.5, leaving 6 on either side.
        plus->set_x((spacing - sprite->get_width() - plus->get_width()) * 0.5 + sprite->x +
                    sprite->get_width());
        plus->set_y(sprite->y + (sprite->get_height() - plus->get_height()) * 0.5);
      }
  }
  // Plus signs beyond the pictures' gaps go.
  for (size_t j = 0;; ++j) {
    const std::string id = "text_plus_" + std::to_string(j);
    if (!_ui->getAsset(id)) break;
    // Four pictures have three gaps, so plus signs 0 to 2 stay and those from 3 on are removed.
    // The numbers must run without a break, as the loop ends at the first id not found.
    if (j + 1 >= count) _ui->removeAsset(id);
  }
}

// The hint appears only when a reset would change something: the pad is the device, its custom
// preset is chosen, and the set in force differs from the defaults. The pictures are loaded again
// each time because the pad model may have changed since they were laid out.
void Popup_Options_SubMenu_Controls::refreshResetInfo() {
  if (!_ui) return;
  auto defaults = OmniData::OMNI ? OmniData::OMNI->getHotkeys("gamepad_default") : nullptr;
  auto current = OmniData::OMNI ? OmniData::OMNI->the_hotkeys : nullptr;
  const bool shows =
      getOptionStr("controls.device") == std::optional<std::string>("gamepad") &&
      getOptionStr("controls.gamepad.preset") == std::optional<std::string>("gamepad_custom") &&
      current && !current->equals(defaults);
  if (!shows) {
    _ui->setMode("no_reset");
    return;
  }
  _ui->setMode("reset");
  const std::string modelOption = getOptionStr("controls.gamepad.model").value_or("");
  const auto model = GameInput::getGamepadModelFromOptions();
  for (int32_t id : reset_sequence) {
    const std::string input = Ascii::lower(inputIdName(id));
    if (auto sprite = _ui->getAsset("reset_img_" + input)) {
      const std::string key = getGamepadButtonImage(input, model, modelOption);
      if (!key.empty()) sprite->loadGraphic(key);
    }
  }
}

// Radio 0 is the automatic choice. Its label is read as the base text and then extended with the
// detected model, so it must still be the layout's own label when this runs. With no active pad
// the label stays plain.
void Popup_Options_SubMenu_Controls::initAutoDetect() {
  auto group = _ui ? cast<KtUIRadioGroup>(_ui->getAsset("radio_gamepad_model")) : nullptr;
  if (!group || group->get_numRadios() == 0) return;
  autoDetectString = group->getLabel(0).value_or(std::string());
  auto pad = kite::KtG::gamepads ? kite::KtG::gamepads->firstActive : nullptr;
  if (!pad) return;
  const std::string model = Ascii::upper(
      vellum::core::Enum<kite::input::gamepad::KtGamepadModel>::toString(pad->model));
  group->updateLabel(0, autoDetectString + ": " + UU::sysTxt("$UI_CONTROLS_" + model, "", true));
}

// The pad stored here is the one that update and checkGamepadReset watch; it becomes null when no
// pad is active, and both test for that.
void Popup_Options_SubMenu_Controls::refreshGamepadModel() {
  gamepad = kite::KtG::gamepads ? kite::KtG::gamepads->firstActive : nullptr;
  GameInput::updateGamepadModel(gamepad);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Controls,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Controls",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
