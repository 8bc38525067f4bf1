#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/DontShowRule.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

class TutorialBucket;

// The record of one town: what its shop sells and upgrades, whom it recruits, its scenes,
// tutorials and secret. Plain data; the world map's node reader fills it. A new record has
// empty `background` and `secretData` and null lists and maps; the reader gives it all of them.
class TownEntry : public vellum::core::Object {
  VELLUM_CLASS(TownEntry)
 public:
  using Pairs = std::shared_ptr<std::vector<vellum::core::Ref<StructStringStringPair>>>;
  // Item-class name (lower case) to the shop's entries of that class, in file order.
  using PairMap = std::shared_ptr<std::map<std::string, Pairs>>;

  // The record of the town on screen; the town screen's `create` sets it from the hub's towns
  // and nothing but the reset clears it, so it keeps the last town shown.
  static inline vellum::core::Ref<TownEntry> current;

  // Leaves the defaults; every way of making one (also by class name, whatever the
  // arguments) ends here.
  void init() {}
  // Both maps and all lists made anew, empty.
  void makeLists();

  // Each pair: a = item type, b = levels on sale joined by ",".
  PairMap list_items;
  // Each pair: a = item type of the upgrade, b = the upgraded levels joined by ",", position by
  // position with the stock entry of the same index.
  PairMap list_upgrades;
  std::shared_ptr<std::vector<std::string>> list_classes;
  std::shared_ptr<std::vector<std::string>> list_cutscenes;
  std::shared_ptr<std::vector<vellum::core::Ref<DontShowRule>>> list_dont_shows;
  std::shared_ptr<std::vector<vellum::core::Ref<TutorialBucket>>> list_tuts;
  // The town's own element of the index; kept, read by nothing.
  vellum::xml::XmlElement raw_xml;
  std::string name;
  std::string id;
  std::string background;
  std::string secretData;

  // The entries of an item class; none when the town has no key for it.
  Pairs itemsOf(const std::string& itemClass) const;
  Pairs upgradesOf(const std::string& itemClass) const;
  // Appends a pair under the class, making the map and the key on first use.
  static void addTo(PairMap& map, const std::string& itemClass, const std::string& a,
                    const std::string& b);
};

}  // namespace com::corvanta::vexil
