#pragma once

#include <cstddef>
#include <string>

#include "vellum/events/EventDispatcher.h"

namespace vellum::net {

class URLRequest;

// Loads the text of a local file. `load` only reads; "complete" (with `data` set) or "ioError"
// is dispatched later, from the event loop (`dispatchPending`, run at the start of every
// frame), never from inside `load`. Only plain paths and "file://" addresses of regular files
// are read; any other address, a missing file or one over MAX_BYTES gives "ioError".
class URLLoader : public events::EventDispatcher {
  VELLUM_CLASS(URLLoader)
 public:
  static constexpr size_t MAX_BYTES = size_t{64} << 20;

  void init(const core::Ref<URLRequest>& request = nullptr);
  virtual void load(const core::Ref<URLRequest>& request);

  std::string data;
  size_t bytesLoaded = 0;

  // Dispatches the results of the loads finished so far, oldest first. Loads started by the
  // listeners wait for the next call.
  static void dispatchPending();
  static size_t pendingCount();
};

}  // namespace vellum::net
