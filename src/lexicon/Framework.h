#pragma once

#include "vellum/core/Enum.h"

namespace lexicon {

// Where a Getter reads files when it has no function of its own for the question.
enum class Framework { VanillaSys = 0, Vellum = 1, Loom = 2, Retired = 3, Custom = 4 };

}  // namespace lexicon
