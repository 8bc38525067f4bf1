/*
 * Holds the catalogue in two separate stores that are joined by class and type: defs, searched
 * from the front, and item_lists, looked up by the key from kindKey. addDef and addItem do not
 * check each other, so a kind may have items without a definition or the reverse. Stat queries go
 * through the definition, item queries through the lists. An unknown kind raises in getItemList
 * and so in its callers, while getItem answers null. init must run first, because it creates the
 * list that the definition searches dereference.
 */
#include "vexil/items/ItemIndex.h"

#include <algorithm>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/enums/Stat.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The stats every block has, and the two only a defender's has.
constexpr std::string_view CREATURE_STATS[] = {
    "armor_abs", "armor_mult", "attack", "attack_speed", "defense_abs", "defense_cap", "defense_mult",
    "dodge",     "hp",         "psi",    "range",        "regen_abs",   "regen_mult"};
constexpr std::string_view DEFENDER_STATS[] = {"ko_time", "min_range"};

// Exact, case-sensitive match against one of the name tables above.
bool among(const std::string& name, auto& names) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

void ItemIndex::init() {
  defs = std::make_shared<Defs>();
  item_lists.clear();
  classes.clear();
}

std::string ItemIndex::kindKey(ItemClass itemClass, const std::string& type) {
  return enums::ItemClasses::toString(itemClass) + "_" + type;
}

Ref<ItemDef> ItemIndex::getDefUnsafe(ItemClass itemClass, const std::string& type) {
  for (const auto& def : *defs)
    if (def->itemClass == itemClass && def->type == type) return def;
  return nullptr;
}

// A class without definitions gives null, not an empty list, so callers must check before
// iterating.
std::shared_ptr<std::vector<std::string>> ItemIndex::getTypes(ItemClass itemClass) {
  std::shared_ptr<std::vector<std::string>> types;
  for (const auto& def : *defs) {
    if (def->itemClass != itemClass) continue;
    if (!types) types = std::make_shared<std::vector<std::string>>();
    if (std::find(types->begin(), types->end(), def->type) == types->end())
      types->push_back(def->type);
  }
  return types;
}

// Classes are kept distinct but definitions are not: a second one for the same class and type is
// stored, yet getDefUnsafe keeps finding the first.
void ItemIndex::addDef(const Ref<ItemDef>& def) {
  if (std::find(classes.begin(), classes.end(), def->itemClass) == classes.end())
    classes.push_back(def->itemClass);
  defs->push_back(def);
}

void ItemIndex::addItem(const Ref<Item>& item) {
  const std::string key = kindKey(item->itemClass, item->itemType);
  auto* list = item_lists.find(key);
  // The first item of a kind creates its list, so a kind known to item_lists has at least one item
  // when filled this way. Levels are not checked for duplicates; lookups return the one added
  // first.
  if (!list) list = &item_lists.set(key, std::make_shared<Items>());
  (*list)->push_back(item);
}

Ref<Item> ItemIndex::getItemFromInventoryEntry(const Ref<InventoryEntry>& entry) {
  if (!entry) return nullptr;
  // Raises for an unknown kind even at level 0, so the "Nothing" item below is reached only for
  // kinds that have a list. A stored level 0 item wins over it.
  auto list = getItemList(entry->itemClass, entry->type);
  for (const auto& item : *list)
    if (item->level == entry->level) return item;
  if (entry->level == 0)
    return make<Item>("Nothing", "Nothing", entry->itemClass, entry->type, 0.0, 0, 0,
                      std::string(), std::string());
  return nullptr;
}

int32_t ItemIndex::doesItemAffectStat(const Ref<Item>& item, const std::string& stat) {
  if (!item) return 0;
  auto def = getDefUnsafe(item->itemClass, item->itemType);
  if (!def || !def->stats) return 0;
  if (std::find(def->stats->begin(), def->stats->end(), stat) == def->stats->end()) return 0;
  // Reports the direction of the change, not its size: a power of 12 gives 1 and -0.5 gives -1.
  return item->power > 0 ? 1 : item->power < 0 ? -1 : 0;
}

std::string ItemIndex::getPrimaryStat(ItemClass itemClass, const std::string& type) {
  auto def = getDefUnsafe(itemClass, type);
  return def ? def->getPrimaryStat() : std::string(enums::Stat::UNKNOWN);
}

// One ordinary item is enough for false.
bool ItemIndex::areAllUnique(ItemClass itemClass, const std::string& type) {
  for (const auto& item : *getItemList(itemClass, type))
    if (!item->unique) return false;
  return true;
}

Ref<CreatureStats> ItemIndex::getItemStats(const Ref<Item>& item, Ref<CreatureStats> stats) {
  if (!item) return nullptr;
  if (!stats) stats = make<CreatureStats>(true);
  // Null for a plain block, including the one made above, so ko_time and min_range are written
  // only when the caller passes a defender's block.
  auto defender = vellum::core::cast<DefenderStats>(stats);
  auto def = getDefUnsafe(item->itemClass, item->itemType);
  if (!def || !def->stats) return stats;
  // The same power goes into every recognised stat: power 5 with "attack" and "range" stores 5 in
  // both. Names in neither table are skipped, and values are set, not added up.
  for (const auto& name : *def->stats) {
    if (among(name, CREATURE_STATS))
      stats->set(name, item->power);
    else if (defender && among(name, DEFENDER_STATS))
      defender->set(name, item->power);
  }
  return stats;
}

Ref<Item> ItemIndex::getItem(ItemClass itemClass, const std::string& type, int32_t level) {
  std::shared_ptr<Items> list;
  if (auto* found = item_lists.find(kindKey(itemClass, type))) list = *found;
  if (!list) {
    // Only class Any may search further; for a named class an unknown kind ends here with null.
    if (itemClass != ItemClass::Any) return nullptr;
    for (const auto& [key, kind] : item_lists) {
      // A substring test over the kinds in the order they were added: "sword" matches
      // "weapon_sword", but also "weapon_longsword" if that came first. The first match is final,
      // so a level it lacks gives null even if a later kind has it.
      if (key.find(type) == std::string::npos) continue;
      list = kind;
      break;
    }
    if (!list) return nullptr;
  }
  for (const auto& item : *list)
    if (item->level == level) return item;
  return nullptr;
}

Ref<Item> ItemIndex::hubItem(ItemClass itemClass, const std::string& type, int32_t level) {
  if (!OmniData::OMNI || !OmniData::OMNI->itemIndex) return nullptr;
  return OmniData::OMNI->itemIndex->getItem(itemClass, type, level);
}

std::shared_ptr<ItemIndex::Items> ItemIndex::getItems(ItemClass itemClass, const std::string& type) {
  auto copies = std::make_shared<Items>();
  // Copies keep callers from changing the catalogue's items, at the price of parsing each special
  // again.
  for (const auto& item : *getItemList(itemClass, type)) copies->push_back(item->copy());
  return copies;
}

// For a big HD sword the path handed to gfx is "_hd/items/weapon_sword_big".
std::string ItemIndex::iconPicture(ItemClass itemClass, const std::string& type, bool big,
                                   bool hd) {
  return kite::addons::ui::U::gfx(std::string(hd ? "_hd/" : "_orig/") + "items/" +
                                  kindKey(itemClass, type) + (big ? "_big" : ""));
}

vellum::core::Ref<kite::addons::ui::KtUISprite> ItemIndex::getIcon(
    ItemClass itemClass, const std::string& type, int32_t level, bool big,
    std::optional<double> size, vellum::core::Ref<kite::addons::ui::KtUISprite> sprite, bool hd) {
  // The sprite is created only after all checks have passed, so a caller who gave none gets null
  // when there is no icon.
  const std::string path = iconPicture(itemClass, type, big, hd);
  // A type from the data may hold "..": such an id is refused, so there is no icon.
  try {
    if (!vellum::Assets::exists(path, "IMAGE") && !vellum::Assets::exists(path, "BINARY"))
      return sprite;
  } catch (const vellum::core::Error&) {
    return sprite;
  }
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
  if (!size || !(*size > 0) || level < 1) return sprite;
  // Both styles draw the icon at the original style's size for its own art: a whole factor
  // of the original's height (of the screen's design where it is laid out in the screen's
  // unit), never below it; the HD art, finer by its height over the original's, is drawn
  // smaller by as much (`SquareScale::figureScale`'s rule, for the style asked).
  const std::string originalId = std::string("item") + (big ? "_big" : "");
  auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  // The -1 stands for a missing style table and fails the same check below as a height that is not
  // positive.
  const double original = graphics ? graphics->getHeight(originalId) : -1;
  const double h = graphics ? graphics->getHeight(hd ? originalId + "_hd" : originalId) : -1;
  if (!(h > 0) || !(original > 0)) return sprite;
  const double originalScale = SquareScale::wholeFactor(*size / original);
  const double shown = original * originalScale;
  // With an original height of 16, a whole factor of 2 and HD art 64 high, shown is 32 and scale
  // is 2 * 16 / 64 = 0.5, so both styles end up 32 high. For the original art h equals original
  // and scale is the factor itself.
  const double scale = originalScale * original / h;
  int32_t tile = Conventions::toInt(h);
  int32_t target = Conventions::toInt(shown);
  std::string key = UU::scaleAndPadTileset(path, 2, tile, tile, target, scale, target, hd, false);
  if (!sprite) sprite = vellum::core::make<kite::addons::ui::KtUISprite>(0, 0);
  // Each frame is two pixels larger than the drawn icon: 34 for a shown size of 32.
  int32_t frame = Conventions::toInt(shown + 2);
  sprite->loadGraphic(key, true, frame, frame);
  // Levels count from 1 and frames from 0; the level check above keeps the index from going
  // negative.
  sprite->animation->set_frameIndex(level - 1);
  sprite->updateHitbox();
  return sprite;
}

std::shared_ptr<ItemIndex::Items> ItemIndex::getItemList(ItemClass itemClass,
                                                         const std::string& type) {
  const std::string key = kindKey(itemClass, type);
  // Hands out the stored list itself, so adding to it or removing from it would change the
  // catalogue.
  if (auto* list = item_lists.find(key)) return *list;
  std::string message = "can't get itemList(" + key + "), only these exist: ";
  // Lists the known keys so that a misspelt class or type in the data can be spotted from the
  // message.
  for (const auto& [known, list] : item_lists) message += known + ",";
  throw vellum::core::Error(message);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ItemIndex, "com.corvanta.vexil.ItemIndex",
                    vellum::core::Object) {
  c.constructor();
}
