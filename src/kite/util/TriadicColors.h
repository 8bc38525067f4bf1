#pragma once

#include "kite/util/KtColor.h"

namespace kite::util {

// Three colours a third of the hue circle apart.
struct TriadicColors {
  KtColor color1;
  KtColor color2;
  KtColor color3;
};

}  // namespace kite::util
