#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {
class FontDef;
class KtUIGroup;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class DefenderSprite;
class UI_StatTextIcon;

// The stats area of the selected defender's panel: the defender's stats in two columns
// (with the next boost's gain when asked) or its hero's learned traits. Every widget is built
// once in `init`; the show operations only switch the view and refill it.
//
// Made with make<UI_DefenderPreview>(receiver, superIndex, tongue, liveFilePath); it always
// loads its own layout.
class UI_DefenderPreview : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_DefenderPreview)
 public:
  static constexpr const char* LAYOUT_ID = "ui/battle_defender_preview";

  void init(IEventGetter* receiver, const vellum::core::Ref<KtUI>& superIndex,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
            const std::string& liveFilePath = std::string());

  vellum::core::Ref<kite::addons::ui::KtUIGroup> _groupStats;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> _groupTraits;
  std::vector<vellum::core::Ref<UI_StatTextIcon>> stats_offense;
  std::vector<vellum::core::Ref<UI_StatTextIcon>> stats_defense;

  virtual void init(const vellum::geom::Rectangle& rect);
  virtual void initTraits(const vellum::geom::Rectangle& rect,
                          const vellum::core::Ref<kite::addons::ui::FontDef>& font);
  virtual void initStats(const vellum::geom::Rectangle& rect,
                         const vellum::core::Ref<kite::addons::ui::FontDef>& font);
  virtual void showTraits(const vellum::core::Ref<Character>& hero);
  virtual void showStats(const vellum::core::Ref<DefenderSprite>& defender, bool nextBoost = false);
  bool set_visible(bool value) override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
