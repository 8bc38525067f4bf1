#pragma once

#include <string>

#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

class UI_Achievement;

// The achievements page: one category at a time (the ids of "radio_categories" are the
// categories), eight rows in the checker's "sort" order, the count achieved over every
// category, and a delete button per row that locks the achievement again after a
// confirmation. Deleting is local only: nothing here reaches an outside store, and the
// "api:" and "both:" forms of an answer go to the checker's store hooks, which have none.
class Popup_Options_SubMenu_Achievements : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Achievements)
 public:
  static constexpr int ROWS = 8;
  static constexpr const char* TEMPLATES[] = {"grab_title", "grab_body", "grab_bar",
                                              "grab_bar_text", "grab_btn_text"};

  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  // The category shown.
  std::string currPage;

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void initWidgetFromData(const vellum::core::Ref<kite::KtSprite>& widget, const std::string& key,
                          const vellum::core::Dynamic& value) override;

  virtual void showAchievements(const std::string& category);
  // The answer of a row's delete dialog: the code of the pressed button.
  virtual void deleteAchievement(const vellum::core::Dynamic& code);
  virtual vellum::core::Ref<UI_Achievement> makeRow();
  // value / max capped at 1; a max of 0 (or NaN on either side) is an empty bar.
  static double progressOf(double value, double max);
};

}  // namespace com::corvanta::vexil
