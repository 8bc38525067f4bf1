/*
 * Scales the marker's two-frame sheet to the wanted size and art style, then plays it in a loop.
 */
#include "vexil/ui/MapMarker.h"

#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtPoint.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

std::string MapMarker::imagePath(bool hd) {
  return kite::addons::ui::U::gfx(std::string(hd ? "_hd/" : "_orig/") + "ui/doodads/" +
                                  "map_marker");
}

void MapMarker::init(double scale, bool hd) {
  KtSprite::init(0, 0);
  // Without a hub the argument alone decides.
  const bool big = hd || (OmniData::OMNI && OmniData::OMNI->isSpriteModeHD());
  const std::string path = imagePath(big);
  const int32_t tw = big ? 42 : 21;
  const int32_t th = big ? 80 : 40;
  // At scale 2 the 21 by 40 frame becomes 42 by 80; a scale of 0 leaves no pixels and throws
  // before an image is loaded.
  const int32_t fw = Conventions::toInt(tw * scale);
  const int32_t fh = Conventions::toInt(th * scale);
  if (fw < 1 || fh < 1)
    throw vellum::core::Error("MapMarker: no frame at scale " + Conventions::print(scale));
  // The sheet is stored already scaled, so loadGraphic has to cut it by fw and fh, not by tw and
  // th.
  const std::string key =
      kite::addons::ui::U::scaleAndStoreTileset(path, scale, tw, th, fw, fh, big);
  loadGraphic(key, true, fw, fh);
  animation->add("default", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1}), 2,
                 true);
  animation->play("default", true);
  scrollFactor->set(0, 0);
}

void MapMarker::destroy() {
  set_active(false);
  KtSprite::destroy();
}

}  // namespace com::corvanta::vexil
