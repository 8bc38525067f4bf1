/*
 * Keeps the global plugins in one list and runs them from it, skipping those whose flags switch
 * them off. init empties the list and registers the two managers, which are also stored in static
 * members for other code to reach. Additions are refused by class name, while lookup and removal
 * by type also match subclasses.
 */
#include "kite/system/frontEnds/PluginFrontEnd.h"

#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "vellum/core/Reflect.h"

namespace kite::system::frontEnds {

using vellum::core::make;
using vellum::core::Ref;

void PluginFrontEnd::init() {
  list.clear();
  // add returns its argument even when it refuses it. Clearing the list first matters for that
  // reason: with an old manager still listed, the static would point at a new one that this list
  // never updates.
  kite::util::KtTimer::manager = add(make<kite::util::KtTimerManager>());
  kite::tweens::KtTween::manager = add(make<kite::tweens::KtTweenManager>());
}

void PluginFrontEnd::addPlugin(const Ref<KtBasic>& plugin) {
  if (!plugin) return;
  for (const auto& entry : list)
    if (kite::util::KtStringUtil::sameClassName(plugin.get(), entry.get())) return;
  list.push_back(plugin);
}

Ref<KtBasic> PluginFrontEnd::get(const vellum::core::ClassInfo& cls) const {
  for (const auto& entry : list)
    if (vellum::core::Reflect::is(entry.get(), cls)) return entry;
  return nullptr;
}

void PluginFrontEnd::removePlugin(const KtBasic* plugin) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].get() == plugin) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

bool PluginFrontEnd::removeType(const vellum::core::ClassInfo& cls) {
  bool removed = false;
  // Going from the end keeps the unvisited indexes valid after an erase: taking out entry 2 of 4
  // shifts just entry 3, which was already checked.
  for (size_t i = list.size(); i-- > 0;) {
    if (vellum::core::Reflect::is(list[i].get(), cls)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

// The length is read afresh before each plugin, so one appended during the walk is reached
// in the same walk; each plugin is held for its call in case it takes itself out.
void PluginFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<KtBasic> plugin = list[i];
    if (plugin->exists && plugin->active) plugin->update(elapsed);
  }
}

void PluginFrontEnd::draw() {
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<KtBasic> plugin = list[i];
    if (plugin->exists && plugin->visible) plugin->draw();
  }
}

}  // namespace kite::system::frontEnds
