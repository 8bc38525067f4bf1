#pragma once

#include <memory>
#include <optional>
#include <string>
#include "vellum/geom/Point.h"
#include "vexil/util/IDestroyable.h"

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A text and a point. The point is held, not copied: it is shared with whoever passed it.
class StructStringPoint : public vellum::core::Object, public IDestroyable {
 public:
  void init(std::optional<std::string> str = std::nullopt,
            std::shared_ptr<vellum::geom::Point> pt = nullptr);

  std::optional<std::string> str;
  std::shared_ptr<vellum::geom::Point> pt;

  // Drops the point (never changes it); harmless twice.
  void destroy() override;
  // A new record with a clone of the point; a dropped point stays dropped.
  virtual vellum::core::Ref<StructStringPoint> copy();
  // `o` as copy() would make it, written in place: a point `o` alone holds takes the value.
  void copyOver(StructStringPoint& o) const;
  // "{tower:(1.5,-2)}"; a dropped point prints "null".
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
