#pragma once

#include <memory>
#include <string>

#include "kite/addons/ui/KtUIGroup.h"

namespace kite::addons::ui {
class KtUIBar;
class KtUIButton;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class VEXILPopUp;

// One row of the achievements page: the picture, the title and description, the progress bar
// with its percentage, and a delete button. Built from clones of the page's templates; the row
// lays them out itself (picture at the left, texts and bar beside it, the button at the right).
//
// The delete button opens a confirmation over the page that owns the row, so the answer
// ("confirm_delete_achievement", the row's id as the affirm code and as the payload) reaches
// that page.
class UI_Achievement : public kite::addons::ui::KtUIGroup {
  VELLUM_CLASS(UI_Achievement)
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  static constexpr const char* EVENT = "confirm_delete_achievement";
  static constexpr double GAP = 8;

  void init(const Text& title = nullptr, const Text& body = nullptr,
            const vellum::core::Ref<kite::addons::ui::KtUIBar>& bar = nullptr,
            const Text& barText = nullptr, const Text& btnText = nullptr);

  Text title, body, barText, btnText;
  vellum::core::Ref<kite::addons::ui::KtUIBar> bar;
  vellum::core::Ref<kite::KtSprite> icon;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btn;
  // The page the delete dialog opens over; none outside a page.
  std::weak_ptr<VEXILPopUp> owner;

  std::string id;
  bool achieved = false;
  double progress = 0;

  // Progress outside 0..1, or NaN, is shown as the nearest end (NaN as empty).
  virtual void setAchievement(const std::string& id, const std::string& title,
                              const std::string& desc, bool achieved, double progress);
  virtual void onClickBtn();
  void destroy() override;

  // "_hd/ui/achievements/" + the id in lower case, "_null" appended when not achieved.
  static std::string picturePath(const std::string& id, bool achieved);
  // The whole percent, rounded down, and "%".
  static std::string percentText(double progress);
  // The height of the row's picture: the title, the description and the bar stacked.
  double pictureSize() const;
};

}  // namespace com::corvanta::vexil
