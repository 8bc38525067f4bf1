#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Callable.h"

namespace vellum::core {

// The one way a file is replaced whole: the bytes go to a temporary file of the write's own
// beside it ("<name>.tmp-XXXXXX"), are forced to disk, renamed over the file, and the folder
// is forced to disk. A process killed at any moment leaves the old file or the new one.
//
// A temporary file or working folder is held (an advisory lock) for as long as its process
// works in it, so a sweep by another process passes over a write in progress and removes only
// what a dead process left behind.
class DurableFile {
 public:
  DurableFile() = delete;

  // Replaces `path` with `bytes`. The new file keeps the old one's permissions (0644 for a new
  // one). `beforeCommit` is called with the temporary file's path once it is complete, just
  // before the rename (tests stand in for a crash there). The first write into a folder in a
  // run sweeps the folder's stale temporary files. A failure raises Error("Cannot write
  // <path>: <why>") and leaves the old file as it was, with no temporary file.
  static void write(const std::string& path, std::string_view bytes,
                    const Callable<void(const std::string&)>& beforeCommit = {});

  // Moves `from` to `to` unless something is at `to`; false when something is. Other
  // failures raise Error with the system's reason. The move is forced to disk.
  static bool renameNoReplace(const std::string& from, const std::string& to);

  // Keeps a file that could not be read beside its place: moves `path` to
  // "<path>.bad-<YYYYMMDD-HHMMSS>" (UTC; "-2", "-3", ... after it when that name is taken, never
  // over an earlier copy), forced to disk, then removes the oldest copies past `keep`. Returns
  // the copy's path, "" when nothing is at `path`. A move that fails raises Error naming both
  // paths, the file then still in its place: it must not be written over.
  static std::string keepAside(const std::string& path, int keep = MAX_KEPT_ASIDE);
  // The unreadable copies of `path` kept by keepAside, oldest first.
  static std::vector<std::string> keptAside(const std::string& path);
  static constexpr int MAX_KEPT_ASIDE = 5;

  // Forces a folder's entries (a rename in it) to disk; a folder that cannot be synced is
  // passed over.
  static void syncFolder(const std::string& folder);

  // Removes the stale temporary files that writes of `name` in `folder` left (of any name when
  // `name` is empty); the ones of live writes stay. Returns how many went.
  static int sweepTemporaries(const std::string& folder, const std::string& name = {});

  // A working folder "<parent>/<prefix>XXXXXX" of this process's own, held while the object
  // lives; `path()` is empty when none could be made (errno tells why).
  class WorkFolder {
   public:
    WorkFolder(const std::string& parent, const std::string& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return _path; }

   private:
    std::string _path;
    int _fd = -1;
  };

  // Removes the folders "<parent>/<prefix>..." that no live process holds, with everything
  // in them (links are removed, never followed). Returns how many went.
  static int sweepWorkFolders(const std::string& parent, const std::string& prefix);
};

}  // namespace vellum::core
