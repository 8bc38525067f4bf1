#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {
class KtUI;
class KtUIInputText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class CursorRegion;

// A name field that takes the keys only once the player chooses it (a click, or Return or A
// on the pointable region laid over it), until Return or Escape in it gives them back. While
// `typing()`, the owner sets its module's `fieldHasKeys`, so letters, arrows, BackSpace and
// Return only edit the name; otherwise they move the hand and leave as anywhere else.
class ChosenNameField {
 public:
  ChosenNameField() = default;
  ChosenNameField(const ChosenNameField&) = delete;
  ChosenNameField& operator=(const ChosenNameField&) = delete;

  // Takes `field` of `ui` and lays over it a `CursorRegion` added to `ui` as `pickId`.
  void attach(kite::addons::ui::KtUI& ui,
              const vellum::core::Ref<kite::addons::ui::KtUIInputText>& field,
              const std::string& pickId);
  // Each frame after the field read its keys: Escape in the chosen field gives them back.
  void update();
  // Whether the keys are the field's: it has the focus, or gave it back a frame ago (so the
  // key that ended the typing does nothing else).
  bool typing() const;
  // Whether the field has the focus now.
  bool chosen() const;
  // The field lets the keys go; given back by a key (Return, Escape), that key's frame stays
  // the field's too.
  void stopTyping(bool byKey = false);
  void detach();

  const vellum::core::Ref<CursorRegion>& pick() const { return _pick; }

 private:
  vellum::core::Ref<kite::addons::ui::KtUIInputText> _field;
  vellum::core::Ref<CursorRegion> _pick;
  // Frames left in which the keys stay the field's after it let them go.
  int32_t _keysHeld = 0;
};

}  // namespace com::corvanta::vexil
