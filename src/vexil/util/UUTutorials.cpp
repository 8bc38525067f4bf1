/*
 * Turns tutorial XML into TutorialBucket objects through that class's own readers; a lone element
 * is wrapped in a list, so both list methods take the same route.
 */
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

vellum::core::Ref<TutorialBucket> UU::processTutBucketXML(const vellum::xml::XmlElement& e) {
  return TutorialBucket::fromMapXML(e);
}

std::vector<vellum::core::Ref<TutorialBucket>> UU::processTutorialXML(
    const vellum::xml::XmlElement& e) {
  return TutorialBucket::listFromXML({e}, true);
}

std::vector<vellum::core::Ref<TutorialBucket>> UU::processTutorialXMLList(
    const std::vector<vellum::xml::XmlElement>& list) {
  return TutorialBucket::listFromXML(list, true);
}

}  // namespace com::corvanta::vexil
