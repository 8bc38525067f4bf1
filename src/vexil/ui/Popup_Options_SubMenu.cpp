/*
 * Runs one options page: init takes the shared option trees, create loads the layout named after
 * the page, and initWidgets copies option values into the widgets whose parameters name an option.
 * Widget events come back through getEvent, which writes the new value into the trees with
 * setOption at once. oldOptions holds the first value of a changed key, so cancel can restore it.
 * Leaving by "close" or "menu" goes through saveOrWarn, where a failed save keeps the page open;
 * otherwise close tells the parent.
 */
#include "vexil/ui/Popup_Options_SubMenu.h"

#include "kite/KtG.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The first parameter's text, or none when the list is missing or empty.
std::optional<std::string> firstParam(const VEXILPopUp::Params& params) {
  if (!params || params->empty() || (*params)[0].isNull()) return std::nullopt;
  return (*params)[0].toString();
}

bool holds(const VEXILPopUp::Params& params, const std::string& word) {
  if (!params) return false;
  for (const auto& p : *params)
    if (p.isString() && p.asString() == word) return true;
  return false;
}

template <typename T>
std::shared_ptr<T> senderAs(const VEXILPopUp::Sender& sender) {
  // Null when the event came without a sender or from another kind of widget; the callers test for
  // it.
  return std::dynamic_pointer_cast<T>(
      static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
}

}  // namespace

void Popup_Options_SubMenu::init(const std::string& name, std::shared_ptr<OptionsArray> options,
                                 const Ref<kite::math::KtPoint>& offset) {
  closeParams = nullptr;
  oldOptions = Dynamic::map();
  optionName = name;
  // A null list becomes an empty one and null trees are refused below, so the loops in getOption
  // and setOption can use a tree unchecked.
  optionsArray = options ? std::move(options) : std::make_shared<OptionsArray>();
  for (size_t i = 0; i < optionsArray->size(); ++i)
    if (!(*optionsArray)[i])
      throw vellum::core::Error("options page \"" + name + "\": option tree " +
                                std::to_string(i) + " is null");
  uiOffset = offset;
  VEXILPopUp::init();
}

void Popup_Options_SubMenu::create() {
  _xml_id = std::string(LAYOUT_PREFIX) + optionName;
  VEXILPopUp::create();
  if (module) module->padInEveryMode = true;
  // Each arrow goes where it points on the page; across a stepper or a row of choices Left and
  // Right keep to its buttons, whose Return changes the value.
  if (cursor) cursor->byDirection = true;
  GameInput::setCursorKeys(cursor, gamepad, true);
  if (_ui) _ui->setScrollFactor(0, 0);
  if (cursor && cursor->scrollFactor) cursor->scrollFactor->set(0, 0);
  initWidgets();
  if (!_ui) return;
  if (gamepad && getOptionStr("controls.device") == std::optional<std::string>("gamepad"))
    _ui->setMode("magicbutton");
  // A layout opts out of the offset by holding a definition "no_ui_offset".
  if (uiOffset && !_ui->getDefinition("no_ui_offset", true)) {
    _ui->x = uiOffset->x;
    _ui->y = uiOffset->y;
  }
  if (auto black = _ui->getAsset("black")) coverTheView(*black);
}

void Popup_Options_SubMenu::close() {
  if (closed) return;
  // Set before the parent hears of it, so a close that comes back through the parent returns at
  // once and the event is not sent twice.
  closed = true;
  if (auto* parent = castParent())
    parent->getEvent("close_options_sub", nullptr, Dynamic(optionName), closeParams);
  VEXILPopUp::close();
}

void Popup_Options_SubMenu::keepOnEnd() {
  if (closed || destroyed) return;
  // After a failed save the page stays open under the warning.
  if (saveOrWarn()) close();
}

void Popup_Options_SubMenu::destroy() {
  optionsArray = nullptr;
  oldOptions = nullptr;
  VEXILPopUp::destroy();
}

void Popup_Options_SubMenu::getEvent(const std::string& name, const Sender& sender,
                                     const Dynamic& data, const Params& params) {
  // Until the engine drops a closed page it is still the innermost UI state: what reaches it
  // then (a "menu" click re-sent) is the menu's beneath. A page that saw it again would close
  // and re-send it forever.
  if (closed) {
    if (auto* parent = castParent()) parent->getEvent(name, sender, data, params);
    return;
  }
  GameInput::checkClickSound(name, params.get());
  if (name == "finish_load") initCursor();
  const std::optional<std::string> first = firstParam(params);
  if (name == "click_button" && first) {
    // Tells the "menu" part below that this click has already failed to save; otherwise one click
    // could save twice and open two warnings.
    bool warned = false;
    if (*first == "close") {
      if (saveOrWarn())
        close();
      else
        warned = true;
    } else if (*first == "cancel") {
      // Puts the old values back and closes without a save.
      cancel(true);
    } else if (*first == "default") {
      resetDefaults();
    }
    if (holds(params, "menu") && !closed && !warned && saveOrWarn()) {
      close();
      // The click reaches the innermost UI state once this page is gone: the root menu.
      const Params copy = params ? std::make_shared<vellum::core::DynamicArray>(*params) : nullptr;
      auto timer = make<kite::util::KtTimer>();
      // The callback holds copies and no pointer to this page, which may be gone when the timer
      // fires.
      timer->start(MENU_RESEND_SECONDS,
                   [name, data, copy](const Ref<kite::util::KtTimer>&) {
                     KtUI::event(name, nullptr, data, copy);
                   },
                   1);
    }
  }
  // A first parameter that names no option ends here, so what follows is a change to an existing
  // option.
  if (!first || getOption(*first).isNull()) return;
  Dynamic value;
  if (name == "click_check_box") {
    if (auto box = senderAs<kite::addons::ui::KtUICheckBox>(sender)) value = box->checked;
  } else if (name == "click_numeric_stepper") {
    if (auto stepper = senderAs<kite::addons::ui::KtUINumericStepper>(sender))
      value = stepper->value;
  } else if (name == "click_button") {
    auto button = senderAs<kite::addons::ui::IKtUIButton>(sender);
    // A plain button has no state to store, even if its parameter names an option.
    if (!button || !button->get_has_toggle()) return;
    value = button->get_toggled();
  } else if (name == "click_radio_group") {
    if (auto group = senderAs<kite::addons::ui::KtUIRadioGroup>(sender))
      value = Dynamic(group->get_selectedId());
  } else {
    return;
  }
  // A sender of another kind than its event names writes nothing.
  if (value.isNull()) return;
  setOption(*first, value);
}

bool Popup_Options_SubMenu::saveOrWarn() {
  // An empty text means the options were saved; otherwise the text is shown under the warning.
  const std::string failed = Main::saveOptions();
  if (failed.empty()) return true;
  openSubState(make<Popup_Confirmation>(UU::sysTxt("$OPTIONS_SAVE_FAILED_TITLE"),
                                        UU::sysTxt("$OPTIONS_SAVE_FAILED_TEXT") + "\n" + failed,
                                        std::string(SAVE_FAILED_EVENT),
                                        Popup_Confirmation::Button{"$MISC_OK", "ok"},
                                        std::nullopt, std::nullopt, 0.5, uiOffset));
  return false;
}

void Popup_Options_SubMenu::setOption(const std::string& key, const Dynamic& value) {
  if (!optionsArray) return;
  for (const auto& tree : *optionsArray) {
    const Dynamic old = tree->get(key);
    // A tree without the key is passed over, so an unknown key is not created; the trees that have
    // it all get the value.
    if (old.isNull()) continue;
    // Just the first old value is kept: when an option goes from 3 to 5 to 7 the map holds 3, and
    // cancel goes back to 3.
    if (oldOptions && !oldOptions->exists(key)) oldOptions->set(key, old);
    tree->set(key, value);
  }
}

void Popup_Options_SubMenu::cancel(bool andClose) {
  if (oldOptions) {
    // A copy: a page's setOption may remember more keys while restoring.
    const auto entries = oldOptions->entries();
    for (const auto& [key, value] : entries) setOption(key, value);
  }
  // The widgets still show the dropped values until they are filled again from the trees.
  initWidgets();
  if (andClose) close();
}

void Popup_Options_SubMenu::initWidgets() {
  if (_ui) {
    for (const auto& asset : _ui->getAllAssets()) {
      auto* withParams = dynamic_cast<kite::addons::ui::IHasParams*>(asset.get());
      if (!withParams) continue;
      auto list = withParams->get_params();
      if (!list) continue;
      // A copy, so the walk holds even if filling a widget changes its parameter list.
      const auto copy = *list;
      for (const auto& p : copy) {
        if (!p.isString()) continue;
        const Dynamic value = getOption(p.asString());
        // Parameters are taken in order, so with two option names the later one decides what the
        // widget shows.
        if (!value.isNull()) initWidgetFromData(asset, p.asString(), value);
      }
    }
  }
  refresh();
}

void Popup_Options_SubMenu::initWidgetFromData(const Ref<kite::KtSprite>& widget,
                                               const std::string& key, const Dynamic& value) {
  if (!widget) return;
  if (auto stepper = vellum::core::cast<kite::addons::ui::KtUINumericStepper>(widget)) {
    // Step and bounds go in before the value, so the value meets the option's own range. The range
    // is a point: (0, 10) means from 0 to 10.
    stepper->stepSize = getOption(key + ".step").asFloat();
    // Without a range the stepper keeps the bounds its layout gave it.
    if (auto range = getOptionPt(key + ".range")) {
      stepper->set_min(range->x);
      stepper->set_max(range->y);
    }
    stepper->set_value(value.asFloat());
  } else if (auto* button = dynamic_cast<kite::addons::ui::IKtUIButton*>(widget.get());
             button && button->get_has_toggle()) {
    button->set_toggled(value.asBool());
  } else if (auto text = vellum::core::cast<kite::text::KtText>(widget)) {
    text->set_text(value.toString());
    // Checked after the text is set, since the new text decides whether the widget is too narrow.
    if (text->textField && text->get_width() < text->textField->get_textWidth())
      UU::fixWideText(*text);
  } else if (auto group = vellum::core::cast<kite::addons::ui::KtUIRadioGroup>(widget)) {
    group->set_selectedId(value.toString());
  } else if (auto box = vellum::core::cast<kite::addons::ui::KtUICheckBox>(widget)) {
    box->set_checked(OptionsData::boolify(value.toString()));
  } else {
    return;
  }
  // Reached when the widget was of a kind that took the value; other kinds return above.
  if (module) module->initRound();
}

Dynamic Popup_Options_SubMenu::getOption(const std::string& key) {
  if (!optionsArray) return Dynamic();
  for (const auto& tree : *optionsArray) {
    // The first tree with the key wins, so the order of optionsArray is a priority: with {a: 1}
    // ahead of {a: 2} the result is 1. A null value counts as missing.
    Dynamic v = tree->get(key);
    if (!v.isNull()) return v;
  }
  return Dynamic();
}

bool Popup_Options_SubMenu::optionExists(const std::string& key) {
  return !getOption(key).isNull();
}

bool Popup_Options_SubMenu::getOptionBool(const std::string& key) {
  const Dynamic v = getOption(key);
  if (v.isNull()) return false;
  return v.isString() ? OptionsData::boolify(v.asString()) : v.asBool();
}

std::optional<std::string> Popup_Options_SubMenu::getOptionStr(const std::string& key) {
  const Dynamic v = getOption(key);
  // None, unlike an empty text, means that no tree has the option.
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

Ref<kite::math::KtPoint> Popup_Options_SubMenu::getOptionPt(const std::string& key) {
  const Dynamic v = getOption(key);
  if (v.isNull()) return nullptr;
  // The value may be a point already; anything else is read from its text by pointify.
  if (v.kind() == Dynamic::Kind::Object)
    if (auto pt = vellum::core::cast<kite::math::KtPoint>(v.asObject())) return pt;
  return OptionsData::pointify(v.toString());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu,
                    "com.corvanta.vexil.Popup_Options_SubMenu", com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
