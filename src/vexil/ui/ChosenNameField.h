#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite {
class KtState;
}
namespace kite::addons::ui {
class KtUI;
class KtUICursor;
class KtUIInputText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class CursorRegion;

// A text field that is a stop of the keys' and the pad's hand: a pointable region laid over it.
// The field has the keys whenever the hand is shown on its stop and lets them go when the hand
// is shown elsewhere; with the hand hidden, a click into the field or out of it decides. While
// `typing()`, the owner sets its module's `fieldTypes`, so letters, digits, BackSpace, Delete and
// the caret's keys only edit (no hot key, no move of the pointer), while Up, Down, Tab, Return
// and Escape move the hand and act as anywhere; Left at the text's start and Right at its end
// move the hand too (`arrowLeaves`).
class ChosenNameField {
 public:
  static constexpr const char* REFUSED_EVENT = "confirm_enter_a_name";
  ChosenNameField() = default;
  ChosenNameField(const ChosenNameField&) = delete;
  ChosenNameField& operator=(const ChosenNameField&) = delete;

  // Takes `field` of `ui` and lays over it a `CursorRegion` added to `ui` as `pickId`, and to
  // the hand's lists when a hand is given (one listed before the region was laid).
  void attach(kite::addons::ui::KtUI& ui,
              const vellum::core::Ref<kite::addons::ui::KtUIInputText>& field,
              const std::string& pickId, kite::addons::ui::KtUICursor* hand = nullptr);
  // Each frame, before the module reads the keys: the focus follows the hand shown.
  void follow(kite::addons::ui::KtUICursor* hand);
  // Whether the keys are the field's now.
  bool typing() const;
  // Whether the hand shown on the stop pressed it (by Return or the pad's A, a press of the
  // pointer there): the naming screens take it as their Accept or Continue.
  bool pressedOnStop(kite::addons::ui::KtUICursor* hand) const;
  // Whether this frame's Left or Right met the end of the text the caret stood at: that press
  // is the hand's (the owner then leaves `fieldTypes` unset for the frame).
  bool arrowLeaves() const { return _leaves; }
  // Whether the field's name shows nothing, and so is refused: the field is left as it shows,
  // its unseen blanks gone, and `host` opens the dialog that says why, the same for every
  // naming field (its answer is the event REFUSED_EVENT).
  bool refuses(kite::KtState* host);
  // The field lets the keys go (its panel closed).
  void letGo();
  void detach();

  const vellum::core::Ref<CursorRegion>& pick() const { return _pick; }

 private:
  vellum::core::Ref<kite::addons::ui::KtUIInputText> _field;
  vellum::core::Ref<CursorRegion> _pick;
  // The caret as the last frame left it, and this frame's arrow past the text's end.
  int32_t _caretWas = 0;
  bool _leaves = false;
};

}  // namespace com::corvanta::vexil
