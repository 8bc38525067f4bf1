#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A pair of texts, a and b.
class StructStringStringPair : public vellum::core::Object {
 public:
  // A missing text becomes the empty text.
  void init(std::optional<std::string> a = std::nullopt,
            std::optional<std::string> b = std::nullopt);

  std::optional<std::string> a;
  std::optional<std::string> b;

  // Through the constructor, so a text set missing since comes back empty.
  virtual vellum::core::Ref<StructStringStringPair> copy();
  // "{a:b}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
