/*
 * Turns the game's XML tables into definition lists on the hub, omni. A bake method names a table;
 * runStep loads it, makes it the current one in myXML, runs the matching body and puts the file's
 * name in front of an Error it throws. Bodies such as those for spells, items and classes build
 * their result apart and store it last, so a bad table leaves the old data. Order matters between
 * steps: skills attach to classes baked earlier, and enemies copy attack templates that were read
 * before them.
 */
#include "vexil/app/DataLoader.h"

#include <cmath>
#include <unordered_map>

#include "kite/addons/ui/U.h"
#include "kite/editors/ColorIndex.h"
#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLLoader.h"
#include "vellum/net/URLRequest.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/data/CultureBucket.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeyTypes.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/data/StatBucket.h"
#include "vexil/effects/EffectParams.h"
#include "vexil/effects/NumberEffectParams.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/StructStringStringInt.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/StructStringStringString.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using kite::editors::EntityGraphics;
using kite::editors::EntitySkin;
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
  // Keeps the pointer and a copy of the entries, because a step may either replace the list or
  // append to it in place. Entries that are references are shared, not cloned, so a change made
  // inside one of them is not undone.
  explicit ListSnapshot(const L& list) : _list(list) {
    if (list) _items = *list;
  }
  // Refills the old list object before pointing the field at it, so other holders of that object
  // see the former entries too. A list that was null becomes null again.
  void restore(L& field) const {
    if (_list) *_list = _items;
    field = _list;
  }

 private:
  L _list;
  typename L::element_type _items;
};

template <typename T>
std::shared_ptr<std::vector<Ref<T>>> newList() {
  // Starts empty and not null, so a table without matching elements still puts a usable list on
  // the hub.
  return std::make_shared<std::vector<Ref<T>>>();
}

// Every piece between commas, empty ones included ("" is one empty piece); refused past
// `most` pieces.
std::vector<std::string> splitAtCommas(const std::string& text, size_t most,
                                       const std::string& what) {
  // Cuts without trimming: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Tested before the push, so a text of exactly `most` pieces passes and one more throws. With
    // a limit of 3, "a,b,c" is accepted and "a,b,c,d" is refused when the fourth piece is reached.
    if (out.size() == most)
      throw Error(what + " holds more than " + std::to_string(most) + " entries");
    out.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    // After a trailing comma this equals the text's length, which find and substr both accept; the
    // next round then adds the last, empty piece.
    start = comma + 1;
  }
}

// An error that already names its step's file; an enclosing step passes it on unchanged.
class StepError : public Error {
 public:
  using Error::Error;
};

// Moves past the text it has put in, so a replacement that contains `from` is not replaced again.
// `from` must not be empty, since find would match at each position and the loop would not end;
// both callers pass a literal.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Has to run before the bake methods, which write through omni without testing it. After clear()
// the loader needs a new init for the same reason.
void DataLoader::init(const vellum::core::Ref<OmniData>& omni_,
                      const std::shared_ptr<lexicon::Lexicon>& tongue_) {
  omni = omni_;
  tongue = tongue_;
  myXML = XmlElement();
}

void DataLoader::clear() {
  myXML = XmlElement();
  omni = nullptr;
  tongue = nullptr;
}

// readEnemy sends the nickname and the flavour name and text through here, so they reach the enemy
// record as the strings the table holds.
std::string DataLoader::locale_get(const std::string& key, const std::string&, bool) {
  // The lookup through the locale service arrives with the service; the start-up gives none.
  return key;
}

// Loads the table and passes it to the overload that takes one. The folder and id also make the
// name used in errors: "assets/xml/" and "entities/colors" give "assets/xml/entities/colors.xml".
void DataLoader::runStep(const std::string& id, const std::string& folder,
                         const std::function<void()>& body) {
  std::string file = folder + id + ".xml";
  XmlElement table;
  try {
    table = U::xml(id, "xml", true, folder);
  } catch (const Error& e) {
    // Read inside another step (the journal's, inside the styles'), the table's own error
    // names its file first and no other.
    const std::string& message = e.message();
    // rfind from position 0 is a prefix test: a message that already begins with the file's name
    // is kept as it is, so the name does not appear twice. Throwing a StepError tells an enclosing
    // step to add nothing more.
    throw StepError(message.rfind(file + ": ", 0) == 0 ? message : file + ": " + message,
                    e.errorID());
  }
  runStep(id, table, file, body);
}

// Runs a body with the given table as the current one. Steps can nest, as the journal's does
// inside its styles' step, so the outer id and file are put back when the body returns or throws
// an Error. myXML is not put back: after an inner step, table() and references it returned earlier
// show the inner table.
void DataLoader::runStep(const std::string& id, const XmlElement& table, const std::string& file,
                         const std::function<void()>& body) {
  std::string outerId = _stepId;
  std::string outerFile = _stepFile;
  _stepId = id;
  _stepFile = file;
  myXML = table;
  try {
    body();
  } catch (const StepError&) {
    // StepError is itself an Error, so its handler has to come before the general one; otherwise
    // the outer step would put its own file name in front of the inner step's.
    _stepId = outerId;
    _stepFile = outerFile;
    throw;
  } catch (const Error& e) {
    _stepId = outerId;
    _stepFile = outerFile;
    throw StepError(file + ": " + e.message(), e.errorID());
  }
  _stepId = outerId;
  _stepFile = outerFile;
}

// The bodies fetch their repeated elements through this limit, which bounds their loops and lists.
// Exactly MAX_RECORDS elements still pass, and no match gives an empty list, so callers need no
// test for it.
std::vector<XmlElement> DataLoader::records(const XmlElement& parent, const std::string& name) {
  std::vector<XmlElement> list = parent.elements(name);
  if (list.size() > MAX_RECORDS)
    throw Error(parent.name() + " holds more than " + std::to_string(MAX_RECORDS) + " " + name +
                " elements");
  return list;
}

// For bodies that cannot work without a table. Those that accept a missing one, such as the
// tutorials, the puppets and the graphics, test or pass on myXML themselves. The message takes its
// name from _stepId, so it makes sense inside a step.
const XmlElement& DataLoader::table() const {
  if (!myXML) throw Error("the data table \"" + _stepId + "\" is missing");
  return myXML;
}

// --- Entries ---

void DataLoader::bakeHeroes() {
  runStep("heroes", "assets/xml/", [this] { _bakeHeroes(); });
}
// Needs omni->journalData to exist. The style step sees to that and calls this method itself, so
// baking the styles reads the pages as well.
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
// Builds new class objects as bakeCharClasses does. Skill trees and attacks that bakeSkills
// attached stay with the old objects, so the skills have to be baked again afterwards.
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
  // Loads its own table and leaves the current one in place; no table means no puppets.
  XmlElement current = myXML;
  auto list = newList<PuppetEntry>();
  runStep("puppet", "assets/xml/", [this, &list] {
    if (!myXML) return;
    for (const XmlElement& e : records(myXML, "puppet")) list->push_back(PuppetEntry::fromXML(e));
  });
  // runStep leaves the puppet table in myXML, so the table that was current before is put back by
  // hand.
  myXML = current;
  omni->list_puppets = list;
}
void DataLoader::bakeStats() {
  runStep("stats", "assets/xml/", [this] { _bakeStats(); });
}
void DataLoader::bakeSkills() {
  runStep("defender_skills", "assets/xml/", [this] { _bakeSkills(); });
}
// Works without runStep, as no table is read here, so an error gets no file name put in front of
// it.
void DataLoader::bakeProgression() {
  omni->xml_game_progression_str = UU::bakeGameProgressionStr();
}
void DataLoader::bakeTutorials() {
  runStep("index", "assets/maps/", [this] { _bakeTutorials(); });
}
void DataLoader::bakeItems() {
  runStep("items", "assets/xml/", [this] { _bakeItems(); });
}
// Two separate steps with a file each: if the second one fails, the graphics read by the first are
// already on the hub.
void DataLoader::bakeEffects() {
  runStep("entities/effects/graphics", "assets/xml/", [this] { _bakeEffectGraphics(); });
  runStep("entities/effects/effects", "assets/xml/", [this] { _bakeEffects(); });
}
void DataLoader::bakeTips() {
  runStep("tips", "assets/xml/", [this] { _bakeTips(); });
}
void DataLoader::bakeHotKeys() {
  runStep("hotkeys", "assets/xml/", [this] { _bakeHotKeys(); });
}
// Appends to the lists bakeEnemies made, so it belongs after that call. In the other order
// bakeEnemies would start new lists and the plus entries would be lost.
void DataLoader::bakePlusEnemies() {
  runStep("enemy_plus", "assets/xml/", [this] { bakeEnemyChain(true); });
}
void DataLoader::bakeEnemies() {
  runStep("enemy", "assets/xml/", [this] { bakeEnemyChain(false); });
}
// Reads no table: it has the rewards already held by the map index refresh themselves, the plain
// ones and the plus ones. Without an index or its pearls there is nothing to do.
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
// U::getXML supplies this table, so the overload that takes a ready table is used, and the path is
// written out to give errors a file name.
void DataLoader::bakeGraphics() {
  runStep("graphics", U::getXML("graphics"), "assets/xml/graphics.xml",
          [this] { _bakeGraphics(); });
}

// --- Bodies: each arrives with the definitions it builds ---

namespace {

// What the spells table may hold: far more than the game has, little enough to stay quick.
constexpr size_t MAX_SPELLS = 4096;
constexpr size_t MAX_SPELL_ACTIONS = 256;

}  // namespace

void DataLoader::_bakeSpells(const XmlElement& xml) {
  if (!xml) throw Error("the data table \"spells\" is missing");
  auto elements = xml.elements("spell");
  if (elements.size() > MAX_SPELLS)
    throw Error("more than " + std::to_string(MAX_SPELLS) + " spell elements");
  auto list = std::make_shared<std::vector<vellum::core::Ref<Spell>>>();
  for (const auto& spell : elements) {
    std::string name = U::xml_str(spell, "name", true);
    std::string cost = U::xml_str(spell, "cost", true);
    int32_t num = U::xml_i(spell, "num");
    double x = U::xml_f(spell, "x");
    double y = U::xml_f(spell, "y");
    double z = U::xml_f(spell, "z");
    std::string txt = U::xml_str(spell, "txt", true);
    int32_t magnitude = U::xml_i(spell, "magnitude");
    std::string type = U::xml_str(spell, "type", true);
    std::string sound = U::xml_str(spell, "sound", true);
    vellum::core::Dynamic effect = Spell::effectFromXML(spell);
    bool unique = U::xml_bool(spell, "unique");
    // Stays true without a place element, and the same default is passed for a place element that
    // lacks the attribute, so a spell has to state the restriction.
    bool anywhere = true;
    if (spell.hasElement("place")) anywhere = U::xml_bool(spell.element("place"), "anywhere", true);
    // Stays null without an offset element, which keeps "no offset" distinct from an offset of 0,
    // 0.
    vellum::core::Ref<kite::math::KtPoint> offset;
    if (spell.hasElement("offset")) {
      XmlElement at = spell.element("offset");
      // A point of its own, not from the pool: the definition keeps it for the whole run.
      offset = vellum::core::make<kite::math::KtPoint>(U::xml_f(at, "x"), U::xml_f(at, "y"));
    }
    // Counted before arrayFromXML runs, so an oversized spell is refused before its actions are
    // built.
    if (spell.elements("action").size() > MAX_SPELL_ACTIONS)
      throw Error("spell \"" + name + "\" has more than " + std::to_string(MAX_SPELL_ACTIONS) +
                  " action elements");
    auto actions = SpellAction::arrayFromXML(spell);
    list->push_back(vellum::core::make<Spell>(type, name, num, cost, txt, x, y, z, magnitude, sound,
                                              effect, offset, unique, actions, anywhere));
  }
  // Stored only once every element has been read, so a failing table leaves the old list.
  omni->list_base_spells = list;
}
void DataLoader::_bakeJournalStyle() {
  // The styles are in place before the pages are read.
  auto journal = make<JournalData>();
  // Goes onto the hub at once because _bakeJournal does not get the object passed: it finds it
  // through omni->journalData.
  omni->journalData = journal;
  // The style table has to be used up before bakeJournal is called, since the inner step replaces
  // the current table and table() would then return the journal's pages.
  journal->setupStyles(table());
  bakeJournal();
}
void DataLoader::_bakeJournal() {
  const XmlElement& root = table();
  (void)records(root, "entry");
  // The result of the records call above is dropped: it serves as the limit on entries, refusing
  // an oversized table before setupJournal walks the root by itself.
  omni->journalData->setupJournal(root);
}
void DataLoader::_bakeCutscenes() {
  const XmlElement& root = table();
  auto list = newList<StructStringStringString>();
  for (const XmlElement& e : records(root, "scene"))
    list->push_back(make<StructStringStringString>(
        U::xml_str(e, "name", true), U::xml_str(e, "title", true), U::xml_str(e, "act", true)));
  omni->list_cutscene_titles = list;
}
void DataLoader::_bakeStats() {
  auto stats = std::make_shared<std::vector<Ref<StatBucket>>>();
  for (const XmlElement& e : records(table(), "stat")) {
    std::string id = U::xml_str(e, "id");
    bool visible = U::xml_bool(e, "visible", true);
    // The upper-case id supplies the text keys used when the table gives no text of its own: a
    // stat with the id "speed" falls back to "$MISC_SPEED", "$MISC_SPEED_SHORT" and
    // "$STAT_DESC_SPEED".
    const std::string key = Conventions::upper(id);
    std::string name = U::xml_str(e, "name", false, "$MISC_" + key);
    std::string shortName = U::xml_str(e, "short", false, "$MISC_" + key + "_SHORT");
    std::string description = U::xml_str(e, "description", false, "$STAT_DESC_" + key);
    std::string format = U::xml_str(e, "format", true, "decimal");
    // The negative default, here and for digits, keeps a count that is not given apart from a
    // count of 0.
    int32_t decimals = U::xml_i(e, "decimals", -1);
    int32_t digits = U::xml_i(e, "digits", -1);
    double multiplier = U::xml_f(e, "multiplier", 1);
    stats->push_back(make<StatBucket>(id, visible, name, shortName, description, format, decimals,
                                      digits, multiplier));
  }
  // The level-up table reads its own files; both are stored only once both have read.
  auto table = make<LevelUpTable>();
  omni->list_stats = stats;
  omni->level_up_table = table;
}
// Reads from the current table and not from a file of its own, so it has to be called inside a
// step; _bakeSkills does so while the skill table is in place.
void DataLoader::bakeHiddenFlavors() {
  auto flavors = std::make_shared<std::vector<std::string>>();
  for (const XmlElement& f : records(table().element("hidden_flavors"), "flavor"))
    flavors->push_back(U::xml_str(f, "id", true));
  omni->list_ui_hidden_flavors = flavors;
}
void DataLoader::_bakeTutorials() {
  auto battle = newList<TutorialBucket>();
  auto overworld = newList<TutorialBucket>();
  auto party = newList<TutorialBucket>();
  // Without a map index there are no tutorials; the map index's own reader names it missing.
  if (myXML) {
    // Ties a section's element name to the list it fills. A section that is absent leaves its list
    // empty, so the hub gets three lists in any case; a further section needs a row here, a list
    // and a hub field.
    const std::pair<const char*, OmniData::List<TutorialBucket>*> sections[] = {
        {"battle_screen_data", &battle},
        {"overworld_data", &overworld},
        {"party_screen_data", &party}};
    for (const auto& [name, list] : sections) {
      if (!myXML.hasElement(name)) continue;
      for (auto& b : TutorialBucket::listFromXML({myXML.element(name)}, false))
        (*list)->push_back(std::move(b));
    }
  }
  omni->list_battle_screen_tutorials = battle;
  omni->list_overworld_tutorials = overworld;
  omni->list_party_screen_tutorials = party;
}
void DataLoader::_bakeTips() {
  auto list = newList<StructStringStringPair>();
  for (const XmlElement& e : records(table(), "tip"))
    list->push_back(make<StructStringStringPair>(U::xml_str(e, "title"), U::xml_str(e, "text")));
  omni->list_tips = list;
}
void DataLoader::_bakeItems() {
  const XmlElement& root = table();
  // Built whole before it replaces the hub's catalogue: a table that fails leaves the old one.
  auto index = make<ItemIndex>();
  // The first of two passes. The definitions have to be in the index before the second pass asks
  // it for its classes, because those classes decide which item tags are looked up at all.
  for (const auto& definition : records(root, "definition")) {
    const auto itemClass = enums::ItemClasses::fromString(U::xml_str(definition, "class"));
    const std::string type = U::xml_str(definition, "type");
    const std::string stat = U::xml_str(definition, "stat", true);
    auto stats = std::make_shared<ItemDef::Stats>();
    // "unknown" stands for no stat and is left out. The stat children are added after the
    // attribute, so stat="attack" with a child of value "speed" gives the list "attack", "speed",
    // and stat="unknown" with the same child gives "speed" alone.
    if (stat != "unknown") stats->push_back(stat);
    for (const auto& child : records(definition, "stat"))
      stats->push_back(U::xml_str(child, "value"));
    index->addDef(make<ItemDef>(itemClass, type, stats));
  }
  for (const auto itemClass : index->getClasses()) {
    const std::string tag = enums::ItemClasses::toString(itemClass);
    for (const auto& element : records(root, tag)) {
      const std::string name = U::xml_str(element, "name", true);
      Ref<Item> item;
      try {
        item = make<Item>(
            name, U::xml_str(element, "description"), itemClass, U::xml_str(element, "type", true),
            static_cast<double>(U::xml_i(element, "bonus")), U::xml_i(element, "cost"),
            U::xml_i(element, "lvl"), U::xml_str(element, "special", true),
            U::xml_str(element, "cost_type", true));
      } catch (const Error& e) {
        // Adds the tag and the item's name, so the message leads to one element among many of the
        // same kind; runStep then puts the file in front.
        throw Error("element <" + tag + " name=\"" + name + "\">: " + e.message());
      }
      index->addItem(item);
    }
  }
  omni->itemIndex = index;
  refreshItemRewards();
}

// The same walk as in bakeRewards, narrowed to rewards of type "item", since a change of the
// catalogue concerns no other kind.
void DataLoader::refreshItemRewards() {
  // The item rewards' descriptions name items, so they are rebuilt once the catalogue exists.
  if (!omni->index || !omni->index->pearls) return;
  for (const auto& pearl : *omni->index->pearls) {
    if (!pearl || !pearl->list_rewards) continue;
    for (const auto* list : {&pearl->list_rewards, &pearl->list_plus_rewards})
      if (*list)
        for (const auto& reward : **list)
          if (reward && reward->type == "item") reward->refresh();
  }
}
void DataLoader::_bakeEffectGraphics() {
  auto list = newList<EntityGraphics>();
  for (const XmlElement& e : records(table(), "graphic")) {
    auto graphic = make<EntityGraphics>();
    graphic->name = U::xml_str(e, "name", true);
    graphic->scaleWithHardware = U::xml_bool(e, "hardware_scale", true);
    // Both skins are made whether or not the element has a child of that name. Without the child,
    // the skin keeps the sizes, offsets and scales a new EntitySkin starts with, and has just its
    // name, path, source and colour mode set.
    _bakeEffectGraphicsGetSkin(graphic, e, "original");
    _bakeEffectGraphicsGetSkin(graphic, e, "hd");
    graphic->getAnimsFromXML(e);
    list->push_back(graphic);
  }
  omni->list_effect_graphics = list;
}

// Makes one skin and files it in the graphic's skin map under skinName. The map entry is what
// matters to _bakeEffectGraphics, which does not use the returned reference.
Ref<EntitySkin> DataLoader::_bakeEffectGraphicsGetSkin(const Ref<EntityGraphics>& graphic,
                                                       const XmlElement& element,
                                                       const std::string& skinName) {
  auto skin = make<EntitySkin>();
  skin->name = skinName;
  skin->path = skinName == "hd" ? "_hd/effects" : "_orig/effects";
  skin->asset_src = U::xml_str(element, "name", true);
  if (element.hasElement(skinName)) {
    XmlElement sizes = element.element(skinName);
    skin->width = U::xml_i(sizes, "width");
    skin->height = U::xml_i(sizes, "height");
    skin->off_x = U::xml_i(sizes, "off_x");
    skin->off_y = U::xml_i(sizes, "off_y");
    // One scale serves both axes unless an axis has its own: scale="2" with scale_y="3" gives 2
    // across and 3 down, and no scale at all gives 1 for both.
    double scale = U::xml_f(sizes, "scale", 1);
    skin->scaleX = U::xml_f(sizes, "scale_x", scale);
    skin->scaleY = U::xml_f(sizes, "scale_y", scale);
    // A scale that is no positive number (NaN included) would hide or break the sprite.
    if (!(skin->scaleX > 0)) skin->scaleX = 1;
    if (!(skin->scaleY > 0)) skin->scaleY = 1;
    skin->blend = U::blendModeFromString(U::xml_str(sizes, "blend", true));
  }
  skin->color_change_mode = EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE;
  graphic->map_skins->set(skinName, skin);
  return skin;
}

void DataLoader::_bakeEffects() {
  const XmlElement& root = table();
  auto effects = newList<EffectParams>();
  auto numbers = newList<NumberEffectParams>();
  for (const XmlElement& e : records(root, "effect")) {
    std::string name = U::xml_str(e, "name", true);
    std::string graphic = U::xml_str(e, "graphic", true);
    std::string colors = U::xml_str(e, "colors");
    // Stays null when the effect lists no colours, so that case differs from a list that has
    // entries.
    EffectParams::ColorList list;
    if (!colors.empty()) {
      list = std::make_shared<std::vector<uint32_t>>();
      for (const std::string& piece :
           splitAtCommas(colors, U::MAX_LIST_NUMBERS, "the colors of effect " + name)) {
        // A piece that cannot be read as a colour becomes 0 and is not dropped, so the colours
        // after it keep their positions: three pieces with an unreadable second one still give
        // three entries.
        auto color = kite::util::KtColor::fromString(piece);
        list->push_back(color ? static_cast<uint32_t>(*color) : 0u);
      }
    }
    effects->push_back(make<EffectParams>(name, graphic, list));
  }
  for (const XmlElement& e : records(root.element("number_effects"), "effect")) {
    bool hd = U::xml_bool(e, "hd", false);
    int32_t type = enums::DamageSignal::fromString(U::xml_str(e, "type", true));
    double size = U::xml_f(e, "size", 1);
    std::string asset = U::xml_str(e, "asset", true);
    auto tile = U::xml_pt(e, "tile");
    int32_t stroke = U::xml_i(e, "stroke");
    auto strokeColor = U::xml_color(e, "stroke_color", true, kite::util::KtColor(0xff000000u));
    int32_t chopNums = U::xml_i(e, "chop_nums");
    int32_t chopWide = U::xml_i(e, "chop_wide");
    std::string chars = U::xml_str(e, "chars", true);
    numbers->push_back(make<NumberEffectParams>(type, size, asset, tile, stroke,
                                                static_cast<uint32_t>(*strokeColor), hd, chars,
                                                chopNums, chopWide));
  }
  // Both lists are stored after both loops, so a fault in a number effect also leaves the plain
  // effects on the hub untouched.
  omni->list_effects = effects;
  omni->list_number_effects = numbers;
}
// Builds the table's sets, adds the player's own copies and then picks the set in force. The
// resulting list holds the table's sets in order, then "custom", then "gamepad_custom" if there is
// a gamepad set to copy. All three parts must be present before the presets are looked up.
void DataLoader::_bakeHotKeys() {
  const XmlElement& root = table();
  const std::string defaultId = U::xml_str(root.element("default_keys"), "id", true);
  auto sets = std::make_shared<std::vector<Ref<HotKeys>>>();
  // Begins with the set already on the hub. If the table's default id matches no configuration,
  // that set stays the candidate, and it may be null on a first run.
  Ref<HotKeys> inForce = omni->the_hotkeys;
  for (const XmlElement& c : records(root, "configuration")) {
    std::string id = U::xml_str(c, "id", true);
    HotKeyType type = HotKeyTypes::fromString(U::xml_str(c, "type"));
    auto bindings = std::make_shared<HotKeys::List>();
    for (const XmlElement& k : records(c, "key")) {
      std::string key = Conventions::upper(U::xml_str(k, "id"));
      std::string verb = U::xml_str(k, "verb", true);
      int32_t value = U::xml_i(k, "value");
      bindings->push_back(make<HotKey>(key, verb, value));
    }
    auto set = make<HotKeys>(id, type, bindings);
    sets->push_back(set);
    if (id == defaultId) inForce = set;
  }
  // The custom sets start as copies of table sets; without one there is nothing to copy.
  if (sets->empty()) (void)root.element("configuration");
  // front() needs a non-empty list, which is why the test for an empty table comes first. The copy
  // takes the first set's type along with its keys, then the player's options are applied to it.
  auto custom = sets->front()->copy("custom");
  custom->synchWithOptions(omni->options);
  sets->push_back(custom);
  for (const auto& set : *sets) {
    if (set->type != HotKeyType::Gamepad) continue;
    auto pad = set->copy("gamepad_custom");
    pad->synchWithOptions(omni->options);
    // Growing the vector may move its storage while the loop still walks it, so the break must
    // follow directly; neither the iterator nor `set` is used after this line.
    sets->push_back(pad);
    break;
  }
  // A preset that names no set is told, and the device's own first set of the table stands in:
  // the table's default for the keyboard, the pad's first set for the pad.
  const auto standIn = [&](HotKeyType device) {
    // The set chosen so far wins if it fits the device; otherwise the first fitting set in list
    // order does. If none fits, the chosen set comes back whatever its type, so the result can be
    // null when nothing was chosen.
    if (inForce && inForce->type == device) return inForce;
    for (const auto& set : *sets)
      if (set->type == device) return set;
    return inForce;
  };
  const auto& options = omni->options;
  // Checks the presets of both devices, not just of the one in use, so a bad name is told before
  // the player switches over. It has to run before inForce is changed below, because standIn would
  // otherwise start from the player's choice and not from the table's default.
  for (const HotKeyType device : {HotKeyType::Keyboard, HotKeyType::Gamepad}) {
    if (!options) break;
    const std::string key = device == HotKeyType::Gamepad ? "controls.gamepad.preset"
                                                          : "controls.keyboard.preset";
    const std::string preset = options->getString(key);
    bool named = false;
    for (const auto& set : *sets) named = named || set->id == preset;
    if (named) continue;
    if (const Ref<HotKeys> used = standIn(device))
      options->tellRefused(Main::saveFolder() + "options.xml", key, "names no set of keys",
                           "the set \"" + used->id + "\"");
  }
  if (options) {
    // Any value other than "gamepad" counts as the keyboard.
    const HotKeyType device = options->getString("controls.device") == "gamepad"
                                  ? HotKeyType::Gamepad
                                  : HotKeyType::Keyboard;
    const std::string preset = options->getString(
        device == HotKeyType::Gamepad ? "controls.gamepad.preset" : "controls.keyboard.preset");
    Ref<HotKeys> named;
    for (const auto& set : *sets)
      if (set->id == preset) {
        named = set;
        break;
      }
    inForce = named ? named : standIn(device);
  }
  omni->list_hotkeys = sets;
  omni->the_hotkeys = inForce;
}

// A three-way comparison for sorting in rising order: values 3 and 7 give -1, 7 and 3 give 1. The
// equality test comes first, so two unbound keys compare as 0 and the order stays consistent. Both
// references must be non-null.
int32_t DataLoader::sortHotKeys(const Ref<HotKey>& a, const Ref<HotKey>& b) {
  // Unbound values (-1) go last.
  if (a->value == b->value) return 0;
  if (a->value == -1) return 1;
  if (b->value == -1) return -1;
  return a->value < b->value ? -1 : 1;
}
// The first link of the enemy chain: this calls the attacks, and the attacks call the enemies, so
// one call reads the whole table.
void DataLoader::_bakeEnemyGraphics(bool plus) {
  _bakeEnemyAttacks(plus);
}

void DataLoader::bakeEnemyChain(bool plus) {
  // The chain changes three hub lists; a table that fails leaves all three as they were.
  ListSnapshot attacks(omni->list_enemy_attacks);
  ListSnapshot enemies(omni->list_enemies);
  ListSnapshot hidden(omni->list_enemy_hidden_flavors);
  try {
    _bakeEnemyGraphics(plus);
  } catch (...) {
    // The lists are changed on the hub while the table is still being read, so a failure late in
    // the chain, such as an enemy naming an unknown attack, would otherwise leave new attacks
    // beside a half-filled enemy list. Catching all types covers errors that are not an Error too.
    attacks.restore(omni->list_enemy_attacks);
    enemies.restore(omni->list_enemies);
    hidden.restore(omni->list_enemy_hidden_flavors);
    throw;
  }
}
void DataLoader::_bakeEnemyAttacks(bool plus) {
  const XmlElement& root = table();
  // Tests from the outside in: && stops at the first missing level, so element() is not asked for
  // a child whose parent is absent.
  bool found = root.hasElement("enemy_data") && root.element("enemy_data").hasElement("attacks") &&
               root.element("enemy_data").element("attacks").hasElement("attack");
  if (!found) {
    // A plus table may hold enemies alone, which then use the attacks already on the hub. The
    // plain table has nothing to fall back on and must bring attacks of its own.
    if (plus) {
      _bakeEnemies(true);
      return;
    }
    throw Error("enemy_data.attacks.attack node not found!");
  }
  // A plus table appends to the existing attacks and a plain one starts afresh. Creating the list
  // for a plus table without a predecessor lets it be baked alone.
  if (!plus || !omni->list_enemy_attacks)
    omni->list_enemy_attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  for (const XmlElement& a : records(root.element("enemy_data").element("attacks"), "attack"))
    omni->list_enemy_attacks->push_back(readEnemyAttack(a));
  _bakeEnemies(plus);
}

// Builds an attack as a template that enemies refer to by name. readEnemy copies it and sets the
// copy's rate and position points, so what is set for those here acts as a default.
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
  // The record takes range before damage, while the lines above read damage first. The arguments
  // are all plain doubles, so a swapped pair would compile and go unnoticed. The speed is not part
  // of the record: it goes to the attack itself.
  auto statRecord =
      make<EnemyAttackStats>(range, damage, cooldown, rangeUp, damageUp, cooldownUp,
                             U::xml_f(stats, "x"), U::xml_f(stats, "y"), U::xml_f(stats, "z"),
                             U::xml_f(up, "x"), U::xml_f(up, "y"), U::xml_f(up, "z"));
  auto offset = std::make_shared<vellum::geom::Point>(0, 0);
  offset->x = U::xml_f(a, "x_off");
  offset->y = U::xml_f(a, "y_off");

  auto flavors = std::make_shared<CreatureAttack::Flavors>();
  for (const XmlElement& f : records(a, "flavor")) {
    std::string id = U::xml_str(f, "id", true);
    double amount = U::xml_f(f, "amount");
    double time = U::xml_f(f, "time");
    double rate = U::xml_f(f, "rate");
    std::string ifTarget = U::xml_str(f, "if_target", true);
    auto flavor = make<CreatureAttackFlavor>(id, amount, time, rate, "");
    flavor->if_target = ifTarget;
    flavors->push_back(flavor);
  }
  auto offsets = std::make_shared<EnemyAttack::Offsets>();
  for (const XmlElement& o : records(a, "offset")) {
    std::string graphic = U::xml_str(o, "graphic_id", true);
    auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(o, "x"), U::xml_f(o, "y"));
    offsets->push_back(make<StructStringPoint>(graphic, pt));
  }
  // Stays null without an effects element. With one, the time entry comes first and the effects
  // follow in table order.
  std::shared_ptr<CreatureAttack::Effects> effects;
  if (a.hasElement("effects")) {
    XmlElement e = a.element("effects");
    effects = std::make_shared<CreatureAttack::Effects>();
    effects->push_back(make<StructStringNumPair>("time", U::xml_f(e, "time")));
    for (const XmlElement& x : records(e, "effect")) {
      std::string id = U::xml_str(x, "id", true);
      double chance = U::xml_f(x, "chance");
      std::string sfx = U::xml_str(x, "sfx", true);
      double sfxChance = U::xml_f(x, "sfx_chance");
      // A prime effect makes a single entry, and its chance and sound are not stored: id "spark"
      // gives "prime_spark" with 0. Otherwise "spark" with a chance of 0.5 and the sound "zap"
      // gives "spark" with 0.5, then "sfx:spark=zap" with the sound's own chance.
      if (U::xml_bool(x, "prime")) {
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

  auto attack = make<EnemyAttack>(name, type, statRecord, priority, speed, "attack_" + name,
                                  minLevel, isHelp, fancyName, projectile);
  attack->spell_id = spellId;
  attack->graphic_id = graphicId;
  attack->list_flavors = flavors;
  attack->list_offsets = offsets;
  // The template has one offset for all four directions; readEnemy gives its copies points that
  // differ between left, right and centre.
  attack->pos_points = make<PosPoints>(offset, offset, offset, offset);
  attack->list_effects = effects;
  return attack;
}
// Puts the new list on the hub before filling it. If an entry fails, the snapshot in
// bakeEnemyChain brings the former list back, so this should be called from inside that chain.
void DataLoader::bakeHiddenEnemyFlavors() {
  omni->list_enemy_hidden_flavors = std::make_shared<std::vector<std::string>>();
  for (const XmlElement& f :
       records(table().element("enemy_data").element("hidden_flavors"), "flavor"))
    omni->list_enemy_hidden_flavors->push_back(U::xml_str(f, "id", true));
}
void DataLoader::_bakeEnemies(bool plus) {
  // A plus table adds enemies but leaves the hidden flavours of the plain table in force.
  if (!plus) bakeHiddenEnemyFlavors();
  const std::vector<XmlElement> enemies = records(table().element("enemy_data"), "enemy");
  size_t start = 0;
  if (!plus || !omni->list_enemies)
    omni->list_enemies = std::make_shared<std::vector<Ref<EnemyParams>>>();
  else
    start = omni->list_enemies->size();
  // Makes room behind the enemies already there. With 10 on the hub and 3 in a plus table the list
  // grows to 13 and the loop fills places 10 to 12; for a plain table start is 0. The new places
  // are null until then, so a failure on the way needs the chain's rollback.
  omni->list_enemies->resize(start + enemies.size());
  // The first template of a name counts; looked up once per name, not per reference.
  std::unordered_map<std::string, Ref<EnemyAttack>> templates;
  // emplace does not overwrite, which is what keeps the first template of a name. For a plus table
  // the list begins with the plain attacks, so plus enemies can use those too, and on a shared
  // name the plain one wins. Templates without a name cannot be referred to and are left out.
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
  // Starts at 0, 0, so an enemy without the child still gets a point and not null. The attribute
  // names can be replaced, as for select_box, whose width and height are stored as x and y.
  auto pt = kite::math::KtPoint::get(0, 0);
  if (enemy.hasElement(child)) {
    XmlElement e = enemy.element(child);
    pt->set_x(U::xml_f(e, xName));
    pt->set_y(U::xml_f(e, yName));
  }
  return pt;
}

}  // namespace

// Builds one enemy record from its element: base values, growth, offsets, and its own copies of
// the attacks it names. An attack id missing from `templates` throws, so the attacks have to be
// read before the enemies.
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
  // The base hit points lose their fraction, 12.9 becoming 12, while the growth value below keeps
  // its own.
  base->hp = std::trunc(U::xml_f(stats, "hp"));
  // The table calls this value "str" on the stats element but "attack" on levelup, so the two
  // readers must not be made to match by name.
  base->attack = U::xml_f(stats, "str");
  // One speed in the table sets both the attack speed and the walk speed; the growth values follow
  // the same rule.
  base->attack_speed = base->walk_speed = U::xml_f(stats, "speed");
  base->psi_reward = U::xml_f(stats, "psi");
  base->gold_reward = U::xml_f(stats, "gold");
  base->xp_reward = U::xml_f(stats, "xp");
  base->armor_abs = U::xml_f(stats, "armor");
  base->armor_mult = U::xml_f(stats, "armor_mult");
  XmlElement up = e.element("levelup");
  growth->hp = U::xml_f(up, "hp");
  growth->attack_speed = growth->walk_speed = U::xml_f(up, "speed");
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

  // Two defaults are at work: without a shadow element the size is 0, while an element that gives
  // no size gets 1.
  double shadowSize = 0;
  auto shadowOffset = offsetOf(e, "shadow");
  if (e.hasElement("shadow")) shadowSize = U::xml_f(e.element("shadow"), "size", 1);
  auto selectBoxOffset = offsetOf(e, "select_box_offset");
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
    for (const XmlElement& x : records(e.element("effect_offset"), "effect")) {
      std::string id = x.attribute("id");
      auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(x, "x"), U::xml_f(x, "y"));
      effectOffsets->push_back(make<StructStringPoint>(id, pt));
    }
  }
  // Stays null unless the element has at least one hp child, so an empty multi_health is treated
  // like a missing one.
  std::shared_ptr<std::vector<Ref<StructIntIntPair>>> multiHealth;
  if (e.hasElement("multi_health") && e.element("multi_health").hasElement("hp")) {
    multiHealth = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
    for (const XmlElement& h : records(e.element("multi_health"), "hp"))
      multiHealth->push_back(make<StructIntIntPair>(U::xml_i(h, "value"), U::xml_i(h, "levelup")));
  }
  std::string spawnType;
  auto spawnLocs = std::make_shared<std::vector<Ref<StructStringNumPoint>>>();
  for (const XmlElement& sp : records(e, "spawn")) {
    std::string effect = U::xml_str(sp, "effect");
    // An id of "warp" with the effect "flash" gives "warp,effect=flash"; without an effect it is
    // just the id. The variable outlives the loop, so the record gets the type of the last spawn
    // element, while a location keeps the type of the element it stands in.
    spawnType = effect.empty() ? sp.attribute("id") : U::xml_str(sp, "id") + ",effect=" + effect;
    for (const XmlElement& loc : records(sp, "loc")) {
      auto pt = std::make_shared<vellum::geom::Point>(U::xml_f(loc, "x"), U::xml_f(loc, "y"));
      spawnLocs->push_back(make<StructStringNumPoint>(spawnType, 1, pt));
    }
  }
  auto colors = std::make_shared<std::vector<int32_t>>();
  for (const XmlElement& c : records(e, "color"))
    colors->push_back(static_cast<int32_t>(U::parseHex(U::xml_str(c, "value"))));
  base->weaks = std::make_shared<CreatureStats::Interactions>();
  base->strongs = std::make_shared<CreatureStats::Interactions>();
  // Reads both kinds with one loop. The raw pointers stay valid because base holds the two lists
  // throughout it.
  for (const auto& [element, list] :
       {std::pair{"weak", base->weaks.get()}, std::pair{"strong", base->strongs.get()}}) {
    for (const XmlElement& w : records(e, element)) {
      std::string value = w.attribute("value");
      // An empty flavour interacts with nothing: it makes no record.
      if (value.empty()) continue;
      list->emplace_back(value, U::xml_str(w, "effect"), U::xml_f(w, "amount"));
    }
  }
  base->types = std::make_shared<CreatureStats::Names>();
  for (const XmlElement& t : records(e, "type")) base->types->push_back(t.attribute("value"));
  auto teleport = std::make_shared<std::vector<Ref<StructStringStringString>>>();
  if (e.hasElement("teleport")) {
    for (const XmlElement& c : records(e.element("teleport"), "condition")) {
      std::string type = c.attribute("type");
      std::string value = c.attribute("value");
      std::string loc = c.attribute("loc");
      teleport->push_back(make<StructStringStringString>(type, value, loc));
    }
  }
  base->walk_types = std::make_shared<CreatureStats::Names>();
  for (const XmlElement& w : records(e, "walk")) base->walk_types->push_back(w.attribute("value"));
  base->immune = std::make_shared<CreatureStats::Names>();
  if (e.hasElement("immunities"))
    for (const XmlElement& i : records(e.element("immunities"), "immune"))
      base->immune->push_back(i.attribute("value"));
  std::string sfxDeath =
      e.hasElement("sounds") ? U::xml_str(e.element("sounds"), "death") : "death";

  auto attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  for (const XmlElement& a : records(e, "attack")) {
    std::string id = U::xml_str(a, "id", true);
    double chance = U::xml_f(a, "chance");
    double xoff = U::xml_f(a, "xoff");
    double yoff = U::xml_f(a, "yoff");
    // The table gives the offset for facing right and the left one is its mirror: xoff 10 and yoff
    // 4 give left -10, 4 and right 10, 4, while up and down share the centre point 0, 4.
    auto left = std::make_shared<vellum::geom::Point>(-xoff, yoff);
    auto right = std::make_shared<vellum::geom::Point>(xoff, yoff);
    auto centre = std::make_shared<vellum::geom::Point>(0, yoff);
    auto found = templates.find(id);
    if (found == templates.end()) throw Error("No Creature Attack found! (" + id + ")");
    // Several enemies may name the same template, so the rate and points are set on a copy;
    // written to the template itself, one enemy's values would show up in the next.
    auto copy = vellum::core::cast<EnemyAttack>(found->second->copy());
    copy->pos_points = make<PosPoints>(centre, centre, left, right);
    copy->rate = chance;
    attacks->push_back(copy);
  }

  std::string nickname = locale_get(nick);
  std::string flavorNameText = locale_get(flavorName);
  std::string flavorTextText = locale_get(flavorText);
  // Two single quotes in a row become one double quote, so ''Run'' is shown as "Run". This comes
  // after the locale lookup, so a looked-up text follows the same rule as one from the table.
  flavorTextText = replaceAll(flavorTextText, "''", "\"");

  auto record = make<EnemyParams>(name, 1, base, attacks, base->types, nullptr, nickname, spawnType,
                                  0, nullptr, deathEffect, flavorTextText, flavorNameText,
                                  spawnLocs, sfxDeath, teleport);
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
// Works on its argument and touches no hub state, so the file check below can call it on a table
// of its own. The parameter hides the member of the same name. A null table gives an empty result
// and skips the checks; a table with a scaling element must give both cutscene heights, and the
// error tells a missing height from one given as -1.
vellum::core::Ref<GraphicStyleData> DataLoader::readGraphics(const XmlElement& myXML) {
  auto graphics = make<GraphicStyleData>();
  if (myXML) {
    for (const XmlElement& e : records(myXML, "mode")) {
      std::string id = U::xml_str(e, "id", true);
      std::string values = U::xml_str(e, "values", true);
      graphics->addMode(id, nullptr,
                        splitAtCommas(values, MAX_RECORDS, "the values of mode " + id));
    }
    if (myXML.hasElement("scaling")) {
      for (const XmlElement& e : records(myXML.element("scaling"), "object")) {
        std::string id = U::xml_str(e, "id", true);
        // Height and value are independent: an object may carry either or both, and they are
        // stored separately under the same id. Testing for the attribute first keeps an absent one
        // from being stored as a number.
        if (e.hasAttribute("height")) graphics->addHeight(id, U::xml_i(e, "height"));
        if (e.hasAttribute("value")) graphics->addValue(id, U::xml_f(e, "value"));
      }
      for (const XmlElement& e : records(myXML, "fontdef"))
        graphics->addFontDef(U::xml_name(e), kite::addons::ui::FontDef::fromXML(e));
      // The cutscene screen divides by both; a missing one would make its scales negative.
      for (const char* id : {"cutscene_hd_scale", "cutscene_original_scale"})
        if (graphics->getHeight(id) <= 0)
          throw Error(std::string("the scaling object \"") + id + "\" needs a positive height (" +
                      (graphics->getHeight(id) == -1 && !graphics->heights.count(id)
                           ? std::string("it has none")
                           : "it has " + std::to_string(graphics->getHeight(id))) +
                      ")");
    }
  }
  return graphics;
}

void DataLoader::_bakeGraphics() {
  // A missing table gives an empty art-style table.
  omni->GRAPHICS = readGraphics(myXML);
}

namespace {

// The variable exists so that the rule is registered during static initialisation. Because
// readGraphics is the step's own reader, a table the step would refuse throws here in the same way
// before heightDamage is asked.
const bool graphicsRule = ModFileCheck::addValueRule(
    "assets/xml/graphics.xml", [](const std::string&, const XmlElement& root) {
      // Beyond what the step refuses, a height the art cannot be drawn at.
      return DataLoader::readGraphics(root)->heightDamage();
    });

}  // namespace

// --- Classes, skills and skill attacks, heroes, cultures and colours ---

namespace {

// The attributes of an element as name/value pairs, in document order.
ArrayStringPair attributePairs(const XmlElement& element) {
  // Takes the attributes as they stand, whatever their names, so a new key in the skill table
  // reaches skillInfo or levelStats without a change here.
  ArrayStringPair pairs = ArrayStringPair::_new();
  for (const pugi::xml_attribute& a : element.node().attributes())
    ArrayStringPair::push(pairs, std::string(a.name()), std::string(a.value()));
  return pairs;
}

// The counterpart of splitAtCommas for any separator, with no limit on the pieces. "skin_north" at
// '_' gives "skin" and "north", and a text without the separator comes back as a single piece.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

std::shared_ptr<vellum::geom::Point> pointOf(const XmlElement& element) {
  return std::make_shared<vellum::geom::Point>(U::xml_f(element, "x"), U::xml_f(element, "y"));
}

}  // namespace

// Gives null for an unknown id, and also when there is no hub or the classes have not been baked,
// so callers have to test the result. If two classes share an id, the first is returned.
Ref<CharacterClass> DataLoader::getCharClass(const std::string& id) {
  if (!omni || !omni->list_classes) return nullptr;
  for (const auto& c : *omni->list_classes)
    if (c && c->id == id) return c;
  return nullptr;
}

void DataLoader::_bakeCharClasses(const XmlElement& xml_) {
  // An empty argument falls back to the current table, which throws if that is missing as well.
  const XmlElement& xml = xml_ ? xml_ : table();
  // Caps and classes are built apart and stored together: a failing entry changes nothing.
  const int32_t levelCap = U::xml_i(xml.element("level_cap"), "value");
  const int32_t boostCap = U::xml_i(xml.element("boost_cap"), "value");
  const int32_t recruitCap = U::xml_i(xml.element("recruit_cap"), "value");
  const int32_t classCap = U::xml_i(xml.element("class_cap"), "value");
  const XmlElement data = xml.element("class_data");
  auto classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
  for (const XmlElement& entry : records(data, "class_entry")) {
    const std::string id = U::xml_str(entry, "id", true);
    const std::string graphic = U::xml_str(entry.element("graphic"), "id", true);
    const bool hidden = entry.hasElement("hidden") && U::xml_bool(entry.element("hidden"), "value");
    const bool big = entry.hasElement("big") && U::xml_bool(entry.element("big"), "value");
    const std::string name = U::xml_str(entry, "name", true);
    const std::string sex = U::xml_str(entry.element("sex"), "default", true);
    // The defaults appear twice on purpose of coverage: here for an entry without a target
    // element, and below for an element that lacks one of the attributes.
    std::string targetLogic = "normal";
    std::string targetDefault = "first";
    if (entry.hasElement("target")) {
      const XmlElement target = entry.element("target");
      targetLogic = U::xml_str(target, "value", true, "normal");
      targetDefault = U::xml_str(target, "default", true, "first");
    }
    auto slots = std::make_shared<CharacterClass::Slots>();
    for (const XmlElement& item : records(entry, "item")) {
      const int32_t slot = U::xml_i(item, "slot");
      const auto itemClass = enums::ItemClasses::fromString(U::xml_str(item, "class"));
      const std::string type = U::xml_str(item, "type");
      if (slot < 1) continue;
      // The slot number pads the list: bounded so a number in the data cannot size it.
      if (slot > MAX_ITEM_SLOT)
        throw Error("class_entry \"" + id + "\": item slot " + std::to_string(slot) +
                    " is over the limit of " + std::to_string(MAX_ITEM_SLOT));
      // Slots count from 1 and may come in any order: a lone item for slot 3 gives a list of three
      // whose first two places are null. The list does not shrink for a lower slot, and a second
      // item for the same slot replaces the first.
      if (slots->size() < static_cast<size_t>(slot)) slots->resize(static_cast<size_t>(slot));
      (*slots)[static_cast<size_t>(slot) - 1] = make<ItemSlot>(itemClass, type);
    }
    const XmlElement range = entry.element("range");
    const double rangeMax = U::xml_f(range, "max");
    const double rangeMin = U::xml_f(range, "min");
    const std::string shape = U::xml_str(range, "shape", true);
    const std::string rangeType = U::xml_str(range, "type", true);
    const double cost = U::xml_f(entry.element("cost"), "value");
    const std::string blurb =
        entry.hasElement("blurb") ? U::xml_str(entry.element("blurb"), "txt") : std::string();
    // Both stay true unless a boost element says otherwise.
    bool boostable = true;
    bool showBars = true;
    if (entry.hasElement("boost")) {
      boostable = U::xml_bool(entry.element("boost"), "value", true);
      showBars = U::xml_bool(entry.element("boost"), "show_bars", true);
    }
    bool mcguffin = false, ally = false, minion = false;
    if (entry.hasElement("type")) {
      const std::string roles = U::xml_str(entry.element("type"), "value");
      if (!roles.empty())
        for (const std::string& role : splitAt(roles, ',')) {
          // The tests are separate, so roles combine: "ally,minion" sets two flags. Other words
          // are ignored, and the pieces are compared untrimmed, so a blank after a comma keeps a
          // role from matching.
          if (role == "mcguffin") mcguffin = true;
          if (role == "ally") ally = true;
          if (role == "minion") minion = true;
        }
    }
    // The skill tree and the attacks are not known yet; _bakeSkills attaches them later to the
    // class whose id equals the defender's name.
    auto cls = make<CharacterClass>(id, graphic, slots, nullptr, cost, rangeMax, rangeMin, shape,
                                    blurb, nullptr, name, rangeType, mcguffin, ally, minion,
                                    targetLogic, targetDefault);
    cls->isHidden = hidden;
    cls->isBig = big;
    cls->isBoostable = boostable;
    cls->showBoostBars = showBars;
    cls->default_sex = sex;
    classes->push_back(cls);
  }
  omni->levelCap = levelCap;
  omni->boostCap = boostCap;
  omni->recruitCap = recruitCap;
  omni->classCap = classCap;
  omni->list_classes = classes;
}

// Works in two stages. The first builds a tree for a defender and makes attacks from its skills;
// the second hands the tree and attacks to the class whose id is the defender's name.
// bakeCharClasses has to run first, since without a class to match the trees are dropped.
void DataLoader::_bakeSkills() {
  // The attacks are collected in a new list and the trees handed over at the end, so a
  // failing skill leaves the hub as it was.
  auto previous = omni->list_attacks;
  // The new list has to be on the hub during the build, because bakeAttackFromSkill appends to
  // omni->list_attacks and is given no list of its own.
  omni->list_attacks = std::make_shared<std::vector<Ref<CreatureAttack>>>();
  struct Handover {
    std::string name;
    Ref<SkillTree> tree;
    std::vector<std::string> attacks;
  };
  std::vector<Handover> handovers;
  try {
    bakeHiddenFlavors();
    const XmlElement& root = table();
    for (const XmlElement& def : records(root, "defender")) {
      Handover h{U::xml_str(def, "name", true), make<SkillTree>(), {}};
      // Five empty places let an attack be stored by its required boost whatever order the table
      // has them in. A defender marked is_mcguffin starts with no places.
      if (!U::xml_bool(def, "is_mcguffin")) h.tree->attacks->assign(5, nullptr);
      for (const XmlElement& el : records(def, "skill")) {
        auto s = make<Skill>();
        s->name = U::xml_str(el, "name", true);
        s->skillClass = U::xml_str(el, "type", true);
        const XmlElement reqs = el.element("reqs");
        s->reqLvl = U::xml_i(reqs, "level");
        s->reqSkill = U::xml_str(reqs, "skill", true);
        s->reqSkillLvl = U::xml_i(reqs, "skill_lvl");
        s->reqBoost = U::xml_i(reqs, "boost");
        s->posture = U::xml_str(el, "posture", true);
        const std::string& type = *s->skillClass;
        // Builds the skill's text key: the attack "power hit" of the defender "knight" gets
        // "$SKILL_KNIGHT_A_POWER_HIT". The letter is A only when the type equals Skill::ATTACK;
        // passives and types that merely contain that word get P.
        s->locFlag = Conventions::upper(replaceAll(
            "$SKILL_" + h.name + "_" + (type == Skill::ATTACK ? "A" : "P") + "_" + *s->name, " ",
            "_"));

        Ref<ProjectileGraphics> graphics;
        Ref<PosPoints> positions;
        std::shared_ptr<Skill::Effects> effects;
        const bool hasGraphics =
            (el.hasElement("graphic") && !U::xml_str(el.element("graphic"), "id", true).empty()) ||
            el.hasElement("graphic_pos");
        // The effects are read inside this branch too, so a skill's effects count only if it has a
        // graphic with a non-empty id or a graphic_pos element.
        if (hasGraphics) {
          const XmlElement graphic = el.element("graphic");
          graphics = ProjectileGraphics::fromXML(graphic);
          const bool useEffect = U::xml_bool(graphic, "use_effect");
          if (el.hasElement("graphic_pos")) {
            const XmlElement pos = el.element("graphic_pos");
            auto left = pointOf(pos.element("left"));
            auto right = pointOf(pos.element("right"));
            auto up = pointOf(pos.element("up"));
            auto down = pointOf(pos.element("down"));
            // Takes up and down before left and right, unlike the order in which they are read
            // above. All four have the same type, so a mix-up would compile.
            positions = make<PosPoints>(up, down, left, right);
          }
          if (el.hasElement("effects")) {
            const XmlElement fx = el.element("effects");
            effects = std::make_shared<Skill::Effects>();
            effects->push_back(make<StructStringNumPair>("time", U::xml_f(fx, "time")));
            const std::string loop = U::xml_str(fx, "sfx_loop");
            if (!loop.empty())
              effects->push_back(make<StructStringNumPair>("sfxloop:" + loop, 1.0));
            // Tested as text first, so a count given as 0 is recorded while an absent one makes no
            // entry.
            if (!U::xml_str(fx, "particle_count", true).empty())
              effects->push_back(
                  make<StructStringNumPair>("particle_count", U::xml_f(fx, "particle_count")));
            for (const XmlElement& e : records(fx, "effect")) {
              if (U::xml_bool(e, "prime")) {
                effects->push_back(make<StructStringNumPair>("prime_" + e.attribute("id"), 0.0));
                continue;
              }
              effects->push_back(
                  make<StructStringNumPair>(U::xml_str(e, "id", true), U::xml_f(e, "chance")));
              // The key holds the sound alone, "sfx:zap", without the effect's id that
              // readEnemyAttack puts into its keys; code that reads these lists has to know both
              // forms.
              const std::string sfx = U::xml_str(e, "sfx", true);
              if (!sfx.empty())
                effects->push_back(
                    make<StructStringNumPair>("sfx:" + sfx, U::xml_f(e, "sfx_chance")));
            }
          }
          graphics->useEffect = useEffect;
        }
        s->defaultFlavors = std::make_shared<Skill::Flavors>();
        for (const XmlElement& f : records(el, "flavor"))
          s->defaultFlavors->push_back(
              make<CreatureAttackFlavor>(U::xml_str(f, "type", true), U::xml_f(f, "amount"),
                                         U::xml_f(f, "time"), U::xml_f(f, "rate")));
        s->skillInfo = attributePairs(el.element("info"));
        for (const XmlElement& st : records(el, "stats"))
          s->levelStats->push_back(attributePairs(st));
        // One stats element is one level, in table order, so a skill with three of them can reach
        // level 3.
        s->maxLevel = static_cast<int32_t>(s->levelStats->size());

        auto& attacks = *h.tree->attacks;
        // Searches for the word instead of comparing, so types that contain Skill::ATTACK are
        // handled here along with the plain one.
        if (type.find(Skill::ATTACK) != std::string::npos) {
          if (effects) s->skillEffects = effects;
          // The mcguffin's attacks are listed in table order and make no CreatureAttack; its
          // "fake_attack" skills go the ordinary way below.
          if (h.name == "mcguffin" && type != "fake_attack") {
            s->index = static_cast<int32_t>(attacks.size());
            attacks.push_back(s);
          } else {
            bakeAttackFromSkill(s, graphics, positions);
            h.attacks.push_back(*s->name);
            // A required boost of 1 to 6 maps to the places 0 to 5, so a boost of 6 grows a list
            // of five to six. A later skill with the same boost takes over the place. Outside that
            // range the attack is still made and handed to the class, but the skill gets no place
            // in the tree.
            if (s->reqBoost >= 1 && s->reqBoost <= 6) {
              const size_t slot = static_cast<size_t>(s->reqBoost) - 1;
              if (attacks.size() <= slot) attacks.resize(slot + 1);
              attacks[slot] = s;
              s->index = static_cast<int32_t>(slot);
            }
          }
        } else if (type == Skill::PASSIVE) {
          s->index = static_cast<int32_t>(h.tree->passives->size());
          h.tree->passives->push_back(s);
        }
      }
      handovers.push_back(std::move(h));
    }
  } catch (...) {
    omni->list_attacks = previous;
    throw;
  }
  for (const Handover& h : handovers) {
    if (!omni->list_classes) break;
    // Looks at all classes, so each one with a matching id gets the tree. A defender without such
    // a class is passed over, and its attacks stay in the hub's list.
    for (const auto& cls : *omni->list_classes) {
      if (!cls || cls->id != h.name) continue;
      cls->skillTree = h.tree;
      // The mcguffin gets its tree but no attacks from here.
      if (cls->id != "mcguffin")
        cls->setAttacks(std::make_shared<CharacterClass::Attacks>(getAllAttacks(h.attacks)));
    }
  }
}

// Turns a skill's info pairs into a CreatureAttack and appends it to the hub's list. Unknown names
// are ignored and missing ones keep the defaults below, such as a speed of 1. Some settings have
// two names, like "sound" and "sfx"; if both are given, the later one counts.
void DataLoader::bakeAttackFromSkill(const Ref<Skill>& skill,
                                     const Ref<ProjectileGraphics>& graphics,
                                     const Ref<PosPoints>& positions) {
  std::string type, shape, anim, healType;
  std::string sfx, sfxEnd, sfxEach, sfxSplash, sfxPierce;
  double priority = 0;
  double speed = 1;
  bool single = false, random = false, pierce = false, hitAll = false, heal = false;
  bool retarget = false, orthogonal = false;
  auto noTarget = std::make_shared<std::vector<std::string>>();
  // A flag is true only for exactly "true".
  auto flag = [](const std::string& v) { return v == "true"; };
  const ArrayStringPair& info = skill->skillInfo;
  // A null elements pointer counts as no pairs, so a skill without info still makes an attack from
  // the defaults.
  const int32_t count = info.elements ? ArrayStringPair::pairLength(info) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = ArrayStringPair::a(info, i).value_or("");
    const std::string value = ArrayStringPair::b(info, i).value_or("");
    if (name == "type")
      type = value;
    else if (name == "shape")
      shape = value;
    else if (name == "priority")
      priority = U::toInt(value);
    else if (name == "single_target")
      single = flag(value);
    else if (name == "random_targets")
      random = flag(value);
    else if (name == "strike_through")
      pierce = flag(value);
    else if (name == "speed")
      speed = vellum::core::Num::parseFloat(value);
    else if (name == "anim")
      anim = value;
    else if (name == "hitall")
      hitAll = flag(value);
    else if (name == "heal") {
      // The attribute's presence makes the attack a heal. Its text is kept as the kind of heal and
      // is not read as a flag, so heal="false" would also set it.
      heal = true;
      healType = value;
    } else if (name == "retarget")
      retarget = flag(value);
    else if (name == "sound" || name == "sfx")
      sfx = value;
    else if (name == "sound_end" || name == "sfx_end")
      sfxEnd = value;
    else if (name == "sound_each" || name == "sfx_each")
      sfxEach = value;
    else if (name == "sound_splash" || name == "sfx_splash")
      sfxSplash = value;
    else if (name == "sound_pierce" || name == "sfx_pierce")
      sfxPierce = value;
    else if (name == "orthogonal")
      orthogonal = flag(value);
    else if (name == "no_target")
      *noTarget = value.find(',') != std::string::npos ? splitAt(value, ',')
                                                       : std::vector<std::string>{value};
  }
  // "splash_projectile" exists in the table alone: the attack itself becomes a "guided_projectile"
  // marked with splashProjectile, and the splash is carried by a second attack made at the end.
  // The answer is kept in a flag because the type is overwritten on the next line.
  const bool splash = type == "splash_projectile";
  if (splash) type = "guided_projectile";
  auto attack = make<CreatureAttack>(skill->name, type, priority, speed, anim, graphics, nullptr,
                                     static_cast<double>(skill->reqLvl), skill->reqBoost, 0.0, 1.0,
                                     single, random, pierce, 0.0, positions, sfx, sfxEnd, sfxEach,
                                     sfxSplash, sfxPierce);
  attack->setSkill(skill);
  if (skill->defaultFlavors)
    for (const auto& f : *skill->defaultFlavors) attack->addFlavor(f);
  attack->shape = shape;
  attack->hit_all = hitAll;
  attack->isHeal = heal;
  attack->healType = healType;
  attack->makeStatGrid(skill->levelStats);
  attack->setLevel(1);
  attack->does_retarget = retarget;
  attack->splashProjectile = splash;
  attack->is_counter = flag(skill->GetInfo("counter"));
  attack->is_orthogonal = orthogonal;
  attack->list_effects = nullptr;
  attack->no_target = noTarget;
  if (skill->skillEffects) {
    attack->list_effects = std::make_shared<CreatureAttack::Effects>();
    // New pairs are made, so the attack does not share its entries with the skill; null entries
    // are left out.
    for (const auto& e : *skill->skillEffects)
      if (e) attack->list_effects->push_back(make<StructStringNumPair>(e->str, e->num));
  }
  if (splash) {
    // Copied after the stats, level, flavours and effects are set, so that the splash starts from
    // the finished attack; a setting added below this block would miss it. The copy drops the
    // projectile mark and single_target, and is reached through the main attack, not through the
    // hub's list.
    auto copy = attack->copy();
    copy->splashProjectile = false;
    copy->type = "splash";
    copy->single_target = false;
    attack->splashDamageAttack = copy;
  }
  omni->list_attacks->push_back(attack);
}

void DataLoader::_bakeHeroes() {
  const XmlElement& root = table();
  auto heroes = std::make_shared<std::vector<Ref<HeroEntry>>>();
  for (const XmlElement& h : records(root, "hero")) {
    const std::string handle = U::xml_str(h, "handle", true);
    const std::string name = U::xml_str(h, "name", true);
    const std::string charClass = U::xml_str(h, "charClass", true);
    const XmlElement info = h.element("info");
    const int32_t level = U::xml_i(info, "level");
    const double xp = U::xml_f(info, "xp");
    // A hero's experience is a 32-bit whole number wherever the game holds it.
    if (std::abs(xp) > INT32_MAX)
      throw Error(info.source() + ": " + info.label() + " xp=\"" +
                  vellum::core::Quote::bytes(info.optionalAttribute("xp").value_or("")) +
                  "\" is past what a hero's experience holds");
    const std::string bio = U::xml_str(h.element("bio"), "text");
    const XmlElement skillsElement = h.element("skills");
    // The default of -1 tells a hero with no points attribute from one that has 0 points.
    const int32_t points = U::xml_i(skillsElement, "points", -1);
    auto skills = std::make_shared<HeroEntry::Skills>();
    for (const XmlElement& s : records(skillsElement, "skill")) {
      std::string id = U::xml_str(s, "id", true);
      std::string type = U::xml_str(s, "type", true);
      skills->push_back(make<SkillEntry>(type, id, U::xml_i(s, "level")));
    }
    auto entry = make<HeroEntry>();
    entry->handle = handle;
    entry->name = name;
    entry->_class = charClass;
    if (h.hasElement("equip")) {
      entry->equipment = std::make_shared<HeroEntry::Equipment>();
      // Walks the children whatever their names, because the tag itself names the item class.
      for (const XmlElement& item : h.element("equip").elements()) {
        // A tag that maps to the Empty class is skipped, so it makes no equipment entry.
        if (enums::ItemClasses::fromString(item.name()) == enums::ItemClass::Empty) continue;
        entry->equipment->push_back(make<StructStringStringInt>(
            item.name(), U::xml_str(item, "type"), U::xml_i(item, "level")));
      }
    }
    entry->level = level;
    entry->xp = xp;
    entry->bio = bio;
    entry->points = points;
    entry->skills = skills;
    heroes->push_back(entry);
  }
  omni->list_heroes = heroes;
}

void DataLoader::_bakeCultures() {
  const XmlElement& root = table();
  auto cultures = std::make_shared<std::vector<Ref<CultureBucket>>>();
  auto namesOf = [](const XmlElement& list) {
    auto names = std::make_shared<CultureBucket::Names>();
    for (const XmlElement& n : records(list, "name")) names->push_back(U::xml_str(n, "val", true));
    return names;
  };
  for (const XmlElement& c : records(root, "culture")) {
    const std::string id = U::xml_str(c, "id", true);
    auto male = namesOf(c.element("male"));
    auto female = namesOf(c.element("female"));
    // The palettes are unknown at this point; checkCulturePallete fills them in later from the
    // palettes' names.
    cultures->push_back(make<CultureBucket>(id, nullptr, nullptr, nullptr, male, female, nullptr));
  }
  omni->list_cultures = cultures;
}

void DataLoader::_bakeColors() {
  // Read whole first: a table that fails leaves the hub's colours as they were.
  auto index = make<ColorIndex>();
  index->fromXML(table());
  omni->color_index = index;
}

// Needs the colours to be baked already, as color_index is used without a test; getSwatch has the
// same condition.
Ref<ColorPalette> DataLoader::getPallete(const std::string& name) {
  return omni->color_index->getPalette(name);
}

Ref<kite::addons::ui::SwatchData> DataLoader::getSwatch(const std::string& name) {
  return omni->color_index->getSwatch(name);
}

// Assigns a palette by its name: "skin_north" becomes the skin palette of the culture with the id
// "north". The cultures must be baked first. A name without '_' or with an unknown kind changes
// nothing, and pieces after the second are ignored, so a culture's id cannot itself contain '_'.
void DataLoader::checkCulturePallete(const Ref<ColorPalette>& palette) {
  if (!palette || !omni->list_cultures) return;
  const std::vector<std::string> pieces = splitAt(palette->name.value_or(""), '_');
  if (pieces.size() < 2) return;
  using Field = Ref<ColorPalette> CultureBucket::*;
  // Pairs the first part of the name with the field it sets, through pointers to members, so a new
  // kind needs one more row and no further branch.
  const std::pair<const char*, Field> kinds[] = {{"eye", &CultureBucket::pallete_eye},
                                                 {"skin", &CultureBucket::pallete_skin},
                                                 {"hair", &CultureBucket::pallete_hair},
                                                 {"hide", &CultureBucket::pallete_hide}};
  for (const auto& [kind, field] : kinds) {
    if (pieces[0] != kind) continue;
    // The loop does not stop at the first match: cultures that share an id are all set, and each
    // gets a copy of its own, so a later change to one does not reach the palette passed in.
    for (const auto& culture : *omni->list_cultures)
      if (culture && culture->id == pieces[1]) (*culture).*field = palette->copy();
  }
}

void DataLoader::loadFile(const std::string& path,
                          const vellum::core::Callable<void(vellum::events::Event&)>& onComplete) {
  auto loader = vellum::core::make<vellum::net::URLLoader>();
  loader->load(vellum::core::make<vellum::net::URLRequest>(path));
  loader->addEventListener(vellum::events::Event::COMPLETE, onComplete);
  // The listener holds the DataLoader weakly, so a load in progress does not keep it alive, and an
  // error that arrives after it is gone is dropped.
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
  return CreatureAttack::findAttack(omni.get(), name);
}

// Resolves the names through CreatureAttack against the hub. _bakeSkills calls it after the new
// attack list is complete, so that the names it collected refer to that list.
std::vector<vellum::core::Ref<CreatureAttack>> DataLoader::getAllAttacks(
    const std::vector<std::string>& names) {
  return CreatureAttack::findAllAttacks(omni.get(), names);
}

std::string DataLoader::getHeadGraphic(const std::string&) {
  throw Error("not implemented");
}

std::string DataLoader::getClassGraphic(const std::string&) {
  throw Error("not implemented");
}

// A name of "knight" asks for "knight_icon_crop" in the defenders folder; the neighbouring icon
// and head getters differ in the suffix they add.
std::string DataLoader::getGraphicIconCropClass(const std::string& name) {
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

// Registers the constructor alone. An object made through it has no hub yet and needs init before
// a bake method is called.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::DataLoader, "com.corvanta.vexil.DataLoader",
                    vellum::core::Object) {
  c.constructor();
}
