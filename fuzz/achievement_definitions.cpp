// The achievement definitions over arbitrary bytes, as the hub reads them: refused by their
// size before they are read (the asset read, tested with the hub), then the document, then the
// checker, which refuses definitions past its element cap or with an achievement without a
// range. Definitions it keeps must go through a pass, an event unlock of every id and a reset
// of each, and the user file they write must parse and merge back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/AchievementChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::AchievementChecker;
  const std::string body = fuzz::text(data, size);
  if (body.size() > AchievementChecker::MAX_DEFINITION_BYTES) return 0;
  AchievementChecker::resetDefinitions();
  fuzz::guarded([&] {
    auto document = vellum::xml::XmlElement::parse(body, "achievements.xml");
    auto checker = vellum::core::make<AchievementChecker>(document.firstElement());
    if (!AchievementChecker::hasDefinitions()) fuzz::broken("a checker without definitions");
    checker->updateStats();
    checker->updateAchievements();
    const auto records = checker->getAchievements_unsafe();
    for (size_t i = 1; i < records.size(); ++i)
      if (records[i]->sort < records[i - 1]->sort) fuzz::broken("the list is out of sort order");
    for (const auto& record : records) checker->unlockAchievement(record->id);
    const std::string written = checker->saveAchievementsToXMLStr();
    checker->synchAchievementsFromXML(vellum::xml::XmlElement::parse(written, "written.xml"));
    if (checker->saveAchievementsToXMLStr() != written)
      fuzz::broken("a merge of its own file changed");
    for (const auto& record : records) checker->clearAchievement(record->id, true, true);
    checker->destroy();
  });
  AchievementChecker::resetDefinitions();
  return 0;
}
