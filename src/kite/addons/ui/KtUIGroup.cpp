/*
 * Extends the sprite group with a size measured from its members. While `autoBounds` is on, add
 * and remove finish by calling calcBounds, which walks the members and stores the width and
 * height. The other loops tolerate a group that is not there yet.
 */
#include "kite/addons/ui/KtUIGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/math/KtRect.h"

namespace kite::addons::ui {

using Base = kite::group::KtTypedSpriteGroup<KtSprite>;

void KtUIGroup::init(double x, double y) {
  name = std::nullopt;
  broadcastToKtUI = true;
  autoBounds = true;
  Base::init(x, y);
}

KtUIGroup::Member KtUIGroup::add(const Member& sprite) {
  Member result = Base::add(sprite);
  // Each add measures all members again. For a large batch, switch `autoBounds` off and call
  // calcBounds once at the end.
  if (autoBounds) calcBounds();
  return result;
}

KtUIGroup::Member KtUIGroup::remove(const Member& sprite, bool splice) {
  Member result = Base::remove(sprite, splice);
  if (autoBounds) calcBounds();
  return result;
}

void KtUIGroup::destroy() {
  Base::destroy();
}

void KtUIGroup::setScrollFactor(double sx, double sy) {
  if (!group) return;
  auto members = group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    Member member = (*members)[i];
    // Only the members present now are changed; one added later keeps its own factor.
    if (member) member->scrollFactor->set(sx, sy);
  }
}

bool KtUIGroup::hasThis(const Member& sprite) {
  if (!group || !sprite) return false;
  auto members = group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    // Compares identity among direct members and does not look inside nested groups.
    if ((*members)[i] == sprite) return true;
  }
  return false;
}

void KtUIGroup::calcBounds(const vellum::core::Ref<kite::math::KtRect>& rect) {
  if (!group || !group->members || group->members->empty()) {
    // An empty group measures 0 by 0, and a `rect` passed in is left untouched.
    set_width(set_height(0));
    return;
  }
  // Starting from infinities lets the first member set all four edges, even at negative
  // coordinates.
  constexpr double inf = std::numeric_limits<double>::infinity();
  double left = inf, right = -inf, top = inf, bottom = -inf;
  const auto members = group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    const Member& member = (*members)[i];
    if (!member) continue;
    // Widgets count with their full size, other members only as the point x, y. A widget at x 10
    // that is 80 wide and a plain sprite at x 150 give a width of 140.
    if (auto* widget = dynamic_cast<IKtUIWidget*>(member.get())) {
      left = std::min(left, member->x);
      right = std::max(right, member->x + widget->get_width());
      top = std::min(top, member->y);
      bottom = std::max(bottom, member->y + widget->get_height());
    } else {
      left = std::min(left, member->x);
      right = std::max(right, member->x);
      top = std::min(top, member->y);
      bottom = std::max(bottom, member->y);
    }
  }
  set_width(right - left);
  set_height(bottom - top);
  if (rect) {
    rect->x = left;
    rect->y = top;
    rect->width = get_width();
    rect->height = get_height();
  }
}

void KtUIGroup::floorAll() {
  if (!group) return;
  auto members = group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    Member member = (*members)[i];
    // A layout may leave empty slots behind; they have nothing to move.
    if (!member) continue;
    // Rounds down, not towards zero: 2.7 becomes 2 and -0.5 becomes -1.
    member->set_x(std::floor(member->x));
    member->set_y(std::floor(member->y));
  }
}

double KtUIGroup::get_width() {
  return Base::get_width();
}
double KtUIGroup::set_width(double value) {
  return Base::set_width(value);
}
double KtUIGroup::get_height() {
  return Base::get_height();
}
double KtUIGroup::set_height(double value) {
  return Base::set_height(value);
}

}  // namespace kite::addons::ui
