#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"
#include "vexil/data/OmniData.h"

namespace loom {
class AssetLibrary;
}

namespace com::corvanta::vexil {

class State_Init;

class OmniData;

class ModAssetLibrary;

// Checks a data set the way the game's start-up reads it: every start-up task of the game's
// own list (State_Init::dataTasks: the folder settings, the locale, the options, the data
// bake, the achievement definitions) over one asset library. The game's `datacheck` tool.
class DataCheck {
 public:
  DataCheck() = delete;

  // Prints "<field> <count>" for every list of the hub the start-up filled, then one line
  // "warning: ..." on `err` for each number the data holds as text that is not wholly a
  // number (U::onLenientNumber; the game reads those leniently); on the first error prints
  // its message to `err` and returns 1. Then one line on `err` for each name a table gives
  // that another lacks (ContentReferences), and 1 when there is one. The default library and
  // OmniData::OMNI are put back.
  static int run(const vellum::core::Ref<loom::AssetLibrary>& library, std::ostream& out,
                 std::ostream& err);
  // Over a plain library whose one root is `assetsFolder`.
  static int run(const std::string& assetsFolder, std::ostream& out, std::ostream& err);
  // What --map reads: the map's id, the battle's difficulty and the battlefield in squares.
  struct MapCheck {
    std::string id;
    std::string difficulty = "easy";
    int32_t width = 20;
    int32_t height = 12;
  };
  // After the start-up, reads "assets/maps/<id>.xml" and ".png" as the battlefield does at a
  // view of the battlefield's size and prints "layer K ASSET tiles N" per tile layer (N the
  // squares' tiles it draws), then "locations N", "tweaks N" and "features N"; on the first
  // error prints it to `err` and returns 1.
  static int runMap(const vellum::core::Ref<loom::AssetLibrary>& library, const MapCheck& map,
                    std::ostream& out, std::ostream& err);
  // Registers the library as the default one and runs the start-up task list over it, as the
  // game does, up to the task named `last` (all when none); the state that ran it (its hub
  // filled). Puts nothing back.
  static vellum::core::Ref<State_Init> startUp(
      const vellum::core::Ref<loom::AssetLibrary>& library, const std::string& last = std::string());
  // The lines of each name one table of the data set the library gives names and another lacks
  // (ContentReferences), read up to the data bake; the start-up's error is thrown. The default
  // library, the hub and the layouts' tongue are put back either way.
  static std::vector<std::string> missingNames(const vellum::core::Ref<loom::AssetLibrary>& library);
  // The mod's data documents that lack a name the game's other files give or stop the start-up:
  // where the data set the mod gives has such a gap or stops, each of the mod's documents is
  // checked with the game's own files in the others' place, and one that leaves a gap there or
  // stops it is given with the line telling it (the mod's file, then the first gap or the
  // error). Where a gap stays with none alone, every one of the mod's documents is given (a
  // start-up that stops with none alone tells its own error). Empty when the mod's data set
  // gives every name.
  static std::vector<std::pair<std::string, std::string>> modDataLackingNames(
      const vellum::core::Ref<ModAssetLibrary>& mod);
  // A start-up task runs again while it reports it is not done, up to this many times.
  static constexpr int MAX_TASK_RUNS = 1000;
  // The hub's lists that are set, by field name, in declaration order.
  static std::vector<std::pair<std::string, size_t>> listCounts(const OmniData& hub);
};

}  // namespace com::corvanta::vexil
