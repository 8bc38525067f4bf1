#include "kite/math/KtRandom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"

using vellum::core::Error;
using vellum::core::Num;

namespace kite::math {

namespace {

// A full period of the generator: after this many draws in a row without an allowed
// value the sequence has come round and none will ever come.
constexpr int64_t PERIOD = KtRandom::MODULUS - 1;

template <typename T>
bool listed(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// True when every value an integer draw over lo … hi can give is in the list.
bool coversIntRange(int32_t lo, int32_t hi, const std::vector<int32_t>& excludes) {
  int64_t width = int64_t{hi} - lo + 1;
  if (width > static_cast<int64_t>(excludes.size())) return false;
  for (int64_t v = lo; v <= hi; ++v) {
    if (!listed(excludes, static_cast<int32_t>(v))) return false;
  }
  return true;
}

// Doubles in increasing order map to increasing integers; -0 and +0 share one key.
int64_t orderKey(double v) {
  auto bits = std::bit_cast<int64_t>(v);
  return bits >= 0 ? bits : -(bits & INT64_MAX);
}

// True when every value a float draw over lo … hi (lo < hi) can give is in the list.
bool coversFloatRange(double lo, double hi, const std::vector<double>& excludes) {
  double width = hi - lo;
  if (std::isnan(width)) return false;  // NaN draws equal no entry
  // fraction × ∞ is ∞ for every fraction, so the draw has one value only.
  if (std::isinf(width)) return listed(excludes, lo + width);
  // Draws stay inside lo … hi; only a range of few doubles can be all excluded.
  auto doubles = static_cast<uint64_t>(orderKey(hi)) - static_cast<uint64_t>(orderKey(lo)) + 1;
  if (doubles > excludes.size()) return false;
  for (double v = lo; v <= hi; v = std::nextafter(v, INFINITY)) {
    if (!listed(excludes, v)) return false;
    if (v == hi) break;
  }
  return true;
}

[[noreturn]] void throwAllExcluded(const std::string& lo, const std::string& hi) {
  throw Error("KtRandom: the excluded values cover the whole range " + lo + " ... " + hi);
}

int32_t channel(int32_t color, int shift) {
  return static_cast<int32_t>((static_cast<uint32_t>(color) >> shift) & 0xFF);
}

// The packing of KtColor.fromRGB: each channel clamped to 0 … 255.
int32_t fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return static_cast<int32_t>(c(alpha) << 24 | c(red) << 16 | c(green) << 8 | c(blue));
}

}  // namespace

std::vector<double> KtRandom::_arrayFloatHelper;
int32_t KtRandom::_stateSeed = 1;
int32_t KtRandom::_recordingSeed = 1;

void KtRandom::init() {
  resetInitialSeed();
}

void KtRandom::init(int32_t seed) {
  set_initialSeed(seed);
}

int32_t KtRandom::getObjectIndex(int32_t count, const std::vector<double>* weights,
                                 int32_t startIndex, std::optional<int32_t> endIndex) {
  if (count <= 0) return -1;
  int32_t last = count - 1;
  int32_t start = std::clamp(startIndex, 0, last);
  int32_t end = std::clamp(endIndex.value_or(last), 0, last);
  if (end < start) std::swap(start, end);
  if (weights) end = std::min(end, static_cast<int32_t>(weights->size()) - 1);
  _arrayFloatHelper.clear();
  for (int32_t i = start; i <= end; ++i) {
    _arrayFloatHelper.push_back(weights ? (*weights)[static_cast<size_t>(i)] : 1.0);
  }
  return start + weightedPick(_arrayFloatHelper);
}

int32_t KtRandom::resetInitialSeed() {
  return set_initialSeed(Num::toInt(vellum::core::Random::fraction() * MODULUS));
}

int32_t KtRandom::intInRange(int32_t min, int32_t max) {
  // The width is taken in 64 bits: in 32 a range of more than 2^31 values would wrap to
  // a negative width and draw outside the range. Where it fits, the result is the same.
  auto width = static_cast<double>(int64_t{max} - min + 1);
  double v = std::floor(min + fraction() * width);
  // Next to ±2^31 the sum can round up to max + 1.
  return v > max ? max : Num::toInt(v);
}

int32_t KtRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
  if (min == 0 && max == 2147483647 && !excludes) return Num::toInt(generate());
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  if (!excludes) return intInRange(min, max);
  if (coversIntRange(min, max, *excludes)) throwAllExcluded(Num::toText(min), Num::toText(max));
  for (int64_t draws = 0; draws < PERIOD; ++draws) {
    int32_t v = intInRange(min, max);
    if (!listed(*excludes, v)) return v;
  }
  throwAllExcluded(Num::toText(min), Num::toText(max));
}

double KtRandom::float_(double min, double max, const std::vector<double>* excludes) {
  if (min == 0 && max == 1 && !excludes) return fraction();
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  if (!excludes) return min + (max - min) * fraction();
  if (coversFloatRange(min, max, *excludes)) throwAllExcluded(Num::toText(min), Num::toText(max));
  for (int64_t draws = 0; draws < PERIOD; ++draws) {
    double v = fraction() * (max - min) + min;
    if (!listed(*excludes, v)) return v;
  }
  throwAllExcluded(Num::toText(min), Num::toText(max));
}

double KtRandom::floatNormal(double mean, double stdDev) {
  if (_hasFloatNormalSpare) {
    _hasFloatNormalSpare = false;
    return mean + (stdDev * _floatNormalRho) * _floatNormalRand2;
  }
  _hasFloatNormalSpare = true;
  double u1 = fraction();
  double u2 = fraction();
  double theta = _twoPI * u1;
  _floatNormalRho = std::sqrt(-2 * std::log(1 - u2));
  _floatNormalRand1 = std::cos(theta);
  _floatNormalRand2 = std::sin(theta);
  return mean + (stdDev * _floatNormalRho) * _floatNormalRand1;
}

bool KtRandom::bool_(double chance) {
  return float_(0, 100) < chance;
}

int32_t KtRandom::sign(double chance) {
  return bool_(chance) ? 1 : -1;
}

int32_t KtRandom::weightedPick(const std::vector<double>& weights) {
  double sum = 0;
  for (double w : weights) sum += w;
  double r = float_(0, sum);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > r) return static_cast<int32_t>(i);
    r -= weights[i];
  }
  return 0;
}

int32_t KtRandom::color(std::optional<int32_t> min, std::optional<int32_t> max,
                        std::optional<int32_t> alpha, bool greyScale) {
  int32_t red, green, blue, a;
  if (!min && !max) {
    red = int_(0, 255);
    green = int_(0, 255);
    blue = int_(0, 255);
    a = alpha ? *alpha : int_(0, 255);
  } else {
    auto lo = [&](int shift) { return min ? channel(*min, shift) : 0; };
    auto hi = [&](int shift) { return max ? channel(*max, shift) : 255; };
    red = int_(lo(16), hi(16));
    green = greyScale ? red : int_(lo(8), hi(8));
    blue = greyScale ? red : int_(lo(0), hi(0));
    a = alpha ? *alpha : int_(lo(24), hi(24));
  }
  return fromRGB(red, green, blue, a);
}

double KtRandom::generate() {
  double seed = internalSeed;
  if (seed >= 1 && seed < MODULUS && seed == std::floor(seed)) {
    // Every state the seeds and the step make is whole; its product stays below 2^53, so
    // the double remainder is the exact integer one, taken here modulo the Mersenne prime
    // 2^31 − 1 without a division (fmod costs about a hundred times more).
    uint64_t product = static_cast<uint64_t>(seed) * 48271u;
    uint64_t r = (product & static_cast<uint64_t>(MODULUS)) + (product >> 31);
    if (r >= static_cast<uint64_t>(MODULUS)) r -= static_cast<uint64_t>(MODULUS);
    internalSeed = static_cast<double>(r);
  } else {
    internalSeed = std::fmod(seed * MULTIPLIER, MODULUS);  // a state written from outside
  }
  return internalSeed;
}

int32_t KtRandom::set_initialSeed(int32_t seed) {
  initialSeed = rangeBound(seed);
  internalSeed = initialSeed;
  return initialSeed;
}

int32_t KtRandom::get_currentSeed() {
  return Num::toInt(internalSeed);
}

int32_t KtRandom::set_currentSeed(int32_t seed) {
  internalSeed = rangeBound(seed);
  return Num::toInt(internalSeed);
}

int32_t KtRandom::rangeBound(int32_t value) {
  if (value <= 0) return 1;
  if (value == MODULUS) return MODULUS - 1;
  return value;
}

int32_t KtRandom::updateStateSeed() {
  return _stateSeed = KtG::random->get_currentSeed();
}

int32_t KtRandom::updateRecordingSeed(bool standardMode) {
  const auto& shared = KtG::random;
  return _recordingSeed = shared->set_initialSeed(standardMode ? shared->initialSeed : _stateSeed);
}

}  // namespace kite::math

VELLUM_DEFINE_CLASS(kite::math::KtRandom, "kite.math.KtRandom", vellum::core::Object) {
  using kite::math::KtRandom;
  c.accessor("initialSeed", &KtRandom::get_initialSeed, &KtRandom::set_initialSeed)
      .accessor("currentSeed", &KtRandom::get_currentSeed, &KtRandom::set_currentSeed)
      .field("internalSeed", &KtRandom::internalSeed)
      .method("generate", &KtRandom::generate)
      .method("resetInitialSeed", &KtRandom::resetInitialSeed)
      .method("floatNormal", &KtRandom::floatNormal)
      .method("bool", &KtRandom::bool_)
      .method("sign", &KtRandom::sign)
      .constructor();
}
