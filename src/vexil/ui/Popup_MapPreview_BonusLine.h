#pragma once

#include <memory>
#include <string>

#include "kite/addons/ui/KtUI.h"

namespace com::corvanta::vexil {

class Item;

// One bonus criterion of a bonus mission's preview: what must be done and what it gives (an
// item reward with its icon left of the text), in the locked styles until it is earned.
class Popup_MapPreview_BonusLine : public kite::addons::ui::KtUI {
  VELLUM_CLASS(Popup_MapPreview_BonusLine)
 public:
  static constexpr const char* LAYOUT = "ui/popup_map_preview_bonusline";

  void init(const std::string& criterion, const std::string& reward,
            const vellum::core::Ref<Item>& item, const vellum::core::Ref<KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);

  bool locked = true;
  virtual bool set_locked(bool value);
  // Plays the click sound of its buttons; nothing else.
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace com::corvanta::vexil
