#pragma once

#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class TutorialBucket;

// The tutorials of the map index.
class TutorialXml {
 public:
  TutorialXml() = delete;

  // The strict reader of the tutorial form (TutorialBucket::fromMapXML): one `tutorial`
  // element; a missing required attribute or element is an error naming the element's file.
  static vellum::core::Ref<TutorialBucket> processTutBucketXML(const vellum::xml::XmlElement& e);
  // A bucket for each `tutorial` child of the element, in document order.
  static std::vector<vellum::core::Ref<TutorialBucket>> processTutorialXML(
      const vellum::xml::XmlElement& e);
  // The buckets of the `tutorial` children of each element: list order, then document order.
  static std::vector<vellum::core::Ref<TutorialBucket>> processTutorialXMLList(
      const std::vector<vellum::xml::XmlElement>& list);
};

}  // namespace com::corvanta::vexil
