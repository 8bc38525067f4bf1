#pragma once

#include <functional>
#include <optional>
#include <string>

#include "vexil/screens/State_TutorialHaver.h"

namespace displayDemo {

// The tutorial scene: the small sample screen over the sample data shows a bucket of three
// pages: a plain page, a page pointing at the "options" button (the click in its hole pages
// on) and a speech page. Its script (scripts/tutorial.txt) steps through them with the mouse.
// Each page shown goes to `onEvent` as "page <index> <title> <mode>", the close as "close", a
// click on one of the screen's own buttons as "screen <name>".
class TutorialSceneState : public com::corvanta::vexil::State_TutorialHaver {
  VELLUM_CLASS(TutorialSceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void create() override;
  // Drawn under the open popup too (the screen's update waits while it is open).
  void draw() override;
  void onCloseTutorial() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                            const std::string& value) override;

 private:
  int _shownIndex = -1;
  std::string _shownTitle;
};

}  // namespace displayDemo
