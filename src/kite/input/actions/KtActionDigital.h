#pragma once

#include <string>

#include "kite/input/actions/KtAction.h"
#include "kite/input/actions/KtActionInputDigital.h"
#include "vellum/core/Callable.h"

namespace kite::input::actions {

// An on/off action; its callback runs with the action when a frame's first check comes out
// true (later checks in that frame only repeat the result).
class KtActionDigital : public KtAction {
  VELLUM_CLASS(KtActionDigital)
 public:
  using Callback = vellum::core::Callable<void(KtActionDigital&)>;

  void init(const std::string& name = "", const Callback& callback = nullptr);

  Callback callback;

  virtual KtActionDigital& addInput(const vellum::core::Ref<KtActionInputDigital>& input);
  bool check() override;
  void destroy() override;
};

}  // namespace kite::input::actions
