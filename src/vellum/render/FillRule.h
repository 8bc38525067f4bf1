#pragma once

namespace vellum::render {

// Which points a path encloses: any non-zero winding number, or an odd one.
enum class FillRule { NON_ZERO, EVEN_ODD };

}  // namespace vellum::render
