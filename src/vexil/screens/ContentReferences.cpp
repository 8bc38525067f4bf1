#include "vexil/screens/ContentReferences.h"

#include <algorithm>
#include <map>
#include <set>

#include "kite/addons/ui/U.h"
#include "vellum/core/Num.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

namespace {

using kite::addons::ui::U;
using vellum::xml::XmlElement;

constexpr const char* INDEX_FILE = "assets/maps/index.xml";
constexpr const char* ITEMS = " is no item of assets/xml/items.xml";
constexpr const char* ENEMIES =
    ", which is in neither assets/xml/enemy.xml nor assets/xml/enemy_plus.xml";
// The second pass's form of an enemy type or boss name.
constexpr const char* PLUS = "_plus";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class Check {
 public:
  explicit Check(const OmniData& hub) : _hub(hub) {
    if (hub.list_enemies)
      for (const auto& e : *hub.list_enemies)
        if (e && e->name) _enemies.insert(*e->name);
  }

  std::vector<std::string> out;
  std::vector<std::string> warnings;

  // A battle map: each wave list some difficulty plays, and the bosses. `offered`, when given,
  // holds the difficulties the site offers: a list only the others would play is dead too.
  void map(const std::string& id, const std::string& namedBy,
           const std::vector<std::string_view>* offered = nullptr) {
    if (!_maps.insert(id).second) return;
    const std::string file = "assets/maps/" + id + ".xml";
    const XmlElement root = U::xml(id, "xml", true, "assets/maps/");
    if (!root) {
      out.push_back(namedBy + " names the map " + quoted(id) + ", but " + file + " is missing");
      return;
    }
    // The list a battle of each difficulty plays: the last that matches, as the battle takes it.
    const std::vector<XmlElement> lists = root.elements("waves");
    std::set<size_t> played, unoffered;
    for (const std::string_view difficulty :
         {enums::Difficulty::CASUAL, enums::Difficulty::EASY, enums::Difficulty::MEDIUM,
          enums::Difficulty::HARD, enums::Difficulty::SPECIAL}) {
      size_t chosen = lists.size();
      for (size_t k = 0; k < lists.size(); ++k)
        if (enums::Difficulty::battleMatch(U::xml_str(lists[k], "diff", true), difficulty))
          chosen = k;
      if (chosen >= lists.size()) continue;
      // No preview offers a special battle: it is left to what calls it.
      if (!offered || difficulty == enums::Difficulty::SPECIAL ||
          std::find(offered->begin(), offered->end(), difficulty) != offered->end())
        played.insert(chosen);
      else
        unoffered.insert(chosen);
    }
    // A list every difficulty passes over, or that only a difficulty the site never offers
    // would play, is content no battle plays.
    for (size_t k = 0; k < lists.size(); ++k) {
      if (played.count(k)) continue;
      const std::string list = file + ": the " + quoted(U::xml_str(lists[k], "diff", true)) +
                               " waves (list " + std::to_string(k + 1) + ") are played on no ";
      if (unoffered.count(k)) {
        std::string names;
        for (size_t d = 0; d < offered->size(); ++d)
          names += (d == 0 ? "" : d + 1 == offered->size() ? " and " : ", ") +
                   std::string((*offered)[d]);
        warnings.push_back(list + "difficulty the site offers (" + names + ", as " + INDEX_FILE +
                           " rewards it)");
      } else {
        warnings.push_back(list +
                           "difficulty: a battle plays the last list that matches it, and "
                           "\"casual\" and \"easy\" share one");
      }
    }
    std::set<std::string> sent;
    for (const size_t k : played) {
      int32_t n = 0;
      for (const XmlElement& wave : lists[k].elements("wave")) {
        ++n;
        const std::string type = U::xml_str(wave, "type", true);
        sent.insert(type);
        enemy(type, file + ": wave " + std::to_string(n) + " of the " +
                        quoted(U::xml_str(lists[k], "diff", true)) + " waves");
      }
    }
    for (const std::string_view difficulty :
         {enums::Difficulty::CASUAL, enums::Difficulty::EASY, enums::Difficulty::MEDIUM,
          enums::Difficulty::HARD}) {
      int32_t count = -1;
      for (const XmlElement& list : lists)
        if (enums::Difficulty::battleMatch(U::xml_str(list, "diff", true), difficulty))
          count = U::xml_bool(list, "infinite")
                      ? -1
                      : static_cast<int32_t>(list.elements("wave").size());
      _waves[id + "/" + std::string(difficulty)] = count;
    }
    if (root.hasElement("tiles"))
      for (const XmlElement& boss : root.element("tiles").elements("boss")) {
        const std::string name = U::xml_name(boss);
        enemy(name, file + ": the boss " + quoted(name));
      }
    tutorials(root, file);
    waveTriggers(root, file, sent);
  }

  // The waves a battle of the map plays on the difficulty; -1 when endless or not known.
  int32_t waves(const std::string& id, const std::string& difficulty) const {
    const auto at = _waves.find(id + "/" + enums::Difficulty::_new(difficulty));
    return at == _waves.end() ? -1 : at->second;
  }

  // The actions of the `tutorial` children of the element that name an enemy or a hero: an
  // enemy sent or cast at, an ally summoned, casting or given a value.
  void tutorials(const XmlElement& parent, const std::string& file) {
    for (const XmlElement& tutorial : parent.elements("tutorial")) {
      const std::string where =
          file + ": tutorial " + quoted(U::xml_str(tutorial, "id")) + ": the action ";
      for (const XmlElement& action : tutorial.elements("action")) {
        const std::string id = U::xml_str(action, "id");
        const std::string p1 = U::xml_str(action, "p1"), p2 = U::xml_str(action, "p2");
        if (id == "spawn" && !_enemies.count(p1))
          out.push_back(where + quoted(id) + " names the enemy " + quoted(p1) + ENEMIES);
        if ((id == "summon" || id == "friend_spell" || id == "setdefval") && !hero(p1, p2))
          out.push_back(where + quoted(id) + " names the hero " + quoted(p1 + " " + p2) +
                        ", who is not in assets/xml/heroes.xml");
        const std::string target = U::xml_str(action, "p4");
        if (id == "friend_spell" && !target.empty() && !_enemies.count(target))
          out.push_back(where + quoted(id) + " names the enemy " + quoted(target) + ENEMIES);
      }
    }
  }

  // A tutorial waiting for the wave of an enemy ("reach_wave" with a "type" or "name") that no
  // wave of the battle sends in a pass the tutorial acts in never comes in that pass: its rules
  // are lost. The second pass sends each type with "_plus" appended.
  void waveTriggers(const XmlElement& root, const std::string& file,
                    const std::set<std::string>& sent) {
    for (const XmlElement& tutorial : root.elements("tutorial")) {
      if (U::xml_str(tutorial, "trigger", true) != "reach_wave") continue;
      for (const bool plus : {false, true}) {
        if (!actsIn(tutorial, plus)) continue;
        for (const XmlElement& param : tutorial.elements("param")) {
          const std::string kind = U::xml_str(param, "type", true);
          const std::string name = U::xml_str(param, "value", true);
          if (kind != "type" && kind != "name") continue;
          const std::string_view suffix(PLUS);
          const bool sentInPass =
              plus ? name.ends_with(suffix) &&
                         sent.count(name.substr(0, name.size() - suffix.size())) > 0
                   : sent.count(name) > 0;
          if (sentInPass) continue;
          out.push_back(file + ": tutorial " + quoted(U::xml_str(tutorial, "id")) +
                        ": its trigger \"reach_wave\" names the enemy " + quoted(name) +
                        ", which no wave of the battle sends in the " +
                        (plus ? "second" : "first") + " pass");
        }
      }
    }
  }

  // Whether a tutorial has an action or a page read in the pass.
  static bool actsIn(const XmlElement& tutorial, bool plus) {
    for (const XmlElement& a : tutorial.elements("action"))
      if (TutorialBucket::passesPlus(plus, U::xml_str(a, "plus", true), false)) return true;
    for (const XmlElement& t : tutorial.elements("tut")) {
      const std::string title = Conventions::lower(U::xml_str(t, "title"));
      if (TutorialBucket::passesPlus(plus, U::xml_str(t, "plus", true), title.starts_with("talk")))
        return true;
    }
    return false;
  }

  // Each enemy's `spawn` ids, in both tables.
  void spawns(const char* table) {
    const XmlElement root = U::xml(table);
    if (!root || !root.hasElement("enemy_data")) return;
    for (const XmlElement& e : root.element("enemy_data").elements("enemy"))
      for (const XmlElement& spawn : e.elements("spawn")) {
        const std::string id = U::xml_str(spawn, "id");
        if (!_enemies.count(id))
          out.push_back(std::string("assets/xml/") + table + ".xml: enemy " +
                        quoted(U::xml_str(e, "name")) + ": the spawn " + quoted(id) +
                        " names no enemy" + ENEMIES);
      }
  }

  // The difficulties the index's site of that map offers, as its preview shows them; empty
  // for no site of the index.
  std::vector<std::string_view> offeredAt(const std::string& levelId) const {
    if (!_hub.index || !_hub.index->pearls) return {};
    for (const auto& p : *_hub.index->pearls) {
      if (!p || p->level_id != levelId) continue;
      std::vector<std::string_view> out = {enums::Difficulty::CASUAL, enums::Difficulty::EASY};
      if (p->hasMed) out.push_back(enums::Difficulty::MEDIUM);
      if (p->hasHard) out.push_back(enums::Difficulty::HARD);
      return out;
    }
    return {};
  }

  // A hero of the heroes table, by class and handle.
  bool hero(const std::string& charClass, const std::string& handle) {
    if (!_heroesRead) {
      _heroesRead = true;
      if (const XmlElement root = U::xml("heroes"))
        for (const XmlElement& h : root.elements("hero"))
          _heroes.insert(U::xml_str(h, "charClass") + " " + U::xml_str(h, "handle"));
    }
    return _heroes.count(charClass + " " + handle) > 0;
  }

  // An item kind the catalogue defines and has an item of.
  bool kind(const std::string& itemClass, const std::string& type) {
    if (!_hub.itemIndex || !_hub.itemIndex->defs) return false;
    const auto c = enums::ItemClasses::fromString(itemClass);
    const auto* items = _hub.itemIndex->item_lists.find(ItemIndex::kindKey(c, type));
    return _hub.itemIndex->getDefUnsafe(c, type) && items && *items && !(*items)->empty();
  }

  // The item of a class text, a type and a level text, as a reward or a start names it.
  bool item(const std::string& itemClass, const std::string& type, const std::string& level) {
    return _hub.itemIndex &&
           _hub.itemIndex->getItem(enums::ItemClasses::fromString(itemClass), type,
                                   vellum::core::Num::parseInt(level));
  }

  // A reward of that type and value ("class_type_level[_count]" for an item).
  void reward(const std::string& type, const std::string& value, const std::string& where) {
    if (Conventions::lower(type) != "item") return;
    const std::vector<std::string> parts = Conventions::split(value, '_');
    if (!item(parts[0], parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : ""))
      out.push_back(where + ": the item " + quoted(value) + ITEMS);
  }

 private:
  // Both passes: the type itself, and its second-pass form.
  void enemy(const std::string& type, const std::string& where) {
    for (const bool plus : {false, true}) {
      const std::string name = plus ? type + PLUS : type;
      if (!_enemies.count(name))
        out.push_back(where + " names the enemy " + quoted(name) + (plus ? " (second pass)" : "") +
                      ENEMIES);
    }
  }

  const OmniData& _hub;
  std::set<std::string> _enemies;
  std::set<std::string> _maps;
  std::map<std::string, int32_t> _waves;
  std::set<std::string> _heroes;
  bool _heroesRead = false;
};

void classes(Check& check) {
  const XmlElement root = U::xml("defender");
  if (!root || !root.hasElement("class_data")) return;
  for (const XmlElement& entry : root.element("class_data").elements("class_entry"))
    for (const XmlElement& slot : entry.elements("item")) {
      const std::string itemClass = U::xml_str(slot, "class", true);
      const std::string type = U::xml_str(slot, "type");
      // A slot of nothing to wear is left empty on purpose.
      if (itemClass == "nonequip" || type == "none") continue;
      if (!check.kind(itemClass, type))
        check.out.push_back("assets/xml/defender.xml: class " +
                            quoted(U::xml_str(entry, "id")) + ": the slot " +
                            U::xml_str(slot, "slot") + " names the item kind " +
                            quoted(itemClass + " " + type) +
                            ", of which assets/xml/items.xml holds no item");
    }
}

void heroes(Check& check) {
  const XmlElement root = U::xml("heroes");
  if (!root) return;
  for (const XmlElement& hero : root.elements("hero")) {
    if (!hero.hasElement("equip")) continue;
    const std::string where = "assets/xml/heroes.xml: hero " + quoted(U::xml_str(hero, "handle"));
    for (const XmlElement& start : hero.element("equip").elements()) {
      const std::string type = U::xml_str(start, "type");
      const std::string level = U::xml_str(start, "level");
      if (!check.item(start.name(), type, level))
        check.out.push_back(where + ": the starting " + start.name() + " " + quoted(type) +
                            " of level " + (level.empty() ? "0" : level) + ITEMS);
    }
  }
}

void index(Check& check) {
  const XmlElement root = U::xml("index", "xml", true, "assets/maps/");
  if (!root) return;
  // A map a bonus mission plays too may play any difficulty there.
  std::set<std::string> bonusMaps;
  if (const XmlElement bonus = U::xml("bonus"))
    for (const XmlElement& b : bonus.elements("bonus")) bonusMaps.insert(U::xml_str(b, "id"));
  if (root.hasElement("pearl_data"))
    for (const XmlElement& pearl : root.element("pearl_data").elements("pearl")) {
      // A place is a town, not a battle.
      if (U::xml_str(pearl, "_type", true) == PearlData::PLACE) continue;
      const std::string id = U::xml_str(pearl, "level_id");
      const std::vector<std::string_view> offered = check.offeredAt(id);
      check.map(id, std::string(INDEX_FILE) + ": the site " + quoted(id),
                offered.empty() || bonusMaps.count(id) ? nullptr : &offered);
    }
  if (root.hasElement("reward_data"))
    for (const bool plus : {false, true})
      for (const XmlElement& r :
           root.element("reward_data").elements(plus ? "plus_reward" : "reward"))
        check.reward(U::xml_str(r, "type"), U::xml_str(r, "value"),
                     std::string(INDEX_FILE) + ": the " + (plus ? "second pass's " : "") +
                         "reward of site " + U::xml_str(r, "pearl_id") + " (" +
                         U::xml_str(r, "diff") + ", " + U::xml_str(r, "win_type") + ")");
  if (root.hasElement("reward_data")) {
    // The difficulties above easy a site's rewards offer, pass by pass: the map draws a star
    // for each that the pass in play offers, the preview one for each either pass offers.
    std::map<std::string, std::set<std::string>> offered[2];
    for (const bool plus : {false, true})
      for (const XmlElement& r :
           root.element("reward_data").elements(plus ? "plus_reward" : "reward")) {
        const std::string diff = enums::Difficulty::_new(U::xml_str(r, "diff"));
        if (diff == enums::Difficulty::MEDIUM || diff == enums::Difficulty::HARD)
          offered[plus ? 1 : 0][U::xml_str(r, "pearl_id")].insert(diff);
      }
    for (const auto& [site, first] : offered[0])
      for (const std::string& diff : first)
        if (!offered[1][site].count(diff))
          check.out.push_back(std::string(INDEX_FILE) + ": site " + site + " offers " + diff +
                              " in the first pass, but no plus_reward gives it one in the "
                              "second, whose map then shows no star for it");
    for (const auto& [site, second] : offered[1])
      for (const std::string& diff : second)
        if (!offered[0][site].count(diff))
          check.out.push_back(std::string(INDEX_FILE) + ": site " + site + " offers " + diff +
                              " in the second pass, but no reward gives it one in the first, "
                              "whose map then shows no star for it");
  }
  for (const char* section : {"party_screen_data", "overworld_data"})
    for (const XmlElement& e : root.elements(section)) check.tutorials(e, INDEX_FILE);
  if (!root.hasElement("town_data")) return;
  for (const XmlElement& town : root.element("town_data").elements("town")) {
    const std::string where = std::string(INDEX_FILE) + ": town " + quoted(U::xml_str(town, "id"));
    check.tutorials(town, where);
    for (const XmlElement& shop : town.elements("shop"))
      for (const bool plus : {false, true}) {
        // The shop lists each level of its row as written, one item a level.
        const std::string itemClass = U::xml_str(shop, "item_class", true);
        const std::string type = U::xml_str(shop, "type");
        for (const std::string& level : UI_Shop::split(U::xml_str(shop, plus ? "plus_lvl" : "lvl")))
          if (!check.item(itemClass, type, level))
            check.out.push_back(where + ": the shop's " + itemClass + " " + quoted(type) +
                                (plus ? " in the second pass" : "") + ": the level " +
                                quoted(level) + ITEMS);
      }
    if (!town.hasElement("secret")) continue;
    for (const XmlElement& code : town.element("secret").elements("code")) {
      // "class-type-level-count"; fewer parts give no item.
      const std::string value = U::xml_str(code, "reward");
      const std::vector<std::string> parts = Conventions::split(value, '-');
      if (parts.size() >= 3 && !check.item(parts[0], parts[1], parts[2]))
        check.out.push_back(where + ": the secret code " + quoted(U::xml_str(code, "id")) +
                            ": the item " + quoted(value) + ITEMS);
    }
  }
}

void bonuses(Check& check) {
  const XmlElement root = U::xml("bonus");
  if (!root) return;
  for (const XmlElement& bonus : root.elements("bonus")) {
    const std::string id = U::xml_str(bonus, "id");
    const std::string where = "assets/xml/bonus.xml: bonus " + quoted(id);
    check.map(id, where);
    if (!bonus.hasElement("rewards")) continue;
    int32_t n = 0;
    const std::string lowest = U::xml_str(bonus, "min_diff");
    for (const XmlElement& r : bonus.element("rewards").elements("reward")) {
      ++n;
      // A feat the end of the battle can never mark pays nothing, yet the mission lists it.
      const std::string feat = U::xml_str(r, "feat"), goal = U::xml_str(r, "goal");
      if ((feat == "pass" || feat == "perfect") && goal != "true")
        check.out.push_back(where + ": reward " + std::to_string(n) + ": the feat " +
                            quoted(feat) + " needs the goal \"true\", as a won battle marks it");
      const bool waveFeat = feat == BonusProgress::REACH_WAVE || feat == BonusProgress::KILL_WAVE;
      if (!waveFeat && feat != BonusProgress::PASS && feat != BonusProgress::PERFECT)
        check.out.push_back(where + ": reward " + std::to_string(n) + ": the feat " +
                            quoted(feat) + " is none a battle marks (" + BonusProgress::REACH_WAVE +
                            ", " + BonusProgress::KILL_WAVE + ", " + BonusProgress::PASS + " or " +
                            BonusProgress::PERFECT + ")");
      const int32_t waves = check.waves(id, lowest.empty() ? "easy" : lowest);
      // Read as the game reads it, so a goal that is no whole number is also a warning.
      const int32_t wave = waveFeat ? U::xml_i(r, "goal") : 0;
      if (waveFeat && wave < 1)
        check.out.push_back(where + ": reward " + std::to_string(n) + ": the feat " +
                            quoted(feat) + " asks for wave " + quoted(goal) +
                            ", which is no wave number from 1");
      if (waveFeat && waves >= 0 && wave > waves)
        check.out.push_back(where + ": reward " + std::to_string(n) + ": the feat " +
                            quoted(feat) + " asks for wave " + goal + " of a battle of " +
                            std::to_string(waves) + " waves");
      const std::string type = U::xml_str(r, "type"), value = U::xml_str(r, "value");
      const std::string typePlus = U::xml_str(r, "type_plus"), valuePlus = U::xml_str(r, "value_plus");
      const std::string which = where + ": reward " + std::to_string(n);
      check.reward(type, value, which);
      // The second pass takes the "_plus" forms where they are given.
      const std::string secondType = typePlus.empty() ? type : typePlus;
      const std::string secondValue = valuePlus.empty() ? value : valuePlus;
      if (secondType != type || secondValue != value)
        check.reward(secondType, secondValue, which + " in the second pass");
    }
  }
}

}  // namespace

std::vector<std::string> ContentReferences::missing(const OmniData& hub,
                                                    std::vector<std::string>* warnings) {
  Check check(hub);
  heroes(check);
  classes(check);
  check.spawns("enemy");
  check.spawns("enemy_plus");
  index(check);
  bonuses(check);
  if (warnings) warnings->insert(warnings->end(), check.warnings.begin(), check.warnings.end());
  return check.out;
}

}  // namespace com::corvanta::vexil
