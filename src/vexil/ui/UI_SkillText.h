#pragma once

#include <cstdint>

#include "kite/addons/ui/KtUIGroup.h"

namespace kite::addons::ui {
class KtUIText;
}

namespace com::corvanta::vexil {

class Character;
class Skill;

// One line of a skill list: an orb showing the skill's kind with its level drawn on it, and
// the skill's name after it, cut with "..." when it does not fit; hovering shows the skill's
// tooltip. The orb is always the high-definition sheet of eight frames in one row.
class UI_SkillText : public kite::addons::ui::KtUIGroup {
 public:
  static constexpr const char* ORBS = "_hd/ui/doodads/orbs.png";
  static constexpr int32_t ORB_FRAMES = 8;

  void init(double x, double y, const vellum::core::Ref<kite::addons::ui::KtUIText>& text,
            const vellum::core::Ref<kite::addons::ui::KtUIText>& numText,
            const vellum::core::Ref<Skill>& skill = nullptr,
            const vellum::core::Ref<Character>& character = nullptr, int32_t level = 0);

  int32_t level = -1;
  bool _alignDirty = false;
  int32_t _baseFrameIndex = 0;
  vellum::core::Ref<kite::addons::ui::KtUIText> _numText;
  vellum::core::Ref<kite::addons::ui::KtUIText> _text;
  // None when the orb sheet is missing (said once).
  vellum::core::Ref<kite::KtSprite> _icon;

  virtual void updateTooltip(const vellum::core::Ref<Skill>& skill,
                             const vellum::core::Ref<Character>& character, int32_t level);
  virtual int32_t set_level(int32_t n);
  virtual vellum::core::Ref<Skill> setSkill(const vellum::core::Ref<Skill>& skill,
                                            const vellum::core::Ref<Character>& character,
                                            int32_t level);
  virtual void setXPos(double v);
  virtual void setYPos(double v);
  virtual void align();

  // The orb frame shown; -1 without an orb.
  int32_t frameShown() const;

  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  double set_alpha(double value) override;

 private:
  void showFrame(int32_t frame);
};

}  // namespace com::corvanta::vexil
