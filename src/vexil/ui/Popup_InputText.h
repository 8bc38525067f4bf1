#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/KtUIInputText.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/ui/ChosenNameField.h"

namespace com::corvanta::vexil {

// Asks for one line of text: a field that keeps the keyboard focus while the dialog is open, so
// its editing keys (BackSpace, the caret's arrows, the letters) only type. Affirm answers the
// field's text, cancel (or Escape) answers no data. The text is upper-cased, or, for a hero's
// name, shown and answered as the saved party reads it back, and a name of blanks alone is
// not answered.
class Popup_InputText : public Popup_Confirmation {
  VELLUM_CLASS(Popup_InputText)
 public:
  static constexpr int32_t DEFAULT_MAX_CHARS = 20;

  void init(const vellum::core::Dynamic& startName = vellum::core::Dynamic(),
            const std::string& title = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            std::optional<int32_t> maxChars = std::nullopt, bool heroName = false);

  vellum::core::Ref<kite::addons::ui::KtUIInputText> input;
  std::string startName;
  int32_t maxChars = DEFAULT_MAX_CHARS;
  bool heroName = false;

  void create() override;
  // A layout without the field "input_name" is the system's error naming the layout.
  void postCreate() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void destroy() override;

 private:
  // Answers the typed text; false when a hero's name is refused.
  bool affirm();
  ChosenNameField _nameKeys;
};

}  // namespace com::corvanta::vexil
