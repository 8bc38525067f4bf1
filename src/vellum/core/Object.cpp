/*
 * Gives the root class its registry entry on first use; its null base ends the walks that
 * findMember, findMethod and isSubclassOf make.
 */
#include "vellum/core/Object.h"

#include "vellum/core/Reflect.h"

namespace vellum::core {

const ClassInfo& Object::staticClass() {
  static const ClassInfo& info = []() -> const ClassInfo& {
    auto* i = new ClassInfo("vellum.core.Object", nullptr);
    Reflect::registerClass(*i);
    return *i;
  }();
  return info;
}

const ClassInfo& Object::getClass() const {
  return staticClass();
}

std::string Object::toString() {
  return getClass().name();
}

}  // namespace vellum::core
