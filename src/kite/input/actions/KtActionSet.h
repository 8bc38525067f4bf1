#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// A named group of actions evaluated together, digital ones first, while the set is active.
// It owns its actions.
class KtActionSet : public vellum::core::Object {
  VELLUM_CLASS(KtActionSet)
 public:
  using DigitalList = std::vector<vellum::core::Ref<KtActionDigital>>;
  using AnalogList = std::vector<vellum::core::Ref<KtActionAnalog>>;

  void init(const std::string& name = "", std::shared_ptr<DigitalList> digital = nullptr,
            std::shared_ptr<AnalogList> analog = nullptr);

  std::string name;
  // Null after destroy.
  std::shared_ptr<DigitalList> digitalActions;
  std::shared_ptr<AnalogList> analogActions;
  bool active = true;

  // One set object of the action file: its "name" and the names of its "digitalActions" and
  // "analogActions", each action with no inputs and the given callback. None without a name,
  // and none when an action member is there but no array (such a set is skipped whole).
  static vellum::core::Ref<KtActionSet> fromJSON(const nlohmann::ordered_json& data,
                                                 const KtActionDigital::Callback& digital,
                                                 const KtActionAnalog::Callback& analog);
  // The set's description, tab-indented: "name", "digitalActions", "analogActions" (each
  // action as "type", "name", "steamHandle") and "active", in this order. Output only.
  virtual std::string toJSON() const;
  // Adds (or, with attach false, takes off without destroying) the Steam inputs of one
  // controller on every action that has a Steam handle.
  virtual void attachSteamController(int32_t handle, bool attach = true);
  // False for an action the set already holds.
  virtual bool addDigital(const vellum::core::Ref<KtActionDigital>& action);
  virtual bool addAnalog(const vellum::core::Ref<KtActionAnalog>& action);
  virtual void destroy();
  // False for an action the set does not hold; the removed one is destroyed unless told not.
  virtual bool removeDigital(const vellum::core::Ref<KtActionDigital>& action,
                             bool destroy = true);
  virtual bool removeAnalog(const vellum::core::Ref<KtActionAnalog>& action, bool destroy = true);
  virtual void update();
  // attachSteamController's worker for one kind: the digital list for DIGITAL, else the
  // analog one.
  virtual void attachSteamControllerSub(int32_t handle, bool attach, KtInputType type,
                                        const std::shared_ptr<DigitalList>& digital,
                                        const std::shared_ptr<AnalogList>& analog);
};

}  // namespace kite::input::actions
