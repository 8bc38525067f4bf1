#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/tutorials/DontShowRule.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

// The record of one town: what its shop sells and upgrades, whom it recruits. Plain data; the
// world map's reader fills it (until then towns are made in code).
class TownEntry : public vellum::core::Object {
 public:
  using Pairs = std::shared_ptr<std::vector<vellum::core::Ref<StructStringStringPair>>>;
  // Item-class name (lower case) to the shop's entries of that class, in file order.
  using PairMap = std::shared_ptr<std::map<std::string, Pairs>>;

  // Both maps and all lists exist, empty.
  void init();

  // Each pair: a = item type, b = levels on sale joined by ",".
  PairMap list_items;
  // Each pair: a = item type of the upgrade, b = the upgraded levels joined by ",", position by
  // position with the stock entry of the same index.
  PairMap list_upgrades;
  std::shared_ptr<std::vector<std::string>> list_classes;
  std::shared_ptr<std::vector<std::string>> list_cutscenes;
  std::shared_ptr<std::vector<vellum::core::Ref<DontShowRule>>> list_dont_shows;
  std::string name;
  std::string id;
  std::string background;
  std::string secretData;

  // The entries of an item class; none when the town has no key for it.
  Pairs itemsOf(const std::string& itemClass) const;
  Pairs upgradesOf(const std::string& itemClass) const;
  // Appends a pair under the class, making the key on first use.
  static void addTo(const PairMap& map, const std::string& itemClass, const std::string& a,
                    const std::string& b);
};

}  // namespace com::corvanta::vexil
