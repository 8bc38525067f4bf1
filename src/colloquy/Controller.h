#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace colloquy {

// The dialogue runner of a host screen. So far it keeps the variables the host and the tree
// share; walking a dialogue project's tree comes with the project reader.
class Controller : public vellum::core::Object {
  VELLUM_CLASS(Controller)
 public:
  // The initial variables (a map; null for none).
  void init(const vellum::core::Ref<vellum::core::DynamicMap>& variables = nullptr);

  // The variable's value; null when it is not set.
  virtual vellum::core::Dynamic getVariable(const std::string& name);
  virtual void setVariable(const std::string& name, const vellum::core::Dynamic& value);
  // Every entry of the map, in the map's order.
  virtual void setVariables(const vellum::core::Ref<vellum::core::DynamicMap>& variables);
  // Runs the tree on from its current node.
  virtual void run();

 protected:
  vellum::core::Ref<vellum::core::DynamicMap> _variables;
};

}  // namespace colloquy
