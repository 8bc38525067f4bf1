#pragma once

#include <memory>
#include <optional>
#include <string>
#include "vellum/geom/Point.h"
#include "vexil/util/IDestroyable.h"

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A text, a number and a point. The point is held, not copied.
class StructStringNumPoint : public vellum::core::Object, public IDestroyable {
 public:
  void init(std::optional<std::string> str = std::nullopt, double num = 0,
            std::shared_ptr<vellum::geom::Point> pt = nullptr);

  std::optional<std::string> str;
  double num = 0;
  std::shared_ptr<vellum::geom::Point> pt;

  // Drops the point (never changes it); harmless twice.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
