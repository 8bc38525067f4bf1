#include "loom/AssetLibrary.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace loom {

bool AssetLibrary::exists(const std::string&, const std::string&) {
  return false;
}

void AssetLibrary::checkId(const std::string&) const {}

std::optional<std::vector<uint8_t>> AssetLibrary::getBytes(const std::string&) {
  return std::nullopt;
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool AssetLibrary::isLocal(const std::string&, const std::string&) {
  return true;
}

std::vector<std::string> AssetLibrary::list(const std::string&) {
  return {};
}

void AssetLibrary::addChangeListener(const ChangeListener& listener) {
  if (std::find(_changeListeners.begin(), _changeListeners.end(), listener) ==
      _changeListeners.end())
    _changeListeners.push_back(listener);
}

void AssetLibrary::removeChangeListener(const ChangeListener& listener) {
  std::erase(_changeListeners, listener);
}

void AssetLibrary::dispatchChange() {
  // A listener may add or remove listeners; the call goes to those present at the start.
  std::vector<ChangeListener> listeners = _changeListeners;
  for (auto& listener : listeners) listener();
}

}  // namespace loom

VELLUM_DEFINE_CLASS(loom::AssetLibrary, "loom.AssetLibrary", vellum::core::Object) {
  c.method("exists", &loom::AssetLibrary::exists);
}
