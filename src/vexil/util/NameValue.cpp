/*
 * Holds a name and value pair of optional texts and registers both fields and the constructor for
 * reflection, so they can be reached by name.
 */
#include "vexil/util/NameValue.h"

#include <utility>

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

VELLUM_DEFINE_CLASS(NameValue, "com.corvanta.vexil.NameValue", vellum::core::Object) {
  c.field("name", &NameValue::name).field("value", &NameValue::value).constructor();
}

void NameValue::init(std::optional<std::string> name_, std::optional<std::string> value_) {
  name = std::move(name_);
  value = std::move(value_);
}

}  // namespace com::corvanta::vexil
