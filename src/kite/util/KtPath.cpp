#include "kite/util/KtPath.h"

namespace kite::util {

void KtPath::update(double /*elapsed*/) {
  // No nodes yet, so nothing to follow.
}

}  // namespace kite::util
