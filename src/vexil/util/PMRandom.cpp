#include "vexil/util/PMRandom.h"

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Num;

VELLUM_DEFINE_CLASS(PMRandom, "com.corvanta.vexil.PMRandom", vellum::core::Object) {
  c.field("seed", &PMRandom::seed).method("gen", &PMRandom::gen).constructor();
}

int32_t PMRandom::gen() {
  // The product keeps its low 32 bits (never widened); the remainder keeps the product's sign,
  // and INT32_MIN gives -1.
  int32_t p = Num::wrapMul(seed, MULTIPLIER);
  seed = p % MODULUS;
  return seed;
}

int32_t PMRandom::nextInt() {
  int32_t g = gen();
  return g > 0 ? g : -g;  // |g| < MODULUS, so the negation cannot overflow
}

double PMRandom::nextFloat() {
  return (gen() / static_cast<double>(MODULUS) + 1) * 0.5;
}

int32_t PMRandom::nextIntRange(double min, double max) {
  double f = nextFloat();
  double lo = min + (-0.4999);
  double hi = max + 0.4999;
  double x = (hi - lo) * f + lo;
  return Conventions::floorInt(x + 0.5);
}

double PMRandom::nextFloatRange(double min, double max) {
  double f = nextFloat();
  return (max - min) * f + min;
}

}  // namespace com::corvanta::vexil
