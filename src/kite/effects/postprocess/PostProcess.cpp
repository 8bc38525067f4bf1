#include "kite/effects/postprocess/PostProcess.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::effects::postprocess::PostProcess, "kite.effects.postprocess.PostProcess",
                    vellum::display::OpenGLView) {
  c.field("time", &kite::effects::postprocess::PostProcess::time);
}
