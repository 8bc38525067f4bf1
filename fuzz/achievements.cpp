// The user's achievements file over arbitrary bytes, as the hub reads it from the save folder
// (size cap, then the document) and merges it into a checker of fixed definitions. A document
// or a vellum::core::Error, nothing else; a merge only raises, so a second one changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/data/OmniData.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::AchievementChecker;
  using com::corvanta::vexil::OmniData;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const auto definitions = vellum::xml::XmlElement::parse(
      "<achievements><achievement id=\"first_blood\" range=\"0-1\"/>"
      "<achievement id=\"Collector\" range=\"0-50\" stat=\"items\"/><stat id=\"items\"/>"
      "</achievements>",
      "definitions.xml");
  AchievementChecker::resetDefinitions();
  auto checker = vellum::core::make<AchievementChecker>(definitions.firstElement());
  try {
    auto document = OmniData::readAchievements(text, "achievements.xml");
    checker->synchAchievementsFromXML(document);
    const std::string once = checker->saveAchievementsToXMLStr();
    checker->synchAchievementsFromXML(document.firstElement());
    if (checker->saveAchievementsToXMLStr() != once) fuzz::broken("a second merge changed");
  } catch (const vellum::core::Error&) {
  }
  AchievementChecker::resetDefinitions();
  return 0;
}
