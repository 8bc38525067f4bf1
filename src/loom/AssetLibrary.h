#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace loom {

// A source of assets by id. Types: "" (any), "BINARY" (any), "TEXT", "IMAGE", "FONT",
// "SOUND" and "MUSIC" (the same). A library tells its change listeners when its assets
// change, so caches above it can forget what they hold.
class AssetLibrary : public vellum::core::Object {
  VELLUM_CLASS(AssetLibrary)

 public:
  using ChangeListener = vellum::core::Callable<void()>;

  virtual bool exists(const std::string& id, const std::string& type = std::string());
  // Raises the system error for an id the library refuses to look up (one that could lead
  // outside its assets); nothing for any other id.
  virtual void checkId(const std::string& id) const;
  // The asset's bytes, or none when there is no such asset.
  virtual std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  // The bytes read as UTF-8 text.
  virtual std::optional<std::string> getText(const std::string& id);
  // Whether the asset is at hand without loading; every asset here is.
  virtual bool isLocal(const std::string& id, const std::string& type = std::string());
  // The ids of the assets of a type, sorted.
  virtual std::vector<std::string> list(const std::string& type = std::string());

  void addChangeListener(const ChangeListener& listener);
  void removeChangeListener(const ChangeListener& listener);
  // Tells every change listener, in the order they were added.
  void dispatchChange();

 private:
  std::vector<ChangeListener> _changeListeners;
};

}  // namespace loom
