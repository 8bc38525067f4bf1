#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Dynamic.h"

namespace kite {
class KtSprite;
}
namespace kite::addons::ui {
class KtUITabMenu;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class DefenderSprite;
class Effect;
class KtUIBoostBar;
class KtUIHealthBar;
class UI_DefenderPreview;

// The selected defender's panel of the battle HUD, built from the layout
// "ui/battle_defender_menu": portrait, name, level line, health, status icons, two item slots,
// the stats and traits tabs, the target-mode buttons, the boost button with its technique bars
// and the recall button. It only displays: its buttons' clicks go over the UI bus to the
// battle screen, which changes the battle and tells the panel what to show.
//
// The layout's second pass waits for the enclosing layout's "post_load" (the panel's own
// widgets need the battle screen's answers first); until then nothing but `getEvent` may run.
// A widget the panel needs that the layout lacks is an error naming the layout and the widget
// when the panel prepares.
//
// Made with make<UI_BattleDefenderMenu>(receiver, parent, tongue).
class UI_BattleDefenderMenu : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_BattleDefenderMenu)
 public:
  using Defender = vellum::core::Ref<DefenderSprite>;
  using CharRef = vellum::core::Ref<Character>;

  static constexpr const char* LAYOUT_ID = "ui/battle_defender_menu";
  static constexpr const char* CROP_SUFFIX = "_battle_def_icon_crop";
  // The hero as his portrait draws him: class, handle, skin and colours, so a redesigned hero
  // gets a new picture, not the one cached before.
  static std::string lookOf(Character& hero);
  // The cached cropped portrait's key: the look and the portrait frame's height.
  static std::string cropKey(Character& hero, double frameHeight);
  // Target buttons by mode, and the icon each shows ("stat_" + icon), in the order icons are
  // put on them.
  static constexpr std::pair<const char*, const char*> TARGET_ICONS[] = {
      {"first", "first"},     {"last", "last"},     {"strong", "strong"}, {"weak", "weak"},
      {"fast", "speed"},      {"heal", "heal"},     {"fight", "attack"},  {"both", "attack_heal"},
      {"cheap", "cheap"},     {"effect", "effect"}, {"chance", "chance"}, {"bulldog", "bulldog"},
      {"save", "save"},       {"unsaved", "unsaved"}, {"boss", "boss"}};

  // The battle's purse and the number of waves started: two types that do not convert into
  // each other, so a call with the two swapped does not compile.
  struct Psi {
    explicit Psi(double v) : value(v) {}
    double value;
  };
  struct Waves {
    explicit Waves(int32_t v) : value(v) {}
    int32_t value;
  };

  // Without `now` only the layout base is made: build() makes the rest.
  void init(IEventGetter* receiver, const vellum::core::Ref<KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now = true);
  // The layout and its second pass, once: the battle screen builds its hidden panel in the
  // frames after its opening, or at once when it is wanted first. Built then, the panel stands
  // as the enclosing layout's load would have left it.
  void build();
  // One part of build() a call, so that no frame takes both: the layout's load (the panel
  // hidden meanwhile), then its second pass and set-up.
  void buildStep();
  bool built() const { return _built; }

  // Written only by showBoost.
  bool boostMenuVisible = false;
  // The unit may be boosted but shows no technique bars (and the boost preview does nothing).
  bool boostButNoBars = false;
  Defender selectedDefender;
  // The layout document, kept for the held-back second pass.
  XmlElement xml;
  vellum::core::Ref<kite::KtSprite> char_icon;
  // The look (lookOf) of the hero char_icon shows (an engine sprite carries no name).
  std::string char_icon_handle;
  // By index "boost_bar_<i>" below the hub's boost cap; null where the layout has none.
  std::vector<vellum::core::Ref<KtUIBoostBar>> boostBars;
  vellum::core::Ref<UI_DefenderPreview> defPrev;
  vellum::core::Ref<KtUIHealthBar> healthBar;
  // One icon per status type, in the order first made (left to right); null until the first
  // refresh.
  std::shared_ptr<std::vector<vellum::core::Ref<Effect>>> list_status_icons;
  bool hadAnyStatusLastFrame = false;
  // Whether the second pass has run.
  bool prepared = false;

  virtual void changeTarget(const std::string& mode);
  virtual void changeTargetFromDefender(const Defender& defender, bool isBossBattle = false);
  virtual void refreshPSI(const Defender& defender, bool isExaltedBattle, double psi);
  virtual void refreshTargetSave(const Defender& defender, bool isBossBattle = false);
  virtual void refreshTechniqueBars(const std::vector<double>& values, int32_t boost);
  virtual void setTechniqueBars(const std::vector<std::string>& labels, const CharRef& character,
                                int32_t boost);
  // None empties and hides the panel.
  virtual void showDefender(const Defender& defender, Psi psi, Waves waveCount, bool isBossBattle);
  virtual void showMcguffin(const Defender& defender);
  virtual void showBars(bool show);
  virtual void showBoost(bool show);
  virtual void showDefenderHealth(const Defender& defender, int32_t waveCount);
  virtual void showBoostPreview(const Defender& defender, bool show);
  virtual void showStats(const Defender& defender, bool nextBoost = false);
  virtual void showTraits(const Defender& defender);
  virtual void updateSellButton(const Defender& defender, int32_t waveCount);
  virtual void deferredPostLoad();
  virtual vellum::core::Ref<KtUIHealthBar> initBar();
  virtual void skinMenu();
  virtual void initTargets();
  virtual void updateBoost(const Defender& defender, double psi);
  virtual void updateItems(const CharRef& character);
  virtual void updateStatus(const Defender& defender);
  virtual void updateItem(const CharRef& character, int32_t index);
  virtual void updateIcon(const CharRef& character);

  void destroy() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // The second pass waits for deferredPostLoad.
  void _postLoad(const XmlElement&) override {}
  // The panel measures points as the outermost layout does.
  void _loadPointSize(const XmlElement&) override {}

  // The widget of that name, raising the layout's error when there is none.
  vellum::core::Ref<kite::KtSprite> need(const std::string& name);
  vellum::core::Ref<kite::addons::ui::KtUITabMenu> statsMenu();

 private:
  // The layout's load made (a build's first part).
  void loadLayout();
  bool _built = false;
  bool _loaded = false;
  // The level line's size as the layout gives it, before a long line shrank it.
  int32_t _levelSize = 0;
  // Hidden between the two parts of a build, and whether it was shown before.
  bool _heldHidden = false;
  bool _shownBeforeLoad = true;
};

}  // namespace com::corvanta::vexil
