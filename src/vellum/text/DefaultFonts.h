#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vellum/core/Ref.h"

namespace vellum::text {

class Font;

// The engine's two fonts, "Kite Pixel" and "Kite Sans", are DejaVu faces from Debian's
// fonts-dejavu-core: Sans Mono and Sans. Their regular faces are carried in the program, read
// into it when it is built, so the engine's own text never depends on the fonts installed
// where the game runs; the asset table registers them under the engine names. Their bold and
// slanted faces are read from the system's font folder when text first names the family, and
// a style whose file is missing is synthesised. This is the one place that knows these files.
class DefaultFonts {
 public:
  static constexpr std::string_view FOLDER = "/usr/share/fonts/truetype/dejavu/";
  static constexpr std::string_view PIXEL = "Kite Pixel";
  static constexpr std::string_view SANS = "Kite Sans";

  // The program's copy of an engine font's regular face (a TrueType file); empty for other
  // names.
  static std::span<const uint8_t> embeddedFace(std::string_view name);

  // For a name of an engine family ("Kite Sans", "Kite Sans Bold", "Kite Sans Italic",
  // "Kite Sans Bold Italic"): registers the family's styled faces under those names, once
  // per process. Other names do nothing.
  static void addStyledFaces(const std::string& name);

  // For an engine font name that no registered font carries (a program without the asset
  // table): registers the regular face from the program's copy under the name and returns
  // it. Null for other names; each name is tried once per process.
  static core::Ref<Font> standIn(const std::string& name);

  // The font drawn where a text's font has no glyph source; null when even that is missing.
  static core::Ref<Font> fallback();
};

}  // namespace vellum::text
