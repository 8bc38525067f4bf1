#pragma once

#include <string>

#include "kite/addons/ui/KtUI.h"

namespace com::corvanta::vexil {

// The battle screen's root layout: it remembers the child layout built from its "layout"
// element (the last one), shows the groups "info", "target" and "boost" of that child
// together, and puts the icons on the child's target-mode buttons.
//
// Made with make<UI_BattleMenu>(data, receiver, ...); the no-argument `init` is the screen's
// call once the layout is complete.
class UI_BattleMenu : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_BattleMenu)
 public:
  // The target buttons ("target_" + mode) and their icons ("stat_" + icon).
  static constexpr std::pair<const char*, const char*> TARGET_ICONS[] = {
      {"first", "first"},   {"last", "last"},     {"strong", "strong"},     {"weak", "weak"},
      {"fast", "speed"},    {"cheap", "cheap"},   {"effect", "effect"},     {"chance", "chance"},
      {"specific", "specific"}, {"save", "save"}};

  void init(const XmlElement& data, IEventGetter* receiver,
            const vellum::core::Ref<KtUI>& superIndex = nullptr,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue = nullptr,
            const std::string& liquidMode = std::string());

  vellum::core::Ref<KtUI> _layout;

  void destroy() override;
  vellum::core::Ref<KtUI> createUI(const XmlElement& element) override;
  virtual void init();
  virtual void showCharacterInfo(bool show);
  virtual void initTarget();
};

}  // namespace com::corvanta::vexil
