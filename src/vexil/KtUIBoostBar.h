#pragma once

#include <cstdint>

#include "kite/addons/ui/KtUI.h"

namespace kite::addons::ui {
class KtClickArea;
class KtUI9SliceSprite;
class KtUIBar;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// One boost level of the selected defender's panel: a gem with the level number and a bar
// holding the level's technique. A click on it sends "toggle_tech" with the level.
//
// Built from the layout element "boost_bar" (its children are the bar's own layout); the
// gem, bar and text children are looked up by name, each may be missing.
class KtUIBoostBar : public kite::addons::ui::KtUI {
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
  // Sends "toggle_tech" with the level.
  virtual void onClick();
};

}  // namespace com::corvanta::vexil
