#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}
namespace kite::addons::ui {
class KtUI;
class KtUISprite;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class CreatureSprite;
class Effect;
class Item;
class StatusEffect;

// The battle HUD's row of status icons over a creature, their tooltip texts, and item icons:
// they read the hub's art heights and item index.
class StatusIcons {
 public:
  StatusIcons() = delete;

  // The tooltip body of a status: "$STATUS_DESC_<KIND>" (none for the kinds without one), then
  // the time line, with the amount and time tokens filled in.
  static std::string getStatusDescription(const StatusEffect& effect);
  // The eleven tokens of a status text and their values for the effect, in the same order.
  static const std::vector<std::string>& statusTokens();
  static std::vector<std::string> statusTokenValues(const StatusEffect& effect);
  // The calling menu's icons, one per status kind shown, each named after its kind.
  using StatusIconCache = std::shared_ptr<std::vector<vellum::core::Ref<Effect>>>;
  // The cached icon of the kind, else a new one asked of the screen ("ui_get:effect" with the
  // art's effect scale), named, cached and added to the layout; none when that fails.
  static vellum::core::Ref<Effect> getStatusEffectIcon(
      const vellum::core::Ref<kite::addons::ui::KtUI>& layout, const std::string& kind,
      const StatusIconCache& cache);
  // Keeps one icon per status of the creature in a row across the area, their tooltips
  // registered (an open one updated in place); icons of vanished kinds, or all of them without
  // a creature or a status, are taken out and destroyed. Returns the cache (a new one for none).
  static StatusIconCache updateStatus(const vellum::core::Ref<kite::addons::ui::KtUI>& layout,
                                      const vellum::core::Ref<kite::KtObject>& area,
                                      StatusIconCache cache,
                                      const vellum::core::Ref<CreatureSprite>& creature);
  // The item's icon `size` pixels high (-1: twice the art's item height at the game height),
  // big from twice that item height up; none without an item.
  static vellum::core::Ref<kite::addons::ui::KtUISprite> getItemIcon(
      const vellum::core::Ref<Item>& item, double size = -1);
};

}  // namespace com::corvanta::vexil
