#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUICheckBox.h"
#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// Any number of choices, as the layout's check boxes "choice_0", "choice_1", ... matched to the
// choices by position; affirm answers one {name, value} record per box, in box order.
class Popup_Checkboxes : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Checkboxes)
 public:
  using Texts = std::vector<std::string>;

  // `selected` names the boxes checked at the start, joined by commas.
  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            const std::optional<Button>& affirm = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt, Texts choices = {},
            Texts labels = {}, const std::string& selected = "");

  Texts labels;
  Texts choices;
  Texts selected;

  // Every box from "choice_0" to the first missing index: name (none past the choices) and
  // whether it is checked.
  virtual vellum::core::Dynamic getChecks();

  void postCreate() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void destroy() override;

 private:
  vellum::core::Ref<kite::addons::ui::KtUICheckBox> box(int32_t index);
};

}  // namespace com::corvanta::vexil
