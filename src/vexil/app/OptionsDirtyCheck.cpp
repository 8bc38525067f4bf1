/*
 * Snapshots the save path, window size and full-screen flag on reset, then tells for each whether
 * the value now in force differs. The checks read the settings afresh and leave the snapshot
 * alone, so a lasting difference is reported until the next reset.
 */
#include "vexil/app/OptionsDirtyCheck.h"

#include "kite/math/KtPoint.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr const char* SAVE = "save";
constexpr const char* SCREEN_SIZE = "video.screen.size";
constexpr const char* FULLSCREEN = "video.fullscreen";

Ref<OptionsData> options() {
  return OmniData::OMNI ? OmniData::OMNI->options : nullptr;
}
Ref<OptionsData> paths() {
  return OmniData::OMNI ? OmniData::OMNI->paths : nullptr;
}

// No tree or a null entry gives nullopt, which compares unequal to a stored empty string.
std::optional<std::string> savePath() {
  Ref<OptionsData> tree = paths();
  if (!tree || tree->get(SAVE).isNull()) return std::nullopt;
  return tree->getString(SAVE);
}

Ref<KtPoint> screenSize() {
  Ref<OptionsData> tree = options();
  return tree ? tree->getPoint(SCREEN_SIZE) : nullptr;
}

bool fullscreen() {
  Ref<OptionsData> tree = options();
  return tree && tree->getBool(FULLSCREEN);
}

}  // namespace

void OptionsDirtyCheck::init() { reset(); }

void OptionsDirtyCheck::reset() {
  oldSavePath = savePath();
  Ref<KtPoint> size = screenSize();
  // Copies the numbers, so changing the tree's point in place cannot alter the snapshot too.
  oldScreenSize = size ? make<KtPoint>(size->x, size->y) : nullptr;
  oldFullscreen = fullscreen();
}

bool OptionsDirtyCheck::dirtySavePath() { return savePath() != oldSavePath; }

bool OptionsDirtyCheck::dirtyScreenSize() {
  Ref<KtPoint> now = screenSize();
  // With a size missing, only one-sided absence counts as a change: null against 800x600 is dirty,
  // null against null is not.
  if (!now || !oldScreenSize) return !now != !oldScreenSize;
  // Written as "not equal" so that a NaN coordinate counts as a change.
  return !(now->x == oldScreenSize->x) || !(now->y == oldScreenSize->y);
}

bool OptionsDirtyCheck::dirtyFullscreen() { return fullscreen() != oldFullscreen; }

}  // namespace com::corvanta::vexil
