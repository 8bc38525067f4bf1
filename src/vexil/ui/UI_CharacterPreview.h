#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {
class FontDef;
class KtUIText;
}

namespace com::corvanta::vexil {

class Character;
class Skill;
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
  // The size the line height gave the name and level; each show starts from it and shrinks a
  // text that would not fit its half of the card.
  double _headSize = 0;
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

  // The stat columns of the "ui" element of "stats" with that id (lower-cased names); the
  // system's error naming the data id and the element when it is missing.
  struct StatColumns {
    std::vector<std::string> offense;
    std::vector<std::string> defense;
  };
  static StatColumns readStatColumns(const std::string& id);
  // "max_attacks" and "max_passives" of the first "ui" element of "defender_skills"; 0 each
  // without one. Each is the number of rows the previews build, so one above MAX_SKILL_ROWS is
  // refused (the system's error naming the file and the value): a mod's count of 1000000000 hung
  // the battle building rows.
  struct SkillCounts {
    int32_t attacks = 0;
    int32_t passives = 0;
  };
  static constexpr int32_t MAX_SKILL_ROWS = 32;
  static SkillCounts readSkillCounts();
  static SkillCounts readSkillCounts(const vellum::xml::XmlElement& root);
  // A skill line: name text and number text in the given fonts, as the previews build them.
  static vellum::core::Ref<UI_SkillText> makeSkillLine(
      double x, double y, double width, const vellum::core::Ref<kite::addons::ui::FontDef>& font,
      const vellum::core::Ref<kite::addons::ui::FontDef>& numberFont);
  // Shows the learned skills of the list on the lines, hiding the rest and the unlearned.
  static void fillSkillLines(const std::vector<vellum::core::Ref<UI_SkillText>>& lines,
                             const std::shared_ptr<std::vector<vellum::core::Ref<Skill>>>& skills,
                             const std::vector<int32_t>* levels,
                             const vellum::core::Ref<Character>& hero);
};

}  // namespace com::corvanta::vexil
