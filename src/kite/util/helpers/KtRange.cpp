#include "kite/util/helpers/KtRange.h"

namespace kite::util::helpers {

// The engine's ranges are of character positions; compile that form once here.
template class KtRange<int32_t>;

}  // namespace kite::util::helpers
