/*
 * Supplies the answers used while no hub is installed: null, empty text or false.
 */
#include "vexil/util/HubFacts.h"

namespace com::corvanta::vexil {

namespace {

LexiconEx* noLocale() {
  return nullptr;
}
std::string noOs() {
  return std::string();
}
bool noCutsceneModeHD() {
  return false;
}
std::string noPath(const std::string&) {
  return std::string();
}
const std::string* noProgression() {
  return nullptr;
}

}  // namespace

// constinit sets these pointers before any dynamic initialisation, so code run by another file's
// static constructors already finds a function to call.
constinit HubFacts::Locale HubFacts::locale = noLocale;
constinit HubFacts::Os HubFacts::currentOs = noOs;
constinit HubFacts::Flag HubFacts::cutsceneModeHD = noCutsceneModeHD;
constinit HubFacts::Path HubFacts::configuredPath = noPath;
constinit HubFacts::Progression HubFacts::gameProgressionText = noProgression;

}  // namespace com::corvanta::vexil
