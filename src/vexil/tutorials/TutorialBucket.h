#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

// One tutorial: the trigger that shows it and the trigger's parameters, its pages, the actions
// run with it, the conditions that retire it unshown and its lock state. Buckets are written
// as `tutorial` elements and read by two readers of the one form: the lenient data reader
// (`fromXML`: lower-cased names, a default for everything missing) and the strict map reader
// (`fromMapXML`, behind `TutorialXml::processTutBucketXML`: required attributes, values as
// written). Both name the element's file in their errors and refuse more than the caps below before
// building anything.
class TutorialBucket : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(TutorialBucket)

 public:
  using Pairs = std::vector<vellum::core::Ref<StructStringStringPair>>;
  using Pages = std::vector<vellum::core::Ref<TutorialEntry>>;
  using Actions = std::vector<vellum::core::Ref<TutorialAction>>;
  using Buckets = std::vector<vellum::core::Ref<TutorialBucket>>;

  // Per list of buckets, and per bucket: pages, actions, and parameters or conditions each.
  static constexpr size_t MAX_TUTORIALS = 1024;
  static constexpr size_t MAX_PAGES = 128;
  static constexpr size_t MAX_ACTIONS = 64;
  static constexpr size_t MAX_VALUES = 64;

  void init(std::string trigger = std::string(), Pairs t_values = {}, Pages list_tuts = {},
            Pairs dont_show_conds = {}, bool locked = false, std::string unlocks = std::string(),
            Actions list_actions = {}, bool always_show = false);

  std::string id;
  Pages list_tuts;
  std::string trigger;
  // The trigger's parameters: `a` the type, `b` the value.
  Pairs t_values;
  Actions list_actions;
  bool shownYet = false;
  // The player closed its pages before, in this pass: they are not shown again, but its rule
  // actions still run when it triggers.
  bool pagesSeen = false;
  // The conditions that retire the bucket unshown: `a` the condition, `b` its value.
  Pairs dont_show_conds;
  bool locked = false;
  // The id of the bucket that showing this one unlocks; empty for none.
  std::string unlocks;
  bool always_show = false;

  void destroy() override;
  // False: the engine tests the conditions.
  virtual bool checkDontShows();
  // Unshown, with its own lists: the same pages, parameters and conditions, new actions.
  virtual vellum::core::Ref<TutorialBucket> copy();
  // "TutorialBucket{<id>:<trigger> tuts=[<page>,...]}"
  std::string toString() override;

  // The data reader: one `tutorial` element.
  static vellum::core::Ref<TutorialBucket> fromXML(const vellum::xml::XmlElement& element);
  // The map reader: one `tutorial` element; the first missing attribute or element is the
  // error "<file>: <element> is missing attribute|element <name>".
  static vellum::core::Ref<TutorialBucket> fromMapXML(const vellum::xml::XmlElement& element);
  // The buckets of the `tutorial` children of each element, element by element, through the
  // data reader or the map reader.
  static Buckets listFromXML(const std::vector<vellum::xml::XmlElement>& elements, bool strict);

  // The plus filter of an action or page: whether it is read in this pass of the campaign.
  static bool passesPlus(bool plusMode, const std::string& plus, bool speech);
};

}  // namespace com::corvanta::vexil
