#pragma once

#include <string>

#include "kite/addons/ui/KtUIGroup.h"

namespace kite::addons::ui {
class KtUIBar;
class KtUIButton;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// One row of the achievements page: the picture (greyed while locked), the title and the
// description beside it, the progress bar under them with its percentage, and an invisible
// button over the picture that shows a half-dark plate under the pointer. Clicking it, which an
// unlocked row alone allows, asks over the innermost UI state whether to reset the
// achievement ("confirm_delete_achievement", the affirm code the row's id).
class UI_Achievement : public kite::addons::ui::KtUIGroup {
  VELLUM_CLASS(UI_Achievement)
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  static constexpr const char* EVENT = "confirm_delete_achievement";
  // The plate every row's button shares through the bitmap cache.
  static constexpr const char* PLATE_KEY = "achievement_btn_black";
  static constexpr const char* BLANK = "_hd/ui/achievements/blank";

  void init(const Text& title = nullptr, const Text& body = nullptr,
            const vellum::core::Ref<kite::addons::ui::KtUIBar>& bar = nullptr,
            const Text& barText = nullptr, const Text& label = nullptr);

  Text title, body;
  vellum::core::Ref<kite::addons::ui::KtUIBar> bar;
  Text barText;
  vellum::core::Ref<kite::KtSprite> img;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btn;
  std::string achievementId;
  // What the row shows: whether unlocked, and the bar's value.
  bool achieved = false;
  double progress = 0;

  virtual void onClickBtn();
  // An unlocked achievement shows full whatever the progress; NaN shows as empty.
  virtual void setAchievement(const std::string& id, const std::string& title,
                              const std::string& desc, bool achieved, double progress);
  void destroy() override;

  // "_hd/ui/achievements/" + the id in lower case, "_null" appended when not achieved.
  static std::string picturePath(const std::string& id, bool achieved);
  // The whole percent, truncated, and "%".
  static std::string percentText(double progress);
  // The gap between the picture and the texts: height × 5 / 1200, truncated.
  static int32_t pad();

 private:
  // Loads the picture at height / 1200, the blank one when it is missing; keeps the position.
  void showPicture(const std::string& path);
  // The percentage inside the bar's right end, a pad in, by the width of what it reads.
  void placeBarText();
};

}  // namespace com::corvanta::vexil
