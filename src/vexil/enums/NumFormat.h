#pragma once

namespace com::corvanta::vexil::enums {

// How a stat value becomes text; NumFormats converts them.
enum class NumFormat { Integer = 0, Decimal = 1, Percent = 2 };

}  // namespace com::corvanta::vexil::enums
