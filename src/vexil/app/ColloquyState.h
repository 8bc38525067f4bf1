#pragma once

#include <cstdint>
#include <string>

#include "colloquy/Controller.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The dialogue-tree screen base: it hosts one dialogue runner and shows its nodes as popups.
// So far it holds the runner and the progress popup's texts; loading projects and showing
// text nodes come with the dialogue screens.
class ColloquyState : public VEXILState {
  VELLUM_CLASS(ColloquyState)
 public:
  // What the open progress popup shows.
  struct ProgressPopup {
    bool open = false;
    double bar = 0;
    // The fraction as a whole percentage and "%".
    std::string percent;
    // The text, a line break, the count done, " / " and the total.
    std::string text;
  };

  // Moves the tree on from the node it waits at.
  virtual void proceed();
  // Sets the progress popup's bar and texts when one is open; nothing otherwise.
  virtual void updateProgress(const std::string& text, int32_t done, int32_t total,
                              double fraction);
  // Closes the progress popup when one is open, then lets the runner run on.
  virtual void finishProgress();

  // The runner; made by the screen that loads a dialogue project.
  vellum::core::Ref<colloquy::Controller> mc;
  // Set when the player answers the progress popup with "cancel"; cleared when a node shows.
  bool progressCanceled = false;
  ProgressPopup progressPopup;
};

}  // namespace com::corvanta::vexil
