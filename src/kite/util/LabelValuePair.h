#pragma once

#include <string>

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtPool.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::util {

// A label and a value, pooled, from which the engine's debug texts are built.
class LabelValuePair : public vellum::core::Object, public IKtDestroyable {
  VELLUM_CLASS(LabelValuePair)

 public:
  // A pair from the pool (a new one when it is empty) holding label and value.
  static vellum::core::Ref<LabelValuePair> weak(std::string label, vellum::core::Dynamic value);
  static KtPool<LabelValuePair>& _pool();

  // The field's name as printed; empty while the pair is not in use.
  std::string label;
  // Null while the pair is not in use.
  vellum::core::Dynamic value;

  // Sets both; returns the pair.
  virtual vellum::core::Ref<LabelValuePair> create(std::string label, vellum::core::Dynamic value);
  // Back to the pool through its searching put, once however often it is called.
  virtual void put();
  // Empties the pair.
  void destroy() override;
};

}  // namespace kite::util
