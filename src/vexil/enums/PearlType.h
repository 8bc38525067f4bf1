#pragma once

namespace com::corvanta::vexil::enums {

// The kind of a site on the world map; PearlTypes converts it.
enum class PearlType { Battle = 0, Place = 1, SideQuest = 2 };

}  // namespace com::corvanta::vexil::enums
