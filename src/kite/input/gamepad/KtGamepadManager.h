#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "kite/input/KtInputState.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/events/Event.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

namespace kite::input::gamepad {

// Owns the engine's gamepads: one per game-input device, made when the device is added
// (or found at start-up) and destroyed when it goes. A pad's id is the position its device
// had in the service's list when it was added; ids are never renumbered, and a connected pad
// keeps its id while other devices come and go.
class KtGamepadManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtGamepadManager)
 public:
  ~KtGamepadManager() override;
  void init();

  vellum::core::Ref<KtGamepad> firstActive;
  vellum::core::Ref<KtGamepad> lastActive;
  // When set, every pad's dead zone reads this instead of its own.
  std::optional<double> globalDeadZone;
  // The id table: entry i holds the pad with id i, or null. None after destroy.
  vellum::core::Ref<std::vector<vellum::core::Ref<KtGamepad>>> _gamepads;
  // Every pad in order of creation; a removed pad leaves a hole that the next pad fills.
  std::vector<vellum::core::Ref<KtGamepad>> _activeGamepads;

  // The game-input service shared by every manager.
  static const vellum::core::Ref<vellum::ui::GameInput>& _gameInput();

  // The entry at the position of the creation-order list (not the id table).
  virtual vellum::core::Ref<KtGamepad> getByID(int32_t id);
  virtual void removeByID(int32_t id);
  virtual vellum::core::Ref<KtGamepad> createByID(
      int32_t id, std::optional<KtGamepadModel> model = std::nullopt);
  virtual std::vector<int32_t> getActiveGamepadIDs(std::vector<int32_t> list = {});
  virtual std::vector<vellum::core::Ref<KtGamepad>> getActiveGamepads(
      std::vector<vellum::core::Ref<KtGamepad>> list = {});
  virtual int32_t getFirstActiveGamepadID();
  virtual vellum::core::Ref<KtGamepad> getFirstActiveGamepad();
  virtual bool anyButton(KtInputState state = KtInputState::PRESSED);
  virtual bool anyInput();
  virtual bool anyPressed(int32_t id);
  virtual bool anyJustPressed(int32_t id);
  virtual bool anyJustReleased(int32_t id);
  virtual bool anyHasState(int32_t id, KtInputState state);
  virtual double anyMovedXAxis(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  virtual double anyMovedYAxis(const vellum::core::Ref<KtGamepadAnalogStick>& stick);
  void destroy() override;
  void reset() override;
  virtual void onDeviceAdded(vellum::events::Event& event);
  virtual void onDeviceRemoved(vellum::events::Event& event);
  virtual int32_t findGamepadIndex(const vellum::core::Ref<vellum::ui::GameInputDevice>& device);
  virtual void addGamepad(const vellum::core::Ref<vellum::ui::GameInputDevice>& device);
  virtual KtGamepadModel getModelFromDeviceName(const std::string& name);
  virtual void removeGamepad(const vellum::core::Ref<vellum::ui::GameInputDevice>& device);
  void update() override;
  void onFocus() override;
  void onFocusLost() override;
  virtual int32_t get_numActiveGamepads();

 private:
  KtGamepad* padAt(int32_t id) const;
  int32_t firstFreeID() const;
  void removeListeners();

  vellum::core::Callable<void(vellum::events::Event&)> _onAdded;
  vellum::core::Callable<void(vellum::events::Event&)> _onRemoved;
};

}  // namespace kite::input::gamepad
