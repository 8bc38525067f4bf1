#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/data/HotKeys.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/screens/State_TutorialHaver.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/ITownHost.h"

namespace kite::addons::ui {
class KtUI;
class KtUIButton;
class KtUIGroup;
class KtUISprite;
}  // namespace kite::addons::ui
namespace kite::text {
class KtText;
}

namespace com::corvanta::vexil {

class MapMarker;
class UI_Recruit;
class UI_Shop;
class UI_TownSecret;

// The town screen: the town's picture and name, up to three shop buttons (weapons, armour,
// then the rest), the recruit, talk and leave buttons closed up from the left, and the
// town's secret panel. Its layout's modes switch between the town, the shop and the recruit
// panel; its exits go to the story scene, the party screen or, through the hub, the world
// map. A new screen is made for every visit and every return from those screens.
class State_Town : public State_TutorialHaver, public ITownHost {
  VELLUM_CLASS(State_Town)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;

  // Set by sending the player to the recruit panel or the party screen; the next town
  // screen's `create` turns it into a return to the world map.
  static inline bool returnToOverWorld = false;
  static void resetStatics();

  static constexpr const char* LAYOUT_ID = "ui/state_town";
  static constexpr const char* PICTURE_FOLDER = "assets/gfx/_hd/cutscenes/bkg/";
  static constexpr const char* MODE_SOUND = "stone_chunk_1";

  // The town's id and the re-entry's action word and argument.
  void init(const std::string& town_id, const std::string& param_a = std::string(),
            const std::string& param_b = std::string(),
            const vellum::core::Dynamic& unused = vellum::core::Dynamic());

  // Nearer 16:9 than 4:3 (halfway is not wide): the wide pictures.
  bool USING_WIDE_SCREEN = false;
  static bool isWide(double width, double height);
  vellum::core::Ref<kite::KtSprite> img_town;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> placeholder;
  vellum::core::Ref<kite::text::KtText> txt_title;
  Button btn_leave;
  Button btn_item_0, btn_item_1, btn_item_2;
  Button btn_recruit;
  Button btn_talk;
  vellum::core::Ref<MapMarker> marker;
  vellum::core::Ref<kite::KtSprite> ui_chrome;
  std::string town_id;
  std::optional<std::string> cutscene;
  std::string param_a;
  std::string param_b;
  // The layout's x of the shop, recruit and talk buttons, in that order.
  std::vector<double> buttonSlots;
  vellum::core::Ref<UI_TownSecret> secret;
  vellum::core::Ref<UI_Shop> shop;
  vellum::core::Ref<UI_Recruit> recruit;
  std::vector<std::string> itemCategories;
  // Which of the five row buttons the town shows; the panels' modes hide the whole row and
  // the town's mode brings back only these.
  std::vector<bool> rowShown;

  // A town id the hub does not know on a first visit (no record shown before) goes to the
  // error screen naming the id.
  void create() override;
  // Builds a part of the panels the opening left to build (the recruit panel's two, then the
  // shop's rows and the shop), one a frame after it: they are hidden until their mode.
  void tryUpdate(double elapsed) override;
  void update(double elapsed) override;
  // With no dialog open, the bound Menu leaves the shop or the recruit panel as its close
  // button does, and so does Back from the shop; the recruit's name field keeps Back for
  // itself.
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;
  // The pad's cancel leaves the shop and the recruit panel as their close buttons do (the
  // recruit's name field keeps only the keyboard's Back).
  void onActionDigital(DigitalAction& action) override;
  void destroy() override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onStartTut() override;
  // The town's picture and the recruit panel's (picturesFor).
  std::vector<std::string> picturesAhead() const override;
  void openTownPopup(const vellum::core::Ref<kite::KtSubState>& popup) override;

  virtual void orderButtons();
  // The image key of the named picture (".png", then ".jpg"), or none.
  virtual std::optional<std::string> getTownImage(const std::string& name);
  static std::optional<std::string> townImageFile(const std::string& name, bool wide);
  // The pictures a town's screen asks for first, as far as known before it is built: the
  // town's picture, then UI_Recruit::picturesFor.
  static std::vector<std::string> picturesFor(const std::string& townId);
  static vellum::core::Ref<TownEntry> findTown(const std::string& id);
  // The picture's name: the town's background, else its id, in lower case.
  static std::string townPicture(const TownEntry& town, const std::string& id);
  // An index without a category does nothing.
  virtual void onItem(int32_t index);
  virtual void onRecruit();
  virtual void gotoDefaultMode();
  virtual void gotoEquip(enums::ItemClass itemClass, const std::string& type);
  virtual void onTalk();
  virtual void onLeave();
  // Leaving saves what was bought, sold and hired here (Main::endTownScreen).
  bool savesOnClose() const override { return !destroyed; }
  // Whether the party could buy anything of the category now, priced as the shop prices it.
  virtual bool canBuyFrom(const std::string& category);

 private:
  // Whether the layout's panels are made with their base only (while the screen opens).
  bool _panelsLater = false;
  bool _openingFrame = false;
  void buildShop();
  void buildRecruit();
  // One part of the recruit panel a frame, so no frame after the opening makes all of it.
  void buildRecruitStep();
  void builtLater(const vellum::core::Ref<kite::addons::ui::KtUI>& panel);
  // A row's Buy gone from under the hand (bought, sold, a dialog's end) leaves the hand on its
  // row, not on the shop's first widget.
  void keepHandOnRow();
  void showRow();
  void setupSecret();
  void setupTalk();
};

}  // namespace com::corvanta::vexil
