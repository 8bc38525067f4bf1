/*
 * Sets out three squares that answer the mouse in different ways: dragging with a snap, throwing,
 * and a spring. All the work is done in create, which adds the mouse-control plugin first and then
 * the sprites that depend on it. From there the plugin and the sprites move things by themselves,
 * and the callbacks made by report print a square's place when it is let go.
 */
#include "DragScene.h"

#include <cstdio>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/addons/display/KtMouseSpring.h"
#include "kite/addons/plugin/KtMouseControl.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

using kite::addons::display::KtExtendedSprite;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The name is captured by value, because the callback is kept by the sprite and runs long after
// this call has returned.
KtExtendedSprite::MouseCallback report(const std::string& name) {
  return [name](const Ref<KtExtendedSprite>& s, int32_t, int32_t) {
    std::printf("drag %s %s,%s\n", name.c_str(), Num::toText(s->x).c_str(),
                Num::toText(s->y).c_str());
    std::fflush(stdout);
  };
}

}  // namespace

void DragState::create() {
  kite::KtG::cameras->set_bgColor(0xFF1C2028);
  kite::KtG::plugins->add(make<kite::addons::plugin::KtMouseControl>());

  // Faint marks on the snapping grid, every 64 pixels.
  for (int y = 0; y < 600; y += 64)
    for (int x = 0; x < 800; x += 64) {
      // 64 is four steps of the 16-pixel snap, so a mark stands on every fourth grid line. Added
      // before the squares, the marks are drawn beneath them.
      auto mark = make<kite::KtSprite>(static_cast<double>(x), static_cast<double>(y));
      mark->makeGraphic(2, 2, 0xFF3A4250u);
      add(mark);
    }

  auto red = make<KtExtendedSprite>(96.0, 288.0);
  red->makeGraphic(48, 48, 0xFFE04030u);
  red->enableMouseDrag();
  red->enableMouseSnap(16, 16, false, true);
  red->mouseStopDragCallback = report("red");
  add(red);

  auto green = make<KtExtendedSprite>(352.0, 288.0);
  green->makeGraphic(48, 48, 0xFF40C060u);
  green->enableMouseDrag();
  green->enableMouseThrow(10, 10);
  // Drag is in pixels per second squared: a throw at 200 pixels a second stops after half a
  // second. The callback prints where the square was released, not where it comes to rest.
  green->drag->set(400, 400);
  green->mouseReleasedCallback = report("green");
  add(green);

  auto blue = make<KtExtendedSprite>(608.0, 288.0);
  blue->makeGraphic(48, 48, 0xFF4080E0u);
  blue->enableMouseSpring(true, false, 0.1, 0.8);
  blue->mouseReleasedCallback = report("blue");
  add(blue);
  // Drawn on whole pixels, so both render modes show the thrown and sprung squares alike.
  for (const auto& s : {red, green, blue}) s->set_pixelPerfectRender(true);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::DragState, "displayDemo.DragState", kite::KtState) {
  c.constructor();
}
