#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUIRadioGroup.h"
#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// One choice out of several, as a radio group; affirm answers the chosen id.
class Popup_Radios : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Radios)
 public:
  using Texts = std::vector<std::string>;

  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            const std::optional<Button>& affirm = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt, Texts choices = {},
            Texts labels = {}, const std::string& selected = "");

  Texts choices;
  Texts labels;
  vellum::core::Ref<kite::addons::ui::KtUIRadioGroup> radios;
  std::string selected;

  // A layout without the group "radios" is the system's error naming the layout.
  void postCreate() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
