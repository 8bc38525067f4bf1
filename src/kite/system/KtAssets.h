#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class BitmapData;
class Graphics;
}  // namespace vellum::display
namespace vellum::media {
class Sound;
}

namespace kite::system {

// The engine's asset helpers: its two font names, graphic sources turned into bitmaps or cache
// keys, engine sounds by id, and the engine logo as vector shapes. Every id goes through the
// platform's asset store; ids that could reach outside the asset folders are refused there.
class KtAssets {
 public:
  KtAssets() = delete;

  // A bitmap, an image class (a class whose instances are bitmaps), an asset id, or none.
  using GraphicSource = std::variant<std::monostate, vellum::core::Ref<vellum::display::BitmapData>,
                                     const vellum::core::ClassInfo*, std::string>;

  // One filled polygon of the logo, in the logo's 100 by 100 square.
  struct LogoPart {
    uint32_t color;
    const std::pair<double, double>* points;
    size_t count;
  };

  static constexpr const char* FONT_DEFAULT = "Kite Pixel";
  static constexpr const char* FONT_DEBUGGER = "Kite Sans";

  // Centre, top left, top right, bottom left, bottom right.
  static const std::array<LogoPart, 5>& logoParts();
  // One part into the graphics, moved by (dx, dy).
  static void drawLogoPart(vellum::display::Graphics& graphics, const LogoPart& part, double dx = 0,
                           double dy = 0);
  // The five parts in order, without clearing the graphics first.
  static void drawLogo(vellum::display::Graphics& graphics);

  // The store's bitmap for the id (bypassing the store's own cache), or null when unknown.
  static vellum::core::Ref<vellum::display::BitmapData> getBitmapData(const std::string& id);
  // An instance of the class made with width and height 0, when it is a bitmap.
  static vellum::core::Ref<vellum::display::BitmapData> getBitmapFromClass(
      const vellum::core::ClassInfo& source);
  static vellum::core::Ref<vellum::display::BitmapData> resolveBitmapData(
      const GraphicSource& source);
  // The key given, else the source's own: none for a bitmap, the class's full name, the id.
  static std::string resolveKey(const GraphicSource& source, const std::string* key = nullptr);
  // The engine's sound of the id, an Ogg Vorbis asset named without its extension.
  static vellum::core::Ref<vellum::media::Sound> getSound(const std::string& id);
};

}  // namespace kite::system
