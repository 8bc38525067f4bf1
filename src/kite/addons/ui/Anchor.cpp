/*
 * Positions one object against another by arithmetic on each axis separately: take a point on the
 * destination, step back by the part of the thing that has to touch it, then add the offset.
 * Mirroring works on the same three values per axis, so a flipped anchor goes through the same
 * placement code.
 */
#include "kite/addons/ui/Anchor.h"

#include "kite/KtObject.h"

namespace kite::addons::ui {

using vellum::core::make;
using vellum::core::Ref;

const std::string Anchor::LEFT = "left";
const std::string Anchor::RIGHT = "right";
const std::string Anchor::TOP = "top";
const std::string Anchor::BOTTOM = "bottom";
const std::string Anchor::CENTER = "center";
const std::string Anchor::UNKNOWN = "unknown";

void Anchor::init(double xOffset, double yOffset, const std::string& xSide,
                  const std::string& ySide, const std::string& xFlush, const std::string& yFlush) {
  x = make<AnchorPoint>(xOffset, xSide, xFlush);
  y = make<AnchorPoint>(yOffset, ySide, yFlush);
}

void Anchor::destroy() {
  x = nullptr;
  y = nullptr;
}

// Example on x: a destination at 100 with width 200 and a thing 50 wide. Side "right", flush
// "left" and offset 10 give 300 + 10 = 310, just outside the right edge; flush "right" instead
// gives 300 - 50 + 10 = 260.
void Anchor::anchorThing(const Ref<kite::KtObject>& thing, const Ref<kite::KtObject>& destination) {
  double targetX = destination->x;
  if (x->side == RIGHT)
    targetX += destination->get_width();
  else if (x->side == CENTER)
    targetX += destination->get_width() * 0.5;
  double targetY = destination->y;
  if (y->side == BOTTOM)
    targetY += destination->get_height();
  else if (y->side == CENTER)
    targetY += destination->get_height() * 0.5;

  if (x->flush == RIGHT)
    targetX -= thing->get_width();
  else if (x->flush == CENTER)
    targetX -= thing->get_width() / 2;
  if (y->flush == BOTTOM)
    targetY -= thing->get_height();
  else if (y->flush == CENTER)
    targetY -= thing->get_height() / 2;

  thing->set_x(targetX + x->offset);
  thing->set_y(targetY + y->offset);
}

// Offset, side and flush must all flip together to give a true mirror. Offset 10, side "right",
// flush "left" becomes -10, "left", "right"; for the example in anchorThing that gives 100 - 50 -
// 10 = 40, again a gap of 10.
Ref<Anchor> Anchor::getFlipped(bool flipX, bool flipY, const Ref<Anchor>& into) {
  const double xOffset = flipX ? -x->offset : x->offset;
  const double yOffset = flipY ? -y->offset : y->offset;
  const std::string xSide = flipX ? flipAnchorSide(x->side) : x->side;
  const std::string xFlush = flipX ? flipAnchorSide(x->flush) : x->flush;
  const std::string ySide = flipY ? flipAnchorSide(y->side) : y->side;
  const std::string yFlush = flipY ? flipAnchorSide(y->flush) : y->flush;
  if (!into) return make<Anchor>(xOffset, yOffset, xSide, ySide, xFlush, yFlush);
  // The target needs both of its axis points, so it must not be an anchor that has been destroyed.
  into->x->offset = xOffset;
  into->x->side = xSide;
  into->x->flush = xFlush;
  into->y->offset = yOffset;
  into->y->side = ySide;
  into->y->flush = yFlush;
  return into;
}

Ref<Anchor> Anchor::clone() {
  return make<Anchor>(x->offset, y->offset, x->side, y->side, x->flush, y->flush);
}

std::string Anchor::flipAnchorSide(const std::string& side) {
  if (side == LEFT) return RIGHT;
  if (side == RIGHT) return LEFT;
  if (side == TOP) return BOTTOM;
  if (side == BOTTOM) return TOP;
  // "center", "unknown" and other words have no opposite and come back unchanged.
  return side;
}

}  // namespace kite::addons::ui
