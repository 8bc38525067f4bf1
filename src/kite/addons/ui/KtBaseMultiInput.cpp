/*
 * Combines a main input with its combo and forbidden conditions. justPressed, pressed and
 * justReleased ask a device hook first and the lists second; the hooks here answer false, so a
 * kind has to override them before a press or release is reported.
 */
#include "kite/addons/ui/KtBaseMultiInput.h"

#include <algorithm>
#include <typeinfo>

namespace kite::addons::ui {

using vellum::core::Ref;

namespace {

// Every code of `mine` occurs in `theirs`; order and repeats do not count.
bool contained(const KtBaseMultiInput::Codes& mine, const KtBaseMultiInput::Codes& theirs) {
  // Neither list may be null, and an empty mine is contained in anything.
  for (int32_t code : *mine)
    if (std::find(theirs->begin(), theirs->end(), code) == theirs->end()) return false;
  return true;
}

}  // namespace

void KtBaseMultiInput::destroy() {
  combos = nullptr;
  forbiddens = nullptr;
}

bool KtBaseMultiInput::checkJustPressed() {
  return false;
}
bool KtBaseMultiInput::checkJustReleased() {
  return false;
}
bool KtBaseMultiInput::checkPressed() {
  return false;
}
bool KtBaseMultiInput::checkCombos(bool) {
  return false;
}
bool KtBaseMultiInput::checkForbiddens(bool) {
  return false;
}

bool KtBaseMultiInput::justPressed() {
  return checkJustPressed() && passCombosAndForbiddens();
}

bool KtBaseMultiInput::pressed() {
  return checkPressed() && passCombosAndForbiddens();
}

// A release counts whatever the combos do now; a held forbidden still refuses it.
bool KtBaseMultiInput::justReleased() {
  return checkJustReleased() && (!forbiddens || checkForbiddens(false));
}

bool KtBaseMultiInput::passCombosAndForbiddens(bool comboState, bool forbiddenState) {
  // A null list passes without its hook being asked. Both results are worked out before they are
  // joined, so checkForbiddens runs even when the combos fail.
  const bool combosPass = !combos || checkCombos(comboState);
  const bool forbiddensPass = !forbiddens || checkForbiddens(forbiddenState);
  return combosPass && forbiddensPass;
}

bool KtBaseMultiInput::equals(const Ref<KtBaseMultiInput>& other) {
  if (!other) return false;
  const KtBaseMultiInput& that = *other;
  if (typeid(that) != typeid(*this)) return false;
  if (other->input != input) return false;
  // One list null and the other not is a difference, which also keeps null away from contained.
  if (!combos != !other->combos || !forbiddens != !other->forbiddens) return false;
  // Combos 1 against 1 and 2 pass, the reverse fails.
  if (combos && !contained(combos, other->combos)) return false;
  if (forbiddens && !contained(forbiddens, other->forbiddens)) return false;
  return true;
}

}  // namespace kite::addons::ui
