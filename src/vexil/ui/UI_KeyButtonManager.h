#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/input/gamepad/KtGamepadModel.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/data/HotKeyType.h"

namespace kite::addons::ui {
class KtUITypedButton;
class KtUIButton;
class KtUISpriteButton;
}  // namespace kite::addons::ui
namespace kite::util {
class KtTimer;
}

namespace com::corvanta::vexil {

// Runs the binding buttons of the controls page: a click puts a button in waiting (tinted,
// blinking every 0.25 s) until the next key, pad button or stick push, which it then shows.
// Text buttons show keyboard bindings by their short key text, image buttons gamepad bindings
// by a picture of the input. A binding another button of the same group shows is swapped onto
// that button (image) or cleared from it (text). The manager changes only the buttons; its
// owner copies what they show into the options.
class UI_KeyButtonManager : public vellum::core::Object {
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUITypedButton>;
  using ButtonList = std::vector<Button>;
  using ChangeCallback = vellum::core::Callable<void(const std::string&, const std::string&)>;

  static constexpr double BLINK_SECONDS = 0.25;
  static constexpr const char* IMAGE_FOLDER = "_hd/ui/buttons/gamepad/";

  void init(ChangeCallback onChange = nullptr);

  ButtonList list;
  // The labels' sizes in pixels, each the 600-row design's scaled by the height, the fraction
  // kept so the letters keep their design's proportions.
  double bigFontSize = 0;
  double smallFontSize = 11;
  double tinyFontSize = 9;
  std::string selectedBtnKey;
  std::string selectedBtnText;
  Button selectedBtn;
  vellum::core::Ref<kite::util::KtTimer> timer;
  // The owner's lists, held as given: a change to them is seen here.
  std::shared_ptr<ButtonList> mainButtons;
  std::shared_ptr<ButtonList> battleButtons;
  ChangeCallback changeCallback;

  virtual void setButtonLists(std::shared_ptr<ButtonList> main,
                              std::shared_ptr<ButtonList> battle);
  // The first text button added gives the size of one-character labels.
  virtual void add(const Button& btn);
  // Captures the next input for the waiting button; the time is not used.
  virtual void update(double elapsed);
  // A click on the waiting button cancels; on any other it waits instead.
  virtual void onClick(const std::string& id, const Button& btn);
  virtual void unselect();
  virtual void selectButton(const Button& btn);
  virtual void onBlink(const vellum::core::Ref<kite::util::KtTimer>& timer);
  // The binding the button stands for: what it showed before it began waiting, else its label
  // text (text button) or its input name (image button).
  virtual std::string getLabelFor(const Button& btn);
  virtual vellum::core::Ref<vellum::core::DynamicArray> btnParams(const Button& btn);
  // The first button, in adding order, holding the key among its parameters.
  virtual Button getBtn(const std::string& optionKey);
  // Shows a binding; with swap, the other buttons of the device that showed it give way.
  virtual void setOption(const std::string& optionKey, const std::string& value,
                         const Button& btn, bool swap = false);
  // Whether both bind one device (both text buttons, the keyboard's, or both picture
  // buttons, the pad's): a key or button one of them takes, the other gives up.
  virtual bool inSameDevice(const Button& a, const Button& b);
  virtual void setBtnImage(const Button& btn, const std::string& name, HotKeyType kind);
  // The bitmap-cache key of the input's picture for the model.
  virtual std::string getGamepadImg(const std::string& name, const std::string& folder,
                                    kite::input::gamepad::KtGamepadModel model,
                                    const std::string& modelOption);
  static std::string getGamepadImgName(const std::string& name);
  virtual void setBtnText(const Button& btn, const std::string& text);
  // Empties the lists (the buttons stay whole) and stops the blinking.
  virtual void destroy();

  // Whether a captured input may become the button's binding: not the empty name, not an input
  // of the other device, and not one that would leave "accept", "back" or "menu" of the group
  // without a key. A refused input leaves the button waiting.
  virtual bool accepts(const std::string& optionKey, const std::string& name, const Button& btn,
                       bool fromKeyboard);

  static bool isGamepadKey(const std::string& optionKey);
  static bool isStickName(const std::string& name);
};

}  // namespace com::corvanta::vexil
