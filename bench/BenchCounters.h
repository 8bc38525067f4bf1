#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// Every row of a bench carries the same counters: the CSV form takes its columns from the first
// row it writes and aborts on a later row with a counter the first lacked, so a row gives 0 for
// each of the file's counters that is not its own.
inline void everyCounter(benchmark::State& state, const std::vector<const char*>& names) {
  for (const char* name : names) state.counters.insert({name, benchmark::Counter(0)});
}
