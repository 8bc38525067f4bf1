/*
 * Builds and draws the overworld: ground, features, dotted links, pearls with stars and markers,
 * and pictures hidden while the hero is at certain nodes. The init taking scales stores measures;
 * init(bool) then loads the pearls, collects the touch-hide names, draws the map and adds the
 * groups in drawing order. HD art with a tiled map uses that map's layers over a base cut into
 * pieces; otherwise small colour pictures are tiled. Terrain and base are not members of the view,
 * so update, draw and destroy handle them apart. GameProgress decides what is shown.
 */
#include "vexil/ui/WorldMap.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tile/KtTilemapAutoTiling.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/data/DontShowRule.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/data/SquareScale.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialXml.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/KtHackTileSprite.h"
#include "vexil/util/KtNamedTilemap.h"
#include "vexil/util/KtTilemapX.h"
#include "vexil/util/MapPieces.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

void note(const std::string& line) { vellum::core::Trace::trace(vellum::core::Dynamic(line)); }

// The reader's required lookups, with the file in front of the error's text.
struct Reader {
  std::string source;

  // Throws instead of returning a default, so a required attribute left out stops the load with
  // the file, element and attribute in the message.
  std::string required(const XmlElement& e, const char* attribute) const {
    if (!e.hasAttribute(attribute))
      throw Error(source + ": " + e.name() + " is missing attribute " + attribute);
    return e.attribute(attribute);
  }
  XmlElement child(const XmlElement& root, const char* name) const {
    if (!root.hasElement(name)) throw Error(source + ": " + root.name() + " is missing element " + name);
    return root.element(name);
  }
};

std::optional<std::string> optional(const XmlElement& e, const char* attribute) {
  return e.optionalAttribute(attribute);
}

// A position text that reads as no number stands at 0.
double coordinate(const std::optional<std::string>& text) {
  const double v = U::toFloat(text.value_or(""));
  return std::isfinite(v) ? v : 0;
}

// The text before the first occurrence of the mark (all of it without one).
std::string before(const std::string& text, char mark) { return text.substr(0, text.find(mark)); }

const char* flag(bool b) { return b ? "true" : "false"; }

// Reads and parses the index anew at each call and throws when the file or its root element is
// missing. The static helpers that prepare pictures catch this and return what they have; the
// view's own drawing lets it through.
XmlElement readIndex() {
  const char* file = IndexData::INDEX_FILE;
  const auto text = loom::Assets::getText(file, XmlElement::MAX_BYTES);
  if (!text) throw Error(std::string(file) + ": no such file");
  const XmlElement root = XmlElement::parse(*text, file).firstElement();
  if (!root) throw Error(std::string(file) + ": no index element");
  return root;
}

// An empty root or an index without a "features" element gives an empty list, so callers loop over
// it without a check.
std::vector<XmlElement> featuresOf(const XmlElement& root) {
  std::vector<XmlElement> out;
  if (!root || !root.hasElement("features")) return out;
  for (const XmlElement& f : root.element("features").elements("feature")) out.push_back(f);
  return out;
}

Ref<GameProgress> currentProgress() {
  return OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
}

}  // namespace

// Takes measures and loads no map: basePiecesAround makes a view with it just to compute places. A
// picture step that is not positive falls back to the draw scale. The other init relies on the
// values set here.
void WorldMap::init(double drawScale_, int32_t tileSize, double currentVsHDRatio_,
                    double pictureStep_) {
  drawScale = drawScale_;
  pictureStep = pictureStep_ > 0 ? pictureStep_ : drawScale;
  const auto& hub = OmniData::OMNI;
  drawSmooth = hub && hub->isSpriteModeHD();
  const int32_t hd = hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("overworld_feature_hd") : -1;
  if (hd > 0) {
    hdScale = hd;
  } else {
    // The HD sizes divide by it: without the height the HD art is drawn as it is.
    hdScale = 1;
    note("WorldMap: no positive height \"overworld_feature_hd\"; the HD art scale is 1");
  }
  currentVsHDRatio = currentVsHDRatio_;
  TILE_SIZE = tileSize;
  KtUIGroup::init(0, 0);
}

double WorldMap::pictureScale(const std::string& path) const {
  return SquareScale::figureScale(pictureStep, SquareScale::fineness(path));
}

// Half the difference between the width the site's picture would have at currentVsHDRatio and the
// width it has now, which centres the smaller picture in the larger place. A width of 30 at
// sphereScale 0.5 and a ratio of 0.75 gives 45, so the inset is 7.5 cut to 7. Plain art, or a
// scale that is zero, negative or NaN, gives 0 and avoids the division.
double WorldMap::siteInset(const MapPearl& pearl) const {
  if (!drawSmooth || !(pearl.sphereScale > 0)) return 0;
  const double laid = pearl.width / pearl.sphereScale * currentVsHDRatio;
  return std::trunc((laid - pearl.width) * 0.5);
}

// Rounds to the nearest whole pixel with halves going up: at a scale of 1.5, 5 gives 7.5 and so 8,
// while -3 gives -4.5 and so -4.
int32_t WorldMap::atDrawScale(double v) {
  return Conventions::floorInt(v * drawScale + 0.5);
}

// The factor that brings a tile picture to the rounded tile size on screen. With TILE_SIZE 20 and
// a draw scale of 1.5 a tile takes 30 pixels: plain art is scaled by 30 / 20 = 1.5, and HD art at
// an hdScale of 2 by 30 / 40 = 0.75.
double WorldMap::getTileScale(bool hd) {
  const double scaled = atDrawScale(TILE_SIZE);
  if (hd) return scaled / static_cast<double>(Conventions::toInt(TILE_SIZE * hdScale));
  return scaled / TILE_SIZE;
}

// Depends on how the view was opened: with showSecret set, a secret pearl is treated like the
// others. A null pearl is not secret.
bool WorldMap::isSecret(const Ref<MapPearl>& pearl) {
  return pearl && pearl->secret && !showSecret;
}

// Features and touch-hide layers are matched by this name. An object that is neither a widget nor
// a named tile layer has an empty one, so a search for a feature's id does not find it.
std::string WorldMap::getName(const Ref<kite::KtBasic>& obj) {
  if (!obj) return "";
  if (auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(obj.get()))
    return widget->get_name().value_or("");
  if (auto* layer = dynamic_cast<KtNamedTilemap*>(obj.get())) return layer->name.value_or("");
  return "";
}

// Needs the pearls loaded and the touch-hide names collected: the links are drawn between pearls,
// and drawTiledMap sorts its layers by those names. The groups are made once; the atlases and the
// index copy are new for each drawing.
void WorldMap::drawDynamicMap() {
  if (!group_terrain) {
    group_base = make<SpriteGroup>(0.0, 0.0);
    group_terrain = make<BasicGroup>();
    group_features = make<SpriteGroup>(mapOffX, mapOffY);
    group_features_over = make<SpriteGroup>(mapOffX, mapOffY);
    group_dots = make<SpriteGroup>(mapOffX, mapOffY);
    if (group_touch_hide) group_touch_hide->setPosition(mapOffX, mapOffY);
  }
  if (useTiledMap)
    tiledMap = make<OverworldTiledMap>(std::string(TILED_MAP), std::optional<std::string>(TILED_ROOT));
  const char* file = IndexData::INDEX_FILE;
  // Read once a drawing; the features and touch-hide passes of this view use the same copy.
  _index = readIndex();
  const XmlElement& root = _index;
  tile_atlas = make<kite::graphics::atlas::KtAtlas>("worldmap_tiles");
  feature_atlases.clear();
  if (useTiledMap) {
    drawTiledMap();
  } else {
    const Reader r{file};
    const XmlElement tiles = r.child(root, "tiles");
    // The default ground comes first, paired with white, and the other tiles follow in index
    // order. Both lists grow together, since drawTiles pairs them by position and adds later
    // layers on top.
    std::vector<std::string> values{U::xml_str(tiles, "Default")};
    std::vector<int32_t> colors{0xFFFFFF};
    for (const XmlElement& t : tiles.elements("tile")) {
      values.push_back(U::xml_str(t, "value"));
      colors.push_back(U::toInt(U::xml_str(t, "rgb")));
    }
    drawTiles(values, colors);
  }
  // refreshLines computes the dots' points and drawLines turns them into sprites, so the two
  // belong in this order.
  refreshLines();
  drawLines();
  const Ref<GameProgress> progress = currentProgress();
  if (!progress) return;
  // Progress with both lists empty has no features recorded yet: they are then taken from the
  // index and written into it. From then on the recorded lists decide.
  if (progress->list_features_shown.empty() && progress->list_features_hidden.empty())
    drawSavedFeatures(root);
  else
    updateFeatures();
}

// Scales the tiled map's layers to the draw scale and sorts them into the terrain or the
// touch-hide group. Layers of other kinds are dropped; the kept ones are also listed in _mapLayers
// for stepTiles.
void WorldMap::drawTiledMap() {
  const std::vector<Ref<kite::KtBasic>> layers = tiledMap->getLayers();
  const double s = getTileScale(drawSmooth);
  // The size must stand before the base is laid out, since baseLayout starts a new row by
  // map_width.
  if (map_width == 0) {
    const auto& index = OmniData::OMNI ? OmniData::OMNI->index : nullptr;
    map_width = vellum::core::Num::toInt((index ? index->terrainWidth : 0) * s, 0);
    map_height = vellum::core::Num::toInt((index ? index->terrainHeight : 0) * s, 0);
  }
  drawTiledBase();
  for (const auto& layer : layers) {
    if (auto map = vellum::core::cast<KtNamedTilemap>(layer)) {
      map->setPosition(mapOffX, mapOffY);
      map->useScaleHack = false;
      map->scale->set(s, s);
      // The touch-hide group holds sprites, so a tile layer goes into it wrapped; pearlOfPictureAt
      // unwraps it again to test single tiles.
      if (isTouchHideLayer(map->name.value_or("")))
        group_touch_hide->add(make<KtHackTileSprite>(Ref<kite::tile::KtTilemap>(map)));
      else
        group_terrain->add(map);
    } else if (auto group = vellum::core::cast<kite::addons::ui::KtUIGroup>(layer)) {
      if (const auto& members = group->get_members())
        for (const auto& m : *members) {
          if (!m) continue;
          // Scaling a member leaves its position in the map's own pixels, so that is multiplied
          // too and rounded: 33 at a scale of 0.75 is 24.75 and goes to 25.
          m->scale->set(s, s);
          m->updateHitbox();
          m->set_x(std::floor(m->x * s + 0.5));
          m->set_y(std::floor(m->y * s + 0.5));
        }
      const std::string name = group->name.value_or("");
      if (isTouchHideLayer(name)) {
        group_touch_hide->add(group);
      } else {
        group_terrain->add(group);
        // The dots join the terrain directly after this layer, which sets their depth among the
        // layers. The flag then keeps init from adding the same group to the view a second time.
        if (name == "dots") {
          group_terrain->add(group_dots);
          customDotLayer = true;
        }
      }
    } else {
      continue;
    }
    _mapLayers.push_back(layer);
  }
}

// Picks the picture set by scale and lays its numbered pieces out in rows. At 0.6 the "0_67" set
// is taken and its pieces are drawn at 0.6 / 0.67, about 0.9; at 0.4 the "0_50" set at 0.8; above
// 0.67 the full set at the tile scale itself.
std::vector<WorldMap::BasePlace> WorldMap::baseLayout(double tileScale, double offX, double offY,
                                                     double mapWidth) {
  const char* level = "1_00";
  double factor = 1;
  if (tileScale <= 0.5) {
    level = "0_50";
    factor = 0.5;
  } else if (tileScale <= 0.67) {
    level = "0_67";
    factor = 0.67;
  }
  std::vector<BasePlace> out;
  const double startX = std::trunc(offX);
  double x = startX, y = std::trunc(offY);
  const double k = tileScale / factor;
  // Numbering starts at 0 and the first number without a file ends the layout, so a gap cuts off
  // the pieces after it.
  for (int32_t n = 0;; ++n) {
    BasePlace p;
    p.id = std::string(TILED_ROOT) + "mip/" + level + "/" + std::to_string(n) + ".png";
    if (!loom::Assets::exists(p.id)) break;
    p.x = x, p.y = y, p.scale = k;
    // The ground's grid is the game's own: a mod's piece of another size is drawn into the
    // place the game's own takes, so it moves no other piece off the sites.
    if (const auto size = MapPieces::sizeOf(p.id, &ModAssetLibrary::gamesOwnBytes)) {
      p.width = size->width * std::fabs(k);
      p.height = size->height * std::fabs(k);
    } else if (const Ref<kite::graphics::KtGraphic> g = MapPieces::take(p.id)) {
      // A file whose header does not read (a picture of another kind) is decoded to be laid
      // out; one that does not decode raises its error, naming it.
      p.width = g->width * std::fabs(k);
      p.height = g->height * std::fabs(k);
      // Pairs with the take above; the picture was needed just for its measures.
      MapPieces::release(p.id);
    }
    out.push_back(p);
    // Widths are cut to whole pixels before they add up. A row ends once x has passed the map's
    // width: with a width of 1000 and pieces of 512, two fit, x reaches 1024 and the third starts
    // a new row, lowered by the height of the piece that closed the old one.
    x += std::trunc(p.width);
    if (x > mapWidth) {
      x = startX;
      y += std::trunc(p.height);
    }
  }
  return out;
}

// Works out, without opening the map, which base pieces the first view around the hero's node will
// show, has them kept and decoded ahead, and returns their ids. Plain art, no tiled map, no
// progress, or a node the index lacks gives an empty list.
std::vector<std::string> WorldMap::basePiecesAround(double drawScale, double hdScaleFactor,
                                                   double viewWidth, double viewHeight) {
  std::vector<std::string> ids;
  const auto& hub = OmniData::OMNI;
  const Ref<GameProgress> progress = currentProgress();
  if (!hub || !hub->isSpriteModeHD() || !loom::Assets::exists(TILED_MAP) || !progress) return ids;
  XmlElement root;
  try {
    root = readIndex();
  } catch (const std::exception&) {
    return ids;  // The opening reports it.
  }
  if (!root.hasElement("pearl_data")) return ids;
  // The hero's site, in the HD art's places, as the view centres it.
  std::optional<XmlElement> site;
  for (const XmlElement& e : root.element("pearl_data").elements("pearl"))
    if (U::toInt(U::xml_str(e, "id")) == progress->currPos) site = e;
  if (!site) return ids;
  // HD positions are optional for each axis on its own; an axis without one uses the plain
  // position, as loadPearlsFrom does.
  const std::optional<std::string> sx = optional(*site, "_hdx") ? optional(*site, "_hdx") : optional(*site, "_x");
  const std::optional<std::string> sy = optional(*site, "_hdy") ? optional(*site, "_hdy") : optional(*site, "_y");
  const double cx = coordinate(sx) * drawScale, cy = coordinate(sy) * drawScale;
  // A view as the screen makes it, with the layout's tile measure.
  auto view = make<WorldMap>(drawScale, 20, hdScaleFactor);
  const double s = view->getTileScale(true);
  const auto& index = hub->index;
  const double mapW = vellum::core::Num::toInt((index ? index->terrainWidth : 0) * s, 0);
  const double mapH = vellum::core::Num::toInt((index ? index->terrainHeight : 0) * s, 0);
  const double ax = view->atDrawScale(view->mapOffX), ay = view->atDrawScale(view->mapOffY);
  // The camera's scroll, kept within the map's area.
  const double left = std::max(ax, std::min(cx - viewWidth * 0.5, ax + mapW - viewWidth));
  const double top = std::max(ay, std::min(cy - viewHeight * 0.5, ay + mapH - viewHeight));
  // A little more than the view itself is taken, as the camera's scroll is rounded.
  const double mx = viewWidth / 64, my = viewHeight / 64;
  // The base group stands at atDrawScale(-3) once the view is built.
  const double shift = view->atDrawScale(-3);
  MapPieces::keepDecoded();
  std::vector<BasePlace> places;
  try {
    places = baseLayout(s, view->mapOffX, view->mapOffY, mapW);
  } catch (const std::exception&) {
    return ids;  // The opening reports it.
  }
  // A piece is taken when its box overlaps the widened view. The shift applies to x alone, because
  // init moves the base group just sideways.
  for (const BasePlace& p : places)
    if (p.x + shift < left + viewWidth + mx && p.x + shift + p.width > left - mx &&
        p.y < top + viewHeight + my && p.y + p.height > top - my)
      ids.push_back(p.id);
  // The pieces' own worker, not the screen's list: that waits within the bitmap cache's budget,
  // which the view of a window far wider than high outgrows, dropping what the opening shows.
  MapPieces::keep(ids);
  for (const std::string& id : ids) MapPieces::ahead(id);
  return ids;
}

// Lays out invisible sprites without pictures, one for each place, and lists them in _basePieces
// with shown set to false. Loading and freeing their pictures is left to showBasePieces.
void WorldMap::drawTiledBase() {
  for (const BasePlace& place : baseLayout(getTileScale(drawSmooth), mapOffX, mapOffY, map_width)) {
    // Its picture is taken when it comes near the view (showBasePieces). Drawn smoothed and
    // scaled, the same every frame while the map stands still: it keeps its sampled rows.
    auto piece = make<StillSprite>(place.x, place.y);
    piece->set_visible(false);
    piece->set_antialiasing(true);
    piece->scale->set(place.scale, place.scale);
    group_base->add(piece);
    _basePieces.push_back({place, piece, false});
  }
}

// Runs before each draw and moves every piece between two states: near a camera it takes its
// picture and is shown, away from it the picture is released. The shown flag records that a take
// is outstanding, which destroy relies on for its own releases.
void WorldMap::showBasePieces() {
  if (_basePieces.empty()) return;
  // True for the first draw alone. In that pass, pieces that are near but neither in view nor
  // ready are not asked for, which leaves the decoding to what the view needs at once.
  const bool opening = !_baseDrawn;
  _baseDrawn = true;
  const Ref<kite::KtCameraList> list = _basePieces.front().sprite->get_cameras();
  // The margin is a share of the camera's size on each side. For a camera 800 wide at scroll 0, a
  // margin of 0.5 tests from -400 to 1200, and a margin of 0 tests the view itself. Hidden or dead
  // cameras do not count, and without a camera list nothing is near.
  const auto within = [&](const BasePiece& p, double margin) {
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const Ref<kite::KtCamera>& c = (*list)[i];
      if (!c || !c->visible || !c->exists) continue;
      const double mx = c->width * margin, my = c->height * margin;
      const double left = c->scroll->x * p.sprite->scrollFactor->x - mx;
      const double top = c->scroll->y * p.sprite->scrollFactor->y - my;
      if (p.sprite->x < left + c->width + 2 * mx && p.sprite->x + p.place.width > left &&
          p.sprite->y < top + c->height + 2 * my && p.sprite->y + p.place.height > top)
        return true;
    }
    return false;
  };
  // Each piece is decided once a frame: a piece whose decode ahead ends is shown when near
  // and only then kept (within the budget), so one decoded for the view is never let go, and
  // asked again, while those in use fill the budget.
  for (BasePiece& p : _basePieces) {
    const bool near = within(p, BASE_LOOK_AHEAD);
    p.inView = near && within(p, 0);
    if (near && !p.shown) {
      // In view it is needed now; near it, once decoded ahead.
      if (MapPieces::ready(p.place.id) || p.inView) {
        if (const Ref<kite::graphics::KtGraphic> g = MapPieces::take(p.place.id)) {
          p.sprite->loadGraphic(kite::system::KtGraphicAsset(g));
          // Drawn into its place whatever its size: finer art smaller, coarser larger.
          if (g->width > 0 && g->height > 0 && p.place.width > 0 && p.place.height > 0) {
            const double sign = p.place.scale < 0 ? -1 : 1;
            // The place keeps its size and the picture is scaled to it: a place 512 wide holding a
            // picture of 1024 is drawn at 0.5. The sign of the place's scale is carried over
            // because its width was stored without one.
            p.sprite->scale->set(sign * p.place.width / g->width, sign * p.place.height / g->height);
          }
          p.sprite->updateHitbox();
          p.sprite->set_visible(true);
        }
        // Set even when no picture came back, so a piece that cannot be loaded is not tried again
        // in each frame while it stays near.
        p.shown = true;
      } else if (!opening) {
        MapPieces::ahead(p.place.id);
      }
    } else if (!near && p.shown) {
      p.shown = false;
      p.sprite->set_visible(false);
      // The sprite drops its frames and its hold on the picture before MapPieces is told, so it
      // does not draw from a picture that may be freed.
      p.sprite->set_frames(nullptr);
      p.sprite->letGo();
      MapPieces::release(p.place.id);
    } else if (!near && MapPieces::coming(p.place.id) && MapPieces::ready(p.place.id)) {
      // Asked for and left behind by the camera: kept, not in use, within the budget.
      MapPieces::take(p.place.id);
      MapPieces::release(p.place.id);
    }
  }
  // What was kept for the opening is in use now, or not needed.
  if (opening) MapPieces::keep({});
}

// Makes one tile layer for each value: the colour picture has one pixel per square, the pixels in
// this value's colour become a mask, and the mask is laid out with automatic tiling. A missing
// colour picture or tile set throws.
void WorldMap::drawTiles(const std::vector<std::string>& values, const std::vector<int32_t>& colors) {
  const int32_t ts = atDrawScale(TILE_SIZE);
  const size_t n = std::min(values.size(), colors.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string& v = values[i];
    auto map = make<KtTilemapX>();
    const Ref<vellum::display::BitmapData> bmp = getLayerBmapData(v);
    if (!bmp) throw Error("assets/maps/overworld_" + Conventions::lower(v) + ".png: no such file");
    // The first layer fixes the map's size: a picture 100 pixels wide with tiles of 30 makes it
    // 3000.
    if (map_width == 0) {
      map_width = static_cast<double>(bmp->width()) * ts;
      map_height = static_cast<double>(bmp->height()) * ts;
    }
    const std::string hd = "_hd/tiles/tile_overworld_" + v;
    std::string id = "_orig/tiles/tile_overworld_" + v;
    // The tile's edge in the source picture, larger for HD art, which is used just when this tile
    // has an HD file. It feeds both the cutting of the set and the scale u, for example 30 / 40 =
    // 0.75, so it must change together with id.
    int32_t l = TILE_SIZE;
    if (drawSmooth && loom::Assets::exists(U::gfx(hd))) {
      l = Conventions::toInt(TILE_SIZE * hdScale);
      id = hd;
    }
    const std::string path = U::gfx(id);
    if (!loom::Assets::exists(path)) throw Error(path + ": no such file");
    const double u = static_cast<double>(ts) / l;
    std::string key = UU::scaleAndPadTileset(path, 1, l, l, ts, u, ts, drawSmooth);
    auto node = UU::createNodeAndDisposeBitmap(key, tile_atlas, true);
    // A mod's set too large for the atlas gives way to the game's own.
    if (!node &&
        vellum::Assets::refusePicture(path, "the tile set is too large for the world map's atlas")) {
      // The key and node are made afresh from the same path, now that the refused picture no
      // longer answers for it; a second failure throws below.
      key = UU::scaleAndPadTileset(path, 1, l, l, ts, u, ts, drawSmooth);
      node = UU::createNodeAndDisposeBitmap(key, tile_atlas, true);
    }
    if (!node) throw Error(path + ": the tile set does not fit the atlas worldmap_tiles");
    const auto frames = node->getTileFrames(make<kite::math::KtPoint>(ts, ts),
                                            make<kite::math::KtPoint>(1, 1));
    const std::vector<int32_t> mask = U::bmpToArrayIntLayer(static_cast<uint32_t>(colors[i]), *bmp);
    map->loadMapFromArray(mask, bmp->width(), bmp->height(),
                          kite::tile::KtTileGraphic(vellum::core::Ref<kite::graphics::frames::KtFramesCollection>(frames)), ts, ts,
                          kite::tile::KtTilemapAutoTiling::ALT);
    map->useScaleHack = false;
    map->setPosition(0, 0);
    map->setPosition(mapOffX, mapOffY);
    group_terrain->add(map);
  }
}

// Returns null both for a file that is missing and for one that fails to load; drawTiles turns
// either into its error.
Ref<vellum::display::BitmapData> WorldMap::getLayerBmapData(const std::string& value) {
  const std::string path = "assets/maps/overworld_" + Conventions::lower(value) + ".png";
  if (!loom::Assets::exists(path)) return nullptr;
  try {
    // A pixel a square: the ground covers the overworld the index lays the sites on (its own
    // pixels, drawn at half), or the sites and their buttons stand off it.
    const auto& index = OmniData::OMNI ? OmniData::OMNI->index : nullptr;
    // One pixel covers two tile sizes of the index's terrain. With TILE_SIZE 20 that is 40, so a
    // terrain 4000 wide asks for a picture at least 100 pixels wide; a remainder is rounded up so
    // the edge stays covered.
    const double squares = 2.0 * TILE_SIZE;
    if (index && index->terrainWidth > 0 && index->terrainHeight > 0)
      return kite::addons::ui::U::pictureAtLeast(path, std::ceil(index->terrainWidth / squares),
                                                 std::ceil(index->terrainHeight / squares));
    return vellum::Assets::getBitmapData(path, true);
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<vellum::display::BitmapData> WorldMap::getTileClass(const std::string& name) {
  return UU::lvlgfx("overworld_" + name, "tile");
}

// Rebuilds the list of dot points from the progress's links and makes no link sprites itself. A
// link with a negative end is passed over silently, one naming an unknown pearl is traced, and one
// touching a suppressed or secret pearl is left out so the dots do not give its place away.
void WorldMap::refreshLines() {
  removeLines();
  const auto& hub = OmniData::OMNI;
  const Ref<GameProgress> progress = hub ? hub->get_currGameProgress() : nullptr;
  if (!progress || !pearls) return;
  for (const auto& link : progress->pearlConnections) {
    if (!link || link->x < 0 || link->y < 0) continue;
    const auto a = pearls->find(link->x), b = pearls->find(link->y);
    if (a == pearls->end() || b == pearls->end() || !a->second || !b->second) {
      note("WorldMap: the link " + Conventions::print(link->x) + "-" + Conventions::print(link->y) +
           " names a node the map does not hold; not drawn");
      continue;
    }
    const Ref<MapPearl>& pa = a->second;
    const Ref<MapPearl>& pb = b->second;
    if (pa->suppressed || pb->suppressed || isSecret(pa) || isSecret(pb)) continue;
    createLine(pa, pb);
  }
}

// Appends the points of one link to list_dots, running from a towards b. The shared dot picture is
// loaded at the first link and copied for each sprite in drawLines.
void WorldMap::createLine(const Ref<MapPearl>& a, const Ref<MapPearl>& b) {
  if (!a || !b) return;
  const int32_t spacing = atDrawScale(5);
  if (!the_dot) {
    const auto key = drawSmooth ? U::loadMonoScaledImage("_hd/worldmap/dot", currentVsHDRatio, {true})
                                : U::loadMonoScaledImage("_orig/worldmap/dot", drawScale, {false});
    the_dot = make<kite::KtSprite>(0.0, 0.0);
    if (key) the_dot->loadGraphic(*key);
  }
  // Below a draw scale of 0.1 the spacing is 0: no dots rather than a division by it.
  if (spacing <= 0) return;
  if (!list_dots) list_dots = std::make_shared<std::vector<Ref<kite::math::KtPoint>>>();
  const double w = a->get_width(), h = a->get_height();
  const double ax = a->mapCoords ? a->mapCoords->x : 0, ay = a->mapCoords ? a->mapCoords->y : 0;
  const double bx = b->mapCoords ? b->mapCoords->x : 0, by = b->mapCoords ? b->mapCoords->y : 0;
  // Through the sites' middles, where their pictures stand in from their places.
  const double in = siteInset(*a);
  const double Ax = atDrawScale(ax) + in, Ay = atDrawScale(ay) + in;
  double dx = atDrawScale(bx) + siteInset(*b) - Ax, dy = atDrawScale(by) + siteInset(*b) - Ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  const int32_t len = Conventions::toInt(length);
  // P counts whole spacings along the link and Q is half of that, so the dots stand two spacings
  // apart. A length of 100 at a spacing of 5 gives P 20, Q 10 and a step of 100 / 40 * 4 = 10,
  // with dots at 0, 10 and so on to 90.
  const int32_t P = len / spacing;
  // Two pearls on the same spot have length 0 and no direction, so the division is skipped; P is
  // then 0 and the link ends without dots.
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  const int32_t Q = Conventions::toInt(P * 0.5);
  // Also guards the step below, which divides by P: a Q above 0 means P is at least 2.
  if (Q <= 0) return;
  const double step = static_cast<double>(len) / (2.0 * P) * 4;
  double dist = 0;
  for (int32_t i = 0; i < Q; ++i) {
    list_dots->push_back(
        make<kite::math::KtPoint>(Ax + dx * dist + w * 0.5, Ay + dy * dist + h * 0.5));
    dist += step;
  }
}

// Turns each point into a sprite centred on it. Nothing here empties group_dots, so calling this
// twice for one list would lay the dots twice.
void WorldMap::drawLines() {
  if (!the_dot || !list_dots || !group_dots) return;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  for (const auto& p : *list_dots) {
    if (!p) continue;
    auto dot = make<kite::KtSprite>(0.0, 0.0);
    dot->loadGraphicFromSprite(the_dot);
    dot->set_x(Conventions::toInt(p->x - the_dot->get_width() * 0.5));
    dot->set_y(Conventions::toInt(p->y - the_dot->get_height() * 0.5));
    if (!hd) dot->set_x(dot->x + 1);
    group_dots->add(dot);
    if (useTiledMap) {
      dot->set_x(dot->x - mapOffX);
      dot->set_y(dot->y - mapOffY);
    }
  }
}

// The old list is emptied before it is replaced, so a holder of the old pointer sees no stale
// points.
void WorldMap::removeLines() {
  if (list_dots) list_dots->clear();
  list_dots = std::make_shared<std::vector<Ref<kite::math::KtPoint>>>();
}

// Moves a cursor through the listed layers and shows those up to it. With five layers, an index of
// 2 shows the first three, -1 hides them all and 5 shows them all; the index is held between these
// ends so extra presses do not pile up.
void WorldMap::stepTiles(int32_t step) {
  _stepTileIndex += step;
  const auto n = static_cast<int32_t>(_mapLayers.size());
  if (_stepTileIndex > n)
    _stepTileIndex = n;
  else if (_stepTileIndex < 0)
    _stepTileIndex = -1;
  for (int32_t i = 0; i < n; ++i)
    if (_mapLayers[static_cast<size_t>(i)]) _mapLayers[static_cast<size_t>(i)]->set_visible(i <= _stepTileIndex);
}

// --- features ---

void WorldMap::drawSavedFeatures(const XmlElement& index) {
  const Ref<GameProgress> progress = currentProgress();
  const Reader r{IndexData::INDEX_FILE};
  for (const XmlElement& f : featuresOf(index)) {
    const bool shown = r.required(f, "shown") == "true";
    std::string id = r.required(f, "id");
    const double x = U::toFloat(r.required(f, "_x"));
    const double y = U::toFloat(r.required(f, "_y"));
    const std::string atlas = Conventions::lower(optional(f, "atlas").value_or(""));
    const bool over = optional(f, "over").value_or("") == "true";
    const bool touch = optional(f, "touch_hide").value_or("") == "true";
    const std::string range = optional(f, "show_range").value_or("");
    // The entry's fields are id, x, y, over, touch-hide and range, as in
    // "bridge@2:10:20:false:true:3-5". isTouchHideEntry reads the fifth by position, so their
    // order must not change. The id keeps its "@" part here, to tell apart features that share one
    // picture.
    const std::string entry = id + ":" + vellum::core::Num::toText(x) + ":" +
                              vellum::core::Num::toText(y) + ":" + flag(over) + ":" + flag(touch) +
                              ":" + range;
    if (progress) progress->setShowFeature(entry, shown);
    id = before(id, '@');
    if (shown && !touch) {
      if (useTiledMap) {
        showTiledFeature(id, true);
        continue;
      }
      try {
        // A failure is thrown again with the feature's arguments in front, so the message names
        // the entry that broke.
        stampFeature(id, x, y, over, atlas);
      } catch (const std::exception& e) {
        throw Error("could not stampFeature(" + id + "," + vellum::core::Num::toText(x) + "," +
                    vellum::core::Num::toText(y) + "," + flag(over) + "," + atlas +
                    "), msg:" + e.what());
      }
    } else if (useTiledMap) {
      showTiledFeature(id, false);
    }
  }
}

// Draws by the recorded list. A feature is shown when some shown entry contains its id; failing
// that, the index alone can show it, if it is marked immutable and its "shown" is not false.
// Touch-hide features are not stamped here, as createTouchHide makes them.
void WorldMap::updateFeatures() {
  const Ref<GameProgress> progress = currentProgress();
  for (const XmlElement& f : featuresOf(index())) {
    std::string id = U::xml_str(f, "id", true);
    bool shown = false;
    if (progress)
      for (const auto& entry : progress->list_features_shown)
        if (entry.find(id) != std::string::npos) {
          shown = true;
          break;
        }
    if (!shown) shown = U::xml_bool(f, "immutable", false) && U::xml_bool(f, "shown", true);
    if (!shown) {
      if (useTiledMap) showTiledFeature(id, false);
      continue;
    }
    const double x = U::xml_f(f, "_x", 0), y = U::xml_f(f, "_y", 0);
    const bool over = U::xml_bool(f, "over", false);
    const bool touch = U::xml_bool(f, "touch_hide", false);
    const std::string atlas = U::xml_str(f, "atlas", true);
    id = before(id, '@');
    if (touch) {
      if (useTiledMap) showTiledFeature(id, false);
    } else if (useTiledMap) {
      showTiledFeature(id, true);
    } else {
      stampFeature(id, x, y, over, atlas);
    }
  }
}

// Places one feature picture above or below the links. Features that name the same atlas share it
// within a drawing, found by its name in feature_atlases; without a name the picture stands alone.
void WorldMap::stampFeature(const std::string& id, double x, double y, bool over,
                            const std::string& atlasName) {
  Ref<kite::graphics::atlas::KtAtlas> atlas;
  if (!atlasName.empty()) {
    const std::string name = "atlas___" + atlasName;
    for (const auto& a : feature_atlases)
      if (a && a->name == name) atlas = a;
    if (!atlas) {
      atlas = make<kite::graphics::atlas::KtAtlas>(name);
      feature_atlases.push_back(atlas);
    }
  }
  const std::optional<std::string> key = getFeatureImage(id);
  auto sprite = make<kite::KtSprite>(0.0, 0.0);
  // A feature without a picture in either art folder is passed over without an error.
  if (!key || key->empty()) return;
  if (atlas) {
    if (const auto node = UU::createNodeAndDisposeBitmap(*key, atlas, true))
      sprite->set_frames(node->getImageFrame());
  } else {
    sprite->loadGraphic(*key);
  }
  sprite->setPosition(atDrawScale(x), atDrawScale(y));
  (over ? group_features_over : group_features)->add(sprite);
}

// On the tiled map a feature is already drawn as a layer, so showing it means switching the
// terrain members whose name contains the id. The part from "@" on is cut off first, and an id
// without one passes unchanged.
void WorldMap::showTiledFeature(const std::string& id, bool show) {
  const std::string name = before(id, '@');
  if (!group_terrain || !group_terrain->members) return;
  for (const auto& m : *group_terrain->members)
    if (m && getName(m).find(name) != std::string::npos) m->set_visible(show);
}

// Prefers HD art when drawing smoothly and falls back to the plain picture. HD pictures are finer
// by hdScale, so at a draw scale of 1.5 and an hdScale of 3 they are scaled by 0.5, plain ones by
// 1.5. No file gives no value.
std::optional<std::string> WorldMap::getFeatureImage(const std::string& id) {
  const std::string n = Conventions::lower(id);
  const std::string hd = "assets/gfx/_hd/worldmap/" + n + ".png";
  if (drawSmooth && loom::Assets::exists(hd))
    return U::loadMonoScaledImage(hd, drawScale / hdScale, {.smooth = true});
  const std::string orig = "assets/gfx/_orig/worldmap/" + n + ".png";
  if (loom::Assets::exists(orig))
    return U::loadMonoScaledImage(orig, drawScale, {.smooth = drawSmooth});
  return std::nullopt;
}

// --- touch-hide layers ---

bool WorldMap::isTouchHideEntry(const std::string& entry) {
  const std::vector<std::string> parts = Conventions::split(entry, ':');
  return parts.size() >= 5 && parts[4] == "true";
}

// The range is a list of single ids and inclusive spans: "3-5,9" holds 3, 4, 5 and 9 but not 6.
bool WorldMap::inShowRange(const std::string& range, int32_t nodeId) {
  for (const std::string& item : Conventions::split(range, ',')) {
    const std::vector<std::string> ends = Conventions::split(item, '-');
    const double a = U::toFloat(ends[0]);
    if (ends.size() >= 2) {
      if (a <= nodeId && nodeId <= U::toFloat(ends[1])) return true;
    } else if (a == nodeId) {
      return true;
    }
  }
  return false;
}

// Prepares the shown touch-hide features before the map is drawn. For the tiled map it collects
// names, by which drawTiledMap later picks out layers; for the plain map it makes the sprites at
// once.
void WorldMap::createTouchHide() {
  const Ref<GameProgress> progress = currentProgress();
  if (!progress || progress->list_features_shown.empty()) return;
  const std::vector<XmlElement> features = featuresOf(index());
  for (const std::string& e : progress->list_features_shown) {
    std::string name = before(e, ':');
    double x = 0, y = 0;
    // The position comes from the index, matched by the full id with its "@" part; if several
    // features carry that id, the last one counts. The picture is then looked up by the shortened
    // name.
    for (const XmlElement& f : features)
      if (optional(f, "id") == name) {
        x = U::toFloat(optional(f, "_x").value_or(""));
        y = U::toFloat(optional(f, "_y").value_or(""));
      }
    if (!isTouchHideEntry(e)) continue;
    name = before(name, '@');
    if (useTiledMap) {
      if (list_touch_hide_names) list_touch_hide_names->push_back(name);
      continue;
    }
    const std::optional<std::string> key = getFeatureImage(name);
    const auto graphic = key ? kite::KtG::bitmap->get(*key) : nullptr;
    if (!graphic) continue;
    auto sprite = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    sprite->loadGraphic(graphic);
    sprite->setPosition(atDrawScale(x), atDrawScale(y));
    // The whole entry serves as the name; showRangeOf cuts it at the first ":" to find the feature
    // again.
    sprite->name = e;
    group_touch_hide->add(sprite);
  }
}

// A layer belongs here when its name contains one of the collected ids, so a name such as
// "bridge_top" matches "bridge".
bool WorldMap::isTouchHideLayer(const std::string& name) {
  if (!list_touch_hide_names) return false;
  for (const std::string& id : *list_touch_hide_names)
    if (name.find(id) != std::string::npos) return true;
  return false;
}

// Fills the copy at first need. createTouchHide can ask for it before drawDynamicMap does, which
// then reads its own copy over it.
const XmlElement& WorldMap::index() {
  // The hero arrives at nodes many times and the index never changes during a view.
  if (!_index) _index = readIndex();
  return _index;
}

// Called with the node the hero stands on: members whose range holds that node are hidden and the
// others shown again, so the result depends on the node alone and not on earlier calls.
void WorldMap::updateTouchHide(int32_t nodeId) {
  if (!group_touch_hide) return;
  const XmlElement& index = this->index();
  const auto members = group_touch_hide->get_members();
  if (!members) return;
  const std::vector<Ref<kite::KtSprite>> list = *members;
  for (const auto& m : list)
    if (m) updateTouchHideFeature(getName(m), nodeId, m, index);
}

namespace {

// The "show_range" of the feature a touch-hide member is named for (the last that matches).
std::string showRangeOf(const std::string& name, const XmlElement& index) {
  const std::string base = before(name, ':');
  std::string range;
  for (const XmlElement& f : featuresOf(index))
    if (base.find(before(optional(f, "id").value_or(""), '@')) != std::string::npos)
      range = optional(f, "show_range").value_or("");
  return range;
}

}  // namespace

void WorldMap::updateTouchHideFeature(const std::string& name, int32_t nodeId,
                                      const Ref<kite::KtBasic>& member, const XmlElement& index) {
  if (member) member->set_visible(!inShowRange(showRangeOf(name, index), nodeId));
}

// Finds the pearl that a touch-hide picture stands for, so pointing at the picture can count as
// pointing at its node. The first picture under the point whose range holds a visible,
// unsuppressed pearl decides; a picture without such a pearl lets the search go on to the next.
Ref<MapPearl> WorldMap::pearlOfPictureAt(double worldX, double worldY,
                                         const Ref<kite::KtCamera>& camera) {
  if (!group_touch_hide || !group_touch_hide->visible || !pearls) return nullptr;
  const auto members = group_touch_hide->get_members();
  if (!members) return nullptr;
  // Asked every frame the pointer is read: a pooled point.
  const Ref<kite::math::KtPoint> at = kite::math::KtPoint::get(worldX, worldY);
  Ref<MapPearl> found;
  const std::vector<Ref<kite::KtSprite>> list = *members;
  for (const auto& m : list) {
    if (!m || !m->visible) continue;
    bool over = false;
    if (auto layer = vellum::core::cast<KtHackTileSprite>(m)) {
      // A tile layer: where it draws a tile.
      const auto& map = layer->tilemap;
      // A point outside the layer is ruled out first, so the tile lookup below gets coordinates
      // within the map.
      if (!map || !map->visible || worldX < map->x || worldY < map->y ||
          worldX >= map->x + map->get_width() || worldY >= map->y + map->get_height())
        continue;
      // Tile 0 is an empty square, so holes in the layer do not count as hit.
      over = map->getTileByIndex(
                 map->getTileIndexByCoords(kite::math::KtPoint::weak(worldX, worldY))) > 0;
    } else {
      over = m->overlapsPoint(at, false, camera);
    }
    if (!over) continue;
    const std::string range = showRangeOf(getName(m), index());
    for (const auto& [id, p] : *pearls)
      if (p && p->isVisible && !p->suppressed && inShowRange(range, id)) {
        found = p;
        break;
      }
    if (found) break;
  }
  // Returns the pooled point. The exits above come before it was taken, and the loop leaves by
  // break, so each path that took it passes here.
  at->put();
  return found;
}

// Places the pearl and adds what belongs to it: a marker over a town with an unlocked scene not
// yet watched, or stars under a battle or side quest. The pearl's own position is set first, since
// marker and stars are placed from it.
void WorldMap::addPearl(const Ref<MapPearl>& pearl) {
  if (!pearl || !group_pearls) return;
  const double mx = pearl->mapCoords ? pearl->mapCoords->x : 0;
  const double my = pearl->mapCoords ? pearl->mapCoords->y : 0;
  const double inset = siteInset(*pearl);
  pearl->set_x(atDrawScale(mx) + inset);
  pearl->set_y(atDrawScale(my) + inset);
  group_pearls->add(pearl);
  const auto& hub = OmniData::OMNI;
  const std::string type = pearl->type.value_or("");

  if (type == MapPearl::PLACE) {
    Ref<TownEntry> town;
    if (hub && hub->list_towns)
      for (const auto& o : *hub->list_towns) {
        auto t = vellum::core::cast<TownEntry>(o);
        // A town is tied to its pearl by the pearl's level_id, not by its number.
        if (t && pearl->level_id && t->id == *pearl->level_id) {
          town = t;
          break;
        }
      }
    const Ref<GameProgress> progress = hub ? hub->get_currGameProgress() : nullptr;
    bool needsMarker = false;
    if (town && town->list_cutscenes && progress)
      for (const std::string& c : *town->list_cutscenes)
        if (progress->isTownCutsceneUnlocked(town->id, c) && !progress->isCutsceneWatched(c))
          needsMarker = true;
    if (needsMarker) {
      const double s = pictureScale(MapMarker::imagePath(hub->isSpriteModeHD()));
      auto marker = make<MapMarker>(s);
      // Centred on the pearl, then raised by the pearl's height and 15 scaled pixels. With s at 1,
      // a pearl at y 100 that is 30 high and a marker 20 high, that is 105 - 30 - 15 = 60.
      double x = pearl->x + (pearl->get_width() - marker->get_width()) * 0.5;
      double y = pearl->y + (pearl->get_height() - marker->get_height()) * 0.5;
      y -= pearl->get_height();
      y += -15 * s;
      marker->set_x(Conventions::toInt(x));
      marker->set_y(Conventions::toInt(y));
      if (!list_mapmarkers) list_mapmarkers = std::make_shared<std::vector<Ref<MapMarker>>>();
      // Listed as well as grouped, because killMapMarkers removes the markers from the group and
      // then destroys them through this list.
      list_mapmarkers->push_back(marker);
      group_pearls->add(marker);
    }
  }

  if (type != MapPearl::BATTLE && type != MapPearl::SIDEQUEST) return;
  // The stars stand under their site at its pictures' step.
  const auto step = [this](double v) { return Conventions::floorInt(v * pictureStep + 0.5); };
  const int32_t S = step(25);
  const int32_t T = drawSmooth ? step(27) : step(25);
  const double starY = pearl->y + T;
  const double x0 = pearl->x - S;
  // Casual and easy share the first slot, the easy star added later; medium and hard follow one
  // step apart. At a picture step of 2, S is 50, so a pearl at x 200 has its slots at 150, 150,
  // 200 and 250.
  const double slots[] = {x0, x0, x0 + S, x0 + 2 * S};
  const std::string folder = drawSmooth ? "_hd/worldmap/" : "_orig/worldmap/";
  const auto images = starImages(*pearl);
  for (size_t i = 0; i < 4; ++i) {
    if (images[i].empty()) continue;
    const std::string path = folder + images[i];
    const auto key = U::loadMonoScaledImage(path, pictureScale(U::gfx(path)), {drawSmooth});
    auto star = make<kite::KtSprite>(slots[i], starY);
    if (key) star->loadGraphic(*key);
    group_pearls->add(star);
  }
}

// The order is casual, easy, medium, hard, which addPearl pairs with its four slots by position. A
// difficulty the pearl does not offer leaves an empty string, and no star is made for it.
std::array<std::string, 4> WorldMap::starImages(const MapPearl& pearl) {
  std::array<std::string, 4> out;
  // A node offering only casual and easy shows no stars at all.
  if (!pearl.hasMed && !pearl.hasHard) return out;
  const std::pair<const char*, std::pair<bool, int32_t>> difficulties[] = {
      {"Casual", {pearl.hasCasual, pearl.completedCasual}},
      {"Easy", {pearl.hasEasy, pearl.completedEasy}},
      {"Med", {pearl.hasMed, pearl.completedMed}},
      {"Hard", {pearl.hasHard, pearl.completedHard}}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& [name, offer] = difficulties[i];
    if (offer.first)
      out[i] = GameProgress::starImage(name, offer.second, pearl.completedEasy,
                                       pearl.completedCasual);
  }
  return out;
}

// Lists the pictures a view is going to load, without building one. It repeats the choices made
// elsewhere, such as HD art first and plain art as the fallback, so a change to those in drawTiles
// or getFeatureImage must be made here too. Missing files and repeats are left out.
std::vector<std::string> WorldMap::picturesFor(bool smooth) {
  std::vector<std::string> ids;
  const auto add = [&ids](const std::string& id) {
    if (loom::Assets::exists(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
      ids.push_back(id);
  };
  XmlElement root;
  try {
    root = readIndex();
  } catch (const std::exception&) {
    return ids;
  }
  const bool tiled = smooth && loom::Assets::exists(TILED_MAP);
  if (tiled) {
    try {
      for (const std::string& id :
           make<OverworldTiledMap>(std::string(TILED_MAP), std::optional<std::string>(TILED_ROOT))
               ->tileImages())
        add(id);
    } catch (const std::exception&) {
      // The opening reports the map.
    }
  }
  // The tiled map draws pieces of its own; only the plain map is listed.
  if (!tiled && root.hasElement("tiles")) {
    const XmlElement tiles = root.element("tiles");
    std::vector<std::string> values{U::xml_str(tiles, "Default")};
    for (const XmlElement& t : tiles.elements("tile")) values.push_back(U::xml_str(t, "value"));
    for (const std::string& v : values) {
      add("assets/maps/overworld_" + Conventions::lower(v) + ".png");
      const std::string hd = U::gfx("_hd/tiles/tile_overworld_" + v);
      add(smooth && loom::Assets::exists(hd) ? hd : U::gfx("_orig/tiles/tile_overworld_" + v));
    }
  }
  const std::string folder = std::string("assets/gfx/") + (smooth ? "_hd" : "_orig") + "/worldmap/";
  for (const char* sphere : {"bluesphere", "goldsphere", "redsphere", "purplesphere"})
    add(folder + sphere + ".png");
  add(folder + "dot.png");
  for (const char* star : {"star_grey", "star_blue", "star_gold"}) add(folder + star + ".png");
  // Every feature the index places (which show depends on the story), and the marker over a
  // town with a scene to watch.
  for (const XmlElement& f : featuresOf(root)) {
    const std::string n = Conventions::lower(U::xml_str(f, "id"));
    if (n.empty()) continue;
    const std::string hd = "assets/gfx/_hd/worldmap/" + n + ".png";
    add(smooth && loom::Assets::exists(hd) ? hd : "assets/gfx/_orig/worldmap/" + n + ".png");
  }
  add(MapMarker::imagePath(smooth));
  return ids;
}

// Works on a copy of the member list, since removing changes the original. The markers leave the
// group before they are destroyed, so the group does not hold a dead one.
void WorldMap::killMapMarkers() {
  if (group_pearls && group_pearls->get_members()) {
    const auto members = *group_pearls->get_members();
    for (const auto& m : members)
      if (m && dynamic_cast<MapMarker*>(m.get())) group_pearls->remove(m, true);
  }
  if (!list_mapmarkers) return;
  for (const auto& m : *list_mapmarkers)
    if (m) m->destroy();
  list_mapmarkers = nullptr;
}

// The order is fixed by what each step reads: containers, pearls, the choice of map, touch-hide
// names, then the drawing, which uses all of these. Adding to the view comes last and sets what
// covers what.
void WorldMap::init(bool showSecret_) {
  showSecret = showSecret_;
  if (kite::KtG::camera) {
    // The camera is shared with other screens, so its setting is remembered here and put back by
    // destroy.
    oldPixelPerfect = kite::KtG::camera->pixelPerfectRender;
    kite::KtG::camera->pixelPerfectRender = false;
  }
  group_pearls = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
  group_touch_hide = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
  list_touch_hide_names = std::make_shared<std::vector<std::string>>();
  pearls = std::make_shared<Pearls>();
  loadPearls();
  useTiledMap =
      OmniData::OMNI && OmniData::OMNI->isSpriteModeHD() && loom::Assets::exists(TILED_MAP);
  // Must come before the drawing: drawTiledMap asks isTouchHideLayer for each layer and would put
  // them all into the terrain while the names are missing.
  createTouchHide();
  if (!map_drawn) drawDynamicMap();
  group_dots->setPosition(0, 0);
  // Members are drawn in the order they are added: features, dots, the features above them,
  // pearls, and the touch-hide pictures on top. Dots that already stand in a layer of the tiled
  // map are not added again.
  add(group_features);
  if (!customDotLayer) add(group_dots);
  const int32_t ox = atDrawScale(-4), oy = atDrawScale(-3);
  // The terrain is a plain group without a position of its own, so its members are moved one by
  // one.
  if (group_terrain->members)
    for (const auto& m : *group_terrain->members)
      if (auto* o = dynamic_cast<kite::KtObject*>(m.get())) {
        o->set_x(ox);
        o->set_y(oy);
      }
  group_base->set_x(atDrawScale(-3));
  for (const auto& g : {group_features, group_features_over})
    g->setPosition(ox, oy);
  group_touch_hide->setPosition(ox, oy);
  group_terrain->set_visible(true);
  group_features->set_visible(true);
  group_features_over->set_visible(true);
  initWorldMap();
  add(group_features_over);
  add(group_pearls);
  add(group_touch_hide);
  group_touch_hide->set_visible(true);
  map_drawn = true;
  revive();
}

// Pearls that progress has not made visible stay out of the group. Suppressed and secret ones are
// hidden after addPearl, so they may be members but are not drawn.
void WorldMap::initWorldMap() {
  for (const auto& [id, pearl] : *pearls) {
    if (pearl->isVisible) addPearl(pearl);
    if (pearl->suppressed) pearl->set_visible(false);
    if (isSecret(pearl)) pearl->set_visible(false);
  }
}

void WorldMap::loadPearls() {
  const char* file = IndexData::INDEX_FILE;
  const auto text = loom::Assets::getText(file, XmlElement::MAX_BYTES);
  if (!text) throw Error(std::string(file) + ": no such file");
  loadPearlsFrom(*text, file);
}

// Builds pearls, rewards and towns from the index text and the current progress. A missing
// required part throws; an entry that names an unknown node or value is traced and skipped, so one
// bad entry does not lose the map.
void WorldMap::loadPearlsFrom(const std::string& text, const std::string& source) {
  const Reader r{source};
  const auto& hub = OmniData::OMNI;
  if (!hub) throw Error(source + ": no data hub to load the map nodes into");
  const XmlElement root = XmlElement::parse(text, source).firstElement();
  if (!root) throw Error(source + ": no index element");
  const bool plus = hub->PLAY_PLUS;
  const bool hd = hub->isSpriteModeHD();
  const std::vector<XmlElement> nodes = r.child(root, "pearl_data").elements("pearl");
  const XmlElement rewardData = r.child(root, "reward_data");
  const std::vector<XmlElement> rewards = rewardData.elements(plus ? "plus_reward" : "reward");
  const Ref<GameProgress> progress = hub->get_currGameProgress();

  // Everything is read into these first, so a file that fails leaves the view and the hub
  // as they were.
  Pearls fresh;
  for (const XmlElement& e : nodes) {
    auto pearl = make<MapPearl>(pictureStep, drawSmooth);
    const std::string level = r.required(e, "level");
    const std::string level_id = r.required(e, "level_id");
    std::optional<std::string> x = optional(e, "_x"), y = optional(e, "_y");
    // HD positions replace the plain ones for each axis on its own, so an element may give just
    // one of them.
    if (hd) {
      if (auto hx = optional(e, "_hdx")) x = hx;
      if (auto hy = optional(e, "_hdy")) y = hy;
    }
    const int32_t id = U::toInt(r.required(e, "id"));
    const std::string description = r.required(e, "description");
    const std::string type = r.required(e, "_type");
    pearl->init(level, level_id, coordinate(x), coordinate(y), id, description, type,
                optional(e, "destroy_desc"), optional(e, "sub_type"));
    if (auto s = optional(e, "supressed")) pearl->suppressed = *s == "true";
    if (auto s = optional(e, "secret")) pearl->secret = *s == "true";
    if (auto s = optional(e, "button_text")) pearl->button_text = *s;
    // Hidden until the progress's list of visible nodes is applied below. An id that occurs twice
    // keeps the later element.
    pearl->isVisible = false;
    fresh[id] = pearl;
    if (progress)
      for (const std::string& gone : progress->pearlsDisabled)
        if (gone == level_id) pearl->setDestroy(true);
  }
  auto stored = [&](int32_t id, const char* what) -> Ref<MapPearl> {
    auto at = fresh.find(id);
    if (at != fresh.end()) return at->second;
    note(source + ": " + what + " names the node " + Conventions::print(id) +
         ", which the index does not hold; skipped");
    return nullptr;
  };

  std::shared_ptr<std::vector<Ref<TutorialBucket>>> partyTutorials, overworldTutorials;
  auto readTutorials = [&](const char* section) {
    return std::make_shared<std::vector<Ref<TutorialBucket>>>(
        TutorialXml::processTutorialXMLList(root.elements(section)));
  };
  // Tutorials the hub already holds are not read again; new lists wait in locals until the end,
  // like the pearls.
  if (!hub->list_party_screen_tutorials) partyTutorials = readTutorials("party_screen_data");
  if (!hub->list_overworld_tutorials) overworldTutorials = readTutorials("overworld_data");

  if (progress) {
    for (int32_t id : progress->visiblePearls) {
      if (id < 0) continue;
      if (auto p = stored(id, "a visible-node entry")) p->isVisible = true;
    }
    // Pairs each result list with the pearl field it fills, so one loop serves the four
    // difficulties.
    const std::pair<const GameProgress::List<StructIntIntPair>*, int32_t MapPearl::*> results[] = {
        {&progress->pearlCasualProgress, &MapPearl::completedCasual},
        {&progress->pearlEasyProgress, &MapPearl::completedEasy},
        {&progress->pearlMedProgress, &MapPearl::completedMed},
        {&progress->pearlHardProgress, &MapPearl::completedHard}};
    Main::PearlVector order;
    for (const auto& [list, field] : results) {
      for (const auto& entry : *list) {
        if (!entry || entry->x < 0) continue;
        if (!order) order = hub->list_map_pearls ? hub->list_map_pearls : Main::getPearlVector();
        // A result's x is a place in the node list and not an id. An entry of 3 and 2, where place
        // 3 of the list holds 17, sets the result of pearl 17 to 2.
        const auto at = static_cast<size_t>(entry->x);
        if (!order || at >= order->size() || !(*order)[at]) {
          note(source + ": a result entry names the place " + Conventions::print(entry->x) +
               " of the node list, which holds no node; skipped");
          continue;
        }
        if (auto p = stored((*order)[at]->val, "a result entry")) (*p).*field = entry->y;
      }
    }
    for (const auto& link : progress->pearlConnections) {
      if (!link || link->x < 0 || link->y < 0) continue;
      auto a = stored(link->x, "a link"), b = stored(link->y, "a link");
      if (a && b && !a->suppressed && !b->suppressed) a->addAdjacentPearl(b);
    }
  }

  for (const XmlElement& e : rewards) {
    const std::string diff = r.required(e, "diff");
    const std::string win = r.required(e, "win_type");
    const std::string pearlId = r.required(e, "pearl_id");
    const std::string type = r.required(e, "type");
    const std::string value = r.required(e, "value");
    const bool known = diff == "casual" || diff == "easy" || diff == "med" || diff == "hard";
    if (!known && diff != "special") {
      note(source + ": " + e.name() + " has the diff \"" + diff + "\", none of casual, easy, "
           "med, hard and special; skipped");
      continue;
    }
    if (known && win != "normal" && win != "perfect") {
      note(source + ": " + e.name() + " has the win_type \"" + win +
           "\", neither normal nor perfect; skipped");
      continue;
    }
    auto node = stored(U::toInt(pearlId), e.name().c_str());
    if (!node) continue;
    const bool perfect = win == "perfect";
    // A special reward has one slot for the pearl and takes whatever win_type the element gives.
    if (diff == "special") {
      node->specialReward = make<ScenarioReward>(type, value, diff, perfect, win);
      continue;
    }
    const std::string W = U::FU(win);
    auto reward = make<ScenarioReward>(type, value, diff, perfect);
    // The field is found by its composed name: "med" with "perfect" goes to medPerfectReward.
    // Renaming such a field, or changing the words in the index, breaks the link without a compile
    // error.
    vellum::core::Reflect::setField(*node, diff + W + "Reward", reward);
    // There is no need for casual rewards in the index: an easy reward also fills the casual slot
    // of the same win type with its halved copy.
    if (diff == "easy") {
      auto half = reward->copyHalf();
      half->difficulty = "casual";
      vellum::core::Reflect::setField(*node, "casual" + W + "Reward", half);
    }
    auto describes = [&](const std::string& field) {
      auto held = vellum::core::cast<ScenarioReward>(
          vellum::core::Reflect::getField(*node, field).asObject());
      return held && !held->get_description().empty();
    };
    // Medium and hard count as offered when at least one of their rewards has a description.
    // starImages reads these flags, so a pearl with neither shows no stars.
    if (!describes(diff + "NormalReward") && !describes(diff + "PerfectReward")) continue;
    if (diff == "med") node->hasMed = true;
    if (diff == "hard") node->hasHard = true;
  }

  auto towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
  for (const XmlElement& e : r.child(root, "town_data").elements("town")) {
    auto town = make<TownEntry>();
    town->raw_xml = e;
    town->id = r.required(e, "id");
    town->name = r.required(e, "name");
    if (e.hasElement("background")) town->background = r.required(e.element("background"), "value");
    // Creates the lists that the loops below push into, so it has to run before them.
    town->makeLists();
    for (const XmlElement& shop : e.elements("shop")) {
      // Lower case, as the shop looks its classes up.
      const std::string itemClass = U::xml_str(shop, "item_class", true);
      const bool upgrade = U::xml_bool(shop, "upgrade");
      const std::string type = U::xml_str(shop, "type");
      const std::string levels = U::xml_str(shop, plus ? "plus_lvl" : "lvl");
      // An upgrade shop is entered twice: its replacements go to the upgrades and its levels to
      // the items on sale.
      if (upgrade) TownEntry::addTo(town->list_upgrades, itemClass, type, U::xml_str(shop, "replace"));
      TownEntry::addTo(town->list_items, itemClass, type, levels);
      for (const XmlElement& d : shop.elements("dont_show"))
        town->list_dont_shows->push_back(
            make<DontShowRule>(itemClass, type, U::xml_i(d, "value"), U::xml_i(d, "if_have")));
    }
    for (const XmlElement& c : e.elements("recruit")) town->list_classes->push_back(r.required(c, "type"));
    for (const XmlElement& c : e.elements("talk")) town->list_cutscenes->push_back(r.required(c, "value"));
    for (auto& t : TutorialXml::processTutorialXML(e)) town->list_tuts->push_back(t);
    if (e.hasElement("secret")) town->secretData = e.element("secret").print();
    towns->push_back(town);
  }

  // The whole file read: hand it over.
  if (!pearls) pearls = std::make_shared<Pearls>();
  *pearls = std::move(fresh);
  hub->list_towns = towns;
  if (partyTutorials) hub->list_party_screen_tutorials = partyTutorials;
  if (overworldTutorials) hub->list_overworld_tutorials = overworldTutorials;
}

// The terrain is updated by hand because it is not a member. The minus and plus keys then take
// away or bring back one layer for each press.
void WorldMap::update(double elapsed) {
  if (group_terrain) group_terrain->update(elapsed);
  KtUIGroup::update(elapsed);
  const auto& keys = kite::KtG::keys;
  if (!keys) return;
  if (keys->checkStatus(KEY_MINUS, kite::input::KtInputState::JUST_PRESSED))
    stepTiles(-1);
  else if (keys->checkStatus(KEY_PLUS, kite::input::KtInputState::JUST_PRESSED))
    stepTiles(1);
}

// Base pieces are settled before the base is drawn, so a piece that has just come into view
// appears in this frame. Base, terrain and then the members give the order from bottom to top.
void WorldMap::draw() {
  showBasePieces();
  if (group_base) group_base->draw();
  if (group_terrain) group_terrain->draw();
  KtUIGroup::draw();
}

// Undoes what init took. The markers go while their group is still alive, and the group is
// destroyed before the pointers to its parts are cleared.
void WorldMap::destroy() {
  if (kite::KtG::camera) kite::KtG::camera->pixelPerfectRender = oldPixelPerfect;
  killMapMarkers();
  KtUIGroup::destroy();
  // Pearls that were not visible did not join the group, so its destroy does not reach them; this
  // loop does.
  if (pearls) {
    for (auto& [id, pearl] : *pearls)
      if (pearl) pearl->destroy();
    pearls->clear();
  }
  pearls = nullptr;
  // The pieces in view stay held for the next view whatever the budget (a window far wider
  // than high shows more than it), the others near it within the budget.
  std::vector<std::string> inView;
  for (const BasePiece& p : _basePieces)
    if (p.shown && p.inView) inView.push_back(p.place.id);
  // Comes before the releases, so the pieces in view are marked to be kept by the time their use
  // ends.
  MapPieces::keep(inView);
  for (const BasePiece& p : _basePieces)
    if (p.shown) MapPieces::release(p.place.id);
  _basePieces.clear();
  // The terrain and base are drawn by the view, not members of it; their tile maps hold the
  // atlas's graphic, which a later view of the same atlas name must not find in the cache.
  for (const auto& g : {Ref<kite::KtBasic>(group_terrain), Ref<kite::KtBasic>(group_base)})
    if (g) g->destroy();
  if (tile_atlas) tile_atlas->destroy();
  tile_atlas = nullptr;
  for (const auto& a : feature_atlases)
    if (a) a->destroy();
  feature_atlases.clear();
  if (tiledMap) tiledMap->disposeAtlases();
  tiledMap = nullptr;
  _mapLayers.clear();
  // Cleared so that index() reads the file again if it is asked for later.
  _index = XmlElement();
  if (the_dot) the_dot->destroy();
  the_dot = nullptr;
  list_dots = nullptr;
  group_pearls = nullptr;
  group_base = nullptr;
  group_terrain = nullptr;
  group_features = nullptr;
  group_features_over = nullptr;
  group_dots = nullptr;
  group_touch_hide = nullptr;
  list_touch_hide_names = nullptr;
}

}  // namespace com::corvanta::vexil
