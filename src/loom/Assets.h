#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}

namespace loom {

class AssetLibrary;
namespace audio {
class AudioBuffer;
}
namespace text {
class Font;
}

// The registry of asset libraries by name. An id may name its library with a prefix ending in
// ":" ("default:assets/x.png"); without one it addresses the library registered as "default".
// A lookup by kind asks the library `exists` and then `isLocal` with the id and the kind's type
// ("BINARY" for bytes, "TEXT", "IMAGE", "FONT", "SOUND" for audio), and calls the getter only
// when both are true; otherwise it gives none. A path lookup asks `exists` with no type.
class Assets {
 public:
  Assets() = delete;

  // Before the program starts: registers the built-in library as "default" unless a library
  // has that name. The built-in library is made once per process, by the factory the program
  // installed (an empty library without one); after a reset the same one is registered again.
  static void initialize();
  static void setDefaultLibraryFactory(vellum::core::Callable<vellum::core::Ref<AssetLibrary>()> f);

  // Replaces any library of that name; the registry follows the library's onChange.
  static void registerLibrary(const std::string& name, const vellum::core::Ref<AssetLibrary>& lib);
  static void unregisterLibrary(const std::string& name);
  static vellum::core::Ref<AssetLibrary> getLibrary(const std::string& name);
  // Drops every library (tests, restarts).
  static void reset();

  static bool exists(const std::string& id, const std::string& type = std::string());
  static std::string getPath(const std::string& id);
  static std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  // The text, refused with the system's error naming the id when it holds more than
  // `maxBytes`: by the file's size before anything is read, where the library knows it.
  static std::optional<std::string> getText(const std::string& id, size_t maxBytes);
  static vellum::core::Ref<vellum::display::BitmapData> getImage(const std::string& id);
  // The serving library's imageFile for the id; empty when no library serves it an image.
  static std::string imageFile(const std::string& id);
  // The serving library's refusePicture for the id; false when none serves it an image.
  static bool refusePicture(const std::string& id, const std::string& why);
  static vellum::core::Ref<text::Font> getFont(const std::string& id);
  static vellum::core::Ref<audio::AudioBuffer> getAudioBuffer(const std::string& id);
  static std::vector<std::string> list(const std::string& type = std::string());

  // Splits "name:id" into the library and the id within it.
  static vellum::core::Ref<AssetLibrary> libraryFor(const std::string& id, std::string& symbol);

  // Called with no arguments when a registered library changed.
  static vellum::core::Callable<void()> changed;
};

}  // namespace loom
