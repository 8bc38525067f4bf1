#pragma once

#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}

namespace kite::system::frontEnds {

// The debugger console's registry; every operation accepts its call and does nothing.
class ConsoleFrontEnd : public vellum::core::Object {
 public:
  using Function = vellum::core::Callable<vellum::core::Dynamic(const vellum::core::DynamicArray&)>;

  // Nothing reads it.
  bool autoPause = true;

  void registerFunction(const std::string& /*name*/, const Function& /*fn*/) {}
  void registerObject(const std::string& /*name*/,
                      const vellum::core::Ref<vellum::core::Object>& /*obj*/) {}
  void registerClass(const vellum::core::ClassInfo& /*cls*/) {}
};

}  // namespace kite::system::frontEnds
