#include "vellum/text/DefaultFonts.h"

#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include "vellum/text/Font.h"

#ifndef EV_DEJAVU_DIR
#define EV_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif

// The two regular faces, copied into the program's read-only data when it is built.
asm(R"(
  .pushsection .rodata.ev_engine_fonts, "a"
  .balign 16
  .globl ev_engine_pixel_begin
  .hidden ev_engine_pixel_begin
ev_engine_pixel_begin:
  .incbin ")" EV_DEJAVU_DIR R"(/DejaVuSansMono.ttf"
  .globl ev_engine_pixel_end
  .hidden ev_engine_pixel_end
ev_engine_pixel_end:
  .balign 16
  .globl ev_engine_sans_begin
  .hidden ev_engine_sans_begin
ev_engine_sans_begin:
  .incbin ")" EV_DEJAVU_DIR R"(/DejaVuSans.ttf"
  .globl ev_engine_sans_end
  .hidden ev_engine_sans_end
ev_engine_sans_end:
  .popsection
)");

extern "C" {
extern const uint8_t ev_engine_pixel_begin[];
extern const uint8_t ev_engine_pixel_end[];
extern const uint8_t ev_engine_sans_begin[];
extern const uint8_t ev_engine_sans_end[];
}

namespace vellum::text {

namespace {

struct Family {
  std::string_view name;
  // Bold, italic, bold italic.
  std::array<std::string_view, 3> styledFiles;
};

constexpr std::array<Family, 2> FAMILIES{{
    {DefaultFonts::PIXEL,
     {"DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {DefaultFonts::SANS,
     {"DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
}};

constexpr std::array<std::string_view, 3> STYLE_SUFFIXES{" Bold", " Italic", " Bold Italic"};

// Like the engine's own fonts, they carry no path and are found by name only. The file is read
// when the face is first drawn or asked for its style: the first text of the engine's family
// registers all three, and most runs draw none of them before the first frame.
core::Ref<Font> loadStyled(std::string_view file, const std::string& name) {
  const std::string path = std::string(DefaultFonts::FOLDER) + std::string(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  auto font = core::make<Font>();
  font->name = name;
  font->deferFile(path);
  return font;
}

}  // namespace

std::span<const uint8_t> DefaultFonts::embeddedFace(std::string_view name) {
  if (name == PIXEL) return {ev_engine_pixel_begin, ev_engine_pixel_end};
  if (name == SANS) return {ev_engine_sans_begin, ev_engine_sans_end};
  return {};
}

void DefaultFonts::addStyledFaces(const std::string& name) {
  static std::set<std::string_view> done;
  for (const auto& family : FAMILIES) {
    if (name.compare(0, family.name.size(), family.name) != 0) continue;
    std::string_view rest = std::string_view(name).substr(family.name.size());
    bool ours = rest.empty();
    for (auto suffix : STYLE_SUFFIXES) ours = ours || rest == suffix;
    if (!ours || !done.insert(family.name).second) return;
    for (size_t i = 0; i < family.styledFiles.size(); ++i)
      if (auto styled = loadStyled(family.styledFiles[i],
                                   std::string(family.name) + std::string(STYLE_SUFFIXES[i])))
        Font::registerFont(styled);
    return;
  }
}

core::Ref<Font> DefaultFonts::standIn(const std::string& name) {
  static std::set<std::string> tried;
  auto face = embeddedFace(name);
  if (face.empty() || !tried.insert(name).second) return nullptr;
  auto font = Font::fromLoomFont(
      *loom::text::Font::fromBytes(std::vector<uint8_t>(face.begin(), face.end()), name));
  if (!font->src()) return nullptr;
  Font::registerFont(font);
  return font;
}

core::Ref<Font> DefaultFonts::fallback() {
  return Font::findFont(std::string(SANS));
}

}  // namespace vellum::text
