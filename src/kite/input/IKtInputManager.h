#pragma once

#include "kite/util/IKtDestroyable.h"

namespace kite::input {

// What the input front end drives every input manager through. Concrete managers are also
// engine objects (vellum::core::Object), so the front end can compare their class names.
class IKtInputManager : public kite::util::IKtDestroyable {
 public:
  virtual void reset() = 0;
  virtual void update() = 0;
  virtual void onFocus() = 0;
  virtual void onFocusLost() = 0;
};

}  // namespace kite::input
