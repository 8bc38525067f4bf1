/*
 * Turns the records of a save slot into one `data` XML document, and tells how the versions in a
 * loaded one compare with the program's. Each fill function writes one section straight into a
 * pugixml node; the public addXML and getXML methods mostly wrap the same functions to give a
 * section alone. generateSaveXML runs them in a fixed order, then adds the sections that the
 * journal and layout records build themselves. A record that cannot be written goes through
 * refuse(), whose exception ends the save. Site ids and positions become level ids through Sites,
 * which asks the story host for the map index.
 */
#include "vexil/progress/SaveDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "vellum/core/Num.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

// ---- the save document

namespace {

using vellum::xml::XmlElement;
using ResultList = std::vector<Ref<StructIntIntPair>>;

// The four difficulties of the site results, easiest first.
constexpr std::array<std::string_view, 4> kDifficulties = {"casual", "easy", "medium", "hard"};

// The bytes of the UTF-8 character at i when XML 1.0 cannot hold it (a control other than
// tab, line feed and return, a surrogate, U+FFFE or U+FFFF), else 0.
size_t badCharLength(std::string_view text, size_t i) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and be
  // taken for a control.
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r' ? 0 : 1;
  // UTF-8 would write surrogates as ED A0..BF xx, while ED 80..9F xx is an ordinary character: ED
  // 9F BF is kept and ED A0 80 gives 3. The length test stops a sequence cut off at the end from
  // being read past it.
  if (c == 0xED && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xA0) return 3;
  // U+FFFE is EF BF BE and U+FFFF is EF BF BF; their neighbour EF BF BD stays.
  if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(text[i + 2]) == 0xBE ||
       static_cast<unsigned char>(text[i + 2]) == 0xBF))
    return 3;
  return 0;
}

bool hasBadChars(std::string_view text) {
  // Going byte by byte finds no false match inside a character: continuation bytes are 0x80 to
  // 0xBF, and none of the tested first bytes lies there.
  for (size_t i = 0; i < text.size(); ++i)
    if (badCharLength(text, i)) return true;
  return false;
}

// A name holding one of them would make the slot a file no XML reader takes, and an
// unreadable slot reads as empty: the characters are dropped instead.
std::string xmlText(std::string_view text) {
  if (!hasBadChars(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  // A bad character is skipped with all its bytes, since leaving some would make broken UTF-8.
  // Zero bytes go too, so the c_str() that set() takes is not cut short at one.
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = badCharLength(text, i)) {
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The same over every attribute below a node (the sections other records build).
void cleanAttributes(pugi::xml_node node) {
  // Only values that hold a bad character are rewritten, and text between the tags is left alone.
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (hasBadChars(a.value())) a.set_value(xmlText(a.value()).c_str());
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) cleanAttributes(c);
}

// The builders work on pugixml's nodes in place: appending through XmlElement's positional
// insert walks the children each time.
pugi::xml_node add(pugi::xml_node parent, const char* name) {
  return parent.append_child(name);
}

// append_attribute does not look for an attribute of that name, so each name must be set once per
// node or the element carries it twice. Markup characters need no care here: pugixml escapes them
// when it prints.
void set(pugi::xml_node node, const char* name, std::string_view value) {
  node.append_attribute(name).set_value(xmlText(value).c_str());
}
// An absent text is written "null".
void setOptional(pugi::xml_node node, const char* name, const std::optional<std::string>& value) {
  set(node, name,
      Conventions::print(value ? std::optional<std::string_view>(*value) : std::nullopt));
}
// Takes 64 bits so that 32-bit counts and the clamped experience both fit without a cast at the
// call.
void setInt(pugi::xml_node node, const char* name, int64_t value) {
  set(node, name, std::to_string(value));
}
// What the reading takes back: never "NaN" or "Infinity".
void setReal(pugi::xml_node node, const char* name, double value) {
  set(node, name, vellum::core::Num::storedText(value));
}
void setBool(pugi::xml_node node, const char* name, bool value) {
  set(node, name, value ? "true" : "false");
}

// A new element of its own document, which the node builders then fill.
XmlElement fresh(const char* name) {
  // The name is pasted into markup, so it must be a valid element name; the callers pass literals.
  return XmlElement::parse(std::string("<") + name + "/>", "save document").firstElement();
}

// Leaves by exception, so a section under construction is lost and not returned half filled. The
// methods that write into a caller's element differ: what they added before the refusal stays in
// it.
[[noreturn]] void refuse(const std::string& what) {
  throw vellum::core::Error("The save document cannot be written: " + what);
}

// Eleven bytes hold "0x", eight digits and the closing zero. Leading zeros are kept, so the colour
// 255 gives "0x000000FF".
std::string colorText(kite::util::KtColor color) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(color)));
  return text;
}

// The map index's site list, read when a level id is first needed: a section that names no
// site needs no map index.
class Sites {
 public:
  // The level id of the site at that index of the list; empty past either end.
  std::string levelAt(int64_t index) {
    // Takes a position, not a site id. The sign is tested before the cast, which would turn -1
    // into a huge index.
    const auto& pearls = list();
    if (!pearls || index < 0 || static_cast<size_t>(index) >= pearls->size()) return std::string();
    const auto& entry = (*pearls)[static_cast<size_t>(index)];
    return entry ? entry->str.value_or(std::string()) : std::string();
  }
  // The level id of the first site of that site id; empty for none.
  std::string levelOf(int32_t siteId) {
    // Compares the id stored in the entry, so its position plays no part: an entry with val 7 at
    // position 2 answers both levelOf(7) and levelAt(2).
    if (const auto& pearls = list())
      for (const auto& entry : *pearls)
        if (entry && entry->val == siteId) return entry->str.value_or(std::string());
    return std::string();
  }

 private:
  const IStoryHost::PearlVector& list() {
    // The flag is kept apart from the list because a missing map index is a null list; testing the
    // list itself would ask the host again at every lookup.
    if (!_read) {
      _list = IStoryHost::get().pearlVector();
      _read = true;
    }
    return _list;
  }
  IStoryHost::PearlVector _list;
  bool _read = false;
};

void fillCharacter(pugi::xml_node node, const CharacterSave& save, const CharacterClass& cls) {
  // Both this and the skill tree are checked before anything is written, because the skills below
  // dereference them.
  if (!save.skillLevels)
    refuse("the character \"" + save._handle + "\" of class \"" + save._charClass +
           "\" has no skill levels");
  if (!cls.skillTree) refuse("the class \"" + cls.id + "\" has no skill tree");
  set(node, "handle", save._handle);
  set(node, "name", save._name);
  set(node, "sex", save._sex);
  setBool(node, "hero", save._isHero);
  pugi::xml_node info = add(node, "info");
  setInt(info, "level", save._level);
  // The experience is read back as a whole number, one past 32 bits at the cap: it is written
  // as that reading, not with a fraction the next start would be told it dropped.
  setInt(info, "xp",
         std::isnan(save._xp)
             ? 0
             : static_cast<int64_t>(std::clamp(std::trunc(save._xp), -2147483648.0, 2147483647.0)));
  pugi::xml_node skills = add(node, "skills");
  setInt(skills, "points", save.skill_points);
  auto learned = [&](const char* type, const SkillLevels::Levels& levels,
                     const std::shared_ptr<SkillTree::Skills>& tree) {
    // Level i belongs to the skill at position i of the class's tree, and the id comes from there:
    // levels {0, 3} write one `skill`, named after the tree's second skill, with level 3. Levels
    // below 1 and positions the tree does not fill are left out.
    for (size_t i = 0; i < levels.size(); ++i) {
      if (levels[i] < 1 || !tree || i >= tree->size() || !(*tree)[i]) continue;
      pugi::xml_node skill = add(skills, "skill");
      set(skill, "type", type);
      setOptional(skill, "id", (*tree)[i]->name);
      setInt(skill, "level", levels[i]);
    }
  };
  learned("attack", save.skillLevels->attacks, cls.skillTree->attacks);
  learned("passive", save.skillLevels->passives, cls.skillTree->passives);
  pugi::xml_node colors = add(node, "colors");
  // Without a colour list the `colors` element is still written, empty.
  if (save._colors)
    for (const auto& color : *save._colors) set(add(colors, "color"), "value", colorText(color));
  pugi::xml_node target = add(node, "target");
  setOptional(target, "default", save.default_target_priority);
  setBool(target, "chance", save.default_target_chance);
  setBool(target, "effect", save.default_target_effect);
  setBool(target, "cheap", save.default_target_cheap);
  setBool(target, "boss", save.default_target_boss);
}

void fillClass(pugi::xml_node node, const std::string& classId,
               const std::vector<Ref<CharacterSave>>& saves) {
  set(node, "value", classId);
  // Looked up at the first character of this class and kept for the rest, so an entry without
  // characters needs no class table at all.
  Ref<CharacterClass> cls;
  bool looked = false;
  for (const auto& save : saves) {
    if (!save) refuse("the class \"" + classId + "\" lists a null character record");
    // The list may mix classes, as "list_otherclasses" can; each class picks out its own here. A
    // null record is refused before this test, since its class cannot be known.
    if (save->_charClass != classId) continue;
    if (!looked) {
      // Without a class table the lookup reports to the error screen; a save only fails.
      if (!OmniData::OMNI || !OmniData::OMNI->list_classes) refuse("there is no class table");
      cls = PartyData::requireCharacterClass(classId);
      looked = true;
    }
    if (!cls) refuse("the class \"" + classId + "\" of \"" + save->_handle + "\" is unknown");
    fillCharacter(add(node, "character"), *save, *cls);
  }
}

void fillParty(pugi::xml_node node, PartySaveData& party) {
  if (!party.mcguffin) refuse("the party record has no protected hero");
  // Written, its entry would hold no character, which the party reader refuses: the whole
  // slot would then read as empty.
  if (party.mcguffin->_charClass != "mcguffin")
    refuse("the protected hero \"" + party.mcguffin->_handle + "\" is of class \"" +
           party.mcguffin->_charClass + "\", not \"mcguffin\"");
  fillClass(add(node, "class_entry"), "mcguffin", {party.mcguffin});
  if (party.list_classes)
    for (const auto& id : *party.list_classes) {
      auto list = party.getListFromString(id);
      // A class without a list of its own is sought in the shared one, which fillClass narrows to
      // that class. With neither, the entry is written with its id alone, so the order of
      // list_classes is still recorded.
      if (!list) list = party.getListFromString("list_otherclasses");
      fillClass(add(node, "class_entry"), id, list ? *list : std::vector<Ref<CharacterSave>>());
    }
  if (party.plus_classes_hidden) {
    pugi::xml_node hidden = add(node, "plus_classes_hidden");
    for (const auto& id : *party.plus_classes_hidden) set(add(hidden, "_class"), "id", id);
  }
}

void fillSettings(pugi::xml_node node, const PartySaveData& party) {
  setReal(node, "xp", party.xpMult);
  setReal(node, "gold", party.goldMult);
  setReal(node, "fail", party.failPenalty);
  setBool(node, "hero_mode", party.heroMode);
}

void fillInventory(pugi::xml_node node, const PartySaveData& party) {
  setInt(node, "gold", party.gold);
  setInt(node, "gold_spent", party.gold_spent);
  // The gold is already written, so a party without an item index loses only the items.
  if (!party.inventory || !party.inventory->index) return;
  for (const auto& [kind, list] : *party.inventory->index) {
    if (!list) continue;
    for (const auto& entry : *list) {
      // The list's key serves only this message. The class in the file comes from the item itself,
      // so the grouping is not written.
      if (!entry) refuse("the inventory's list \"" + kind + "\" holds a null item");
      pugi::xml_node item = add(node, "item");
      set(item, "_class", enums::ItemClasses::toString(entry->itemClass));
      set(item, "type", entry->type);
      setInt(item, "level", entry->level);
      set(item, "owner", entry->owner);
    }
  }
}

void fillBonus(pugi::xml_node node, const Ref<BonusProgress>& bonus) {
  // A missing record leaves the section empty, but a null entry or feat inside one ends the save,
  // so no result is dropped unnoticed.
  if (!bonus || !bonus->list_index) return;
  for (const auto& [id, entry] : *bonus->list_index) {
    if (!entry) refuse("the bonus record's entry \"" + id + "\" is null");
    pugi::xml_node e = add(node, "entry");
    set(e, "level_id", entry->level_id);
    // The entry keeps its level id even when it has no feats.
    if (!entry->achievements) continue;
    for (const auto& feat : *entry->achievements) {
      if (!feat) refuse("the bonus record's entry \"" + id + "\" holds a null feat");
      pugi::xml_node a = add(e, "achievement");
      setBool(a, "achieved", feat->achieved);
      set(a, "value", feat->value);
      set(a, "type", feat->type);
      set(a, "criteria", feat->criteria);
    }
  }
}

template <typename T>
const T& entryOf(const Ref<T>& entry, const char* list) {
  // refuse() does not return, so the dereference is reached only with an entry. The reference
  // holds while the list keeps that entry; callers use it within one loop step.
  if (!entry) refuse(std::string("the progress record's list ") + list + " holds a null entry");
  return *entry;
}

void fillPearlsBattles(pugi::xml_node node, int32_t siteId, const GameProgress& progress,
                       Sites& sites) {
  int pass = -1, perfect = -1;
  // Harder rounds overwrite easier ones, so the loop ends with the hardest difficulty passed (y of
  // 1) and the hardest done perfectly (y of 2 or more). A y of 0 or less counts as no result.
  for (size_t d = 0; d < kDifficulties.size(); ++d)
    if (auto entry = SaveDocument::getProgressForMap(kDifficulties[d], progress, siteId)) {
      if (entry->y == 1) pass = static_cast<int>(d);
      if (entry->y >= 2) perfect = static_cast<int>(d);
    }
  if (pass < 0 && perfect < 0) return;
  // Asked for only once there is a result to write, so a site without one does not cause the map
  // index to be read.
  const std::string level = sites.levelOf(siteId);
  // The pass is written only when it is harder than the perfect result. Casual 2 and easy 1 give
  // perfect 0 and pass 1, so both are written; casual 1 and easy 2 give pass 0 and perfect 1, so
  // only the perfect one is.
  if (pass > perfect) {
    pugi::xml_node p = add(node, "pearl");
    set(p, "id", level);
    set(p, "diff", kDifficulties[static_cast<size_t>(pass)]);
    set(p, "status", "pass");
  }
  if (perfect >= 0) {
    pugi::xml_node p = add(node, "pearl");
    set(p, "id", level);
    set(p, "diff", kDifficulties[static_cast<size_t>(perfect)]);
    set(p, "status", "perfect");
  }
}

void fillPlot(pugi::xml_node node, const GameProgress& progress, size_t index) {
  // plotLines and plotProgressions are read at the same index but may differ in length; past the
  // end of either, "null" is written.
  setOptional(node, "id",
              index < progress.plotLines.size()
                  ? std::optional<std::string>(progress.plotLines[index])
                  : std::nullopt);
  setOptional(node, "next",
              index < progress.plotProgressions.size()
                  ? std::optional<std::string>(progress.plotProgressions[index])
                  : std::nullopt);
}

void fillTownsStarted(pugi::xml_node node, const GameProgress& progress) {
  // These share the element name `pearl` with the battle results; the `town_started` attribute
  // tells them apart, and they carry no `diff` or `status`.
  for (const auto& id : progress.townsStarted) {
    pugi::xml_node p = add(node, "pearl");
    set(p, "id", id);
    set(p, "town_started", "true");
  }
}

void fillPearlsStarted(pugi::xml_node node, const GameProgress& progress) {
  // One site can thus have several `pearl` elements in a section, each stating one fact.
  for (const auto& id : progress.pearlsStarted) {
    pugi::xml_node p = add(node, "pearl");
    set(p, "id", id);
    set(p, "started", "true");
  }
}

void fillCutscenes(pugi::xml_node node, const GameProgress& progress) {
  // `flag` becomes the attribute's name, so the same loop writes watched and started scenes.
  // Puppet shows share the element and are told apart by the extra attribute.
  auto scenes = [&](const std::vector<std::string>& ids, const char* flag, bool puppet) {
    for (const auto& id : ids) {
      pugi::xml_node c = add(node, "cutscene");
      set(c, "id", id);
      set(c, flag, "true");
      if (puppet) set(c, "puppet_show", "true");
    }
  };
  scenes(progress.list_cutscenes, "watched", false);
  scenes(progress.list_puppets, "watched", true);
  scenes(progress.list_cutscenes_started, "started", false);
  // Town scenes have an element of their own. Either half of a pair may be absent, but a null pair
  // is refused.
  for (const auto& pair : progress.list_town_cutscenes_unlocked) {
    const auto& p = entryOf(pair, "list_town_cutscenes_unlocked");
    pugi::xml_node t = add(node, "town_cutscene_unlocked");
    setOptional(t, "town", p.a);
    setOptional(t, "scene", p.b);
  }
  scenes(progress.list_puppets_started, "started", true);
}

void fillProgressInfo(pugi::xml_node node, const GameProgress& progress, Sites& sites) {
  pugi::xml_node info = add(node, "info");
  setInt(info, "currPos", progress.currPos);
  setReal(info, "time_played", progress.secPlayed);
  setInt(info, "date", progress.timeLastSaved);
  setInt(info, "timezone", progress.timeLastSaved);
  setReal(info, "percent", progress.progressPercent);
  // The group element is written even when there are no features to list.
  auto features = [&](const char* name, const std::vector<std::string>& ids) {
    pugi::xml_node group = add(node, name);
    for (const auto& id : ids) set(add(group, "feature"), "id", id);
  };
  features("hidden", progress.list_features_hidden);
  features("shown", progress.list_features_shown);
  pugi::xml_node yougots = add(node, "you_gots");
  for (const auto& pair : progress.list_yougot_started) {
    const auto& p = entryOf(pair, "list_yougot_started");
    pugi::xml_node y = add(yougots, "you_got");
    setOptional(y, "a", p.a);
    setOptional(y, "b", p.b);
    set(y, "pending", "true");
  }
  pugi::xml_node ignore = add(node, "ignore");
  // ignoreList runs beside plotLines, and the shorter of the two ends the loop. Only set flags are
  // written, by plot id: {false, true} gives a single `plot` naming plotLines[1].
  for (size_t i = 0; i < progress.ignoreList.size() && i < progress.plotLines.size(); ++i)
    if (progress.ignoreList[i]) {
      pugi::xml_node p = add(ignore, "plot");
      set(p, "id", progress.plotLines[i]);
      set(p, "value", "true");
    }
  pugi::xml_node connections = add(node, "connections");
  // Each end is written twice: as its position in the site list and as the level id found there,
  // which is empty when the position lies outside the list.
  for (const auto& pair : progress.pearlConnections) {
    const auto& p = entryOf(pair, "pearlConnections");
    pugi::xml_node link = add(connections, "link");
    setInt(link, "a", p.x);
    setInt(link, "b", p.y);
    set(link, "a_str", sites.levelAt(p.x));
    set(link, "b_str", sites.levelAt(p.y));
  }
  pugi::xml_node disabled = add(node, "disabled_pearls");
  for (const auto& id : progress.pearlsDisabled) set(add(disabled, "pearl"), "id", id);
  pugi::xml_node triggers = add(node, "triggers");
  for (const auto& pair : progress.list_generic_triggers) {
    const auto& p = entryOf(pair, "list_generic_triggers");
    pugi::xml_node t = add(triggers, "trigger");
    setOptional(t, "id", p.a);
    setOptional(t, "value", p.b);
  }
  pugi::xml_node visible = add(node, "visible_pearls");
  // An index of -1 still writes a `pearl`, without an id, so the elements match the list one for
  // one. Another index outside the site list gives an empty id.
  for (int32_t index : progress.visiblePearls) {
    pugi::xml_node p = add(visible, "pearl");
    if (index != -1) set(p, "id", sites.levelAt(index));
  }
}

bool progressIsEmpty(const GameProgress& progress) {
  // All four must be blank: a single second played, or one watched cutscene, is enough for the
  // whole section to be written.
  return progress.visiblePearls.empty() && progress.secPlayed == 0 &&
         progress.list_cutscenes.empty() && progress.list_features_shown.empty();
}

void fillProgress(pugi::xml_node node, const GameProgress& progress) {
  // Leaves the section bare instead of filling it with empty groups.
  if (progressIsEmpty(progress)) return;
  for (size_t i = 0; i < progress.plotLines.size(); ++i) fillPlot(add(node, "plot"), progress, i);
  // Shared by the battles and the info below, so the host is asked for its site list at most once
  // per section.
  Sites sites;
  // The sites of the casual list, position by position: a win books every easier difficulty
  // and the reader carries a result down as it reads, so each site with a result is there.
  for (const auto& entry : progress.pearlCasualProgress)
    if (entry) fillPearlsBattles(node, entry->x, progress, sites);
  fillTownsStarted(node, progress);
  fillPearlsStarted(node, progress);
  fillCutscenes(node, progress);
  fillProgressInfo(node, progress, sites);
}

}  // namespace

XmlElement SaveDocument::generateSaveXML(const SaveObjects& o) {
  // Position 0 is the party, 1 to 3 the first pass's progress, bonus and journal, 4 to 6 the same
  // for the plus pass, and 7 the battle layout. A short list or a null party gives a null element
  // here, where the overload below throws.
  if (o.size() < 8 || !o[0]) return XmlElement();
  return generateSaveXML(cast<PartySaveData>(o[0]), cast<GameProgress>(o[1]),
                         cast<BonusProgress>(o[2]), cast<JournalProgress>(o[3]),
                         cast<GameProgress>(o[4]), cast<BonusProgress>(o[5]),
                         cast<JournalProgress>(o[6]), cast<BattleLayout>(o[7]));
}

XmlElement SaveDocument::generateSaveXML(
    const Ref<PartySaveData>& party, const Ref<GameProgress>& progress,
    const Ref<BonusProgress>& bonus, const Ref<JournalProgress>& journal,
    Ref<GameProgress> plusProgress, Ref<BonusProgress> plusBonus, Ref<JournalProgress> plusJournal,
    const Ref<BattleLayout>& layout) {
  // Only the party and the first-pass progress are required. Missing plus records are replaced by
  // new ones, a missing first-pass bonus gives an empty section, and a missing first-pass journal
  // or layout gives none.
  if (!party) refuse("no party record");
  if (!progress) refuse("no first-pass progress record");
  if (!plusProgress) plusProgress = make<GameProgress>();
  if (!plusBonus) plusBonus = make<BonusProgress>(true);
  if (!plusJournal) plusJournal = make<JournalProgress>();
  XmlElement built = fresh("data");
  // A pugixml node is only a handle, so `built` must stay alive while `root` is used.
  pugi::xml_node root = built.node();
  pugi::xml_node engine = add(root, "engine");
  set(engine, "name", "evig1");
  set(engine, "version", SAVE_ENGINE_VERSION);
  set(add(root, "game"), "name",
      std::string(GameInfo::GAME_ACRONYM) + std::to_string(GameInfo::GAME_NUMBER));
  set(add(root, "version"), "number", GameInfo::VERSION_STRING);
  fillParty(add(root, "party"), *party);
  fillProgress(add(root, "progress"), *progress);
  fillSettings(add(root, "settings"), *party);
  fillInventory(add(root, "inventory"), *party);
  fillBonus(add(root, "bonus_progress"), bonus);
  fillProgress(add(root, "progress_plus"), *plusProgress);
  fillBonus(add(root, "bonus_progress_plus"), plusBonus);
  // These sections do not pass through set(), which drops the bad characters elsewhere, so they
  // are cleaned here. The cleaning works on the inserted copy.
  auto own = [&](const XmlElement& section) {
    cleanAttributes(built.insertCopy(section, SIZE_MAX).node());
  };
  if (journal) own(journal->toXML(false));
  own(plusJournal->toXML(true));
  if (layout) own(layout->toXML());
  // The result is read from the printed text, as a slot's reader will see it.
  return XmlElement::parse(built.print(), "save document");
}

std::string SaveDocument::printSaveXML(const XmlElement& document) {
  std::ostringstream out;
  // Indents with tabs. Printing a node, unlike saving a pugixml document, adds no XML declaration.
  document.node().print(out, "\t", pugi::format_indent);
  return out.str();
}

XmlElement SaveDocument::addXML_party(const Ref<PartySaveData>& party) {
  if (!party) refuse("no party record");
  XmlElement e = fresh("party");
  fillParty(e.node(), *party);
  return e;
}

XmlElement SaveDocument::getXML_class(const std::string& classId,
                                      const std::vector<Ref<CharacterSave>>& saves) {
  // The same filter as in a full save applies: records of other classes are passed over, and an
  // empty list gives an entry with only its `value`.
  XmlElement e = fresh("class_entry");
  fillClass(e.node(), classId, saves);
  return e;
}

XmlElement SaveDocument::getXML_character(const Ref<CharacterSave>& save,
                                          const Ref<CharacterClass>& cls) {
  // The caller supplies the class here, so the class table is not consulted and the record's own
  // class id is not compared with it.
  if (!save) refuse("a null character record");
  if (!cls)
    refuse("the class \"" + save->_charClass + "\" of \"" + save->_handle + "\" is unknown");
  XmlElement e = fresh("character");
  fillCharacter(e.node(), *save, *cls);
  return e;
}

XmlElement SaveDocument::addXML_progress(const Ref<GameProgress>& progress,
                                         const std::string& suffix) {
  if (!progress) refuse("no progress record");
  // Only the exact text "_plus" picks the plus section; any other suffix, the empty one too, gives
  // the first-pass name.
  XmlElement e = fresh(suffix == "_plus" ? "progress_plus" : "progress");
  fillProgress(e.node(), *progress);
  return e;
}

XmlElement SaveDocument::getXML_plot(const GameProgress& progress, size_t index) {
  // An index past the end is accepted and gives a `plot` whose texts are "null".
  XmlElement e = fresh("plot");
  fillPlot(e.node(), progress, index);
  return e;
}

void SaveDocument::addXML_pearlsBattles(int32_t siteId, const GameProgress& progress,
                                        XmlElement& parent) {
  // Lives for this call only, so each call that finds a result asks the host for the site list
  // anew; fillProgress shares one over the section.
  Sites sites;
  fillPearlsBattles(parent.node(), siteId, progress, sites);
}

void SaveDocument::addXML_townsStarted(const GameProgress& progress, XmlElement& parent) {
  // The node is a handle into the parent's document, so the new elements appear in the caller's
  // element directly.
  fillTownsStarted(parent.node(), progress);
}

void SaveDocument::addXML_pearlsStarted(const GameProgress& progress, XmlElement& parent) {
  fillPearlsStarted(parent.node(), progress);
}

void SaveDocument::addXML_cutscenes(const GameProgress& progress, XmlElement& parent) {
  fillCutscenes(parent.node(), progress);
}

void SaveDocument::addXML_progressInfo(const GameProgress& progress, XmlElement& parent) {
  Sites sites;
  fillProgressInfo(parent.node(), progress, sites);
}

const std::vector<Ref<StructIntIntPair>>* SaveDocument::getProgressLine(
    std::string_view difficulty, const GameProgress& progress) {
  // Points into the record, not to a copy, so it must not outlive `progress`. Names match exactly,
  // in lower case; any other gives null.
  if (difficulty == "casual") return &progress.pearlCasualProgress;
  if (difficulty == "easy") return &progress.pearlEasyProgress;
  if (difficulty == "medium") return &progress.pearlMedProgress;
  if (difficulty == "hard") return &progress.pearlHardProgress;
  return nullptr;
}

Ref<StructIntIntPair> SaveDocument::getProgressForMap(std::string_view difficulty,
                                                      const GameProgress& progress,
                                                      int32_t siteId) {
  // The first entry of the site wins, and later ones for the same site are not looked at. An
  // unknown difficulty and a site without an entry both give null.
  if (const auto* line = getProgressLine(difficulty, progress))
    for (const auto& entry : *line)
      if (entry && entry->x == siteId) return entry;
  return nullptr;
}

XmlElement SaveDocument::addXML_inventory(const Ref<PartySaveData>& party) {
  if (!party) refuse("no party record");
  XmlElement e = fresh("inventory");
  fillInventory(e.node(), *party);
  return e;
}

XmlElement SaveDocument::addXML_bonus(const Ref<BonusProgress>& bonus, const std::string& suffix) {
  // A null record is accepted and gives an empty section, unlike the party, progress and journal
  // sections.
  XmlElement e = fresh(suffix == "_plus" ? "bonus_progress_plus" : "bonus_progress");
  fillBonus(e.node(), bonus);
  return e;
}

XmlElement SaveDocument::addXML_journal(const Ref<JournalProgress>& journal,
                                        const std::string& suffix) {
  if (!journal) refuse("no journal record");
  // Both passes use the same element name, so the suffix turns into the `plus` flag and not into
  // another name.
  XmlElement e = journal->toXML(suffix == "_plus");
  cleanAttributes(e.node());
  return e;
}

XmlElement SaveDocument::addXML_settings(const Ref<PartySaveData>& party) {
  if (!party) refuse("no party record");
  XmlElement e = fresh("settings");
  fillSettings(e.node(), *party);
  return e;
}

// ---- the version status

int32_t SaveDocument::compareVersionStrings(std::string_view a, std::string_view b) {
  // The answer is seen from `b`: 1 when b is newer, -1 when a is, 0 when they are equal. Parts are
  // compared as numbers, so "1.9" against "1.10" gives 1, which comparing texts would turn round.
  const auto partsA = Conventions::split(a, '.');
  const auto partsB = Conventions::split(b, '.');
  auto value = [](const std::vector<std::string>& parts, size_t i) {
    // A missing part counts as 0, so "1.2" and "1.2.0" are equal.
    return i < parts.size() ? vellum::core::Num::parseInt(parts[i]) : 0;
  };
  for (size_t i = 0; i < std::max(partsA.size(), partsB.size()); ++i) {
    // The first differing part decides; later ones are not read.
    const int32_t va = value(partsA, i), vb = value(partsB, i);
    if (vb > va) return 1;
    if (va > vb) return -1;
  }
  return 0;
}

SaveDocument::VersionStatus SaveDocument::getVersionStatus(const XmlElement& root) {
  const bool versioned = root.hasElement("engine");
  const std::string game = root.element("version").optionalAttribute("number").value_or("");
  // Used for a save without an `engine` element. Its first part is -1, so it compares as older
  // than a version that starts with 0 or more.
  std::string engine = "-1.-1.-1";
  if (versioned) {
    // An `engine` element without a version gives an empty text, and the save still does not count
    // as legacy.
    engine = root.element("engine").optionalAttribute("version").value_or("");
    (void)root.element("game");
  }
  VersionStatus status;
  status.isLegacy = !versioned;
  // The save's version is passed first, so 1 means the save is older than the program and -1 that
  // it is newer.
  status.engineCompare = compareVersionStrings(engine, SAVE_ENGINE_VERSION);
  status.gameCompare = compareVersionStrings(game, GameInfo::VERSION_STRING);
  return status;
}

}  // namespace com::corvanta::vexil
