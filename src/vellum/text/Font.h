#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loom/text/Font.h"
#include "vellum/text/FontStyle.h"
#include "vellum/text/FontType.h"

namespace vellum::core {
class ClassInfo;
}

namespace vellum::text {

// A font of the display list. Text finds its glyphs through the process-wide list of
// registered fonts (findFont).
class Font : public loom::text::Font {
  VELLUM_CLASS(Font)
 public:
  // Which face draws a font in a style, and what FreeType must add to it.
  struct StyledFace {
    core::Ref<loom::text::FontFace> face;  // null when the font has no glyph source
    bool synthBold = false;
    bool synthItalic = false;
  };

  Font() = default;
  void init(std::optional<std::string> name = std::nullopt);

  const std::optional<std::string>& fontName() const { return name; }
  void set_fontName(std::optional<std::string> value) { name = std::move(value); }

  // Unset unless a font sets them.
  std::optional<FontStyle> fontStyle;
  std::optional<FontType> fontType;

  // Makes an instance of the class with no arguments. A display-list font is appended to
  // the registered fonts; a class that makes no instance is ignored; another type raises
  // the system's error.
  static void registerFont(const core::ClassInfo& cls);
  static void registerFont(core::Ref<Font> font);
  // The registered fonts in registration order. Device fonts are not listed separately.
  static std::vector<core::Ref<Font>> enumerateFonts(bool enumerateDeviceFonts = false);

  // The first registered font whose name equals `name`, or whose path or path without
  // folder does (exact bytes). Otherwise an engine font's stand-in (DefaultFonts), or the
  // asset file `name` names below the asset roots ("assets/..."), loaded and registered; null
  // when none of these yields glyphs, and for a name that is absolute or has a ".." segment
  // or a NUL character.
  static core::Ref<Font> findFont(const std::string& name);
  // Drops the fonts registered after the first `count` (tests that build a font table of
  // their own put the list back with it).
  static void truncateRegisteredFonts(size_t count);

  // Copies `name` and `src`, not the path.
  static core::Ref<Font> fromLoomFont(const loom::text::Font& font);
  // Loads a font file; src is null when it cannot be read.
  static core::Ref<Font> fromFile(const std::string& path);

  // The face for a style. A font whose own face lacks the style uses the registered face
  // of the same family that has it (the bold file of the family, say); a style no face
  // of the family has is synthesised by FreeType.
  StyledFace styledFace(bool bold, bool italic) const;

 private:
  static std::vector<core::Ref<Font>>& registeredFonts();
  core::Dynamic reflectedFontName() const;
  void setReflectedFontName(const core::Dynamic& value);
};

}  // namespace vellum::text
