#include "vellum/text/Font.h"

#include "loom/AssetLibrary.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/DefaultFonts.h"

namespace vellum::text {

VELLUM_DEFINE_CLASS(vellum::text::Font, "vellum.text.Font", loom::text::Font) {
  c.accessor("fontName", &Font::reflectedFontName, &Font::setReflectedFontName).constructor();
}

void Font::init(std::optional<std::string> name_) {
  loom::text::Font::init(std::move(name_));
}

std::vector<core::Ref<Font>>& Font::registeredFonts() {
  static std::vector<core::Ref<Font>> fonts;
  return fonts;
}

void Font::registerFont(const core::ClassInfo& cls) {
  core::Ref<core::Object> instance = cls.create();
  if (!instance) return;
  auto font = core::cast<Font>(instance);
  if (!font) throw core::Error("Font.registerFont: " + cls.name() + " is not a vellum.text.Font");
  registeredFonts().push_back(font);
}

void Font::registerFont(core::Ref<Font> font) {
  if (font) registeredFonts().push_back(std::move(font));
}

std::vector<core::Ref<Font>> Font::enumerateFonts(bool) {
  return registeredFonts();
}

core::Ref<Font> Font::findFont(const std::string& name_) {
  DefaultFonts::addStyledFaces(name_);
  for (const auto& font : registeredFonts()) {
    if (font->name && *font->name == name_) return font;
    if (font->fontPath() &&
        (*font->fontPath() == name_ || font->fontPathWithoutDirectory() == name_))
      return font;
  }
  if (auto standIn = DefaultFonts::standIn(name_)) return standIn;
  // Font names come from layouts and mods: as a file, the name is an asset id and is looked
  // up below the asset roots only.
  std::string file;
  try {
    file = loom::AssetLibrary::resolveIn(loom::AssetLibrary::defaultRoots(), name_);
  } catch (const core::Error&) {
    return nullptr;
  }
  if (file.empty()) return nullptr;
  // A name that loads nothing is not registered, so a mistyped font name cannot grow the
  // list on every layout.
  auto loaded = core::make<Font>();
  loaded->loadFile(name_, file);
  if (!loaded->src()) return nullptr;
  registeredFonts().push_back(loaded);
  return loaded;
}

void Font::truncateRegisteredFonts(size_t count) {
  auto& fonts = registeredFonts();
  if (count < fonts.size()) fonts.resize(count);
}

core::Ref<Font> Font::fromLoomFont(const loom::text::Font& other) {
  auto font = core::make<Font>();
  font->name = other.name;
  font->set_src(other.src());
  return font;
}

core::Ref<Font> Font::fromFile(const std::string& path) {
  auto font = core::make<Font>();
  font->loadFile(path);
  return font;
}

Font::StyledFace Font::styledFace(bool bold, bool italic) const {
  const core::Ref<loom::text::FontFace>& own = src();
  if (!own) return {};
  const bool wantBold = bold || own->bold();
  const bool wantItalic = italic || own->italic();
  core::Ref<loom::text::FontFace> best = own;
  if (own->bold() != wantBold || own->italic() != wantItalic) {
    // Never pick a face with a style that was not asked for; of the rest, the one that
    // leaves least to synthesise, the earliest registered on a tie.
    auto score = [&](bool isBold, bool isItalic) {
      return int(isBold && wantBold) + int(isItalic && wantItalic);
    };
    int bestScore = score(own->bold(), own->italic());
    // Judged by each font's style alone: only the face picked is loaded and kept.
    const Font* pick = nullptr;
    for (const auto& font : registeredFonts()) {
      const auto& style = font->style();
      if (style.family.empty() || style.family != own->familyName()) continue;
      if ((style.bold && !wantBold) || (style.italic && !wantItalic)) continue;
      int s = score(style.bold, style.italic);
      if (s > bestScore) pick = font.get(), bestScore = s;
    }
    if (pick && pick->src()) best = pick->src();
  }
  return {best, wantBold && !best->bold(), wantItalic && !best->italic()};
}

core::Dynamic Font::reflectedFontName() const {
  return name ? core::Dynamic(*name) : core::Dynamic();
}

void Font::setReflectedFontName(const core::Dynamic& value) {
  if (value.isNull())
    name.reset();
  else
    name = value.asString();
}

}  // namespace vellum::text
