/*
 * Turns the different kinds of graphic source into a bitmap or a cache key, fetches sounds, and
 * draws the logo from constant polygons. Asset ids pass the library's check before the store is
 * asked for anything. Nothing is cached here except the logo's table of parts.
 */
#include "kite/system/KtAssets.h"

#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/media/Sound.h"

namespace kite::system {

using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

using P = std::pair<double, double>;

// Outlines repeat their first point at the end. The centre shares a slanted edge with each corner
// piece, such as (50, 13) to (13, 50) with the top left, so the pieces meet without a gap there.
constexpr P CENTRE[] = {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87},
                        {50, 87}, {13, 51}, {13, 50}, {50, 13}};
constexpr P TOP_LEFT[] = {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}};
constexpr P TOP_RIGHT[] = {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}};
constexpr P BOTTOM_LEFT[] = {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}};
constexpr P BOTTOM_RIGHT[] = {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}};

// Takes the point count from the array type. The part only points at the array, which must
// therefore outlive it, as the constants above do.
template <size_t N>
KtAssets::LogoPart part(uint32_t color, const P (&points)[N]) {
  return {color, points, N};
}

}  // namespace

const std::array<KtAssets::LogoPart, 5>& KtAssets::logoParts() {
  static const std::array<LogoPart, 5> parts{part(0x00B922, CENTRE), part(0xFFC132, TOP_LEFT),
                                             part(0xF5274E, TOP_RIGHT), part(0x3641FF, BOTTOM_LEFT),
                                             part(0x04CDFB, BOTTOM_RIGHT)};
  return parts;
}

// Needs at least one point, since the first is read before the loop; each part gets a fill of its
// own.
void KtAssets::drawLogoPart(vellum::display::Graphics& g, const LogoPart& p, double dx, double dy) {
  g.beginFill(p.color, 1);
  g.moveTo(p.points[0].first + dx, p.points[0].second + dy);
  for (size_t i = 1; i < p.count; ++i) g.lineTo(p.points[i].first + dx, p.points[i].second + dy);
  g.endFill();
}

void KtAssets::drawLogo(vellum::display::Graphics& g) {
  for (const auto& p : logoParts()) drawLogoPart(g, p);
}

Ref<BitmapData> KtAssets::getBitmapData(const std::string& id) {
  loom::AssetLibrary::checkId(id);
  if (!vellum::Assets::exists(id)) return nullptr;
  // The engine's bitmap cache is the one cache of pixels.
  return vellum::Assets::getBitmapData(id, false);
}

Ref<BitmapData> KtAssets::getBitmapFromClass(const vellum::core::ClassInfo& source) {
  if (!source.canCreate()) return nullptr;
  return vellum::core::cast<BitmapData>(source.create({0, 0}));
}

Ref<BitmapData> KtAssets::resolveBitmapData(const GraphicSource& source) {
  // A null bitmap reference is returned as it is, and an empty source falls through to the final
  // null.
  if (auto* bitmap = std::get_if<Ref<BitmapData>>(&source)) return *bitmap;
  if (auto* cls = std::get_if<const vellum::core::ClassInfo*>(&source))
    return *cls ? getBitmapFromClass(**cls) : nullptr;
  if (auto* id = std::get_if<std::string>(&source)) return getBitmapData(*id);
  return nullptr;
}

std::string KtAssets::resolveKey(const GraphicSource& source, const std::string* key) {
  // A key that is given wins even when it is an empty string; only a null pointer means that none
  // was given.
  if (key) return *key;
  if (auto* cls = std::get_if<const vellum::core::ClassInfo*>(&source))
    return *cls ? (*cls)->name() : std::string();
  if (auto* id = std::get_if<std::string>(&source)) return *id;
  return {};
}

Ref<vellum::media::Sound> KtAssets::getSound(const std::string& id) {
  // The extension is added before the check, so the check sees the name that is loaded: "beep"
  // becomes "beep.ogg".
  std::string file = id + ".ogg";
  loom::AssetLibrary::checkId(file);
  return vellum::Assets::getSound(file, true);
}

}  // namespace kite::system
