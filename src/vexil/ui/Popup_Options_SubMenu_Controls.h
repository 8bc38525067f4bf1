#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexil/ui/Popup_Options_SubMenu.h"
#include "vexil/ui/UI_KeyButtonManager.h"

namespace com::corvanta::vexil {

class HotKeys;

// The controls page: device, a binding preset per device, the pad model, and single bindings
// rebound by clicking a binding button and pressing the new input. It keeps three copies
// consistent: the "controls.<device>.<binding>" options, what the binding buttons show, and
// the hub's binding sets (every set, and the one in force). A capture on a standard preset
// turns the device to its custom preset, which starts as a copy of the former one. Holding
// both triggers and both shoulders on the custom pad preset restores "gamepad_default".
class Popup_Options_SubMenu_Controls : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Controls)
 public:
  // The point is taken and not used: the page lies where its layout puts it.
  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  vellum::core::Ref<UI_KeyButtonManager> keyButtonManager;
  // The layout's label of the automatic model choice, before the detected model is added.
  std::string autoDetectString;
  // Pad input ids held together to restore the default pad bindings: both triggers, both
  // shoulders.
  std::vector<int32_t> reset_sequence{17, 18, 4, 5};

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void initCursor() override;
  void refresh() override;
  void setOption(const std::string& key, const vellum::core::Dynamic& value) override;
  void initWidgetFromData(const vellum::core::Ref<kite::KtSprite>& widget, const std::string& key,
                          const vellum::core::Dynamic& value) override;

  // The button manager's handler of a captured binding.
  virtual void changeKey(const std::string& optionName, const std::string& value);
  virtual void checkGamepadReset();
  virtual void resetCustomGamepad();
  // After loading: lays the reset hint out and labels the automatic model choice.
  virtual void initHints();
  virtual void initAutoDetect();
  virtual void initResetInfo();
  virtual void refreshGamepadModel();
  virtual void refreshResetInfo();
  virtual std::string getGamepadButtonImage(const std::string& name,
                                            kite::input::gamepad::KtGamepadModel model,
                                            const std::string& modelOption);
  virtual void refreshHotkeys(bool setMode = true);
  // Makes the preset's set the one in force and shows it; an id naming no set keeps the set
  // in force (one trace line names the id).
  virtual void setHotkeys(const std::string& presetId, const std::string& device);
  // Options to buttons, buttons to options, options to the custom set, a set to buttons.
  virtual void visualsMatchOptions();
  virtual void optionsMatchVisuals();
  virtual void hotkeysMatchOptions();
  virtual void visualsMatchHotkeys(const std::string& presetId, const std::string& device);
  // "gamepad_custom" when the device option is exactly "gamepad", else "custom".
  virtual std::string customStr();
  // The key the preset binds to the option's action; none without such a set or binding.
  virtual std::optional<std::string> getHotKeyValue(const std::string& presetId,
                                                    const std::string& optionName);
  virtual void initHotkeyList(const vellum::core::Ref<HotKeys>& set, const std::string& device);

  // The widget of a binding: "key_" or "gamepad_" + the binding with "." as "_".
  static std::string bindingWidgetId(const std::string& binding, const std::string& device);
};

}  // namespace com::corvanta::vexil
