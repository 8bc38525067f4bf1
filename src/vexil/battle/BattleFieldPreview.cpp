/*
 * Builds a still picture of one map from sprites and tile maps fixed to the screen. init reads the
 * map's image and XML from the assets, has BattleFieldUtility turn them into layers, features and
 * locations, and adds the results to the group from back to front: frame, tile layers with their
 * art, features, then sigils and markers. The add order is the drawing order, so moving a step
 * changes what covers what. Square counts come from the session and tiles per square from the
 * index, so both must be loaded before init runs.
 */
#include "vexil/battle/BattleFieldPreview.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/BattleMapData.h"
#include "vexil/battle/MapArtItem.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/creatures/VEXILEntitySprite.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The markers on a location: a star on an end or an ally's start (tinted), a skull on a boss's,
// a swirl on a teleport.
constexpr const char* STAR_MARKER = "_hd/tiles/star";
constexpr const char* BOSS_MARKER = "_hd/ui/doodads/stat_boss";
constexpr const char* TELEPORT_MARKER = "_hd/tiles/swirl";

}  // namespace

// The sigil sheet is listed as it stands, but the markers go through U::gfx because addMarker
// loads them under that path.
std::vector<std::string> BattleFieldPreview::pictures() {
  std::vector<std::string> ids{BattleFieldUtility::SIGIL_SHEET};
  for (const char* marker : {STAR_MARKER, BOSS_MARKER, TELEPORT_MARKER}) ids.push_back(U::gfx(marker));
  return ids;
}

int32_t BattleFieldPreview::frameThickness(int32_t gameHeight) {
  // A height of 1800 gives 3, made even as 2, so a frame of 4; 600 gives 1, made 0, which falls
  // back to 2.
  int32_t border = Num::toInt(std::trunc(gameHeight / 600.0), 0);
  if (border % 2 != 0) border -= 1;
  return border > 0 ? 2 * border : 2;
}

uint32_t BattleFieldPreview::allyTint(int32_t index) {
  // Only the colour bytes count: the second's alpha 0 tints blue all the same.
  static constexpr uint32_t TINTS[] = {0xFFFF0000u, 0x000080FFu, 0xFFFFFF00u};
  return index >= 0 && index < 3 ? TINTS[index] : 0xFFFFFFFFu;
}

void BattleFieldPreview::addFixed(const Ref<kite::KtObject>& object) {
  // A null object is dropped, so a caller may pass on a result without testing it.
  if (!object) return;
  object->scrollFactor->set(0, 0);
  add(object);
}

void BattleFieldPreview::addBlack(double x_, double y_, int32_t width, int32_t height) {
  auto square = make<KtSprite>(x_, y_);
  square->makeGraphic(std::max(1, width), std::max(1, height), 0xFF000000u, true);
  addFixed(square);
}

void BattleFieldPreview::addMarker(const std::string& image, double x_, double y_, int32_t size,
                                   uint32_t tint) {
  auto marker = make<KtSprite>(x_, y_);
  const auto key = U::loadImageScaleToHeight(U::gfx(image), size, {.smooth = true});
  // Leaving before addBlack means a missing picture puts no bare black square on the map.
  if (!key) return;
  marker->loadGraphic(*key);
  // Colour bytes only: the alpha byte of a tint does not fade the marker.
  marker->set_color(tint & 0xFFFFFFu);
  // The square goes in before the marker, or it would cover it.
  addBlack(x_, y_, size, size);
  addFixed(marker);
}

// Nothing but the base init runs before the map has been read and built, so an early return leaves
// the group empty. Errors thrown by BattleFieldUtility are not caught here and reach the caller.
void BattleFieldPreview::init(int32_t X, int32_t Y, const std::string& mapId,
                              const std::string& difficulty, int32_t scale) {
  kite::group::KtGroup::init();
  const std::string pngId = "assets/maps/" + mapId + ".png";
  const std::string xmlId = "assets/maps/" + mapId + ".xml";
  const auto hub = OmniData::OMNI;
  const auto session = GameSessionData::SESSION;
  if (!hub || !hub->index || !session) return;
  auto png = vellum::Assets::getBitmapData(pngId, true);
  auto text = vellum::Assets::getText(xmlId, U::MAX_TEXT_BYTES);
  if (!png || !text) {
    // Names one file: the XML if the image was found, otherwise the image, even when both are
    // absent.
    vellum::core::Trace::trace(Dynamic("the preview of map \"" + mapId + "\": no " +
                                       (png ? xmlId : pngId)));
    return;
  }
  const auto xml = vellum::xml::XmlElement::parse(*text, xmlId);
  const int32_t perSquare = hub->index->tiles_per_square;
  const int32_t widthSquares = session->widthInSquares;
  const int32_t heightSquares = session->heightInSquares;
  const std::string tilesetStyle = hub->index->tileset_style;
  // processPng throws on tiles smaller than one pixel, so a scale of 0 or less is raised first.
  scale = std::max(1, scale);
  const int32_t square = perSquare * scale;
  const double squareF = square;
  const int32_t widthTiles = widthSquares * perSquare;
  const int32_t heightTiles = heightSquares * perSquare;

  // Offsets of 0 keep the locations in the map's own squares; X and Y are added as each sprite is
  // placed.
  const auto record = BattleFieldUtility::processXml(xml, 0, 0, difficulty);
  // The reader may take the image apart; the cached one stays as it is.
  const auto image = BattleFieldUtility::preProcessPng(png->clone(), widthSquares, heightSquares,
                                                       widthSquares, heightSquares,
                                                       record->tileLayers, record->padding, pngId);
  // A tile is `scale` pixels here. Doodads are off and no start locations are passed, so the tiles
  // under the starts are kept and the sigils' black squares cover them.
  auto built = BattleFieldUtility::processPng(*image, 0, 0, widthTiles, heightTiles, scale, scale,
                                              perSquare, record->tileLayers, false, tilesetStyle,
                                              record->tweaks, nullptr, pngId);

  const int32_t thick = frameThickness(kite::KtG::height);
  // The rectangle lies under the map and is larger by `thick` on each side, so its uncovered rim
  // is the frame.
  addBlack(X - thick, Y - thick, widthTiles * scale + 2 * thick, heightTiles * scale + 2 * thick);

  std::vector<Ref<VEXILEntitySprite>> art;
  for (const auto& entry : record->artLayers) {
    if (!entry) continue;
    auto sprite = BattleFieldUtility::makeFeature(entry->asset, std::nullopt, nullptr, squareF);
    if (!sprite) continue;
    sprite->x = X + std::trunc(entry->x * squareF);
    sprite->y = Y + std::trunc(entry->y * squareF);
    // ID carries the layer number to the loop below, which matches it with a tile map's index. Art
    // whose layer matches no index is not added.
    sprite->ID = entry->layer;
    art.push_back(sprite);
  }
  for (size_t i = 0; i < built.tileMaps.size(); ++i) {
    const auto& map = built.tileMaps[i];
    if (!map) continue;
    map->x = X;
    map->y = Y;
    addFixed(map);
    for (const auto& sprite : art)
      if (sprite->ID == static_cast<int32_t>(i)) addFixed(sprite);
    for (const auto& feature : built.features)
      if (feature && feature->ID == static_cast<int32_t>(i)) {
        // processPng leaves feature positions in squares: x 3 with 16-pixel squares and X 100
        // becomes 148. The change is made in place, so it must happen once per feature; an ID
        // equals at most one index, which ensures that.
        feature->x = feature->x * squareF + X;
        feature->y = feature->y * squareF + Y;
        addFixed(feature);
      }
  }
  for (const auto& entry : record->features) {
    if (!entry) continue;
    auto sprite = BattleFieldUtility::makeFeature(entry->asset, std::nullopt, nullptr, squareF);
    if (!sprite) continue;
    // Centred by its width on both axes: a tall feature stands on its square's top.
    const double inset = std::trunc((squareF - sprite->get_width()) * 0.5);
    // With 32-pixel squares a sprite 20 pixels wide gets an inset of 6, and one 40 wide gets -4
    // and spills over both sides evenly.
    sprite->x = X + std::trunc(entry->x * squareF) + inset;
    sprite->y = Y + std::trunc(entry->y * squareF) + inset;
    sprite->name = entry->asset;
    addFixed(sprite);
  }
  for (const auto& loc : record->startLocs) {
    // processXml sets the starts that no wave of this difficulty uses to null.
    if (!loc) continue;
    auto sigil = BattleFieldUtility::fetchSigil(loc, square, square, nullptr, X, Y, true);
    if (!sigil) continue;
    addBlack(sigil->x, sigil->y, square, square);
    addFixed(sigil);
  }
  for (const auto& loc : record->endLocs)
    if (loc) addMarker(STAR_MARKER, X + loc->x * squareF, Y + loc->y * squareF, square, 0xFFFFFFFFu);
  // Sorting a copy keeps the record's own order. The sort is stable, so allies stay in XML order
  // and their tints follow it.
  auto others = record->otherLocs;
  std::stable_sort(others.begin(), others.end(), [](const Ref<MapLoc>& a, const Ref<MapLoc>& b) {
    return (a && a->type == MapLoc::BOSS ? 1 : 0) < (b && b->type == MapLoc::BOSS ? 1 : 0);
  });
  // Counts the allies alone, so other kinds of location do not shift the tints.
  int32_t allies = 0;
  for (const auto& loc : others) {
    if (!loc) continue;
    const double lx = X + loc->x * squareF, ly = Y + loc->y * squareF;
    if (loc->type == MapLoc::BOSS)
      addMarker(BOSS_MARKER, lx, ly, square, 0xFFFFFFFFu);
    else if (loc->type == MapLoc::TELEPORT)
      addMarker(TELEPORT_MARKER, lx, ly, square, 0xFFFFFFFFu);
    else if (loc->type == MapLoc::ALLY)
      addMarker(STAR_MARKER, lx, ly, square, allyTint(allies++));
  }
}

}  // namespace com::corvanta::vexil
