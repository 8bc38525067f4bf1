#pragma once

namespace com::corvanta::vexil::enums {

// The two art styles; GraphicStyleData converts them from and to their texts.
enum class GraphicStyle { Original = 0, HD = 1, Unknown = 2 };

}  // namespace com::corvanta::vexil::enums
