/*
 * Turns layout elements into buttons that show a pad glyph and clicks them when that pad input
 * fires. makeMagicButton stores the element as a template, builds the widget and, for a bound hot
 * key, adds an input and a weak button reference to a pair of parallel lists. update polls those
 * lists each time it runs. refresh empties them and loads the stored templates through the layout
 * again, so clear must leave the templates alone; destroy drops both.
 */
#include "vexil/app/MagicButtonManager.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/U.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "kite/input/actions/KtAction.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Enum.h"
#include "vexil/app/GameInput.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtMultiGamepad;
using kite::addons::ui::KtMultiGamepadAnalogStick;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISpriteButton;
using kite::addons::ui::U;
using vellum::core::Ascii;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Gives an empty text while the hub or its options are absent, which equals none of the device
// names compared here.
std::string option(const std::string& key) {
  return OmniData::OMNI && OmniData::OMNI->options ? OmniData::OMNI->options->getString(key)
                                                   : std::string();
}

Ref<kite::input::gamepad::KtGamepad> firstActive() {
  return kite::KtG::gamepads ? kite::KtG::gamepads->firstActive : nullptr;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so replacing "a" with "aa" still ends. The
  // searched text must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The glyph's button name for an action: the first input of the chosen device of the named
// action of the set serving that device; "blank" wherever that chain breaks.
std::string actionButtonText(const std::string& action) {
  using namespace kite::input::actions;
  // Any setting other than "gamepad", a missing one included, counts as the keyboard here.
  KtInputDevice device =
      option("controls.device") == "gamepad" ? KtInputDevice::GAMEPAD : KtInputDevice::KEYBOARD;
  auto manager = OmniData::OMNI ? OmniData::OMNI->actionManager : nullptr;
  Ref<KtActionSet> set = manager ? manager->getSetActivatedForDevice(device) : nullptr;
  if (!set || !set->active) return "blank";
  Ref<KtAction> found;
  if (set->digitalActions)
    for (const auto& a : *set->digitalActions)
      if (a->name == action) {
        found = a;
        break;
      }
  // This search runs even after a digital hit, so an analog action of the same name takes
  // precedence.
  if (set->analogActions)
    for (const auto& a : *set->analogActions)
      if (a->name == action) {
        found = a;
        break;
      }
  if (!found || !found->inputs || found->inputs->empty()) return "blank";
  for (const auto& input : *found->inputs)
    if (input->device == device) return GameTexts::getActionInputString(input).value_or("blank");
  return "blank";
}

}  // namespace

void MagicButtonManager::init() {
  xmlMap.emplace();
  listDigital.emplace();
  listAnalog.emplace();
  listDigitalBtn.emplace();
  listAnalogBtn.emplace();
}

MagicButtonManager::Gamepad MagicButtonManager::set_gamepad(const Gamepad& pad) {
  gamepad = pad;
  if (listDigital)
    for (const auto& in : *listDigital) in->gamepad = pad;
  if (listAnalog)
    for (const auto& in : *listAnalog) in->gamepad = pad;
  return pad;
}

void MagicButtonManager::destroy() {
  if (xmlMap) xmlMap->clear();
  clear();
  xmlMap.reset();
}

// Leaves the lists disengaged, not just empty, which is what update tests to stop after a click
// that cleared them. The templates stay for refresh.
void MagicButtonManager::clear() {
  if (listDigital)
    for (const auto& in : *listDigital) in->destroy();
  if (listAnalog)
    for (const auto& in : *listAnalog) in->destroy();
  listDigital.reset();
  listAnalog.reset();
  listDigitalBtn.reset();
  listAnalogBtn.reset();
}

void MagicButtonManager::update(double) {
  if (!gamepad) set_gamepad(firstActive());
  if (!gamepad) return;
  auto run = [](auto& inputs, std::optional<std::vector<Button>>& buttons) {
    if (!inputs || !buttons) return;
    // The count is fixed before any click, so inputs added by a click handler wait for the next
    // update. If entry 0's click rebuilds 2 entries into 5, only entry 1 is still looked at; the
    // size tests cover lists that shrink.
    const size_t n = inputs->size();
    for (size_t i = 0; i < n && i < inputs->size() && i < buttons->size(); ++i) {
      // Holding a reference of its own keeps the input alive if the click clears the list.
      auto input = (*inputs)[i];
      if (!input->justPressed()) continue;
      // The button runs its own click handling, as for a mouse click.
      if (auto button = (*buttons)[i].lock()) button->forceStateHandler("click_button");
      // The click may have run clear, and then there is no list left to index.
      if (!inputs || !buttons) return;
    }
  };
  run(listDigital, listDigitalBtn);
  run(listAnalog, listAnalogBtn);
}

// Old inputs go first, since each rebuilt button registers itself anew and would otherwise be
// clicked beside its stale entry.
void MagicButtonManager::refresh(const Ref<KtUI>& ui) {
  clear();
  listDigital.emplace();
  listAnalog.emplace();
  listDigitalBtn.emplace();
  listAnalogBtn.emplace();
  if (!ui || !xmlMap) return;
  // A copy of the names: rebuilding adds nothing new, but stays safe if it did.
  std::vector<std::pair<std::string, XmlElement>> templates(xmlMap->begin(), xmlMap->end());
  for (const auto& [name, element] : templates) {
    if (!ui->hasAsset(name)) continue;
    // Building changes attributes such as use_def, so the stored template is never handed out
    // itself.
    XmlElement copy = element.copy();
    Ref<KtSprite> widget = ui->loadThing(copy.name(), copy);
    // When nothing was built, the layout keeps the widget it has.
    if (widget) ui->replaceAsset(name, widget, true, true, true);
  }
}

bool MagicButtonManager::keyboardMode() {
  auto hotkeys = OmniData::OMNI ? OmniData::OMNI->the_hotkeys : nullptr;
  // One reason is enough: with the option on "gamepad" but no active pad, buttons still take the
  // keyboard form.
  return option("controls.device") == "keyboard" ||
         (hotkeys && hotkeys->type == HotKeyType::Keyboard) || !firstActive();
}

Ref<KtSprite> MagicButtonManager::makeMagicButton(const Ref<KtUI>& ui, XmlElement data) {
  if (!ui || !data) return nullptr;
  const std::string name = U::xml_name(data);
  // Must come before the early returns and the use_def changes below, so that the template keeps
  // the element as it was given, even when this call builds no widget.
  add(name, data);

  if (keyboardMode()) {
    if (U::xml_bool(data, "gamepad_only", false)) return nullptr;
    const std::string alt = U::xml_str(data, "alt_def");
    if (alt.empty()) return nullptr;
    data.setAttribute("use_def", alt);
    return ui->loadThing("button", data);
  }

  const std::string useDef = data.optionalAttribute("use_def").value_or("");
  // A definition whose name contains "button_gamepad" is kept, so "button_gamepad_small" stays,
  // while "button_red" or none becomes "button_gamepad".
  if (useDef.find("button_gamepad") == std::string::npos)
    data.setAttribute("use_def", "button_gamepad");
  XmlElement info = ui->_loadThingGetInfo(data);
  if (!info) return nullptr;
  info.setAttribute("use_def", "");

  std::string console = option("controls.gamepad.model");
  // Adopts the pad active now before its model is read below, and points the inputs already
  // registered at it.
  set_gamepad(firstActive());
  if (console == "auto")
    console = gamepad
                  ? Ascii::lower(vellum::core::Enum<kite::input::gamepad::KtGamepadModel>::toString(
                        gamepad->model))
                  : "xbox360";
  // Covers both the option "xinput" and a detected model whose lowered name is "xinput"; the two
  // share the "xbox360" pictures.
  if (console == "xinput") console = "xbox360";

  const std::string hotkey = U::xml_str(info, "hotkey");
  const std::string action = U::xml_str(info, "action");
  std::string button = "blank";
  std::string registration;
  Ref<HotKey> binding;
  // An action wins over a hot key and supplies only the glyph: binding stays null, so no pad input
  // is registered for it further down.
  if (!action.empty()) {
    button = actionButtonText(action);
    registration = action;
  } else {
    auto hotkeys = OmniData::OMNI ? OmniData::OMNI->the_hotkeys : nullptr;
    binding = hotkeys ? hotkeys->getHotKey(hotkey, 1) : nullptr;
    if (binding) button = Ascii::lower(binding->key);
    registration = hotkey;
  }

  if (info.hasElement("sprite")) {
    XmlElement sprite = info.element("sprite");
    std::string src = U::xml_str(sprite, "src");
    // With console "xbox360" and button "a", "%CONSOLE%/%BUTTON%" becomes "xbox360/a".
    replaceAll(src, "%CONSOLE%", console);
    replaceAll(src, "%BUTTON%", button);
    sprite.setAttribute("src", src);
  }

  auto widget = std::dynamic_pointer_cast<KtUISpriteButton>(ui->loadThing("button", info));
  auto group = widget
                   ? std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroupBase>(widget->label)
                   : nullptr;
  // The glyph and text are members of a group label, so a button with any other label yields no
  // widget.
  if (!group) return nullptr;
  // Centres the label vertically: a button 40 high with a group 24 high gets an offset of 8.
  widget->setCenterLabelOffset(0, (widget->get_height() - group->get_height()) / 2);

  Ref<kite::text::KtText> text;
  Ref<KtSprite> glyph;
  if (auto inner = group->innerGroup()) {
    // With several members of a kind, the last text and the last other sprite are the ones laid
    // out.
    for (int32_t i = 0; i < inner->length; ++i) {
      auto member = std::dynamic_pointer_cast<KtSprite>(inner->basicMemberAt(i));
      if (!member) continue;
      member->scrollFactor->set(0, 0);
      if (auto t = std::dynamic_pointer_cast<kite::text::KtText>(member))
        text = t;
      else
        glyph = member;
    }
  }
  if (text && glyph) {
    // The button becomes as wide as both parts: a glyph of 32 and a text of 80 make 112, with the
    // text starting 32 right of the group.
    widget->resize(glyph->get_width() + text->get_width(), widget->get_height());
    widget->dirty = true;
    glyph->set_x(group->x);
    text->set_x(group->x + glyph->get_width());
    if (info.hasElement("text")) {
      XmlElement textChild = info.element("text");
      // Taken while the text still has its earlier width, before fixing the field width changes
      // it.
      double w = ui->_loadWidth(textChild, text->get_width());
      text->set_autoSize(false);
      text->set_text(text->text);
      text->set_fieldWidth(w);
      text->set_text(text->text);
    }
    // Right-aligned text swaps the order, text first and glyph behind it. This has to follow the
    // width change above, as the glyph's place uses the final text width: a text 80 wide at x 100
    // puts the glyph at 180.
    if (text->get_alignment() == kite::text::KtTextAlign::RIGHT) {
      text->set_x(group->x);
      glyph->set_x(text->x + text->get_width());
    }
  }

  // With neither an action nor a hot key named, the button is only for show or the mouse and joins
  // no list.
  if (registration.empty()) return widget;
  if (!listDigital) listDigital.emplace();
  if (!listAnalog) listAnalog.emplace();
  if (!listDigitalBtn) listDigitalBtn.emplace();
  if (!listAnalogBtn) listAnalogBtn.emplace();
  if (binding) {
    // Each branch adds to an input list and its button list together, because update pairs them by
    // index.
    if (GameInput::isInputStick(binding->key)) {
      listAnalog->push_back(make<KtMultiGamepadAnalogStick>(
          gamepad, KtMultiGamepadAnalogStick::getStickInput(binding->key)));
      listAnalogBtn->push_back(widget);
    } else {
      // The id lookup gets the key in upper case, "a" as "A", while the glyph name above uses
      // lower case.
      listDigital->push_back(make<KtMultiGamepad>(
          gamepad, kite::input::gamepad::KtGamepadInputID::fromString(Ascii::upper(binding->key))));
      listDigitalBtn->push_back(widget);
    }
  }
  widget->scrollFactor->set(0, 0);
  return widget;
}

void MagicButtonManager::add(const std::string& name, const XmlElement& element) {
  if (!xmlMap) xmlMap.emplace();
  // The first element stored under a name stays. Rebuilding passes through here again with a copy,
  // which must not replace the template.
  if (xmlMap->count(name)) return;
  xmlMap->emplace(name, element.copy());
}

}  // namespace com::corvanta::vexil
