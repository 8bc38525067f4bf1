#pragma once

#include <cstdint>

namespace vellum::render {

// Which triangles a triangle batch leaves out, by their winding on the target (y down):
// a positive triangle runs clockwise on screen. The values are the platform's.
enum class TriangleCulling : int32_t { NEGATIVE = 0, NONE = 1, POSITIVE = 2 };

}  // namespace vellum::render
