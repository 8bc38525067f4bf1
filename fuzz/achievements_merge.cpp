// The save's achievements merge over arbitrary bytes: the stored file merged into a checker
// of fixed definitions, then written again, which must parse and merge back to the same text.
// A vellum::core::Error for a file that cannot be read; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const auto definitions = vellum::xml::XmlElement::parse(
      "<achievements><achievement id=\"first\" range=\"0-3\"/>"
      "<achievement id=\"b&amp;c\" range=\"0-1\"/><stat id=\"k\"/></achievements>",
      "definitions.xml");
  AchievementChecker::resetDefinitions();
  static auto hub = vellum::core::make<OmniData>();
  hub->achievementChecker = vellum::core::make<AchievementChecker>(definitions.firstElement());
  OmniData::OMNI = hub;
  try {
    Main::mergeStoredAchievements(text, "achievements.xml");
  } catch (const vellum::core::Error&) {
  }
  const std::string written = hub->achievementChecker->saveAchievementsToXMLStr();
  Main::mergeStoredAchievements(written, "written.xml");
  if (hub->achievementChecker->saveAchievementsToXMLStr() != written) __builtin_trap();
  OmniData::OMNI = nullptr;
  AchievementChecker::resetDefinitions();
  return 0;
}
