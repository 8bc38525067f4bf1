#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"

namespace com::corvanta::vexil::testing {

// Whether the layout draws the thing: it and every group above it shown, and no plain picture
// (a panel, a backdrop, at least twice its size) drawn after it over the whole of it; none when
// the layout does not hold it.
inline std::optional<bool> drawnOnTopOf(kite::addons::ui::KtUI& ui, kite::KtObject& thing) {
  std::vector<std::pair<kite::KtSprite*, bool>> drawn;
  auto walk = [&](auto& self, kite::addons::ui::KtUIGroup& group, bool above) -> void {
    if (!group.group) return;
    for (const auto& m : *group.group->members) {
      if (!m) continue;
      const bool on = above && m->visible && m->exists;
      drawn.emplace_back(m.get(), on);
      if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get())) self(self, *inner, on);
    }
  };
  walk(walk, ui, ui.visible);
  auto at = std::find_if(drawn.begin(), drawn.end(),
                         [&](const auto& d) { return d.first == &thing; });
  if (at == drawn.end()) return std::nullopt;
  if (!at->second) return false;
  for (auto it = at + 1; it != drawn.end(); ++it) {
    kite::KtSprite& c = *it->first;
    if (!it->second || !dynamic_cast<kite::addons::ui::KtUISprite*>(&c) ||
        dynamic_cast<kite::addons::ui::ICursorPointable*>(&c) || c.alpha < 0.5)
      continue;
    // A selection frame drawn over a card is no panel: a panel is far larger than the thing.
    if (c.get_width() * c.get_height() < 2 * thing.get_width() * thing.get_height()) continue;
    if (c.x <= thing.x && c.y <= thing.y && c.x + c.get_width() >= thing.x + thing.get_width() &&
        c.y + c.get_height() >= thing.y + thing.get_height())
      return false;
  }
  return true;
}

// The names of the widgets the hand lists more than once, over all its lists ("" when each
// stands once): each such took two Tabs.
inline std::string listedTwice(const kite::addons::ui::KtUICursor& hand) {
  std::set<const void*> seen;
  std::string out;
  for (const auto& list : hand._lists)
    for (const auto& w : *list.widgets)
      if (!seen.insert(w.get()).second) out += w->get_name().value_or("?") + " ";
  return out;
}

}  // namespace com::corvanta::vexil::testing
