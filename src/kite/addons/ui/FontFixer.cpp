/*
 * Maps internal font names to asset paths in one shared table: add fills it from font assets, fix
 * reads it, and both create it on demand, so either may come first, also after a reset.
 */
#include "kite/addons/ui/FontFixer.h"

#include "kite/KtG.h"
#include "vellum/Assets.h"
#include "vellum/text/Font.h"

namespace kite::addons::ui {

void FontFixer::init() {
  if (!name2File) name2File.emplace();
}

std::string FontFixer::fix(const std::string& text) {
  init();
  if (text.find(".ttf") == std::string::npos) {
    auto it = name2File->find(text);
    if (it != name2File->end()) return it->second;
  }
  return text;
}

std::string FontFixer::add(const std::string& file, const std::string& fontName) {
  init();
  if (!fontName.empty()) {
    // A given name keeps the file it has; a name read from the font takes the latest.
    auto it = name2File->find(fontName);
    if (it != name2File->end()) return it->second;
  }
  if (!vellum::Assets::exists(file, "FONT")) return file;
  auto font = vellum::Assets::getFont(file);
  if (!font || !font->fontName() || font->fontName()->empty()) return file;
  const std::string name = fontName.empty() ? *font->fontName() : fontName;
  (*name2File)[name] = file;
  return fix(file);
}

namespace {
const bool fontsReset = KtG::addStartReset(&FontFixer::reset);
}  // namespace

}  // namespace kite::addons::ui
