#pragma once

namespace com::corvanta::vexil::enums {

// The result reached at a map site for one difficulty; its code is its index.
enum class PearlStatus { None = 0, Passed = 1, Perfect = 2 };

}  // namespace com::corvanta::vexil::enums
