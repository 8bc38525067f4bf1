#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A name and a value text, either of which may be absent.
class NameValue : public vellum::core::Object {
  VELLUM_CLASS(NameValue)
 public:
  void init(std::optional<std::string> name = std::nullopt,
            std::optional<std::string> value = std::nullopt);

  std::optional<std::string> name;
  std::optional<std::string> value;
};

}  // namespace com::corvanta::vexil
