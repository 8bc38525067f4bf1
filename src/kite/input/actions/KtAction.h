#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/input/actions/KtActionInput.h"
#include "kite/input/actions/KtInputType.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// A named, device-independent command that is on in a frame when any of its inputs meets its
// trigger. Its inputs are evaluated at most once per frame event; further checks in the same
// frame repeat the result.
class KtAction : public vellum::core::Object {
  VELLUM_CLASS(KtAction)
 public:
  void init(KtInputType type = KtInputType::DIGITAL, const std::string& name = "");

  KtInputType type = KtInputType::DIGITAL;
  std::string name;
  int32_t steamHandle = -1;
  bool fire = false;
  // Never holds a null entry; absent after destroy.
  std::optional<std::vector<vellum::core::Ref<KtActionInput>>> inputs;
  std::optional<double> _x;
  std::optional<double> _y;
  int32_t _timestamp = 0;
  bool _check = false;

  std::string toString() override;
  virtual void removeInput(const vellum::core::Ref<KtActionInput>& input, bool destroy = false);
  virtual bool check();
  virtual void update();
  virtual void destroy();
  virtual bool match(const KtAction& other) const;
  // Appends an input it does not hold yet; returns the action.
  virtual KtAction& addGenericInput(const vellum::core::Ref<KtActionInput>& input);
  virtual bool checkExists(const vellum::core::Ref<KtActionInput>& input) const;

 protected:
  // The frame check; `evaluated` tells whether this call read the inputs (the first check of
  // a frame) or repeated the frame's stored result. The kinds call back only on the first, so
  // one press never acts twice.
  bool checkFrame(bool& evaluated);
};

}  // namespace kite::input::actions
