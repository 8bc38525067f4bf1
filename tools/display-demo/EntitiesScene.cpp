/*
 * Shows sample creatures in all their skins and cycles their animations. create loads each
 * definition, builds a sprite per skin at two scales and records it in `_shown` with its animation
 * names. update then counts frames and moves the whole collection on to the next animation
 * together.
 */
#include "EntitiesScene.h"

#include <algorithm>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySkin.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

namespace {

using kite::editors::EntityGraphics;
using kite::editors::EntitySprite;
using vellum::core::make;
using vellum::core::Ref;

// Frames each animation plays before the next one starts.
constexpr int64_t FRAMES_PER_ANIMATION = 90;

Ref<EntityGraphics> load(const std::string& id) {
  auto graphics = make<EntityGraphics>();
  graphics->fromXML(kite::addons::ui::U::xml(id));
  // As the creature factories set it: replacement colours of 0x000001 are left alone.
  graphics->ignoreColor = 1;
  return graphics;
}

}  // namespace

const std::vector<const char*>& EntitiesState::definitions() {
  static const std::vector<const char*> ids = {
      "entities/enemies/mire_rat", "entities/enemies/bog_hulk", "entities/defenders/mcguffin",
      "entities/defenders/berserker", "entities/defenders/archer"};
  return ids;
}

void EntitiesState::create() {
  kite::KtG::cameras->set_bgColor(0xFF283028);
  // The library must be in place before load asks for the definitions' XML.
  loom::Assets::initialize();
  double y = 20;
  for (const char* id : definitions()) {
    Ref<EntityGraphics> graphics = load(id);
    double rowHeight = 0;
    double x = 40;
    for (double scale : {1.0, 2.0}) {
      // One graphics object serves the whole row, so its scale and skin name have to be set before
      // each sprite is made from it.
      graphics->scaleX = graphics->scaleY = scale;
      for (const auto& skin : graphics->getSkins()) {
        graphics->skinName = skin->name.value_or("");
        // Placed so the frame's top-left corner stands at (x, y).
        auto sprite =
            make<EntitySprite>(x + skin->off_x * scale, y + skin->off_y * scale, graphics);
        // Stops at a skin without an image instead of leaving a gap in the picture.
        if (!sprite->get_pixels() && !sprite->frames)
          throw vellum::core::Error("display-demo: the skin \"" + graphics->skinName + "\" of \"" +
                                    id + "\" has no image");
        add(sprite);
        Shown shown{sprite, {}, 0};
        for (const auto& label : graphics->getAnimationList()) shown.animations.push_back(label->name);
        if (!shown.animations.empty()) sprite->animation->play(shown.animations[0], true);
        _shown.push_back(shown);
        // x runs on through both scales, so the doubled skins follow to the right in the same row.
        // A skin 20 wide moves it by 44 at scale 1 and by 64 at scale 2.
        x += skin->width * scale + 24;
        rowHeight = std::max(rowHeight, skin->height * scale);
      }
    }
    y += rowHeight + 12;
  }
}

void EntitiesState::update(double elapsed) {
  KtState::update(elapsed);
  // The count goes up first, so the first change comes on the 90th update and the next on the
  // 180th.
  if (++_frames % FRAMES_PER_ANIMATION != 0) return;
  for (Shown& shown : _shown) {
    // Also keeps the remainder below from dividing by zero.
    if (shown.animations.empty()) continue;
    // Wraps at the end: three animations play as 0, 1, 2, 0. A single one is started afresh.
    shown.playing = (shown.playing + 1) % shown.animations.size();
    shown.sprite->animation->play(shown.animations[shown.playing], true);
  }
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::EntitiesState, "displayDemo.EntitiesState", kite::KtState) {
  c.constructor();
}
