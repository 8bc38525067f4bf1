#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/ui/LevelUpBar.h"

namespace com::corvanta::vexil {

class Character;
class Item;

// One party member on the party screen, built around a button of the layout: icon, name and
// level, and either the experience bar with the unspent skill points in a bubble (points mode)
// or the two worn items with their powers (equipment mode). It carries the gold mark of a
// level gained, a dark cover for those who sat a battle out, the screen's selection frame while
// selected, and counts a battle's experience into the bar one step per update. It only shows:
// the party screen changes the model and tells the gem what to show.
class LevelUpGem : public kite::addons::ui::KtUIGroup {
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Thresholds = std::shared_ptr<std::vector<double>>;

  static constexpr double ANIMATE_TIME = 2;
  static constexpr const char* CLICK_EVENT = "click_levelupgem";
  static constexpr const char* LEVEL_UP_EVENT = "level_up";

  void init(const vellum::core::Ref<Character>& character, const Button& btn, const Text& txt_name,
            const Text& txt_lvl, const Text& txt_item1,
            const vellum::core::Ref<kite::KtSprite>& itemTemplate, const Button& gold);

  vellum::core::Ref<kite::KtSprite> icon;
  Text txt_name;
  Text txt_lvl;
  Text txt_levelup;
  Text txt_item1;
  Text txt_item2;
  vellum::core::Ref<kite::addons::ui::KtUIRegion> region_item1;
  vellum::core::Ref<kite::addons::ui::KtUIRegion> region_item2;
  vellum::core::Ref<kite::addons::ui::KtUISprite> icon_item1;
  vellum::core::Ref<kite::addons::ui::KtUISprite> icon_item2;
  vellum::core::Ref<LevelUpBar> bar;
  int32_t points = 0;
  vellum::core::Ref<kite::KtSprite> tiny_speech;
  Text tiny_speech_txt;
  Button btn;
  Button gold;
  vellum::core::Ref<Character> char_;
  bool _gold = false;
  vellum::core::Ref<kite::KtSprite> _dark;
  bool dark = false;
  int32_t _levelups = 0;
  bool _animate = false;
  double _addXP = 0;
  double _currXP = 0;
  double _xpPerTick = 0;
  int32_t _xpTicks = 0;
  Thresholds _levelUpsAt;
  // The level the count started from; the level texts and events count up from it.
  int32_t _startLevel = 0;
  int32_t _countLevels = 0;

  void destroy() override;
  void update(double elapsed) override;

  virtual bool set_dark(bool value);
  virtual void refreshItemIcons();
  // The thresholds list is the caller's and is consumed: one element goes per level gained.
  virtual void animate(int32_t level, const Thresholds& thresholds, double startXP, double addXP);
  virtual void tickStart();
  virtual void tick();
  virtual void setValues(double oldValue, double newValue);
  virtual void onClick();
  virtual void updateCharLevel(int32_t level = -1);
  virtual void updateCharName(const std::string& name);
  // A new icon in the hero's present colours, in the old one's place.
  virtual void updateCharIcon();
  virtual void showEquipment();
  virtual void addSelecter(const vellum::core::Ref<kite::KtSprite>& frame);
  virtual void removeSelecter(const vellum::core::Ref<kite::KtSprite>& frame);
  virtual void showPoints(int32_t points = -1, bool flag = false);
  virtual void showGold(bool show = true);
  virtual bool isGold();
  virtual bool hasLevelUp();
  virtual void showLevelUp();
  virtual void levelUp(bool playSound = true);

 private:
  // The letter sizes the templates gave the name and the level-up line, before any fitting.
  double _nameSize = 0;
  double _levelUpSize = 0;

  std::string iconName();
  // The name in the card's room right of the icon, the level-up line on its bar: one line each.
  void fitName();
  void fitLevelUp();
  double styleHeight(const std::string& id);
  void levelText(int32_t level, bool withCap);
  // The two worn items of equipment mode: by slot for the protected hero, else weapon and armour.
  std::pair<vellum::core::Ref<Item>, vellum::core::Ref<Item>> shownItems();
};

}  // namespace com::corvanta::vexil
