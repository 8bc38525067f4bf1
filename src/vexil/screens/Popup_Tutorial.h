#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/geom/Rectangle.h"
#include "vexil/app/VEXILPopUp.h"

namespace kite::addons::display::shapes {
class KtShapeArrow;
}
namespace kite::addons::ui {
class KtUIButton;
}
namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class TutorialArrow;
class TutorialBackground;
class TutorialBucket;
class TutorialEntry;

// Shows one tutorial bucket page by page over the screen that opened it: plain pages with a
// title and a body, speech pages in "talk" mode with the speaker's portrait. A page may point
// at a thing below with two line arrows, the bouncing pointer and an invisible button in a
// hole of the dimming background; clicking the button pages on and sends the click through
// to the stage at the target's centre. The screen's `onCloseTutorial` runs once, after it
// closed. The pointer's tween ends with it; a click sent through reaches only the screen
// that opened it.
class Popup_Tutorial : public VEXILPopUp {
  VELLUM_CLASS(Popup_Tutorial)
 public:
  static constexpr const char* LAYOUT_ID = "ui/popup_tutorial";
  static constexpr int32_t KEY_X = 88;

  void init(const vellum::core::Ref<kite::math::KtPoint>& rootPoint = nullptr,
            const vellum::core::Ref<TutorialBucket>& bucket = nullptr);

  bool tweenState = false;
  vellum::core::Ref<TutorialArrow> tutArrow;
  vellum::core::Ref<kite::addons::ui::KtUIButton> tutBtn;
  vellum::core::Ref<TutorialBucket> tutorialBucket;
  vellum::core::Ref<kite::math::KtPoint> rootPoint;
  int32_t curr_index = 0;
  bool no_dialogue = false;
  bool no_tutorials = false;
  int32_t last_tut_index = 0;
  vellum::core::Ref<TutorialEntry> curr_tut;
  std::vector<vellum::core::Ref<TutorialEntry>> list_tuts;
  vellum::core::Ref<kite::addons::display::shapes::KtShapeArrow> arrow1;
  vellum::core::Ref<kite::addons::display::shapes::KtShapeArrow> arrow2;
  // The portrait path the last talk page loaded (empty for none found).
  std::string portraitPath;

  void create() override;
  // The box stands at its screen's point, or in the middle of what the camera shows.
  bool laidOverTheWindow() override { return false; }
  // The base step, then the X key closes.
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // The menu select pages as "next" does; cancel and exit stay the base dialog's.
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;
  void close() override;
  void destroy() override;

  virtual void showBucket(const vellum::core::Ref<TutorialBucket>& bucket);
  virtual void onPrev();
  virtual void onNext();
  virtual void show();
  virtual void updateText();
  // The background to dim with: kept when reusing one without a hole, else a fresh one.
  virtual vellum::core::Ref<TutorialBackground> replaceTutorialBackground(bool reuse);
  virtual std::string getGhostStr(const std::string& speaker);
  // The screen's rectangle for the target, when the current state is a tutorial screen.
  virtual std::optional<vellum::geom::Rectangle> getArrowTarget(const std::string& type,
                                                                const std::string& value);
  virtual std::optional<vellum::geom::Rectangle> showTutArrow(
      const vellum::core::Ref<TutorialEntry>& page);
  virtual vellum::core::Ref<kite::addons::display::shapes::KtShapeArrow> getArrow(
      const vellum::core::Ref<kite::addons::display::shapes::KtShapeArrow>& arrow,
      double startX, double startY, const vellum::geom::Rectangle& target);
  virtual void onInvisButtonOver(const vellum::core::Ref<kite::addons::ui::KtUIButton>& button);
  virtual void onInvisButton(const vellum::core::Ref<kite::addons::ui::KtUIButton>& button);

 private:
  bool _closed = false;
  // True when the sender is a widget of the opening screen (not of the popup), whose
  // `getEvent` then had the event.
  bool forwardToScreen(const std::string& name, const Sender& sender,
                       const vellum::core::Dynamic& data, const Params& params);
  void makeInvisibleButton(const vellum::geom::Rectangle& rect, bool mouseOver);
  void sendLater(double delay, const char* type, double x, double y);
  void updateLineArrow(vellum::core::Ref<kite::addons::display::shapes::KtShapeArrow>& arrow,
                       bool wanted, const std::string& type, const std::string& value, double cx,
                       double cy);
};

}  // namespace com::corvanta::vexil
