/*
 * Decodes pictures on worker threads so that a later take can hand over the pixels without
 * decoding. A request puts one shared job in both the map, which finds it by id, and the queue,
 * which the workers empty from the front. A worker marks the job Running, reads and decodes with
 * the mutex released, then stores the outcome under the mutex and wakes the waiters. The job
 * stages, both containers and the byte count change only under that mutex.
 */
#include "vellum/DecodeAhead.h"

#include <algorithm>
#include <utility>

namespace vellum {

DecodeAhead::DecodeAhead(size_t workers, size_t budgetBytes)
    : _workers(std::max<size_t>(1, workers)), _budget(budgetBytes) {}

DecodeAhead::~DecodeAhead() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _queue.clear();
    // Decodes under way keep their own pointer to the job, so emptying the map does not pull it
    // from under them.
    _jobs.clear();
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

void DecodeAhead::start() {
  // Threads start with the first request: a run that never decodes ahead has none.
  while (_threads.size() < _workers) _threads.emplace_back([this] { work(); });
}

void DecodeAhead::request(const std::string& id, const std::string& file) {
  {
    std::lock_guard lock(_mutex);
    if (_stopping || _jobs.count(id)) return;
    auto job = std::make_shared<Job>();
    job->file = file;
    _jobs.emplace(id, job);
    _queue.push_back(std::move(job));
    // Called with the mutex held, so two requests cannot both start threads; a new worker blocks
    // in work() until the lock is released.
    start();
  }
  _wake.notify_one();
}

std::optional<DecodeAhead::Decoded> DecodeAhead::take(const std::string& id) {
  std::unique_lock lock(_mutex);
  auto it = _jobs.find(id);
  if (it == _jobs.end()) return std::nullopt;
  std::shared_ptr<Job> job = it->second;
  // Out of the map but still held here: a request made during the wait below starts a fresh job
  // for the id.
  _jobs.erase(it);
  if (job->stage == Stage::Queued) {
    std::erase(_queue, job);
    return std::nullopt;
  }
  _done.wait(lock, [&] { return job->stage != Stage::Running; });
  if (job->stage != Stage::Done) return std::nullopt;
  _held -= job->decoded.pixels.size() * sizeof(uint32_t);
  return std::move(job->decoded);
}

bool DecodeAhead::ended(const std::string& id) const {
  std::lock_guard lock(_mutex);
  const auto it = _jobs.find(id);
  return it != _jobs.end() &&
         (it->second->stage == Stage::Done || it->second->stage == Stage::Failed);
}

void DecodeAhead::clear() {
  retain({});
}

void DecodeAhead::retain(const std::vector<std::string>& ids) {
  std::lock_guard lock(_mutex);
  for (auto it = _jobs.begin(); it != _jobs.end();) {
    if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
      ++it;
      continue;
    }
    // A worker may still hold a Running job after it leaves the map; the flag makes it discard the
    // pixels. The queue is searched by the map's pointer, so that step comes before the erase.
    Job& job = *it->second;
    job.dropped = true;
    if (job.stage == Stage::Done) _held -= job.decoded.pixels.size() * sizeof(uint32_t);
    if (job.stage == Stage::Queued) std::erase(_queue, it->second);
    it = _jobs.erase(it);
  }
}

size_t DecodeAhead::heldBytes() const {
  std::lock_guard lock(_mutex);
  return _held;
}

void DecodeAhead::settle() {
  std::unique_lock lock(_mutex);
  _done.wait(lock, [&] {
    return std::none_of(_jobs.begin(), _jobs.end(), [](const auto& entry) {
      return entry.second->stage == Stage::Queued || entry.second->stage == Stage::Running;
    });
  });
}

void DecodeAhead::work() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
    if (_stopping) return;
    // This pointer keeps the job alive when take or retain removes it from the map during the
    // decode.
    std::shared_ptr<Job> job = std::move(_queue.front());
    _queue.pop_front();
    job->stage = Stage::Running;
    const std::string file = job->file;
    lock.unlock();
    std::optional<Decoded> decoded;
    try {
      const std::vector<uint8_t> bytes = display::ImageCodec::readFile(file);
      decoded = display::ImageCodec::get().decode(bytes.data(), bytes.size());
    } catch (...) {
      // Reported, naming the file, when the picture is asked for and decoded again.
      decoded.reset();
    }
    if (decoded && !decoded->transparent) {
      for (uint32_t& p : decoded->pixels) p |= 0xFF000000u;
      decoded->alphaSet = true;
    }
    lock.lock();
    const size_t bytes = decoded ? decoded->pixels.size() * sizeof(uint32_t) : 0;
    // Over the budget a good decode also ends as Failed. With a 16 MiB budget, four pictures of
    // 1,048,576 pixels (4 MiB each) fit; a fifth that ends before one is taken is dropped.
    if (!job->dropped && decoded && decoded->width > 0 && decoded->height > 0 &&
        _held + bytes <= _budget) {
      job->decoded = std::move(*decoded);
      job->stage = Stage::Done;
      _held += bytes;
    } else {
      job->stage = Stage::Failed;
    }
    // Takers and settle wait here on different conditions, so all are woken to check their own.
    _done.notify_all();
  }
}

}  // namespace vellum
