/*
 * Hands jobs from calling threads to a single detached thread through a queue under one mutex. A
 * put stores the job under a fresh ticket and wakes the thread, which takes jobs from the front,
 * runs each without the lock, then records its outcome and wakes the waiters. The static functions
 * at the end forward to one lazily made Writer, and waiting, polling and fetching results read the
 * same locked state.
 */
#include "vellum/core/BackgroundWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace vellum::core {

namespace {

struct Write {
  std::string key;
  BackgroundWriter::Job job;
  uint64_t ticket = 0;
};

// Never destroyed: its thread may still wait when the process ends, and a write queued by a
// static's destructor must find it. The game flushes it before it quits.
class Writer {
 public:
  // The thread is declared as the last member, so the mutex, conditions and queue it uses exist
  // before it starts.
  Writer() : _thread([this] { run(); }) {
    _id = _thread.get_id();
    _thread.detach();
  }

  uint64_t put(const std::string& key, BackgroundWriter::Job job) {
    std::lock_guard<std::mutex> lock(_mutex);
    const uint64_t ticket = ++_lastTicket;
    _queue.push_back(Write{key, std::move(job), ticket});
    _wake.notify_all();
    return ticket;
  }

  void waitUntil(const std::string* key) {
    // A job that waited here would wait for itself to end, as _running stays true until it
    // returns.
    if (std::this_thread::get_id() == _id) return;
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return !busyWith(key); });
  }

  bool pending(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    return busyWith(&key);
  }

  std::optional<bool> result(uint64_t ticket) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto at = std::find_if(_results.begin(), _results.end(),
                           [&](const auto& r) { return r.first == ticket; });
    if (at == _results.end()) return std::nullopt;
    const bool ok = at->second;
    _results.erase(at);
    return ok;
  }

 private:
  // Under the lock: a write of the key (of any key for null) is queued or under way.
  bool busyWith(const std::string* key) const {
    if (_running && (!key || _runningKey == *key)) return true;
    for (const auto& w : _queue)
      if (!key || w.key == *key) return true;
    return false;
  }

  void run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
      _wake.wait(lock, [&] { return !_queue.empty(); });
      Write w = std::move(_queue.front());
      _queue.pop_front();
      // Set before the lock is released, so the popped write counts as busy without a gap between
      // queue and run.
      _running = true;
      _runningKey = w.key;
      lock.unlock();
      bool ok = false;
      try {
        // An empty job counts as a failed write, and so does one that throws, as an exception
        // leaving the thread would end the process.
        ok = w.job && w.job();
      } catch (...) {
        ok = false;
      }
      lock.lock();
      // Stored before _done is notified under the same lock, so a waiter that wakes finds the
      // result. With 64 untaken results, the next one pushes out the oldest.
      _results.emplace_back(w.ticket, ok);
      while (_results.size() > BackgroundWriter::RESULTS_KEPT) _results.pop_front();
      _running = false;
      _runningKey.clear();
      _done.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake, _done;
  std::deque<Write> _queue;
  std::deque<std::pair<uint64_t, bool>> _results;
  uint64_t _lastTicket = 0;
  bool _running = false;
  std::string _runningKey;
  std::thread::id _id;
  std::thread _thread;
};

Writer& writer() {
  static Writer* w = new Writer();
  return *w;
}

}  // namespace

uint64_t BackgroundWriter::put(const std::string& key, Job job) {
  return writer().put(key, std::move(job));
}

void BackgroundWriter::flush() { writer().waitUntil(nullptr); }

void BackgroundWriter::waitFor(const std::string& key) { writer().waitUntil(&key); }

bool BackgroundWriter::pending(const std::string& key) { return writer().pending(key); }

std::optional<bool> BackgroundWriter::result(uint64_t ticket) { return writer().result(ticket); }

}  // namespace vellum::core
