#include "vellum/render/RowBands.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vellum::render {

namespace {

// Three besides the game's: enough to take a 4K frame's magnifying well within a frame,
// few enough to leave the decoders and the sound their cores.
constexpr int32_t MOST_WORKERS = 3;

// The cores this process may run on: threads beyond them only take turns with the game's
// on the same cores, and a frame pinned to one core gains nothing from them.
int32_t usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int32_t>(std::thread::hardware_concurrency());
}

class Pool {
 public:
  Pool() {
    const int32_t cores = usableCores();
    const int32_t n = std::clamp(cores - 1, 0, MOST_WORKERS);
    for (int32_t i = 0; i < n; ++i) _threads.emplace_back([this, i] { serve(i + 1); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int32_t workers() const { return static_cast<int32_t>(_threads.size()); }

  void run(int32_t rows, int32_t minRows, RowBands::Work work, const void* context) {
    const int32_t most = std::max(1, rows / std::max(1, minRows));
    const int32_t bands = std::min(workers() + 1, most);
    std::unique_lock<std::mutex> busy(_busy, std::try_to_lock);
    if (bands <= 1 || !busy.owns_lock()) {
      work(context, 0, rows);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _work = work;
      _context = context;
      _rows = rows;
      _bands = bands;
      _pending = bands - 1;
      ++_generation;
    }
    _wake.notify_all();
    work(context, 0, bandEnd(0, rows, bands));
    std::unique_lock<std::mutex> lock(_mutex);
    _ended.wait(lock, [this] { return _pending == 0; });
  }

 private:
  static int32_t bandEnd(int32_t band, int32_t rows, int32_t bands) {
    return static_cast<int32_t>(static_cast<int64_t>(rows) * (band + 1) / bands);
  }

  void serve(int32_t band) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
      _wake.wait(lock, [&] { return _stopping || _generation != seen; });
      if (_stopping) return;
      seen = _generation;
      if (band >= _bands) continue;
      const RowBands::Work work = _work;
      const void* context = _context;
      const int32_t rows = _rows, bands = _bands;
      lock.unlock();
      work(context, bandEnd(band - 1, rows, bands), bandEnd(band, rows, bands));
      lock.lock();
      if (--_pending == 0) _ended.notify_one();
    }
  }

  std::mutex _busy;  // held by the one pass that may use the workers
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _ended;
  RowBands::Work _work = nullptr;
  const void* _context = nullptr;
  int32_t _rows = 0;
  int32_t _bands = 0;
  int32_t _pending = 0;
  uint64_t _generation = 0;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

void RowBands::run(int32_t rows, int32_t minRows, Work work, const void* context) {
  if (rows <= 0) return;
  pool().run(rows, minRows, work, context);
}

int32_t RowBands::workers() {
  return pool().workers();
}

}  // namespace vellum::render
