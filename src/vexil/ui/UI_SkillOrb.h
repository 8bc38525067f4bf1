#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/group/KtTypedSpriteGroup.h"

namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

// One orb of a skill tree: the orb graphic (its frame tells attack or passive, offence or
// not, locked or not), the skill's icon, the point box with the level and the selection
// outline. Every setter redraws what depends on it at once. A pad's cursor can point at it.
class UI_SkillOrb : public kite::group::KtTypedSpriteGroup<kite::KtSprite>,
                    public kite::addons::ui::IKtUIWidget,
                    public kite::addons::ui::ICursorPointable {
 public:
  // Orb, point box and outline sides on a 1200-pixel-tall screen.
  static constexpr double ORB_SIDE = 86;
  static constexpr double BOX_SIDE = 36;
  static constexpr double OUTLINE_SIDE = 90;

  void init(const vellum::core::Ref<kite::addons::ui::FontDef>& font = nullptr);

  vellum::core::Ref<kite::addons::ui::KtUISprite> btn;
  vellum::core::Ref<kite::addons::ui::KtUISprite> icon;
  vellum::core::Ref<kite::addons::ui::KtUISprite> selecter;
  int32_t COLS = 2;
  vellum::core::Ref<kite::addons::ui::KtUIText> text;
  vellum::core::Ref<kite::addons::ui::KtUISprite> textBack;
  bool isSpell = false;
  bool isTechnique = false;
  bool isOffense = false;
  bool isLocked = false;
  int32_t level = 0;
  std::string skillIcon;
  bool selected = false;
  // The image path the icon shows; empty until one was loaded.
  std::string iconPath;

  std::optional<std::string> name;
  bool broadcastToKtUI = false;

  double get_width() override;
  double get_height() override;
  double set_width(double value) override { return KtTypedSpriteGroup::set_width(value); }
  double set_height(double value) override { return KtTypedSpriteGroup::set_height(value); }
  KT_UI_WIDGET_FIELD_ACCESSORS
  virtual bool set_selected(bool value);
  virtual std::string set_skillIcon(const std::string& value);
  virtual void updateIcon();
  virtual int32_t set_level(int32_t value);
  virtual bool set_isLocked(bool value);
  virtual bool set_isTechnique(bool value);
  virtual bool set_isOffense(bool value);
  virtual void updateOrb();

  // The orb sheet's frame for these looks: the lock column plus COLS per kind row.
  static int32_t orbFrame(bool locked, bool technique, bool offense, int32_t cols = 2);
  // The side of a graphic drawn for a 1200-pixel-tall screen at the game's height.
  static int32_t side(double side1200);
  // The icon name as stored: blanks made "_", lower-cased.
  static std::string iconName(const std::string& name);
  // The sheets every orb is drawn from, and the picture an orb of the stored icon name shows in
  // that state: what an orb's making asks for.
  static constexpr const char* ORB_SHEET = "_hd/ui/doodads/orbs";
  static constexpr const char* BOX_SHEET = "_hd/ui/doodads/point_box";
  static constexpr const char* OUTLINE_SHEET = "_hd/ui/doodads/skill_orb_outline";
  static std::string iconPicture(const std::string& skillIcon, bool isSpell, bool isLocked);

 private:
  // The sheet scaled to frames of `side`, or a blank square when the art is missing.
  static vellum::core::Ref<kite::addons::ui::KtUISprite> sheetSprite(const std::string& id,
                                                                    int32_t source,
                                                                    int32_t side);
  static void setFrame(kite::KtSprite& sprite, int32_t frame);
};

}  // namespace com::corvanta::vexil
