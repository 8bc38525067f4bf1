/*
 * Measures frames as differences between two readings of the clocks and the kernel's counters.
 * begin() keeps the first readings in members, end() subtracts them from fresh ones and appends a
 * Frame, and table() later reduces the stored frames to lines of text. Both calls must come from
 * the same thread, because the CPU clock and the usage counters belong to whichever thread asks.
 */
#include "FrameTimes.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace gameDrive {

namespace {

int64_t nanosOf(clockid_t clock) {
  timespec t {};
  ::clock_gettime(clock, &t);
  // The seconds are widened before multiplying so the product is 64-bit: 2 s and 5 ns give
  // 2,000,000,005.
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Running totals for the thread, so only the difference between two readings describes a frame.
struct Usage {
  int64_t read = 0, written = 0, waits = 0;
};

Usage threadUsage() {
  rusage u {};
  ::getrusage(RUSAGE_THREAD, &u);
  return {static_cast<int64_t>(u.ru_inblock), static_cast<int64_t>(u.ru_oublock),
          static_cast<int64_t>(u.ru_nvcsw)};
}

std::string ms(int64_t nanos) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(nanos) / 1e6);
  return text;
}

// Seconds on the monotonic clock, as `perf record -k CLOCK_MONOTONIC` stamps its samples.
std::string at(int64_t nanos) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(nanos) / 1e9);
  return text;
}

}  // namespace

// The clocks are read last here and first in end(), which keeps the cost of the usage calls out of
// the measured times.
void FrameTimes::begin() {
  const Usage u = threadUsage();
  _read = u.read;
  _written = u.written;
  _waits = u.waits;
  _wall = nanosOf(CLOCK_MONOTONIC);
  _cpu = nanosOf(CLOCK_THREAD_CPUTIME_ID);
}

void FrameTimes::end(const std::string& screen) {
  const int64_t cpu = nanosOf(CLOCK_THREAD_CPUTIME_ID);
  const int64_t wall = nanosOf(CLOCK_MONOTONIC);
  const Usage u = threadUsage();
  Frame f;
  f.number = static_cast<int64_t>(_frames.size()) + 1;
  f.screen = screen;
  // Set at each change of screen, returns included: frames ending on A, A, B, A mark the first,
  // third and fourth.
  f.opened = screen != _lastScreen;
  f.startNanos = _wall;
  f.cpuNanos = cpu - _cpu;
  f.wallNanos = wall - _wall;
  f.read = u.read - _read;
  f.written = u.written - _written;
  f.waits = u.waits - _waits;
  _lastScreen = screen;
  _frames.push_back(std::move(f));
}

std::vector<std::string> FrameTimes::table(size_t worst) const {
  struct Screen {
    std::vector<int64_t> cpu;
    int64_t over = 0, disk = 0;
    // These point into _frames, which stays unchanged while this const method runs.
    const Frame* worst = nullptr;
    const Frame* open = nullptr;
  };
  // The map iterates by name, so the order of first appearance is kept apart.
  std::vector<std::string> order;
  std::map<std::string, Screen> screens;
  int64_t over = 0, disk = 0, most = 0;
  for (const Frame& f : _frames) {
    auto [it, fresh] = screens.try_emplace(f.screen);
    if (fresh) order.push_back(f.screen);
    Screen& s = it->second;
    s.cpu.push_back(f.cpuNanos);
    // The budget divides down to 16,666,666 ns; a frame of exactly that is on time, and one
    // nanosecond more is late.
    const bool late = f.cpuNanos > BUDGET_NANOS, onDisk = f.read > 0 || f.written > 0;
    s.over += late;
    s.disk += onDisk;
    over += late;
    disk += onDisk;
    most = std::max(most, f.cpuNanos);
    // The strict comparison keeps the earliest frame when costs tie.
    if (!s.worst || f.cpuNanos > s.worst->cpuNanos) s.worst = &f;
    if (!s.open && f.opened) s.open = &f;
  }
  std::vector<std::string> out;
  out.push_back("frames " + std::to_string(_frames.size()) + " over=" + std::to_string(over) +
                " disk=" + std::to_string(disk) + " worst=" + ms(most));
  for (const std::string& name : order) {
    Screen& s = screens[name];
    std::vector<int64_t> sorted = s.cpu;
    // Works on a copy because it reorders. The list has at least one entry, as a screen is created
    // along with its first cost. An even count takes the upper middle: costs 1, 2, 3, 4 give 3.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    std::string line = "screen " + name + " frames=" + std::to_string(s.cpu.size()) +
                       " over=" + std::to_string(s.over) + " disk=" + std::to_string(s.disk) +
                       " median=" + ms(sorted[sorted.size() / 2]) + " worst=" +
                       ms(s.worst->cpuNanos) + "@" + std::to_string(s.worst->number);
    if (s.open) line += " open=" + ms(s.open->cpuNanos) + "@" + std::to_string(s.open->number);
    out.push_back(std::move(line));
  }
  std::vector<const Frame*> byCost;
  for (const Frame& f : _frames) byCost.push_back(&f);
  // Asking for more frames than were recorded shows them all, and keeps the sort's middle iterator
  // within range.
  const size_t shown = std::min(worst, byCost.size());
  std::partial_sort(byCost.begin(), byCost.begin() + static_cast<std::ptrdiff_t>(shown),
                    byCost.end(), [](const Frame* a, const Frame* b) {
                      // partial_sort is not stable, so equal costs fall back to the frame number
                      // to keep the order repeatable.
                      return a->cpuNanos != b->cpuNanos ? a->cpuNanos > b->cpuNanos
                                                        : a->number < b->number;
                    });
  for (size_t i = 0; i < shown; ++i) {
    const Frame& f = *byCost[i];
    out.push_back("frame " + std::to_string(f.number) + " " + f.screen + " cpu=" + ms(f.cpuNanos) +
                  " wall=" + ms(f.wallNanos) + " read=" + std::to_string(f.read) +
                  " written=" + std::to_string(f.written) +
                  " waits=" + std::to_string(f.waits) + " at=" + at(f.startNanos) +
                  (f.opened ? " opened" : ""));
  }
  return out;
}

}  // namespace gameDrive
