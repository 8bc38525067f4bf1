#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace vellum::events {
class Event;
class IOErrorEvent;
}  // namespace vellum::events
namespace lexicon {
class Lexicon;
}
namespace kite::addons::ui {
class SwatchData;
}

namespace kite::editors {
class ColorPalette;
class EntityGraphics;
class EntitySkin;
}  // namespace kite::editors

namespace com::corvanta::vexil {

class GraphicStyleData;

class CharacterClass;
using kite::editors::ColorPalette;
class CreatureAttack;
class EnemyAttack;
class EnemyParams;
class HotKey;
class OmniData;
class PosPoints;
class ProjectileGraphics;
class Skill;

// Turns the game's data tables into the hub's definitions. Each step has an entry, which loads
// its table into `myXML`, and a body, which reads it and fills the hub. A step that fails
// raises the system's error beginning with its table's file ("assets/xml/enemy.xml: ...").
// The bodies arrive with the definitions they build; until then they read nothing.
class DataLoader : public vellum::core::Object {
  VELLUM_CLASS(DataLoader)
 public:
  using XmlElement = vellum::xml::XmlElement;

  void init(const vellum::core::Ref<OmniData>& omni = nullptr,
            const std::shared_ptr<lexicon::Lexicon>& tongue = nullptr);

  XmlElement myXML;
  vellum::core::Ref<OmniData> omni;
  std::shared_ptr<lexicon::Lexicon> tongue;

  virtual void clear();
  // The key itself while there is no locale service.
  virtual std::string locale_get(const std::string& key, const std::string& context = "data",
                                 bool safe = true);

  // --- Entries ---
  virtual void bakeHeroes();
  virtual void bakeJournal();
  virtual void bakeJournalStyle();
  virtual void bakeCutscenes();
  virtual void bakeCultures();
  virtual void bakeCharClasses();
  virtual void bakeSpells();
  virtual void bakeColors();
  virtual void forceBakeCharClasses();
  virtual void bakePuppets();
  virtual void bakeStats();
  virtual void bakeSkills();
  virtual void bakeProgression();
  virtual void bakeTutorials();
  virtual void bakeItems();
  virtual void bakeEffects();
  virtual void bakeTips();
  virtual void bakeHotKeys();
  virtual void bakePlusEnemies();
  virtual void bakeEnemies();
  // Rebuilds the descriptions of the rewards of every site of the hub's map index.
  virtual void bakeRewards();
  virtual void bakeGraphics();

  // --- Bodies ---
  virtual void _bakeSpells(const XmlElement& xml);
  virtual void _bakeCharClasses(const XmlElement& xml);
  virtual void _bakeHeroes();
  virtual void _bakeJournalStyle();
  virtual void _bakeJournal();
  virtual void _bakeCutscenes();
  virtual void _bakeCultures();
  virtual void _bakeColors();
  virtual void _bakeStats();
  virtual void _bakeSkills();
  virtual void bakeHiddenFlavors();
  virtual void _bakeTutorials();
  virtual void _bakeTips();
  virtual void _bakeItems();
  // Rebuilds the item rewards of the map sites of the loader's own hub; the item step's last.
  virtual void refreshItemRewards();
  virtual void _bakeEffectGraphics();
  // Builds the skin of that name from the graphic's element and stores it in the graphic.
  virtual vellum::core::Ref<kite::editors::EntitySkin> _bakeEffectGraphicsGetSkin(
      const vellum::core::Ref<kite::editors::EntityGraphics>& graphic, const XmlElement& element,
      const std::string& skinName);
  virtual void _bakeEffects();
  virtual void _bakeHotKeys();
  // The enemy chain: graphics, then attack templates, then (hidden flavours and) enemies. The
  // plus table appends to what the normal one built.
  virtual void _bakeEnemyGraphics(bool plus = false);
  virtual void _bakeEnemyAttacks(bool plus = false);
  virtual void bakeHiddenEnemyFlavors();
  virtual void _bakeEnemies(bool plus = false);
  virtual void _bakeGraphics();
  // The art-style table the graphics step builds from its file's root (none: an empty one),
  // refused as that step refuses it; a mod's graphics file is read so before the game reads it,
  // and refused for a height beyond GraphicStyleData::heightDamage's bounds too.
  static vellum::core::Ref<GraphicStyleData> readGraphics(const XmlElement& root);

  // Starts reading a local file; `onComplete` runs from the event loop once it is read, a
  // failure is dropped (loadError).
  virtual void loadFile(const std::string& path,
                        const vellum::core::Callable<void(vellum::events::Event&)>& onComplete);
  virtual void loadError(vellum::events::IOErrorEvent& event);

  // Orders bindings by value, unbound ones (-1) last: -1, 0 or 1.
  static int32_t sortHotKeys(const vellum::core::Ref<HotKey>& a,
                             const vellum::core::Ref<HotKey>& b);

  // --- Lookups ---
  // The hub's attacks by name (CreatureAttack::findAttack).
  virtual vellum::core::Ref<CreatureAttack> getAttack(const std::string& name);
  virtual std::vector<vellum::core::Ref<CreatureAttack>> getAllAttacks(
      const std::vector<std::string>& names);
  virtual std::string getHeadGraphic(const std::string& name);
  virtual std::string getClassGraphic(const std::string& name);
  virtual std::string getGraphicIconCropClass(const std::string& name);
  virtual std::string getGraphicBigIconCropClass(const std::string& name);
  virtual std::string getGraphicBigIconClass(const std::string& name);
  virtual std::string getGraphicIconClass(const std::string& name);
  virtual std::string getGraphicHeadClass(const std::string& name);
  virtual std::string getGraphicClass(const std::string& name, const std::string& folder1 = "",
                                      const std::string& folder2 = "",
                                      const std::string& folder3 = "",
                                      const std::string& folder4 = "");

  // Classes, skill attacks and palettes.
  // An item slot number above this stops the class step.
  static constexpr int32_t MAX_ITEM_SLOT = 64;
  // The first class of the hub with exactly that id, or none.
  virtual vellum::core::Ref<CharacterClass> getCharClass(const std::string& id);
  // Builds the battle attack of an attack skill and appends it to the hub's list_attacks.
  virtual void bakeAttackFromSkill(const vellum::core::Ref<Skill>& skill,
                                   const vellum::core::Ref<ProjectileGraphics>& graphics,
                                   const vellum::core::Ref<PosPoints>& positions);
  // The colour index's palette and swatch of that name (the colour step must have run).
  virtual vellum::core::Ref<ColorPalette> getPallete(const std::string& name);
  virtual vellum::core::Ref<kite::addons::ui::SwatchData> getSwatch(const std::string& name);
  // Gives a copy of a palette named kind_culture (kind: eye, skin, hair, hide) to every
  // culture of that id.
  virtual void checkCulturePallete(const vellum::core::Ref<ColorPalette>& palette);

  // A new, empty list; and no data class for any pair of values.
  static vellum::core::Ref<vellum::core::DynamicArray> getStuffList();
  static vellum::core::Dynamic getDataClass(const vellum::core::Dynamic& a,
                                            const vellum::core::Dynamic& b);

  // The table of the running step, for a body that cannot do without it: raises "the data
  // table "<id>" is missing" (under the step's file) when there is none.
  const XmlElement& table() const;
  // The data id and file of the running step; empty between steps.
  const std::string& stepId() const { return _stepId; }
  const std::string& stepFile() const { return _stepFile; }

 protected:
  // The most records of one kind a table may hold; a table of more is refused.
  static constexpr size_t MAX_RECORDS = 65536;
  // The `name` children of the element, refused when there are more than MAX_RECORDS.
  static std::vector<XmlElement> records(const XmlElement& parent, const std::string& name);

  // Loads folder + id + ".xml" into myXML and runs the body under the step's error rule.
  void runStep(const std::string& id, const std::string& folder, const std::function<void()>& body);
  void runStep(const std::string& id, const XmlElement& table, const std::string& file,
               const std::function<void()>& body);

 private:
  // The enemy chain of one table, undone as a whole when it fails.
  void bakeEnemyChain(bool plus);
  vellum::core::Ref<EnemyAttack> readEnemyAttack(const XmlElement& attack);
  vellum::core::Ref<EnemyParams> readEnemy(
      const XmlElement& enemy,
      const std::unordered_map<std::string, vellum::core::Ref<EnemyAttack>>& templates);

  std::string _stepId;
  std::string _stepFile;
};

}  // namespace com::corvanta::vexil
