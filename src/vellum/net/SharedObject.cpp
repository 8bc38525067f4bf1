#include "vellum/net/SharedObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "loom/system/System.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"

namespace vellum::net {

using core::Dynamic;
using core::DynamicArray;
using core::DynamicMap;
using core::Error;
using core::Ref;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

core::Callable<void(const std::string&)> SharedObject::beforeCommit;

namespace {

constexpr int CANNOT_CREATE = 2134;

std::string& storageFolder() {
  static std::string folder;
  return folder;
}

// By file, so two storage folders (tests) never share an object.
std::map<std::string, Ref<SharedObject>>& registry() {
  static std::map<std::string, Ref<SharedObject>> stores;
  return stores;
}

// A name becomes one file name in one folder: nothing in it may climb out or point elsewhere.
void checkName(const std::string& text, const char* what, bool mayBeEmpty) {
  const char* fault = nullptr;
  if (text.empty()) {
    if (!mayBeEmpty) fault = "is empty";
  } else if (text.find('\0') != std::string::npos) {
    fault = "contains a NUL character";
  } else if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos) {
    fault = "contains a path separator";
  } else if (text.find("..") != std::string::npos) {
    fault = "contains \"..\"";
  } else if (text == "." || fs::path(text).has_root_path()) {
    fault = "names no plain file";
  }
  if (fault)
    throw Error(std::string("Cannot create SharedObject: the ") + what + " " + fault + ".",
                CANNOT_CREATE);
}

std::string errnoText() {
  return std::strerror(errno);
}

// The keys of a record are unique already; the ordered object's own insertion would look
// each one up in a list, which is quadratic in the size of the record.
void addMember(Json& object, const std::string& key, Json value) {
  static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>())
      .emplace_back(key, std::move(value));
}

Json toJson(const Dynamic& v, const std::string& key, int32_t depth) {
  if (depth > SharedObject::MAX_DEPTH)
    throw Error("the value under \"" + key + "\" is nested too deeply or contains itself");
  switch (v.kind()) {
    case Dynamic::Kind::Null:
      return nullptr;
    case Dynamic::Kind::Bool:
      return v.asBool();
    case Dynamic::Kind::Int:
      return v.asInt();
    case Dynamic::Kind::Float:
      return v.asFloat();
    case Dynamic::Kind::String:
      return v.asString();
    case Dynamic::Kind::Array: {
      Json out = Json::array();
      for (const auto& e : *v.asArray()) out.push_back(toJson(e, key, depth + 1));
      return out;
    }
    case Dynamic::Kind::Map: {
      Json out = Json::object();
      for (const auto& [k, e] : v.asMap()->entries()) addMember(out, k, toJson(e, k, depth + 1));
      return out;
    }
    case Dynamic::Kind::Object:
      break;
  }
  // Objects would come back as records of another kind; refusing keeps the file honest.
  throw Error("the value under \"" + key + "\" is an object of class " +
              v.asObject()->getClass().name() + ", which cannot be stored");
}

// Writes the whole text into the open file, forces it to disk and closes it.
void writeAll(int fd, const std::string& path, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = errnoText();
      ::close(fd);
      throw Error("Cannot write " + path + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    std::string why = errnoText();
    ::close(fd);
    throw Error("Cannot write " + path + ": " + why);
  }
  if (::close(fd) != 0) throw Error("Cannot write " + path + ": " + errnoText());
}

// Writes the whole text to a temporary file of its own next to `file` (another process may be
// writing the same store at the same time) and forces it to disk; returns its path.
std::string writeTemporary(const std::string& file, const std::string& text) {
  std::string path = file + ".XXXXXX.tmp";
  int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) throw Error("Cannot write " + file + ": " + errnoText());
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd, 0644);
  try {
    writeAll(fd, path, text);
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  return path;
}

// Moves `from` to `to` unless `to` exists; false when it does.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) throw Error(errnoText());
  // A file system without the flag: a hard link also refuses an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw Error(errnoText());
  }
  ::unlink(from.c_str());
  return true;
}

// Makes a rename in the folder durable; where the folder cannot be synced the rename stands
// all the same.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Ref<SharedObject> SharedObject::getLocal(const std::string& name,
                                         const std::optional<std::string>& localPath,
                                         bool /*secure*/) {
  checkName(name, "name", false);
  const std::string path = localPath.value_or(std::string());
  checkName(path, "local path", true);
  std::string folder = get_storageDirectory();
  if (!path.empty()) folder += "/" + path;
  std::string file = folder + "/" + name + ".sol";

  auto& stores = registry();
  if (auto it = stores.find(file); it != stores.end()) return it->second;
  auto store = core::make<SharedObject>();
  store->_file = std::move(file);
  store->load();
  stores.emplace(store->_file, store);
  return store;
}

void SharedObject::load() {
  data = Dynamic::map();
  _unreadable = false;
  std::error_code ec;
  auto status = fs::status(_file, ec);
  if (ec || !fs::exists(status)) return;
  try {
    if (!fs::is_regular_file(status)) throw Error("not a file");
    if (fs::file_size(_file) > MAX_FILE_SIZE) throw Error("too large");
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw Error("cannot be read");
    Json j = core::JsonReader::parse(text.str(), MAX_DEPTH + 1);
    if (!j.is_object()) throw Error("not a record");
    data = core::JsonReader::toDynamic(j).asMap();
  } catch (const std::exception&) {
    // The contents are not lost: the file stays until the store writes, and is then kept.
    data = Dynamic::map();
    _unreadable = true;
  }
}

std::string SharedObject::setAside() {
  // An earlier unreadable copy is evidence too: never replace it.
  std::string bad = _file + ".bad";
  try {
    for (int n = 2; !renameNoReplace(_file, bad); ++n) {
      if (n > MAX_BAD_COPIES)
        throw Error("there are " + std::to_string(MAX_BAD_COPIES) + " already");
      bad = _file + ".bad" + std::to_string(n);
    }
  } catch (const Error& e) {
    std::error_code ec;
    if (!fs::exists(_file, ec)) {
      // Another process set it aside (or replaced it) first: nothing of ours is left to keep.
      _unreadable = false;
      return std::string();
    }
    throw Error("Cannot keep the unreadable store file " + _file + " as " + bad + ": " +
                e.message());
  }
  _unreadable = false;
  return bad;
}

SharedObjectFlushStatus SharedObject::flush(int32_t /*minDiskSpace*/) {
  std::error_code ec;
  const bool onDisk = fs::exists(_file, ec);
  if (data->size() == 0 && (!onDisk || _unreadable)) return SharedObjectFlushStatus::FLUSHED;

  Json record = Json::object();
  for (const auto& [k, v] : data->entries()) addMember(record, k, toJson(v, k, 1));
  // Text that is not UTF-8 is written with replacement characters rather than losing the
  // whole record.
  std::string text = record.dump(1, '\t', false, Json::error_handler_t::replace);
  text += '\n';

  const fs::path folder = fs::path(_file).parent_path();
  fs::create_directories(folder, ec);
  if (ec) throw Error("Cannot write " + _file + ": " + ec.message());
  std::string keptAs;
  if (_unreadable && onDisk) keptAs = setAside();

  try {
    const std::string temp = writeTemporary(_file, text);
    try {
      if (beforeCommit) beforeCommit(temp);
      if (std::rename(temp.c_str(), _file.c_str()) != 0)
        throw Error("Cannot write " + _file + ": " + errnoText());
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  } catch (const Error& e) {
    if (keptAs.empty()) throw;
    throw Error(e.message() + " (the unreadable file was kept as " + keptAs + ")", e.errorID());
  }
  syncFolder(folder.string());
  if (!keptAs.empty())
    core::Trace::trace("The store file " + _file + " could not be read; it was kept as " + keptAs +
                       " and a new one was written.");
  return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
  if (_unreadable) {
    std::error_code ec;
    if (fs::exists(_file, ec)) {
      const std::string keptAs = setAside();
      if (!keptAs.empty())
        core::Trace::trace("The store file " + _file + " could not be read; it was kept as " +
                           keptAs + ".");
    }
  } else if (::unlink(_file.c_str()) != 0 && errno != ENOENT) {
    throw Error("Cannot remove " + _file + ": " + errnoText());
  }
  _unreadable = false;
  data = Dynamic::map();
}

void SharedObject::set_storageDirectory(const std::string& folder) {
  storageFolder() = folder;
}

std::string SharedObject::get_storageDirectory() {
  if (!storageFolder().empty()) return storageFolder();
  return loom::system::System::get_applicationStorageDirectory();
}

void SharedObject::flushAll() {
  for (const auto& [file, store] : registry()) {
    try {
      store->flush();
    } catch (const Error& e) {
      core::Trace::trace("The store " + file + " was not written: " + e.message());
    }
  }
}

void SharedObject::resetRegistry() {
  registry().clear();
}

}  // namespace vellum::net

VELLUM_DEFINE_CLASS(vellum::net::SharedObject, "vellum.net.SharedObject", vellum::core::Object) {
  c.method("flush", &vellum::net::SharedObject::flush)
      .method("clear", &vellum::net::SharedObject::clear);
}
