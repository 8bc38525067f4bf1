/*
 * Gets a path from a dialog, writes or reads the file there, and turns each outcome into a queued
 * answer. `save` and `browse` attach callbacks to a dialog; these callbacks and `load` call
 * `post`, which appends to one queue shared by all file references. The file work is done at once,
 * but listeners hear of it when `dispatchPending` empties the queue. `load` reads whatever path
 * `nativePath` holds at that moment.
 */
#include "vellum/net/FileReference.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "loom/ui/FileDialog.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"

namespace vellum::net {

namespace {

// One answer waiting for dispatch. The strong reference keeps its target alive until then, even
// when the caller has dropped it.
struct Pending {
  core::Ref<FileReference> target;
  std::string type;
  std::string text;
  // Tells a finished load from other answers, so an empty file still replaces `data` while a
  // "select" leaves it alone.
  bool loaded = false;
  std::string bytes;
};

// No lock guards the queue, so posting and dispatching belong on one thread.
std::vector<Pending>& queue() {
  static std::vector<Pending> q;
  return q;
}

// The file's bytes when it is a regular file of at most `cap` bytes.
bool readCapped(const std::string& path, size_t cap, std::string& out, std::string& why) {
  std::error_code ec;
  // System calls end a path at its first NUL, so such a text would name a different file than the
  // one given.
  if (path.empty() || path.find('\0') != std::string::npos) {
    why = "no file was chosen";
    return false;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = path + " is no file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // A file of exactly `cap` bytes is still accepted.
  if (ec || size > cap) {
    why = path + " is larger than " + std::to_string(cap) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  if (in) s << in.rdbuf();
  // The input stream is tested, not `s`: inserting an empty file's buffer sets the fail bit on
  // `s`, yet an empty file is a valid load.
  if (!in || in.bad()) {
    why = path + " cannot be read";
    return false;
  }
  out = s.str();
  // The file may have grown since its size was read.
  if (out.size() > cap) {
    why = path + " is larger than " + std::to_string(cap) + " bytes";
    return false;
  }
  return true;
}

}  // namespace

void FileReference::post(const char* type, std::string text, bool loaded, std::string bytes) {
  queue().push_back({self<FileReference>(), type, std::move(text), loaded, std::move(bytes)});
}

void FileReference::save(const std::string& bytes, const std::string& defaultFileName) {
  // Copied because the write happens only once a path is chosen; selection, cancel and failure
  // each release it.
  _saveData = bytes;
  auto dialog = core::make<loom::ui::FileDialog>();
  // The callbacks hold the reference weakly, so an open dialog does not keep it alive; an answer
  // that comes after it is gone is dropped.
  std::weak_ptr<FileReference> weak = self<FileReference>();
  dialog->onSelect.add([weak](const std::string& path) {
    if (auto me = weak.lock()) me->saveFileDialog_onSelect(path);
  });
  dialog->onCancel.add([weak] {
    if (auto me = weak.lock()) {
      me->_saveData.clear();
      me->post(events::Event::CANCEL);
    }
  });
  dialog->onFail.add([weak](const std::string& why) {
    if (auto me = weak.lock()) {
      me->_saveData.clear();
      me->post(events::IOErrorEvent::IO_ERROR, "no file can be chosen here: " + why);
    }
  });
  dialog->browse(loom::ui::FileDialogType::SAVE, std::string(), defaultFileName);
}

void FileReference::saveFileDialog_onSelect(const std::string& path) {
  // Name and path are set before the write, so they stay set when it fails; `size` changes only on
  // success.
  name = lastPart(path);
  nativePath = path;
  std::string bytes;
  // Empties the member before writing, so the data is released on the failing path too.
  bytes.swap(_saveData);
  try {
    core::DurableFile::write(path, bytes);
  } catch (const core::Error& e) {
    post(events::IOErrorEvent::IO_ERROR, e.message());
    return;
  }
  size = bytes.size();
  post(events::Event::SELECT);
}

bool FileReference::browse(const std::vector<core::Ref<FileFilter>>& typeFilter) {
  auto dialog = core::make<loom::ui::FileDialog>();
  std::weak_ptr<FileReference> weak = self<FileReference>();
  dialog->onSelect.add([weak](const std::string& path) {
    if (auto me = weak.lock()) {
      me->nativePath = path;
      me->name = lastPart(path);
      me->post(events::Event::SELECT);
    }
  });
  dialog->onCancel.add([weak] {
    if (auto me = weak.lock()) me->post(events::Event::CANCEL);
  });
  dialog->onFail.add([weak](const std::string& why) {
    if (auto me = weak.lock())
      me->post(events::IOErrorEvent::IO_ERROR, "no file can be chosen here: " + why);
  });
  return dialog->browse(loom::ui::FileDialogType::OPEN, dialogFilter(typeFilter));
}

// Reads at once but leaves `data` and `size` unchanged until the answer is dispatched. With no
// path chosen, the answer is "ioError".
void FileReference::load() {
  std::string bytes;
  std::string why;
  if (readCapped(nativePath, maxBytes, bytes, why))
    post(events::Event::COMPLETE, std::string(), true, std::move(bytes));
  else
    post(events::IOErrorEvent::IO_ERROR, why);
}

// Filters "*.jpg;*.png" and "*.evg" give "*.jpg,*.png,*.evg". Null filters are skipped, and
// without patterns the text is empty.
std::string FileReference::dialogFilter(const std::vector<core::Ref<FileFilter>>& filters) {
  std::string out;
  for (const auto& f : filters) {
    if (!f) continue;
    for (const auto& p : f->patterns()) out += (out.empty() ? "" : ",") + p;
  }
  return out;
}

std::string FileReference::lastPart(const std::string& path) {
  // Both separators count on every platform; a path ending in one gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FileReference::dispatchPending() {
  std::vector<Pending> batch;
  // Swapping first lets listeners post while the batch is walked: their answers go into the now
  // empty queue and cannot invalidate this loop.
  batch.swap(queue());
  for (auto& p : batch) {
    if (p.loaded) {
      // Filled in just before the event, so listeners of "complete" find the new bytes in place.
      p.target->data = std::move(p.bytes);
      p.target->size = p.target->data.size();
    }
    if (p.type == events::IOErrorEvent::IO_ERROR) {
      auto e = core::make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false,
                                                p.text, 2038);
      p.target->dispatchEvent(*e);
    } else {
      auto e = core::make<events::Event>(p.type);
      p.target->dispatchEvent(*e);
    }
  }
}

// Answers in a batch already being dispatched are no longer counted.
size_t FileReference::pendingCount() {
  return queue().size();
}

}  // namespace vellum::net

VELLUM_DEFINE_CLASS(vellum::net::FileReference, "vellum.net.FileReference",
                    vellum::events::EventDispatcher) {
  c.field("name", &vellum::net::FileReference::name)
      .field("data", &vellum::net::FileReference::data)
      .constructor();
}
