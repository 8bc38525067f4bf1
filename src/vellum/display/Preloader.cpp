/*
 * Puts a progress display on the stage in create and takes it off in complete, which then signals
 * onComplete. A create that comes after complete adds nothing.
 */
#include "vellum/display/Preloader.h"

#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BasicPreloader.h"
#include "vellum/display/Stage.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Preloader, "vellum.display.Preloader", vellum::core::Object) {
  c.method("complete", &Preloader::complete).accessor("complete", &Preloader::get_complete);
}

void Preloader::init(const core::Ref<DisplayObject>& display) {
  _display = display;
  if (!_display) _display = core::make<BasicPreloader>();
}

void Preloader::create(const loom::app::Config&) {
  if (_complete || !_display) return;
  Lib::get_stage()->addChild(_display);
  if (auto basic =
          std::dynamic_pointer_cast<BasicPreloader>(std::shared_ptr<DisplayObject>(_display)))
    basic->onUpdate(0, 0);
}

void Preloader::complete() {
  if (_complete) return;
  // Set before the calls below, so a complete made from inside onLoaded or an onComplete handler
  // returns at once.
  _complete = true;
  if (_display) {
    if (auto basic =
            std::dynamic_pointer_cast<BasicPreloader>(std::shared_ptr<DisplayObject>(_display)))
      basic->onLoaded();
    // There is no parent when create never ran. Removal comes before the dispatch, so handlers
    // find the display already gone.
    if (auto* parent = _display->get_parent()) parent->removeChild(_display.get());
  }
  onComplete.dispatch();
}

}  // namespace vellum::display
