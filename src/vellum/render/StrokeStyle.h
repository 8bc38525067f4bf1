#pragma once

namespace vellum::render {

enum class LineCap { NONE, ROUND, SQUARE };
enum class LineJoin { MITER, ROUND, BEVEL };
// How the thickness follows the drawing's transform: fully, not at all (device pixels),
// or only with its vertical or horizontal scale.
enum class LineScale { NORMAL, NONE, VERTICAL, HORIZONTAL };

// The shape of a stroke. Thickness 0 is a hairline one target pixel wide whatever the
// transform; thickness is clamped to 0..255 and the miter limit to 1..255, a multiple of
// the thickness by which a miter may reach past its corner before it is cut off.
struct StrokeStyle {
  double thickness = 1;
  LineCap caps = LineCap::ROUND;
  LineJoin joints = LineJoin::ROUND;
  double miterLimit = 3;
  LineScale scaleMode = LineScale::NORMAL;
};

}  // namespace vellum::render
