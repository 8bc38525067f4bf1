#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/battle/MapArtItem.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/MapMcguffin.h"
#include "vexil/battle/MapPadding.h"
#include "vexil/battle/MapTileLayer.h"
#include "vexil/battle/MapTweak.h"

namespace com::corvanta::vexil {

// What the battle map reader makes of a map's XML document.
class BattleMapData : public vellum::core::Object {
 public:
  template <typename T>
  using List = std::vector<vellum::core::Ref<T>>;

  // A start location that no wave of the battle's difficulty uses is a null entry.
  List<MapLoc> startLocs;
  List<MapLoc> endLocs;
  // Boss, then teleport, then ally locations.
  List<MapLoc> otherLocs;
  std::vector<std::string> absentCharacterClasses;
  // BattleCondition texts.
  std::vector<std::string> victoryConditions;
  std::vector<std::string> failureConditions;
  std::string music;
  // Sorted by layer, stably.
  List<MapTileLayer> tileLayers;
  List<MapArtItem> artLayers;
  List<MapTweak> tweaks;
  vellum::core::Ref<MapPadding> padding = vellum::core::make<MapPadding>();
  // None without a `mcguffin` element.
  vellum::core::Ref<MapMcguffin> mcguffin;
  // Only those of the battle's difficulty.
  List<MapArtItem> features;
};

}  // namespace com::corvanta::vexil
