#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"

namespace kite::addons::ui {

class IKtUIWidget;

// Where the UI's events and requests go: a name, the widget that sent it (may be null), a
// value and an optional parameter list.
class IEventGetter {
 public:
  using Sender = vellum::core::Ref<IKtUIWidget>;
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;

  virtual ~IEventGetter() = default;
  virtual void getEvent(const std::string& name, const Sender& sender,
                        const vellum::core::Dynamic& data, const Params& params = nullptr) = 0;
  virtual vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                           const vellum::core::Dynamic& data,
                                           const Params& params = nullptr) = 0;
};

}  // namespace kite::addons::ui
