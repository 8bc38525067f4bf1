#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/HintData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/PearlData.h"

namespace com::corvanta::vexil {

// The map index: what "assets/maps/index.xml" says about the campaign as a whole (new game
// plus, the overworld's size, battle-wide settings, terrain tables, interactive objects, the
// map sites with their rewards, the hints) and the bonus missions of "assets/xml/bonus.xml".
// Made once at start-up and kept in the hub's `index`.
class IndexData : public vellum::core::Object {
 public:
  using XmlElement = vellum::xml::XmlElement;
  using TextList = std::shared_ptr<std::vector<std::string>>;
  using Pearls = std::vector<vellum::core::Ref<PearlData>>;
  using Bonuses = std::vector<vellum::core::Ref<BonusData>>;
  using Hints = std::vector<vellum::core::Ref<HintData>>;
  // Type name and tile names, in document order.
  using TerrainTypes = std::vector<std::pair<std::string, TextList>>;

  // A site id is its place in `pearls`: ids beyond this are refused, so a file cannot make
  // the list grow without bound.
  static constexpr int32_t MAX_PEARL_ID = 4095;
  // The most tiles a battle square is cut into: a square is drawn at least 16 pixels high, and
  // each tile needs a pixel (BattleField refuses less). More ended the run as the battle began.
  static constexpr int32_t MAX_TILES_PER_SQUARE = 16;
  // The largest side of the world map's terrain, in its pixels: the map and its ground are laid
  // out by it. One of 1000000000 never opened the map.
  static constexpr int32_t MAX_TERRAIN_SIDE = 32768;
  static constexpr const char* INDEX_FILE = "assets/maps/index.xml";
  static constexpr const char* BONUS_FILE = "assets/xml/bonus.xml";

  // Why a site of the index lies off the world map ("" when each is on it): its place (_x, _y,
  // and the HD style's _hdx, _hdy) outside 0 to the overworld's width and height the index
  // gives. The map's scroll stops at its edges, so the site's button would be out of reach.
  static std::string siteOutside(const XmlElement& root);

  // Reads the index file; a missing file, and any error of its reading, is raised naming it.
  static vellum::core::Ref<IndexData> _new();
  // The construction over the root of an index: parseData, then parseHints. Errors are raised
  // with the source of `data` in front.
  void init(const XmlElement& data);
  // Reads the bonus table twice, for the normal and the plus list; a missing table is an
  // error naming it.
  void init();

  XmlElement data;
  std::shared_ptr<Pearls> pearls;
  std::shared_ptr<Bonuses> _bonuses;
  std::shared_ptr<Bonuses> _bonuses_plus;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<PearlData>>> pearl_index;
  bool allow_new_game_plus = false;
  int32_t tiles_per_square = 1;
  std::string tileset_style = "ev2";
  // Null until a `battle` element is read.
  TextList legal_terrain;
  std::shared_ptr<TerrainTypes> terrain_types;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<InteractiveData>>> interactives;
  double CASUAL_ENEMY_HP_MULT = 1;
  double CASUAL_ENEMY_ATK_MULT = 1;
  std::shared_ptr<Hints> hints;
  int32_t terrainWidth = 0;
  int32_t terrainHeight = 0;

  virtual void parseData(const XmlElement& root);
  virtual void parseHints(const XmlElement& root);
  virtual void parseBonus(const XmlElement& root, bool plus = false);
  // The bonus list of the pass being played (the hub's PLAY_PLUS).
  virtual std::shared_ptr<Bonuses> get_bonuses();

  // First site in list order with that level_id (exact); none otherwise.
  virtual vellum::core::Ref<PearlData> getPearlData(const std::string& level_id);
  virtual vellum::core::Ref<PearlData> getPearlDataByIndex(int32_t index);
  // The bare tile name: no folders, no ".png", no "tile_" prefix.
  static std::string stripTileName(const std::string& name);
  // Without a `battle` element no tile is legal or of any type.
  virtual bool isTileLegal(const std::string& tile);
  virtual bool isTileOfType(const std::string& tile, const std::string& type);
  // The first type in document order that lists the tile, else `defaultType`.
  virtual std::string getTileType(const std::string& tile, const std::string& defaultType = "wall");
  virtual void destroy();

 private:
  void addRewards(const std::vector<XmlElement>& rewards, bool plus);
  // Position of each type in terrain_types.
  std::unordered_map<std::string, size_t> _terrainIndex;
};

}  // namespace com::corvanta::vexil
