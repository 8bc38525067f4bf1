// The strict tutorial reader of the map index over any text: the root's `tutorial` children,
// and those of each of its children as one list, in both passes. It must end with buckets or
// a vellum::core::Error that names the file first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/tutorials/TutorialXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  static const std::string FILE_NAME = "assets/maps/index.xml";
  auto hub = vellum::core::make<OmniData>();
  const auto oldHub = OmniData::OMNI;
  OmniData::OMNI = hub;
  const std::string text = fuzz::text(data, size);
  for (bool plus : {false, true}) {
    hub->PLAY_PLUS = plus;
    vellum::xml::XmlElement root;
    try {
      root = vellum::xml::XmlElement::parse(text, FILE_NAME).firstElement();
    } catch (const vellum::core::Error&) {
      break;
    }
    if (!root) break;
    try {
      for (const auto& b : TutorialXml::processTutorialXML(root))
        if (b->list_tuts.size() > TutorialBucket::MAX_PAGES) fuzz::broken("more pages than the cap");
      const auto list = TutorialXml::processTutorialXMLList(root.elements());
      if (list.size() > TutorialBucket::MAX_TUTORIALS) fuzz::broken("more tutorials than the cap");
      if (root.name() == "tutorial") (void)TutorialXml::processTutBucketXML(root);
    } catch (const vellum::core::Error& e) {
      if (e.message().rfind(FILE_NAME + ": ", 0) != 0) fuzz::broken("an error that names no file");
    }
  }
  TutorialEntry::resetStatics();
  OmniData::OMNI = oldHub;
  return 0;
}
