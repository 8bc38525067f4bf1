#include "loom/Assets.h"

#include <algorithm>
#include <map>

#include "loom/AssetLibrary.h"
#include "loom/FolderAssetLibrary.h"

namespace loom {

using vellum::core::Callable;
using vellum::core::Ref;

namespace {

struct Registry {
  std::map<std::string, Ref<AssetLibrary>> libraries;
  std::vector<Callable<void()>> listeners;
};

Registry& registry() {
  static Registry r;
  return r;
}

void notifyChange() {
  std::vector<Callable<void()>> listeners = registry().listeners;
  for (auto& listener : listeners) listener();
}

// The registry's one listener on every library it holds.
const Callable<void()>& libraryListener() {
  static const Callable<void()> listener(&notifyChange);
  return listener;
}

}  // namespace

void Assets::registerLibrary(const std::string& name, const Ref<AssetLibrary>& library) {
  auto& libraries = registry().libraries;
  auto it = libraries.find(name);
  if (it != libraries.end()) {
    if (it->second) it->second->removeChangeListener(libraryListener());
    libraries.erase(it);
  }
  if (!library) return;
  libraries[name] = library;
  library->addChangeListener(libraryListener());
}

Ref<AssetLibrary> Assets::getLibrary(const std::string& name) {
  auto& libraries = registry().libraries;
  auto it = libraries.find(name);
  if (it != libraries.end()) return it->second;
  if (name != "default") return nullptr;
  auto folder = vellum::core::make<FolderAssetLibrary>(".");
  registerLibrary("default", folder);
  return folder;
}

Ref<AssetLibrary> Assets::libraryOf(const std::string& id, std::string& symbol) {
  size_t colon = id.find(':');
  if (colon != std::string::npos && colon > 0) {
    auto& libraries = registry().libraries;
    auto it = libraries.find(id.substr(0, colon));
    if (it != libraries.end()) {
      symbol = id.substr(colon + 1);
      return it->second;
    }
  }
  symbol = id;
  return getLibrary("default");
}

bool Assets::exists(const std::string& id, const std::string& type) {
  std::string symbol;
  auto library = libraryOf(id, symbol);
  return library && library->exists(symbol, type);
}

void Assets::checkId(const std::string& id) {
  std::string symbol;
  if (auto library = libraryOf(id, symbol)) library->checkId(symbol);
}

std::optional<std::vector<uint8_t>> Assets::getBytes(const std::string& id) {
  std::string symbol;
  auto library = libraryOf(id, symbol);
  if (!library) return std::nullopt;
  return library->getBytes(symbol);
}

std::optional<std::string> Assets::getText(const std::string& id) {
  std::string symbol;
  auto library = libraryOf(id, symbol);
  if (!library) return std::nullopt;
  return library->getText(symbol);
}

std::vector<std::string> Assets::list(const std::string& type) {
  auto library = getLibrary("default");
  return library ? library->list(type) : std::vector<std::string>{};
}

void Assets::addChangeListener(const Callable<void()>& listener) {
  auto& listeners = registry().listeners;
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void Assets::removeChangeListener(const Callable<void()>& listener) {
  std::erase(registry().listeners, listener);
}

}  // namespace loom
