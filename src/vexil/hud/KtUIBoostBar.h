#pragma once

#include <cstdint>

#include <string>

#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtUI.h"

namespace kite::addons::ui {
class KtClickArea;
class KtUI9SliceSprite;
class KtUIBar;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class Skill;

// One boost level of the selected defender's panel: a gem with the level number and a bar
// holding the level's technique. A click on it sends "toggle_tech" with the level.
//
// Built from the layout element "boost_bar" (its children are the bar's own layout); the
// gem, bar and text children are looked up by name, each may be missing. While `preview` is on
// (the level the next boost brings) the look is fixed: setDark, updateBar and updateActive do
// nothing, and switching it off always ends in the dark look.
class KtUIBoostBar : public kite::addons::ui::KtUI, public kite::addons::ui::IResizable {
  VELLUM_CLASS(KtUIBoostBar)
 public:
  using Gem = vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite>;
  using Bar = vellum::core::Ref<kite::addons::ui::KtUIBar>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;

  static constexpr uint32_t DARK = 0xFF606060;
  static constexpr uint32_t LIT = 0xFFFFFFFF;

  void init(const XmlElement& data, IEventGetter* receiver,
            const vellum::core::Ref<KtUI>& superIndex = nullptr);

  uint32_t nonPreviewBarColor = 0;
  uint32_t nonPreviewGemColor = 0;
  bool preview = false;
  bool darkBar = false;
  bool darkGem = true;
  Gem _gem_active;
  Gem _gem_inactive;
  Bar _bar;
  Bar _barOffense;
  Bar _barDefense;
  uint32_t _previewColor = 0xFF00FF00;
  uint32_t _normalColor = 0xFFFFFFFF;
  // The level shown (1 for the first bar).
  int32_t _boostLevel = 0;
  int32_t _currBoost = 0;
  Text _text_number;
  Text _text_number_inactive;
  Text _text_skill;
  Text _text_skill_inactive;
  // Not a member of the group: the bar updates it itself.
  vellum::core::Ref<kite::addons::ui::KtClickArea> _click;
  bool _textSkillVisibility = false;
  bool _textSkillInactiveVisibility = false;

  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;
  double get_width() override;
  double get_height() override;
  double set_width(double value) override { return KtUI::set_width(value); }
  double set_height(double value) override { return KtUI::set_height(value); }
  // The level, its technique's name (empty for none), the hero (the bar of the technique's
  // posture, the tooltip) and the boost the tooltip's stats are taken at (−1: the level).
  virtual void setSkill(int32_t level, const std::string& name,
                        const vellum::core::Ref<Character>& hero = nullptr, int32_t currentBoost = -1);
  // Sends "toggle_tech" with the level.
  virtual void onClick();
  // Registers the technique's tooltip with the screen's tooltips, or removes it below level 1.
  virtual void updateTooltip(const vellum::core::Ref<Skill>& skill,
                             const vellum::core::Ref<Character>& hero);
  // Gems h × h, then the bars across the rest, the texts over them.
  void resize(double width, double height) override;
  virtual void setPreview(bool on);
  virtual void setDark(bool darkBar, bool darkGem = true);
  // The meter's absolute value; the technique is active from 1.
  virtual void updateBar(double value, bool dark = false);
  virtual void updateActive(bool active);
  // A skill text without text stays hidden.
  virtual void updateSkillText();
};

}  // namespace com::corvanta::vexil
