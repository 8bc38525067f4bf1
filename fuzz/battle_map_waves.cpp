// The map preview's readers over any map text: the bosses and allies, and the waves of each
// difficulty in both passes. They must end in their lists or a vellum::core::Error, and never
// hand back more items of a kind than the battle's reader takes. The hub has no enemy types,
// so a wave is refused as soon as it is built; the caps are checked before that.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/MapPreviewXml.h"
#include "vexil/data/OmniData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  static const bool hubMade = [] {
    OmniData::OMNI = vellum::core::make<OmniData>();
    return true;
  }();
  (void)hubMade;
  const std::string source = "assets/maps/fuzz.xml";
  fuzz::guarded([&] {
    auto root = vellum::xml::XmlElement::parse(fuzz::text(data, size), source).firstElement();
    const auto found = MapPreviewXml::getAllyBossXML(root, source);
    if (found.bosses.size() > BattleFieldUtility::MAX_ITEMS ||
        found.allies.size() > BattleFieldUtility::MAX_ITEMS)
      fuzz::broken("more bosses or allies than the cap");
  });
  for (const bool plus : {false, true}) {
    OmniData::OMNI->PLAY_PLUS = plus;
    for (const char* difficulty : {"casual", "easy", "medium", "hard", "unknown"})
      fuzz::guarded([&] {
        auto root = vellum::xml::XmlElement::parse(fuzz::text(data, size), source).firstElement();
        const auto waves = MapPreviewXml::bakeWaveXml(root, difficulty, source);
        if (waves.size() > BattleFieldUtility::MAX_ITEMS) fuzz::broken("more waves than the cap");
        for (const auto& wave : waves) wave->destroy();
      });
  }
  OmniData::OMNI->PLAY_PLUS = false;
  return 0;
}
