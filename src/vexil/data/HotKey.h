#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One binding: a key or gamepad input name tied to a verb, with a value that qualifies the
// verb (which spell, which speed step).
class HotKey : public vellum::core::Object {
 public:
  // An absent key is "NULL", an absent verb "null"; the key is stored upper-cased.
  void init(std::optional<std::string> key = std::nullopt,
            std::optional<std::string> verb = std::nullopt, int32_t value = 0);

  std::string key;
  std::string verb;
  int32_t value = 0;
  // The engine's code of the key; -1 for a name that is no engine key.
  int32_t ktKey = -1;

  // Sets the key (upper-cased) and its code.
  virtual void setKey(const std::string& key);
};

}  // namespace com::corvanta::vexil
