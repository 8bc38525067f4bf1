/*
 * Keeps label and value pairs in one shared pool: weak takes a pair out and fills it through
 * create, and put hands it back for reuse.
 */
#include "kite/util/LabelValuePair.h"

#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Ref;

Ref<LabelValuePair> LabelValuePair::weak(std::string label, vellum::core::Dynamic value) {
  Ref<LabelValuePair> pair = _pool().get();
  pair->create(std::move(label), std::move(value));
  return pair;
}

// The pool is built on the first call, so code that runs during static initialization can already
// use it.
KtPool<LabelValuePair>& LabelValuePair::_pool() {
  static KtPool<LabelValuePair> pool;
  return pool;
}

Ref<LabelValuePair> LabelValuePair::create(std::string newLabel, vellum::core::Dynamic newValue) {
  label = std::move(newLabel);
  value = std::move(newValue);
  return self<LabelValuePair>();
}

void LabelValuePair::put() {
  // Without a reference to itself the pair cannot be pooled, and the call does nothing.
  if (auto me = self<LabelValuePair>()) _pool().put(me);
}

void LabelValuePair::destroy() {
  label.clear();
  value = nullptr;
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::LabelValuePair, "kite.util.LabelValuePair", vellum::core::Object) {
  c.field("label", &LabelValuePair::label)
      .field("value", &LabelValuePair::value)
      .method("put", &LabelValuePair::put)
      .method("destroy", &LabelValuePair::destroy)
      .constructor();
}
