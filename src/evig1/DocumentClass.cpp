#include "evig1/DocumentClass.h"

#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"

void DocumentClass::init() {
  // On the root before the bases run, so the game object finds itself on the stage.
  vellum::Lib::get_current()->addChild(self<DocumentClass>());
  com::corvanta::evig1::Main::init();
  dispatchEvent(vellum::core::make<vellum::events::Event>(vellum::events::Event::ADDED_TO_STAGE,
                                                          false, false));
}

VELLUM_DEFINE_CLASS(DocumentClass, "DocumentClass", com::corvanta::evig1::Main) {
  c.constructor();
}
