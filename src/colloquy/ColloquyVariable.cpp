/*
 * Holds a value in the store picked by the variable's type and converts whatever it is given
 * before storing or comparing. The type is settled when the variable is read from a project;
 * setting, getting and testing then switch on it. Comparisons end in static functions over two
 * values of one kind: numbers share a template with all six relations, while booleans and texts
 * know equality alone.
 */
#include "colloquy/ColloquyVariable.h"

#include "colloquy/DynamicHelper.h"

namespace colloquy {

using vellum::core::Dynamic;
using vellum::core::Ref;

Ref<ColloquyVariable> ColloquyVariable::fromJSON(const nlohmann::ordered_json& json) {
  auto variable = vellum::core::make<ColloquyVariable>();
  variable->ID = DynamicHelper::intMember(json, "id", 0);
  variable->displayName = DynamicHelper::textMember(json, "displayName");
  variable->origin = DynamicHelper::textMember(json, "origin");
  variable->settable = DynamicHelper::boolMember(json, "set", false);
  variable->gettable = DynamicHelper::boolMember(json, "get", false);
  // Matched exactly, so a missing "validation", "Bool" or a misspelt word all end as STRING.
  std::string validation = DynamicHelper::textMember(json, "validation");
  if (validation == "bool") {
    variable->type = ColloquyVariableType::BOOL;
  } else if (validation == "int") {
    variable->type = ColloquyVariableType::INT;
  } else if (validation == "float") {
    variable->type = ColloquyVariableType::FLOAT;
  } else {
    variable->type = ColloquyVariableType::STRING;
  }
  return variable;
}

// Converts the operand, not the stored value: an INT variable holding 3, tested EQUAL against the
// text "3.7", compares 3 with 3 and holds.
bool ColloquyVariable::test(const Dynamic& value, Condition condition) {
  if (!type) return false;
  switch (*type) {
    case ColloquyVariableType::FLOAT:
      return testFloat(_float, DynamicHelper::toFloat(value), condition);
    case ColloquyVariableType::INT:
      return testInt(_int, DynamicHelper::toInt(value), condition);
    case ColloquyVariableType::BOOL:
      return testEquivalent_Bool(_bool, DynamicHelper::toBool(value), condition);
    case ColloquyVariableType::STRING:
      return testEquivalent_String(_string, value.toString(), condition);
  }
  return false;
}

Dynamic ColloquyVariable::get_value() {
  if (!type) return Dynamic();
  switch (*type) {
    case ColloquyVariableType::FLOAT:
      return _float;
    case ColloquyVariableType::INT:
      return _int;
    case ColloquyVariableType::BOOL:
      return _bool;
    case ColloquyVariableType::STRING:
      return _string;
  }
  return Dynamic();
}

Dynamic ColloquyVariable::set_value(const Dynamic& value) {
  if (!type) return Dynamic();
  switch (*type) {
    case ColloquyVariableType::FLOAT:
      _float = DynamicHelper::toFloat(value);
      break;
    case ColloquyVariableType::INT:
      _int = DynamicHelper::toInt(value);
      break;
    case ColloquyVariableType::BOOL:
      _bool = DynamicHelper::toBool(value);
      break;
    case ColloquyVariableType::STRING:
      // No value reads as the text "null", as a member present as null does.
      _string = value.toString();
      break;
  }
  // Reads the store back through the virtual getter, so a subclass that overrides get_value also
  // decides what a set returns.
  return get_value();
}

bool ColloquyVariable::testEquivalent_Bool(bool a, bool b, Condition condition) {
  if (condition == Condition::EQUAL) return a == b;
  if (condition == Condition::NOT_EQUAL) return a != b;
  return false;
}

namespace {

// One comparison table for integers and floats alike.
template <typename T>
bool compareBy(T a, T b, Condition condition) {
  // From test, a is the variable's value and b the operand, so a variable holding 2 meets
  // LESS_THAN against 5.
  switch (condition) {
    case Condition::EQUAL:
      return a == b;
    case Condition::NOT_EQUAL:
      return a != b;
    case Condition::LESS_THAN:
      return a < b;
    case Condition::GREATER_THAN:
      return a > b;
    case Condition::LESS_THAN_EQUAL:
      return a <= b;
    case Condition::GREATER_THAN_EQUAL:
      return a >= b;
    case Condition::UNKNOWN:
      return false;
  }
  // Reached when the condition is a number outside the enum; such a condition does not hold.
  return false;
}

}  // namespace

// Equality is exact, case included. An ordering condition gives false even for equal texts, so
// LESS_THAN_EQUAL on "a" and "a" does not hold.
bool ColloquyVariable::testEquivalent_String(const std::string& a, const std::string& b,
                                             Condition condition) {
  if (condition == Condition::EQUAL) return a == b;
  if (condition == Condition::NOT_EQUAL) return a != b;
  return false;
}

bool ColloquyVariable::testInt(int32_t a, int32_t b, Condition condition) {
  return compareBy(a, b, condition);
}

// There is no tolerance: a stored sum of 0.1 and 0.2 is not EQUAL to 0.3 in doubles.
bool ColloquyVariable::testFloat(double a, double b, Condition condition) {
  return compareBy(a, b, condition);
}

}  // namespace colloquy
