/*
 * Names a collection's kind for debug text; the name a USER value carries is left out, so all USER
 * collections read alike.
 */
#include "kite/graphics/frames/KtFrameCollectionType.h"

namespace kite::graphics::frames {

std::string KtFrameCollectionType::toString() const {
  switch (_kind) {
    case Kind::IMAGE:
      return "IMAGE";
    case Kind::TILES:
      return "TILES";
    case Kind::ATLAS:
      return "ATLAS";
    case Kind::FONT:
      return "FONT";
    case Kind::USER:
      return "USER";
    case Kind::FILTER:
      return "FILTER";
  }
  return "FILTER";
}

}  // namespace kite::graphics::frames
