#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/input/KtInputState.h"
#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadAttachment.h"
#include "kite/input/gamepad/KtGamepadButton.h"
#include "kite/input/gamepad/KtGamepadDeadZoneMode.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogList.h"
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"
#include "kite/input/gamepad/lists/KtGamepadMotionValueList.h"
#include "kite/input/gamepad/lists/KtGamepadPointerValueList.h"
#include "kite/input/gamepad/mappings/KtGamepadMapping.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/ui/GameInputDevice.h"

namespace kite::input::gamepad {

class KtGamepadManager;

// One game controller as the engine sees it. Each step it reads every control of its device
// into one button per raw id (pressed while outside the dead zone) and turns stick movement
// into presses of the stick's direction buttons. Queries take input ids (through the
// mapping) or raw ids.
class KtGamepad : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtGamepad)
 public:
  using ButtonArray = std::vector<vellum::core::Ref<KtGamepadButton>>;
  // Raw ids above this get no button: no model numbers its controls so high, and a device
  // that claims more controls must not make the gamepad allocate without bound.
  static constexpr int32_t MAX_RAW_ID = 255;

  void init(int32_t ID, KtGamepadManager* manager,
            std::optional<KtGamepadModel> model = std::nullopt,
            std::optional<KtGamepadAttachment> attachment = std::nullopt);

  int32_t id = 0;
  KtGamepadModel model = KtGamepadModel::XINPUT;
  KtGamepadModel detectedModel = KtGamepadModel::XINPUT;
  vellum::core::Ref<mappings::KtGamepadMapping> mapping;
  bool connected = true;
  std::optional<KtGamepadAttachment> attachment;
  KtGamepadDeadZoneMode deadZoneMode = KtGamepadDeadZoneMode::INDEPENDENT_AXES;
  vellum::core::Ref<lists::KtGamepadButtonList> pressed;
  vellum::core::Ref<lists::KtGamepadButtonList> justPressed;
  vellum::core::Ref<lists::KtGamepadButtonList> justReleased;
  vellum::core::Ref<lists::KtGamepadAnalogList> analog;
  vellum::core::Ref<lists::KtGamepadMotionValueList> motion;
  vellum::core::Ref<lists::KtGamepadPointerValueList> pointer;
  KtGamepadManager* manager = nullptr;  // the owner; none after destroy
  double _deadZone = 0.15;
  std::weak_ptr<vellum::ui::GameInputDevice> _device;  // the service owns it
  // Index = raw id; empty slots for ids never touched. None once destroyed.
  vellum::core::Ref<ButtonArray> buttons;

  // Attaches the device. A device in the platform's standard layout is read through the
  // XInput table whatever the model, since the other models' tables number their controls
  // differently; model and detectedModel keep the name's model (for button pictures).
  void bindDevice(const vellum::core::Ref<vellum::ui::GameInputDevice>& device);
  vellum::core::Ref<vellum::ui::GameInputDevice> device() const { return _device.lock(); }

  // None for negative ids and ids above MAX_RAW_ID; otherwise the button, made on first use.
  virtual vellum::core::Ref<KtGamepadButton> getButton(int32_t rawID);
  virtual double applyAxisFlip(double axisValue, int32_t axisID);
  virtual void update();
  virtual void reset();
  void destroy() override;

  virtual bool checkStatus(int32_t id, KtInputState status);
  // The button of the raw id exists and its state is exactly the one asked.
  virtual bool checkStatusRaw(int32_t rawID, KtInputState status);
  virtual bool anyPressed(const std::vector<int32_t>& ids);
  virtual bool anyPressedRaw(const std::vector<int32_t>& rawIDs);
  virtual bool anyJustPressed(const std::vector<int32_t>& ids);
  virtual bool anyJustPressedRaw(const std::vector<int32_t>& rawIDs);
  virtual bool anyJustReleased(const std::vector<int32_t>& ids);
  virtual bool anyJustReleasedRaw(const std::vector<int32_t>& rawIDs);
  virtual int32_t firstPressedID();
  // The first button held (pressed or just pressed), in raw-id order; -1 when none.
  virtual int32_t firstPressedRawID();
  virtual int32_t firstJustPressedID();
  virtual int32_t firstJustPressedRawID();
  virtual int32_t firstJustReleasedID();
  virtual int32_t firstJustReleasedRawID();

  virtual double getAxis(int32_t id);
  virtual double getAxisRaw(int32_t rawID);
  virtual bool isAxisForAnalogStick(int32_t axisID);
  virtual vellum::core::Ref<KtGamepadAnalogStick> getAnalogStickByAxis(int32_t axisID);
  virtual double getXAxis(int32_t id);
  virtual double getXAxisRaw(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  virtual double getYAxis(int32_t id);
  virtual double getYAxisRaw(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  virtual bool anyButton(KtInputState state = KtInputState::PRESSED);
  virtual bool anyInput();
  // The control's value, stick axes flipped as the mapping says, no dead zone.
  virtual double getAxisValue(int32_t rawID);
  virtual double getAnalogXAxisValue(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  virtual double getAnalogYAxisValue(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  virtual double getAnalogAxisValueCircular(const vellum::core::Ref<KtGamepadAnalogStick>& stick,
                                            int32_t axisID);
  virtual double getAnalogAxisValueIndependant(int32_t axisID);
  virtual void handleAxisMove(int32_t axis, double value, double oldValue);
  virtual void handleAxisMoveSub(const vellum::core::Ref<KtGamepadAnalogStick>& stick, int32_t axis,
                                 double value, double oldValue, double sign = 1.0);
  virtual vellum::core::Ref<mappings::KtGamepadMapping> createMappingForModel(KtGamepadModel model);
  virtual std::optional<std::string> get_name();
  virtual KtGamepadModel set_model(KtGamepadModel value);
  virtual KtGamepadAttachment set_attachment(KtGamepadAttachment value);
  virtual double get_deadZone();
  virtual double set_deadZone(double value);

  std::string toString() override;

 private:
  KtGamepadButton* buttonAt(int32_t rawID) const;
  bool anyWithState(const std::vector<int32_t>& ids, bool translate, KtInputState state);
  int32_t firstWithState(bool (*test)(KtInputState));
};

}  // namespace kite::input::gamepad
