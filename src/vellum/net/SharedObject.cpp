#include "vellum/net/SharedObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "loom/system/System.h"
#include "vellum/core/DurableFile.h"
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

// The record kept in a file; raises Error saying why it cannot be read.
Ref<DynamicMap> readRecord(const std::string& file) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (ec || !fs::is_regular_file(status)) throw Error("not a file");
  const auto size = fs::file_size(file, ec);
  if (ec) throw Error("cannot be read");
  if (size > SharedObject::MAX_FILE_SIZE) throw Error("too large");
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("cannot be read");
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size) || in.peek() != EOF)
      throw Error("changed while it was read");
  }
  Dynamic record = core::JsonReader::parseDynamic(text, SharedObject::MAX_DEPTH + 1);
  if (record.kind() != Dynamic::Kind::Map) throw Error("not a record");
  return record.asMap();
}

bool readable(const std::string& file) {
  try {
    readRecord(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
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
  const fs::path file(_file);
  // What writes of this store that were killed left behind.
  core::DurableFile::sweepTemporaries(file.parent_path().string(), file.filename().string());
  std::error_code ec;
  if (!fs::exists(fs::status(_file, ec)) || ec) return;
  try {
    data = readRecord(_file);
  } catch (const std::exception&) {
    // The contents are not lost: the file stays until the store writes, and is then kept.
    _unreadable = true;
  }
}

std::string SharedObject::setAside() {
  _unreadable = false;
  // Another process may have found the file unreadable too and written a good one since:
  // only what is unreadable now is set aside.
  struct stat checked {};
  if (::lstat(_file.c_str(), &checked) != 0) return std::string();
  if (readable(_file)) return std::string();
  // An earlier unreadable copy is evidence too: keepAside never replaces one.
  std::string bad;
  try {
    bad = core::DurableFile::keepAside(_file);
  } catch (const Error& e) {
    // Another process set it aside (or replaced it) first: nothing of ours is left to keep.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(_file, ec))) return std::string();
    _unreadable = true;
    throw Error(e.message());
  }
  if (bad.empty()) return bad;
  // A good record put in place between the check and the move went along: it goes back.
  struct stat moved {};
  if (::lstat(bad.c_str(), &moved) == 0 &&
      (moved.st_dev != checked.st_dev || moved.st_ino != checked.st_ino) && readable(bad) &&
      core::DurableFile::renameNoReplace(bad, _file))
    return std::string();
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
    core::DurableFile::write(_file, text, beforeCommit);
  } catch (const Error& e) {
    if (keptAs.empty()) throw;
    throw Error(e.message() + " (the unreadable file was kept as " + keptAs + ")", e.errorID());
  }
  if (!keptAs.empty())
    core::Trace::trace("The store file " + _file + " could not be read; it was kept as " + keptAs +
                       " and a new one was written.");
  return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
  const std::string keptAs = _unreadable ? setAside() : std::string();
  if (!keptAs.empty())
    core::Trace::trace("The store file " + _file + " could not be read; it was kept as " + keptAs +
                       ".");
  else if (::unlink(_file.c_str()) != 0 && errno != ENOENT)
    throw Error("Cannot remove " + _file + ": " + errnoText());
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
