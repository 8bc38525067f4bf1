#pragma once

#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// The sound page: a change of the music or effect volume or mute reaches the sound manager at
// once, so the player hears it while the page is open, and a cancel brings the old sound back.
class Popup_Options_SubMenu_Audio : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Audio)
 public:
  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  void setOption(const std::string& key, const vellum::core::Dynamic& value) override;

  // The tree keeps a volume as written; the sound manager gets it within 0..1.
  static double audibleVolume(const vellum::core::Dynamic& value);
};

}  // namespace com::corvanta::vexil
