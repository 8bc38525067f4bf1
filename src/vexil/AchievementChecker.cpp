/*
 * Keeps one set of achievement definitions for the whole program, filled by the first init() that
 * brings any, along with a count of synchronised documents.
 */
#include "vexil/AchievementChecker.h"

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::xml::XmlElement;

namespace {

XmlElement& shared() {
  static XmlElement doc;
  return doc;
}

}  // namespace

void AchievementChecker::init(const XmlElement& definitions_) {
  // The first definitions stay: later ones are ignored until resetDefinitions() clears them.
  if (!shared() && definitions_) shared() = definitions_;
  if (!shared()) throw vellum::core::Error(std::string(DATA_FILE) + ": achievement data not found");
  resetAchievements();
}

bool AchievementChecker::hasDefinitions() {
  return static_cast<bool>(shared());
}

// The reference follows the shared view, so it turns empty after resetDefinitions(); a copied view
// keeps its document.
const XmlElement& AchievementChecker::definitions() {
  return shared();
}

void AchievementChecker::resetDefinitions() {
  shared() = XmlElement();
}

void AchievementChecker::synchAchievementsFromXML(const XmlElement& document, bool) {
  if (document) ++synchCount;
}

void AchievementChecker::resetAchievements() {
  synchCount = 0;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementChecker,
                    "com.corvanta.vexil.AchievementChecker", vellum::core::Object) {}
