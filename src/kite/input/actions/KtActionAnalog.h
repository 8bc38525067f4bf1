#pragma once

#include <string>

#include "kite/input/actions/KtAction.h"
#include "kite/input/actions/KtActionInputAnalog.h"
#include "vellum/core/Callable.h"

namespace kite::input::actions {

// An action with an x/y value, taken from the met input nearest the end of its list; 0 when
// none is met.
class KtActionAnalog : public KtAction {
  VELLUM_CLASS(KtActionAnalog)
 public:
  using Callback = vellum::core::Callable<void(KtActionAnalog&)>;

  void init(const std::string& name = "", const Callback& callback = nullptr);

  Callback callback;

  virtual KtActionAnalog& addInput(const vellum::core::Ref<KtActionInputAnalog>& input);
  virtual double get_x() const { return _x.value_or(0); }
  virtual double get_y() const { return _y.value_or(0); }
  std::string toString() override;
  bool check() override;
  void update() override;
  void destroy() override;
};

}  // namespace kite::input::actions
