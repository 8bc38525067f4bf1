#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "loom/text/FontFace.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace loom::text {

// A font of the windowing layer: a name and the glyph source loaded from a file or from
// bytes. Loading never raises: a missing or unreadable file leaves `src` null.
class Font : public vellum::core::Object {
  VELLUM_CLASS(Font)
 public:
  // Font files larger than this are not read (a bound on what a path from data can make us load).
  static constexpr uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

  Font() = default;
  // Replaces `name` only when one is given, then loads the file at `fontPath()` when one is
  // set. Font classes that know their file set `_fontPath` and `name` before calling this.
  void init(std::optional<std::string> name = std::nullopt);

  static vellum::core::Ref<Font> fromFile(const std::string& path);
  // A null name takes the family name from the data.
  static vellum::core::Ref<Font> fromBytes(std::vector<uint8_t> bytes,
                                           std::optional<std::string> name = std::nullopt);

  // Sets the path and its file-name part, then reads the file into `src`; the family name
  // becomes `name` only when the font loaded and has no name yet.
  void loadFile(const std::string& path);
  // The same, with the font known by `path` but read from `file` (a path resolved elsewhere).
  void loadFile(const std::string& path, const std::string& file);
  // The data becomes `src`; a font without a name takes the family name from it.
  void loadBytes(std::vector<uint8_t> bytes);

  // The family name that the font data's name table gives ("DejaVu Sans"); empty without data.
  std::string familyName() const;
  static std::string readFamilyName(const std::vector<uint8_t>& bytes);

  const std::optional<std::string>& fontPath() const { return _fontPath; }
  const std::string& fontPathWithoutDirectory() const { return _fontPathWithoutDirectory; }

  std::optional<std::string> name;
  // The glyph source; null when loading failed.
  vellum::core::Ref<FontFace> src;

 protected:
  std::optional<std::string> _fontPath;
  std::string _fontPathWithoutDirectory;

 private:
  vellum::core::Dynamic reflectedName() const;
  void setReflectedName(const vellum::core::Dynamic& value);
  vellum::core::Dynamic reflectedFontPath() const;
  std::string reflectedFontPathWithoutDirectory() const { return _fontPathWithoutDirectory; }
};

}  // namespace loom::text
