#pragma once

#include <map>
#include <optional>
#include <string>

namespace kite::addons::ui {

// Which font file carries which internal font name: the text field reports a font only by
// its internal name, so U::font registers every font file it builds a path for, and fix turns
// such a name back into the file's asset path. Process-wide.
class FontFixer {
 public:
  FontFixer() = delete;

  // Internal font name to asset path; absent until first use, only ever added to.
  static inline std::optional<std::map<std::string, std::string>> name2File;

  static void init();
  // The registered path for a name; a text that contains ".ttf" is never looked up.
  static std::string fix(const std::string& text);
  // Registers the font file under its name (the loaded font's own name when none is given)
  // and returns the path fix gives for it; a file that is no font registers nothing.
  static std::string add(const std::string& file, const std::string& fontName = std::string());
  // Forgets every registration (tests).
  static void reset() { name2File.reset(); }
};

}  // namespace kite::addons::ui
