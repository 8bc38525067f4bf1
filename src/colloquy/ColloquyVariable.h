#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "colloquy/ColloquyVariableType.h"
#include "colloquy/Condition.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace colloquy {

// One typed variable of a dialogue project. Every value handed to it is converted to its type
// first, both when it is set and when it is compared. Only the store of its type means
// anything; the others keep what they held.
class ColloquyVariable : public vellum::core::Object {
 public:
  // A variable read from a project file: no value in the file, so the store keeps its zero;
  // neither settable nor gettable unless "set" or "get" says so.
  static vellum::core::Ref<ColloquyVariable> fromJSON(const nlohmann::ordered_json& json);

  // Whether the value stands in the condition's relation to the given value, converted to the
  // variable's type. False when the variable has no type.
  virtual bool test(const vellum::core::Dynamic& value, Condition condition);
  // The value of the type's store (a double, an integer, a boolean or a text); null without
  // a type.
  virtual vellum::core::Dynamic get_value();
  // Converts and stores the value, whatever `settable` says, and returns what was stored. A
  // double with a fraction handed to a BOOL variable raises "Invalid Cast" and changes nothing.
  virtual vellum::core::Dynamic set_value(const vellum::core::Dynamic& value);

  // Ordering conditions hold for numbers only; UNKNOWN never holds. A NaN fails every
  // condition but NOT_EQUAL.
  static bool testEquivalent_Bool(bool a, bool b, Condition condition);
  static bool testEquivalent_String(const std::string& a, const std::string& b,
                                    Condition condition);
  static bool testInt(int32_t a, int32_t b, Condition condition);
  static bool testFloat(double a, double b, Condition condition);

  int32_t ID = 0;
  std::string displayName;
  std::string origin;
  // Set nodes may write the variable only when it is settable; the game always may.
  bool settable = true;
  bool gettable = true;
  std::optional<ColloquyVariableType> type;
  bool _bool = false;
  int32_t _int = 0;
  std::string _string;
  double _float = 0.0;
};

}  // namespace colloquy
