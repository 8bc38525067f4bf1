#pragma once

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil::test {

// Options whose sprites' art style is high definition ("hd") or the original one.
inline vellum::core::Ref<OptionsData> spriteModeOptions(bool hd) {
  auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
       graphics = vellum::core::Dynamic::map();
  graphics->set("sprites", hd ? "hd" : "original");
  video->set("graphics", vellum::core::Dynamic(graphics));
  tree->set("video", vellum::core::Dynamic(video));
  return vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
}

}  // namespace com::corvanta::vexil::test
