#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One achievement of the definitions with the player's progress. Shared by reference: the
// checker, its evaluation queue, the banner and the options page hold the same record, and
// the banner and the page read its fields by name.
class AchievementData : public vellum::core::Object {
  VELLUM_CLASS(AchievementData)
 public:
  std::string id;
  // The stat that drives it (a key of the checker's stats).
  std::string stat;
  // Its range: it unlocks when the stat reaches max; a reset puts the progress back to min.
  double min = 0;
  double max = 1;
  double value = 0;
  // Locale keys.
  std::string title;
  std::string desc;
  // The group the options page lists it under.
  std::string diff;
  bool achieved = false;
  // Order key, ascending.
  int32_t sort = 0;
};

}  // namespace com::corvanta::vexil
