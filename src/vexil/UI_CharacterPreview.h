#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {
class KtUIText;
}

namespace com::corvanta::vexil {

class Character;
class UI_SkillText;
class UI_StatTextIcon;

// The summoning menu's card of one hero: name and level, offense and defense stats with their
// equipment bonuses, and the learned techniques and traits. Every widget is built once in
// `init`; `show` only refills them.
//
// Made with make<UI_CharacterPreview>(receiver, superIndex, tongue, liveFilePath); it always
// loads its own layout.
class UI_CharacterPreview : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_CharacterPreview)
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;

  static constexpr const char* LAYOUT_ID = "ui/battle_character_preview";

  void init(IEventGetter* receiver, const vellum::core::Ref<KtUI>& superIndex,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
            const std::string& liveFilePath = std::string());

  bool _bodyBold = false;
  bool _isWide = false;
  bool _firstShowStats = true;
  std::vector<vellum::core::Ref<UI_StatTextIcon>> stats_offense;
  std::vector<vellum::core::Ref<UI_StatTextIcon>> stats_defense;
  std::vector<vellum::core::Ref<UI_SkillText>> skills_attacks;
  std::vector<vellum::core::Ref<UI_SkillText>> skills_passives;
  Text txt_name;
  Text txt_level;
  Text txt_attacks;
  Text txt_passives;

  // Builds every widget inside the rectangle, once.
  virtual void init(const vellum::geom::Rectangle& rect);
  virtual void show(const vellum::core::Ref<Character>& hero);
  virtual void showSkills(const vellum::core::Ref<Character>& hero);
  virtual void onShowFirstTime();
  void destroy() override;
};

}  // namespace com::corvanta::vexil
