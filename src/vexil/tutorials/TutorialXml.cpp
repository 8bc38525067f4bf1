/*
 * Hands tutorial elements to TutorialBucket: the strict single reader for one bucket, and one
 * shared list reader for both list forms.
 */
#include "vexil/tutorials/TutorialXml.h"

#include "vexil/tutorials/TutorialBucket.h"

namespace com::corvanta::vexil {

vellum::core::Ref<TutorialBucket> TutorialXml::processTutBucketXML(
    const vellum::xml::XmlElement& e) {
  return TutorialBucket::fromMapXML(e);
}

std::vector<vellum::core::Ref<TutorialBucket>> TutorialXml::processTutorialXML(
    const vellum::xml::XmlElement& e) {
  // Wrapped as a one-entry list, the element takes the same path, with the same flag, as
  // processTutorialXMLList.
  return TutorialBucket::listFromXML({e}, true);
}

std::vector<vellum::core::Ref<TutorialBucket>> TutorialXml::processTutorialXMLList(
    const std::vector<vellum::xml::XmlElement>& list) {
  return TutorialBucket::listFromXML(list, true);
}

}  // namespace com::corvanta::vexil
