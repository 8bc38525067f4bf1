#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "kite/input/actions/ActionSetRegister.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/actions/KtInputDevice.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// The engine's input manager for actions: a list of action sets, addressed by position, and
// a register of which set serves which device. Every step it updates the sets; only the
// active ones evaluate their actions. Reset and the focus hooks leave everything as it is.
class KtActionManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtActionManager)
 public:
  void init();

  std::vector<vellum::core::Ref<KtActionSet>> sets;
  vellum::core::Ref<ActionSetRegister> register_;

  // Assigns the set to the device and recomputes which sets are active.
  virtual void activateSet(int32_t index, KtInputDevice device,
                           int32_t deviceID = KtInputDeviceID::ALL);
  // The new set's index; -1 for a set already held.
  virtual int32_t addSet(const vellum::core::Ref<KtActionSet>& set);
  // The first set of exactly that name; -1 for none.
  virtual int32_t getSetIndex(const std::string& name) const;
  virtual std::string getSetName(int32_t index) const;
  // None for an index outside the list.
  virtual vellum::core::Ref<KtActionSet> getSet(int32_t index) const;
  // The set the register gives the device, or none.
  virtual vellum::core::Ref<KtActionSet> getSetActivatedForDevice(
      KtInputDevice device, int32_t deviceID = KtInputDeviceID::ALL) const;
  // Appends the sets of an action-file document ("actionSets": set objects), every action
  // with the callback of its kind; the number of sets added. Nothing without that array.
  virtual int32_t initFromJSON(const nlohmann::ordered_json& document,
                               const KtActionDigital::Callback& digital,
                               const KtActionAnalog::Callback& analog);
  // The action file's text for the current list: per set its name and the names of its
  // actions, tab-indented; flags, register, inputs and callbacks are not written.
  virtual std::string exportToJSON() const;
  // Takes the very same set out of the list (destroying it unless told not). Register entries
  // that named it are cleared and those past it move down with their sets, so every other
  // device keeps the set it had.
  virtual bool removeSet(const vellum::core::Ref<KtActionSet>& set, bool destroy = true);
  // Hands the action to the set at the index as the kind the type names; false for an index
  // outside the list or an action not of that kind. The flags are recomputed either way.
  virtual bool addAction(const vellum::core::Ref<KtAction>& action, int32_t index,
                         KtInputType type);
  virtual bool addDigitalAction(const vellum::core::Ref<KtActionDigital>& action, int32_t index);
  virtual bool addAnalogAction(const vellum::core::Ref<KtActionAnalog>& action, int32_t index);
  virtual void onChange();
  virtual int32_t get_numSets() const { return static_cast<int32_t>(sets.size()); }

  void destroy() override;
  void reset() override {}
  void update() override;
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace kite::input::actions
