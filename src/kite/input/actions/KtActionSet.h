#pragma once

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
  // "analogActions", each action with no inputs and the given callback. None without a name.
  static vellum::core::Ref<KtActionSet> fromJSON(const nlohmann::ordered_json& data,
                                                 const KtActionDigital::Callback& digital,
                                                 const KtActionAnalog::Callback& analog);
  // False for an action the set already holds.
  virtual bool addDigital(const vellum::core::Ref<KtActionDigital>& action);
  virtual bool addAnalog(const vellum::core::Ref<KtActionAnalog>& action);
  virtual void update();
  virtual void destroy();
};

}  // namespace kite::input::actions
