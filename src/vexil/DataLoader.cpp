#include "vexil/DataLoader.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLLoader.h"
#include "vellum/net/URLRequest.h"
#include "vexil/CreatureAttack.h"
#include "vexil/Item.h"
#include "vexil/ItemDef.h"
#include "vexil/ItemIndex.h"
#include "vexil/OmniData.h"
#include "vexil/UU.h"
#include "vexil/enums/ItemClasses.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// An error that already names its step's file; an enclosing step passes it on unchanged.
class StepError : public Error {
 public:
  using Error::Error;
};

}  // namespace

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

std::string DataLoader::locale_get(const std::string& key, const std::string&, bool) {
  // The lookup through the locale service arrives with the service; the start-up gives none.
  return key;
}

void DataLoader::runStep(const std::string& id, const std::string& folder,
                         const std::function<void()>& body) {
  std::string file = folder + id + ".xml";
  runStep(id, U::xml(id, "xml", true, folder), file, body);
}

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
  omni->xml_game_progression_str = UU::bakeGameProgressionStr();
}
void DataLoader::bakeTutorials() {
  runStep("index", "assets/maps/", [this] { _bakeTutorials(); });
}
void DataLoader::bakeItems() {
  runStep("items", "assets/xml/", [this] { _bakeItems(); });
}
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
void DataLoader::bakePlusEnemies() {
  runStep("enemy_plus", "assets/xml/", [this] { _bakeEnemyGraphics(true); });
}
void DataLoader::bakeEnemies() {
  runStep("enemy", "assets/xml/", [this] { _bakeEnemyGraphics(false); });
}
void DataLoader::bakeRewards() {
  // Walks the map index; the rewards arrive with the enemies' rewards.
}
void DataLoader::bakeGraphics() {
  runStep("graphics", U::getXML("graphics"), "assets/xml/graphics.xml",
          [this] { _bakeGraphics(); });
}

// --- Bodies: each arrives with the definitions it builds ---

void DataLoader::_bakeSpells(const XmlElement&) {}
void DataLoader::_bakeCharClasses(const XmlElement&) {}
void DataLoader::_bakeHeroes() {}
void DataLoader::_bakeJournalStyle() {
  bakeJournal();
}
void DataLoader::_bakeJournal() {}
void DataLoader::_bakeCutscenes() {}
void DataLoader::_bakeCultures() {}
void DataLoader::_bakeColors() {}
void DataLoader::_bakeStats() {}
void DataLoader::_bakeSkills() {
  bakeHiddenFlavors();
}
void DataLoader::bakeHiddenFlavors() {}
void DataLoader::_bakeTutorials() {}
void DataLoader::_bakeTips() {}
void DataLoader::_bakeItems() {
  const XmlElement& root = table();
  // Built whole before it replaces the hub's catalogue: a table that fails leaves the old one.
  auto index = vellum::core::make<ItemIndex>();
  const auto definitions = root.elements("definition");
  if (definitions.size() > MAX_ITEM_DEFINITIONS)
    throw Error(std::to_string(definitions.size()) + " item definitions, more than " +
                std::to_string(MAX_ITEM_DEFINITIONS));
  for (const auto& definition : definitions) {
    const auto itemClass = enums::ItemClasses::fromString(U::xml_str(definition, "class"));
    const std::string type = U::xml_str(definition, "type");
    const std::string stat = U::xml_str(definition, "stat", true);
    auto stats = std::make_shared<ItemDef::Stats>();
    if (stat != "unknown") stats->push_back(stat);
    const auto children = definition.elements("stat");
    if (children.size() > MAX_ITEM_DEFINITIONS)
      throw Error("definition \"" + type + "\" lists " + std::to_string(children.size()) +
                  " stats, more than " + std::to_string(MAX_ITEM_DEFINITIONS));
    for (const auto& child : children) stats->push_back(U::xml_str(child, "value"));
    index->addDef(vellum::core::make<ItemDef>(itemClass, type, stats));
  }
  size_t count = 0;
  for (const auto itemClass : index->getClasses()) {
    const std::string tag = enums::ItemClasses::toString(itemClass);
    for (const auto& element : root.elements(tag)) {
      if (++count > MAX_ITEMS)
        throw Error("more than " + std::to_string(MAX_ITEMS) + " items");
      const std::string name = U::xml_str(element, "name", true);
      Ref<Item> item;
      try {
        item = vellum::core::make<Item>(
            name, U::xml_str(element, "description"), itemClass, U::xml_str(element, "type", true),
            static_cast<double>(U::xml_i(element, "bonus")), U::xml_i(element, "cost"),
            U::xml_i(element, "lvl"), U::xml_str(element, "special", true),
            U::xml_str(element, "cost_type", true));
      } catch (const Error& e) {
        throw Error("element <" + tag + " name=\"" + name + "\">: " + e.message());
      }
      index->addItem(item);
    }
  }
  omni->itemIndex = index;
  refreshItemRewards();
}

void DataLoader::refreshItemRewards() {
  // The descriptions of the map sites' item rewards name items, so they are rebuilt once the
  // catalogue exists: for each site of omni->index, each reward of its list_rewards and then of
  // its list_plus_rewards whose type is exactly "item" is refreshed (a site without
  // list_rewards is skipped whole). The map index and its rewards arrive with the map data.
}
void DataLoader::_bakeEffectGraphics() {}
void DataLoader::_bakeEffects() {}
void DataLoader::_bakeHotKeys() {}
void DataLoader::_bakeEnemyGraphics(bool plus) {
  _bakeEnemyAttacks(plus);
}
void DataLoader::_bakeEnemyAttacks(bool plus) {
  _bakeEnemies(plus);
}
void DataLoader::bakeHiddenEnemyFlavors(bool) {}
void DataLoader::_bakeEnemies(bool plus) {
  bakeHiddenEnemyFlavors(plus);
}
void DataLoader::_bakeGraphics() {}

void DataLoader::loadFile(const std::string& path,
                          const vellum::core::Callable<void(vellum::events::Event&)>& onComplete) {
  auto loader = vellum::core::make<vellum::net::URLLoader>();
  loader->load(vellum::core::make<vellum::net::URLRequest>(path));
  loader->addEventListener(vellum::events::Event::COMPLETE, onComplete);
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

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DataLoader, "com.corvanta.vexil.DataLoader",
                    vellum::core::Object) {
  c.constructor();
}
