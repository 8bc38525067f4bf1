#include "kite/addons/plugin/screengrab/KtScreenGrab.h"

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::plugin::screengrab {

std::optional<vellum::geom::Rectangle> KtScreenGrab::captureRegion;

void KtScreenGrab::defineCaptureRegion(int32_t x, int32_t y, int32_t width, int32_t height) {
  captureRegion = vellum::geom::Rectangle(x, y, width, height);
}

namespace {
const bool regionReset = KtG::addStartReset([] { KtScreenGrab::captureRegion.reset(); });
}  // namespace

void KtScreenGrab::init() {
  KtBasic::init();
}

void KtScreenGrab::update(double /*elapsed*/) {
  if (!hotkeys.empty() && KtG::keys && KtG::keys->anyJustReleased(hotkeys))
    grab(autoSave, hideMouse);
}

void KtScreenGrab::grab(bool /*saveToFile*/, bool /*hideMouse*/) {
  ++grabsRequested;
}

}  // namespace kite::addons::plugin::screengrab

VELLUM_DEFINE_CLASS(kite::addons::plugin::screengrab::KtScreenGrab,
                    "kite.addons.plugin.screengrab.KtScreenGrab", kite::KtBasic) {
  c.constructor();
}
