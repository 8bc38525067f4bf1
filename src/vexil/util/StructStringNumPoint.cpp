/*
 * Takes over a text, a number and a share in a point; destroy() gives up only the point, so the
 * text and number stay readable.
 */
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringNumPoint::init(std::optional<std::string> str_, double num_,
                                std::shared_ptr<vellum::geom::Point> pt_) {
  str = std::move(str_);
  num = num_;
  pt = std::move(pt_);
}

void StructStringNumPoint::destroy() {
  pt = nullptr;
}

}  // namespace com::corvanta::vexil
