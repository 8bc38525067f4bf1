#include "vellum/text/DefaultFonts.h"

#include <array>
#include <set>

#include "vellum/text/Font.h"

namespace vellum::text {

namespace {

struct StandIn {
  std::string_view name;
  // Regular, bold, italic, bold italic.
  std::array<std::string_view, 4> files;
};

constexpr std::array<StandIn, 2> STAND_INS{{
    {DefaultFonts::PIXEL,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
    {DefaultFonts::SANS,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
      "DejaVuSans-BoldOblique.ttf"}},
}};

constexpr std::array<std::string_view, 4> STYLE_SUFFIXES{"", " Bold", " Italic", " Bold Italic"};

core::Ref<Font> load(std::string_view file, const std::string& name) {
  auto loaded = loom::text::Font::fromFile(std::string(DefaultFonts::FOLDER) + std::string(file));
  if (!loaded->src) return nullptr;
  auto font = Font::fromLoomFont(*loaded);
  font->name = name;
  return font;
}

}  // namespace

core::Ref<Font> DefaultFonts::standIn(const std::string& name) {
  static std::set<std::string> tried;
  for (const auto& s : STAND_INS) {
    if (s.name != name) continue;
    if (!tried.insert(name).second) return nullptr;
    auto regular = load(s.files[0], name);
    if (!regular) return nullptr;
    Font::registerFont(regular);
    for (size_t i = 1; i < s.files.size(); ++i)
      if (auto styled = load(s.files[i], name + std::string(STYLE_SUFFIXES[i])))
        Font::registerFont(styled);
    return regular;
  }
  return nullptr;
}

core::Ref<Font> DefaultFonts::fallback() {
  return Font::findFont(std::string(SANS));
}

}  // namespace vellum::text
