#pragma once

namespace vellum::ui {

// Shows or hides the system's mouse pointer over the stage.
class Mouse {
 public:
  static void show();
  static void hide();
};

}  // namespace vellum::ui
