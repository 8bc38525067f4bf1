#pragma once

#include "kite/addons/ui/KtUI.h"

namespace com::corvanta::vexil {

// The battle layout as the measuring screen builds it: each "layout" element keeps only what
// is marked for measuring (a child element "preload") and its structure (definitions, nested
// layouts, groups, failures, changes and modes); a marked "chrome" becomes a "region" of the
// same place and size, which loads no image.
class UI_BattlePreloadMenu : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_BattlePreloadMenu)
 public:
  static constexpr const char* STRUCTURAL[] = {"definition", "layout", "group",
                                               "failure",    "change", "mode"};

  void init(const XmlElement& data, IEventGetter* receiver,
            const vellum::core::Ref<KtUI>& superIndex = nullptr,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue = nullptr,
            const std::string& liquidMode = std::string());

  // The child layout built last from a "layout" element.
  vellum::core::Ref<KtUI> _layout;

  vellum::core::Ref<KtUI> createUI(const XmlElement& element) override;
  vellum::core::Ref<kite::KtSprite> _loadLayout(const XmlElement& element) override;
  void destroy() override;
  // The element's direct children pruned as above, in a copy of its own.
  static XmlElement prune(const XmlElement& element);
};

}  // namespace com::corvanta::vexil
