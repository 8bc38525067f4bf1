#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gameDrive {

// Each frame's cost on the game thread: its CPU time (the thread's own clock: step, draw and
// compose), its wall time, and whether it touched the disk (blocks read from a file system or
// written to one, as the kernel counts them for the thread) or blocked (voluntary switches: a wait
// on a file, a lock or the writer thread).
class FrameTimes {
 public:
  struct Frame {
    int64_t number = 0;
    std::string screen;
    bool opened = false;  // the first frame that ended on this screen
    int64_t startNanos = 0;  // on the monotonic clock
    int64_t cpuNanos = 0;
    int64_t wallNanos = 0;
    int64_t read = 0, written = 0;  // blocks of 512 bytes
    int64_t waits = 0;
  };
  // A frame over this much CPU misses the 60 Hz beat.
  static constexpr int64_t BUDGET_NANOS = 1'000'000'000 / 60;

  void begin();
  // Ends the frame begun last, which ended on `screen`.
  void end(const std::string& screen);
  const std::vector<Frame>& frames() const { return _frames; }

  // The report, one line each:
  //   "frames <n> over=<frames over the budget> disk=<frames on the disk> worst=<ms>"
  //   "screen <name> frames=<n> over=<n> disk=<n> median=<ms> worst=<ms>@<frame> open=<ms>@<frame>"
  //     for each screen in the order first reached ("open" its opening frame: its first
  //     visit's)
  //   "frame <n> <screen> cpu=<ms> wall=<ms> read=<blocks> written=<blocks>
  //     waits=<n> at=<start, seconds on the monotonic clock>[ opened]" for the `worst`
  //     frames of the most CPU, the worst first
  std::vector<std::string> table(size_t worst) const;

 private:
  std::vector<Frame> _frames;
  std::string _lastScreen;
  int64_t _cpu = 0, _wall = 0, _read = 0, _written = 0, _waits = 0;
};

}  // namespace gameDrive
