#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vexil/party/Character.h"
#include "vexil/ui/ChosenNameField.h"
#include "vexil/ui/RecruitTab.h"
#include "vexil/party/SwatchHolder.h"

namespace kite::addons::ui {
class ILexicon;
class KtUICursor;
class KtUIInputText;
class KtUIRegion;
class KtUIText;
}  // namespace kite::addons::ui
namespace kite::editors {
class EntityGraphics;
class EntitySprite;
}  // namespace kite::editors

namespace com::corvanta::vexil {

class CharacterClass;
class CursorRegion;
class CultureBucket;
class TownEntry;

// The town screen's recruiting panel: class tabs of the town's classes, the class's texts and
// members, money and price, a name field with a rolled name, colour rows with a live preview,
// and the hire (a confirmation dialog, then the reward screen). Every random draw is the
// platform's random fraction, so tests pin it.
//
// Made with make<UI_Recruit>(town screen, parent layout, locale service); it loads its own layout.
class UI_Recruit : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_Recruit)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Region = vellum::core::Ref<kite::addons::ui::KtUIRegion>;
  using Rows = std::vector<SwatchHolder>;

  static constexpr const char* LAYOUT_ID = "ui/ui_recruit";
  static constexpr const char* EVT_CONFIRM_HIRE = "evtConfirmHire";
  // A name draw gives up after this many taken names and takes the first free one.
  static constexpr int32_t MAX_NAME_DRAWS = 1000;
  static constexpr int32_t MAX_MEMBERS = 6;

  // Without `now` only the layout base is made: build() makes the rest.
  void init(IEventGetter* town, const vellum::core::Ref<KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now = true);
  // The construction after the layout base, once: the town screen builds its hidden panel in
  // the frames after its opening, a part a frame (buildStep: the layout's widgets, then the
  // first tab selected, then the class shown for the town, the two drawing its preview, whose
  // scaled sheets are most of the cost), or at once when it is wanted first (build: whatever
  // is left).
  void build();
  void buildStep();
  bool built() const { return _built; }

  bool init_ = false;
  std::vector<RecruitTab> tabBtns;
  std::vector<Region> charHolders;
  Button selectedTab;
  Text txtClassName;
  Text txtClassDesc;
  Text txtScrap;
  Text txtCost;
  Button hireBtn;
  Button cantHireBtn;
  vellum::core::Ref<kite::editors::EntitySprite> newCharIcon;
  vellum::core::Ref<kite::addons::ui::KtUIInputText> inputName;
  // Over the name field, named "recruit_name_pick": the keys' and the pad's hand stands there,
  // and the field has the keys while it does.
  vellum::core::Ref<CursorRegion> namePick;
  Rows swatchHolders;
  vellum::core::Ref<kite::editors::EntityGraphics> charGraphics;
  Region newCharHolder;
  // The town screen that owns the panel and hears its events.
  IEventGetter* town = nullptr;

  virtual void forceUpdateCharacter();
  virtual void selectClass(const std::string& cls);
  virtual void selectRecruitTabNumber(int32_t number);
  virtual void selectRecruitTab(const Button& button);
  virtual void refreshClassData();
  virtual void refreshCost();
  virtual void onHire();
  virtual void onConfirmHire();
  virtual void refreshChars();
  virtual void showCantHireBtn(const std::optional<std::string>& reason);
  virtual void showHireBtn();
  virtual void setRandomName();
  virtual void setName(const std::string& name);
  virtual void setRandomAppearence();
  virtual void refreshCharIcon();
  virtual std::string getClassNameFromTab(const Button& button);
  virtual vellum::core::Ref<Character> getCurrentChar();
  // Whether the keys are the name field's: it has the focus, while the town's hand is shown on
  // its stop or after a click into it.
  bool typing() const;
  // Each frame before the town's module reads the keys: the field's focus follows the hand.
  void followHand(kite::addons::ui::KtUICursor* hand);
  // The name field lets the keys go (the panel closed).
  void stopTyping();
  // This frame's Left or Right went past the name's end: the hand's press.
  bool arrowLeaves() const;

  void destroy() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // The pictures the panel draws for the town's classes, as far as known before it is built:
  // each class's preview and the icons of the party's members of the class. The opening draws
  // the first class; the others are a tab's click (or a re-entry's class) away.
  static std::vector<std::string> picturesFor(const TownEntry& town);
  // The throwaway member of the class that getCurrentChar gives; null for an unknown class.
  static vellum::core::Ref<Character> previewOf(const std::string& cls);

  // ---- shared with the redesign popup

  // The culture of that id ("culture <id>not found." when none has it), or without an id one
  // drawn at random; null when there are no cultures.
  static vellum::core::Ref<CultureBucket> getCulture(const std::optional<std::string>& id =
                                                         std::nullopt);
  // A random name, upper-cased, that no member of the class bears: "dragon" names for the
  // dragon class only, the list chosen by the class's sex (" Unknown class gender." for any
  // other). After MAX_NAME_DRAWS taken names the first free name of the list, else "".
  static std::string drawName(const std::string& cls);
  // One row for every label "swatch_holder" + k of the layout, its selecter `gap` right of the
  // label; the caller adds the selecters where they belong.
  static Rows makeSwatchRows(KtUI& layout, double gap);
  // The top of the first `m` rows centred on the region, as they stand now.
  static int32_t rowBlockStart(const Rows& rows, int32_t m, const Region& region);
  // Each row in turn at y0, y0 growing by the row's whole height.
  static void placeRows(const Rows& rows, int32_t y0);
  // Rows for the skin's colour features that have a palette, centred on the region as a block
  // of every named feature; the rest killed. With `stored`
  // null every row takes a random swatch and applies it to the skin; otherwise it selects the
  // swatch nearest to those colours and leaves the skin alone. Gives the rows used.
  static size_t fillColorRows(const Rows& rows,
                              const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                              const Region& region, const Character::Colors* stored);
  // The selections of the live rows applied to the graphics' skin.
  static void applyRows(const Rows& rows,
                        const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  // The original style's preview scale for its own art of `skinHeight` rows: the art's whole
  // factor taken at the 600-row design (the region over `unit`, the window's pixels a design
  // pixel, at least 1) and shown at the unit, so the preview grows with the window as its
  // region does. The HD style draws its finer art at that size (`SquareScale::figureScale`).
  static double previewScale(double regionHeight, double skinHeight, double unit = 1);
  // Loads the graphics scaled to the region into the icon, centred on it (cut to whole pixels
  // when `whole`).
  static void drawPreview(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                          const vellum::core::Ref<kite::editors::EntitySprite>& icon,
                          const Region& region, bool whole);
  // A copy of the graphics' skin colours as a member's colour list (empty without a skin).
  static Character::Colors skinColors(
      const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  // The number of code points (the caret's unit).
  static int32_t codePoints(const std::string& text);

 protected:
  std::string selectedClass();
  bool _layoutBuilt = false;
  bool _tabSelected = false;
  bool _built = false;
  IEventGetter* _buildFor = nullptr;
  Text needText(const std::string& id);
  Button needButton(const std::string& id);
  void buildLayout();
  void buildPreview();
  void selectFirstTab();
  ChosenNameField _nameKeys;
  // The name last drawn into the field: another in it is the player's.
  std::string _drawnName;
  // The name a hire gives the recruit.
  std::string hiredName() const;
};

}  // namespace com::corvanta::vexil
