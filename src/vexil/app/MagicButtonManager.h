#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite {
class KtSprite;
}
namespace kite::input::gamepad {
class KtGamepad;
}
namespace kite::addons::ui {
class KtMultiGamepad;
class KtMultiGamepadAnalogStick;
class KtUI;
class KtUISpriteButton;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// Builds the layout element `magic_button`: in gamepad mode a button whose picture is the
// glyph of the pad button that triggers it (optionally beside a text), pressed by that pad
// button; in keyboard mode a plain button of another definition, or nothing. `refresh`
// rebuilds every magic button of a layout from its untouched template when the device
// changes.
class MagicButtonManager : public vellum::core::Object {
 public:
  using Gamepad = vellum::core::Ref<kite::input::gamepad::KtGamepad>;
  using Button = std::weak_ptr<kite::addons::ui::KtUISpriteButton>;

  void init();

  // Per element name, a copy of the element as the layout first gave it.
  std::optional<std::map<std::string, vellum::xml::XmlElement>> xmlMap;
  // Parallel lists: entry i of an input list clicks entry i of its button list. The buttons
  // belong to the layout and are held weakly.
  std::optional<std::vector<vellum::core::Ref<kite::addons::ui::KtMultiGamepad>>> listDigital;
  std::optional<std::vector<vellum::core::Ref<kite::addons::ui::KtMultiGamepadAnalogStick>>>
      listAnalog;
  std::optional<std::vector<Button>> listDigitalBtn;
  std::optional<std::vector<Button>> listAnalogBtn;
  Gamepad gamepad;

  // Stores the pad and points every registered input at it.
  virtual Gamepad set_gamepad(const Gamepad& pad);
  virtual void destroy();
  virtual void clear();
  // Clicks the registered buttons whose pad input was just pressed.
  virtual void update(double elapsed);
  virtual void refresh(const vellum::core::Ref<kite::addons::ui::KtUI>& ui);
  // The widget of one element, or none; the layout's answer to "ui_get:magic_button".
  virtual vellum::core::Ref<kite::KtSprite> makeMagicButton(
      const vellum::core::Ref<kite::addons::ui::KtUI>& ui, vellum::xml::XmlElement data);
  // Keeps a copy of the element under the name, unless the name is stored already.
  virtual void add(const std::string& name, const vellum::xml::XmlElement& element);

  // Whether magic buttons are built in keyboard form now.
  static bool keyboardMode();
};

}  // namespace com::corvanta::vexil
