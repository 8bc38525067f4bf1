#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/net/SharedObjectFlushStatus.h"

namespace vellum::net {

// A named record of values kept between runs: one JSON file per name, "<name>.sol", in the
// storage folder (or a folder of it named by the local path). Within a run the same name
// gives the same object; every object asked for is flushed when the application quits.
//
// Writing is atomic (`core::DurableFile`), so a crash during a write leaves the previous
// contents readable; what killed writes left behind is swept when the store is opened. A file
// that cannot be read gives an empty record and is kept as "<file>.bad-<date>"
// (`core::DurableFile::keepAside`) when the store next writes, if it is unreadable still.
class SharedObject : public core::Object {
  VELLUM_CLASS(SharedObject)
 public:
  // Files larger than this are not read: the store holds settings, not bulk data.
  static constexpr uintmax_t MAX_FILE_SIZE = 64u << 20;
  // Records nested deeper than this are neither read nor written (a record that contains
  // itself would otherwise never end).
  static constexpr int32_t MAX_DEPTH = 256;

  // The record; clear replaces it with a new one.
  core::Ref<core::DynamicMap> data;

  // The store of the name. Names and local paths are plain file names: empty names, "/",
  // "\\", "..", NUL characters and absolute roots raise the system's error (id 2134), as does
  // a storage folder that cannot be found. A null local path is the empty one.
  static core::Ref<SharedObject> getLocal(
      const std::string& name, const std::optional<std::string>& localPath = std::nullopt,
      bool secure = false);

  // Writes the record. FLUSHED when it is on disk, or when it is empty and there is no file
  // to bring up to date. A write that fails raises the system's error naming the file; the
  // previous file is then unchanged.
  virtual SharedObjectFlushStatus flush(int32_t minDiskSpace = 0);
  // Removes the stored file and gives the object a new, empty record. An unreadable file is
  // kept aside as "<file>.bad-<date>" instead of being removed.
  virtual void clear();

  // The file the record is kept in.
  const std::string& get_file() const { return _file; }

  // The folder of the stores; empty (the default) means the application's storage folder.
  // Read when a name is first asked for.
  static void set_storageDirectory(const std::string& folder);
  static std::string get_storageDirectory();

  // Flushes every store asked for during the run; a store that fails is reported through
  // the trace output and the others are still written. Run when the application quits.
  static void flushAll();
  // Forgets every store without writing, as a new run would start.
  static void resetRegistry();

  // Called after the temporary file is complete and before it replaces the file, with the
  // temporary file's path; lets tests stand in for a crash at the worst moment.
  static core::Callable<void(const std::string&)> beforeCommit;

 private:
  void load();
  // Keeps the unreadable file aside (`core::DurableFile::keepAside`); returns the copy.
  std::string setAside();

  std::string _file;
  // The file on disk could not be read; it must not be overwritten before it is kept aside.
  bool _unreadable = false;
};

}  // namespace vellum::net
