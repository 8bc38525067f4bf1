#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

// One tutorial: the trigger that shows it and its lock state. The pages, actions, trigger
// parameters and conditions come with the tutorial engine; the data reader reads the trigger.
class TutorialBucket : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(TutorialBucket)

 public:
  static constexpr size_t MAX_VALUES = 64;

  void init(std::string trigger = std::string(), bool locked = false,
            std::string unlocks = std::string(), bool always_show = false);

  std::string id;
  std::string trigger;
  bool shownYet = false;
  bool locked = false;
  std::string unlocks;
  bool always_show = false;
  // Kind and value of each condition under which the bucket is retired unshown.
  std::vector<vellum::core::Ref<StructStringStringPair>> dont_show_conds;
  // The trigger's conditions, name and required value, from the element's "value" children.
  std::vector<vellum::core::Ref<StructStringStringPair>> t_values;

  // A bucket of its own with the same fields (the conditions shared: they are not changed).
  virtual vellum::core::Ref<TutorialBucket> copy();

  void destroy() override;

  // The bucket of one `tutorial` element of a data table: its trigger, lower-cased (empty when
  // missing), and its conditions (at most MAX_VALUES; a "value" needs a name).
  static vellum::core::Ref<TutorialBucket> fromXML(const vellum::xml::XmlElement& element);
};

}  // namespace com::corvanta::vexil
