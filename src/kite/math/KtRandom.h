#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vellum/core/Object.h"

namespace kite::math {

// The engine's seeded generator: Park–Miller minimal standard with multiplier 48271 and
// modulus 2^31 − 1, so one seed always replays the same draws (replays and battles rely on
// it). `int`, `float` and `bool` are C++ keywords, hence `int_`, `float_` and `bool_`.
//
// Optional arrays are pointers: none (nullptr) and an empty array behave differently.
class KtRandom : public vellum::core::Object {
  VELLUM_CLASS(KtRandom)
 public:
  static constexpr double MULTIPLIER = 48271;
  static constexpr int32_t MODULUS = 2147483647;

  // Without a seed the generator takes a non-deterministic one (resetInitialSeed).
  void init();
  void init(int32_t initialSeed);

  // Index of the element getObject would return, or -1 for an empty array (no draw).
  virtual int32_t getObjectIndex(int32_t count, const std::vector<double>* weights = nullptr,
                                 int32_t startIndex = 0, std::optional<int32_t> endIndex = {});
  // An element of `objects`, or a value-initialised T (null for references) when empty.
  template <typename T>
  T getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr,
              int32_t startIndex = 0, std::optional<int32_t> endIndex = {}) {
    int32_t i = getObjectIndex(static_cast<int32_t>(objects.size()), weights, startIndex, endIndex);
    return i < 0 ? T{} : objects[static_cast<size_t>(i)];
  }

  virtual int32_t resetInitialSeed();
  virtual int32_t int_(int32_t min = 0, int32_t max = 2147483647,
                       const std::vector<int32_t>* excludes = nullptr);
  virtual double float_(double min = 0, double max = 1,
                        const std::vector<double>* excludes = nullptr);
  virtual double floatNormal(double mean = 0, double stdDev = 1);
  virtual bool bool_(double chance = 50);
  virtual int32_t sign(double chance = 50);
  virtual int32_t weightedPick(const std::vector<double>& weights);
  // A 32-bit ARGB colour.
  virtual int32_t color(std::optional<int32_t> min = {}, std::optional<int32_t> max = {},
                        std::optional<int32_t> alpha = {}, bool greyScale = false);
  virtual double generate();

  virtual int32_t set_initialSeed(int32_t seed);
  virtual int32_t get_currentSeed();
  virtual int32_t set_currentSeed(int32_t seed);
  int32_t get_initialSeed() const { return initialSeed; }

  static int32_t rangeBound(int32_t value);
  // Seed bookkeeping of the shared generator (KtG::random) for state switches and replays.
  // The current seed, stored at every state switch.
  static int32_t updateStateSeed();
  // Restarts the shared generator from its initial seed (standard mode) or from the
  // stored state seed, and records that seed.
  static int32_t updateRecordingSeed(bool standardMode = true);
  static int32_t getRecordingSeed() { return _recordingSeed; }

  // Seed the current sequence started from; write through set_initialSeed.
  int32_t initialSeed = 1;
  // Generator state: a whole number in 1 … MODULUS − 1.
  double internalSeed = 1;

 private:
  double fraction() { return generate() / MODULUS; }
  int32_t intInRange(int32_t min, int32_t max);

  bool _hasFloatNormalSpare = false;
  double _floatNormalRand1 = 0;
  double _floatNormalRand2 = 0;
  double _twoPI = 6.283185307179586;
  double _floatNormalRho = 0;

  // Weight list of the last getObject; kept so repeated picks reuse its storage.
  static std::vector<double> _arrayFloatHelper;
  static int32_t _stateSeed;
  static int32_t _recordingSeed;
};

}  // namespace kite::math
