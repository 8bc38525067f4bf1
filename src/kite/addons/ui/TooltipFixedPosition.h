#pragma once

#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}

namespace kite::addons::ui {

class Anchor;

// Where every tooltip box goes while set on the manager: against `object`, by `anchor`.
class TooltipFixedPosition : public vellum::core::Object {
 public:
  void init(const vellum::core::Ref<kite::KtObject>& object_ = nullptr,
            const vellum::core::Ref<Anchor>& anchor_ = nullptr) {
    object = object_;
    anchor = anchor_;
  }
  vellum::core::Ref<kite::KtObject> object;
  vellum::core::Ref<Anchor> anchor;
};

}  // namespace kite::addons::ui
