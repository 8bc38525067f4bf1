// The achievements files over arbitrary bytes: the user's file as the hub reads it from the
// save folder (size cap, then the document), merged into a checker, and the same bytes as the
// definition document a checker keeps. A document or a vellum::core::Error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/data/OmniData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::AchievementChecker;
  using com::corvanta::vexil::OmniData;
  const std::string text(reinterpret_cast<const char*>(data), size);
  AchievementChecker::resetDefinitions();
  try {
    auto document = OmniData::readAchievements(text, "achievements.xml");
    auto checker = vellum::core::make<AchievementChecker>(document.firstElement());
    checker->synchAchievementsFromXML(document);
    for (const auto& entry : document.firstElement().elements()) (void)entry.name();
  } catch (const vellum::core::Error&) {
  }
  AchievementChecker::resetDefinitions();
  return 0;
}
