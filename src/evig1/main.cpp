/*
 * Runs an empty body under the error guard and returns the guard's result.
 */
#include "vellum/core/Error.h"

int main() {
  return vellum::core::Error::runGuarded([] { return 0; });
}
