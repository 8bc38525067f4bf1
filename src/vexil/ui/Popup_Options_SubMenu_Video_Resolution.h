#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUIRadioGroup.h"
#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// The full-screen mode chooser under the video page: a chosen mode is tried after a
// confirmation and kept only when confirmed again within 10 seconds, else the previous one comes
// back. The platform offers no modes, so the list stays empty and the trial never starts from
// the game itself.
class Popup_Options_SubMenu_Video_Resolution : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Video_Resolution)
 public:
  using Mode = std::array<int32_t, 2>;
  static constexpr int32_t COUNTDOWN_SECONDS = 10;

  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr);

  // Entry i is radio i.
  std::vector<Mode> list_screen_resolutions;
  int32_t current_resolution_index = -1;
  int32_t old_resolution_index = -1;

  void refresh() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // The index now selected, -1 when none (an index outside the radios clears the selection).
  virtual int32_t setSelectedResolutionIndex(int32_t index);
  virtual void setSelectedResolution(int32_t width, int32_t height);
  virtual int32_t getSelectedResolutionIndex();
  virtual std::optional<Mode> getSelectedResolution();
  virtual void onClickResolution(const vellum::core::Ref<kite::addons::ui::KtUIRadioGroup>&) {}
  // The distinct modes in the order they first come.
  virtual std::vector<Mode> filter(const std::vector<Mode>& modes);

  // "1920 x 1080"; a side of three digits is followed by a blank.
  static std::string getResolutionStr(int32_t width, int32_t height);

 private:
  vellum::core::Ref<kite::addons::ui::KtUIRadioGroup> choices();
  bool isStored(const Mode& mode);
};

}  // namespace com::corvanta::vexil
