#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace kite {
class KtSprite;
}

namespace com::corvanta::vexil {

// The screen that shows the equipment panel: it takes the panel's rows into its layout.
class IEquipHost {
 public:
  virtual ~IEquipHost() = default;

  // Adds the widget to the layout under the id, into the named group.
  virtual void addUIComponent(const vellum::core::Ref<kite::KtSprite>& widget,
                              const std::string& id, const std::string& group) = 0;
};

}  // namespace com::corvanta::vexil
