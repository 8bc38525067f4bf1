#include "colloquy/Controller.h"

#include "vellum/core/Reflect.h"

namespace colloquy {

using vellum::core::Dynamic;
using vellum::core::DynamicMap;
using vellum::core::Ref;

void Controller::init(const Ref<DynamicMap>& variables) {
  _variables = Dynamic::map();
  if (variables) setVariables(variables);
}

Dynamic Controller::getVariable(const std::string& name) {
  return _variables->exists(name) ? _variables->get(name) : Dynamic();
}

void Controller::setVariable(const std::string& name, const Dynamic& value) {
  _variables->set(name, value);
}

void Controller::setVariables(const Ref<DynamicMap>& variables) {
  // A copy of the entries: a setter may be overridden to change the map it is given.
  auto entries = variables->entries();
  for (const auto& [name, value] : entries) setVariable(name, value);
}

void Controller::run() {}

}  // namespace colloquy

VELLUM_DEFINE_CLASS(colloquy::Controller, "colloquy.Controller", vellum::core::Object) {
  c.constructor();
}
