/*
 * Sets the debugger's starting values in init and answers the other calls by storing a flag,
 * returning null or doing nothing.
 */
#include "kite/system/frontEnds/DebuggerFrontEnd.h"

namespace kite::system::frontEnds {

namespace {
constexpr int32_t KEY_GRAVEACCENT = 192;
constexpr int32_t KEY_BACKSLASH = 220;
}  // namespace

void DebuggerFrontEnd::init() {
  precision = 3;
  toggleKeys = {KEY_GRAVEACCENT, KEY_BACKSLASH};
  drawDebug = false;
  // Each init makes a new signal, so listeners added to an earlier one are not carried over.
  drawDebugChanged = vellum::core::make<kite::util::KtSignal0>();
  visible = false;
}

void DebuggerFrontEnd::setLayout(kite::system::debug::KtDebuggerLayout) {}

void DebuggerFrontEnd::resetLayout() {}

vellum::core::Ref<kite::system::ui::KtSystemButton> DebuggerFrontEnd::addButton(
    kite::util::KtHorizontalAlign, const vellum::core::Ref<vellum::display::BitmapData>&,
    const vellum::core::Callable<void()>&, bool, bool) {
  // The result is null for every argument, so a caller has to test it before use.
  return nullptr;
}

vellum::core::Ref<vellum::core::Object> DebuggerFrontEnd::track(
    const vellum::core::Ref<vellum::core::Object>&, const std::string&) {
  return nullptr;
}

void DebuggerFrontEnd::addTrackerProfile(
    const vellum::core::Ref<kite::system::debug::watch::TrackerProfile>&) {}

void DebuggerFrontEnd::removeButton(const vellum::core::Ref<kite::system::ui::KtSystemButton>&,
                                    bool) {}

// Returns the value just stored, so the call can be used like an assignment inside a larger
// expression.
bool DebuggerFrontEnd::set_drawDebug(bool value) {
  return drawDebug = value;
}

bool DebuggerFrontEnd::set_visible(bool value) {
  return visible = value;
}

}  // namespace kite::system::frontEnds
