#pragma once

#include "loom/app/Config.h"
#include "loom/app/Event.h"
#include "vellum/core/Object.h"

namespace vellum::display {

class DisplayObject;

// Loads what must be there before the program starts and shows its progress on the stage.
// Nothing is loaded ahead of the start in this platform, so a preloader completes as soon as
// the application's loop runs (or when `complete` is called); onComplete then starts the
// program.
class Preloader : public core::Object {
  VELLUM_CLASS(Preloader)
 public:
  // `display` shows the progress; none: a BasicPreloader.
  void init(const core::Ref<DisplayObject>& display = nullptr);

  // Puts the display on the stage of vellum::Lib.
  void create(const loom::app::Config& config);
  // Takes the display off the stage and dispatches onComplete; only the first call does.
  void complete();
  bool get_complete() const { return _complete; }
  const core::Ref<DisplayObject>& get_display() const { return _display; }

  loom::app::Event<void()> onComplete;

 private:
  core::Ref<DisplayObject> _display;
  bool _complete = false;
};

}  // namespace vellum::display
