#pragma once

#include <memory>

#include "kite/ui/KtTypedButtonBase.h"

namespace kite::ui {

// The button with a label of type T (a sprite type): `label` is the same object as the
// base's `_spriteLabel`, seen as a T. All behaviour is the base's.
template <typename T>
class KtTypedButton : public KtTypedButtonBase {
 public:
  vellum::core::Ref<T> label;

  // The label's scroll factor becomes the button's; the previous label is left alone.
  virtual vellum::core::Ref<T> set_label(const vellum::core::Ref<T>& value) {
    setSpriteLabel(value);
    return value;
  }
  const vellum::core::Ref<T>& get_label() const { return label; }

 protected:
  void labelChanged() override { label = std::static_pointer_cast<T>(_spriteLabel); }
};

}  // namespace kite::ui
