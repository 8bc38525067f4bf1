#include "kite/GameFixture.h"

VELLUM_DEFINE_CLASS(kite::testing::LoggingState, "kite.testing.LoggingState", kite::KtState) {
  c.constructor();
}
