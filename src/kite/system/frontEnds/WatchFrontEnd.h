#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::system::frontEnds {

// The debugger's watch list; every operation accepts its call and does nothing.
class WatchFrontEnd : public vellum::core::Object {
 public:
  void add(const vellum::core::Ref<vellum::core::Object>& /*obj*/, const std::string& /*field*/,
           const std::string& /*displayName*/ = "") {}
  void remove(const vellum::core::Ref<vellum::core::Object>& /*obj*/,
              const std::string& /*field*/) {}
  void addQuick(const std::string& /*name*/, const vellum::core::Dynamic& /*value*/) {}
  void removeQuick(const std::string& /*name*/) {}
  void addExpression(const std::string& /*expression*/, const std::string& /*displayName*/ = "") {}
  void removeExpression(const std::string& /*displayName*/) {}
  void addMouse() {}
  void removeMouse() {}
};

}  // namespace kite::system::frontEnds
