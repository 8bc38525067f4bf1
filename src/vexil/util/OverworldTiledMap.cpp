/*
 * Turns a parsed Tiled map into display objects. getLayers first packs the pictures of each
 * image-collection tile set into atlases, then walks the layers: object layers become groups of
 * sprites whose frames come from those atlases, and tile layers become tile maps drawn from one
 * joined strip. Pictures that cannot be loaded are left out quietly, while a layer that names
 * tiles the map has no images for raises an error. The atlases stay with the map until
 * disposeAtlases frees them.
 */
#include "vexil/util/OverworldTiledMap.h"

#include <exception>
#include <optional>

#include "kite/KtG.h"
#include "kite/addons/editors/tiled/TiledObjectLayer.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetPath.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vexil/util/KtNamedTilemap.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::editors::tiled::TiledLayerType;
using kite::addons::editors::tiled::TiledObjectLayer;
using kite::addons::editors::tiled::TiledTileLayer;
using kite::addons::editors::tiled::TiledTileSet;
using kite::graphics::atlas::KtAtlas;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// A set without a name goes by the empty text, which is also its key in `atlases`.
std::string setName(const Ref<TiledTileSet>& set) { return set->name.value_or(""); }

// The images of an image-collection set; 0 for any other.
int64_t imageCount(const Ref<TiledTileSet>& set) {
  return set && set->tileImagesSources ? static_cast<int64_t>(set->tileImagesSources->size()) : 0;
}

// An image source stays inside the asset folders, whatever the file says.
std::string assetPath(const std::string& file, const std::string& root, const std::string& source) {
  // The error is raised again with the map file and the image source in front and its number kept,
  // so whoever catches it can tell which map is at fault.
  try {
    return loom::AssetPath::resolve(root, source);
  } catch (const Error& e) {
    throw Error(file + ": image \"" + source + "\": " + e.message(), e.errorID());
  }
}

}  // namespace

// Whether a picture exists is not checked here, so the list can name files that getLayers passes
// over.
std::vector<std::string> OverworldTiledMap::tileImages() const {
  std::vector<std::string> out;
  for (const Ref<TiledTileSet>& set : tilesetArray) {
    if (!set || !set->tileImagesSources) continue;
    for (const auto& [id, entry] : *set->tileImagesSources)
      if (entry) out.push_back(assetPath(get_mapName(), rootPath, entry->source));
  }
  return out;
}

std::vector<Ref<kite::KtBasic>> OverworldTiledMap::getLayers() {
  const std::string& file = get_mapName();
  // The lambda hides the function of the same name, so the call inside it has to be qualified.
  auto assetPath = [&](const std::string& source) {
    return vexil::assetPath(file, rootPath, source);
  };

  for (const Ref<TiledTileSet>& set : tilesetArray) {
    if (!set || !set->tileImagesSources) continue;
    const std::string name = setName(set);
    // The list starts with one atlas, so back() below has something to return from the first image
    // on.
    Atlases list{make<KtAtlas>(name + "_0")};
    for (const auto& [id, entry] : *set->tileImagesSources) {
      if (!entry) continue;
      const std::string path = assetPath(entry->source);
      if (!vellum::Assets::exists(path)) continue;
      Ref<BitmapData> bmp;
      try {
        // Asked for outside the asset cache, unlike the strip's pictures further down, because the
        // bitmap may be disposed of just below.
        bmp = vellum::Assets::getBitmapData(path, false);
      } catch (const std::exception&) {
        continue;
      }
      if (!bmp) continue;
      // A side of exactly 1024 still passes. The magenta square is packed under the picture's own
      // path, so the objects that use it still find a node.
      if (bmp->width() > MAX_IMAGE_SIDE || bmp->height() > MAX_IMAGE_SIDE) {
        bmp->dispose();
        bmp = make<BitmapData>(32, 32, false, 0xFFFF00FFu);
      }
      Ref<kite::graphics::atlas::KtNode> node;
      try {
        node = list.back()->addNode(bmp, path);
      } catch (const std::exception&) {
        node = nullptr;
      }
      // A null node or an exception is taken as a full atlas. The next one is named by the count
      // so far, so with "_0" in the list the new one is "_1". A picture that does not go into the
      // fresh atlas either is left out, and its objects get no sprite.
      if (!node) {
        list.push_back(make<KtAtlas>(name + "_" + std::to_string(list.size())));
        try {
          list.back()->addNode(bmp, path);
        } catch (const std::exception&) {
        }
      }
    }
    atlases[name] = std::move(list);
  }

  std::vector<Ref<kite::KtBasic>> out;
  for (const auto& layer : layers) {
    if (!layer) continue;
    if (layer->type == TiledLayerType::OBJECT) {
      auto group = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
      group->name = layer->name;
      group->set_antialiasing(true);
      // Added before its objects are read, so an object layer gives a group even when it ends up
      // empty.
      out.push_back(group);
      const auto objects = vellum::core::cast<TiledObjectLayer>(layer);
      if (!objects) continue;
      // Bounds once for the layer, not again at each of its hundreds of objects.
      group->autoBounds = false;
      for (const auto& object : objects->objects) {
        if (!object) continue;
        const int64_t gid = object->gid;
        Ref<TiledTileSet> owner;
        // A set owns the gids from its firstGID on, one for each image: firstGID 5 with 3 images
        // covers 5, 6 and 7. Should ranges overlap, the last set in file order wins.
        for (const Ref<TiledTileSet>& set : tilesetArray)
          if (set && gid >= set->firstGID && gid < set->firstGID + imageCount(set)) owner = set;
        if (!owner) {
          // A gid that a set of sheet tiles holds needs images the map does not have.
          const Ref<TiledTileSet> sheet = gid > 0 ? getGidOwner(object->gid) : nullptr;
          if (sheet && !sheet->tileImagesSources)
            throw Error(file + ": tile set \"" + setName(sheet) + "\" has no image list, but object layer \"" +
                        layer->name + "\" uses its tile " + std::to_string(gid));
          // An object without a gid, such as a plain shape, or with one that no set holds draws
          // nothing and is no error.
          continue;
        }
        const auto entry = owner->getImageSourceByGid(object->gid);
        if (!entry)
          throw Error(file + ": tile set \"" + setName(owner) + "\" has no image for tile " +
                      std::to_string(gid) + " of object layer \"" + layer->name + "\"");
        const std::string path = assetPath(entry->source);
        // The picture may have gone into any of the set's atlases, so they are searched in turn
        // and the first that holds it supplies the frame.
        for (const auto& atlas : atlases[setName(owner)]) {
          const auto node = atlas ? atlas->getNode(path) : nullptr;
          if (!node) continue;
          auto sprite = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
          sprite->name = path;
          sprite->set_antialiasing(true);
          sprite->set_frames(node->getImageFrame());
          sprite->set_x(object->x);
          // Tiled gives a tile object's lower left corner, while a sprite is placed by its top: y
          // 96 with height 64 puts the sprite at 32.
          sprite->set_y(static_cast<double>(object->y) - object->height);
          group->add(sprite);
          break;
        }
      }
      group->autoBounds = true;
      group->calcBounds();
    } else if (layer->type == TiledLayerType::TILE) {
      const auto tiles = vellum::core::cast<TiledTileLayer>(layer);
      if (!tiles) continue;
      // The set named like the layer comes first, and "terrain" serves the layers that have none
      // of their own.
      Ref<TiledTileSet> set = getTileSet(layer->name);
      if (!set) set = getTileSet("terrain");
      if (!set)
        throw Error(file + ": tile layer \"" + layer->name +
                    "\" has no tile set of its name and the map no tile set \"terrain\"");
      if (!set->tileImagesSources)
        throw Error(file + ": tile set \"" + setName(set) + "\" of tile layer \"" + layer->name +
                    "\" has no image list");
      std::vector<Ref<BitmapData>> strip;
      std::string key;
      for (const auto& [id, entry] : *set->tileImagesSources) {
        if (!entry) continue;
        const std::string path = assetPath(entry->source);
        // The key is the list of paths in set order, such as "a.png,b.png,", so layers drawn from
        // the same set arrive at the same key.
        key += path + ",";
        Ref<BitmapData> bmp;
        try {
          if (vellum::Assets::exists(path)) bmp = vellum::Assets::getBitmapData(path, true);
        } catch (const std::exception&) {
          bmp = nullptr;
        }
        if (bmp) strip.push_back(bmp);
      }
      // With no picture loaded there is nothing to join and no height to take the tile size from,
      // so the layer is left out.
      if (strip.empty()) continue;
      const Ref<BitmapData> joined = UU::combineTiles(strip);
      const auto graphic = kite::KtG::bitmap->add(joined, true, key);
      auto map = make<KtNamedTilemap>();
      map->name = layer->name;
      map->set_antialiasing(true);
      map->useScaleHack = true;
      // Tiles are square, and the strip's height serves as both their width and their height.
      const int32_t side = joined->height();
      // The layer's array holds gids counted across the whole map, so the set's firstGID goes
      // along to relate them to the strip, whose tiles start at its left end.
      map->loadMapFromArray(tiles->get_tileArray(), tiles->width, tiles->height,
                            kite::tile::KtTileGraphic(graphic), side, side, std::nullopt,
                            set->firstGID, 1, 1);
      out.push_back(map);
      // Only this layer sets the map's size: 40 tiles of side 64 make 2560 pixels. The product is
      // formed as a double, so it cannot overflow 32 bits before toInt sees it.
      if (layer->name == "terrain") {
        widthInPixels = vellum::core::Num::toInt(static_cast<double>(side) * tiles->width, 0);
        heightInPixels = vellum::core::Num::toInt(static_cast<double>(side) * tiles->height, 0);
      }
    }
  }
  return out;
}

std::string OverworldTiledMap::propToStr(
    const Ref<kite::addons::editors::tiled::TiledPropertySet>& set) {
  std::string out;
  if (!set) return out;
  // The word "key:" is literal and the entry's own key is not written: the values 1 and 2 give
  // "key:1 key:2 ". A missing value leaves its place empty.
  for (const std::string& key : set->keysIterator()) out += "key:" + set->get(key).value_or("") + " ";
  return out;
}

// The sprites from getLayers draw frames of these atlases, so they must be done with before this
// is called.
void OverworldTiledMap::disposeAtlases() {
  for (auto& [name, list] : atlases)
    for (const auto& a : list)
      if (a) a->destroy();
  atlases.clear();
}

}  // namespace com::corvanta::vexil
