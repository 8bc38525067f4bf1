#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtTextFormat.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/ui/CustomUIGroup.h"
#include "vexil/party/OrbNode.h"

namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class DefenderStats;
class ISkillsMenuOwner;
class Skill;
class StructStringStringPair;

// The skills mode of the party screen: the shown hero's skill tree as orbs joined by lines,
// the points header, a status line, the description of the orb under the mouse and undo.
// The layout fills the group with its named widgets; `start` binds them.
class UI_SkillsMenu : public CustomUIGroup {
 public:
  using Rect = vellum::geom::Rectangle;
  using DescList = std::vector<vellum::core::Ref<StructStringStringPair>>;

  // An attack's table: labels, values with "@" gain spans, the current damage and, for a
  // spell, its effect text.
  struct AttackText {
    std::string col1;
    std::string col2;
    double damage = 0;
    std::string spell_effect;
  };

  static constexpr double COLUMN_STEP = 45;
  static constexpr double BRANCH_SPREAD = 30;
  static constexpr double DEPTH_FACTOR = 0.7;
  static constexpr double LINE_UNLOCKED = 5;
  static constexpr double LINE_LOCKED = 3;
  static constexpr const char* THREE_CHILDREN =
      "skill tree drawing does not support more than two children for each skill.";
  static constexpr const char* NULL_CHAR = "warn : starting char is null";
  static constexpr const char* MEASURING_FONT = "Verdana_12pt_st";

  void init() override;

  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_points;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_status;
  vellum::core::Ref<kite::addons::ui::KtUISprite> bkg_skill_status;
  vellum::core::Ref<kite::addons::ui::KtUIRegion> txt_skill_status_region;
  vellum::core::Ref<kite::addons::ui::KtUISprite> skill_desc_overlay_blue;
  vellum::core::Ref<kite::addons::ui::KtUISprite> skill_desc_overlay_red;
  vellum::core::Ref<kite::addons::ui::KtUISprite> skill_desc_panel;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_name;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_boost;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_desc_col1;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_desc_col2;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_desc_single_col;
  vellum::core::Ref<kite::addons::ui::KtUIText> txt_skill_desc_footer;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btn_undo;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btn_equip;
  vellum::core::Ref<Character> char_;
  vellum::core::Ref<DefenderStats> charStats;
  vellum::core::Ref<CharacterClass> charClass;
  std::vector<vellum::core::Ref<OrbNode>> orbs;
  std::optional<Rect> orbBounds;
  vellum::core::Ref<OrbNode> orbUnderMouse;
  vellum::core::Ref<kite::KtSprite> lines;
  vellum::core::Ref<kite::addons::ui::KtUIText> dummy_txt;
  vellum::core::Ref<kite::addons::ui::FontDef> skill_lvl;
  vellum::core::Ref<kite::text::KtTextFormat> whiteFormat;
  vellum::core::Ref<kite::text::KtTextFormat> greenFormat;
  std::string lastSelected;
  double treeScaleX = 1;
  double treeScaleY = 1;
  ISkillsMenuOwner* _stateParty = nullptr;

  void destroy() override;
  void update(double elapsed) override;
  virtual void start(ISkillsMenuOwner* stateParty);
  virtual void refresh(const vellum::core::Ref<Character>& hero);
  // After the screen's load listed its layout's widgets, the orbs among them, which the tree
  // built within the load had joined to the hand already: each orb listed once, the hand on the
  // widget it stood on.
  void listOrbsOnce();
  // The pictures refreshing the menu for the hero has its orbs load: the sheets, then each
  // skill's icon as its orb will show it.
  static std::vector<std::string> picturesFor(const vellum::core::Ref<Character>& hero);
  virtual void makeTree();
  virtual void drawLines();
  virtual void destroyTree();
  virtual vellum::core::Ref<OrbNode> createOrb(const vellum::core::Ref<Skill>& skill);
  virtual void positionOrbsInTree(const vellum::core::Ref<OrbNode>& node, int32_t depth = 1);
  static int32_t getXLevelPos(int32_t reqLvl);
  // The font a font id stands for, through the registered fonts; none for an id that names
  // no font (traced once per id).
  static std::optional<std::string> measuringFont(const std::string& id);
  virtual void positionOrbsGroup(int32_t x, int32_t y);
  virtual void offsetOrbs(int32_t dx, int32_t dy);
  virtual void makeOrbBounds();
  virtual std::optional<Rect> getTreeBounds();
  virtual std::optional<Rect> getDescriptionBounds();
  virtual std::optional<Rect> getTypeOrbBounds(const std::string& skillClass, const std::string& id);
  virtual std::optional<Rect> getOrbBounds(const std::string& name);
  virtual void viewSkill(const std::string& name);
  virtual void setOrbUnderMouse(const vellum::core::Ref<OrbNode>& orb);
  virtual void onClickOrb(const vellum::core::Ref<OrbNode>& orb);
  virtual void undo();
  virtual void undoAll();
  virtual void updateTextSkillStatus();
  virtual void updateSkillDescription();
  virtual AttackText getAttackDescriptionText(const vellum::core::Ref<Skill>& skill,
                                              int32_t level);
  virtual std::string getRequiresText(const vellum::core::Ref<OrbNode>& node);
  virtual void greyText() {}
  virtual void setDescriptionVisible(bool visible);

 protected:
  // The skill's numbers at a level, as the text builders give them.
  virtual DescList describeLevel(const vellum::core::Ref<Skill>& skill, int32_t level);

 private:
  template <typename T>
  vellum::core::Ref<T> widget(const std::string& name);
  vellum::core::Ref<OrbNode> findOrb(const std::string& name);
  // The text with its "@" spans in the highlight format.
  void setMarked(const vellum::core::Ref<kite::addons::ui::KtUIText>& text,
                 const std::string& value);
  void resetFormat(const vellum::core::Ref<kite::addons::ui::KtUIText>& text);
  void placeChildren(const vellum::core::Ref<OrbNode>& node, int32_t depth,
                     std::vector<OrbNode*>& path);
  // Destroys the widgets of orbs not yet in the menu and empties the list.
  void dropOrbs();
  // The orbs join the owner's cursor list while their tree stands, so a pad can point at them.
  void joinCursor();
  void leaveCursor();
  // The description's panel, overlays and texts in one box of their own, in their drawing order.
  void boxDescription();
  // The box holds every line it shows: the note goes under the lines above it, and the box
  // grows upward, its bottom kept, by what the note would hang below it, up to the screen's
  // top.
  void fitDescription();

  // The description box and where the layout put its members.
  vellum::core::Ref<kite::addons::ui::KtUIGroup> _descBox;
  struct LaidOut {
    vellum::core::Ref<kite::KtSprite> widget;
    double y = 0;
    double height = 0;
  };
  std::vector<LaidOut> _descLayout;

  bool _pressSpent = false;
  std::weak_ptr<kite::addons::ui::KtUICursor> _cursor;
  // The skill whose orb the hand stood on as the tree was taken down: its rebuilt orb takes the
  // hand back. Empty for none.
  std::string _handOn;
};

}  // namespace com::corvanta::vexil
