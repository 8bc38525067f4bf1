#pragma once

#include <array>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/MapPearl.h"
#include "vexil/util/OverworldTiledMap.h"
#include "vexil/util/StillSprite.h"

namespace com::corvanta::vexil {

class MapMarker;

// The view of the overworld: one sprite group that the overworld screen makes, adds to its
// scrolling layer and initialises once with `init`. It loads the map nodes (`pearls`, keyed
// and walked by ascending node id, so placement, clicks and the demo's play follow one fixed
// order) and the hub's towns, and owns the groups the map is drawn in, back to front: base,
// terrain, features, dots, features over the dots, nodes and markers, touch-hide layers.
// Authored positions become screen pixels through `atDrawScale`. The terrain, feature, line
// and touch-hide drawing fill the groups.
class WorldMap : public kite::addons::ui::KtUIGroup {
 public:
  using SpriteGroup = kite::group::KtTypedSpriteGroup<kite::KtSprite>;
  using BasicGroup = kite::group::KtTypedGroup<kite::KtBasic>;
  using Pearls = std::map<int32_t, vellum::core::Ref<MapPearl>>;

  // Key codes of the layer steps.
  static constexpr int32_t KEY_MINUS = 189;
  static constexpr int32_t KEY_PLUS = 187;
  // The Tiled overworld and the folder its image sources are relative to.
  static constexpr const char* TILED_MAP = "assets/tiled/overworld/map.tmx";
  static constexpr const char* TILED_ROOT = "assets/tiled/overworld/";

  // Reads the HD flag and the HD art scale ("overworld_feature_hd" of the graphics data; a
  // missing or non-positive height gives 1 with a trace line) from the hub. `pictureStep` is
  // the original style's whole step of the map (the draw scale when not above 0).
  void init(double drawScale = 1, int32_t tileSize = 20, double currentVsHDRatio = 1,
            double pictureStep = 0);

  std::shared_ptr<Pearls> pearls;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> group_pearls;
  vellum::core::Ref<SpriteGroup> group_base;
  vellum::core::Ref<BasicGroup> group_terrain;
  vellum::core::Ref<SpriteGroup> group_features;
  vellum::core::Ref<SpriteGroup> group_features_over;
  vellum::core::Ref<SpriteGroup> group_dots;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> group_touch_hide;
  std::shared_ptr<std::vector<std::string>> list_touch_hide_names;
  double mapOffX = -4;
  double mapOffY = -3;
  bool map_drawn = false;
  int32_t TILE_SIZE = 20;
  double map_width = 0;
  double map_height = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<MapMarker>>> list_mapmarkers;
  double drawScale = 1;
  bool drawSmooth = true;
  double hdScale = 1;
  // The scale the HD map's places were laid out for its sites' pictures at.
  double currentVsHDRatio = 1;
  // The HD map's ground is drawn smooth at its own scale; what stands on it (sites, stars, the
  // marker, the sites' buttons) is drawn at its original twin's size in both styles: at the
  // original style's whole step of the map.
  double pictureStep = 1;
  bool oldPixelPerfect = false;
  bool showSecret = false;
  bool useTiledMap = false;
  bool customDotLayer = false;
  // The last layer of `_mapLayers` that the layer steps leave visible (−1: none).
  int32_t _stepTileIndex = 0;
  // The Tiled overworld, in the HD style when its map exists.
  vellum::core::Ref<OverworldTiledMap> tiledMap;
  // The Tiled layers in file order (a touch-hide tile layer as its tile map, not its wrapper).
  std::vector<vellum::core::Ref<kite::KtBasic>> _mapLayers;
  // The shared atlases of the feature images ("atlas___" + name).
  std::vector<vellum::core::Ref<kite::graphics::atlas::KtAtlas>> feature_atlases;
  // The one atlas every terrain tile set is packed into ("worldmap_tiles").
  vellum::core::Ref<kite::graphics::atlas::KtAtlas> tile_atlas;
  // The centres of the line dots between refreshLines and removeLines.
  std::shared_ptr<std::vector<vellum::core::Ref<kite::math::KtPoint>>> list_dots;
  // The dot every line dot shares its graphic with; never in a group.
  vellum::core::Ref<kite::KtSprite> the_dot;

  // Builds the view once: nodes and towns, the groups at the scaled map offset, the nodes
  // placed. The main camera's pixel-perfect rendering is off until `destroy`.
  virtual void init(bool showSecret);
  virtual void initWorldMap();
  // The factor a picture file standing on the map is drawn with: the picture step over how
  // much finer the file is than its original twin. The one rule of those pictures' size.
  double pictureScale(const std::string& path) const;
  // How far a site's picture stands in from its place's corner, so that its middle stays where
  // the HD map laid out the site (0 in the original style, whose places are its pictures').
  double siteInset(const MapPearl& pearl) const;
  // floor(v × drawScale + 0.5): halves round up (2.5 → 3, −2.5 → −2 at scale 1).
  virtual int32_t atDrawScale(double v);
  virtual double getTileScale(bool hd);
  // Secret and not shown.
  virtual bool isSecret(const vellum::core::Ref<MapPearl>& pearl);
  // The layer's, group's or widget's name; empty for anything else.
  virtual std::string getName(const vellum::core::Ref<kite::KtBasic>& obj);
  // Makes the groups once, draws the terrain (the Tiled map when `useTiledMap`, else the
  // tile maps of the index's "tiles"), the lines and the features: recorded on the campaign's
  // first visit, else shown from the progress. Errors name the missing file or element.
  virtual void drawDynamicMap();
  // The Tiled map's base pieces, then its layers at the terrain scale: touch-hide layers into
  // `group_touch_hide`, the others into `group_terrain`; an object layer "dots" puts the line
  // dots right after itself.
  virtual void drawTiledMap();
  // The base pieces of the mip level that suits the terrain scale, row by row from the map's
  // offset, each row ending after the piece that passes `map_width`; up to the first missing.
  // Their pictures are taken as they come near the view (showBasePieces, which the drawing
  // runs first, so those in view are there for the first frame).
  virtual void drawTiledBase();
  // Where a base piece lies: its asset id, its place and size on the map (its file's size at
  // its scale).
  struct BasePlace {
    std::string id;
    double x = 0, y = 0, width = 0, height = 0, scale = 1;
  };
  // The pieces drawTiledBase lays out at the terrain scale from the offset, their sizes read
  // from the headers of the game's own files (a mod's piece of another size is drawn into that
  // place; one the game lacks by its own header, or decoded to be measured where that does not
  // read); up to the first missing.
  static std::vector<BasePlace> baseLayout(double tileScale, double offX, double offY,
                                           double mapWidth);
  // The base pieces a view of the window's size shows when the screen centres it on the
  // hero's site in the HD style, kept for that opening (MapPieces::keep) and asked of the
  // pieces' worker but those held or coming. None in the other style or without the Tiled map.
  static std::vector<std::string> basePiecesAround(double drawScale, double hdScaleFactor,
                                                   double viewWidth, double viewHeight);
  // How far beyond the view, in views, the base pieces are taken (decoded ahead).
  static constexpr double BASE_LOOK_AHEAD = 0.125;
  // Shows the base pieces within BASE_LOOK_AHEAD of a camera's view, taken from what is held
  // or decoded ahead (those in the view itself decoded now where neither has them), has those
  // near it decoded ahead and lets go of the others; draw runs it. The view's first drawing
  // asks the worker for none: it is the opening's frame, the costliest, which on one core
  // would share its time with those decodes; the next drawing asks.
  virtual void showBasePieces();
  // One auto-tiled KtTilemapX a value, over the cells of its layer image that hold its colour,
  // stacked in order; the first layer image sets the map's size.
  virtual void drawTiles(const std::vector<std::string>& values, const std::vector<int32_t>& colors);
  // "assets/maps/overworld_<value in lower case>.png" through the asset cache; null without it.
  virtual vellum::core::Ref<vellum::display::BitmapData> getLayerBmapData(const std::string& value);
  // The level tile image of "overworld_" + name; null when it does not load.
  virtual vellum::core::Ref<vellum::display::BitmapData> getTileClass(const std::string& name);
  // The dots of every opened link whose ends are both shown; links naming a node that
  // `pearls` lacks are skipped with a trace line.
  virtual void refreshLines();
  // The dot centres from a towards b, every other atDrawScale(5) along the line; none for a
  // link under twice that, nor at draw scales that make the spacing 0.
  virtual void createLine(const vellum::core::Ref<MapPearl>& a, const vellum::core::Ref<MapPearl>& b);
  // One sprite a dot centre in `group_dots` (drawing twice draws each dot twice).
  virtual void drawLines();
  // Forgets the dot centres; the dot sprites made stay.
  virtual void removeLines();
  // Shows one more (1) or one fewer (−1) Tiled layer: the index stays within −1 and the
  // number of layers, and layer i shows while i ≤ the index.
  virtual void stepTiles(int32_t step);

  // --- features ---
  // The campaign's first visit: records every feature as "id:x:y:over:touch:range" in the
  // shown or hidden list and draws the shown ones that do not touch-hide.
  virtual void drawSavedFeatures(const vellum::xml::XmlElement& index);
  // Later visits: a feature shows when a shown entry contains its id (or, immutable, by its
  // own "shown" flag).
  virtual void updateFeatures();
  // A sprite of the feature's image at its scaled place (packed into "atlas___" + atlas when
  // one is named), under the dots or over them.
  virtual void stampFeature(const std::string& id, double x, double y, bool over,
                            const std::string& atlas);
  // Every terrain layer whose name contains the id (cut at "@") shows or hides.
  virtual void showTiledFeature(const std::string& id, bool show = true);
  // The cache key of the feature image scaled for the view (HD art first when drawing
  // smooth), or none without an image.
  virtual std::optional<std::string> getFeatureImage(const std::string& id);

  // --- touch-hide layers ---
  // From the shown entries whose fifth field is "true": in Tiled terrain their ids, else a
  // sprite of each feature image, named by the whole entry.
  virtual void createTouchHide();
  // Whether a touch-hide id occurs in the layer's name.
  virtual bool isTouchHideLayer(const std::string& name);
  // Every touch-hide member hides while the node is in its feature's "show_range". The index
  // is read once a view.
  virtual void updateTouchHide(int32_t nodeId);
  virtual void updateTouchHideFeature(const std::string& name, int32_t nodeId,
                                      const vellum::core::Ref<kite::KtBasic>& member,
                                      const vellum::xml::XmlElement& index);
  // The site whose picture is shown at a world point: a touch-hide member drawn there (a
  // town's roof) stands for the first shown node of its feature's "show_range", so a click or
  // the keys' pointer on it presses that site as on the site itself; none elsewhere.
  virtual vellum::core::Ref<MapPearl> pearlOfPictureAt(double worldX, double worldY,
                                                       const vellum::core::Ref<kite::KtCamera>& camera);
  // "3,7-9": items split at ",", each one number or an inclusive range of the first two
  // numbers split at "-"; a text that is no number never matches.
  static bool inShowRange(const std::string& range, int32_t nodeId);
  // At least five ":" fields, the fifth exactly "true".
  static bool isTouchHideEntry(const std::string& entry);
  // The node at its scaled map position in `group_pearls`, then a marker over a town with an
  // unlocked scene not yet watched, then the difficulty stars of a battle or side quest that
  // offers medium or hard.
  virtual void addPearl(const vellum::core::Ref<MapPearl>& pearl);
  // The star images under a battle node, casual, easy, medium and hard (the empty text where
  // none shows; casual and easy share the first place): all empty for a node that offers
  // neither medium nor hard.
  static std::array<std::string, 4> starImages(const MapPearl& pearl);
  // The pictures a drawing of the tile map decodes in the art style (the layers' masks and
  // tile sets, the nodes' spheres, the path's dot and the stars), for a screen's opening to
  // have them decoded ahead; none from an index that does not read (the drawing reports it).
  static std::vector<std::string> picturesFor(bool smooth);
  // Takes every marker off the node group and destroys it.
  virtual void killMapMarkers();

  // Reads "assets/maps/index.xml" into fresh node sprites and town records; `pearls` and the
  // hub's `list_towns` change only when the whole file reads. Errors name the file first.
  virtual void loadPearls();
  // The same over a given index text, `source` naming it in errors (the fuzz target's road).
  virtual void loadPearlsFrom(const std::string& text, const std::string& source);

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

 private:
  struct BasePiece {
    BasePlace place;
    vellum::core::Ref<StillSprite> sprite;
    bool shown = false;
    bool inView = false;  // at the last showBasePieces
  };
  std::vector<BasePiece> _basePieces;
  bool _baseDrawn = false;
  // The map index as this view last read it (`index()` reads it when none is kept).
  vellum::xml::XmlElement _index;
  const vellum::xml::XmlElement& index();
};

}  // namespace com::corvanta::vexil
