#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::system {

// The program's table of embedded resources: a resource name ("__ASSET__:bitmap_..." or
// "__ASSET__:file_...") to bytes. The engine's built-in pictures are drawn by code, so an
// entry holds the function that makes its bytes; they are made once, at the first request.
// Built-in sounds are made the same way, from samples made by code.
class KtResources {
 public:
  KtResources() = delete;

  using Producer = std::function<std::vector<uint8_t>()>;

  // Registers a resource; safe from static initialisers. A second entry of a name replaces it.
  static bool add(const std::string& name, Producer producer);
  static bool exists(const std::string& name);
  // The bytes, or null for an unknown name.
  static const std::vector<uint8_t>* get(const std::string& name);

  // Registers a built-in picture: its bytes are the drawn picture, encoded.
  static bool addPicture(const std::string& name,
                         std::function<vellum::core::Ref<vellum::display::BitmapData>()> draw);
  // A built-in picture as drawn (once), the pixels its bytes decode to, so its readers need
  // not encode and decode it; null for a name not registered by addPicture. Not to be written.
  static vellum::core::Ref<const vellum::display::BitmapData> picture(const std::string& name);
  // Registers a built-in sound: its bytes are the made samples (interleaved stereo at
  // 44100 Hz), encoded as Ogg Vorbis.
  static bool addSound(const std::string& name, std::function<std::vector<float>()> make);
  // Gives the target the named picture's size and pixels, decoded. Returns false and leaves
  // the target as it was when there is no such resource or it does not decode.
  static bool decodeInto(const std::string& name, vellum::display::BitmapData& target);

  // The reflected constructor of a built-in picture class: its (width, height, transparent,
  // fill colour) from the arguments given, the rest at their defaults.
  template <class Picture>
  static vellum::core::Ref<Picture> makePicture(const vellum::core::DynamicArray& args) {
    auto number = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    const bool transparent = args.size() > 2 ? args[2].as<bool>() : true;
    const uint32_t fill = args.size() > 3 ? args[3].as<uint32_t>() : 0xFFFFFFFFu;
    return vellum::core::make<Picture>(number(0), number(1), transparent, fill);
  }
};

}  // namespace kite::system
