#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Ref.h"

namespace loom {

class AssetLibrary;

// The registry of asset libraries by name. An id may start with a registered library's name
// and ":"; any other id goes to the library named "default", which, until one is
// registered, is the folder "assets" below the working directory. When a registered library
// changes, the registry tells its own change listeners.
class Assets {
 public:
  Assets() = delete;

  // Registers (or with none, removes) a library; one it replaces is no longer listened to.
  static void registerLibrary(const std::string& name,
                              const vellum::core::Ref<AssetLibrary>& library);
  // None when no library has the name; "default" is always there.
  static vellum::core::Ref<AssetLibrary> getLibrary(const std::string& name);

  static bool exists(const std::string& id, const std::string& type = std::string());
  // Raises the system error when the id's library refuses the id.
  static void checkId(const std::string& id);
  static std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  // The ids of the default library's assets of a type.
  static std::vector<std::string> list(const std::string& type = std::string());

  static void addChangeListener(const vellum::core::Callable<void()>& listener);
  static void removeChangeListener(const vellum::core::Callable<void()>& listener);

 private:
  // The library of an id and the id within it.
  static vellum::core::Ref<AssetLibrary> libraryOf(const std::string& id, std::string& symbol);
};

}  // namespace loom
