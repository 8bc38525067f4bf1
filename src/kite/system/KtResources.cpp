#include "kite/system/KtResources.h"

#include <map>
#include <optional>

namespace kite::system {

namespace {

struct Entry {
  KtResources::Producer producer;
  std::optional<std::vector<uint8_t>> bytes;
};

// A function-local table, so registrations from any static initialiser find it built.
std::map<std::string, Entry>& table() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

bool KtResources::add(const std::string& name, Producer producer) {
  table()[name] = Entry{std::move(producer), std::nullopt};
  return true;
}

bool KtResources::exists(const std::string& name) {
  return table().count(name) != 0;
}

const std::vector<uint8_t>* KtResources::get(const std::string& name) {
  auto it = table().find(name);
  if (it == table().end()) return nullptr;
  Entry& e = it->second;
  if (!e.bytes) e.bytes = e.producer ? e.producer() : std::vector<uint8_t>{};
  return &*e.bytes;
}

}  // namespace kite::system
