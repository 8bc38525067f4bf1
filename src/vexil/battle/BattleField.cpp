/*
 * Builds a battle's field from a map document and its picture, holds the creatures, effects and
 * spells on it, and turns the mouse into squares, selections and placement requests. Loading cuts
 * the picture into a terrain grid and tile maps, then adds the groups in drawing order; the click
 * canvas added afterwards is the origin for square and pixel arithmetic. Each frame reads the
 * mouse square before moving whatever follows it, and drawing sorts by depth first. Terrain
 * numbers index the terrain type list, and the placement grid is derived from both, so a terrain
 * change needs a grid refresh. Choices leave as UI events.
 */
#include "vexil/battle/BattleField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tile/KtTilemap.h"
#include "loom/Assets.h"
#include "loom/app/Application.h"
#include "loom/ui/Window.h"
#include "vellum/Assets.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/IBattleHost.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/WalkMapIndex.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/effects/VEXILShapeBox.h"
#include "vexil/effects/VEXILShapeDonut.h"
#include "vexil/effects/VEXILShapeDoubleCircle.h"
#include "vexil/enums/ZoneShape.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/spells/SpellUpdater.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtBasic;
using kite::KtObject;
using kite::KtSprite;
using kite::addons::ui::KtClickArea;
using kite::addons::ui::KtUISprite;
using kite::math::KtPoint;
using kite::tile::KtTilemap;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// makeGrid stores its sheet in the bitmap cache under this key and updateDefenderMap loads the
// grid from it again, so both must use the same one.
constexpr const char* GRID_KEY = "grid_tile_asset";

// Whether the group holds the object (by identity).
template <typename G, typename P>
bool holds(const G& group, const P& object) {
  // Without the second test a null object would match an empty slot and count as held.
  if (!group.members || !object) return false;
  for (const auto& m : *group.members)
    if (m.get() == object.get()) return true;
  return false;
}

// A stable merge sort of the slots by the comparison, the scratch kept by the caller.
template <typename T, typename Less>
void mergeSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
  // Works bottom up: runs of 1, 2, 4 and so on are merged pairwise into the scratch and copied
  // back, so five items take three passes.
  const size_t n = items.size();
  if (n < 2) return;
  // The scratch grows but is not shrunk, so a later sort of no more items allocates nothing.
  if (scratch.size() < n) scratch.resize(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      // Both ends are cut off at the item count. With five items and a width of 2, the block at 4
      // gets mid and hi of 5: its right run is empty and the last item is only copied across.
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      // The right run's item goes first only when it is strictly less. Equal items keep their
      // order, so two sprites at the same depth do not swap places from one frame to the next.
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) scratch[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
      while (i < mid) scratch[k++] = items[i++];
      while (j < hi) scratch[k++] = items[j++];
    }
    // Each pass must end with the items back in their own list, because the next pass reads its
    // runs from there.
    for (size_t k = 0; k < n; ++k) items[k] = std::move(scratch[k]);
  }
  // Keep the scratch's slots empty, so it holds no sprite alive.
  for (size_t k = 0; k < n; ++k) scratch[k] = nullptr;
}

}  // namespace

// Gives the field its battle and empties its lists. The groups are made later in load, so
// addEntity, addEffect and addShadow cannot be called after this alone.
void BattleField::init(const Ref<IBattleHost>& battleState) {
  _battleState = battleState;
  Group::init(0);
  drawSmooth = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  _projectiles.clear();
  _defenders.clear();
  _enemies.clear();
  _effects.clear();
  _spells.clear();
}

// --- construction, load, frame ---

vellum::core::Ref<vellum::display::BitmapData> BattleField::readMapImage(
    const std::string& pngId, bool useCache) {
  // The usual way out. Everything after it runs for a picture that could not be had, and ends in
  // an exception naming the file.
  if (auto png = vellum::Assets::getBitmapData(pngId, useCache)) return png;
  // The library reads a picture that does not decode as none: ask the decoder why.
  auto bytes = vellum::Assets::getBytes(pngId);
  if (!bytes) throw Error(pngId + ": no such map image");
  if (bytes->empty()) throw Error(pngId + ": the map image is empty");
  // The second decoding is done for its error text alone; a picture it does produce is dropped.
  try {
    (void)vellum::display::BitmapData::fromBytes(*bytes);
  } catch (const Error& e) {
    throw Error(pngId + ": the map image cannot be read: " + e.message());
  }
  // Reached when the decoder raises no error although the library gave no picture.
  throw Error(pngId + ": the map image cannot be read");
}

// Loads a map by name: the id "a" reads assets/maps/a.png and assets/maps/a.xml. The picture comes
// first, so when both files are absent the error speaks of the picture.
void BattleField::init(const std::string& mapId, const std::string& difficulty,
                       const DefaultMapInfo& geometry, const KtObject& view) {
  const std::string pngId = "assets/maps/" + mapId + ".png";
  const std::string xmlId = "assets/maps/" + mapId + ".xml";
  auto png = readMapImage(pngId, true);
  auto text = vellum::Assets::getText(xmlId, kite::addons::ui::U::MAX_TEXT_BYTES);
  if (!text) throw Error(xmlId + ": no such map");
  // The reader may take the image apart; the cached one stays as it is.
  auto xml = std::make_shared<vellum::xml::XmlElement>(vellum::xml::XmlElement::parse(*text, xmlId));
  load(difficulty, xml, png->clone(), geometry, view);
}

// The steps depend on each other: the geometry gives the square origin the document is read with,
// the document gives the layers the picture is cut by, and the terrain must stand before the
// placement grid is made. Until the canvas exists get_x and get_y return 0, so the pieces are laid
// out from 0,0.
void BattleField::load(const std::string& difficulty,
                       const std::shared_ptr<vellum::xml::XmlElement>& xml, const Bitmap& png,
                       const DefaultMapInfo& geometry, const KtObject& view) {
  // These values are divisors further down, and a square with fewer pixels than tiles would leave
  // a tile without a whole pixel.
  if (geometry.widthInSquares <= 0 || geometry.heightInSquares <= 0 || geometry.squareWidth <= 0 ||
      geometry.squareHeight <= 0 || geometry.tilesPerSquare <= 0 ||
      geometry.squareWidth < geometry.tilesPerSquare ||
      geometry.squareHeight < geometry.tilesPerSquare)
    throw Error("battle map geometry " + std::to_string(geometry.widthInSquares) + " x " +
                std::to_string(geometry.heightInSquares) + " squares of " +
                std::to_string(geometry.squareWidth) + " x " +
                std::to_string(geometry.squareHeight) + " pixels, " +
                std::to_string(geometry.tilesPerSquare) +
                " tiles a square: every value must be above 0 and a square at least a tile a pixel");
  _xml = xml;
  _png = png;
  widthInSquares = geometry.widthInSquares;
  heightInSquares = geometry.heightInSquares;
  squareWidth = geometry.squareWidth;
  squareHeight = geometry.squareHeight;
  tilesPerSquare = geometry.tilesPerSquare;
  tilesetStyle = geometry.tilesetStyle;
  widthInTiles = tilesPerSquare * widthInSquares;
  heightInTiles = tilesPerSquare * heightInSquares;
  // Tiles must be whole pixels, so the square is cut to fit them: 49 pixels at 3 tiles gives tiles
  // of 16 and a square of 48. Sizes worked out after this must use the new square, not the one in
  // the geometry.
  tileWidth = Conventions::toInt(double(squareWidth) / tilesPerSquare);
  tileHeight = Conventions::toInt(double(squareHeight) / tilesPerSquare);
  squareWidth = tilesPerSquare * tileWidth;
  squareHeight = tileHeight * tilesPerSquare;

  // Padding to the view: more than a quarter square over adds ceil(half the excess) a side.
  double fx = (view.width - double(squareWidth) * widthInSquares) / squareWidth;
  // A view of 1000 pixels over 12 squares of 64 leaves 232 pixels, or 3.625 squares; half of that
  // rounded up adds 2 squares a side, and the field becomes 16 wide with its origin at 2.
  if (fx > 0.25) fx = std::ceil(fx * 0.5);
  double fy = (view.height - double(squareHeight) * heightInSquares) / squareHeight;
  if (fy > 0.25) fy = std::ceil(fy * 0.5);
  // The map's own size is kept aside, because the members take in the padding next and
  // preProcessPng needs both sizes.
  const int32_t mapWidth = widthInSquares, mapHeight = heightInSquares;
  widthInTiles += 2 * Conventions::toInt(tilesPerSquare * fx);
  heightInTiles += 2 * Conventions::toInt(tilesPerSquare * fy);
  widthInSquares = Conventions::toInt(double(widthInTiles) / tilesPerSquare);
  heightInSquares = Conventions::toInt(double(heightInTiles) / tilesPerSquare);
  squareOriginX = Conventions::toInt(fx);
  squareOriginY = Conventions::toInt(fy);
  // A map larger than the view makes the padding negative, which takes squares away instead of
  // adding them; this stops a field with none left.
  if (widthInSquares <= 0 || heightInSquares <= 0)
    throw Error("a view of " + std::to_string(Conventions::toInt(view.width)) + " x " +
                std::to_string(Conventions::toInt(view.height)) + " leaves no square of the map");

  // The document is read only now because its positions are taken relative to the origin just
  // worked out.
  info = BattleFieldUtility::processXml(*_xml, squareOriginX, squareOriginY, difficulty);

  // The groups have to exist before the picture is processed, since addFeature puts sprites
  // straight into _entities.
  auto group = [] { return make<Group>(0); };
  _underlay = group();
  _craterGroup = group();
  _selectBoxGroup = group();
  _entities = make<kite::group::KtTypedGroup<VEXILEntitySprite>>(0);
  _shadows = make<kite::group::KtTypedGroup<KtSprite>>(0);
  _overlay = group();

  endLocs = info->endLocs;
  startLocs = info->startLocs;
  otherLocs = info->otherLocs;
  failure_conditions = info->failureConditions;
  victory_conditions = info->victoryConditions;
  music_id = info->music;
  tileLayers = info->tileLayers;

  // From here _png is the picture at the padded size, and the field's later readings of squares
  // from it rely on that.
  _png = BattleFieldUtility::preProcessPng(_png, widthInSquares, heightInSquares, mapWidth,
                                           mapHeight, tileLayers, info->padding, "map image");
  // The ring comes first so that its maps are added before the field's and lie beneath them.
  if (ringSquares > 0) makeRing(*_png);
  processPng(*info);

  // One half-transparent black pixel is stretched over field and ring, which avoids a picture of
  // that size. It stays hidden here and addSpellObj hands it to each spell.
  _spellDark = make<KtSprite>(0.0, 0.0);
  _spellDark->makeGraphic(1, 1, 0x80000000u);
  // Over the ring drawn around the field too.
  _spellDark->x = -double(ringSquares) * squareWidth;
  _spellDark->y = -double(ringSquares) * squareHeight;
  _spellDark->scale->set(get_widthInPixels() + 2.0 * ringSquares * squareWidth,
                         get_heightInPixels() + 2.0 * ringSquares * squareHeight);
  _spellDark->updateHitbox();
  _spellDark->set_visible(false);

  // The order of adding is the order of drawing: craters lie under the darkening, the selection
  // box and shadows under the creatures, and the overlay with its effects and previews above them.
  // The tile maps were added earlier, so they are under these groups.
  add(_underlay);
  add(_craterGroup);
  add(_spellDark);
  add(_selectBoxGroup);
  add(_shadows);
  add(_entities);
  add(_overlay);

  int32_t reference = OmniData::OMNI && OmniData::OMNI->GRAPHICS
                          ? OmniData::OMNI->GRAPHICS->getHeight("square")
                          : 0;
  // Relates the square on screen to the graphic style's reference height. A square of 48 against
  // 32 gives 1.5, and sizes passed through scalei grow by that; without a reference nothing is
  // scaled.
  squareScale = reference > 0 ? double(squareHeight) / reference : 1;

  _canvas = make<KtClickArea>(0.0, 0.0, double(get_widthInPixels()), double(get_heightInPixels()));
  // The canvas belongs to the field, so a handler holding a strong reference would keep the two
  // alive through each other. shared_from_this also means the field must already be owned by a
  // shared pointer.
  std::weak_ptr<BattleField> self = std::static_pointer_cast<BattleField>(shared_from_this());
  _canvas->onUp = [self] {
    if (auto field = self.lock()) field->onClickCanvas();
  };
  add(_canvas);

  makeLocSigils();
  // Needs the terrain that processPng filled in, and the underlay group to be added to.
  makeGrid();
  makeCreatureStuff();
  // The document was needed for processXml only; what it said lives on in info and the lists taken
  // from it.
  _xml = nullptr;
}

// Members move first, then the mouse square is read, and only then do the ghost, spell cursor and
// selection box follow, so they use this frame's positions.
void BattleField::update(double elapsed) {
  Group::update(elapsed);
  if (_sigilsPending) {
    _sigilsPending = false;
    refreshSigils();
  }
  // Cleared before the mouse is read, so the flag tells updateGhost about a square entered in this
  // frame and not an older one.
  _mouseSquareChange = false;
  if (!tileLayers.empty()) getMouseCoords();
  if (_selectedChar) updateGhost();
  if (_selectedSpell) updateGhostSpell();
  // An enemy walks on, so its box is placed again in each frame; a defender's box is set when he
  // is selected.
  if (_selectedEnemy) updateSelectedEnemyBox();
  if (!_spells.empty()) updateSpells(elapsed);
}

// Passes the amount and its position on as an event, in that order in the array. The field keeps
// no PSI total of its own.
void BattleField::makePSI(double amount, double x, double y) {
  kite::addons::ui::KtUI::event("make_psi", nullptr, vellum::core::Dynamic(),
                                vellum::core::Dynamic::array({amount, make<KtPoint>(x, y)}));
}

// Sorting happens as late as possible, so moves made during the frame's update already count in
// the drawing order.
void BattleField::draw() {
  sortStuff();
  Group::draw();
}

void BattleField::destroy() {
  // A second call does nothing, since the pointers used below are gone by then.
  if (_destroyedOnce) return;
  _destroyedOnce = true;
  _battleState = nullptr;
  placePointer = nullptr;
  if (_canvas) _canvas->destroy();
  if (_entities) _entities->destroy();
  if (_shadows) _shadows->destroy();
  // Their sprites went with _entities; what the lists hold is only dropped.
  _defenders.clear();
  _enemies.clear();
  _projectiles.clear();
  // Taken down before the overlay that also holds them.
  for (auto& e : _effects)
    if (e) e->destroy();
  _effects.clear();
  for (auto& s : _spells)
    if (s) s->destroy();
  _spells.clear();
  if (_underlay) _underlay->destroy();
  if (_overlay) _overlay->destroy();
  if (_craterGroup) _craterGroup->destroy();
  if (_selectBoxGroup) _selectBoxGroup->destroy();
  _terrainGrid.clear();
  _terrainTypes.clear();
  _tileSources.clear();
  // The tile maps are members; the group's destroy takes them.
  _grid = nullptr;
  _hilightOverlay = nullptr;
  _ghostToPlace = nullptr;
  _ghostSpell = nullptr;
  _needPSI = nullptr;
  _selectBox = nullptr;
  _selectedSpell = nullptr;
  _selectedChar = nullptr;
  _selectedEnemy = nullptr;
  _png = nullptr;
  _xml = nullptr;
  _canvas = nullptr;
  victory_conditions.clear();
  failure_conditions.clear();
  // Every member not destroyed yet (map layers, _spellDark, interactive sprites) goes once.
  if (members)
    for (auto& m : *members)
      if (m && !m->get_destroyed()) m->destroy();
  Group::destroy();
  _entities = nullptr;
  _shadows = nullptr;
  _underlay = nullptr;
  _overlay = nullptr;
  _spellDark = nullptr;
  _craterGroup = nullptr;
  _selectBoxGroup = nullptr;
  // The records are shared pointers and may live on, so each lets go of its sprite instead of
  // pointing at a destroyed one.
  for (auto& r : _interactives)
    if (r) r->sprite = nullptr;
  _interactives.clear();
  _tilemaps.clear();
  _doodadmaps.clear();
  _ringMaps.clear();
  locSigils.clear();
}

// Draws a border of ringSquares squares around the field by building a larger picture and running
// it through the same tile builder. It must follow preProcessPng and processXml, whose picture,
// layers, tweaks and start squares it uses.
void BattleField::makeRing(const BitmapData& fieldImage) {
  const int32_t n = ringSquares;
  const int32_t w = widthInSquares + 2 * n, h = heightInSquares + 2 * n;
  // The picture holds its panels side by side, each as wide as the field: 60 pixels for a field of
  // 20 squares are 3 panels.
  const int32_t panels = widthInSquares > 0 ? fieldImage.width() / widthInSquares : 0;
  // The width is multiplied in 64 bits for this check, because the plain int product used for the
  // picture could overflow.
  vellum::display::BitmapData::checkSize(int64_t(panels) * w, h);
  // Each panel of the field's picture carried on outward, its edge squares repeated: the walls,
  // the grass and the road run on past the field as they meet its edge.
  auto image = make<BitmapData>(panels * w, h, false, 0xFF000000u);
  for (int32_t p = 0; p < panels; ++p)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Shifts back by the ring and clamps to the field. With a ring of 2 on 10 squares, column
        // 0 reads square 0, column 5 reads square 3 and column 13 reads square 9.
        const int32_t sx = std::clamp(x - n, 0, widthInSquares - 1);
        const int32_t sy = std::clamp(y - n, 0, heightInSquares - 1);
        image->setPixel32(p * w + x, y, fieldImage.getPixel32(p * widthInSquares + sx, sy));
      }
  // The start squares as the field's own layers leave them, a ring further in.
  BattleFieldUtility::Locations starts;
  for (const auto& l : startLocs) {
    if (!l) continue;
    starts.push_back(make<MapLoc>(l->x + n, l->y + n));
    for (size_t i = 0; i < tileLayers.size(); ++i) {
      // One black pixel per layer panel. There can be more layers than panels in the picture,
      // hence the test of the column against the width.
      const int64_t px = int64_t(i) * w + l->x + n;
      if (px >= 0 && px < image->width() && l->y + n >= 0 && l->y + n < image->height())
        image->setPixel32(int32_t(px), l->y + n, 0xFF000000u);
    }
  }
  // The doodads draw from the battle's source: the ring's drawing takes none of its draws.
  const double drawn = kite::KtG::random->internalSeed;
  auto built = BattleFieldUtility::processPng(
      *image, squareOriginX + n, squareOriginY + n, w * tilesPerSquare, h * tilesPerSquare,
      tileWidth, tileHeight, tilesPerSquare, tileLayers, true, tilesetStyle, info->tweaks, &starts);
  kite::KtG::random->internalSeed = drawn;
  // The builder also makes feature sprites for the larger picture. The field places its own in
  // processPng, so these are thrown away.
  for (const auto& f : built.features)
    if (f) f->destroy();
  const size_t count = std::max(built.tileMaps.size(), built.doodadMaps.size());
  // Tiles and doodads of one layer go in before the next layer's, the same stacking the field
  // itself uses.
  for (size_t L = 0; L < count; ++L)
    for (const auto* maps : {&built.tileMaps, &built.doodadMaps})
      if (L < maps->size() && (*maps)[L]) {
        const Tilemap& map = (*maps)[L];
        // Starting the maps n squares up and to the left brings their inner squares exactly over
        // the field's own.
        map->x = -double(n) * squareWidth;
        map->y = -double(n) * squareHeight;
        add(map);
        _ringMaps.push_back(map);
      }
}

// Grows the marked squares by one in all eight directions: a single 1 in the middle of a 5 by 5
// map becomes a block of nine. It reads one grid and writes another, so newly marked squares do
// not spread further.
BattleField::Grid BattleField::autoFringe(const Grid& map, int32_t width, int32_t height) {
  Grid out(map.size(), 0);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      size_t i = size_t(x) + size_t(y) * size_t(width);
      // Only the value 1 spreads. Squares with another value come out as 0 unless a neighbour
      // marks them.
      if (i >= map.size() || map[i] != 1) continue;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          int32_t nx = x + dx, ny = y + dy;
          // Without this test column -1 would land on the last square of the row above.
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          size_t j = size_t(nx) + size_t(ny) * size_t(width);
          if (j < out.size()) out[j] = 1;
        }
    }
  return out;
}

// --- entities, shadows, effects, spells ---

void BattleField::cheatInstaKillSelected(bool flag) {
  // Held: a death may clear the selection.
  const Ref<DefenderSprite> defender = _selectedDefender;
  const Ref<EnemySprite> enemy = _selectedEnemy;
  if (defender) defender->instaKill(true, true, true, flag);
  if (enemy) enemy->instaKill(true, true, true, flag);
}

void BattleField::cheatDamageSelected() {
  // A selected defender is taken before a selected enemy. The damage is a quarter of the health
  // left at that moment, not of the full health.
  Ref<CreatureSprite> target = _selectedDefender;
  if (!target) target = _selectedEnemy;
  if (!target) return;
  target->takeDamage(target->health / 4, nullptr, true, false, true, true, -1, false, false,
                     false, nullptr);
}

// The group is what draws and updates the sprite, while the typed list is what lookups such as
// findClosestEnemy walk through. A sprite of none of the three kinds goes into the group alone.
void BattleField::addEntity(const Ref<VEXILEntitySprite>& sprite) {
  if (!sprite) return;
  _entities->add(sprite);
  if (auto d = std::dynamic_pointer_cast<DefenderSprite>(sprite))
    _defenders.push_back(d);
  else if (auto e = std::dynamic_pointer_cast<EnemySprite>(sprite))
    _enemies.push_back(e);
  else if (auto p = std::dynamic_pointer_cast<ProjectileSprite>(sprite))
    _projectiles.push_back(p);
}

namespace {
// Compares addresses, so the list may hold a derived type and the item a base type. An item that
// is not in the list changes nothing.
template <typename T, typename U>
void eraseFirst(std::vector<T>& list, const U& item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const T& t) { return t.get() == item.get(); });
  if (it != list.end()) list.erase(it);
}
}  // namespace

// A null counts as already gone and gives true. When the group's own removal reports nothing, the
// result is false and the typed lists stay as they were.
bool BattleField::removeEntity(const Ref<VEXILEntitySprite>& sprite) {
  if (!sprite) return true;
  if (!_entities->remove(sprite, true)) return false;
  if (std::dynamic_pointer_cast<DefenderSprite>(sprite))
    eraseFirst(_defenders, sprite);
  else if (std::dynamic_pointer_cast<EnemySprite>(sprite))
    eraseFirst(_enemies, sprite);
  return true;
}

void BattleField::addShadow(const Ref<KtSprite>& sprite) {
  // The check keeps a shadow from being added, and so drawn, twice.
  if (sprite && !holds(*_shadows, sprite)) _shadows->add(sprite);
}

void BattleField::removeShadow(const Ref<KtSprite>& sprite) {
  if (sprite && holds(*_shadows, sprite)) _shadows->remove(sprite, true);
}

// The overlay draws the effect; the separate list lets destroy find it later.
void BattleField::addEffect(const Ref<KtSprite>& sprite) {
  _effects.push_back(sprite);
  _overlay->add(sprite);
}

// Takes the effect off the field without destroying it, so the caller still has a usable sprite.
void BattleField::removeEffect(const Ref<KtSprite>& sprite) {
  eraseFirst(_effects, sprite);
  _overlay->remove(sprite, false);
}

// The darkening is handed over before the first update, which may already want it. That update of
// 0 seconds brings the spell into its starting state before a frame is drawn.
void BattleField::addSpellObj(const Ref<SpellUpdater>& spell) {
  spell->dark = _spellDark;
  _spells.push_back(spell);
  if (spell->obj) _overlay->add(spell->obj);
  spell->update(0);
}

void BattleField::updateSpells(double elapsed) {
  int32_t done = 0;
  // By index: an update may add a visual.
  for (size_t i = 0; i < _spells.size(); ++i) {
    // The copied reference keeps this spell alive while it updates, even if a spell added
    // meanwhile makes the list move its contents.
    Ref<SpellUpdater> s = _spells[i];
    s->update(elapsed);
    if (s->finished) ++done;
  }
  // Removal waits until the loop is over, so the indexes above stay valid.
  if (done > 0) removeSpells();
}

void BattleField::removeSpells() {
  // Runs backwards, so erasing an entry moves only those already looked at.
  for (size_t i = _spells.size(); i-- > 0;) {
    Ref<SpellUpdater> s = _spells[i];
    if (!s->finished) continue;
    if (s->obj) _overlay->remove(s->obj, true);
    s->destroy();
    _spells.erase(_spells.begin() + std::ptrdiff_t(i));
  }
}

void BattleField::removeSpellObjs(const std::string& name) {
  // Spells with the name are only marked here; removeSpells then takes them down the same way as
  // those that ended by themselves.
  for (auto& s : _spells)
    if (s->name == name) s->finished = true;
  removeSpells();
}

// Cuts a picture path down to the short name that get_saveXML writes: "x/tile_grass.png" becomes
// "grass". An id without ".png" is returned whole, even if it starts with "tile_".
std::string BattleField::simplifyAssetID(const std::string& id) {
  if (id.find(".png") == std::string::npos) return id;
  auto removeAll = [](std::string s, const std::string& what) {
    // The search begins at the front again after each cut, so text that closes up into a new match
    // is removed as well.
    for (size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
    return s;
  };
  std::string s = removeAll(id, ".png");
  size_t slash = s.rfind('/');
  if (slash != std::string::npos) s = s.substr(slash + 1);
  // The prefix decides whether anything is cut, but then each occurrence goes: "tile_a_tile_b"
  // becomes "a_b".
  if (s.rfind("tile_", 0) == 0) s = removeAll(s, "tile_");
  return s;
}

// --- lookups and occupancy ---

Ref<EnemySprite> BattleField::getEnemyByID(const std::string& id) {
  for (auto& e : _enemies)
    if (e && e->unique_id == id) return e;
  return nullptr;
}

Ref<DefenderSprite> BattleField::getDefender(const Ref<Character>& hero) {
  // Heroes are matched by class and handle rather than by address, so another object describing
  // the same hero still finds his sprite.
  if (!hero) return nullptr;
  for (auto& d : _defenders)
    if (d && d->character && d->character->get_charClass() == hero->get_charClass() &&
        d->character->get_handle() == hero->get_handle())
      return d;
  return nullptr;
}

Ref<KtPoint> BattleField::getMapLocInPixels(double x, double y) {
  return make<KtPoint>(get_x() + squareWidth * x, get_y() + squareHeight * y);
}

// Finds a start or end location by type and name; other types have no list here and give null. A
// created one begins at 0,0 and is already in the list, so the caller has to move it.
Ref<MapLoc> BattleField::getMapLoc(int32_t type, const std::string& name, bool create) {
  BattleMapData::List<MapLoc>* list = type == MapLoc::START ? &startLocs
                                      : type == MapLoc::END ? &endLocs
                                                            : nullptr;
  if (!list) return nullptr;
  for (auto& l : *list)
    if (l && l->type == type && l->name == name) return l;
  if (!create) return nullptr;
  auto loc = make<MapLoc>(0, 0, type, name);
  list->push_back(loc);
  return loc;
}

// Gives 1 for a square where a hero may stand and 0 otherwise, row after row. The numbers are also
// the tile numbers of the sheet makeGrid builds.
BattleField::Grid BattleField::getDefenderMap() {
  Grid out;
  out.reserve(size_t(std::max(0, widthInSquares)) * size_t(std::max(0, heightInSquares)));
  for (int32_t y = 0; y < heightInSquares; ++y)
    for (int32_t x = 0; x < widthInSquares; ++x) {
      bool legal = getTerrainTypeAtSquare(x, y) == std::optional<std::string>("legal");
      if (legal && _craterGroup && _craterGroup->members) {
        // placeCrater stores the same number in the crater's ID. On a field 20 wide, the crater at
        // 3,2 has ID 43 and closes that one square.
        const int32_t index = x + y * widthInSquares;
        for (auto& c : *_craterGroup->members)
          if (c && c->ID == index) legal = false;
      }
      out.push_back(legal ? 1 : 0);
    }
  return out;
}

void BattleField::updateDefenderMap() {
  // There is no grid while the map is still loading, so calls from there do nothing; makeGrid
  // reads the terrain itself afterwards.
  if (!_grid) return;
  _grid->loadMapFromArray(getDefenderMap(), widthInSquares, heightInSquares, std::string(GRID_KEY),
                          0, 0, kite::tile::KtTilemapAutoTiling::OFF, 0, 0);
}

BattleField::Rows BattleField::getWalkMap(const std::vector<std::string>& walkable) {
  // Here 0 is open and 1 is blocked, the reverse of getDefenderMap. Squares outside known terrain
  // stay blocked, and "path" is open whatever the caller lists.
  Rows map = getBlankMap(1);
  for (int32_t y = 0; y < heightInSquares; ++y)
    for (int32_t x = 0; x < widthInSquares; ++x) {
      auto t = getTerrainTypeAtSquare(x, y);
      if (!t) continue;
      if (*t == "path" || std::find(walkable.begin(), walkable.end(), *t) != walkable.end())
        map[size_t(y)][size_t(x)] = 0;
    }
  return map;
}

// True means the square is taken. A defender counts for as long as he is in the list, even while
// dying.
bool BattleField::checkDefenderLoc(int32_t x, int32_t y) {
  for (auto& d : _defenders)
    if (d && d->squareX == x && d->squareY == y) return true;
  return false;
}

// --- interactive objects ---

bool BattleField::addInteractive(const InteractiveRef& record, Ref<InteractiveData> data) {
  // A null record, one already on the field, or an id without data gives false, and nothing has
  // been changed by then.
  if (!record) return false;
  if (std::find(_interactives.begin(), _interactives.end(), record) != _interactives.end())
    return false;
  // The caller may pass the data; otherwise it is looked up by the record's id in the game's
  // index.
  if (!data) {
    auto hub = OmniData::OMNI;
    if (hub && hub->index && hub->index->interactives) {
      auto it = hub->index->interactives->find(record->id);
      if (it != hub->index->interactives->end()) data = it->second;
    }
    if (!data) return false;
  }
  record->terrain = data->terrain.value_or("");
  if (auto& s = record->sprite) {
    s->x = Conventions::toInt(double(squareHeight) * record->x);
    s->y = Conventions::toInt(double(squareHeight) * record->y);
    if (data->offset) {
      s->x += Conventions::toInt(double(squareHeight) * data->offset->x);
      s->y += Conventions::toInt(double(squareHeight) * data->offset->y);
    }
    // During load the canvas does not exist yet and the field sits at 0,0, so there is nothing to
    // add.
    if (_canvas) {
      s->x += _canvas->x;
      s->y += _canvas->y;
    }
    // A sprite that addFeature already put into _entities is drawn from there; adding it to the
    // field as well would draw it twice.
    auto entity = std::dynamic_pointer_cast<VEXILEntitySprite>(s);
    if (entity && (!_entities || !holds(*_entities, entity))) add(s);
  }
  // The ground has to be read before the next line overwrites it, or removeInteractive would have
  // nothing to put back.
  record->terrainGround = getTerrainTypeAtSquare(record->x, record->y).value_or("");
  setTerrainTypeAtSquare(record->x, record->y, record->terrain);
  _interactives.push_back(record);
  // The new terrain may open or close the square for heroes, so the placement grid is rebuilt.
  updateDefenderMap();
  return true;
}

// Without destroySprite the record keeps its sprite, so the same record can be handed to
// addInteractive again.
bool BattleField::removeInteractive(const InteractiveRef& record, bool destroySprite) {
  auto it = std::find(_interactives.begin(), _interactives.end(), record);
  if (!record || it == _interactives.end()) return false;
  _interactives.erase(it);
  if (record->sprite) remove(record->sprite, true);
  // The old ground returns only if the square still has this record's terrain. If something else
  // has changed it since, that later terrain stays.
  if (!record->terrainGround.empty() &&
      getTerrainTypeAtSquare(record->x, record->y) == std::optional<std::string>(record->terrain))
    setTerrainTypeAtSquare(record->x, record->y, record->terrainGround);
  updateDefenderMap();
  if (destroySprite) {
    if (record->sprite) record->sprite->destroy();
    record->sprite = nullptr;
  }
  return true;
}

BattleField::InteractiveRef BattleField::getInteractive(const Ref<KtSprite>& sprite) {
  for (auto& r : _interactives)
    if (r && r->sprite && r->sprite.get() == sprite.get()) return r;
  return nullptr;
}

// --- coordinates and square queries ---

Ref<KtPoint> BattleField::getSquareLocFromScreenPos(double X, double Y) {
  // The result is not limited to the field: a position beyond its edge gives a square beyond it,
  // and the terrain lookups answer such squares with nothing.
  return make<KtPoint>(double(Conventions::toInt((X - get_x()) / squareWidth)),
                       double(Conventions::toInt((Y - get_y()) / squareHeight)));
}

// Gives the square's upper left corner. For its centre add 0.5 to both values, as stepPointer
// does.
Ref<KtPoint> BattleField::getScreenPosFromSquareLoc(double X, double Y) {
  return make<KtPoint>(squareWidth * X + get_x(), squareHeight * Y + get_y());
}

// Sets the mouse square, the fraction within it and the change flag. An argument of -1 is replaced
// by the engine mouse's position, each axis on its own.
void BattleField::getMouseCoords(int32_t mx, int32_t my) {
  double px = mx, py = my;
  if (mx == -1 && kite::KtG::mouse) px = kite::KtG::mouse->x;
  if (my == -1 && kite::KtG::mouse) py = kite::KtG::mouse->y;
  const double dx = px - get_x(), dy = py - get_y();
  // Squares are counted in the edited layer's units, so without a usable edit layer the mouse is
  // treated as off the field.
  const bool hasLayer = editLayer >= 0 && size_t(editLayer) < tileLayers.size() &&
                        tileLayers[size_t(editLayer)] && squareWidth > 0 && squareHeight > 0;
  const int32_t m = hasLayer ? std::max(1, tileLayers[size_t(editLayer)]->size_mult) : 1;
  const double w = _canvas ? _canvas->width : 0, h = _canvas ? _canvas->height : 0;
  // The comparisons are strict, so a pointer exactly on the field's left or upper edge is still
  // outside.
  if (hasLayer && dx > 0 && dy > 0 && dx < w && dy < h) {
    const int32_t sx = Conventions::toInt(dx / squareWidth), sy = Conventions::toInt(dy / squareHeight);
    // With squares of 64 and a multiple of 2, an offset of 140 lies in square 2 and so in layer
    // square 1; the fraction is then (140 - 128) / 128, about 0.09.
    const int32_t cx = Conventions::toInt(double(sx) / m), cy = Conventions::toInt(double(sy) / m);
    if (cx != _mouseSquareX || cy != _mouseSquareY) {
      _mouseSquareChange = true;
      _mouseSquareX = cx;
      _mouseSquareY = cy;
    }
    _mouseSquareInsideX = (dx - double(cx) * squareWidth * m) / (double(squareWidth) * m);
    _mouseSquareInsideY = (dy - double(cy) * squareHeight * m) / (double(squareHeight) * m);
    return;
  }
  // Leaving the field raises the change flag once. While the mouse stays outside nothing is
  // reported again.
  if (_mouseSquareX == -1 && _mouseSquareY == -1) return;
  _mouseSquareChange = true;
  _mouseSquareX = _mouseSquareY = -1;
  _mouseSquareInsideX = _mouseSquareInsideY = 0;
}

// Gives -1,-1 while the mouse is off the field.
Ref<KtPoint> BattleField::getMouseSquareLoc() {
  return make<KtPoint>(double(_mouseSquareX), double(_mouseSquareY));
}

// Square 3 with 0.25 inside it gives 3.25.
Ref<KtPoint> BattleField::getMouseSquareLocFull() {
  return make<KtPoint>(_mouseSquareX + _mouseSquareInsideX, _mouseSquareY + _mouseSquareInsideY);
}

// Does not raise the change flag, so the ghost will not follow by itself, and the next update
// overwrites these values from the mouse while the map has layers.
void BattleField::setMouseSquareLoc(int32_t x, int32_t y, double insideX, double insideY) {
  _mouseSquareX = x;
  _mouseSquareY = y;
  _mouseSquareInsideX = insideX;
  _mouseSquareInsideY = insideY;
}

// The one bounds check shared by the terrain lookups. Before the terrain is read the grid has no
// rows, so any square gives nothing.
std::optional<int32_t> BattleField::terrainIndex(int32_t x, int32_t y) const {
  if (y < 0 || size_t(y) >= _terrainGrid.size()) return std::nullopt;
  const auto& row = _terrainGrid[size_t(y)];
  if (x < 0 || size_t(x) >= row.size()) return std::nullopt;
  return row[size_t(x)];
}

// readTerrain may append a "path" type that belongs to no layer; a square carrying that number
// gives null here but still has a terrain type.
Ref<MapTileLayer> BattleField::getMapTileLayerAtSquare(int32_t x, int32_t y) {
  auto v = terrainIndex(x, y);
  if (!v || *v < 0 || size_t(*v) >= tileLayers.size()) return nullptr;
  return tileLayers[size_t(*v)];
}

std::string BattleField::getTileIdAtSquare(int32_t x, int32_t y) {
  auto layer = getMapTileLayerAtSquare(x, y);
  return layer ? layer->raw_id : std::string();
}

std::optional<std::string> BattleField::getTerrainTypeAtSquare(int32_t x, int32_t y) {
  auto v = terrainIndex(x, y);
  if (!v || *v < 0 || size_t(*v) >= _terrainTypes.size()) return std::nullopt;
  return _terrainTypes[size_t(*v)];
}

// The type must already be in the list built by readTerrain. An unknown type or a square outside
// the grid is ignored without an error.
void BattleField::setTerrainTypeAtSquare(int32_t x, int32_t y, const std::string& terrainType) {
  auto it = std::find(_terrainTypes.begin(), _terrainTypes.end(), terrainType);
  if (it == _terrainTypes.end() || !terrainIndex(x, y)) return;
  _terrainGrid[size_t(y)][size_t(x)] = int32_t(it - _terrainTypes.begin());
}

Ref<MapLoc> BattleField::getLocAt(int32_t x, int32_t y) {
  // Start locations are searched first, so they win when a start and an end share a square.
  for (auto* list : {&startLocs, &endLocs})
    for (auto& l : *list)
      if (l && l->x == x && l->y == y) return l;
  return nullptr;
}

// Indexed by row and then column, [y][x]. The lower limit of 0 matters because a negative size
// turned into size_t would become enormous.
BattleField::Rows BattleField::getBlankMap(int32_t value) {
  return Rows(size_t(std::max(0, heightInSquares)),
              std::vector<int32_t>(size_t(std::max(0, widthInSquares)), value));
}

Ref<KtUISprite> BattleField::fetchSigil(const Ref<MapLoc>& loc, bool create) {
  return BattleFieldUtility::fetchSigil(loc, squareWidth, squareHeight, &locSigils,
                                        Conventions::toInt(get_x()), Conventions::toInt(get_y()),
                                        create);
}

// Turns a length in squares into pixels. With squares 50 high, 0.25 is 12.5 without rounding, 12
// for a negative argument, and 13 for a positive one or for 0, which rounds to the nearest.
double BattleField::scalef(double value, std::optional<double> rounding) {
  const double a = squareHeight * value;
  if (!rounding) return a;
  double r;
  if (*rounding < 0)
    r = std::floor(a);
  else if (*rounding > 0)
    r = std::ceil(a);
  else
    r = std::floor(a + 0.5);
  return double(Conventions::toInt(r));
}

// Scales a length meant for the style's reference square: at a squareScale of 1.5, 2 becomes 3.
int32_t BattleField::scalei(double value) { return Conventions::toInt(value * squareScale); }

// The field has no position of its own; the canvas stands for it, and before the canvas exists it
// is 0.
double BattleField::get_x() { return _canvas ? _canvas->x : 0; }
double BattleField::get_y() { return _canvas ? _canvas->y : 0; }

// Objects are shifted directly. For a group its direct members are shifted, one level deep, which
// reaches the sprites in the field's own groups.
void BattleField::moveMembers(Group& group, double dx, double dy) {
  if (!group.members) return;
  for (auto& m : *group.members) {
    if (!m) continue;
    if (auto* o = dynamic_cast<KtObject*>(m.get())) {
      o->x += dx;
      o->y += dy;
    } else if (auto* g = KtTypedGroupBase::resolveGroup(m)) {
      for (int32_t i = 0; i < g->length; ++i)
        if (auto* inner = dynamic_cast<KtObject*>(g->basicMemberAt(i).get())) {
          inner->x += dx;
          inner->y += dy;
        }
    }
  }
}

double BattleField::set_x(double value) {
  // Only the difference is applied: from 10 to 25 moves the members by 15. The canvas is a member
  // too, so get_x returns the new value afterwards.
  moveMembers(*this, value - get_x(), 0);
  return value;
}

double BattleField::set_y(double value) {
  moveMembers(*this, 0, value - get_y());
  return value;
}

// --- highlights and the placement grid ---

std::string BattleField::getHilightAsset(const std::string& assetId) {
  const std::string key = assetId + "_hilight";
  auto& cache = *kite::KtG::bitmap;
  // The lightened copy is made once per tile sheet and found under this key from then on.
  if (cache.checkCache(key)) return key;
  Bitmap image;
  // A sheet already in the cache is preferred over the asset file. Either way a clone is taken, so
  // lightening leaves the shared picture alone.
  if (cache.checkCache(assetId)) {
    auto g = cache.get(assetId);
    if (g && g->bitmap) image = g->bitmap->clone();
  } else {
    auto source = vellum::Assets::getBitmapData(assetId, true);
    if (source) image = source->clone();
  }
  if (image) {
    // Adds 64 to red, green and blue and leaves alpha as it is, so a value of 100 becomes 164.
    vellum::geom::ColorTransform lighten(1, 1, 1, 1, 64, 64, 64, 0);
    // The picture is drawn onto itself, so the source has to be a separate copy.
    auto copy = image->clone();
    image->draw(*copy, nullptr, &lighten, vellum::display::BlendMode::Normal, nullptr, true);
    cache.add(image, false, key);
  }
  // The key is returned even when no picture was found; the cache then holds nothing under it.
  return key;
}

// Builds a sheet of two tiles, one solid black and one with a white frame, and lays it over the
// field by getDefenderMap's numbers: 0 shows black on closed squares, 1 shows a frame on free
// ones.
void BattleField::makeGrid() {
  const int32_t w = squareWidth, h = squareHeight;
  auto black = make<BitmapData>(w, h, true, 0xFF000000u);
  auto frame = make<BitmapData>(w, h, true, 0xFFFFFFFFu);
  // The frame grows with the screen: a height of 1000 gives a line of 2 pixels.
  const int32_t t = Conventions::toInt(kite::KtG::height / 500.0);
  frame->fillRect(vellum::geom::Rectangle(t, t, w - 2 * t, h - 2 * t), 0x00000000u);
  auto sheet = make<BitmapData>(2 * w, h, true);
  sheet->copyPixels(*black, black->rect(), vellum::geom::Point(0, 0));
  sheet->copyPixels(*frame, frame->rect(), vellum::geom::Point(w, 0));
  kite::KtG::bitmap->add(sheet, true, std::string(GRID_KEY));
  Grid map = getDefenderMap();
  // A grid that exists already is kept; only its sheet has been stored anew.
  if (_grid) return;
  _grid = make<KtTilemap>();
  _grid->loadMapFromArray(map, widthInSquares, heightInSquares, std::string(GRID_KEY), 0, 0,
                          kite::tile::KtTilemapAutoTiling::OFF, 0, 0);
  _underlay->add(_grid);
  // Hidden until onSelectCharacter shows it for a chosen hero.
  _grid->set_visible(false);
  _grid->set_alpha(0.5);
}

// A negative value switches the highlight off, and one past the last layer means the last. With 4
// layers, 9 becomes 3.
int32_t BattleField::set_hilightLayer(int32_t value) {
  if (!tileLayers.empty()) {
    const int32_t n = int32_t(tileLayers.size());
    if (value < 0) {
      hilightLayer = -1;
      if (_hilightOverlay) _hilightOverlay->set_visible(false);
      return -1;
    }
    if (value >= n) value = n - 1;
    hilightLayer = value;
  }
  refreshTilemaps();
  return hilightLayer;
}

// --- map image, features, refresh ---

void BattleField::readTerrain(const BattleMapData& record) {
  // Grid numbers index both tileLayers and _terrainTypes, so the two are rebuilt together. A
  // square whose colour matches no layer keeps 0 and counts as the first layer.
  _terrainGrid = getBlankMap(0);
  _terrainTypes.clear();
  const auto& image = *_png;
  const auto hub = OmniData::OMNI;
  auto isStart = [&](int32_t x, int32_t y) {
    for (auto& l : record.startLocs)
      if (l && l->x == x && l->y == y) return true;
    return false;
  };
  // Later layers overwrite earlier ones, so a square takes the last layer whose colour it has.
  for (size_t L = 0; L < record.tileLayers.size(); ++L) {
    const auto& layer = record.tileLayers[L];
    _terrainTypes.push_back(hub && hub->index ? hub->index->getTileType(layer->asset_id) : "wall");
    // Columns stop at the field's width, which means only the first panel of the picture decides
    // the terrain.
    for (int32_t y = 0; y < heightInSquares && y < image.height(); ++y)
      for (int32_t x = 0; x < widthInSquares && x < image.width(); ++x) {
        uint32_t c = image.getPixel32(x, y);
        // A tweak swaps the colour for this reading alone and leaves the picture as it is. The
        // swapped colour is compared with the tweaks after it, so their order can matter.
        for (auto& t : record.tweaks)
          if (t && t->rgb && t->walk && *t->rgb == c) c = *t->walk;
        if (c == layer->rgb || c == layer->doodad_rgb) _terrainGrid[size_t(y)][size_t(x)] = int32_t(L);
      }
  }
  // A start square is where the enemies come onto the track, whatever is drawn under its
  // sigil: "path", which every walk crosses and no hero stands on (as the first layer's meadow
  // it was a wall to a walk of the track alone, which then never left it).
  bool anyStart = false;
  for (auto& l : record.startLocs) anyStart = anyStart || l;
  if (anyStart) {
    // Taken before the push below: if "path" is absent, this position equals the list's length,
    // which is exactly where the new entry lands.
    auto path = std::find(_terrainTypes.begin(), _terrainTypes.end(), "path");
    const auto at = int32_t(path - _terrainTypes.begin());
    if (path == _terrainTypes.end()) _terrainTypes.push_back("path");
    for (int32_t y = 0; y < heightInSquares; ++y)
      for (int32_t x = 0; x < widthInSquares; ++x)
        if (isStart(x, y)) _terrainGrid[size_t(y)][size_t(x)] = at;
  }
}

// An empty result means that some named start reaches the target, or that there is nothing to
// judge. Otherwise it is the text explaining why the map cannot be played. Only the first end
// location is tried.
std::string BattleField::tracklessDamage() {
  const Ref<MapLoc> target = endLocs.empty() ? nullptr : endLocs.front();
  if (!target) return std::string();
  std::vector<std::string> names;
  for (const auto& l : startLocs)
    if (l && !l->name.empty()) names.push_back(l->name);
  if (names.empty()) return std::string();
  // A separate index is used for the test and destroyed after it, and the walk is limited to
  // "path" because no other walkable kinds are passed.
  const auto walks = make<WalkMapIndex>();
  walks->quiet = true;
  const auto self = std::static_pointer_cast<BattleField>(shared_from_this());
  const auto at = make<KtPoint>(target->x, target->y);
  bool reached = false;
  for (const std::string& name : names)
    if (walks->get({}, self, name, at)) reached = true;
  walks->destroy();
  if (reached) return std::string();
  return "the map picture lays no track: no start location (\"" + names.front() + "\"" +
         (names.size() > 1 ? " and " + std::to_string(names.size() - 1) + " more" : std::string()) +
         ") reaches the target at square " + std::to_string(target->x) + "," +
         std::to_string(target->y) + " along the path";
}

// Judges a map without loading it: a bare field gets only the size, locations and picture that
// readTerrain and the walk need, with no groups or canvas and no padding around it.
std::string BattleField::tracklessDamage(const vellum::xml::XmlElement& map,
                                         const vellum::display::BitmapData& picture,
                                         int32_t widthInSquares, int32_t heightInSquares,
                                         const std::string& difficulty) {
  // It has to be a shared object, since the walk test hands itself on through shared_from_this.
  const auto field = make<BattleField>();
  field->widthInSquares = widthInSquares;
  field->heightInSquares = heightInSquares;
  const auto info = BattleFieldUtility::processXml(map, 0, 0, difficulty);
  field->startLocs = info->startLocs;
  field->endLocs = info->endLocs;
  field->_png = BattleFieldUtility::preProcessPng(picture.clone(), widthInSquares, heightInSquares,
                                                  widthInSquares, heightInSquares, info->tileLayers,
                                                  info->padding, "map image");
  // processPng first blackens the start squares, which is not needed here: readTerrain makes them
  // "path" whatever their colour.
  field->readTerrain(*info);
  std::string why = field->tracklessDamage();
  field->destroy();
  return why;
}

namespace {

// Whether a battle's field size is known: a game loaded, its hub read.
bool battleSizeKnown() {
  const auto hub = OmniData::OMNI;
  const auto session = GameSessionData::SESSION;
  return hub && hub->index && session && session->widthInSquares > 0 &&
         session->heightInSquares > 0;
}

// Why the map's document and picture lay no track at a difficulty its map gives waves for; none
// while the battle's size is not known yet.
std::optional<std::string> trackDamage(const vellum::xml::XmlElement& map,
                                       const BitmapData& picture) {
  // No value means that it cannot be judged yet, while an empty text means the map passed. Callers
  // depend on the difference.
  if (!battleSizeKnown()) return std::nullopt;
  const auto session = GameSessionData::SESSION;
  // Accepts a whole document or its root, and looks for waves inside a "data" child if there is
  // one.
  const vellum::xml::XmlElement root = map.isDocument() ? map.firstElement() : map;
  const vellum::xml::XmlElement data = root.hasElement("data") ? root.element("data") : root;
  std::vector<std::string> difficulties;
  for (const auto& list : data.elements("waves")) {
    const std::string diff = kite::addons::ui::U::xml_str(list, "diff", true);
    // Each difficulty is tested once, however many wave lists name it. A map without wave lists is
    // tested as "easy".
    if (std::find(difficulties.begin(), difficulties.end(), diff) == difficulties.end())
      difficulties.push_back(diff);
  }
  if (difficulties.empty()) difficulties.push_back("easy");
  // The first difficulty that fails supplies the reason and the rest are not tried.
  for (const std::string& diff : difficulties)
    if (std::string why = BattleField::tracklessDamage(map, picture, session->widthInSquares,
                                                       session->heightInSquares, diff);
        !why.empty())
      return why;
  return std::string();
}

// A mod's battle map picture is judged where the library serves it, before the preview or the
// battle draws it: one that lays no track at a difficulty its map gives waves for is refused,
// and the game's own stands in. The game's own pictures are not judged.
std::optional<std::string> mapPictureTrack(const std::string& id, const BitmapData& picture) {
  if (!id.ends_with(".png")) return std::string();
  // The document sits beside the picture under the same name, so "a.png" is judged with "a.xml".
  const std::string xmlId = id.substr(0, id.size() - 4) + ".xml";
  // The world map's pictures beside the battle maps lay out no battle.
  if (!vellum::Assets::exists(xmlId)) return std::string();
  if (!battleSizeKnown()) return std::nullopt;
  const auto text = vellum::Assets::getText(xmlId, kite::addons::ui::U::MAX_TEXT_BYTES);
  if (!text) return std::string();
  return trackDamage(vellum::xml::XmlElement::parse(*text, xmlId), picture);
}

// A mod's battle map document beside the game's own picture (the mod has none, or its own was
// refused) is judged by the same walk where the library serves the document: the mod's own
// picture is judged with it where that is served. Outside a mod's run nothing is judged.
std::string mapDocumentTrack(const std::string& id, const vellum::xml::XmlElement& root) {
  // The index lies outside this rule even if its name matches the folder.
  if (!id.ends_with(".xml") || id == IndexData::INDEX_FILE) return std::string();
  if (!std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default")))
    return std::string();
  const std::string pngId = id.substr(0, id.size() - 4) + ".png";
  if (ModAssetLibrary::sourceOf(pngId) != pngId || !vellum::Assets::exists(pngId, "IMAGE"))
    return std::string();
  const auto picture = vellum::Assets::getBitmapData(pngId);
  if (!picture) return std::string();
  const std::optional<std::string> why = trackDamage(root, *picture);
  // Read before a game is loaded (the start-up's check of the mod's names): judged when next
  // served.
  if (!why) ModFileCheck::notJudgedYet();
  return why && !why->empty() ? "beside the game's own " + pngId + ", " + *why : std::string();
}

// Initialising the constant is what registers the rule; its value is not read in this namespace.
// The same holds for the next one.
const bool mapDocumentRule = ModFileCheck::addValueRule("assets/maps/", mapDocumentTrack);

const bool mapPictureRule = ModFileCheck::addPictureRule("assets/maps/", mapPictureTrack);

}  // namespace

void BattleField::processPng(BattleMapData& record) {
  auto& image = *_png;
  // Blackens each start square in every layer's panel, so that no layer's colour puts a tile
  // there. On a field 20 wide, a start at column 3 is pixel 43 in the third panel. This has to
  // precede the cutting of tiles.
  for (auto& l : record.startLocs) {
    if (!l) continue;
    for (size_t i = 0; i < record.tileLayers.size(); ++i) {
      int64_t px = int64_t(i) * widthInSquares + l->x;
      if (px >= 0 && px < image.width() && l->y >= 0 && l->y < image.height())
        image.setPixel32(int32_t(px), l->y, 0xFF000000u);
    }
  }
  // Must come before the features are added, because interactive ones write their own terrain over
  // what is read here.
  readTerrain(record);
  auto built = BattleFieldUtility::processPng(
      image, squareOriginX, squareOriginY, widthInTiles, heightInTiles, tileWidth, tileHeight,
      tilesPerSquare, record.tileLayers, true, tilesetStyle, record.tweaks, &record.startLocs);
  const size_t n = std::max(built.doodadMaps.size(), built.tileMaps.size());
  const int32_t s = tilesPerSquare * tileHeight;
  std::vector<Ref<VEXILEntitySprite>> art;
  for (auto& a : record.artLayers) {
    if (!a) continue;
    // Art that gives no sprite is skipped and the map loads without it.
    auto sprite = BattleFieldUtility::makeFeature(a->asset, std::nullopt, nullptr, s);
    if (!sprite) continue;
    sprite->x = Conventions::toInt(double(a->x) * s) + double(squareOriginX) * s;
    sprite->y = Conventions::toInt(double(a->y) * s) + double(squareOriginY) * s;
    // The ID only carries the layer number, so the loop below can place the art among that layer's
    // pieces.
    sprite->ID = a->layer;
    art.push_back(sprite);
  }
  // Layer by layer, tiles come first, then doodads, art and features, so a higher layer covers the
  // whole of a lower one.
  for (size_t L = 0; L < n; ++L) {
    if (L < built.tileMaps.size() && built.tileMaps[L]) add(built.tileMaps[L]);
    if (L < built.doodadMaps.size() && built.doodadMaps[L]) add(built.doodadMaps[L]);
    for (auto& a : art)
      if (a->ID == int32_t(L)) add(a);
    for (auto& f : built.features)
      if (f && f->ID == int32_t(L)) {
        // The builder gives features in squares; here they become pixels with the padding's origin
        // added.
        f->x = Conventions::toInt(double(squareOriginX) * s + f->x * s);
        f->y = Conventions::toInt(double(squareOriginY) * s + f->y * s);
        add(f);
      }
  }
  _interactives.clear();
  for (auto& f : record.features)
    if (f) addFeature(*f, true);
  updateDefenderMap();
  // Kept for later use: the editor and highlight rebuild a layer from its source picture, and
  // refreshTilemaps puts the maps back in order.
  _tilemaps = built.tileMaps;
  _doodadmaps = built.doodadMaps;
  _tileSources = built.tileSources;
}

// Takes the upper left pixel of each block and mixes nothing, since layer colours are compared
// exactly. At a factor of 3, a 6 by 6 picture becomes 2 by 2 from columns and rows 0 and 3.
BattleField::Bitmap BattleField::preciseDownScale(const BitmapData& bitmap, int32_t factor) {
  // Even at full size the caller gets a copy, so changing the result does not touch the source.
  if (factor == 1) return bitmap.clone();
  if (factor < 1) throw Error("preciseDownScale: the factor " + std::to_string(factor) + " is below 1");
  const int32_t w = bitmap.width() / factor, h = bitmap.height() / factor;
  auto out = make<BitmapData>(std::max(1, w), std::max(1, h), false);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y)
      out->setPixel32(x, y, 0xFF000000u | (bitmap.getPixel32(x * factor, y * factor) & 0xFFFFFFu));
  return out;
}

// Puts a feature among the entities, so it is depth sorted with the creatures. It becomes
// interactive only if the index knows its asset; otherwise it remains scenery.
void BattleField::addFeature(const MapArtItem& feature, bool addOrigin) {
  auto sprite = BattleFieldUtility::makeFeature(feature.asset, std::nullopt, nullptr, squareHeight);
  if (!sprite) return;
  sprite->x = Conventions::toInt(double(feature.x + squareOriginX) * squareHeight);
  sprite->y = Conventions::toInt(double(feature.y + squareOriginY) * squareHeight);
  _entities->add(sprite);
  auto hub = OmniData::OMNI;
  if (!hub || !hub->index || !hub->index->interactives) return;
  auto it = hub->index->interactives->find(feature.asset);
  if (it == hub->index->interactives->end() || !it->second) return;
  auto record = std::make_shared<Interactive>();
  record->id = feature.asset;
  record->sprite = sprite;
  // addOrigin affects the record alone. For an interactive feature the record counts, as
  // addInteractive places the sprite again from it.
  record->x = feature.x + (addOrigin ? squareOriginX : 0);
  record->y = feature.y + (addOrigin ? squareOriginY : 0);
  addInteractive(record);
  // addInteractive placed the sprite with its offset already; the feature keeps that place.
}

void BattleField::refreshHilights() {
  if (!_hilightOverlay) _hilightOverlay = make<KtTilemap>();
  if (tileWidth == 0 || tileHeight == 0) return;
  // With no layer chosen, or no source for it, an earlier overlay is left as it is.
  if (hilightLayer < 0 || size_t(hilightLayer) >= tileLayers.size() ||
      size_t(hilightLayer) >= _tileSources.size() || !_tileSources[size_t(hilightLayer)])
    return;
  const auto& layer = tileLayers[size_t(hilightLayer)];
  const auto& source = _tileSources[size_t(hilightLayer)];
  const int32_t m = std::max(1, layer->size_mult);
  // Rounds up so that a partly covered last tile is included: 25 tiles at a multiple of 2 make 13.
  const int32_t w = (widthInTiles + m - 1) / m, h = (heightInTiles + m - 1) / m;
  Grid data = BattleFieldUtility::bmpToIntLayer(layer->rgb, *source, w, h);
  if (layer->sheet == 0) data = BattleFieldUtility::autoMap(data, source->width(), source->height());
  remove(_hilightOverlay, true);
  // The overlay is rebuilt instead of changed, so the old one has to leave the field and be
  // destroyed first.
  _hilightOverlay->destroy();
  _hilightOverlay = BattleFieldUtility::makeTilemap(data, w, h, m * tileWidth, m * tileHeight, layer,
                                                    getHilightAsset(layer->asset_id), tilesetStyle);
  _hilightOverlay->x = get_x();
  _hilightOverlay->y = get_y();
  // This puts it on top of everything; refreshTilemaps then moves the entities above it again.
  add(_hilightOverlay);
}

void BattleField::makeLocSigils() {
  locSigils.clear();
  // Built at the next frame's update, not inside the load.
  _sigilsPending = true;
}

namespace {
// The hero's placement preview; a hero whose art cannot be read keeps an empty one, so choosing
// and placing still work.
Ref<VEXILEntitySprite> placementPreview(OmniData& hub, const Ref<Character>& hero, double size,
                                        const Ref<VEXILEntitySprite>& sprite) {
  try {
    return hub.factory_defender->getIconForBattle(hero, nullptr, true, false, size, sprite);
  } catch (const vellum::core::Error&) {
    // The preview already in the overlay is handed back if there is one. A new sprite would not be
    // drawn until somebody added it there.
    return sprite ? sprite : make<VEXILEntitySprite>();
  }
}
}  // namespace

// Makes the pieces that follow the mouse or a selection: ghost, spell cursor, PSI label and
// selection box. They start hidden and the selection methods show them.
void BattleField::makeCreatureStuff() {
  auto hub = OmniData::OMNI;
  Ref<Character> mcguffin = hub && hub->party_data ? hub->party_data->_mcguffin : nullptr;
  _ghostToPlace = hub && hub->factory_defender && mcguffin
                      ? placementPreview(*hub, mcguffin, squareHeight, nullptr)
                      : make<VEXILEntitySprite>();
  // No field width: the label is one line as wide as its text. A square's width broke the
  // words of most languages over several lines ("NEE", "D", "PSI").
  _needPSI = make<kite::addons::ui::KtUIText>(0.0, 0.0, 0.0);
  if (hub && hub->GRAPHICS)
    if (auto font = hub->GRAPHICS->getFontDef("spell_icon", true)) font->applyKt(_needPSI);
  _needPSI->set_text(UU::sysTxt("$MISC_NEED_PSI", "u"));
  _ghostSpell = make<SpellIcon>(hub && hub->GRAPHICS ? hub->GRAPHICS->getFontDef("spell_icon", true)
                                                     : nullptr);
  std::weak_ptr<BattleField> self = std::static_pointer_cast<BattleField>(shared_from_this());
  // A click on the spell cursor reaches the icon, so the mouse square is worked out from the click
  // itself; off the field it drops the spell.
  _ghostSpell->onClick->add([self](int32_t x, int32_t y) {
    auto field = self.lock();
    if (!field) return;
    field->getMouseCoords(x, y);
    if (field->_mouseSquareX == -1 || field->_mouseSquareY == -1) field->onSelectSpell(nullptr, 0);
  });
  for (const Ref<KtBasic>& b :
       {Ref<KtBasic>(_ghostToPlace), Ref<KtBasic>(_ghostSpell), Ref<KtBasic>(_needPSI)}) {
    _overlay->add(b);
    b->set_visible(false);
  }
  if (_rangePreview) _rangePreview->set_visible(false);
  // The picture is cut in nine, so its border keeps its thickness when selectCreature resizes it
  // to the creature.
  _selectBox = make<kite::addons::ui::KtUI9SliceSprite>(
      0.0, 0.0, kite::system::KtGraphicAsset(std::string("assets/gfx/_orig/ui/battle_selecter.png")),
      vellum::geom::Rectangle(0, 0, squareWidth, squareHeight), std::vector<int32_t>{3, 3, 4, 4});
  _selectBox->set_visible(false);
  _selectBoxGroup->add(_selectBox);
}

void BattleField::refreshSigils() {
  // A sigil may sit in the field or in the underlay, so it is taken out of both before being
  // placed again.
  for (auto& s : locSigils) {
    remove(s, true);
    if (_underlay) _underlay->remove(s, true);
  }
  for (auto* list : {&startLocs, &endLocs})
    for (auto& l : *list) {
      if (!l) continue;
      auto sigil = fetchSigil(l);
      if (!sigil) continue;
      sigil->x = get_x() + double(squareWidth) * l->x;
      sigil->y = get_y() + double(squareHeight) * l->y;
    }
  // The editor shows the sigils of starts and ends alike; in play only those with "start" in their
  // name are put back.
  for (auto& s : locSigils)
    if (s && (editMode || (s->name && s->name->find("start") != std::string::npos)))
      _underlay->add(s);
}

void BattleField::refreshTilemaps() {
  // Removing the maps and adding them again restores their layer order at the top of the field.
  for (auto& t : _tilemaps)
    if (t) remove(t, true);
  for (auto& t : _tilemaps)
    if (t) add(t);
  if (hilightLayer != -1) refreshHilights();
  if (_entities) {
    // The entities go last, or the tile maps just added would cover the creatures.
    remove(_entities, true);
    add(_entities);
  }
}

void BattleField::showCraters(bool show) {
  if (_craterGroup) _craterGroup->set_visible(show);
}

void BattleField::placeCrater(int32_t x, int32_t y) {
  // The crater's picture is two squares high, so it starts half a square up and left to be
  // centred. With squares of 64, the crater at 3,2 begins at 160,96.
  const int32_t px = Conventions::toInt(get_x() + double(squareWidth) * x - squareWidth * 0.5);
  const int32_t py = Conventions::toInt(get_y() + double(squareHeight) * y - squareHeight * 0.5);
  // A crater already at that pixel ends the call, so hits on the same square do not pile up.
  if (_craterGroup->members)
    for (auto& m : *_craterGroup->members)
      if (auto* o = dynamic_cast<KtObject*>(m.get()); o && o->x == px && o->y == py) return;
  bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  // A crater drawn in the original style only is shown from that art.
  if (hd && !vellum::Assets::exists(kite::addons::ui::U::gfx("_hd/features/mcguffin_crater")))
    hd = false;
  const std::string id = std::string(hd ? "_hd/" : "_orig/") + "features/mcguffin_crater";
  auto key = kite::addons::ui::U::loadImageScaleToHeight(
      kite::addons::ui::U::gfx(id), 2.0 * squareHeight, kite::addons::ui::U::ScaleOptions{.smooth = hd});
  auto crater = make<KtSprite>(double(px), double(py));
  if (key) crater->loadGraphic(*key);
  // getDefenderMap compares this number with a square's index, so the two formulas must stay the
  // same.
  crater->ID = widthInSquares * y + x;
  _craterGroup->add(crater);
  // The square under the crater is closed to heroes from now on.
  updateDefenderMap();
}

// --- depth sorting ---

int32_t BattleField::sortZ_fs(const KtSprite& a, const KtSprite& b) {
  // A lower position on screen sorts later and is drawn in front. The column only breaks ties,
  // which keeps neighbours in a fixed order.
  if (a.y < b.y) return -1;
  if (a.y > b.y) return 1;
  if (a.x < b.x) return -1;
  if (a.x > b.x) return 1;
  return 0;
}

int32_t BattleField::sortZ(const VEXILEntitySprite& a, const VEXILEntitySprite& b) {
  // The layer outranks the position: a sprite in a higher sortLayer is in front even when it
  // stands further up.
  if (a.sortLayer < b.sortLayer) return -1;
  if (a.sortLayer > b.sortLayer) return 1;
  return sortZ_fs(a, b);
}

void BattleField::sortStuff() {
  // Empty slots (none are expected) sort behind the sprites.
  if (_shadows && _shadows->members)
    mergeSort(*_shadows->members, _shadowScratch, [](const Ref<KtSprite>& a, const Ref<KtSprite>& b) {
      // A null is never less than anything, not even another null, which keeps the comparison
      // consistent.
      if (!a || !b) return bool(a) && !b;
      return sortZ_fs(*a, *b) < 0;
    });
  if (_entities && _entities->members)
    mergeSort(*_entities->members, _entityScratch,
              [](const Ref<VEXILEntitySprite>& a, const Ref<VEXILEntitySprite>& b) {
                if (!a || !b) return bool(a) && !b;
                return sortZ(*a, *b) < 0;
              });
}

}  // namespace com::corvanta::vexil

// --- key scrolling ---

namespace com::corvanta::vexil {

// Keys move the aim only while a hero is waiting to be placed.
void BattleField::keyScroll(double dx, double dy, bool enter) {
  if (_selectedChar) stepPointer(dx, dy, enter);
}

// Finds where the aim lands when it enters the field: the square nearest to the middle of the
// visible part, by preference a legal one next to the track, then one on the track, then any in
// view.
std::pair<int32_t, int32_t> BattleField::entrySquare() {
  const double left = shownBounds ? shownBounds->x : get_x();
  const double top = shownBounds ? shownBounds->y : get_y();
  const double right = shownBounds ? left + shownBounds->width : get_x() + get_widthInPixels();
  const double bottom = shownBounds ? top + shownBounds->height : get_y() + get_heightInPixels();
  const double cx = (left + right) * 0.5, cy = (top + bottom) * 0.5;
  // The track: the squares the enemies walk, "path", or of a tile of the "path" kind.
  const auto& hub = OmniData::OMNI;
  auto onTrack = [&](int32_t sx, int32_t sy) {
    if (getTerrainTypeAtSquare(sx, sy).value_or("") == "path") return true;
    const Ref<MapTileLayer> layer = getMapTileLayerAtSquare(sx, sy);
    return layer && hub && hub->index && hub->index->isTileOfType(layer->asset_id, "path");
  };
  // Best of all a square beside it where a hero may stand, so Return places him there.
  auto besideTrack = [&](int32_t sx, int32_t sy) {
    if (getTerrainTypeAtSquare(sx, sy).value_or("") != "legal") return false;
    return onTrack(sx, sy - 1) || onTrack(sx - 1, sy) || onTrack(sx + 1, sy) ||
           onTrack(sx, sy + 1);
  };
  // Keeps the closest square offered. At equal distance the first stays, and since the scan runs
  // row by row that is the upper and then the left one.
  struct Nearest {
    std::pair<int32_t, int32_t> at{-1, -1};
    double d = 0;
    void offer(int32_t sx, int32_t sy, double dist) {
      if (at.first < 0 || dist < d) {
        at = {sx, sy};
        d = dist;
      }
    }
  } beside, track, shown;
  for (int32_t sy = 0; sy < heightInSquares; ++sy)
    for (int32_t sx = 0; sx < widthInSquares; ++sx) {
      const double x = get_x() + sx * squareWidth, y = get_y() + sy * squareHeight;
      // A square must lie in view completely, so the aim never lands on one cut off by the edge.
      if (x < left || y < top || x + squareWidth > right || y + squareHeight > bottom) continue;
      const double mx = x + squareWidth * 0.5 - cx, my = y + squareHeight * 0.5 - cy;
      // Squared distances order the squares just as well, so no root is taken.
      const double d = mx * mx + my * my;
      shown.offer(sx, sy, d);
      if (onTrack(sx, sy)) track.offer(sx, sy, d);
      if (besideTrack(sx, sy)) beside.offer(sx, sy, d);
    }
  for (const Nearest* n : {&beside, &track, &shown})
    if (n->at.first >= 0) return n->at;
  // Used when no whole square fits the shown part: a field of 21 by 15 gives 10,7.
  return {widthInSquares / 2, heightInSquares / 2};
}

void BattleField::stepPointer(double dx, double dy, bool enter) {
  std::pair<int32_t, int32_t> from{_mouseSquareX, _mouseSquareY};
  // Entering (or off the field), the aim lands where the field is in view, on its track, and
  // steps from there.
  if (enter || _mouseSquareX < 0 || _mouseSquareY < 0) {
    // On entry the step itself is dropped, so the first key press only shows where the aim is.
    from = entrySquare();
    dx = dy = 0;
  }
  // The aim stops at the edge and does not wrap: on 20 columns, a step right from column 19 stays
  // there.
  double nx = from.first + dx;
  if (nx < 0)
    nx = 0;
  else if (nx >= widthInSquares)
    nx = widthInSquares - 1;
  double ny = from.second + dy;
  if (ny < 0)
    ny = 0;
  else if (ny >= heightInSquares)
    ny = heightInSquares - 1;
  // Half a square is added so the pointer lands in the middle, where rounding to whole pixels
  // cannot push it into a neighbour.
  auto p = getScreenPosFromSquareLoc(nx + 0.5, ny + 0.5);
  if (placePointer) {
    // It places the engine's mouse there too.
    placePointer(Conventions::toInt(p->x), Conventions::toInt(p->y));
    return;
  }
  const int32_t wx = Conventions::toInt(p->x), wy = Conventions::toInt(p->y);
  lastPointerMove = std::pair{wx, wy};
  auto* app = loom::app::Application::current();
  auto window = app ? app->get_window() : nullptr;
  if (movePointer)
    movePointer(wx, wy);
  else if (window)
    app->onMouseMove(*window, wx, wy);
  // The engine's mouse is set directly too, so the next getMouseCoords reads the new place.
  if (kite::KtG::mouse) {
    kite::KtG::mouse->x = wx;
    kite::KtG::mouse->y = wy;
  }
}

// --- selection ---

void BattleField::onSelectSpell(const Ref<Spell>& spell, double psi) {
  // Only one thing is selected at a time, so the other kinds are cleared first. Their methods
  // clear others only for a non-null argument, and so these calls do not come back here.
  if (spell) {
    onSelectCharacter(nullptr);
    onSelectDefender(nullptr);
    onSelectEnemy(nullptr);
    _selectedSpell = spell;
    if (_ghostSpell) {
      _ghostSpell->set_spell(spell->str_id);
      _ghostSpell->show(true);
    }
  } else {
    _selectedSpell = nullptr;
    if (_ghostSpell) _ghostSpell->show(false);
  }
  refreshPSI(psi);
}

void BattleField::refreshPSI(double psi) {
  // A cost equal to the PSI at hand is affordable; the mark shows only when the cost is higher.
  if (_selectedSpell && _ghostSpell) _ghostSpell->set_needPSI(_selectedSpell->cost > psi);
  // Forced, because a change of PSI can recolour the ghost while the mouse stays on its square.
  if (_selectedChar) updateGhost(true);
}

void BattleField::refreshCursor(double psi) {
  // Selecting the same spell again redraws its cursor and recomputes the PSI mark.
  if (_selectedSpell) onSelectSpell(_selectedSpell, psi);
}

namespace {

double currentPSI(const Ref<IBattleHost>& battle) { return battle ? battle->getPSI() : 0; }

}  // namespace

void BattleField::onSelectCharacter(const Ref<Character>& chosen) {
  // A hero still cooling down counts as no hero, so choosing him clears the current choice.
  Ref<Character> hero = chosen && !chosen->cooling_down ? chosen : nullptr;
  if (hero) {
    onSelectSpell(nullptr, currentPSI(_battleState));
    onSelectEnemy(nullptr);
    onSelectDefender(nullptr);
    // Set before showRangePreview, which moves the ghost to the mouse only if a hero is chosen.
    _selectedChar = hero;
    auto hub = OmniData::OMNI;
    if (hub && hub->factory_defender)
      _ghostToPlace = placementPreview(*hub, hero, squareHeight, _ghostToPlace);
  } else {
    _selectedChar = nullptr;
  }
  if (_selectedChar) {
    if (_grid) _grid->set_visible(true);
    if (_ghostToPlace) _ghostToPlace->set_blend(vellum::display::BlendMode::Add);
    // A zone without an owner, reused for each hero, carries his range into the same preview a
    // placed defender uses.
    if (!_ghostZone) _ghostZone = make<Zone>(Zone::Owner());
    auto stats = hero->getStats(true, true, -1, true);
    _ghostZone->set_radius(stats ? stats->range : 0);
    auto cls = hero->class_ptr ? hero->class_ptr : PartyData::getCharacterClass(hero->get_charClass());
    _ghostZone->set_min_radius(cls ? cls->range_min : 0);
    _ghostZone->shape = enums::ZoneShape::_new(cls ? std::optional<std::string_view>(cls->range_shape)
                                                   : std::nullopt);
    showRangePreview(_ghostZone);
  } else {
    if (_ghostToPlace) _ghostToPlace->set_visible(false);
    if (_rangePreview) _rangePreview->set_visible(false);
    if (_grid) _grid->set_visible(false);
    if (_needPSI) _needPSI->set_visible(false);
  }
}

void BattleField::onSelectDefender(const Ref<DefenderSprite>& defender) {
  // Selecting the same defender again deselects him, and a dead or dying one cannot be selected.
  if (defender && (defender->dying || !defender->alive || defender == _selectedDefender)) {
    onSelectDefender(nullptr);
    return;
  }
  if (defender) {
    onSelectEnemy(nullptr);
    onSelectCharacter(nullptr);
    onSelectSpell(nullptr, currentPSI(_battleState));
  }
  _selectedDefender = defender;
  selectCreature(defender);
  if (defender && defender->zone && defender->zone->radius > 0) {
    showRangePreview(defender->zone);
    if (_rangePreview && _selectBox) {
      _rangePreview->set_visible(true);
      // Centres the preview on the box: a box of 64 at 100 with a preview of 256 puts the preview
      // at 4.
      _rangePreview->x = _selectBox->x + (_selectBox->width - _rangePreview->width) * 0.5;
      _rangePreview->y = _selectBox->y + (_selectBox->height - _rangePreview->height) * 0.5;
    }
  } else if (_rangePreview) {
    _rangePreview->set_visible(false);
  }
  // Sent for a deselection too, with a null defender, so a listener can close what it opened.
  kite::addons::ui::KtUI::event("select_defender", nullptr, vellum::core::Dynamic(defender));
}

// The event is sent only on request. Clicks ask for it, while clearing an enemy for another
// selection is silent.
void BattleField::onSelectEnemy(const Ref<EnemySprite>& enemy, bool notify) {
  if (enemy) {
    onSelectDefender(nullptr);
    onSelectCharacter(nullptr);
    onSelectSpell(nullptr, currentPSI(_battleState));
  }
  _selectedEnemy = enemy;
  selectCreature(enemy);
  if (notify) kite::addons::ui::KtUI::event("select_enemy", nullptr, vellum::core::Dynamic(enemy));
}

void BattleField::onKillEnemy(const Ref<EnemySprite>& enemy) {
  if (enemy && enemy == _selectedEnemy) onSelectEnemy(nullptr);
}

// Places the selection box around a creature, or hides it for a null. Called each frame for a
// selected enemy, so it only moves and resizes the one box.
void BattleField::selectCreature(const Ref<CreatureSprite>& creature) {
  if (!_selectBox) return;
  if (!creature) {
    _selectBox->set_visible(false);
    return;
  }
  _selectBox->set_visible(true);
  double lx = creature->get_locX(), ly = creature->get_locY();
  if (auto* e = dynamic_cast<EnemySprite*>(creature.get())) {
    // An enemy is drawn off its path position by these offsets, given in squares, and the box has
    // to follow the drawing.
    lx += e->walkOffsetX;
    ly += e->walkOffsetY;
  }
  // Box sizes are stated for a square of 40: 60 becomes 96 when the square is 64 pixels wide. Zero
  // or less means one whole square.
  double w = creature->selectBoxWidth / 40 * squareWidth;
  if (w <= 0) w = squareWidth;
  double h = creature->selectBoxHeight / 40 * squareHeight;
  if (h <= 0) h = squareHeight;
  _selectBox->resize(w, h);
  // A box wider than the square hangs over evenly: 96 over 64 starts 16 pixels to the left.
  _selectBox->x = get_x() + lx * squareWidth + (squareWidth - _selectBox->width) * 0.5;
  _selectBox->y = get_y() + ly * squareHeight + (squareHeight - _selectBox->height) * 0.5;
  _selectBox->x += creature->selectBoxOffX;
  _selectBox->y += creature->selectBoxOffY;
}

// Replaces the range outline by one for the given zone, with a second ring around it if the
// boosted range is larger. Without a boost the second shape does not exist.
void BattleField::showRangePreview(const Ref<Zone>& zone, std::optional<double> boostRange) {
  using kite::addons::display::shapes::KtShape;
  const double b = boostRange.value_or(0);
  // Ranges are in squares: a radius of 2.5 with squares of 64 is 160 pixels.
  const double r = zone->radius * squareHeight, rb = b * squareHeight,
               r0 = zone->min_radius * squareHeight;
  // Both old shapes always go, so a boost ring cannot outlive the defender or hero it was made
  // for.
  for (Shape* s : {&_rangePreview, &_rangePreviewBoost}) {
    if (!*s) continue;
    if (_overlay) _overlay->remove(*s, true);
    (*s)->destroy();
    *s = nullptr;
  }
  const std::string kind =
      enums::ZoneShape::_new(zone->shape ? std::optional<std::string_view>(*zone->shape) : std::nullopt);
  const double thick = scalei(2);
  const auto line = KtShape::makeLineStyle(thick, RANGE_LINE_COLOR);
  const auto boostLine = KtShape::makeLineStyle(thick, RANGE_LINE_COLOR_BOOST);
  if (kind == enums::ZoneShape::CIRCLE || kind == enums::ZoneShape::DONUT) {
    // A full circle is drawn as a donut whose inner radius is the zone's least range.
    _rangePreview = make<VEXILShapeDonut>(0.0, 0.0, r, r0, line, RANGE_FILL_COLOR);
    // The ring covers just what the boost would add, from the present radius out to the new one.
    if (rb > r)
      _rangePreviewBoost = make<VEXILShapeDonut>(0.0, 0.0, rb, r, boostLine, RANGE_FILL_COLOR_BOOST);
  } else if (kind == enums::ZoneShape::SQUARE) {
    _rangePreview = make<VEXILShapeBox>(0.0, 0.0, 2 * r, 2 * r, line, RANGE_FILL_COLOR);
    if (rb > r)
      _rangePreviewBoost = make<kite::addons::display::shapes::KtShapeSquareDonut>(
          0.0, 0.0, rb, r, boostLine, RANGE_FILL_COLOR_BOOST);
  } else if (kind == enums::ZoneShape::DOUBLE_CIRCLE) {
    using kite::addons::ui::FontDef;
    // The screen answers with the definition's XML text; a screen that does not answer (or
    // answers something unreadable) gets the default font rather than no preview.
    auto fontFor = [](const char* id) {
      auto answer = kite::addons::ui::KtUI::request("ui_get:def", nullptr, vellum::core::Dynamic(id));
      Ref<FontDef> font;
      if (answer.isString()) {
        try {
          auto element = vellum::xml::XmlElement::parse(answer.asString(), id).firstElement();
          if (element) font = FontDef::fromXML(element);
        } catch (const Error&) {
          font = nullptr;
        }
      }
      return font ? font : FontDef::fromXML(vellum::xml::XmlElement::parse("<def/>", id).firstElement());
    };
    auto fontR = fontFor("range_preview_text_ranged");
    auto fontM = fontFor("range_preview_text_melee");
    // A font without a colour gives 0, which is black.
    auto colourOf = [](const Ref<FontDef>& f) {
      return f->format && f->format->color ? *f->format->color : 0u;
    };
    const uint32_t colR = colourOf(fontR), colM = colourOf(fontM);
    for (auto& f : {fontR, fontM}) f->set_size(Conventions::toInt(f->get_size() * squareScale));
    const auto lineR = KtShape::makeLineStyle(thick, colR);
    const auto lineM = KtShape::makeLineStyle(thick, colM);
    const std::string textR = UU::sysTxt("$TYPE_RANGED", "fu", true);
    const std::string textM = UU::sysTxt("$TYPE_MELEE", "fu", true);
    // The fills reuse the text colours with the alpha replaced by 0x26, 38 of 255 or about 15
    // percent, so the ground shows through.
    _rangePreview = make<VEXILShapeDoubleCircle>(
        0.0, 0.0, r, r0, lineR, lineM, (colM & 0xFFFFFFu) | 0x26000000u,
        (colR & 0xFFFFFFu) | 0x26000000u, fontM, fontR, textR, textM);
    if (rb > r)
      _rangePreviewBoost = make<kite::addons::display::shapes::KtShapeDonut>(
          0.0, 0.0, rb, r, boostLine, RANGE_FILL_COLOR_BOOST);
  }
  if (_overlay && _rangePreview) _overlay->add(_rangePreview);
  if (_overlay && _rangePreviewBoost) {
    _overlay->add(_rangePreviewBoost);
    // The preview is drawn over its ring.
    _overlay->remove(_rangePreview, true);
    _overlay->add(_rangePreview);
  }
  if (_rangePreview) _rangePreview->set_visible(true);
  if (_rangePreviewBoost) _rangePreviewBoost->set_visible(rb > r);
  if (_selectedChar) {
    getMouseCoords();
    // The shape is new and unplaced, so the flag is raised to make updateGhost position it even
    // though the mouse has not changed squares.
    _mouseSquareChange = true;
    updateGhost();
  }
}

void BattleField::showRangePreviewBoost(const Ref<DefenderSprite>& defender, std::optional<int32_t> level) {
  // The level only tells whether a boost is being looked at; the range shown is that of the
  // defender's present boost plus one.
  if (!level || *level == -1) {
    showRangePreview(defender->zone);
  } else {
    auto stats = defender->character ? defender->character->getStats(true, true, defender->boost + 1, true)
                                     : nullptr;
    showRangePreview(defender->zone, stats ? std::optional<double>(stats->range) : std::nullopt);
  }
  if (!_selectBox) return;
  // The shapes are new and have no place yet, so each visible one is centred on the selection box.
  for (auto& s : {_rangePreview, _rangePreviewBoost}) {
    if (!s || !s->visible) continue;
    s->x = _selectBox->x + (_selectBox->width - s->width) * 0.5;
    s->y = _selectBox->y + (_selectBox->height - s->height) * 0.5;
  }
}

// --- the placement ghost, the spell cursor and clicks ---

bool BattleField::isSpellIllegal() {
  // Off the map a spell cannot be cast, but over its own button the cursor is not marked as
  // illegal.
  return (_mouseSquareX == -1 || _mouseSquareY == -1) && !mouseIsOverSpellButton;
}

void BattleField::updateGhostSpell() {
  if (!_ghostSpell) return;
  _ghostSpell->set_illegal(isSpellIllegal());
  if (kite::KtG::mouse) {
    _ghostSpell->x = Conventions::toInt(kite::KtG::mouse->x);
    _ghostSpell->y = Conventions::toInt(kite::KtG::mouse->y);
  }
}

void BattleField::updateSpellReady(const std::string& spellId, bool ready) {
  // Readiness matters to the cursor only for the spell it is showing.
  if (_selectedSpell && _ghostSpell && _selectedSpell->str_id == spellId) _ghostSpell->set_wait(!ready);
}

void BattleField::updateSelectedEnemyBox() { selectCreature(_selectedEnemy); }

// Returns whether the chosen hero can be paid for, and as a side effect shows or hides the label.
// With no hero chosen the answer is true.
bool BattleField::checkGhostPSI() {
  if (!_selectedChar) {
    if (_needPSI) _needPSI->set_visible(false);
    return true;
  }
  auto cls = _selectedChar->class_ptr;
  const double cost = cls ? cls->cost_summon : 0;
  if (cost > currentPSI(_battleState)) {
    if (_needPSI) {
      // On the square's top-left corner, moved left only as far as keeps it on the map.
      const double right = get_x() + double(get_widthInPixels());
      const double x = get_x() + double(_mouseSquareX) * squareWidth;
      // On a field ending at 1000, a label 120 wide wanted at 960 is moved to 880. The outer
      // maximum keeps a label wider than the field at its left edge.
      _needPSI->x = std::max(get_x(), std::min(x, right - _needPSI->get_width()));
      _needPSI->y = get_y() + double(_mouseSquareY) * squareHeight;
      _needPSI->set_visible(true);
    }
    return false;
  }
  if (_needPSI) _needPSI->set_visible(false);
  return true;
}

namespace {

void tint(KtSprite* sprite, uint32_t argb, vellum::display::BlendMode blend) {
  if (!sprite) return;
  // The top byte of the colour is dropped, so a tint leaves the sprite's transparency alone.
  sprite->set_color(argb & 0xFFFFFFu);
  sprite->set_blend(blend);
}

}  // namespace

void BattleField::updateGhost(bool force) {
  // Works only when the mouse enters another square, or when refreshPSI forces it because the
  // price may have become affordable.
  if (!force && !_mouseSquareChange) return;
  const bool isShort = !checkGhostPSI();
  bool blocked = false;
  if (_mouseSquareChange) {
    if (_mouseSquareX == -1 || _mouseSquareY == -1) {
      // Off the field the preview disappears, but the hero remains chosen and returns with the
      // mouse.
      for (KtBasic* b : {static_cast<KtBasic*>(_ghostToPlace.get()), static_cast<KtBasic*>(_rangePreview.get()),
                         static_cast<KtBasic*>(_needPSI.get())})
        if (b) b->set_visible(false);
      return;
    }
    if (_ghostToPlace) {
      _ghostToPlace->set_visible(true);
      // Where the model stands a hero placed here: the square's whole-pixel corner, one pixel
      // up (BattleModel::placeDefender).
      _ghostToPlace->x = Conventions::toInt(get_x() + double(_mouseSquareX) * squareWidth);
      _ghostToPlace->y = Conventions::toInt(get_y() + double(_mouseSquareY) * squareHeight) - 1;
    }
    if (_rangePreview) {
      _rangePreview->set_visible(true);
      // Centres the range on the square: a preview of 256 over a square of 64 starts 96 pixels to
      // the left of it.
      _rangePreview->x = get_x() + double(_mouseSquareX) * squareWidth + (_rangePreview->width - squareWidth) * -0.5;
      _rangePreview->y =
          get_y() + double(_mouseSquareY) * squareHeight + (_rangePreview->height - squareHeight) * -0.5;
    }
    // Closed by the terrain or a crater in the grid, or by a defender, whom the grid does not know
    // about.
    blocked = (_grid && _grid->getTile(_mouseSquareX, _mouseSquareY) == 0) ||
              checkDefenderLoc(_mouseSquareX, _mouseSquareY);
    blocked = blocked || (_selectedChar && _selectedChar->cooling_down);
  }
  using vellum::display::BlendMode;
  // A closed square and too little PSI look the same; only the label tells them apart.
  if (blocked || isShort) {
    tint(_ghostToPlace.get(), GHOST_ILLEGAL_COLOR, BlendMode::Normal);
    tint(_rangePreview.get(), GHOST_ILLEGAL_COLOR, BlendMode::Normal);
  } else {
    tint(_ghostToPlace.get(), GHOST_LEGAL_COLOR, BlendMode::Add);
    tint(_rangePreview.get(), GHOST_LEGAL_COLOR, BlendMode::Normal);
  }
}

void BattleField::onClickCanvas() {
  _mouseIsDown = true;
  // The square is read again because the pointer may have moved since the last update.
  getMouseCoords();
  if (editMode) {
    onEditClick(_mouseSquareX, _mouseSquareY);
  } else if (_selectedChar) {
    tryPlaceDefender(_selectedChar);
  } else if (!_selectedSpell) {
    // The exact position is passed, not the square, because enemies are picked by distance.
    if (trySelectSomething(_mouseSquareX + _mouseSquareInsideX, _mouseSquareY + _mouseSquareInsideY) &&
        _selectedSpell)
      onSelectSpell(nullptr, 0);
    return;
  }
  // Placing a hero ends here, since choosing him had already cleared the spell.
  if (!_selectedSpell) return;
  // A click beside the map is the way to put a chosen spell away.
  if (_mouseSquareX == -1 || _mouseSquareY == -1) {
    onSelectSpell(nullptr, 0);
    return;
  }
  // A spell tied to the ground is not sent from a closed square and stays chosen for another try.
  if (!_selectedSpell->placeAnywhere && !isSquareLegal(_mouseSquareX, _mouseSquareY)) return;
  kite::addons::ui::KtUI::event("place_spell", nullptr, vellum::core::Dynamic(_selectedSpell));
}

bool BattleField::isSquareLegal(int32_t x, int32_t y) {
  // The bounds come first, so the grid is asked only about squares of the field.
  if (x < 0 || y < 0 || x >= widthInSquares || y >= heightInSquares) return false;
  if (!_grid || _grid->getTile(x, y) != 1) return false;
  return !checkDefenderLoc(x, y);
}

void BattleField::tryPlaceDefender(const Ref<Character>& character) {
  (void)character;  // the event carries the chosen hero, its only caller's argument
  const int32_t x = _mouseSquareX, y = _mouseSquareY;
  if (!isSquareLegal(x, y)) return;
  // The field only asks: the listener decides on the placement and gets the hero with the square.
  kite::addons::ui::KtUI::event("place_defender", nullptr, vellum::core::Dynamic(_selectedChar),
                                vellum::core::Dynamic::array({x, y}));
}

namespace {

bool ignored(const BattleField::Ignore* ignore, const kite::KtSprite* sprite) {
  if (!ignore) return false;
  for (const auto& s : *ignore)
    if (s.get() == sprite) return true;
  return false;
}

BattleField::Search startSearch(double x, double y, double maxRange, const Ref<SpellAction>& spell) {
  BattleField::Search search;
  search.locX = x;
  search.locY = y;
  // Distances are compared squared, so no root is needed. A range of 0 stays 0, which distanceTest
  // takes as unlimited.
  search.r2 = maxRange * maxRange;
  // Starts at infinity so that the first creature within range is accepted.
  search.best_d2 = std::numeric_limits<double>::infinity();
  search.scrutiny = spell ? spell->getValueF("scrutiny", nullptr, 1.0) : 1.0;
  return search;
}

}  // namespace

// Measures one creature from the search point and keeps it if it is the nearest so far. The half
// square added moves from its corner to its centre.
BattleField::Search& BattleField::distanceTest(Search& search, const CreatureSprite& creature) {
  double cx = const_cast<CreatureSprite&>(creature).get_locX() + 0.5;
  double cy = const_cast<CreatureSprite&>(creature).get_locY() + 0.5;
  // A scrutiny below 1 misjudges positions on purpose. At 0.75 on a field 20 wide, a creature may
  // seem up to 2.5 squares to either side. The random source is used only in this case.
  if (search.scrutiny < 1) {
    const double blur = std::min(1.0, 1 - search.scrutiny);
    const double rx = kite::KtG::random->float_(-0.5, 0.5);
    const double ry = kite::KtG::random->float_(-0.5, 0.5);
    cx += rx * blur * widthInSquares;
    cy += heightInSquares * blur * ry;
  }
  search.dx = search.locX - cx;
  search.dy = search.locY - cy;
  search.d2 = search.dx * search.dx + search.dy * search.dy;
  // With equal distances the creature tested first stays, because the comparison is strict.
  if ((search.r2 <= 0 || search.d2 <= search.r2) && search.d2 < search.best_d2) {
    search.best_d2 = search.d2;
    search.best = std::static_pointer_cast<CreatureSprite>(
        const_cast<CreatureSprite&>(creature).shared_from_this());
  }
  return search;
}

// Gives the nearest living enemy in squares from a point, or null. A range of 0 has no limit, and
// an empty type accepts every type.
Ref<EnemySprite> BattleField::findClosestEnemy(double x, double y, double maxRange, const std::string& type,
                                               const Ref<SpellAction>& spell, const Ignore* ignore,
                                               bool skipPhased) {
  Search search = startSearch(x, y, maxRange, spell);
  for (const auto& e : _enemies) {
    if (!e || !e->alive || e->dying) continue;
    if (skipPhased && e->phasedOut) continue;
    if (!type.empty() && !e->checkHasType(type)) continue;
    if (ignored(ignore, e.get())) continue;
    distanceTest(search, *e);
  }
  return std::dynamic_pointer_cast<EnemySprite>(search.best);
}

Ref<DefenderSprite> BattleField::findClosestDefender(double x, double y, double maxRange,
                                                     const std::string& type, const Ref<SpellAction>& spell,
                                                     const Ignore* ignore) {
  Search search = startSearch(x, y, maxRange, spell);
  // Without a spell every flag is false, so none of the class conditions below applies.
  auto flag = [&spell](const char* name) { return spell && spell->getValueBool(name); };
  for (const auto& d : _defenders) {
    if (!d || !d->alive || d->dying) continue;
    if (ignored(ignore, d.get())) continue;
    const auto& c = d->charClass;
    // The type is matched against the start of the class id, so "arch" accepts "archer". A
    // defender without a class matches no type.
    if (!type.empty() && (!c || c->id.rfind(type, 0) != 0)) continue;
    // Without a class these are all false: such a defender fails "ally" but passes "not_ally".
    const bool ally = c && c->isAlly, mcguffin = c && c->isMcguffin, minion = c && c->isMinion;
    if ((flag("ally") && !ally) || (flag("not_ally") && ally) || (flag("mcguffin") && !mcguffin) ||
        (flag("not_mcguffin") && mcguffin) || (flag("minion") && !minion) ||
        (flag("not_minion") && minion))
      continue;
    distanceTest(search, *d);
  }
  return std::dynamic_pointer_cast<DefenderSprite>(search.best);
}

Ref<CreatureSprite> BattleField::findClosestCreature(double x, double y, double maxRange,
                                                     const std::string& type, const Ref<SpellAction>& spell,
                                                     const Ignore* ignore, bool skipPhased) {
  Ref<CreatureSprite> enemy = findClosestEnemy(x, y, maxRange, type, spell, ignore, skipPhased);
  Ref<CreatureSprite> defender = findClosestDefender(x, y, maxRange, type, spell, ignore);
  // With only one found, that one is the answer; with neither, the result is null.
  if (!enemy || !defender) return defender ? defender : enemy;
  // The two winners are compared by their true distance, without the blur each search may have
  // used. On a tie the defender is taken.
  auto d2 = [x, y](CreatureSprite& c) {
    const double dx = x - (c.get_locX() + 0.5), dy = y - (c.get_locY() + 0.5);
    return dx * dx + dy * dy;
  };
  return d2(*defender) > d2(*enemy) ? enemy : defender;
}

BattleField::InteractiveRef BattleField::findClosestInteractive(double x, double y, double maxRange,
                                                                const std::optional<std::string>& type,
                                                                const Ignore* ignore, bool skipPhased) {
  // No type, an empty one and "*" all mean any interactive, and then the index is not consulted.
  const bool anyType = !type || type->empty() || *type == "*";
  std::vector<Ref<kite::KtSprite>> sprites;
  Ref<OmniData> hub = OmniData::OMNI;
  for (const auto& entry : _interactives) {
    if (!entry || ignored(ignore, entry->sprite.get())) continue;
    if (!anyType) {
      Ref<InteractiveData> data;
      if (hub && hub->index && hub->index->interactives) {
        auto it = hub->index->interactives->find(entry->id);
        if (it != hub->index->interactives->end()) data = it->second;
      }
      // An entry unknown to the index cannot show its type and is left out.
      if (!data || !data->type || data->type->rfind(*type, 0) != 0) continue;
    }
    sprites.push_back(entry->sprite);
  }
  auto winner = findClosestSprite(x, y, maxRange, sprites, skipPhased);
  if (!winner) return nullptr;
  // The search works on sprites, so the winner is traced back to its record here.
  for (const auto& entry : _interactives)
    if (entry && entry->sprite == winner) return entry;
  return nullptr;
}

Ref<kite::KtSprite> BattleField::findClosestSprite(double x, double y, double maxRange,
                                                   const std::vector<Ref<kite::KtSprite>>& sprites,
                                                   bool skipPhased) {
  // Sprites are placed by their corner, so the point is moved back by half a square and corner is
  // compared with corner, in pixels.
  auto corner = getMapLocInPixels(x - 0.5, y - 0.5);
  const double reach = maxRange * squareHeight;
  // Unlike distanceTest, a range of 0 is a real limit here and reaches only a sprite at the very
  // point.
  const double limit = reach * reach;
  double best = std::numeric_limits<double>::infinity();
  Ref<kite::KtSprite> found;
  for (const auto& s : sprites) {
    if (!s || !s->alive) continue;
    if (skipPhased) {
      auto enemy = std::dynamic_pointer_cast<EnemySprite>(s);
      if (enemy && enemy->phasedOut) continue;
    }
    const double dx = corner->x - (s->x + 0.5), dy = corner->y - (s->y + 0.5);
    const double d2 = dx * dx + dy * dy;
    if (d2 <= limit && d2 < best) {
      best = d2;
      found = s;
    }
  }
  return found;
}

// Tries the clicked square's defender, then a nearby enemy, then the defender one square lower.
// The order decides who is picked where they overlap.
bool BattleField::trySelectSomething(double x, double y) {
  const int32_t sx = Conventions::toInt(x), sy = Conventions::toInt(y);
  Ref<DefenderSprite> below;
  for (auto& d : _defenders) {
    if (!d || !d->alive || d->dying) continue;
    if (d->squareX == sx && d->squareY == sy) {
      onSelectDefender(d);
      return true;
    }
    if (d->squareX == sx && d->squareY == sy + 1) below = d;
  }
  // While a spell is chosen only defenders can be picked, so clicks on enemies remain free for the
  // spell.
  if (_selectedSpell) return false;
  // The enemy's centre must be within half a square of the click.
  if (auto enemy = findClosestEnemy(x, y, 0.5)) {
    onSelectEnemy(enemy, true);
    return true;
  }
  // A click on open ground clears the selection; one off the field leaves it.
  if (_mouseSquareX != -1 && _mouseSquareY != -1) {
    if (_selectedDefender) onSelectDefender(nullptr);
    if (_selectedEnemy) onSelectEnemy(nullptr, true);
  }
  // The lowest 30 percent of a square also selects the defender standing just below it. The
  // selection was cleared above, so clicking there again selects him anew and does not toggle him
  // off.
  if (below && _mouseSquareInsideY >= 0.7) {
    onSelectDefender(below);
    return true;
  }
  return false;
}

// --- the map editor ---

int32_t BattleField::set_editLayer(int32_t value) {
  // Without layers the index stays a usable 0 (a stored -1 would make the mouse read layer -1).
  if (tileLayers.empty()) return editLayer;
  const int32_t n = int32_t(tileLayers.size());
  // With 4 layers, 9 becomes 3 and -2 becomes 0, so the result can be used as an index.
  editLayer = value >= n ? n - 1 : (value < 0 ? 0 : value);
  return editLayer;
}

// A source has several pixels per square, and the whole block is painted: at 3 tiles, square 2,1
// covers columns 6 to 8 and rows 3 to 5.
void BattleField::setPixel(BitmapData& image, int32_t x, int32_t y, uint32_t color) {
  const int32_t t = tilesPerSquare;
  if (t == 1) {
    image.setPixel(x, y, color);
    return;
  }
  for (int32_t i = 0; i < t; ++i)
    for (int32_t j = 0; j < t; ++j) image.setPixel(t * x + i, t * y + j, color);
}

// Fills in place and returns null when a square is one pixel; otherwise returns a new picture that
// the caller must put in the old one's place.
BattleField::Bitmap BattleField::floodFill(BitmapData& image, int32_t x, int32_t y, uint32_t color) {
  if (tilesPerSquare == 1) {
    image.floodFill(x, y, color);
    return nullptr;
  }
  // Shrunk to one pixel per square first, so the filling runs from square to square.
  auto small = preciseDownScale(image, tilesPerSquare);
  small->floodFill(x, y, color);
  return BattleFieldUtility::preciseScale(*small, tilesPerSquare);
}

void BattleField::onEditClick(int32_t x, int32_t y) {
  // The pointer off the map (a drag leaving it) is no square.
  if (x < 0 || y < 0 || x >= widthInSquares || y >= heightInSquares) return;
  // Relies on the tile tools being numbered in one row from toggle to erase fill. They need an
  // edit layer with a source picture, while the location tools do not.
  const bool tileTool = editTool >= EDIT_TOGGLE && editTool <= EDIT_ERASE_FILL;
  if (tileTool && (editLayer < 0 || size_t(editLayer) >= tileLayers.size() ||
                   size_t(editLayer) >= _tileSources.size() || !_tileSources[size_t(editLayer)]))
    return;
  switch (editTool) {
    case EDIT_TOGGLE: {
      auto& layer = *tileLayers[size_t(editLayer)];
      auto& source = *_tileSources[size_t(editLayer)];
      const int32_t t = std::max(1, tilesPerSquare);
      // One pixel speaks for the square. getPixel leaves out the alpha, so the layer's colour is
      // masked before they are compared.
      const uint32_t here = source.getPixel(t * x, t * y);
      // A square already of the layer's colour goes back to black, so the tool toggles.
      setPixel(source, x, y, here == (uint32_t(layer.rgb) & 0xFFFFFFu) ? 0u : uint32_t(layer.rgb));
      break;
    }
    case EDIT_DRAW:
      setPixel(*_tileSources[size_t(editLayer)], x, y, uint32_t(tileLayers[size_t(editLayer)]->rgb));
      break;
    case EDIT_ERASE:
      setPixel(*_tileSources[size_t(editLayer)], x, y, 0);
      break;
    case EDIT_DRAW_FILL:
    case EDIT_ERASE_FILL: {
      auto& source = _tileSources[size_t(editLayer)];
      const uint32_t c = editTool == EDIT_DRAW_FILL ? uint32_t(tileLayers[size_t(editLayer)]->rgb) : 0u;
      if (auto filled = floodFill(*source, x, y, c)) {
        source->dispose();
        // The name is a reference into _tileSources, so this puts the filled picture where the
        // rebuild below will read it.
        source = filled;
      }
      break;
    }
    case EDIT_PLACE_LOC: {
      // Only starts (0) and ends (1) have a list.
      if (editParamInt == -1 || editParamStr.empty() || (editParamInt != 0 && editParamInt != 1)) return;
      // A location of that type and name is moved if it exists and made if not, so a name does not
      // appear twice in its list.
      if (auto loc = getMapLoc(editParamInt, editParamStr, true)) {
        loc->x = x;
        loc->y = y;
      }
      refreshSigils();
      return;
    }
    case EDIT_ERASE_LOC: {
      // Repeats until the square is clear, since several locations can share it.
      for (auto loc = getLocAt(x, y); loc; loc = getLocAt(x, y)) {
        auto* list = loc->type == 0 ? &startLocs : &endLocs;
        auto it = std::find(list->begin(), list->end(), loc);
        if (it != list->end()) list->erase(it);
        // Passing false only looks for a sigil, so none is made just to be removed.
        if (auto sigil = fetchSigil(loc, false)) {
          remove(sigil, true);
          if (_underlay) _underlay->remove(sigil, true);
          auto s = std::find(locSigils.begin(), locSigils.end(), sigil);
          if (s != locSigils.end()) locSigils.erase(s);
          sigil->destroy();
        }
      }
      refreshSigils();
      return;
    }
    default:
      return;
  }
  // The edited layer's tile map is rebuilt from its source.
  const size_t L = size_t(editLayer);
  if (L < _tilemaps.size() && _tilemaps[L]) {
    remove(_tilemaps[L], true);
    _tilemaps[L]->destroy();
    _tilemaps[L] = nullptr;
  }
  const auto& layer = tileLayers[L];
  const int32_t m = std::max(1, layer->size_mult);
  const int32_t w = widthInTiles / m, h = heightInTiles / m;
  Grid data = BattleFieldUtility::bmpToIntLayer(layer->rgb, *_tileSources[L], w, h);
  if (layer->sheet == TILESHEET_DEFAULT && tilesetStyle == "ev2") data = BattleFieldUtility::autoMap(data, w, h);
  auto map = BattleFieldUtility::makeTilemap(data, w, h, m * tileWidth, m * tileHeight, layer, "", tilesetStyle);
  if (map) {
    map->x = get_x();
    map->y = get_y();
  }
  // The list may be shorter than the layer's number, and is lengthened before the new map is
  // stored.
  if (_tilemaps.size() <= L) _tilemaps.resize(L + 1);
  _tilemaps[L] = map;
  refreshTilemaps();
}

void BattleField::updateEditor() {
  auto& mouse = kite::KtG::mouse;
  // A held button acts once for each square entered, so dragging with the toggle tool does not
  // flip one square back and forth.
  if (mouse && (mouse->get_pressed() || mouse->get_justPressed()) && _mouseSquareChange) onClickCanvas();
}

vellum::xml::XmlElement BattleField::get_saveXML() {
  auto data = vellum::xml::XmlElement::parse("<data/>", "saved map").firstElement();
  auto tiles = vellum::xml::XmlElement::parse("<tiles/>", "saved map").firstElement();
  const auto tileTemplate = vellum::xml::XmlElement::parse("<tile/>", "saved map").firstElement();
  for (size_t i = 0; i < tileLayers.size(); ++i) {
    const auto& layer = tileLayers[i];
    if (!layer) continue;
    auto tile = tiles.insertCopy(tileTemplate, i);
    // Sixteen characters hold the longest result: "0x", eight digits and the closing zero make
    // eleven.
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "0x%06X", unsigned(layer->rgb));
    tile.setAttribute("rgb", rgb);
    tile.setAttribute("value", simplifyAssetID(layer->asset_id));
    // Written only when it differs from 1, which keeps ordinary layers short.
    if (layer->size_mult != 1) tile.setAttribute("size_mult", std::to_string(layer->size_mult));
    tile.setAttribute("layer", std::to_string(i));
    if (layer->sheet == TILESHEET_SINGLE) tile.setAttribute("tile_sheet", "single");
  }
  data.insertCopy(tiles, 0);
  return data;
}

std::string BattleField::get_saveXMLStr() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + get_saveXML().print();
}

BattleField::Bitmap BattleField::get_saveBMP() {
  const int32_t n = int32_t(_tileSources.size()), W = widthInSquares, H = heightInSquares;
  // One panel more than there are sources: the first stays black and source k goes to panel k + 1.
  // Three sources on a field 20 wide give 80 pixels, with the first source starting at 20.
  auto image = make<BitmapData>((n + 1) * W, H, false, 0u);
  _flashPoint = vellum::geom::Point(0, 0);
  for (int32_t k = 0; k < n; ++k) {
    // A layer without a source leaves its panel black, so the ones after it keep their positions.
    if (!_tileSources[size_t(k)]) continue;
    _flashPoint.x = double(W) * (k + 1);
    // Sources of several tiles a square go back to a pixel a square, as the reader scales
    // its panels up again; otherwise they would overlap the next panel.
    Bitmap scaled = tilesPerSquare > 1 ? preciseDownScale(*_tileSources[size_t(k)], tilesPerSquare) : nullptr;
    const auto& source = scaled ? *scaled : *_tileSources[size_t(k)];
    image->copyPixels(source, source.rect(), _flashPoint);
  }
  return image;
}

void BattleField::saveMap(const std::string& folder, const std::string& mapId) {
  // The id becomes part of a path, so a slash or a dot, which could lead to another folder, is
  // refused along with an empty id.
  const bool plain = !mapId.empty() && std::all_of(mapId.begin(), mapId.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  if (!plain) throw Error("map id \"" + mapId + "\": only letters, digits, '_' and '-' make a map file name");
  const std::string base = folder + "/" + mapId;
  // The document is written before the picture as a separate file, so an error in between leaves a
  // new document beside the old picture.
  vellum::core::DurableFile::write(base + ".xml", get_saveXMLStr());
  auto image = get_saveBMP();
  const auto bytes = image->encode(image->rect());
  // The encoded bytes are passed with their length, because picture data may contain zero bytes.
  vellum::core::DurableFile::write(base + ".png",
                                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace com::corvanta::vexil
