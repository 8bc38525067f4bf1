#pragma once

#include <string>
#include <string_view>

#include "vellum/core/Ref.h"

namespace vellum::text {

class Font;

// Stand-ins for the engine's two fonts, "Kite Pixel" and "Kite Sans", until the program
// carries font files of its own: DejaVu faces from the system's fonts-dejavu-core package.
// This is the one place that knows them; the engine's own font assets replace it.
class DefaultFonts {
 public:
  static constexpr std::string_view FOLDER = "/usr/share/fonts/truetype/dejavu/";
  static constexpr std::string_view PIXEL = "Kite Pixel";
  static constexpr std::string_view SANS = "Kite Sans";

  // For an engine font name: loads its four faces and registers them as "<name>",
  // "<name> Bold", "<name> Italic" and "<name> Bold Italic", read from bytes so that, like
  // the engine's own fonts, they are found by name only; returns the regular one. Null for
  // other names and when the files are missing. Each name is tried once per process.
  static core::Ref<Font> standIn(const std::string& name);

  // The font drawn where a text's font has no glyph source; null when even that is missing.
  static core::Ref<Font> fallback();
};

}  // namespace vellum::text
