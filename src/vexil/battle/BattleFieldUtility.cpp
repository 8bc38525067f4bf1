/*
 * Turns a battle map's XML and image into the objects that are drawn. processXml reads layers,
 * tweaks, locations and features; preProcessPng cuts the image into panels and centres them on the
 * battlefield; processPng scales the panels to tiles and builds tile maps, doodad maps and feature
 * sprites from their colours. Panels are matched to layers by position, so the sorted order from
 * processXml must be kept between the steps. Two generators are shared by all calls, one reseeded
 * for tile maps and one reset before the features, so the order of draws decides which pictures
 * appear.
 */
#include "vexil/battle/BattleFieldUtility.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/VEXILEntitySprite.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/BattleCondition.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/PMRandom.h"
#include "vexil/util/SortaRandom.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::U;
using kite::tile::KtTilemap;
using kite::tile::KtTilemapAutoTiling;
using vellum::core::Error;
using vellum::core::Num;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;
using vellum::xml::XmlElement;

// Both generators are made on first use and dropped by resetStatics, so code here must allow for a
// null one.
Ref<PMRandom> BattleFieldUtility::_randEngine;
Ref<SortaRandom> BattleFieldUtility::_sortaRandom;

// Index 4 is what TILE_REMAP_ARRAY gives for code 1, a filled cell. RAND_0_CHOICES holds the list
// of tiles that may stand in for it, so large filled areas do not repeat one tile.
const BattleFieldUtility::Grid BattleFieldUtility::RAND_0_INDECES = {4};
const std::vector<BattleFieldUtility::Grid> BattleFieldUtility::RAND_0_CHOICES = {
    {4, 10, 12, 13, 14, 16}};

namespace {

constexpr uint32_t BLACK = 0xFF000000u;

// The bool exists so that the registration runs while the program's statics are set up; its value
// is not read here.
const bool staticsReset = kite::KtG::addStartReset(&BattleFieldUtility::resetStatics);

// Without OMNI the answer is false, so paths fall back to the original style.
bool spriteModeHD() {
  return OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
}

// The feature's art in the current style, the variant's when one is given.
std::string featureGfx(const std::string& name, std::optional<int32_t> variant) {
  // In HD, the name "rock" with variant 2 gives "_hd/tiles/feature_rock_2" before U::gfx completes
  // it; with no variant the suffix is left off.
  std::string path = std::string(spriteModeHD() ? "_hd/" : "_orig/") + "tiles/feature_" + name;
  if (variant) path += "_" + std::to_string(*variant);
  return U::gfx(path);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string replaceFirst(const std::string& text, const std::string& find,
                         const std::string& with) {
  size_t at = text.find(find);
  // Text without the part comes back unchanged, so callers that need to know whether a swap took
  // place must test for the part first.
  if (at == std::string::npos) return text;
  return text.substr(0, at) + with + text.substr(at + find.size());
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(at, start);
    // At the last part `end` is npos and the length is larger than what remains, which substr cuts
    // at the end of the text. Empty text therefore gives one empty part, not an empty list.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The tile art of a layer for the current art style, with the sheets' tile size in pixels.
struct TileArt {
  std::string path;
  // The tile size of the chosen sheets from the graphics table, less one for the offbyone sheets.
  int32_t tileConstant = 0;
  // Whether HD art was really chosen, which can be false in HD mode when the sheet has no HD
  // version. Callers scale by this, not by the global mode.
  bool hd = false;
};

TileArt tileArt(const std::string& path, int32_t tileHeight, const std::string& source) {
  TileArt art;
  art.hd = spriteModeHD();
  // A sheet drawn in the original style only is shown as that style shows it.
  if (art.hd && contains(path, "/tiles/") &&
      !vellum::Assets::exists(replaceFirst(path, "/tiles/", "/_hd/tiles/")))
    art.hd = false;
  auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  // The size is looked up after `hd` is settled, so a sheet that fell back to the original style
  // gets that style's size. A missing table gives -1 and ends in the error below.
  art.tileConstant = graphics ? graphics->getHeight(art.hd ? "tile_hd" : "tile") : -1;
  if (art.tileConstant < 1)
    throw Error(source + ": the graphics table gives no tile size (\"" +
                (art.hd ? "tile_hd" : "tile") + "\")");
  // With a table size of 17 and tiles of 32 pixels, 34 - 32 is 2, so the offbyone sheets are used
  // with a size of 16, exactly half of 32. The 64-bit product cannot overflow.
  bool offByOne = !art.hd && 2 * int64_t(art.tileConstant) - tileHeight == 2;
  art.path = path;
  if (art.hd) {
    if (contains(path, "/tiles/")) art.path = replaceFirst(path, "/tiles/", "/_hd/tiles/");
  } else {
    art.path = replaceFirst(path, "/tiles/", offByOne ? "/_orig/tiles/offbyone/" : "/_orig/tiles/");
    if (offByOne) art.tileConstant -= 1;
  }
  return art;
}

Ref<kite::math::KtPoint> point(double x, double y) {
  return make<kite::math::KtPoint>(x, y);
}

// A new opaque image of the size with the region of `from` at its top left.
Ref<BitmapData> cut(const BitmapData& from, int32_t x, int32_t width, int32_t height,
                    uint32_t fill = 0xFFFFFFFFu) {
  auto out = make<BitmapData>(width, height, false, fill);
  out->copyPixels(from, Rectangle{double(x), 0, double(width), double(height)}, Point{0, 0});
  return out;
}

}  // namespace

// After this rand_lambda throws until rand_init is called again, while the feature generator is
// made anew by the next call that needs it.
void BattleFieldUtility::resetStatics() {
  _randEngine = nullptr;
  _sortaRandom = nullptr;
}

// Maps the codes left by reduceNumber to tile positions on an ev2 sheet. The table runs to 480,
// the largest code listed, and a code without a pair stays -1, as does code 0, an empty cell with
// no filled neighbour.
const BattleFieldUtility::Grid& BattleFieldUtility::TILE_REMAP_ARRAY() {
  static const Grid table = [] {
    Grid t(481, -1);
    static constexpr int32_t PAIRS[][2] = {
        {1, 4},    {2, 7},    {4, 3},    {6, 15},   {8, 1},    {10, 46},  {12, 9},   {14, 47},
        {16, 5},   {18, 17},  {20, 39},  {22, 36},  {24, 11},  {26, 45},  {28, 42},  {30, 31},
        {32, 6},   {40, 40},  {48, 33},  {56, 49},  {64, 0},   {66, 27},  {80, 37},  {82, 52},
        {96, 21},  {112, 32}, {128, 2},  {130, 38}, {132, 29}, {134, 51}, {160, 43}, {192, 19},
        {194, 34}, {224, 18}, {256, 8},  {260, 41}, {264, 35}, {268, 48}, {288, 25}, {296, 28},
        {320, 44}, {352, 24}, {384, 23}, {388, 30}, {416, 26}, {448, 20}, {480, 22}};
    // A code is the index and the tile is the value: {1, 4} sends a filled cell to tile 4.
    for (const auto& p : PAIRS) t[size_t(p[0])] = p[1];
    return t;
  }();
  return table;
}

// ---- the map XML

namespace {

// Appends the location elements of a kind to the list, offset; at most MAX_ITEMS in all.
void readLocations(const XmlElement& tiles, const char* kind, int32_t offsetX, int32_t offsetY,
                   BattleFieldUtility::Locations& into, size_t& count) {
  for (const auto& e : tiles.elements(kind)) {
    // The count belongs to the caller and runs on through all kinds of location, so the limit
    // covers them together. It is tested before the element is read.
    if (++count > BattleFieldUtility::MAX_ITEMS)
      throw Error("more than " + std::to_string(BattleFieldUtility::MAX_ITEMS) +
                  " map locations");
    auto loc = MapLoc::fromXML(e);
    // Wrapping addition keeps extreme coordinates in the XML from overflowing a signed integer,
    // which would be undefined behaviour.
    loc->x = Num::wrapAdd(loc->x, offsetX);
    loc->y = Num::wrapAdd(loc->y, offsetY);
    into.push_back(loc);
  }
}

void readMcguffin(const XmlElement& xml, MapMcguffin& m) {
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  // The party character a copy_from text names ("<class>_<handle>"), else none.
  auto named = [&](const XmlElement& e) -> Ref<Character> {
    std::string from = U::xml_str(e, "copy_from");
    if (from.empty() || !party) return nullptr;
    std::vector<std::string> parts = split(from, '_');
    // Both a class and a handle are needed. "knight_bob_x" splits into three parts, of which the
    // first two are used.
    if (parts.size() < 2) return nullptr;
    return party->getCharacter(parts[0], parts[1]);
  };
  if (xml.hasElement("character")) {
    auto c = xml.element("character");
    m.characterClass = U::xml_str(c, "char_class", true, "mcguffin");
    m.characterHandle = U::xml_str(c, "handle", true, "mcguffin");
  }
  if (xml.hasElement("skills")) {
    auto c = named(xml.element("skills"));
    if (c && c->skillLevels) {
      // The lists are copied, so later changes to the party character's skills do not reach the
      // map's record.
      m.attacks = std::make_shared<std::vector<int32_t>>(c->skillLevels->attacks);
      m.passives = std::make_shared<std::vector<int32_t>>(c->skillLevels->passives);
    }
  }
  if (xml.hasElement("level")) {
    auto e = xml.element("level");
    m.level = U::xml_i(e, "level", -1);
    // -1 is both the default for a missing attribute and the sign to take the level from
    // elsewhere. The level is set to 1 first, so it stays 1 if copy_from names nobody.
    if (m.level == -1) {
      m.level = 1;
      if (auto c = named(e)) m.level = c->get_level();
    }
  }
}

}  // namespace

// Reads the whole map record for one difficulty, with locations shifted by the offsets. An Error
// leaves with the source name in front if there is one; no partly read record is returned.
Ref<BattleMapData> BattleFieldUtility::processXml(const XmlElement& given, int32_t offsetX,
                                                  int32_t offsetY, const std::string& diff) {
  const std::string& source = given.source();
  try {
    // Casual has no data of its own here: it reads the waves and features marked for easy.
    std::string difficulty = diff == enums::Difficulty::CASUAL ? std::string(enums::Difficulty::EASY)
                                                                : diff;
    // The map's content may sit in a "data" element or directly in the given one.
    XmlElement root = given.hasElement("data") ? given.element("data") : given;
    auto map = make<BattleMapData>();
    if (root.hasElement("music")) map->music = U::xml_str(root.element("music"), "value", true);
    if (root.hasElement("victory"))
      for (const auto& c : root.element("victory").elements("condition"))
        map->victoryConditions.push_back(
            enums::BattleCondition::_new(U::xml_str(c, "value", true)));
    for (const auto& f : root.elements("failure"))
      map->failureConditions.push_back(enums::BattleCondition::_new(U::xml_str(f, "value", true)));
    for (const auto& a : root.elements("absent"))
      for (const auto& c : a.elements("_class"))
        map->absentCharacterClasses.push_back(U::xml_str(c, "id", true));
    // These classes are added to the absent ones the map itself names, without a test for
    // duplicates.
    if (OmniData::OMNI && OmniData::OMNI->PLAY_PLUS && OmniData::OMNI->party_data) {
      auto party = OmniData::OMNI->party_data;
      if (party->_list_classes)
        for (const auto& id : *party->_list_classes)
          if (party->checkClassPlusDisabled(id)) map->absentCharacterClasses.push_back(id);
    }
    if (root.hasElement("padding")) {
      auto p = root.element("padding");
      map->padding->top = U::xml_i(p, "top");
      map->padding->bottom = U::xml_i(p, "bottom");
      map->padding->left = U::xml_i(p, "left");
      map->padding->right = U::xml_i(p, "right");
    }
    if (root.hasElement("mcguffin")) {
      map->mcguffin = make<MapMcguffin>();
      readMcguffin(root.element("mcguffin"), *map->mcguffin);
    }
    // Layers, tweaks and locations all depend on this element; without it those lists stay empty
    // and the waves are not looked at.
    if (root.hasElement("tiles")) {
      auto tiles = root.element("tiles");
      bool hd = spriteModeHD();
      std::string def = U::xml_str(tiles, "default", true);
      if (!def.empty())
        map->tileLayers.push_back(make<MapTileLayer>(0u, MapTileLayer::getTileAssetId(def, hd), -1,
                                                     1, 1, MapTileLayer::DEFAULT_DOODAD_RGB, 1.0,
                                                     ""));
      std::vector<XmlElement> tweaks = tiles.elements("tweak_tile");
      // Checked before the loop, so an oversized list is refused without building any tweak.
      if (tweaks.size() > MAX_TWEAKS)
        throw Error("more than " + std::to_string(MAX_TWEAKS) + " tweak_tile elements");
      for (const auto& t : tweaks) {
        auto tweak = make<MapTweak>();
        // A missing colour stays empty rather than 0, since 0 is black, a colour the later steps
        // can match.
        auto colour = [&](const char* name) -> std::optional<uint32_t> {
          auto c = U::xml_color(t, name);
          if (!c) return std::nullopt;
          return static_cast<uint32_t>(*c);
        };
        tweak->rgb = colour("rgb");
        tweak->look = colour("look");
        tweak->walk = colour("walk");
        tweak->feature = U::xml_str(t, "feature");
        // "rock:3" becomes the feature "rock" with a count of 3, the upper end of the variants
        // featurePath draws from.
        size_t colon = tweak->feature.find(':');
        if (colon != std::string::npos) {
          tweak->featureCount = Num::parseInt(tweak->feature.substr(colon + 1));
          tweak->feature = tweak->feature.substr(0, colon);
        }
        map->tweaks.push_back(tweak);
      }
      std::vector<XmlElement> layers = tiles.elements("tile");
      // The default layer already in the list counts towards the limit.
      if (layers.size() + map->tileLayers.size() > MAX_TILE_LAYERS)
        throw Error("more than " + std::to_string(MAX_TILE_LAYERS) + " tile layers");
      if (!layers.empty()) {
        for (const auto& l : layers) map->tileLayers.push_back(MapTileLayer::fromXml(l, hd));
        // Later steps use positions in this list, so the order decides which panel and tile map
        // belong to a layer. Stability keeps layers that compare equal in XML order.
        std::stable_sort(map->tileLayers.begin(), map->tileLayers.end(),
                         [](const auto& a, const auto& b) { return MapTileLayer::sort(a, b) < 0; });
      }
      size_t count = 0;
      // Ends are read under the same condition as starts: a map with no start element gets no end
      // locations either.
      if (tiles.hasElement("start")) {
        readLocations(tiles, "start", offsetX, offsetY, map->startLocs, count);
        readLocations(tiles, "end", offsetX, offsetY, map->endLocs, count);
      }
      // Works out which starts this difficulty's waves use. UNKNOWN skips the filter and keeps
      // them all.
      if (root.hasElement("waves") && difficulty != enums::Difficulty::UNKNOWN) {
        // Names are matched as substrings of the joined loc texts, as the maps were made for.
        constexpr size_t MAX_USED = 65536;
        std::string used;
        size_t waveCount = 0;
        for (const auto& waves : root.elements("waves")) {
          if (enums::Difficulty::_new(U::xml_str(waves, "diff")) != difficulty) continue;
          for (const auto& wave : waves.elements("wave")) {
            if (++waveCount > MAX_ITEMS)
              throw Error("more than " + std::to_string(MAX_ITEMS) + " waves of one difficulty");
            std::string loc = U::xml_str(wave, "loc");
            // A text already contained is not added again, which keeps the joined text short when
            // many waves share a location. An empty loc counts as contained and adds nothing.
            if (contains(used, loc)) continue;
            used += loc;
            if (used.size() > MAX_USED)
              throw Error("the wave locations are longer than " + std::to_string(MAX_USED) +
                          " bytes");
          }
        }
        // Waves at "a" and then "c" join to "ac", so the start "b" becomes null while "a" and "c"
        // stay. Entries are nulled, not erased, so readers of startLocs must test each one. If no
        // wave matches the difficulty, each start with a name is nulled.
        for (auto& loc : map->startLocs)
          if (loc && !contains(used, loc->name)) loc = nullptr;
      }
      // The kinds go into one list in this order, each in XML order within its kind.
      for (const char* kind : {"boss", "teleport", "ally"})
        readLocations(tiles, kind, offsetX, offsetY, map->otherLocs, count);
    }
    // A missing list gives no items, not an error; too many items are refused before any is read.
    auto items = [&](const char* list, const char* item) {
      std::vector<XmlElement> out;
      if (root.hasElement(list)) out = root.element(list).elements(item);
      if (out.size() > MAX_ITEMS)
        throw Error("more than " + std::to_string(MAX_ITEMS) + " " + item + " elements");
      return out;
    };
    for (const auto& a : items("artlayers", "artlayer")) {
      auto art = make<MapArtItem>();
      art->asset = U::xml_name(a);
      art->x = U::xml_i(a, "x");
      art->y = U::xml_i(a, "y");
      art->layer = U::xml_i(a, "layer");
      map->artLayers.push_back(art);
    }
    for (const auto& f : items("features", "feature")) {
      // SPECIAL takes each feature whatever its flags say. A difficulty that is none of the four
      // named here takes none.
      bool taken = difficulty == enums::Difficulty::SPECIAL ||
                   (difficulty == enums::Difficulty::EASY && U::xml_bool(f, "easy")) ||
                   (difficulty == enums::Difficulty::MEDIUM && U::xml_bool(f, "medium")) ||
                   (difficulty == enums::Difficulty::HARD && U::xml_bool(f, "hard"));
      if (!taken) continue;
      auto feature = make<MapArtItem>();
      feature->asset = U::xml_name(f);
      feature->x = U::xml_i(f, "x");
      feature->y = U::xml_i(f, "y");
      // These features are placed by square and belong to no tile layer, unlike the art layers
      // above.
      feature->layer = -1;
      map->features.push_back(feature);
    }
    return map;
  } catch (const Error& e) {
    // Rethrown unchanged when there is no source, so the message does not begin with a bare colon.
    if (source.empty()) throw;
    throw Error(source + ": " + e.message());
  }
}

// The first layer in list order wins, matched by its tile or its doodad colour. The result is the
// layer's own number, not its position, and -1 when nothing matches.
int32_t BattleFieldUtility::getTileLayerByColor(uint32_t color, const Layers& layers) {
  for (const auto& l : layers)
    if (l->rgb == color || l->doodad_rgb == color) return l->layer;
  return -1;
}

// ---- sigils

Ref<KtUISprite> BattleFieldUtility::fetchSigil(const Ref<MapLoc>& loc, int32_t tileWidth,
                                               int32_t tileHeight,
                                               std::vector<Ref<KtUISprite>>* sigils,
                                               double xOffset, double yOffset, bool create) {
  Ref<KtUISprite> sprite;
  // A sigil in the list is found again by its name, such as "start_a" or "end_a". With no list
  // given, nothing is reused and each creating call makes a new sprite.
  if (sigils && (loc->type == MapLoc::START || loc->type == MapLoc::END)) {
    std::string wanted = (loc->type == MapLoc::START ? "start_" : "end_") + loc->name;
    for (const auto& s : *sigils)
      if (s && s->name == wanted) {
        sprite = s;
        break;
      }
  }
  if (!sprite && create) {
    sprite = make<KtUISprite>(0, 0);
    // 0.015625 is 1/64: squares 32 pixels wide give a scale of 0.5 and, below, frames of 32
    // pixels.
    double scale = tileWidth * 0.015625;
    std::string key = UU::scaleAndStoreBmp(SIGIL_SHEET, scale, -1, -1, false, true);
    int32_t frame = Conventions::toInt(scale * 64);
    sprite->loadGraphic(key, true, frame, frame);
    sprite->name = (loc->type == MapLoc::END ? "end_" : "start_") + loc->name;
    // Storing it under the name set above lets the next call for this location find it.
    if (sigils) sigils->push_back(sprite);
  }
  // Reached with nothing found and `create` false, so callers must allow for null.
  if (!sprite) return nullptr;
  static constexpr const char* LETTERS[] = {"a", "b", "c", "d", "e"};
  // The start "c" shows frame 2 and the end "c" frame 7. A name outside the five letters shows the
  // frame of "a".
  int32_t frame = 0;
  for (int32_t i = 0; i < int32_t(std::size(LETTERS)); ++i)
    if (loc->name == LETTERS[i]) frame = i;
  if (loc->type == MapLoc::END) frame += 5;
  sprite->animation->set_frameIndex(frame);
  // Frame and position are set on reused sigils too, so a call also moves an old one to the new
  // tile size and offset. Converting to double first avoids integer overflow.
  sprite->set_x(double(tileWidth) * loc->x + xOffset);
  sprite->set_y(double(tileHeight) * loc->y + yOffset);
  return sprite;
}

// ---- the seeded generator

void BattleFieldUtility::rand_init(int32_t seed) {
  // The engine object is kept and just its seed is replaced, so each call restarts the sequence
  // for the whole class.
  if (!_randEngine) _randEngine = make<PMRandom>();
  _randEngine->seed = seed;
}

double BattleFieldUtility::rand_lambda() {
  if (!_randEngine) throw Error("BattleFieldUtility.rand_lambda before rand_init");
  return _randEngine->nextFloat();
}

// Condenses a grid into one number used as a seed, so the same grid gets the same random tiles
// each time. {0, 1, 1} gives 0*0 + 1*1 + 2*1 = 3. The wrapping operations keep large maps from
// overflowing.
int32_t BattleFieldUtility::getTileSheetGestalt(const Grid& grid) {
  int32_t sum = 0;
  for (size_t i = 0; i < grid.size(); ++i)
    sum = Num::wrapAdd(sum, Num::wrapMul(static_cast<int32_t>(i), grid[i]));
  return sum;
}

// ---- grid helpers

int32_t BattleFieldUtility::arrayXY(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Cells are stored row by row: (2, 1) in a width of 5 is index 7. Outside the grid the answer is
  // -1, so a column past the edge cannot slip into the next row.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  return Num::wrapAdd(x, Num::wrapMul(y, width));
}

int32_t BattleFieldUtility::readIntArrayXY(const Grid& grid, int32_t x, int32_t y, int32_t width,
                                           int32_t height) {
  // -1 stands for "outside", which differs from both 0 and 1 in a layer grid. autoMap relies on
  // that to treat the border as empty.
  int32_t i = arrayXY(x, y, width, height);
  return i >= 0 && size_t(i) < grid.size() ? grid[size_t(i)] : -1;
}

int32_t BattleFieldUtility::getNeighbor(const Grid& grid, int32_t index, int32_t height,
                                        int32_t width, int32_t dx, int32_t dy) {
  // The guard also protects the division below. Note that height comes before width in the
  // parameters.
  if (width <= 0 || height <= 0) return 0;
  int64_t row = index / width;
  int64_t column = index - int64_t(width) * row;
  // A neighbour past the edge is pulled back onto it: from index 0 a step of (-1, -1) reads cell 0
  // again. readIntArrayXY reports -1 in that case instead.
  column = std::min<int64_t>(std::max<int64_t>(column + dx, 0), width - 1);
  row = std::min<int64_t>(std::max<int64_t>(row + dy, 0), height - 1);
  int64_t at = column + int64_t(width) * row;
  return at >= 0 && at < int64_t(grid.size()) ? grid[size_t(at)] : 0;
}

bool BattleFieldUtility::checkNeighborsInIntArray(const Grid& grid, int32_t index, int32_t height,
                                                  int32_t width, int32_t value, bool equal) {
  // With `equal` true all eight neighbours must have the value; with false none may. Since
  // getNeighbor clamps, a border cell is judged partly by itself and the cells next to it, so it
  // can still qualify.
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      if ((getNeighbor(grid, index, height, width, dx, dy) == value) != equal) return false;
    }
  return true;
}

// Cuts the combinations of neighbours down to those the sheet has art for. A filled cell is 1
// whatever lies around it. Otherwise a corner is dropped when a side touching it is set: north,
// north-west and south-east together keep just north and south-east.
int32_t BattleFieldUtility::reduceNumber(int32_t code) {
  if (code & CENTER) return 1;
  if (code & NORTH) code &= ~(NORTH_WEST | NORTH_EAST);
  if (code & SOUTH) code &= ~(SOUTH_WEST | SOUTH_EAST);
  if (code & WEST) code &= ~(NORTH_WEST | SOUTH_WEST);
  if (code & EAST) code &= ~(NORTH_EAST | SOUTH_EAST);
  return code;
}

// ---- the map image

BattleFieldUtility::Bitmap BattleFieldUtility::preProcessPng(
    const Bitmap& png, int32_t bfWidth, int32_t bfHeight, int32_t mapWidth, int32_t mapHeight,
    const Layers& tileLayers, const Ref<MapPadding>& padding, const std::string& source) {
  // The image holds panels side by side, each as wide as the map plus its left and right padding.
  // A null padding is read as a default one.
  const MapPadding none;
  const MapPadding& pad = padding ? *padding : none;
  int64_t panelWidth = int64_t(mapWidth) + pad.left + pad.right;
  int64_t vertical = int64_t(pad.top) + pad.bottom;
  // A panel of no width would divide by zero; the map's data is wrong.
  if (panelWidth <= 0)
    throw Error(source + ": the map's panels are " + std::to_string(panelWidth) +
                " squares wide (map width plus left and right padding)");
  if (bfWidth < 0 || bfHeight < 0 || mapWidth < 0 || mapHeight < 0)
    throw Error(source + ": a negative battlefield or map size");
  // Whole panels only: an image 100 pixels wide with panels of 20 gives 5, and left-over columns
  // are ignored.
  int64_t count = png->width() / panelWidth;
  // Panels no layer reads are not made.
  int64_t read = 1;
  for (const auto& l : tileLayers)
    if (l->layer != -1) ++read;
  // The first panel is shared and each layer other than -1 reads one more, so two such layers need
  // 3 of the 5 panels.
  count = std::min(count, read);
  if (count * bfWidth * bfHeight > MAX_IMAGE_PIXELS)
    throw Error(source + ": " + std::to_string(count) + " panels of " + std::to_string(bfWidth) +
                " x " + std::to_string(bfHeight) + " squares are more than the map image may have");
  // Starts past the padding, so it covers just the map's own squares of the first panel.
  Rectangle sourceRect{double(pad.left), double(pad.top), double(mapWidth), double(mapHeight)};
  // Centres the map: 20 squares on a battlefield of 30 leave 5 on the left.
  int32_t offsetX = Conventions::toInt((bfWidth - mapWidth) * 0.5);
  int32_t offsetY = Conventions::toInt((bfHeight - mapHeight) * 0.5);
  bool padded = pad.top > 0 || pad.bottom > 0 || pad.left > 0 || pad.right > 0;
  Rectangle paddedRect{0, 0, double(panelWidth), double(mapHeight + vertical)};
  // Moved back by the padding, so the map's own squares still land at the offset: offset 5 with
  // left padding 2 starts the copy at 3.
  Point paddedDest{double(offsetX - pad.left), double(offsetY - pad.top)};
  std::vector<Bitmap> panels;
  for (int64_t n = 0; n < count; ++n) {
    auto canvas = make<BitmapData>(bfWidth, bfHeight, false, BLACK);
    canvas->copyPixels(*png, sourceRect, Point{double(offsetX), double(offsetY)});
    // Moves to the next panel. The step is the full panel width, padding included.
    sourceRect.x += double(panelWidth);
    if (padded) {
      BitmapData::checkSize(panelWidth, mapHeight + vertical);
      auto temp = make<BitmapData>(int32_t(panelWidth), int32_t(mapHeight + vertical), false, BLACK);
      temp->copyPixels(*png, paddedRect, Point{0, 0});
      // With padding, the first copy is wiped and the whole panel is laid down instead, so the
      // drawn padding fills the squares around the map.
      canvas->fillRect(canvas->rect(), BLACK);
      canvas->copyPixels(*temp, temp->rect(), paddedDest);
      temp->dispose();
      paddedRect.x += double(panelWidth);
    }
    panels.push_back(canvas);
  }
  auto result = make<BitmapData>(int32_t(count * bfWidth), bfHeight, false, BLACK);
  // Remembers which margin squares have been painted. It is made once outside the loop, so later
  // layers see what earlier ones painted.
  auto scratch = make<BitmapData>(bfWidth, bfHeight, false, BLACK);
  auto index = OmniData::OMNI ? OmniData::OMNI->index : nullptr;
  for (int64_t n = 1; n < count; ++n) {
    if (size_t(n - 1) >= tileLayers.size()) continue;
    const auto& layer = tileLayers[size_t(n - 1)];
    bool legal = index && index->isTileLegal(layer->asset_id);
    std::string type = index ? index->getTileType(layer->asset_id, "wall") : "wall";
    // Just wall layers that the index does not list as legal are spread into the margin. Without
    // an index the layer counts as such a wall.
    if (legal || type != "wall") continue;
    BitmapData& panel = *panels[size_t(n)];
    BitmapData& panel0 = *panels[0];
    // Paints one margin square if the map's edge square beside it has a colour in this panel, or
    // if no layer has marked it yet. The first wall layer thus closes the margin, and later ones
    // replace it where their own tiles reach the edge. The shared first panel gets the doodad
    // colour at the same place.
    auto visit = [&](int32_t x, int32_t y, uint32_t edge) {
      if (edge != 0 || scratch->getPixel(x, y) == 0) {
        panel.setPixel(x, y, layer->rgb);
        scratch->setPixel(x, y, layer->rgb);
        panel0.setPixel(x, y, layer->doodad_rgb);
      }
    };
    // Walks the border of the map and extends it outwards. When map and battlefield sizes are
    // equal both offsets are 0, so the loops inside paint nothing.
    for (int32_t r = 0; r < mapHeight; ++r) {
      int32_t y = offsetY + r;
      if (r == 0 || r == mapHeight - 1) {
        int32_t dirY = r == 0 ? -1 : 1;
        for (int32_t c = 0; c < mapWidth; ++c) {
          int32_t x = offsetX + c;
          uint32_t edge = panel.getPixel(x, y);
          // The corner squares fill the blocks of offsetX by offsetY that lie diagonally outside
          // the map, which no row or column extension reaches.
          if (c == 0 || c == mapWidth - 1) {
            int32_t dirX = c == 0 ? -1 : 1;
            for (int32_t i = 1; i <= offsetX; ++i)
              for (int32_t j = 1; j <= offsetY; ++j) visit(x + dirX * i, y + dirY * j, edge);
          }
          for (int32_t j = offsetY; j >= 1; --j) visit(x, y + dirY * j, edge);
        }
      }
      int32_t left = offsetX;
      // The edge colour is read once per row, before the margin is painted from it.
      uint32_t edge = panel.getPixel(left, y);
      for (int32_t i = offsetX; i >= 1; --i) visit(left - i, y, edge);
      int32_t right = offsetX + mapWidth - 1;
      int32_t dirX = mapWidth == 1 ? -1 : 1;
      edge = panel.getPixel(right, y);
      for (int32_t i = offsetX; i >= 1; --i) visit(right + dirX * i, y, edge);
    }
  }
  scratch->dispose();
  for (int64_t n = 0; n < count; ++n) {
    // Panel n starts at n * bfWidth, with the padding gone. processPng counts on this even
    // spacing.
    result->copyPixels(*panels[size_t(n)], panels[size_t(n)]->rect(),
                       Point{double(n * bfWidth), 0});
    panels[size_t(n)]->dispose();
  }
  // The function uses up its input. A caller that needs the image afterwards, such as one holding
  // a cached image, must pass a clone.
  png->dispose();
  return result;
}

BattleFieldUtility::Bitmap BattleFieldUtility::preciseScale(const BitmapData& image,
                                                            int32_t factor) {
  // A factor of 1 still gives a new image, so the caller may change the result without touching
  // the source.
  if (factor == 1) return image.clone();
  if (factor < 1) throw Error("preciseScale: a factor of " + std::to_string(factor));
  // Computed in 64 bits and checked before anything is allocated, so a large factor cannot wrap to
  // a small size.
  int64_t w = int64_t(image.width()) * factor;
  int64_t h = int64_t(image.height()) * factor;
  BitmapData::checkSize(w, h);
  auto out = make<BitmapData>(int32_t(w), int32_t(h), false);
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t j = 0; j < factor; ++j) {
      uint32_t* row = out->row(y * factor + j);
      for (int32_t x = 0; x < image.width(); ++x) {
        // getPixel gives no alpha, so the opaque byte is put back. Colours are copied, not
        // blended, because later steps look for exact matches.
        uint32_t c = 0xFF000000u | image.getPixel(x, y);
        // With a factor of 2, the pixel at x 3 fills columns 6 and 7.
        std::fill(row + size_t(x) * factor, row + size_t(x + 1) * factor, c);
      }
    }
  out->touch();
  return out;
}

BattleFieldUtility::Grid BattleFieldUtility::bmpToIntLayer(uint32_t color, const BitmapData& image,
                                                           int32_t width, int32_t height) {
  // getPixel returns the colour without alpha, so the alpha of a layer colour must go too or
  // nothing would match.
  color &= 0x00FFFFFFu;
  Grid out;
  out.reserve(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
  // Rows outside, columns inside: this gives the row-by-row order that arrayXY indexes.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) out.push_back(image.getPixel(x, y) == color ? 1 : 0);
  return out;
}

BattleFieldUtility::Grid BattleFieldUtility::autoMap(const Grid& layer, int32_t width,
                                                     int32_t height) {
  Grid out(layer.size(), 0);
  // Squares outside the grid read as -1 and so count as empty.
  auto at = [&](int32_t x, int32_t y) { return readIntArrayXY(layer, x, y, width, height) == 1; };
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      size_t i = size_t(x) + size_t(y) * size_t(width);
      if (i >= out.size()) continue;
      // Empty cells get codes as well: one beside a filled cell carries that side's bit and is
      // drawn as an edge piece.
      int32_t code = layer[i] != 0 ? CENTER : 0;
      if (at(x, y - 1)) code |= NORTH;
      if (at(x + 1, y)) code |= EAST;
      if (at(x, y + 1)) code |= SOUTH;
      if (at(x - 1, y)) code |= WEST;
      if (at(x + 1, y - 1)) code |= NORTH_EAST;
      if (at(x + 1, y + 1)) code |= SOUTH_EAST;
      if (at(x - 1, y + 1)) code |= SOUTH_WEST;
      if (at(x - 1, y - 1)) code |= NORTH_WEST;
      // The codes go to a separate grid, since the cells still to come must see the original
      // values.
      out[i] = reduceNumber(code);
    }
  return out;
}

BattleFieldUtility::ProcessedMap BattleFieldUtility::processPng(
    const BitmapData& image, int32_t squareOriginX, int32_t squareOriginY, int32_t widthInTiles,
    int32_t heightInTiles, int32_t tileWidth, int32_t tileHeight, int32_t tilesPerSquare,
    const Layers& tileLayers, bool makeDoodads, const std::string& tilesetStyle,
    const Tweaks& tweaks, const Locations* startLocs, const std::string& source) {
  if (tilesPerSquare < 1)
    throw Error(source + ": " + std::to_string(tilesPerSquare) + " tiles per square");
  if (widthInTiles < 0 || heightInTiles < 0 || tileWidth < 1 || tileHeight < 1)
    throw Error(source + ": a battlefield of " + std::to_string(widthInTiles) + " x " +
                std::to_string(heightInTiles) + " tiles of " + std::to_string(tileWidth) + " x " +
                std::to_string(tileHeight) + " pixels");
  // The size limits are tested before preciseScale and the grids allocate anything.
  if (int64_t(image.width()) * image.height() * tilesPerSquare * tilesPerSquare >
      MAX_IMAGE_PIXELS)
    throw Error(source + ": the map image is too large at " + std::to_string(tilesPerSquare) +
                " tiles per square");
  if (int64_t(widthInTiles) * heightInTiles > MAX_IMAGE_PIXELS)
    throw Error(source + ": a battlefield of " + std::to_string(widthInTiles) + " x " +
                std::to_string(heightInTiles) + " tiles is too large");
  ProcessedMap out;
  Bitmap scaled = preciseScale(image, tilesPerSquare);
  int32_t widthInSquares = widthInTiles / tilesPerSquare;
  int32_t heightInSquares = heightInTiles / tilesPerSquare;
  // The pixel size of a square: tiles 16 high with 2 per square give 32.
  int32_t featureSquare = tileHeight * tilesPerSquare;
  Bitmap doodadSource = make<BitmapData>(widthInTiles, heightInTiles, false);
  if (makeDoodads)
    doodadSource->copyPixels(*scaled, Rectangle{0, 0, double(widthInTiles), double(heightInTiles)},
                             Point{0, 0});
  // Panel 0 holds the doodad and feature colours, so the layers begin at 1.
  int64_t panel = 1;
  for (size_t i = 0; i < tileLayers.size(); ++i) {
    const auto& layer = tileLayers[i];
    int32_t mult = layer->size_mult;
    if (mult < 1 || mult > MAX_SIZE_MULT)
      throw Error(source + ": a tile layer's size_mult of " + std::to_string(mult) +
                  " (1 to " + std::to_string(MAX_SIZE_MULT) + ")");
    // Rounded up so that larger tiles still cover the field: 25 tiles with a size_mult of 2 need
    // 13.
    int32_t lw = mult == 1 ? widthInTiles : (widthInTiles + mult - 1) / mult;
    int32_t lh = mult == 1 ? heightInTiles : (heightInTiles + mult - 1) / mult;
    int32_t ltw = tileWidth * mult;
    int32_t lth = tileHeight * mult;
    // A layer numbered -1 has no panel in the image. It gets an all-black one, so an rgb of 0
    // fills its whole grid.
    Bitmap panelImage =
        layer->layer == -1
            ? make<BitmapData>(lw, lh, false, BLACK)
            : cut(*scaled, int32_t(std::min<int64_t>(panel * widthInTiles, INT32_MAX)), lw, lh);
    // Kept before the tweaks recolour the panel, so the doodads below are judged by the colours as
    // drawn.
    out.tileSources.push_back(panelImage->clone());
    // Replaces a tweak's marker colour with the colour of the tile it should look like, so the
    // grid made next includes that cell in the right layer. A tweak without a look turns the cell
    // to 0.
    for (const auto& t : tweaks)
      if (t->rgb)
        panelImage->threshold(*panelImage, panelImage->rect(), Point{0, 0}, "==", *t->rgb,
                              t->look.value_or(0u));
    Grid grid = bmpToIntLayer(layer->rgb, *panelImage, lw, lh);
    // Clears the tiles under the start squares on all but the first layer, which keeps ground
    // beneath them.
    if (startLocs && i != 0)
      for (const auto& loc : *startLocs) {
        if (!loc) continue;
        for (int32_t dy = 0; dy < tilesPerSquare; ++dy)
          for (int32_t dx = 0; dx < tilesPerSquare; ++dx) {
            // With 2 tiles per square and rows of 20, a start at (3, 1) begins at cell 6 + 2 * 20
            // = 46. The range test below drops results outside the grid.
            int64_t at = (int64_t(tilesPerSquare) * loc->x + dx) +
                         (int64_t(tilesPerSquare) * loc->y + dy) * lw;
            if (at >= 0 && at < int64_t(grid.size())) grid[size_t(at)] = 0;
          }
      }
    // The ev2 remap in makeTilemap expects neighbour codes, so they are worked out before the map
    // is made. Other sheets keep plain 0 and 1.
    if (layer->sheet == 0 && tilesetStyle == "ev2")
      grid = autoMap(grid, panelImage->width(), panelImage->height());
    out.tileMaps.push_back(makeTilemap(grid, lw, lh, ltw, lth, layer, "", tilesetStyle, source));
    if (makeDoodads) {
      if (doodadSource->width() != lw || doodadSource->height() != lh)
        doodadSource = cut(*scaled, 0, lw, lh);
      DoodadRecord record;
      record.doodads = makeDoodadInts(layer, *doodadSource, lw, lh);
      // Layers below -1 have no tile source of their own to stand on.
      if (layer->layer >= 0 && int64_t(layer->layer) < int64_t(out.tileSources.size()) - 1)
        record.base = bmpToIntLayer(layer->rgb, *out.tileSources[size_t(layer->layer) + 1], lw, lh);
      else
        record.base = record.doodads;
      // A null is pushed when the layer has no doodad art, so doodadMaps stays in step with
      // tileMaps.
      out.doodadMaps.push_back(makeDoodadmap(record, lw, lh, ltw, lth, layer, "", source));
    }
    // A -1 layer used no panel, so the next layer must still read the same one.
    if (layer->layer != -1) ++panel;
  }
  if (!_sortaRandom) _sortaRandom = make<SortaRandom>();
  // Reset here so that the variants drawn for this map do not depend on features made earlier.
  _sortaRandom->reset();
  // Takes the unscaled image, where one pixel is one square.
  processFeatures(image, squareOriginX, squareOriginY, widthInSquares, heightInSquares,
                  featureSquare, tileLayers, tweaks, out.features, source);
  return out;
}

// ---- tile maps and doodads

BattleFieldUtility::Tilemap BattleFieldUtility::makeTilemap(
    const Grid& grid, int32_t widthInTiles, int32_t heightInTiles, int32_t tileWidth,
    int32_t tileHeight, const Ref<MapTileLayer>& layer, const std::string& assetOverride,
    const std::string& tilesetStyle, const std::string& source) {
  auto map = make<KtTilemap>();
  TileArt art = tileArt(assetOverride.empty() ? layer->asset_id : assetOverride, tileHeight, source);
  auto image = vellum::Assets::getBitmapData(art.path);
  // A missing tile sheet is an error, whereas makeDoodadmap returns null for missing art.
  if (!image) throw Error(source + ": no tile sheet at " + art.path);
  double sheetWidth = 0;
  double sheetHeight = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  // This kind of sheet is a single tile filling the whole image, so the tileset style does not
  // matter to it.
  if (layer->sheet == 1) {
    sheetWidth = image->width();
    sheetHeight = image->height();
  } else if (tilesetStyle == "ev2") {
    // An ev2 sheet of 48 by 288 pixels therefore holds tiles of 16 by 16.
    columns = 3;
    rows = 18;
  } else if (tilesetStyle == "ev1") {
    columns = 16;
  } else {
    throw Error(source + ": the tileset style \"" + tilesetStyle + "\" is neither ev1 nor ev2");
  }
  if (layer->sheet != 1) {
    sheetWidth = double(image->width()) / columns;
    sheetHeight = double(image->height()) / rows;
  }
  // Guards the division below and stops an image smaller than its grid of tiles.
  if (sheetWidth < 1 || sheetHeight < 1)
    throw Error(source + ": the tile sheet " + art.path + " is too small for " +
                std::to_string(columns) + " x " + std::to_string(rows) + " tiles");
  // Taken from the grid as it will be loaded, so equal grids lead to equal random tiles.
  int32_t seed = getTileSheetGestalt(grid);
  double scale = tileWidth / sheetWidth;
  double working = scale;
  // HD sheets keep their own tile size and the finished map is scaled down or up instead: 64-pixel
  // tiles shown at 16 give a map scale of 0.25. In the original style the sheet itself is scaled.
  if (art.hd) {
    tileWidth = Conventions::toInt(sheetWidth);
    tileHeight = Conventions::toInt(sheetHeight);
    working = 1;
  }
  kite::tile::KtTileGraphic graphic;
  if (layer->sheet == 1) {
    graphic = UU::scaleAndStoreBmp(art.path, working, columns * tileWidth, rows * tileHeight, true,
                                   art.hd);
  } else {
    // The 1 given here and the point(1, 1) used to cut the frames belong together; makeDoodadmap
    // passes 0 and no such point. Changing one alone would cut the tiles at the wrong places.
    std::string key = UU::scaleAndPadTileset(art.path, 1, art.tileConstant, art.tileConstant,
                                             tileWidth, working, tileHeight, art.hd, false);
    graphic = vellum::core::Ref<kite::graphics::frames::KtFramesCollection>(
        kite::graphics::frames::KtTileFrames::fromRectangle(key, point(tileWidth, tileHeight),
                                                            nullptr, point(1, 1)));
  }
  std::optional<KtTilemapAutoTiling> autoTile = KtTilemapAutoTiling::OFF;
  if (layer->sheet != 1 && tilesetStyle == "ev2") {
    // Seeding and mappings must both come before loadMapFromArray, and no other tile map may
    // reseed the shared engine in between.
    rand_init(seed);
    map->setCustomTileMappings(TILE_REMAP_ARRAY(), RAND_0_INDECES, RAND_0_CHOICES,
                               [] { return rand_lambda(); });
  } else if (layer->sheet != 1) {
    // ev1 grids still hold plain 0 and 1, so the tilemap picks the edge tiles itself. ev2 grids
    // were coded by autoMap and leave this off.
    autoTile = KtTilemapAutoTiling::ALT;
  }
  map->loadMapFromArray(grid, widthInTiles, heightInTiles, graphic, tileWidth, tileHeight, autoTile,
                        0, 0);
  if (art.hd) {
    map->scale->set(scale, scale);
    map->set_antialiasing(true);
    map->useScaleHack = true;
  } else {
    map->useScaleHack = false;
  }
  return map;
}

BattleFieldUtility::Grid BattleFieldUtility::makeDoodadInts(const Ref<MapTileLayer>& layer,
                                                            const BitmapData& image,
                                                            int32_t widthInTiles,
                                                            int32_t heightInTiles) {
  return bmpToIntLayer(layer->doodad_rgb, image, widthInTiles, heightInTiles);
}

// Collects the image ids a map may need, without duplicates and without ids that do not exist. It
// draws nothing from the generators, so calling it does not change which variants a later build
// shows.
std::vector<std::string> BattleFieldUtility::mapPictures(const BattleMapData& map) {
  std::vector<std::string> ids;
  auto add = [&ids](const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end() && vellum::Assets::exists(id, "IMAGE"))
      ids.push_back(id);
  };
  auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  // The original style's size, since offbyone sheets exist in that style alone. With 17 the second
  // height tried below is 32, the one that makes tileArt choose them.
  const int32_t constant = graphics ? graphics->getHeight("tile") : -1;
  for (const auto& layer : map.tileLayers) {
    if (!layer || constant < 1) continue;
    for (const std::string& path :
         {layer->asset_id, replaceFirst(layer->asset_id, "tile_", "doodad_")})
      // A tile height that is not the off-by-one one, and the one that is.
      for (const int32_t tileHeight : {0, 2 * constant - 2}) {
        try {
          add(tileArt(path, tileHeight, "").path);
        } catch (const Error&) {
          // No tile size for the style: the field's build reports it.
        }
      }
  }
  // Every variant the draw between 0 and the count can give, up to a bound the file cannot
  // move.
  constexpr int32_t MAX_VARIANTS = 64;
  for (const auto& t : map.tweaks) {
    if (!t || t->feature.empty()) continue;
    // Covers a negative count too. A count of 3 lists variants 0 to 3, and at most MAX_VARIANTS
    // are tried.
    const int32_t lo = std::min(0, t->featureCount), hi = std::max(0, t->featureCount);
    for (int32_t v = lo; v <= hi && v - lo < MAX_VARIANTS; ++v) add(featureArt(t->feature, v));
  }
  for (const auto& a : map.artLayers)
    if (a) add(featureArt(a->asset, std::nullopt));
  return ids;
}

BattleFieldUtility::Tilemap BattleFieldUtility::makeDoodadmap(
    DoodadRecord& record, int32_t widthInTiles, int32_t heightInTiles, int32_t tileWidth,
    int32_t tileHeight, const Ref<MapTileLayer>& layer, const std::string& assetOverride,
    const std::string& source) {
  // A reference: the marks in the caller's record are overwritten with frame numbers below.
  Grid& doodads = record.doodads;
  const Grid& base = record.base;
  auto map = make<KtTilemap>();
  std::string path = assetOverride.empty() ? layer->asset_id : assetOverride;
  // A layer's doodad art is found by name, "tile_" giving way to "doodad_", with the same fallback
  // to the original style.
  TileArt art = tileArt(replaceFirst(path, "tile_", "doodad_"), tileHeight, source);
  if (art.hd) {
    map->set_antialiasing(true);
    map->useScaleHack = true;
  }
  // A layer without doodad art is normal, so the result is null and not an error.
  if (!vellum::Assets::exists(art.path, "IMAGE")) return nullptr;
  auto image = vellum::Assets::getBitmapData(art.path);
  if (!image || image->height() < 1) return nullptr;
  // The sheet is one row of frames, so its full height is scaled to one tile.
  std::string key = UU::scaleAndPadTileset(art.path, 0, art.tileConstant, art.tileConstant,
                                           tileWidth, double(tileHeight) / image->height(),
                                           tileHeight, art.hd, false);
  auto frames = kite::graphics::frames::KtTileFrames::fromRectangle(
      key, point(tileWidth, tileHeight), nullptr, nullptr);
  int32_t count = frames ? frames->get_numFrames() : 0;
  for (size_t i = 0; i < doodads.size(); ++i) {
    // Marks start as 1, and each cell is visited once, so a frame number written earlier is not
    // taken for a mark. `base` is a grid of its own, so these writes do not affect the neighbour
    // test even when it began as a copy of the doodads.
    if (doodads[i] != 1) continue;
    // The neighbourhood first: the density draw is only spent on squares that qualify.
    if (checkNeighborsInIntArray(base, int32_t(i), heightInTiles, widthInTiles, 1, true) &&
        layer->doodad_density > kite::KtG::random->float_(0, 1))
      doodads[i] = kite::KtG::random->int_(0, std::max(count - 1, 0));
    else
      doodads[i] = 0;
  }
  map->loadMapFromArray(doodads, widthInTiles, heightInTiles,
                        vellum::core::Ref<kite::graphics::frames::KtFramesCollection>(frames),
                        tileWidth, tileHeight,
                        KtTilemapAutoTiling::OFF, 1, 1);
  return map;
}

std::string BattleFieldUtility::featurePath(const std::string& name,
                                            std::optional<int32_t> variants) {
  std::optional<int32_t> variant;
  if (variants) {
    if (!_sortaRandom) _sortaRandom = make<SortaRandom>();
    // Each call with variants takes a draw from the shared generator, so an extra call shifts the
    // variants of the features that follow.
    variant = _sortaRandom->_int(0, *variants);
  }
  return featureGfx(name, variant);
}

std::string BattleFieldUtility::featureArt(const std::string& name,
                                           std::optional<int32_t> variant) {
  // Unlike featurePath this takes a fixed variant and draws nothing. If neither style has the
  // picture, the HD path is returned and the caller has to test it.
  const std::string path = featureGfx(name, variant);
  // As makeFeature falls back to the original style's art.
  if (contains(path, "/_hd/tiles/") && !vellum::Assets::exists(path)) {
    const std::string orig = replaceFirst(path, "/_hd/tiles/", "/_orig/tiles/");
    if (vellum::Assets::exists(orig)) return orig;
  }
  return path;
}

// ---- features

void BattleFieldUtility::processFeatures(const BitmapData& image, int32_t squareOriginX,
                                         int32_t squareOriginY, int32_t widthInSquares,
                                         int32_t heightInSquares, int32_t squareSize,
                                         const Layers& tileLayers, const Tweaks& tweaks,
                                         std::vector<Ref<VEXILEntitySprite>>& into,
                                         const std::string& source) {
  for (const auto& t : tweaks) {
    // A tweak needs both a feature and a marker colour to place anything.
    if (t->feature.empty() || !t->rgb) continue;
    // The loop stays within the first panel. Its order, tweak by tweak and row by row, also fixes
    // which draw each feature gets.
    for (int32_t y = 0; y < heightInSquares; ++y)
      for (int32_t x = 0; x < widthInSquares; ++x) {
        // Compares all 32 bits, alpha included, unlike the layer grids, which ignore alpha.
        if (image.getPixel32(x, y) != *t->rgb) continue;
        if (into.size() >= MAX_ITEMS)
          throw Error(source + ": more than " + std::to_string(MAX_ITEMS) + " features");
        // The count is passed even when it is 0, so these features use a numbered variant in each
        // case.
        auto sprite = makeFeature(t->feature, t->featureCount, nullptr, squareSize);
        // Positions are left in squares, not pixels; whoever shows the sprite multiplies by the
        // square size.
        sprite->set_x(double(x) - squareOriginX);
        sprite->set_y(double(y) - squareOriginY);
        // Ties the feature to the layer whose tile it stands on, so it can be drawn right after
        // that tile map. Layer 2 gives ID 3, and -1 gives 0; if several layers share the colour,
        // the last one counts.
        for (const auto& l : tileLayers)
          if (t->look && l->rgb == *t->look) sprite->ID = l->layer + 1;
        into.push_back(sprite);
      }
  }
}

Ref<VEXILEntitySprite> BattleFieldUtility::makeFeature(const std::string& name,
                                                       std::optional<int32_t> variants,
                                                       Ref<VEXILEntitySprite> sprite,
                                                       double squareSize) {
  double scale = SquareScale::getSquareScale(squareSize, false);
  // Called once, because each call may draw another variant; the fallback below reuses the same
  // path.
  std::string path = featurePath(name, variants);
  bool hd = spriteModeHD();
  // A feature drawn in the original style only is shown at that style's size.
  if (hd && contains(path, "/_hd/tiles/") && !vellum::Assets::exists(path)) {
    const std::string orig = replaceFirst(path, "/_hd/tiles/", "/_orig/tiles/");
    auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
    const int32_t square = graphics ? graphics->getHeight("square") : -1;
    // Both the size and the picture must exist before switching. A square of 32 pixels with
    // original art made for 16 gives a scale of 2.
    if (square > 0 && vellum::Assets::exists(orig)) {
      path = orig;
      scale = squareSize / square;
      hd = false;
    }
  }
  // A sprite passed in is given the new picture and returned, so its owner keeps the same object.
  if (!sprite) sprite = make<VEXILEntitySprite>(0, 0);
  std::optional<std::string> key =
      U::loadMonoScaledImage(path, scale, U::ScaleOptions{.smooth = hd});
  // If no scaled image could be made, the sprite is given the plain path instead.
  sprite->loadGraphic(key.value_or(path), false);
  return sprite;
}

namespace {

// A mod's battle map judged as the battle reads it, before the game takes it: its layout at each
// difficulty its waves are given for, and each wave's start locations and rate.
std::string mapValues(const std::string& id, const XmlElement& given) {
  // The index file lies in the same folder but is not a map, so it passes without being read.
  if (id == IndexData::INDEX_FILE) return std::string();
  const XmlElement root = given.hasElement("data") ? given.element("data") : given;
  for (const XmlElement& list : root.elements("waves")) {
    const std::string diff = U::xml_str(list, "diff", true);
    // Run for its errors as much as its result: a bad map throws from here, and an empty string is
    // returned when nothing was found.
    const auto info = BattleFieldUtility::processXml(given, 0, 0, diff);
    std::vector<std::string> starts;
    // Starts unused at this difficulty are null, so the waves are checked against the remaining
    // names.
    for (const auto& loc : info->startLocs)
      if (loc) starts.push_back(loc->name);
    int32_t n = 0;
    for (const XmlElement& wave : list.elements("wave")) {
      // Raised before the check, so the error message counts waves from 1.
      ++n;
      try {
        BattleModel::checkWave(wave, starts, U::xml_str(wave, "type", true));
      } catch (const Error& e) {
        throw Error("wave " + std::to_string(n) + " of the \"" + diff + "\" waves: " + e.message());
      }
    }
  }
  // A map without waves would skip the loop entirely, so it is read once to catch errors in its
  // layout.
  if (!root.hasElement("waves")) (void)BattleFieldUtility::processXml(given, 0, 0, "easy");
  return std::string();
}

// As with the statics reset above, the initializer is there for the registration it performs at
// load.
const bool mapValuesRule = ModFileCheck::addValueRule("assets/maps/", mapValues);

}  // namespace

}  // namespace com::corvanta::vexil
