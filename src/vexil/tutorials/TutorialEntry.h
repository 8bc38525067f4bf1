#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One page of a tutorial. Its class-wide placeholder tables put hero names into page texts;
// the pages themselves come with the tutorial engine.
class TutorialEntry : public vellum::core::Object {
  VELLUM_CLASS(TutorialEntry)
 public:
  // The placeholders and, at the same index, their replacements.
  static std::vector<std::string> flags;
  static std::vector<std::string> things;
  // The tables hold a complete build.
  static bool _arrays_exist;

  // Rebuilds the tables from the party of the hub; without force only until a build has
  // completed. Without a party the fixed placeholders stay with no replacements.
  static void makeArrays(bool force = false);
  // Back to the unbuilt tables of start-up.
  static void resetStatics();
};

}  // namespace com::corvanta::vexil
