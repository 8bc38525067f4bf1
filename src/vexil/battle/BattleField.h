#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleMapData.h"
#include "vexil/creatures/FieldInteractive.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::tile {
class KtTilemap;
}
namespace kite::addons::display::shapes {
class KtShape;
}
namespace kite::addons::ui {
class KtClickArea;
class KtUI9SliceSprite;
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class CreatureSprite;
class DefaultMapInfo;
class DefenderSprite;
class EnemySprite;
class InteractiveData;
class ProjectileSprite;
class Spell;
class SpellAction;
class SpellIcon;
class SpellUpdater;
class IBattleHost;
class Zone;

// The display side of a battle: one group holding everything drawn on the battle map, from the
// tile layers at the bottom to the click area on top, with the typed lists beside the layers
// that the battle's lookups read, the terrain per square and the interactive map objects.
//
// Draw order after load: the map's layers (per layer index its tile map, doodad map, art
// layers and features), _underlay, _craterGroup, _spellDark, _selectBoxGroup, _shadows,
// _entities, _overlay, _canvas, then interactive sprites that are no entity.
class BattleField : public kite::group::KtTypedGroup<kite::KtBasic> {
 public:
  using Group = kite::group::KtTypedGroup<kite::KtBasic>;
  using Bitmap = vellum::core::Ref<vellum::display::BitmapData>;
  using Tilemap = vellum::core::Ref<kite::tile::KtTilemap>;
  using Grid = std::vector<int32_t>;
  using Rows = std::vector<std::vector<int32_t>>;

  using Interactive = FieldInteractive;
  using InteractiveRef = std::shared_ptr<Interactive>;
  using Shape = vellum::core::Ref<kite::addons::display::shapes::KtShape>;
  // Moves the game's pointer to a point of the window.
  using PointerMove = vellum::core::Callable<void(int32_t, int32_t)>;
  // Moves the game's pointer to a point of the game, wherever the window shows it.
  using PointerPlace = vellum::core::Callable<void(double, double)>;

  // Range previews (ARGB).
  static constexpr uint32_t RANGE_LINE_COLOR = 0xBFFFFFFFu;
  static constexpr uint32_t RANGE_FILL_COLOR = 0x26FFFFFFu;
  static constexpr uint32_t RANGE_LINE_COLOR_BOOST = 0xBF00AAFFu;
  static constexpr uint32_t RANGE_FILL_COLOR_BOOST = 0x2600AAFFu;
  // The placement ghost's tints.
  static constexpr uint32_t GHOST_ILLEGAL_COLOR = 0xFFFF0000u;
  static constexpr uint32_t GHOST_LEGAL_COLOR = 0xFFFFFFFFu;
  static constexpr int32_t TILESHEET_DEFAULT = 0;
  static constexpr int32_t TILESHEET_SINGLE = 1;
  // Map editor tools.
  static constexpr int32_t EDIT_NONE = -1;
  static constexpr int32_t EDIT_TOGGLE = 0;
  static constexpr int32_t EDIT_DRAW = 1;
  static constexpr int32_t EDIT_ERASE = 2;
  static constexpr int32_t EDIT_DRAW_FILL = 3;
  static constexpr int32_t EDIT_ERASE_FILL = 4;
  static constexpr int32_t EDIT_PLACE_LOC = 5;
  static constexpr int32_t EDIT_ERASE_LOC = 6;

  // How keyScroll moves the game's pointer (the system's stays where the player left it): the
  // battle screen's `placePointer` takes the square's game point (a magnified window shows it
  // elsewhere than at its game pixel). Without one the point is noted in lastPointerMove and
  // the window's pointer moves there when a window is open; tests set their own move.
  PointerPlace placePointer;
  static inline PointerMove movePointer;
  static inline std::optional<std::pair<int32_t, int32_t>> lastPointerMove;

  void init(const vellum::core::Ref<IBattleHost>& battleState = nullptr);

  vellum::core::Ref<BattleMapData> info;
  bool drawSmooth = false;
  std::string music_id;
  std::vector<std::string> victory_conditions;
  std::vector<std::string> failure_conditions;
  int32_t widthInSquares = 0;
  int32_t heightInSquares = 0;
  int32_t squareWidth = 0;
  int32_t squareHeight = 0;
  double squareScale = 0;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  int32_t heightInTiles = 0;
  int32_t widthInTiles = 0;
  int32_t tilesPerSquare = 0;
  std::string tilesetStyle;
  BattleMapData::List<MapTileLayer> tileLayers;
  int32_t squareOriginX = 0;
  int32_t squareOriginY = 0;
  int32_t editLayer = 0;
  BattleMapData::List<MapLoc> startLocs;
  BattleMapData::List<MapLoc> endLocs;
  BattleMapData::List<MapLoc> otherLocs;
  std::vector<vellum::core::Ref<kite::addons::ui::KtUISprite>> locSigils;
  int32_t hilightLayer = -1;
  bool editMode = false;
  int32_t editTool = EDIT_NONE;
  int32_t editParamInt = 0;
  std::string editParamStr;
  bool mouseIsOverSpellButton = false;

  // The battle's host, asked for the purse.
  vellum::core::Ref<IBattleHost> _battleState;
  vellum::core::Ref<kite::addons::ui::KtClickArea> _canvas;
  vellum::core::Ref<Character> _selectedChar;
  vellum::core::Ref<Spell> _selectedSpell;
  vellum::core::Ref<EnemySprite> _selectedEnemy;
  vellum::core::Ref<DefenderSprite> _selectedDefender;
  vellum::core::Ref<Zone> _ghostZone;
  Shape _rangePreview;
  Shape _rangePreviewBoost;
  vellum::core::Ref<VEXILEntitySprite> _ghostToPlace;
  vellum::core::Ref<SpellIcon> _ghostSpell;
  vellum::core::Ref<kite::addons::ui::KtUIText> _needPSI;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _selectBox;
  Tilemap _grid;
  Tilemap _hilightOverlay;
  Bitmap _png;
  std::shared_ptr<vellum::xml::XmlElement> _xml;
  vellum::core::Ref<kite::group::KtTypedGroup<VEXILEntitySprite>> _entities;
  vellum::core::Ref<kite::group::KtTypedGroup<kite::KtSprite>> _shadows;
  std::vector<vellum::core::Ref<DefenderSprite>> _defenders;
  std::vector<vellum::core::Ref<EnemySprite>> _enemies;
  std::vector<vellum::core::Ref<kite::KtSprite>> _effects;
  std::vector<vellum::core::Ref<ProjectileSprite>> _projectiles;
  std::vector<vellum::core::Ref<SpellUpdater>> _spells;
  vellum::core::Ref<Group> _underlay;
  vellum::core::Ref<Group> _overlay;
  vellum::core::Ref<kite::KtSprite> _spellDark;
  vellum::core::Ref<Group> _craterGroup;
  vellum::core::Ref<Group> _selectBoxGroup;
  Rows _terrainGrid;
  std::vector<std::string> _terrainTypes;
  std::vector<InteractiveRef> _interactives;
  std::vector<Tilemap> _tilemaps;
  std::vector<Bitmap> _tileSources;
  std::vector<Tilemap> _doodadmaps;
  // Squares of the map's border drawn past the field on every side (set before init): a
  // window whose squares round down leaves its map area a few pixels wider than the field,
  // and the ring covers them without a square of the battle's own (its squares, and so the
  // battle, are the same at every size). Its tile and doodad maps lie under the map's.
  int32_t ringSquares = 0;
  std::vector<Tilemap> _ringMaps;
  int32_t _mouseSquareX = -1;
  int32_t _mouseSquareY = -1;
  double _mouseSquareInsideX = 0;
  double _mouseSquareInsideY = 0;
  bool _mouseSquareChange = false;
  bool _mouseIsDown = false;
  vellum::geom::Point _flashPoint;

  // --- construction, load, frame ---
  // The map image of the id, or the system's error naming it with its own cause: not there,
  // empty, not an image, cut short, over the size cap.
  static vellum::core::Ref<vellum::display::BitmapData> readMapImage(const std::string& pngId,
                                                                     bool useCache);
  // Reads assets/maps/<id>.xml and .png and loads them. The view is the screen area of the map.
  virtual void init(const std::string& mapId, const std::string& difficulty,
                    const DefaultMapInfo& geometry, const kite::KtObject& view);
  // Builds the battlefield from a read document and image. Refuses a geometry with a size,
  // square size or tiles per square of 0 or less, naming the values.
  virtual void load(const std::string& difficulty, const std::shared_ptr<vellum::xml::XmlElement>& xml,
                    const Bitmap& png, const DefaultMapInfo& geometry, const kite::KtObject& view);
  void update(double elapsed) override;
  void draw() override;
  // Releases every object once; a second call does nothing more.
  void destroy() override;
  virtual int32_t get_widthInPixels() const { return squareWidth * widthInSquares; }
  virtual int32_t get_heightInPixels() const { return squareHeight * heightInSquares; }
  // Asks the battle screen for a psi drop of that amount at (x, y): the UI event "make_psi".
  virtual void makePSI(double amount, double x, double y);
  // The per-frame steps of the placement ghost, the spell cursor and the enemy's selection
  // frame, run by update while a hero, a spell or an enemy is selected.
  virtual void updateGhost(bool force = false);
  virtual void updateGhostSpell();
  virtual void updateSelectedEnemyBox();
  // The cells holding 1 grown by one cell in every direction; a new grid.
  static Grid autoFringe(const Grid& map, int32_t width, int32_t height);

  // --- entities, shadows, effects, spells ---
  virtual void addEntity(const vellum::core::Ref<VEXILEntitySprite>& sprite);
  virtual bool removeEntity(const vellum::core::Ref<VEXILEntitySprite>& sprite);
  virtual void addShadow(const vellum::core::Ref<kite::KtSprite>& sprite);
  virtual void removeShadow(const vellum::core::Ref<kite::KtSprite>& sprite);
  virtual void addEffect(const vellum::core::Ref<kite::KtSprite>& sprite);
  virtual void removeEffect(const vellum::core::Ref<kite::KtSprite>& sprite);
  virtual void addSpellObj(const vellum::core::Ref<SpellUpdater>& spell);
  virtual void removeSpellObjs(const std::string& name);
  virtual void updateSpells(double elapsed);
  virtual void removeSpells();
  static std::string simplifyAssetID(const std::string& id);
  // Debug operations: the selected defender and then the selected enemy die at once (the flag
  // is instaKill's keep-spawns option); the selected defender, or else the selected enemy,
  // takes a quarter of its health.
  virtual void cheatInstaKillSelected(bool flag);
  virtual void cheatDamageSelected();

  // --- lookups and occupancy ---
  virtual vellum::core::Ref<EnemySprite> getEnemyByID(const std::string& id);
  virtual vellum::core::Ref<DefenderSprite> getDefender(const vellum::core::Ref<Character>& hero);
  virtual vellum::core::Ref<kite::math::KtPoint> getMapLocInPixels(double x, double y);
  virtual vellum::core::Ref<MapLoc> getMapLoc(int32_t type, const std::string& name,
                                              bool create = false);
  virtual bool hasSelectedSpell() { return _selectedSpell != nullptr; }
  virtual Grid getDefenderMap();
  virtual void updateDefenderMap();
  virtual Rows getWalkMap(const std::vector<std::string>& walkable);
  virtual bool checkDefenderLoc(int32_t x, int32_t y);

  // --- interactive objects ---
  virtual bool addInteractive(const InteractiveRef& record,
                              vellum::core::Ref<InteractiveData> data = nullptr);
  virtual bool removeInteractive(const InteractiveRef& record, bool destroySprite = true);
  virtual InteractiveRef getInteractive(const vellum::core::Ref<kite::KtSprite>& sprite);

  // --- coordinates and square queries (a square off the map answers none) ---
  virtual vellum::core::Ref<kite::math::KtPoint> getSquareLocFromScreenPos(double X, double Y);
  virtual vellum::core::Ref<kite::math::KtPoint> getScreenPosFromSquareLoc(double X, double Y);
  virtual void getMouseCoords(int32_t mx = -1, int32_t my = -1);
  virtual vellum::core::Ref<kite::math::KtPoint> getMouseSquareLoc();
  virtual vellum::core::Ref<kite::math::KtPoint> getMouseSquareLocFull();
  virtual void setMouseSquareLoc(int32_t x, int32_t y, double insideX, double insideY);
  virtual vellum::core::Ref<MapTileLayer> getMapTileLayerAtSquare(int32_t x, int32_t y);
  virtual std::string getTileIdAtSquare(int32_t x, int32_t y);
  virtual std::optional<std::string> getTerrainTypeAtSquare(int32_t x, int32_t y);
  virtual void setTerrainTypeAtSquare(int32_t x, int32_t y, const std::string& terrainType);
  virtual vellum::core::Ref<MapLoc> getLocAt(int32_t x, int32_t y);
  virtual Rows getBlankMap(int32_t value);
  virtual vellum::core::Ref<kite::addons::ui::KtUISprite> fetchSigil(const vellum::core::Ref<MapLoc>& loc,
                                                                      bool create = true);
  // Rounding: none keeps the product, below 0 floors, above 0 ceils, 0 or NaN rounds.
  virtual double scalef(double value, std::optional<double> rounding = std::nullopt);
  virtual int32_t scalei(double value);
  virtual double get_x();
  virtual double get_y();
  virtual double set_x(double value);
  virtual double set_y(double value);

  // --- highlights and the placement grid ---
  virtual std::string getHilightAsset(const std::string& assetId);
  virtual void makeGrid();
  virtual int32_t set_hilightLayer(int32_t value);

  // --- map image, features, refresh ---
  virtual void processPng(BattleMapData& record);
  // The squares' terrains as the picture gives them (_terrainGrid, _terrainTypes): each square
  // the layer whose colour it is, a start square "path".
  virtual void readTerrain(const BattleMapData& record);
  // Why the picture lays no track ("" when it does): no start location reaches the target (the
  // first end location, where the protected one stands) by the walk every enemy takes, the
  // battle's own walk map (WalkMapIndex). The waves came and walked nowhere.
  virtual std::string tracklessDamage();
  // The same judgement of a map's picture with its map document (its root), on a field of the
  // given squares at the difficulty, with no battle built.
  static std::string tracklessDamage(const vellum::xml::XmlElement& map,
                                     const vellum::display::BitmapData& picture,
                                     int32_t widthInSquares, int32_t heightInSquares,
                                     const std::string& difficulty);
  // The ring of `ringSquares` drawn around the field from the field's picture, its edges
  // carried on outward: its tile and doodad maps, added under the map's.
  virtual void makeRing(const vellum::display::BitmapData& fieldImage);
  static Bitmap preciseDownScale(const vellum::display::BitmapData& bitmap, int32_t factor);
  virtual void addFeature(const MapArtItem& feature, bool addOrigin = true);
  virtual void refreshHilights();
  virtual void refreshSigils();
  virtual void refreshTilemaps();
  virtual void showCraters(bool show);
  virtual void placeCrater(int32_t x, int32_t y);
  virtual void makeLocSigils();
  // The placement ghost, the short-of-psi text, the spell cursor and the selection frame, all
  // hidden. A click of the spell cursor off the map drops the spell.
  virtual void makeCreatureStuff();

  // --- depth sorting and key scrolling ---
  virtual void sortStuff();
  static int32_t sortZ_fs(const kite::KtSprite& a, const kite::KtSprite& b);
  static int32_t sortZ(const VEXILEntitySprite& a, const VEXILEntitySprite& b);
  // With a hero chosen, moves the pointer to the centre of the square (dx, dy) squares from the
  // one under it, clamped to the map; with `enter` (the pointer off the field), onto the field
  // where the pad's aim enters.
  virtual void keyScroll(double dx, double dy, bool enter = false);
  // The pointer a step of squares from the square it is on (onto the field when off it, or
  // when `enter`: from wherever it stood), whatever is chosen: how keyScroll moves it, and how
  // the pad aims a hero or a spell.
  void stepPointer(double dx, double dy, bool enter = false);
  // The part of the field the screen shows (its layout's region, which a wider map overflows
  // on both sides); none: the whole field.
  std::optional<vellum::geom::Rectangle> shownBounds;
  // Where the pad's aim enters the field (`stepPointer` with `enter`): of the squares lying
  // whole in the part shown, the one nearest its middle where a hero may stand beside the track
  // (the "path" squares, or a tile of the "path" kind); without one, the track's nearest;
  // without a track, the shown square nearest the middle.
  std::pair<int32_t, int32_t> entrySquare();

  // --- selection (one of spell, hero, defender, enemy at a time) ---
  virtual void onSelectSpell(const vellum::core::Ref<Spell>& spell, double psi);
  virtual void onSelectCharacter(const vellum::core::Ref<Character>& hero);
  // Selecting the selected defender again, or one dying or dead, deselects.
  virtual void onSelectDefender(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void onSelectEnemy(const vellum::core::Ref<EnemySprite>& enemy, bool notify = true);
  virtual void onKillEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void refreshCursor(double psi);
  virtual void refreshPSI(double psi);
  // The selection frame around the creature, or hidden.
  virtual void selectCreature(const vellum::core::Ref<CreatureSprite>& creature);
  // Replaces the range preview with one for the zone, and a boost ring out to boostRange
  // (squares) when that reaches beyond the zone. Both are made at (0, 0).
  virtual void showRangePreview(const vellum::core::Ref<Zone>& zone,
                                std::optional<double> boostRange = std::nullopt);
  // The defender's preview, with the next boost level's ring unless level is none or -1,
  // centred on the selection frame.
  virtual void showRangePreviewBoost(const vellum::core::Ref<DefenderSprite>& defender,
                                     std::optional<int32_t> level = std::nullopt);

  // --- the placement ghost, the spell cursor and clicks ---
  virtual bool isSpellIllegal();
  virtual void updateSpellReady(const std::string& spellId, bool ready);
  // Whether the chosen hero's summon is affordable; places or hides the need-psi text.
  virtual bool checkGhostPSI();
  // The click on the map: the editor, else placing the chosen hero, else selecting, then the
  // chosen spell ("place_spell").
  virtual void onClickCanvas();
  virtual bool isSquareLegal(int32_t x, int32_t y);
  // "place_defender" with the hero and [x, y] when the square under the pointer is legal.
  virtual void tryPlaceDefender(const vellum::core::Ref<Character>& character);
  // Selects the defender, else the enemy, at (x, y) in squares; true when one was selected.
  virtual bool trySelectSomething(double x, double y);
  // --- nearest-target search (squares, measured from the centre of a creature's square) ---
  using Ignore = std::vector<vellum::core::Ref<kite::KtSprite>>;
  // One search: the query point, the squared reach (0: no limit), the candidate last measured,
  // the best so far, and the spell's scrutiny (below 1 blurs the positions).
  struct Search {
    double locX = 0, locY = 0, r2 = 0, d2 = 0, dx = 0, dy = 0;
    double best_d2 = 0;
    vellum::core::Ref<CreatureSprite> best;
    double scrutiny = 1;
  };
  // The standing enemy nearest to (x, y) within maxRange squares, of the type when one is
  // given, not ignored, and not phased out unless skipPhased is false; the first of equals.
  virtual vellum::core::Ref<EnemySprite> findClosestEnemy(
      double x = -1, double y = -1, double maxRange = 0.5, const std::string& type = "",
      const vellum::core::Ref<SpellAction>& spell = nullptr, const Ignore* ignore = nullptr,
      bool skipPhased = true);
  // The same over defenders whose class id begins with the type, filtered by the spell's class
  // flags ("ally", "not_ally", "mcguffin", "not_mcguffin", "minion", "not_minion").
  virtual vellum::core::Ref<DefenderSprite> findClosestDefender(
      double x = -1, double y = -1, double maxRange = 0.5, const std::string& type = "",
      const vellum::core::Ref<SpellAction>& spell = nullptr, const Ignore* ignore = nullptr);
  // The nearer of both answers, unblurred; the defender unless it is strictly farther.
  virtual vellum::core::Ref<CreatureSprite> findClosestCreature(
      double x = -1, double y = -1, double maxRange = 0.5, const std::string& type = "",
      const vellum::core::Ref<SpellAction>& spell = nullptr, const Ignore* ignore = nullptr,
      bool skipPhased = true);
  // The interactive object whose sprite is nearest in pixels; a type other than none, "" or
  // "*" keeps the objects whose definition's type begins with it.
  virtual InteractiveRef findClosestInteractive(double x = -1, double y = -1, double maxRange = 0.5,
                                                const std::optional<std::string>& type = std::nullopt,
                                                const Ignore* ignore = nullptr, bool skipPhased = true);
  // Measures the creature into the search; a scrutiny below 1 first moves its apparent place
  // by two draws of the shared generator (x, then y) over up to half the map.
  virtual Search& distanceTest(Search& search, const CreatureSprite& creature);
  // The living sprite nearest in pixels to the top-left pixel of the square centred on (x, y);
  // a reach of 0 finds only a sprite exactly there.
  virtual vellum::core::Ref<kite::KtSprite> findClosestSprite(double x, double y, double maxRange,
                                                            const std::vector<vellum::core::Ref<kite::KtSprite>>& sprites,
                                                            bool skipPhased = true);

  // --- the map editor ---
  // Kept a valid layer index while the map has layers; without layers it stays as it was.
  virtual int32_t set_editLayer(int32_t value);
  // Paints square (x, y): its tilesPerSquare x tilesPerSquare block of tiles.
  virtual void setPixel(vellum::display::BitmapData& image, int32_t x, int32_t y, uint32_t color);
  // Fills the area of the square's colour, square by square. With one tile a square the image is
  // filled and none comes back; otherwise a new image does and the given one is unchanged.
  virtual Bitmap floodFill(vellum::display::BitmapData& image, int32_t x, int32_t y, uint32_t color);
  virtual void onEditClick(int32_t x, int32_t y);
  // While the left button is held, edits each square the pointer enters.
  virtual void updateEditor();
  // The tile layers as "data" > "tiles" > "tile" elements.
  virtual vellum::xml::XmlElement get_saveXML();
  virtual std::string get_saveXMLStr();
  // The tile sources side by side after a black first panel, one pixel a square (sources of
  // several tiles a square are scaled down to it).
  virtual Bitmap get_saveBMP();
  // Writes <folder>/<mapId>.xml and .png, each replaced whole. The id must be a plain asset id
  // (no folder part), so nothing lands outside the folder.
  virtual void saveMap(const std::string& folder, const std::string& mapId);

 protected:
  // Merge-sort scratch kept between frames, so a warm sort allocates nothing.
  std::vector<vellum::core::Ref<kite::KtSprite>> _shadowScratch;
  std::vector<vellum::core::Ref<VEXILEntitySprite>> _entityScratch;
  bool _sigilsPending = false;
  bool _destroyedOnce = false;

  // The grid value of a square, none off the map.
  std::optional<int32_t> terrainIndex(int32_t x, int32_t y) const;
  static void moveMembers(Group& group, double dx, double dy);
};

}  // namespace com::corvanta::vexil
