#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "loom/app/Event.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}
namespace loom::audio {
class AudioBuffer;
}
namespace loom::text {
class Font;
}

namespace loom {

// A library of assets by id. Two kinds of asset live in it: entries built into the program
// (an id, a type and bytes, or a path to the bytes) and files below the asset roots. A file id
// is a relative path that begins with "assets/"; it is looked up in each root in turn (the
// working directory's "assets" folder, then the source tree's), and only there: an id that is
// absolute, has a ".." segment or a NUL character is refused with the system's error, and a
// path that leaves its root through a link is not found.
//
// Types: "BINARY", "TEXT", "IMAGE", "FONT", "SOUND", "MUSIC"; an empty type asks for any.
// SOUND and MUSIC serve each other, BINARY serves any known id, and a BINARY asset also serves
// TEXT. A file's type follows its extension.
class AssetLibrary : public vellum::core::Object {
  VELLUM_CLASS(AssetLibrary)
 public:
  struct Entry {
    std::string type;
    std::vector<uint8_t> bytes;
    // When set, the bytes are read from this file at every request.
    std::string path;
  };

  void init();

  // Folders that file ids resolve in, each standing for "assets/"; searched in order.
  std::vector<std::string> roots;
  std::map<std::string, Entry> entries;

  // Raises the system's error for an id that could reach outside the asset folders.
  static void checkId(const std::string& id);
  // The type a file's extension gives.
  static std::string typeOfPath(const std::string& path);
  static bool typeServes(const std::string& assetType, const std::string& requested);
  // The folders file ids resolve in when a library has no roots of its own: the working
  // directory's "assets", then the source tree's.
  static std::vector<std::string> defaultRoots();
  // The file below one of the roots for an "assets/..." id, or empty when there is none;
  // raises the system's error for an id checkId refuses.
  static std::string resolveIn(const std::vector<std::string>& roots, const std::string& id);
  // The real path of the regular file `rel` names below the folder `root` (its real form
  // asked once, as the roots'), or empty when there is none or a link leads it outside.
  static std::string fileBelow(const std::string& root, const std::string& rel);
  // Roots' real forms are asked of the file system once; the registry forgets them whenever
  // a library is registered or changes, since a root may then stand somewhere else.
  static void forgetRealRoots();

  virtual bool exists(const std::string& id, const std::string& type = std::string());
  virtual bool isLocal(const std::string& id, const std::string& type = std::string());
  // The file behind the id; empty for none (and for entries whose bytes are in the program).
  virtual std::string getPath(const std::string& id);
  // The bytes, or none for an unknown or unreadable asset.
  virtual std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
  virtual std::optional<std::string> getText(const std::string& id);
  // The size of the asset's file (or of an entry's bytes) without reading it; none when the
  // library cannot tell before reading.
  virtual std::optional<uint64_t> getSize(const std::string& id);
  // The decoded picture (PNG or JPEG), or null when the id has no image that decodes.
  virtual vellum::core::Ref<vellum::display::BitmapData> getImage(const std::string& id);
  // The file getImage decodes for the id as it stands, when it decodes one file just as the
  // image codec would; empty otherwise (then a picture is not decoded ahead of its request).
  virtual std::string imageFile(const std::string& id);
  // Asked when the id's picture, as served, is too small for what the game cuts from it
  // (`why` says how): a library that can serve another in its place (the game's own, for a
  // mod's) answers that from then on, tells it and returns true. False here: the picture is
  // all the library has.
  virtual bool refusePicture(const std::string& id, const std::string& why);
  // The font loaded from the asset's file or bytes; null when the id has none.
  virtual vellum::core::Ref<loom::text::Font> getFont(const std::string& id);
  // The encoded sound; null when the id has no bytes.
  virtual vellum::core::Ref<loom::audio::AudioBuffer> getAudioBuffer(const std::string& id);
  // Ids of the entries (and of no files) that serve the type.
  virtual std::vector<std::string> list(const std::string& type = std::string());

  // Run when the library's contents changed.
  loom::app::Event<void()> onChange;

 protected:
  // The file below a root, or empty when there is none.
  std::string resolveFile(const std::string& id) const;
  // The asset's own type, or empty when the id is unknown.
  std::string typeOf(const std::string& id);
};

}  // namespace loom
