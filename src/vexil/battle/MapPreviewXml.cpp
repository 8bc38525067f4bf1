// The map preview's readers of a battle map's XML: bosses, allies and the waves of one
// difficulty, read straight from the file without building the battle.
#include "vexil/battle/MapPreviewXml.h"

#include <algorithm>
#include <string>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::xml::XmlElement;

namespace {

// The battle's own reader refuses more than this many items of a kind; so do these.
constexpr size_t MAX_ITEMS = BattleFieldUtility::MAX_ITEMS;

std::string mapPath(const std::string& mapId) {
  return "assets/maps/" + mapId + ".xml";
}

std::vector<XmlElement> capped(const XmlElement& parent, const char* name,
                               const std::string& source) {
  std::vector<XmlElement> out = parent.elements(name);
  if (out.size() > MAX_ITEMS)
    throw Error(source + ": more than " + std::to_string(MAX_ITEMS) + " " + name + " elements");
  return out;
}

// The file's root, or an empty element without the file; the capped loader's errors (size,
// syntax, unsafe id) name the file.
XmlElement loadMap(const std::string& mapId) {
  try {
    return U::xml(mapId, "xml", true, "assets/maps/");
  } catch (const Error& e) {
    const std::string what = e.what();
    const std::string path = mapPath(mapId);
    if (what.find(path) != std::string::npos) throw;
    throw Error(path + ": " + what);
  }
}

}  // namespace

MapPreviewXml::AllyBoss MapPreviewXml::getAllyBossXML(const XmlElement& root,
                                                      const std::string& source) {
  AllyBoss result;
  if (!root.hasElement("tiles")) return result;
  const XmlElement tiles = root.element("tiles");
  result.bosses = capped(tiles, "boss", source);
  result.allies = capped(tiles, "ally", source);
  return result;
}

std::optional<MapPreviewXml::AllyBoss> MapPreviewXml::getAllyBossXML(const std::string& mapId) {
  const XmlElement root = loadMap(mapId);
  if (!root) return std::nullopt;
  return getAllyBossXML(root, mapPath(mapId));
}

MapPreviewXml::WaveList MapPreviewXml::bakeWaveXml(const XmlElement& root,
                                                   const std::string& difficulty,
                                                   const std::string& source) {
  const std::string wanted = enums::Difficulty::_new(difficulty);
  const bool any = wanted == enums::Difficulty::UNKNOWN;
  // The list the battle of that difficulty plays: the last that matches, casual and easy
  // standing in for each other as in the battle.
  XmlElement chosen;
  for (const XmlElement& list : root.elements("waves"))
    if (any || enums::Difficulty::battleMatch(
                   enums::Difficulty::_new(U::xml_str(list, "diff", true)), wanted))
      chosen = list;
  WaveList result;
  // No element for the difficulty: the preview shows no waves rather than failing.
  if (!chosen) return result;
  const bool infinite = U::xml_bool(chosen, "infinite");
  const double firstWait = U::xml_i(chosen, "first_wait");
  const bool plus = OmniData::OMNI && OmniData::OMNI->PLAY_PLUS;
  const std::vector<XmlElement> waves = capped(chosen, "wave", source);
  size_t n = 0;
  try {
    for (const XmlElement& e : waves) {
      ++n;
      std::string type = U::xml_str(e, "type", true);
      if (plus) type += "_plus";
      auto wave = make<EnemyWave>(
          type, U::xml_i(e, "count"), U::xml_i(e, "level"), U::xml_f(e, "rate"),
          Conventions::split(U::xml_str(e, "loc", true), ','), U::xml_i(e, "wait"), 1, 1, "",
          U::xml_str(e, "phase", true), std::string(enums::Difficulty::UNKNOWN));
      if (infinite) wave->isInfinite = true;
      result.push_back(wave);
    }
  } catch (const Error& e) {
    for (const auto& wave : result) wave->destroy();
    throw Error(source + ": wave " + std::to_string(n) + " of the \"" +
                U::xml_str(chosen, "diff", true) + "\" waves: " + e.what());
  }
  for (size_t k = 0; k < result.size(); ++k) {
    EnemyWave& wave = *result[k];
    if (k == 0) {
      wave.timeline_time = firstWait;
      wave.display_time = firstWait;
    } else {
      const EnemyWave& before = *result[k - 1];
      wave.timeline_time = before.timeline_time + before.wait + before.spawning_time;
      wave.display_time = before.display_time + before.wait;
    }
  }
  return result;
}

std::optional<MapPreviewXml::WaveList> MapPreviewXml::bakeWaveXml(const std::string& mapId,
                                                                  const std::string& difficulty) {
  const XmlElement root = loadMap(mapId);
  if (!root) return std::nullopt;
  return bakeWaveXml(root, difficulty, mapPath(mapId));
}

}  // namespace com::corvanta::vexil
