/*
 * Creates a town's containers, looks up its shop entries by item class and appends to them. A new
 * record has null containers, so the lookups accept a null map and `addTo` makes what it needs,
 * with or without an earlier `makeLists`.
 */
#include "vexil/tutorials/TownEntry.h"

#include "vellum/core/Reflect.h"

#include "vexil/tutorials/TutorialBucket.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void TownEntry::makeLists() {
  list_items = std::make_shared<std::map<std::string, Pairs>>();
  list_upgrades = std::make_shared<std::map<std::string, Pairs>>();
  list_classes = std::make_shared<std::vector<std::string>>();
  list_cutscenes = std::make_shared<std::vector<std::string>>();
  list_dont_shows = std::make_shared<std::vector<vellum::core::Ref<DontShowRule>>>();
  list_tuts = std::make_shared<std::vector<vellum::core::Ref<TutorialBucket>>>();
}

namespace {
TownEntry::Pairs lookup(const TownEntry::PairMap& map, const std::string& key) {
  if (!map) return nullptr;
  // `find` rather than `[]`, so that asking for a class does not add an empty key for it.
  auto it = map->find(key);
  return it == map->end() ? nullptr : it->second;
}
}  // namespace

TownEntry::Pairs TownEntry::itemsOf(const std::string& itemClass) const {
  return lookup(list_items, itemClass);
}

TownEntry::Pairs TownEntry::upgradesOf(const std::string& itemClass) const {
  return lookup(list_upgrades, itemClass);
}

void TownEntry::addTo(PairMap& map, const std::string& itemClass, const std::string& a,
                      const std::string& b) {
  if (!map) map = std::make_shared<std::map<std::string, Pairs>>();
  // Both `map` and `list` are references, so what is made here lands in the caller's record. The
  // first pair for a class creates its key and list; later ones are appended, duplicates included.
  auto& list = (*map)[itemClass];
  if (!list) list = std::make_shared<std::vector<vellum::core::Ref<StructStringStringPair>>>();
  list->push_back(make<StructStringStringPair>(a, b));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TownEntry, "com.corvanta.vexil.TownEntry",
                    vellum::core::Object) {
  // The arguments are ignored: a town by name is always a fresh record.
  c.constructor([](const vellum::core::DynamicArray&) {
    return vellum::core::make<com::corvanta::vexil::TownEntry>();
  });
}
