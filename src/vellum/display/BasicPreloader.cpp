/*
 * Draws progress as two rectangles in the sprite's own graphics, sized afresh from the stage at
 * each onUpdate and erased by onLoaded.
 */
#include "vellum/display/BasicPreloader.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Stage.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::BasicPreloader, "vellum.display.BasicPreloader",
                    vellum::display::Sprite) {
  c.method("onUpdate", &BasicPreloader::onUpdate).constructor();
}

void BasicPreloader::init() {
  Sprite::init();
}

void BasicPreloader::onUpdate(int64_t loaded, int64_t total) {
  Stage* stage = get_stage();
  double width = stage ? stage->get_stageWidth() : 0;
  double height = stage ? stage->get_stageHeight() : 0;
  double barWidth = width * 0.6;
  // A total of zero or less counts as nothing done; 150 of 100 is held at a full bar.
  double done = total > 0 ? std::clamp(double(loaded) / double(total), 0.0, 1.0) : 0.0;
  auto& g = *get_graphics();
  g.clear();
  g.beginFill(0x808080);
  // On an 800 by 600 stage: x 160, y 298, 480 wide.
  g.drawRect((width - barWidth) / 2, height / 2 - 2, barWidth, 4);
  g.endFill();
  g.beginFill(0x404040);
  g.drawRect((width - barWidth) / 2, height / 2 - 2, barWidth * done, 4);
  g.endFill();
}

void BasicPreloader::onLoaded() {
  get_graphics()->clear();
}

}  // namespace vellum::display
