#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vexil/app/VEXILPopUp.h"

namespace kite::text {
class KtText;
}
namespace kite::addons::ui {
class KtUIButton;
class KtUIGroup;
class KtUIList;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// The replay list (layout "ui/popup_movies"): the cutscenes the current pass has watched, one
// tab per act, each a button with its localised title after its numbered label. A tab is
// gathered and built the first time it is shown; a scene's button replays it on the cutscene
// screen, and closing tells the world map "close_movies".
class Popup_Movies : public VEXILPopUp {
  VELLUM_CLASS(Popup_Movies)
 public:
  static constexpr const char* LAYOUT = "ui/popup_movies";
  static constexpr const char* SCRIPTS_ID = "scenes/scripts";
  static constexpr double NUMBER_WIDTH = 80;
  static constexpr double NUMBER_GAP = 10;

  struct Scene {
    std::string name, title, scene;
  };

  void init();

  vellum::core::Ref<kite::text::KtText> _text_title;
  vellum::core::Ref<kite::addons::ui::KtUIButton> _btn_example;
  std::map<int32_t, bool> _btns_that_exist;
  // The list built into each tab, by tab index; for readers (tests) of what a tab shows.
  std::map<int32_t, vellum::core::Ref<kite::addons::ui::KtUIList>> lists;

  void create() override;
  void destroy() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // -1 gathers and builds every tab.
  virtual void makeButtons(int32_t tab = -1);
  virtual vellum::core::Ref<kite::addons::ui::KtUIGroup> makeButtonGroup(
      const std::string& number, const std::string& title, const std::string& id);
  virtual void onClick(const std::string& id);

  // "<label> <number>:" for each scene of an act's list, empty where the number repeats.
  static std::vector<std::string> numberTexts(const std::vector<Scene>& scenes);

 private:
  void buildList(const std::vector<Scene>& scenes,
                 const vellum::core::Ref<kite::addons::ui::KtUIGroup>& content, int32_t tab);
};

}  // namespace com::corvanta::vexil
