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
// bytes. Loading never raises: a missing or unreadable file leaves `src` null. A font that
// has its name before its file is read (a font class that knows both) reads the file when
// `src` is first asked for, so the many fonts a program registers cost nothing until drawn.
class Font : public vellum::core::Object {
  VELLUM_CLASS(Font)
 public:
  // Font files larger than this are not read (a bound on what a path from data can make us load).
  static constexpr uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

  Font() = default;
  // Replaces `name` only when one is given, then loads the file at `fontPath()` when one is
  // set (at the first `src` when the font has a name by then). Font classes that know their
  // file set `_fontPath` and `name` before calling this.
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
  // `src` is read from the file when first asked for; the font keeps no path, so it is found
  // by its name only.
  void deferFile(const std::string& file);

  // The family name that the font data's name table gives ("DejaVu Sans"); empty without data.
  std::string familyName() const;
  static std::string readFamilyName(const std::vector<uint8_t>& bytes);

  const std::optional<std::string>& fontPath() const { return _fontPath; }
  const std::string& fontPathWithoutDirectory() const { return _fontPathWithoutDirectory; }

  std::optional<std::string> name;
  // The glyph source; null when loading failed.
  const vellum::core::Ref<FontFace>& src() const {
    if (_pendingFile) readPendingFile();
    return _src;
  }
  void set_src(vellum::core::Ref<FontFace> face) {
    _pendingFile.reset();
    _style.reset();
    _src = std::move(face);
  }

  // The family name and style of the font's data (no family without data). A font whose file
  // is still unread reads it for them and lets the face go again, so a search over every
  // registered font keeps only the face it picks.
  using Style = FontFace::Style;
  const Style& style() const;

  // From the first call on, the files of fonts still unread (those deferred so far and those
  // deferred later) are read on a worker thread for their style, so a search over the
  // registered fonts reads none of them on the caller's thread: `style()` takes the worker's,
  // waiting while it reads that very file, and reads the file itself when the worker has not
  // come to it yet or the file changed since. A program calls it once its first frame is shown.
  static void readStylesAhead();
  // Whether the worker has read every file handed to it (for tests).
  static bool stylesAheadIdle();

 protected:
  std::optional<std::string> _fontPath;
  std::string _fontPathWithoutDirectory;

 private:
  void readPendingFile() const;

  mutable vellum::core::Ref<FontFace> _src;
  // The file (made absolute when it was set) that `src` reads first.
  mutable std::optional<std::string> _pendingFile;
  mutable std::optional<Style> _style;

  vellum::core::Dynamic reflectedName() const;
  void setReflectedName(const vellum::core::Dynamic& value);
  vellum::core::Dynamic reflectedFontPath() const;
  std::string reflectedFontPathWithoutDirectory() const { return _fontPathWithoutDirectory; }
};

}  // namespace loom::text
