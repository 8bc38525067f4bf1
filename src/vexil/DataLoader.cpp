/*
 * Turns the XML data tables into the typed lists of the hub object that the rest of the game
 * reads. Each public bake entry names a table and passes a body to runStep, which makes that table
 * current, runs the body and puts the file name in front of any error. Bodies read the current
 * table through table() and write through omni, so init has to come before any bake. Enemies take
 * the longest path: attack templates are read first, then each enemy copies the templates it
 * refers to, and a failure along the way rolls the hub lists back. The lookups at the end search
 * what was baked or build graphic names.
 */
#include "vexil/DataLoader.h"

#include <cmath>
#include <unordered_map>
#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLLoader.h"
#include "vellum/net/URLRequest.h"

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vexil/Conventions.h"
#include "vexil/CreatureAttack.h"
#include "vexil/CreatureAttackFlavor.h"
#include "vexil/EnemyAttack.h"
#include "vexil/EnemyAttackStats.h"
#include "vexil/EnemyParams.h"
#include "vexil/EnemyStats.h"
#include "vexil/HotKey.h"
#include "vexil/HotKeys.h"
#include "vexil/IndexData.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"
#include "vexil/PosPoints.h"
#include "vexil/ProjectileGraphics.h"
#include "vexil/StatBucket.h"
#include "vexil/StructIntIntPair.h"
#include "vexil/StructStringNumPair.h"
#include "vexil/StructStringNumPoint.h"
#include "vexil/StructStringPoint.h"
#include "vexil/StructStringStringString.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// A hub list as it was before a step, so a step that fails can put it back: the same list
// object, with the same entries.
template <typename L>
class ListSnapshot {
 public:
  // Keeps both the pointer and a copy of the entries. The pointer alone would not do, because a
  // plus bake appends to the existing list object in place. The entries are shared references, so
  // changes inside a record are not undone.
  explicit ListSnapshot(const L& list) : _list(list) {
    if (list) _items = *list;
  }
  void restore(L& field) const {
    // Writing the entries back into the old object also corrects the view of anyone else who holds
    // that list. If the list was null at the start, the field simply becomes null again.
    if (_list) *_list = _items;
    field = _list;
  }

 private:
  L _list;
  typename L::element_type _items;
};

// An error that already names its step's file; an enclosing step passes it on unchanged.
class StepError : public Error {
 public:
  using Error::Error;
};

}  // namespace

void DataLoader::init(const vellum::core::Ref<OmniData>& omni_,
                      const std::shared_ptr<lexicon::Lexicon>& tongue_) {
  // The hub is shared with the caller, so whatever a bake writes shows up there directly.
  omni = omni_;
  tongue = tongue_;
  myXML = XmlElement();
}

// Lets go of the hub and the locale source. The bake bodies write through omni, so init has to be
// called again before the next bake; getAttack copes with the null hub and finds nothing.
void DataLoader::clear() {
  myXML = XmlElement();
  omni = nullptr;
  tongue = nullptr;
}

std::string DataLoader::locale_get(const std::string& key, const std::string&, bool) {
  // The lookup through the locale service arrives with the service; the start-up gives none.
  return key;
}

void DataLoader::runStep(const std::string& id, const std::string& folder,
                         const std::function<void()>& body) {
  // The id may contain a sub-path: "entities/colors" in "assets/xml/" gives
  // "assets/xml/entities/colors.xml". This string serves the error messages, while U::xml gets the
  // id and folder separately.
  std::string file = folder + id + ".xml";
  runStep(id, U::xml(id, "xml", true, folder), file, body);
}

// Steps can nest, as when the journal style body starts the journal step, so the outer id and file
// are saved and put back. The current table is not put back: after a nested step myXML still holds
// the inner table, so a body should finish with its own table before it starts another step.
void DataLoader::runStep(const std::string& id, const XmlElement& table, const std::string& file,
                         const std::function<void()>& body) {
  std::string outerId = _stepId;
  std::string outerFile = _stepFile;
  _stepId = id;
  _stepFile = file;
  myXML = table;
  try {
    // StepError derives from Error, so its handler has to stand first. In the other order a nested
    // failure would collect one file prefix per level instead of only that of the innermost step.
    body();
  } catch (const StepError&) {
    _stepId = outerId;
    _stepFile = outerFile;
    throw;
  } catch (const Error& e) {
    _stepId = outerId;
    _stepFile = outerFile;
    // The error number is carried over, so callers can still tell errors apart by it; only the
    // text gains the prefix.
    throw StepError(file + ": " + e.message(), e.errorID());
  }
  _stepId = outerId;
  _stepFile = outerFile;
}

// Bodies should read the table through here rather than from myXML, so that a missing one stops
// the step with a clear message. A body that never asks for its table runs through even when there
// is none.
const XmlElement& DataLoader::table() const {
  if (!myXML) throw Error("the data table \"" + _stepId + "\" is missing");
  return myXML;
}

// --- Entries ---

void DataLoader::bakeHeroes() {
  runStep("heroes", "assets/xml/", [this] { _bakeHeroes(); });
}
void DataLoader::bakeJournal() {
  runStep("journal", "assets/xml/", [this] { _bakeJournal(); });
}
void DataLoader::bakeJournalStyle() {
  runStep("journal_style", "assets/xml/", [this] { _bakeJournalStyle(); });
}
void DataLoader::bakeCutscenes() {
  runStep("scenes/scripts", "assets/xml/", [this] { _bakeCutscenes(); });
}
void DataLoader::bakeCultures() {
  runStep("names", "assets/xml/", [this] { _bakeCultures(); });
}
void DataLoader::bakeCharClasses() {
  runStep("defender", "assets/xml/", [this] { _bakeCharClasses(myXML); });
}
void DataLoader::forceBakeCharClasses() {
  runStep("defender", "assets/xml/", [this] { _bakeCharClasses(myXML); });
}
void DataLoader::bakeSpells() {
  runStep("spells", "assets/xml/", [this] { _bakeSpells(myXML); });
}
void DataLoader::bakeColors() {
  runStep("entities/colors", "assets/xml/", [this] { _bakeColors(); });
}
void DataLoader::bakePuppets() {
  // Its own body: the puppet records arrive with the cutscenes.
  runStep("puppet", "assets/xml/", [] {});
}
void DataLoader::bakeStats() {
  runStep("stats", "assets/xml/", [this] { _bakeStats(); });
}
void DataLoader::bakeSkills() {
  runStep("defender_skills", "assets/xml/", [this] { _bakeSkills(); });
}
void DataLoader::bakeProgression() {
  // No table is made current here, so an error from this call carries no file prefix.
  omni->xml_game_progression_str = UU::bakeGameProgressionStr();
}
void DataLoader::bakeTutorials() {
  runStep("index", "assets/maps/", [this] { _bakeTutorials(); });
}
void DataLoader::bakeItems() {
  runStep("items", "assets/xml/", [this] { _bakeItems(); });
}
void DataLoader::bakeEffects() {
  // These are two separate steps, so an error names the file it came from, and a failure in the
  // graphics table means the effects table is not started.
  runStep("entities/effects/graphics", "assets/xml/", [this] { _bakeEffectGraphics(); });
  runStep("entities/effects/effects", "assets/xml/", [this] { _bakeEffects(); });
}
void DataLoader::bakeTips() {
  runStep("tips", "assets/xml/", [this] { _bakeTips(); });
}
void DataLoader::bakeHotKeys() {
  runStep("hotkeys", "assets/xml/", [this] { _bakeHotKeys(); });
}
// Extends the enemies already in the hub, so it belongs after bakeEnemies: plus enemies may refer
// to attack templates that the base table brought in. Running it twice appends its entries twice.
void DataLoader::bakePlusEnemies() {
  runStep("enemy_plus", "assets/xml/", [this] { bakeEnemyChain(true); });
}
// Starts the enemy lists afresh, which drops any plus entries baked earlier.
void DataLoader::bakeEnemies() {
  runStep("enemy", "assets/xml/", [this] { bakeEnemyChain(false); });
}
// Reads no table; it refreshes the reward records already hanging on the map index, both normal
// and plus. Without an index or pearls there is nothing to do, and null pearls, lists and rewards
// are skipped.
void DataLoader::bakeRewards() {
  if (!omni->index || !omni->index->pearls) return;
  for (const auto& pearl : *omni->index->pearls) {
    if (!pearl) continue;
    for (const auto* list : {&pearl->list_rewards, &pearl->list_plus_rewards})
      if (*list)
        for (const auto& reward : **list)
          if (reward) reward->refresh();
  }
}
void DataLoader::bakeGraphics() {
  // The table comes from U::getXML under its short name here, so the path is spelled out only for
  // the error messages.
  runStep("graphics", U::getXML("graphics"), "assets/xml/graphics.xml",
          [this] { _bakeGraphics(); });
}

// --- Bodies: each arrives with the definitions it builds ---

void DataLoader::_bakeSpells(const XmlElement&) {}
void DataLoader::_bakeCharClasses(const XmlElement&) {}
void DataLoader::_bakeHeroes() {}
void DataLoader::_bakeJournalStyle() {
  // This opens a nested step, so an error in the journal table is reported under the journal's
  // file and not under the style's.
  bakeJournal();
}
void DataLoader::_bakeJournal() {}
void DataLoader::_bakeCutscenes() {}
void DataLoader::_bakeCultures() {}
void DataLoader::_bakeColors() {}
void DataLoader::_bakeStats() {
  // The list is filled locally and handed to the hub at the end, so a row that throws leaves the
  // previous stats in place.
  auto stats = std::make_shared<std::vector<Ref<StatBucket>>>();
  for (const XmlElement& e : table().elements("stat")) {
    std::string id = U::xml_str(e, "id");
    bool visible = U::xml_bool(e, "visible", true);
    const std::string key = Conventions::upper(id);
    // The text attributes fall back to locale keys built from the id. With the key HP these are
    // "$MISC_HP", "$MISC_HP_SHORT" and "$STAT_DESC_HP".
    std::string name = U::xml_str(e, "name", false, "$MISC_" + key);
    std::string shortName = U::xml_str(e, "short", false, "$MISC_" + key + "_SHORT");
    std::string description = U::xml_str(e, "description", false, "$STAT_DESC_" + key);
    std::string format = U::xml_str(e, "format", true, "decimal");
    int32_t decimals = U::xml_i(e, "decimals", -1);
    int32_t digits = U::xml_i(e, "digits", -1);
    double multiplier = U::xml_f(e, "multiplier", 1);
    stats->push_back(make<StatBucket>(id, visible, name, shortName, description, format, decimals,
                                      digits, multiplier));
  }
  omni->list_stats = stats;
}
void DataLoader::_bakeSkills() {
  // The flavours the UI hides are stored in the skills table, so they are read while that table is
  // current.
  bakeHiddenFlavors();
}
void DataLoader::bakeHiddenFlavors() {
  auto flavors = std::make_shared<std::vector<std::string>>();
  for (const XmlElement& f : table().element("hidden_flavors").elements("flavor"))
    flavors->push_back(U::xml_str(f, "id", true));
  omni->list_ui_hidden_flavors = flavors;
}
void DataLoader::_bakeTutorials() {}
void DataLoader::_bakeTips() {}
void DataLoader::_bakeItems() {}
void DataLoader::_bakeEffectGraphics() {}
void DataLoader::_bakeEffects() {}
// Builds the key sets in three stages: the sets from the table, then the editable copies, then the
// choice of the set in force. The hub is changed only at the end, so a failure before that leaves
// its old list and choice.
void DataLoader::_bakeHotKeys() {
  const XmlElement& root = table();
  const std::string defaultId = U::xml_str(root.element("default_keys"), "id", true);
  auto sets = std::make_shared<std::vector<Ref<HotKeys>>>();
  // Starts from the set already in force, which stays if neither the table's default nor the
  // player's preset matches a set.
  Ref<HotKeys> inForce = omni->the_hotkeys;
  for (const XmlElement& c : root.elements("configuration")) {
    std::string id = U::xml_str(c, "id", true);
    // Only the exact text "gamepad" makes a gamepad set; any other type counts as keyboard.
    HotKeyType type =
        U::xml_str(c, "type", true) == "gamepad" ? HotKeyType::Gamepad : HotKeyType::Keyboard;
    auto bindings = std::make_shared<HotKeys::List>();
    for (const XmlElement& k : c.elements("key")) {
      std::string key = Conventions::upper(U::xml_str(k, "id"));
      std::string verb = U::xml_str(k, "verb", true);
      int32_t value = U::xml_i(k, "value");
      bindings->push_back(make<HotKey>(key, verb, value));
    }
    auto set = make<HotKeys>(id, type, bindings);
    sets->push_back(set);
    // There is no early exit, so if two configurations share the default id the later one wins.
    if (id == defaultId) inForce = set;
  }
  // The custom sets start as copies of table sets; without one there is nothing to copy.
  if (sets->empty()) (void)root.element("configuration");
  // front() needs a non-empty list, so the lookup above has to end the bake by an exception when
  // the table has no configuration.
  auto custom = sets->front()->copy("custom");
  custom->synchWithOptions(omni->options);
  sets->push_back(custom);
  for (const auto& set : *sets) {
    // Finds the first gamepad set in list order. If there is none, no "gamepad_custom" set is
    // made.
    if (set->type != HotKeyType::Gamepad) continue;
    auto pad = set->copy("gamepad_custom");
    pad->synchWithOptions(omni->options);
    sets->push_back(pad);
    // The break is essential: push_back may move the vector's storage, which would leave the
    // loop's iterators and the set reference dangling. The copy is taken before the push for the
    // same reason.
    break;
  }
  std::string preset;
  if (omni->options) {
    // The device option decides which of the two preset options is read. Any device other than
    // "gamepad" uses the keyboard preset.
    preset = omni->options->getString("controls.device") == "gamepad"
                 ? omni->options->getString("controls.gamepad.preset")
                 : omni->options->getString("controls.keyboard.preset");
  }
  // This search runs after the custom copies have been added, so a preset of "custom" or
  // "gamepad_custom" can be found too. A match overrides the table's default; the first set with
  // that id counts.
  for (const auto& set : *sets)
    if (set->id == preset) {
      inForce = set;
      break;
    }
  omni->list_hotkeys = sets;
  omni->the_hotkeys = inForce;
}

// Three-way comparison in ascending order of value. Values 5 and 9 give -1, 5 and -1 give -1, -1
// and 5 give 1, and two unbound keys give 0. The equality test comes first so that two unbound
// keys do not each claim to go after the other.
int32_t DataLoader::sortHotKeys(const Ref<HotKey>& a, const Ref<HotKey>& b) {
  // Unbound values (-1) go last.
  if (a->value == b->value) return 0;
  if (a->value == -1) return 1;
  if (b->value == -1) return -1;
  return a->value < b->value ? -1 : 1;
}
// A link in the enemy chain, which runs from here to the attacks and from there to the enemies,
// all on the same current table.
void DataLoader::_bakeEnemyGraphics(bool plus) {
  _bakeEnemyAttacks(plus);
}

// --- Enemies and their attack templates ---

void DataLoader::bakeEnemyChain(bool plus) {
  // The chain changes three hub lists; a table that fails leaves all three as they were.
  ListSnapshot attacks(omni->list_enemy_attacks);
  ListSnapshot enemies(omni->list_enemies);
  ListSnapshot hidden(omni->list_enemy_hidden_flavors);
  try {
    _bakeEnemyGraphics(plus);
  } catch (...) {
    // All three lists go back together because they depend on each other: enemies are built from
    // the attack templates, and the hidden flavours come from the same table.
    attacks.restore(omni->list_enemy_attacks);
    enemies.restore(omni->list_enemies);
    hidden.restore(omni->list_enemy_hidden_flavors);
    // Passed on unchanged, so that the enclosing runStep can still add the file name.
    throw;
  }
}

void DataLoader::_bakeEnemyAttacks(bool plus) {
  const XmlElement& root = table();
  // Each level is tested before the next one is entered, so a table lacking any of them ends in
  // the branch below instead of in a failed lookup.
  bool found = root.hasElement("enemy_data") && root.element("enemy_data").hasElement("attacks") &&
               root.element("enemy_data").element("attacks").hasElement("attack");
  if (!found) {
    if (plus) {
      // A plus table may do without attacks of its own; its enemies then use the templates already
      // in the hub. The base table has no such source, so there the same gap is an error.
      _bakeEnemies(true);
      return;
    }
    throw Error("enemy_data.attacks.attack node not found!");
  }
  // A base bake always begins a new list, while a plus bake appends and makes a list only if there
  // is none yet.
  if (!plus || !omni->list_enemy_attacks)
    omni->list_enemy_attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  for (const XmlElement& a : root.element("enemy_data").element("attacks").elements("attack"))
    omni->list_enemy_attacks->push_back(readEnemyAttack(a));
  _bakeEnemies(plus);
}

// Reads one attack template. The result belongs to no enemy yet: readEnemy copies it and sets the
// rate and positions on the copy.
Ref<EnemyAttack> DataLoader::readEnemyAttack(const XmlElement& a) {
  std::string name = U::xml_str(a, "name", true);
  std::string fancyName = U::xml_str(a, "fancy_name", true);
  std::string type = U::xml_str(a, "type", true);
  double priority = U::xml_f(a, "priority");
  int32_t minLevel = U::xml_i(a, "min_level");
  std::string spellId = U::xml_str(a, "spell_id", true);
  std::string graphicId = U::xml_str(a, "graphic_id", true);
  bool isHelp = U::xml_bool(a, "isHelp");
  XmlElement stats = a.element("stats");
  double speed = U::xml_f(stats, "speed");
  double damage = U::xml_f(stats, "damage");
  double range = U::xml_f(stats, "range");
  double cooldown = U::xml_f(stats, "cooldown");
  XmlElement up = a.element("levelup");
  double damageUp = U::xml_f(up, "damage");
  double rangeUp = U::xml_f(up, "range");
  double cooldownUp = U::xml_f(up, "cooldown");
  // The record takes range before damage before cooldown, for the base values and again for the
  // level-up values, which is not the order they are read in above. All are doubles, so the
  // compiler would not notice a swap.
  auto statRecord =
      make<EnemyAttackStats>(range, damage, cooldown, rangeUp, damageUp, cooldownUp,
                             U::xml_f(stats, "x"), U::xml_f(stats, "y"), U::xml_f(stats, "z"),
                             U::xml_f(up, "x"), U::xml_f(up, "y"), U::xml_f(up, "z"));
  auto offset = std::make_shared<vellum::geom::Point>(0, 0);
  offset->x = U::xml_f(a, "x_off");
  offset->y = U::xml_f(a, "y_off");

  auto flavors = std::make_shared<CreatureAttack::Flavors>();
  for (const XmlElement& f : a.elements("flavor")) {
    std::string id = U::xml_str(f, "id", true);
    double amount = U::xml_f(f, "amount");
    double time = U::xml_f(f, "time");
    double rate = U::xml_f(f, "rate");
    std::string ifTarget = U::xml_str(f, "if_target", true);
    auto flavor = make<CreatureAttackFlavor>(id, amount, time, rate, "");
    // The target condition is no constructor argument and has to be set afterwards.
    flavor->if_target = ifTarget;
    flavors->push_back(flavor);
  }
  auto offsets = std::make_shared<EnemyAttack::Offsets>();
  for (const XmlElement& o : a.elements("offset")) {
    std::string graphic = U::xml_str(o, "graphic_id", true);
    auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(o, "x"), U::xml_f(o, "y"));
    offsets->push_back(make<StructStringPoint>(graphic, pt));
  }
  // Stays null when the attack has no effects element, which differs from a list holding only the
  // time entry.
  std::shared_ptr<CreatureAttack::Effects> effects;
  if (a.hasElement("effects")) {
    XmlElement e = a.element("effects");
    effects = std::make_shared<CreatureAttack::Effects>();
    // The overall time travels in the same list as a pair named "time", and it is the first entry
    // whenever the list exists.
    effects->push_back(make<StructStringNumPair>("time", U::xml_f(e, "time")));
    for (const XmlElement& x : e.elements("effect")) {
      std::string id = U::xml_str(x, "id", true);
      double chance = U::xml_f(x, "chance");
      std::string sfx = U::xml_str(x, "sfx", true);
      double sfxChance = U::xml_f(x, "sfx_chance");
      if (U::xml_bool(x, "prime")) {
        // A prime effect is recorded by its prefixed name with the number 0; its chance and sound
        // are not used. So the id "burn" gives "prime_burn". Without prime, chance 0.5, sound
        // "hiss" and sound chance 0.25 give "burn" with 0.5 and "sfx:burn=hiss" with 0.25.
        effects->push_back(make<StructStringNumPair>("prime_" + id, 0));
        continue;
      }
      effects->push_back(make<StructStringNumPair>(id, chance));
      if (!sfx.empty())
        effects->push_back(make<StructStringNumPair>("sfx:" + id + "=" + sfx, sfxChance));
    }
  }
  Ref<ProjectileGraphics> projectile;
  if (a.hasElement("projectile")) {
    projectile = make<ProjectileGraphics>();
    projectile->useEffect = true;
    projectile->name = U::xml_name(a.element("projectile"));
  }

  // The attack name also forms a prefixed id, so "bite" gives "attack_bite". The projectile stays
  // null for attacks without that element.
  auto attack = make<EnemyAttack>(name, type, statRecord, priority, speed, "attack_" + name,
                                  minLevel, isHelp, fancyName, projectile);
  attack->spell_id = spellId;
  attack->graphic_id = graphicId;
  attack->list_flavors = flavors;
  attack->list_offsets = offsets;
  // The template passes the same offset for all four positions; the copies made for enemies get
  // positions of their own.
  attack->pos_points = make<PosPoints>(offset, offset, offset, offset);
  attack->list_effects = effects;
  return attack;
}

void DataLoader::bakeHiddenEnemyFlavors() {
  // The hub's list is replaced before it is filled, so a bad row would leave it half done. Call
  // this only within bakeEnemyChain, whose snapshot repairs that.
  omni->list_enemy_hidden_flavors = std::make_shared<std::vector<std::string>>();
  for (const XmlElement& f :
       table().element("enemy_data").element("hidden_flavors").elements("flavor"))
    omni->list_enemy_hidden_flavors->push_back(U::xml_str(f, "id", true));
}

void DataLoader::_bakeEnemies(bool plus) {
  // The hidden flavours belong to the base table; a plus bake leaves them as they are.
  if (!plus) bakeHiddenEnemyFlavors();
  const std::vector<XmlElement> enemies = table().element("enemy_data").elements("enemy");
  size_t start = 0;
  if (!plus || !omni->list_enemies)
    omni->list_enemies = std::make_shared<std::vector<Ref<EnemyParams>>>();
  else
    start = omni->list_enemies->size();
  // Makes room for the new records behind the existing ones. With 10 base enemies and 3 plus
  // enemies start is 10, the size becomes 13 and slots 10 to 12 are filled below. Until then the
  // new slots are null, and a failing enemy leaves them to the chain's rollback.
  omni->list_enemies->resize(start + enemies.size());
  // The first template of a name counts; looked up once per name, not per reference.
  std::unordered_map<std::string, Ref<EnemyAttack>> templates;
  // The map covers the whole hub list, so plus enemies find base templates as well. emplace does
  // not overwrite, which is what makes the first of a name count; templates without a name cannot
  // be referred to.
  if (omni->list_enemy_attacks)
    for (const auto& t : *omni->list_enemy_attacks)
      if (t && t->name) templates.emplace(*t->name, t);
  for (size_t k = 0; k < enemies.size(); ++k)
    (*omni->list_enemies)[start + k] = readEnemy(enemies[k], templates);
}

namespace {

// An engine point from the pool, given the x and y of an optional child.
Ref<kite::math::KtPoint> offsetOf(const XmlElement& enemy, const char* child,
                                  const char* xName = "x", const char* yName = "y") {
  // An absent child leaves the point at (0, 0), so callers get a usable point and never null.
  auto pt = kite::math::KtPoint::get(0, 0);
  if (enemy.hasElement(child)) {
    XmlElement e = enemy.element(child);
    pt->set_x(U::xml_f(e, xName));
    pt->set_y(U::xml_f(e, yName));
  }
  return pt;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again without end. The searched text must not be empty, since an empty one is
  // found at every position.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

// Builds one enemy record: base and growth stats, then offsets, then spawn, flavour and immunity
// lists, and last its own copies of the attack templates. Any exception abandons the record and,
// through the chain, the whole table.
Ref<EnemyParams> DataLoader::readEnemy(
    const XmlElement& e, const std::unordered_map<std::string, Ref<EnemyAttack>>& templates) {
  std::string name = U::xml_str(e, "name", true);
  std::string nick = U::xml_str(e, "nick", true);
  XmlElement graphic = e.element("graphic");
  std::string graphicName = U::xml_str(graphic, "id", true);
  std::string skinName = U::xml_str(graphic, "skin", true);
  std::string deathEffect =
      e.hasElement("death_effect") ? U::xml_str(e.element("death_effect"), "id", true) : "";

  auto base = make<EnemyStats>();
  auto growth = make<EnemyStats>();
  XmlElement stats = e.element("stats");
  // Base hit points are cut to a whole number, so 12.9 becomes 12. The growth value below keeps
  // its fraction.
  base->hp = std::trunc(U::xml_f(stats, "hp"));
  base->attack = U::xml_f(stats, "str");
  // The table has a single speed, which feeds both attacking and walking; the level-up speed is
  // treated the same way.
  base->attack_speed = base->walk_speed = U::xml_f(stats, "speed");
  base->psi_reward = U::xml_f(stats, "psi");
  base->gold_reward = U::xml_f(stats, "gold");
  base->xp_reward = U::xml_f(stats, "xp");
  base->armor_abs = U::xml_f(stats, "armor");
  base->armor_mult = U::xml_f(stats, "armor_mult");
  XmlElement up = e.element("levelup");
  growth->hp = U::xml_f(up, "hp");
  growth->attack_speed = growth->walk_speed = U::xml_f(up, "speed");
  // The level-up element calls this value "attack", while the base stats element calls it "str".
  growth->attack = U::xml_f(up, "attack");
  growth->psi_reward = U::xml_f(up, "psi");
  growth->gold_reward = U::xml_f(up, "gold");
  growth->xp_reward = U::xml_f(up, "xp");
  growth->armor_abs = U::xml_f(up, "armor");
  growth->armor_mult = U::xml_f(up, "armor_mult");
  // The table carries regeneration on levelup only: base and growth are the same.
  base->regen_abs = growth->regen_abs = U::xml_f(up, "regen");
  base->regen_mult = growth->regen_mult = U::xml_f(up, "regen_mult");

  XmlElement flavor = e.element("flavor");
  std::string flavorText = U::xml_str(flavor, "text");
  std::string flavorName = U::xml_str(flavor, "name");

  double shadowSize = 0;
  auto shadowOffset = offsetOf(e, "shadow");
  // The size is 0 without a shadow element, and falls back to 1 when the element is there but
  // gives no size.
  if (e.hasElement("shadow")) shadowSize = U::xml_f(e.element("shadow"), "size", 1);
  auto selectBoxOffset = offsetOf(e, "select_box_offset");
  // The box size is held in a point, with the width as x and the height as y.
  auto selectBox = offsetOf(e, "select_box", "width", "height");
  auto uiOffset = offsetOf(e, "ui_offset");
  auto menuOffset = offsetOf(e, "menu_offset");
  auto waveOffset = offsetOf(e, "wave_offset");
  auto zoneBox = kite::math::KtRect::get(0, 0, 0, 0);
  if (e.hasElement("zone_box")) {
    XmlElement z = e.element("zone_box");
    zoneBox->x = U::xml_f(z, "x");
    zoneBox->y = U::xml_f(z, "y");
    zoneBox->width = U::xml_f(z, "w");
    zoneBox->height = U::xml_f(z, "h");
  }
  auto numberOffset = offsetOf(e, "number_offset");
  auto hpOffset = offsetOf(e, "hp_offset");

  auto effectOffsets = std::make_shared<std::vector<Ref<StructStringPoint>>>();
  if (e.hasElement("effect_offset")) {
    for (const XmlElement& x : e.element("effect_offset").elements("effect")) {
      std::string id = x.attribute("id");
      auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(x, "x"), U::xml_f(x, "y"));
      effectOffsets->push_back(make<StructStringPoint>(id, pt));
    }
  }
  // Null unless there is at least one hp row, so an empty multi_health element counts the same as
  // none. The effect offsets above are different: that list exists even when it is empty.
  std::shared_ptr<std::vector<Ref<StructIntIntPair>>> multiHealth;
  if (e.hasElement("multi_health") && e.element("multi_health").hasElement("hp")) {
    multiHealth = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
    for (const XmlElement& h : e.element("multi_health").elements("hp"))
      multiHealth->push_back(make<StructIntIntPair>(U::xml_i(h, "value"), U::xml_i(h, "levelup")));
  }
  std::string spawnType;
  auto spawnLocs = std::make_shared<std::vector<Ref<StructStringNumPoint>>>();
  for (const XmlElement& sp : e.elements("spawn")) {
    std::string effect = U::xml_str(sp, "effect");
    // An effect is folded into the type text: id "rise" with effect "dust" gives
    // "rise,effect=dust". Each location keeps the type of its own spawn element, while the enemy
    // record receives the type of the last one.
    spawnType = effect.empty() ? sp.attribute("id") : U::xml_str(sp, "id") + ",effect=" + effect;
    for (const XmlElement& loc : sp.elements("loc")) {
      auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(loc, "x"), U::xml_f(loc, "y"));
      spawnLocs->push_back(make<StructStringNumPoint>(spawnType, 1, pt));
    }
  }
  auto colors = std::make_shared<std::vector<int32_t>>();
  for (const XmlElement& c : e.elements("color"))
    colors->push_back(static_cast<int32_t>(U::parseHex(U::xml_str(c, "value"))));
  base->weaks = std::make_shared<CreatureStats::Interactions>();
  base->strongs = std::make_shared<CreatureStats::Interactions>();
  // Both kinds of row have the same shape, so one loop fills both lists. The raw pointers stay
  // valid because base owns the lists throughout.
  for (const auto& [element, list] :
       {std::pair{"weak", base->weaks.get()}, std::pair{"strong", base->strongs.get()}}) {
    for (const XmlElement& w : e.elements(element)) {
      std::string value = w.attribute("value");
      // An empty flavour interacts with nothing: it makes no record.
      if (value.empty()) continue;
      list->emplace_back(value, U::xml_str(w, "effect"), U::xml_f(w, "amount"));
    }
  }
  base->types = std::make_shared<CreatureStats::Names>();
  // These names go into the base stats and are also passed to the record's constructor further
  // down, so the list has to be complete by then.
  for (const XmlElement& t : e.elements("type")) base->types->push_back(t.attribute("value"));
  auto teleport = std::make_shared<std::vector<Ref<StructStringStringString>>>();
  if (e.hasElement("teleport")) {
    for (const XmlElement& c : e.element("teleport").elements("condition")) {
      std::string type = c.attribute("type");
      std::string value = c.attribute("value");
      std::string loc = c.attribute("loc");
      teleport->push_back(make<StructStringStringString>(type, value, loc));
    }
  }
  base->walk_types = std::make_shared<CreatureStats::Names>();
  for (const XmlElement& w : e.elements("walk")) base->walk_types->push_back(w.attribute("value"));
  base->immune = std::make_shared<CreatureStats::Names>();
  if (e.hasElement("immunities"))
    for (const XmlElement& i : e.element("immunities").elements("immune"))
      base->immune->push_back(i.attribute("value"));
  // The name "death" is used only when there is no sounds element at all; otherwise the element's
  // own attribute decides.
  std::string sfxDeath =
      e.hasElement("sounds") ? U::xml_str(e.element("sounds"), "death") : "death";

  auto attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  for (const XmlElement& a : e.elements("attack")) {
    std::string id = U::xml_str(a, "id", true);
    double chance = U::xml_f(a, "chance");
    double xoff = U::xml_f(a, "xoff");
    double yoff = U::xml_f(a, "yoff");
    // The horizontal offset is mirrored for the left and dropped for the centre. With xoff 12 and
    // yoff -5 the points are left (-12, -5), right (12, -5) and centre (0, -5).
    auto left = std::make_shared<vellum::geom::Point>(-xoff, yoff);
    auto right = std::make_shared<vellum::geom::Point>(xoff, yoff);
    auto centre = std::make_shared<vellum::geom::Point>(0, yoff);
    auto found = templates.find(id);
    // A reference to an unknown template stops the bake rather than leaving the enemy an attack
    // short; the message gives the id to look for.
    if (found == templates.end()) throw Error("No Creature Attack found! (" + id + ")");
    // The rate and positions differ per enemy, so they are set on a copy. Written to the template,
    // they would reach every later enemy that uses the same attack.
    auto copy = vellum::core::cast<EnemyAttack>(found->second->copy());
    copy->pos_points = make<PosPoints>(centre, centre, left, right);
    copy->rate = chance;
    attacks->push_back(copy);
  }

  std::string nickname = locale_get(nick);
  std::string flavorNameText = locale_get(flavorName);
  std::string flavorTextText = locale_get(flavorText);
  // Two single quotes in a row stand for a double quote in the text, so ''hi'' becomes "hi". This
  // comes after the lookup, so it works on the text that will be shown and not on the key.
  replaceAll(flavorTextText, "''", "\"");

  auto record = make<EnemyParams>(name, 1, base, attacks, base->types, nullptr, nickname, spawnType,
                                  0, nullptr, deathEffect, flavorTextText, flavorNameText,
                                  spawnLocs, sfxDeath, teleport);
  // What follows has no place in the constructor call and is set field by field, so a new table
  // value needs both its reading above and its line here.
  record->graphicName = graphicName;
  record->skinName = skinName;
  record->list_colors = colors;
  record->stats_up = growth;
  record->select_box_offset = selectBoxOffset;
  record->select_box = selectBox;
  record->ui_offset = uiOffset;
  record->wave_offset = waveOffset;
  record->menu_offset = menuOffset;
  record->number_offset = numberOffset;
  record->hp_offset = hpOffset;
  record->shadow_offset = shadowOffset;
  record->shadow_size = shadowSize;
  record->effect_offsets = effectOffsets;
  record->zone_box_rect = zoneBox;
  record->multi_health = multiHealth;
  return record;
}

void DataLoader::_bakeGraphics() {}

void DataLoader::loadFile(const std::string& path,
                          const vellum::core::Callable<void(vellum::events::Event&)>& onComplete) {
  auto loader = vellum::core::make<vellum::net::URLLoader>();
  loader->load(vellum::core::make<vellum::net::URLRequest>(path));
  loader->addEventListener(vellum::events::Event::COMPLETE, onComplete);
  // The listener holds the loader weakly, so a pending request does not keep this DataLoader
  // alive. If it is gone when the error arrives, the event is ignored.
  std::weak_ptr<DataLoader> weak = self<DataLoader>();
  loader->addEventListener(vellum::events::IOErrorEvent::IO_ERROR,
                           vellum::events::Listener([weak](vellum::events::Event& e) {
                             auto me = weak.lock();
                             auto* io = dynamic_cast<vellum::events::IOErrorEvent*>(&e);
                             if (me && io) me->loadError(*io);
                           }));
}

void DataLoader::loadError(vellum::events::IOErrorEvent&) {}

// --- Lookups ---

vellum::core::Ref<CreatureAttack> DataLoader::getAttack(const std::string& name) {
  if (!omni || !omni->list_attacks) return nullptr;
  for (const auto& a : *omni->list_attacks)
    if (a && a->name == name) return a;
  return nullptr;
}

std::vector<vellum::core::Ref<CreatureAttack>> DataLoader::getAllAttacks(
    const std::vector<std::string>& names) {
  std::vector<vellum::core::Ref<CreatureAttack>> out;
  out.reserve(names.size());
  // Names without an attack add a null, so the result always has one entry per name in the same
  // order and callers can pair them by index.
  for (const auto& n : names) out.push_back(getAttack(n));
  return out;
}

std::string DataLoader::getHeadGraphic(const std::string&) {
  throw Error("not implemented");
}

std::string DataLoader::getClassGraphic(const std::string&) {
  throw Error("not implemented");
}

std::string DataLoader::getGraphicIconCropClass(const std::string& name) {
  // Builds the graphic's name by suffix and looks it up in the "defenders" folder: "knight" asks
  // for "knight_icon_crop". The methods below differ only in the suffix.
  return U::gfx(name + "_icon_crop", "defenders");
}

std::string DataLoader::getGraphicBigIconCropClass(const std::string& name) {
  return U::gfx(name + "_icon_big", "defenders");
}

std::string DataLoader::getGraphicBigIconClass(const std::string& name) {
  return U::gfx(name + "_icon_big", "defenders");
}

std::string DataLoader::getGraphicIconClass(const std::string& name) {
  return U::gfx(name + "_icon", "defenders");
}

std::string DataLoader::getGraphicHeadClass(const std::string& name) {
  return U::gfx(name + "_head", "defenders");
}

std::string DataLoader::getGraphicClass(const std::string& name, const std::string& folder1,
                                        const std::string& folder2, const std::string& folder3,
                                        const std::string& folder4) {
  return U::gfx(name, folder1, folder2, folder3, folder4);
}

vellum::core::Ref<vellum::core::DynamicArray> DataLoader::getStuffList() {
  return vellum::core::Dynamic::array();
}

vellum::core::Dynamic DataLoader::getDataClass(const vellum::core::Dynamic&,
                                               const vellum::core::Dynamic&) {
  return vellum::core::Dynamic();
}

}  // namespace com::corvanta::vexil

// Registers the class for reflection under its dotted name, with Object as its base and a
// constructor that takes no arguments. It stands outside the namespace, hence the full names.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::DataLoader, "com.corvanta.vexil.DataLoader",
                    vellum::core::Object) {
  c.constructor();
}
