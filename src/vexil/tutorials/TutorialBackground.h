#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kite/addons/ui/KtUIGroup.h"
#include "vellum/geom/Rectangle.h"

namespace com::corvanta::vexil {

// The dimming overlay behind a tutorial: one colour over a rectangle (the group stays at
// (0, 0), so rectangles are screen pixels). Punching a hole turns a flat leaf into up to four
// flat pieces around the hole and one soft piece over it whose colour fades out towards its
// middle; later holes go to the piece that wholly holds them. A soft piece is never
// subdivided: a hole inside a hole changes nothing.
class TutorialBackground : public kite::addons::ui::KtUIGroup {
 public:
  // A rectangle of width (height) 0 spans the screen's width (height); none is the screen.
  void init(uint32_t color = 0xff000000,
            const std::optional<vellum::geom::Rectangle>& rect = std::nullopt, bool soft = false);

  // The flat fill: the shared 1 x 1 graphic of the colour, stretched; none for a soft leaf
  // and an inner node.
  vellum::core::Ref<kite::KtSprite> sprite;
  vellum::geom::Rectangle rect;
  uint32_t myColor = 0xff000000;
  bool soft = false;
  // The pieces in order top, bottom, left, right, hole; empty while a leaf.
  std::vector<vellum::core::Ref<TutorialBackground>> children;

  bool hasHole() const { return !children.empty(); }
  bool containsRect(const vellum::geom::Rectangle& r) const { return rect.containsRect(r); }
  virtual void punchHole(vellum::geom::Rectangle r);
  virtual void subdivide(vellum::geom::Rectangle r);
  void destroy() override;
};

}  // namespace com::corvanta::vexil
