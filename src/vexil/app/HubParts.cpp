// Fills OmniData::PARTS: the hub's layout, crash reporter, achievements and factories stand on
// higher floors than the hub, which makes and cleans them through these hooks.

#include <memory>
#include <string>

#include "kite/addons/ui/U.h"
#include "vellum/core/Object.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/util/GameInfo.h"

namespace com::corvanta::vexil {

namespace {

using vellum::core::make;

void makeCrashReporter(OmniData& hub) {
  // A game number of 2 gives the prefix "EV2_", from which generateId builds the report's id.
  std::string prefix = "EV" + std::to_string(GameInfo::GAME_NUMBER) + "_";
  // The hub holds the reporter and the reporter holds this callback, so a strong reference here
  // would close a cycle that keeps both alive.
  std::weak_ptr<OmniData> weak = hub.self<OmniData>();
  hub.crashReporter =
      make<CrashReporterVEXIL>(CrashReporterVEXIL::generateId(prefix), "", true,
                               CrashReporterVEXIL::PostCrash([weak](CrashReporterVEXIL& reporter) {
                                 auto owner = weak.lock();
                                 // A crash handled after the hub is gone simply goes without the
                                 // replay.
                                 if (!owner) return;
                                 auto text = owner->crashReplay();
                                 if (text) reporter.session.files["replay.fgr"] = *text;
                               }),
                               CrashReporterVEXIL::CustomData());
}

void makeAchievements(OmniData& hub) {
  vellum::xml::XmlElement doc;
  // The definitions are read only while the checker reports having none; otherwise the new checker
  // gets an empty element.
  if (!AchievementChecker::hasDefinitions())
    doc = kite::addons::ui::U::xml(AchievementChecker::DATA_ID, "xml", true, "assets/xml/",
                                   AchievementChecker::MAX_DEFINITION_BYTES);
  hub.achievementChecker = make<AchievementChecker>(doc);
}

// Builds one part per call and overwrites that field of the hub, so repeating a step replaces the
// earlier part.
void makePart(OmniData& hub, OmniData::Step step) {
  switch (step) {
    case OmniData::Step::BattleLayout:
      hub.battleLayout = make<BattleLayout>();
      return;
    case OmniData::Step::CrashReporter:
      makeCrashReporter(hub);
      return;
    case OmniData::Step::Achievements:
      makeAchievements(hub);
      return;
  }
}

void cleanFactories(OmniData& hub) {
  if (!hub.factory_defender) return;
  hub.factory_defender->clean();
  if (hub.factory_effect) hub.factory_effect->clean();
  if (hub.factory_enemy) hub.factory_enemy->clean();
}

// The Achievements step must have run first, as the checker is used without a test. The crash
// reporter is optional: when present, it carries the raw text so that a report shows what was
// merged.
void mergeAchievements(OmniData& hub, const vellum::xml::XmlElement& doc, const std::string& text) {
  hub.achievementChecker->synchAchievementsFromXML(doc);
  if (hub.crashReporter) hub.crashReporter->session.files["achievements.xml"] = text;
}

// The flag exists for its initialiser: the comma expression assigns the hooks during static
// initialisation, then yields true. The hub can use PARTS only after that.
const bool partsInstalled =
    (OmniData::PARTS = OmniData::Parts{&makePart, &cleanFactories, &mergeAchievements}, true);

}  // namespace

}  // namespace com::corvanta::vexil
