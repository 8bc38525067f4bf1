#pragma once

#include <ostream>

#include "kite/util/KtColor.h"

namespace kite::util {

// Failed expectations show colours as hexadecimal text.
inline void PrintTo(const KtColor& color, std::ostream* os) {
  *os << color.toHexString();
}

}  // namespace kite::util
