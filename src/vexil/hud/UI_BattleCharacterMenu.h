#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Callable.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {
class KtUI9SliceSprite;
class KtUITabMenu;
class KtUIText;
class KtUITypedButton;
}  // namespace kite::addons::ui
namespace kite::util {
class KtTimer;
}

namespace com::corvanta::vexil {

class Character;
class DefenderSprite;
class HotKey;
class UI_BattleCharacterButtonGroup;
class UI_CharacterPreview;

// The battle screen's summoning menu: class tabs, the character buttons of the chosen class,
// the class name, the summon cost and a preview of the hero. It answers the screen only
// through the UI bus: "select_character" (a hero, or nothing on deselection) and
// "select_defender" (a hero already on the field).
//
// Made with make<UI_BattleCharacterMenu>(receiver, superIndex, tongue[, now]); the no-argument
// `init` is the screen's call once its layout is complete.
class UI_BattleCharacterMenu : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_BattleCharacterMenu)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUITypedButton>;
  using CharRef = vellum::core::Ref<Character>;

  static constexpr const char* LAYOUT_ID = "ui/battle_character_menu";
  static constexpr uint32_t GREY = 0x808080;
  static constexpr uint32_t WHITE = 0xFFFFFF;
  // The style height of the summon buttons' icons outside the high-definition art.
  static constexpr const char* ICON_STYLE = "battle_character_icon";

  // Without `now` the menu is placed empty and its layout waits for build().
  void init(IEventGetter* receiver, const vellum::core::Ref<KtUI>& superIndex,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now = true);
  // Loads the layout the making left to load (the battle's opening does), where the enclosing
  // layout's load would have loaded it.
  void build();
  bool built() const { return _built; }

  bool _firstShowChars = true;
  // Whether the set-up leaves the hero card (hidden until a hero is previewed) to build: the
  // battle screen builds it in a frame after its opening, or it is built when first wanted.
  bool previewLater = false;
  // Runs after the card was built later, having joined the menu.
  vellum::core::Callable<void()> onPreviewBuilt;
  // The hero card, built first if the set-up left it to build; null without one. Built
  // later, it stands as the set-up would have left it.
  const vellum::core::Ref<UI_CharacterPreview>& characterPreview();
  bool previewPending() const { return _previewRect.has_value(); }
  int32_t _numCharButtons = 0;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _selecter;
  std::string _selectedClass;
  std::string _selectedCharHandle;
  CharRef _selectedCharacter;
  int32_t _selectedIndex = -1;
  bool _initialized = false;
  vellum::core::Ref<kite::addons::ui::KtUITabMenu> _charTabMenu;
  std::vector<std::string> _classArray;
  vellum::core::Ref<kite::addons::ui::KtUIText> _txtCharClass;
  vellum::core::Ref<kite::addons::ui::KtUIText> _txtPsiCost;

  void destroy() override;
  bool set_visible(bool value) override;
  // The menu measures points as the outermost layout does, so it reads none of its own.
  void _loadPointSize(const XmlElement&) override {}

  static vellum::core::Ref<KtUI> mostSuperIndex(const vellum::core::Ref<KtUI>& ui);
  // The button's own place and size; none without that button.
  virtual std::optional<vellum::geom::Rectangle> getCharBtnRectangle(const std::string& index);
  // The class's tab on screen; none without a tab for the class.
  virtual std::optional<vellum::geom::Rectangle> getCharTabRectangle(const std::string& cls);
  virtual void refreshInput();
  virtual void refreshFor(const vellum::core::Ref<DefenderSprite>& defender,
                          const CharRef& character);
  // Once, when the menu's region has been laid out wider than 25 pixels; a later call
  // tries again until then.
  virtual void init();
  virtual void onDeselectCharacter();
  virtual void onSummonCharacter(const CharRef& hero);
  virtual void onPreviewCharacter(int32_t index);
  virtual void onOutPreviewCharacter(int32_t index);
  // True when it took something back: a hero, then a class.
  virtual bool onBack();
  virtual void onSelectCharacter(int32_t index);
  virtual bool canShowCharacter(int32_t index);
  virtual void showSelectedCharacter(int32_t index);
  virtual void onSelectClass(std::optional<std::string> cls, std::optional<int32_t> index,
                             bool selectTab = false);
  virtual void show(bool value);
  virtual void showCost(int32_t cost);
  virtual void alignEV1Buttons();
  virtual void alignStuffEV1();
  virtual void alignStuffEV2();
  virtual void darkenButtonButNotText(const Button& tab, bool darken);
  virtual Button getCharTabByClass(const std::string& cls);
  virtual void initTabMenu();
  virtual bool initTest();
  virtual void onFirstShowChars(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual void setupCharButtons();
  virtual void showCharButtons(bool value);
  virtual void updateTabs();

  // The selected tab's number, -1 without a tab menu or a selected tab.
  int32_t selectedTab();
  // The class on the selected tab; none without one.
  std::optional<std::string> selectedTabClass();
  // The hero on that button of the class on the selected tab; none when there is none.
  CharRef heroAt(int32_t index);
  Button charButton(int32_t index);
  // The face of that character button; none without one.
  vellum::core::Ref<UI_BattleCharacterButtonGroup> face(int32_t index);
  Button tabButton(int32_t index);
  static std::string buttonName(int32_t index);
  // The active hot key set's bindings of the verb; none without a set.
  static std::vector<vellum::core::Ref<HotKey>> hotKeys(const std::string& verb);

 private:
  // Read through characterPreview(), which builds it; hiding one not built yet needs nothing.
  vellum::core::Ref<UI_CharacterPreview> _characterPreviewUI;
  // Where the card left to build goes, in the menu's own frame.
  std::optional<vellum::geom::Rectangle> _previewRect;
  void buildPreview();
  bool _built = false;
};

}  // namespace com::corvanta::vexil
