// Installs the hub's answers to HubFacts; each reads the hub in force at the call, so a test
// that swaps the hub gets the new one's.
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/HubFacts.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {

namespace {

LexiconEx* hubLocale() {
  return OmniData::OMNI ? OmniData::OMNI->LOCALE_DATA.get() : nullptr;
}
std::string hubOs() {
  return OmniData::OMNI ? OmniData::OMNI->current_os : std::string();
}
bool hubCutsceneModeHD() {
  return OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
}
std::string hubPath(const std::string& key) {
  const auto& hub = OmniData::OMNI;
  if (!hub || !hub->paths) return std::string();
  return hub->paths->getString(key);
}
const std::string* hubProgression() {
  const auto& hub = OmniData::OMNI;
  return hub && hub->xml_game_progression_str ? &*hub->xml_game_progression_str : nullptr;
}

const bool hubFactsInstalled = [] {
  HubFacts::locale = hubLocale;
  HubFacts::currentOs = hubOs;
  HubFacts::cutsceneModeHD = hubCutsceneModeHD;
  HubFacts::configuredPath = hubPath;
  HubFacts::gameProgressionText = hubProgression;
  return true;
}();

}  // namespace

}  // namespace com::corvanta::vexil
