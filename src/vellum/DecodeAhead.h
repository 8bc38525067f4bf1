#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vellum/display/ImageCodec.h"

namespace vellum {

// Pictures decoded on worker threads before they are asked for. The caller names each id's
// file (the asset registry is the game thread's alone); workers read and decode it with the
// image codec; the caller takes the pixels when it asks for the id. A file that fails to read
// or decode leaves nothing to take: the caller decodes it and reports the error as it would
// have. Decoded pixels not yet taken stay within `budgetBytes`; over it a result is dropped.
// An opaque picture's pixels are taken with alpha 255 in every one, set on the worker, so the
// frame's thread adopts them as they are (`Decoded::alphaSet`, BitmapData::fromDecoded).
class DecodeAhead {
 public:
  using Decoded = display::ImageCodec::Decoded;

  DecodeAhead(size_t workers, size_t budgetBytes);
  // Queued work is dropped; decodes under way are waited for.
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // A second request for an id still waiting to be taken is ignored.
  void request(const std::string& id, const std::string& file);
  // The id's pixels, waiting while a worker decodes them; none when the id was not asked for,
  // failed, was dropped, or no worker has begun it (it is withdrawn: the caller decodes).
  std::optional<Decoded> take(const std::string& id);
  // Whether the id's decode has ended (its pixels wait, or it failed): a take then waits for
  // nothing. False for an id not asked for.
  bool ended(const std::string& id) const;
  // Forgets every id: queued ones are withdrawn, decodes under way are discarded when done.
  void clear();
  // Forgets, as clear does, every id but those listed.
  void retain(const std::vector<std::string>& ids);
  // The pixels decoded and not yet taken.
  size_t heldBytes() const;
  // Waits until no id asked for is queued or being decoded.
  void settle();

 private:
  enum class Stage { Queued, Running, Done, Failed };
  struct Job {
    std::string file;
    Stage stage = Stage::Queued;
    bool dropped = false;
    Decoded decoded;
  };

  void work();
  void start();

  const size_t _workers;
  const size_t _budget;
  mutable std::mutex _mutex;
  std::condition_variable _wake;  // workers: a job queued, or the end
  std::condition_variable _done;  // takers: a decode ended
  std::deque<std::shared_ptr<Job>> _queue;
  std::map<std::string, std::shared_ptr<Job>> _jobs;
  std::vector<std::thread> _threads;
  size_t _held = 0;
  bool _stopping = false;
};

}  // namespace vellum
