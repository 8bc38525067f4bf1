#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class EnemyWave;

// A battle map's waves and bosses, read for the map preview without the battle.
class MapPreviewXml {
 public:
  MapPreviewXml() = delete;

  struct AllyBoss {
    std::vector<vellum::xml::XmlElement> bosses;
    std::vector<vellum::xml::XmlElement> allies;
  };
  using WaveList = std::vector<vellum::core::Ref<EnemyWave>>;
  // The "boss" and "ally" children of the map's first "tiles" element, in document order;
  // none without the file "assets/maps/<id>.xml".
  static std::optional<AllyBoss> getAllyBossXML(const std::string& mapId);
  static AllyBoss getAllyBossXML(const vellum::xml::XmlElement& root, const std::string& source);
  // The waves of the last "waves" element whose "diff" names the difficulty (any element for
  // "unknown"), with their start times on the timeline and on the wave display; empty when no
  // element matches; none without the file. In the second pass the types end in "_plus".
  static std::optional<WaveList> bakeWaveXml(const std::string& mapId,
                                             const std::string& difficulty);
  static WaveList bakeWaveXml(const vellum::xml::XmlElement& root, const std::string& difficulty,
                              const std::string& source);
};

}  // namespace com::corvanta::vexil
