#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Callable.h"

namespace vellum::core {

// Durable writes done off the frame: a frame hands a finished document to a write that runs on
// the writer's own thread (through DurableFile, so a kill at any moment still leaves the old
// file or the new one whole). Writes run one at a time in the order they were queued, so a later
// document is never overtaken by an earlier one. Whoever reads such a file back, or writes it
// by another way, waits for its queued writes first (`waitFor`).
class BackgroundWriter {
 public:
  BackgroundWriter() = delete;

  // The write of the file `key`: true when it was written.
  using Job = Callable<bool()>;
  // Queues the job; returns its ticket.
  static uint64_t put(const std::string& key, Job job);
  // Waits until every write queued so far is done (on the writer's thread: at once).
  static void flush();
  // Waits until no write of `key` is queued or under way. Called on the writer's thread it
  // returns at once (a job may write through the same helpers).
  static void waitFor(const std::string& key);
  // Whether a write of `key` is queued or under way.
  static bool pending(const std::string& key);
  // The result of the ticket's write once it is done (true: written), taken once; nullopt
  // while it is queued or under way, or when the ticket is unknown or was taken. The results
  // of the last RESULTS_KEPT writes are kept.
  static std::optional<bool> result(uint64_t ticket);
  static constexpr size_t RESULTS_KEPT = 64;

  // For a program that ends without `Application::quit`: its queued writes land when the guard
  // goes, before main returns and the statics they use are destroyed.
  struct FlushAtEnd {
    FlushAtEnd() = default;
    FlushAtEnd(const FlushAtEnd&) = delete;
    FlushAtEnd& operator=(const FlushAtEnd&) = delete;
    ~FlushAtEnd() { flush(); }
  };
};

}  // namespace vellum::core
