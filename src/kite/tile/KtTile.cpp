/*
 * Sets up and tears down a tile kind, tests objects against its class filter, and exposes it to
 * reflection. Callback and filter have typed fields for C++ callers and boxed accessors for access
 * by name; both routes share the same storage.
 */
#include "kite/tile/KtTile.h"

#include "kite/graphics/frames/KtFrame.h"
#include "kite/tile/KtBaseTilemap.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {

using vellum::core::Dynamic;
using vellum::core::Ref;

// Resets the callback and mapIndex but leaves filter and frame as they were.
void KtTile::init(const Ref<KtBaseTilemap>& tilemap_, int32_t index_, double width_, double height_,
                  bool visible_, int32_t allowCollisions_) {
  mapIndex = 0;
  callbackFunction = nullptr;
  KtObject::init(0, 0, width_, height_);
  set_immovable(true);
  set_moves(false);
  tilemap = tilemap_;
  index = index_;
  set_visible(visible_);
  set_allowCollisions(allowCollisions_);
}

void KtTile::destroy() {
  callbackFunction = nullptr;
  tilemap.reset();
  frame = nullptr;
  KtObject::destroy();
}

bool KtTile::filterAccepts(const KtObject& object) const {
  return !filter || vellum::core::Reflect::is(&object, *filter);
}

// An unset callback reads as an empty Dynamic, not as a boxed empty callable.
Dynamic KtTile::boxedCallback() const {
  return callbackFunction ? vellum::core::box(callbackFunction) : Dynamic();
}

// A value that does not unbox as a Callback clears the field instead of keeping the old one.
void KtTile::setBoxedCallback(const Dynamic& value) {
  callbackFunction = vellum::core::unbox<Callback>(value).value_or(nullptr);
}

Dynamic KtTile::boxedFilter() const {
  return filter ? vellum::core::box(filter) : Dynamic();
}

void KtTile::setBoxedFilter(const Dynamic& value) {
  filter = vellum::core::unbox<Filter>(value).value_or(nullptr);
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtTile, "kite.tile.KtTile", kite::KtObject) {
  using kite::tile::KtTile;
  // tilemap has a getter and no setter here.
  c.accessor("callbackFunction", &KtTile::boxedCallback, &KtTile::setBoxedCallback)
      .accessor("filter", &KtTile::boxedFilter, &KtTile::setBoxedFilter)
      .accessor("tilemap", &KtTile::get_tilemap)
      .field("index", &KtTile::index)
      .field("mapIndex", &KtTile::mapIndex)
      .field("frame", &KtTile::frame)
      .method("set_allowCollisions", &KtTile::set_allowCollisions);
}
