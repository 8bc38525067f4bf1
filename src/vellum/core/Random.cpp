/*
 * Draws from the set source if there is one, else from a 64-bit Mersenne Twister seeded once, on
 * its first draw.
 */
#include "vellum/core/Random.h"

#include <random>

namespace vellum::core {

namespace {

Callable<double()>& source() {
  static Callable<double()> s;
  return s;
}

double systemFraction() {
  static std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
  }();
  // The largest draw, 2^53 - 1, gives 1 - 2^-53, which a double holds exactly.
  return static_cast<double>(engine() >> 11) * 0x1.0p-53;  // 53 bits: never 1
}

}  // namespace

double Random::fraction() {
  return source() ? source()() : systemFraction();
}

void Random::setSource(const Callable<double()>& s) {
  source() = s;
}

}  // namespace vellum::core
