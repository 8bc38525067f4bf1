#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A replayable random source that computes nothing: each draw is the next entry of one fixed
// class-wide table of 1024 distinct 24-bit integers, scaled to the range asked for. The battle
// model draws enemy walk offsets from it and the battlefield reader the variants of map
// features, resetting it for every map, so the same calls after a reset give the same values
// on every run and machine. Reads no clock and no platform random source.
//
// Exclusion lists are pointers: none (nullptr) and an empty list take different paths.
class SortaRandom : public vellum::core::Object {
  VELLUM_CLASS(SortaRandom)
 public:
  static constexpr int32_t LENGTH = 1024;
  // 2^24 - 1: the divisor that makes an entry a fraction below 1, and _int's default max.
  static constexpr int32_t SCALE = 16777215;

  void init();

  // Position 0: the next draw returns entry 0.
  virtual void reset();
  // An integer from the smaller to the larger bound, both included. With the default bounds
  // and no list, the raw entry; with equal bounds, min without a draw. Values in `exclude`
  // are drawn again; a list that rejects a whole cycle of draws raises the system error.
  virtual int32_t _int(int32_t min = 0, int32_t max = SCALE,
                       const std::vector<int32_t>* exclude = nullptr);
  // A real from min towards max (bounds exchanged when min > max); the defaults give the
  // plain fraction entry / SCALE. Exclusion as for _int.
  virtual double _float(double min = 0, double max = 1,
                        const std::vector<double>* exclude = nullptr);
  // One draw: the entry at `pos`; wraps to 0 after entry 1023.
  virtual int32_t next();

  // A new list of the 1024 table constants, in table order (not stored).
  static std::vector<int32_t> getInts();
  // Writes the value at index `arri` of the list, growing it when needed; then advances `arri`.
  static void addToArr(std::vector<int32_t>& list, int32_t value);

  int32_t pos = 0;

  // The shared table: empty until the first draw of any instance, then the 1024 entries, never
  // changed afterwards.
  static std::vector<int32_t> ints;
  static int32_t arri;
};

}  // namespace com::corvanta::vexil
