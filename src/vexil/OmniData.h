#pragma once

#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace com::corvanta::vexil {

class LexiconEx;

// The game's global data hub.
class OmniData : public vellum::core::Object {
  VELLUM_CLASS(OmniData)
 public:
  void init();

  // The game's one locale service, set by the start-up task that reads the locale.
  vellum::core::Ref<LexiconEx> LOCALE_DATA;
};

}  // namespace com::corvanta::vexil
