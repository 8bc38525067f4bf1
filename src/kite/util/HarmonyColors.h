#pragma once

#include "kite/util/KtColor.h"

namespace kite::util {

// A colour with its two neighbours on the hue circle.
struct HarmonyColors {
  KtColor original;
  KtColor warmer;
  KtColor colder;
};

}  // namespace kite::util
