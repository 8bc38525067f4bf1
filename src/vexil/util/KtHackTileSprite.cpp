/*
 * Passes a sprite's calls on to the wrapped tile map, each behind a null check, so a wrapper
 * without a map still works as an empty sprite.
 */
#include "vexil/util/KtHackTileSprite.h"

#include "vexil/util/KtNamedTilemap.h"

namespace com::corvanta::vexil {

void KtHackTileSprite::init(const vellum::core::Ref<kite::tile::KtTilemap>& map) {
  tilemap = map;
  KtUISprite::init(0, 0);
  // For any other kind of map the cast gives null and the name is left alone.
  if (auto* named = dynamic_cast<KtNamedTilemap*>(map.get())) name = named->name;
}

void KtHackTileSprite::destroy() {
  if (tilemap) tilemap->destroy();
  KtUISprite::destroy();
}

void KtHackTileSprite::update(double elapsed) {
  if (tilemap) tilemap->update(elapsed);
}

void KtHackTileSprite::draw() {
  if (tilemap) tilemap->draw();
}

bool KtHackTileSprite::set_visible(bool value) {
  if (tilemap) value = tilemap->set_visible(value);
  visible = value;
  return value;
}

}  // namespace com::corvanta::vexil
