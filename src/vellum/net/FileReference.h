#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vellum/events/EventDispatcher.h"
#include "vellum/net/FileFilter.h"

namespace vellum::net {

// A file the player picks in the operating system's dialog (loom::ui::FileDialog's chooser).
// `save` asks for a place and writes the data there through DurableFile; `browse` asks for a
// file to open, then `load` reads it into `data`. The answers "select", "cancel", "complete"
// and "ioError" (also for a desktop with no way to ask, with the reason) are dispatched from
// the event loop (`dispatchPending`, run at the start of every frame), never from inside the
// call, as URLLoader does.
class FileReference : public events::EventDispatcher {
  VELLUM_CLASS(FileReference)
 public:
  void init() {}

  // Opens the save dialog starting at the default name; a chosen path goes through
  // saveFileDialog_onSelect, a cancel queues "cancel" and writes nothing.
  virtual void save(const std::string& data, const std::string& defaultFileName = std::string());
  // With a chosen path: `name` becomes its last part, the data is written to it whole and
  // released, then "select" follows; a write that fails is "ioError" naming the path.
  virtual void saveFileDialog_onSelect(const std::string& path);
  // Opens the open dialog over the filters' patterns (none: every file); the chosen path sets
  // `name` and `nativePath`, then "select" follows, or "cancel". Returns true.
  virtual bool browse(const std::vector<core::Ref<FileFilter>>& typeFilter = {});
  // Reads the chosen file; "complete" with `data` set, or "ioError" for a file that is missing,
  // no regular file or larger than `maxBytes`.
  virtual void load();

  // The last part of the chosen path.
  std::string name;
  // The chosen path itself.
  std::string nativePath;
  // The loaded bytes.
  std::string data;
  size_t size = 0;
  size_t maxBytes = size_t{64} << 20;

  // The dialog's filter text for the filters ("evg,*.*"), in their order.
  static std::string dialogFilter(const std::vector<core::Ref<FileFilter>>& filters);
  // The last part of a path ("a/b.evg" is "b.evg").
  static std::string lastPart(const std::string& path);

  // Dispatches the answers given so far, oldest first; those queued by listeners wait for the
  // next call.
  static void dispatchPending();
  static size_t pendingCount();

 protected:
  void post(const char* type, std::string text = std::string(), bool loaded = false,
            std::string bytes = std::string());

 private:
  std::string _saveData;
};

}  // namespace vellum::net
