#pragma once

namespace vellum::text {

// The measures of one laid-out line, in pixels.
struct TextLineMetrics {
  double x = 0;
  double width = 0;
  double height = 0;
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

}  // namespace vellum::text
