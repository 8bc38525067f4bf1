#pragma once

#include "kite/KtState.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class Sprite;
}

namespace kite::system::debug::completion {
class CompletionList;
}

namespace displayDemo {

// The engine debugger's panels over an empty game: a closable window holding a row of system
// buttons with every icon (one toggled), a watch and a tracker kept inside the stage. The
// script drags the watch by its header and resizes the tracker by its handle; at each release
// the scene prints "window <title> <x>,<y> <width>x<height>" for each panel. Later Tab opens a
// completion list over console words, and each typed character narrows it and prints
// "filter <text>: <items>".
class DebuggerState : public kite::KtState {
  VELLUM_CLASS(DebuggerState)
 public:
  void create() override;
  void destroy() override;

 private:
  vellum::core::Ref<vellum::display::Sprite> _panels;
  vellum::core::Ref<kite::system::debug::completion::CompletionList> _completion;
};

}  // namespace displayDemo
