#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
enum class KtGamepadModel : int32_t;
}  // namespace kite::input::gamepad
namespace kite::addons::ui {
class KtBaseMultiInput;
class KtUI;
class KtUICursor;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class HotKey;
class HotKeys;
class MagicButtonManager;

// The screens' input helpers: button pops, the click sound, the UI cursor and gamepads.
class GameInput {
 public:
  GameInput() = delete;

  // ---- button pop and click sound

  // Fades in the visible buttons of those names: a sprite button's label members over half a
  // second, any other button whole over 0.05 s. The fades hold the buttons weakly.
  static void popButtons(const std::vector<std::string>& names,
                         const vellum::core::Ref<kite::addons::ui::KtUI>& ui);
  // "click_1" for a button or stepper click, unless a parameter is "nosound". Reads the
  // parameters in place (none: null), so the events of a steady frame copy nothing.
  static void checkClickSound(const std::string& event,
                              const std::vector<vellum::core::Dynamic>* params);

  // ---- UI cursor and gamepad helpers

  // The kind of this frame's input: 0 the mouse moved (the cursor is hidden), 1 a pad button
  // or stick, 2 a key, -1 none.
  static constexpr int32_t LAST_INPUT_NONE = -1;
  static constexpr int32_t LAST_INPUT_MOUSE = 0;
  static constexpr int32_t LAST_INPUT_GAMEPAD = 1;
  static constexpr int32_t LAST_INPUT_KEYBOARD = 2;
  // Where the game's pointer stands in the window, in whole pixels (the engine mouse's place
  // in the default camera's view without a stage): only the player's move or a move of the
  // keys' or the pad's changes it, whatever the cameras do.
  static std::pair<int32_t, int32_t> pointerInWindow();
  // A button of the pad just pressed, or a stick just moved past its dead zone.
  static bool padPressed(const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad);
  // `lastMouseX` and `lastMouseY` are pointerInWindow at the last look.
  static int32_t checkLastInputMoved(
      const vellum::core::Ref<kite::input::gamepad::KtGamepad>& gamepad,
      const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor, int32_t lastMouseX,
      int32_t lastMouseY);
  // Adopts a pad that became active (model, cursor, glyph buttons) and drops one that went;
  // the pad to use from now on. `lastInput` is the screens' last input kind, which sets the
  // cursor up for an adopted pad.
  static vellum::core::Ref<kite::input::gamepad::KtGamepad> gamepadCheck(
      const vellum::core::Ref<kite::input::gamepad::KtGamepad>& current,
      const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor,
      const vellum::core::Ref<MagicButtonManager>& manager,
      const vellum::core::Ref<kite::addons::ui::KtUI>& ui, double elapsed,
      int32_t lastInput = LAST_INPUT_MOUSE);
  // While the player has chosen no device on the Controls page, the device last pressed leads:
  // `pressed` (LAST_INPUT_GAMEPAD or LAST_INPUT_KEYBOARD) becomes the device, its bindings in
  // force and the device written; a pad only plugged in changes nothing. The device taken
  // now, else LAST_INPUT_NONE.
  static int32_t followPressedDevice(int32_t pressed);
  // Puts `set` in force in place of the set in force, which hands it its polling mode and its
  // receiver of key events, so the screen in front goes on hearing its keys.
  static void putInForce(const vellum::core::Ref<HotKeys>& set);
  static void updateGamepadModel(const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad);
  // "controls.gamepad.model", matched exactly; XInput for anything unknown.
  static kite::input::gamepad::KtGamepadModel getGamepadModelFromOptions();
  static void initCursor(const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor,
                         const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad,
                         int32_t lastInput);
  // Binds the cursor's lists from the hot keys in force: "cursor_h" and "cursor_v" for a
  // keyboard set; also "accept" for a gamepad set.
  static void setCursorKeys(const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor,
                            const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad,
                            bool clear = false);
  // Binds the cursor's lists to the pad's cursor keys and accept of a pad's binding set.
  static void bindPadToCursor(const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor,
                              const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad,
                              HotKeys& set);
  // The pad's bindings: the set its preset names, else the first set of the pad's; null when
  // the data has none.
  static vellum::core::Ref<HotKeys> padBindings();
  // The player chose the keyboard (on the Controls page, or a settings file naming it): the pad
  // drives only the options, the map's menu and the title's and the map's Start.
  static bool keyboardChosen();
  // The keyboard's bindings, which hold beside the pad's in the pad's mode: the set its preset
  // names, else the first keyboard set; null when the data has none.
  static vellum::core::Ref<HotKeys> keyBindings();
  static void pushHotkeyToCursorList(
      const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad,
      const vellum::core::Ref<HotKey>& hotkey,
      std::vector<vellum::core::Ref<kite::addons::ui::KtBaseMultiInput>>& list);
  static bool isInputStick(const std::string& name);
  static bool isInputAnalog(const std::string& name);
  static vellum::core::Ref<kite::input::gamepad::KtGamepad> getGamepad();
  // "16x9", "4x3", "hd", "orig", exactly as written.
  static bool testScreenCondition(const std::string& condition);
  // The nearest multiple of the step, halves upwards.
  static int32_t quantize(double value, int32_t step);
  // Raises the font size until the text is at least that tall.
  static void growFont(const vellum::core::Ref<kite::addons::ui::KtUIText>& text, double minHeight);
};

}  // namespace com::corvanta::vexil
