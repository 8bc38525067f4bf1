#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The battles' multiplicative generator: multiplier 16807 and modulus 2^31 - 1 (Park and
// Miller's constants), but with the product wrapping at 32 bits, so states can be negative
// and the sequence leaves the textbook one from its third value on. The battlefield reader
// writes `seed` from a map's tile list, so one map always gets the same tile choices. Reads no
// clock and no platform random source.
class PMRandom : public vellum::core::Object {
  VELLUM_CLASS(PMRandom)
 public:
  static constexpr int32_t MULTIPLIER = 16807;
  static constexpr int32_t MODULUS = 2147483647;

  // The magnitude of the next state, 0 to 2147483646.
  virtual int32_t nextInt();
  // The next state mapped from -1..1 to a fraction strictly between 0 and 1 (0.5 for state 0).
  virtual double nextFloat();
  // An integer from min to max, both included, for integer bounds with min <= max.
  virtual int32_t nextIntRange(double min, double max);
  virtual double nextFloatRange(double min, double max);
  // Advances `seed` one step and returns it.
  virtual int32_t gen();

  // The state; write it to reseed. A state of 0 stays 0.
  int32_t seed = 1;
};

}  // namespace com::corvanta::vexil
