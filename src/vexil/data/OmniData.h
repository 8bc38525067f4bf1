#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Point.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/GameState.h"

namespace kite::input::actions {
class KtActionManager;
}
namespace kite::editors {
class ColorIndex;
class EntityGraphics;
}

namespace com::corvanta::vexil {

class AchievementChecker;
class BattleLayout;
class BonusProgress;
class CharacterClass;
using kite::editors::ColorIndex;
class CreatureAttack;
class CrashReporterVEXIL;
class CultureBucket;
class EffectParams;
class EnemyAttack;
class EnemyParams;
class Factory_Defender;
class Factory_Effect;
class Factory_Enemy;
class Factory_Puppet;
class GameProgress;
class GraphicStyleData;
class HandState;
class HeroEntry;
class HotKeys;
class IndexData;
class ItemIndex;
class JournalData;
class JournalProgress;
class LexiconEx;
class LevelUpTable;
class NumberEffectParams;
class OptionsData;
class PartyData;
class PuppetEntry;
class ScenarioReward;
class Spell;
class StatBucket;
class StructStringIntPair;
class StructStringStringPair;
class StructStringStringString;
class TutorialBucket;

// The one place every screen reaches the loaded data and the state that outlives a screen.
// The start-up makes it and keeps it in OmniData::OMNI; it is never destroyed. Lists are shared by
// reference with the screens; null until their filler runs.
class OmniData : public vellum::core::Object {
  VELLUM_CLASS(OmniData)
 public:
  // The global data hub; set by the start-up before any of its tasks runs.
  static vellum::core::Ref<OmniData> OMNI;

  template <typename T>
  using Ref = vellum::core::Ref<T>;
  template <typename T>
  using List = std::shared_ptr<std::vector<Ref<T>>>;
  using TextList = std::shared_ptr<std::vector<std::string>>;
  using Text = std::optional<std::string>;

  // The parts of higher floors the hub makes, merges into and cleans; app/HubParts fills
  // PARTS before any hub is made. A step left null does nothing.
  enum class Step { BattleLayout, CrashReporter, Achievements };
  struct Parts {
    void (*make)(OmniData& hub, Step step) = nullptr;
    void (*clean)(OmniData& hub) = nullptr;
    // Merges the user's achievements document; its text goes into a crash report.
    void (*mergeAchievements)(OmniData& hub, const vellum::xml::XmlElement& doc,
                              const std::string& text) = nullptr;
  };
  static Parts PARTS;

  void init();

  Ref<AchievementChecker> achievementChecker;
  vellum::xml::XmlElement xml_game_progression;
  Text xml_game_progression_str;
  Ref<Factory_Defender> factory_defender;
  Ref<Factory_Enemy> factory_enemy;
  Ref<Factory_Effect> factory_effect;
  Ref<Factory_Puppet> factory_puppet;
  List<Spell> list_base_spells;
  List<CharacterClass> list_classes;
  List<HeroEntry> list_heroes;
  List<StructStringStringString> list_cutscene_titles;
  List<CultureBucket> list_cultures;
  List<StatBucket> list_stats;
  List<PuppetEntry> list_puppets;
  Ref<LevelUpTable> level_up_table;
  Ref<ColorIndex> color_index;
  List<StructStringStringPair> list_tips;
  Ref<ItemIndex> itemIndex;
  TextList list_weapon_types;
  TextList list_armor_types;
  List<vellum::core::Object> list_weapons;
  List<vellum::core::Object> list_armors;
  List<EnemyAttack> list_enemy_attacks;
  List<EnemyParams> list_enemies;
  List<NumberEffectParams> list_number_effects;
  List<EffectParams> list_effects;
  List<kite::editors::EntityGraphics> list_effect_graphics;
  List<HotKeys> list_hotkeys;
  TextList list_ui_hidden_flavors;
  Ref<HotKeys> the_hotkeys;
  TextList list_enemy_hidden_flavors;
  List<CreatureAttack> list_attacks;
  List<vellum::core::Object> list_towns;
  List<StructStringIntPair> list_map_pearls;
  // The rewards the last battle earned, for the party screen; Main::endBattle fills it.
  List<ScenarioReward> list_rewards;
  std::shared_ptr<vellum::geom::Point> normalStars;
  std::shared_ptr<vellum::geom::Point> plusStars;
  Ref<PartyData> party_data;
  int32_t maxCharsPerClass = 0;
  Ref<JournalData> journalData;
  Ref<JournalProgress> journalProgress_normal;
  Ref<JournalProgress> journalProgress_plus;
  Ref<BonusProgress> bonusProgress;
  Ref<BonusProgress> bonusProgress_plus;
  Ref<GameProgress> gameProgress_normal;
  Ref<GameProgress> gameProgress_plus;
  int32_t HEAD_SIZE = 24;
  int32_t ICON_SIZE = 65;
  List<TutorialBucket> list_battle_screen_tutorials;
  List<TutorialBucket> list_party_screen_tutorials;
  List<TutorialBucket> list_overworld_tutorials;
  Ref<GraphicStyleData> GRAPHICS;
  // The game's one locale service, set by the start-up task that reads the locale.
  Ref<LexiconEx> LOCALE_DATA;
  Ref<OptionsData> options;
  Ref<OptionsData> paths;
  Ref<OptionsData> locale;
  std::string current_os;
  Ref<IndexData> index;
  bool PLAY_PLUS = false;
  Text last_screen;
  std::string saveName;
  bool suppress_music_change = false;
  int32_t levelCap = 0;
  int32_t recruitCap = 0;
  int32_t boostCap = 0;
  int32_t classCap = 0;
  Ref<kite::input::actions::KtActionManager> actionManager;
  Ref<BattleLayout> battleLayout;
  // The game's hand between its screens and dialogs, which their modules are given.
  Ref<HandState> hand;
  Ref<CrashReporterVEXIL> crashReporter;
  bool REBOOT = false;
  enums::GameState REBOOT_STATE = enums::GameState::None;
  int32_t REBOOT_SAVE = -1;
  bool REBOOT_PLUS = false;
  bool QUICK_BATTLE_ON = false;

  // The progress records of the pass being played.
  virtual Ref<BonusProgress> get_currBonusProgress();
  virtual Ref<GameProgress> get_currGameProgress();
  virtual Ref<JournalProgress> get_currJournalProgress();
  virtual void resetAchievements();
  // Merges the user's achievements file of the save folder. One that cannot be read (empty,
  // over MAX_ACHIEVEMENTS_BYTES, not XML, another root) merges nothing and is kept aside
  // (KeptFiles::keepUnreadable): the game goes on with the record it has.
  virtual void initAchievements();
  static constexpr size_t MAX_ACHIEVEMENTS_BYTES = size_t{1} << 20;
  // The user's achievements file's text as a document, its root <data>; an Error naming
  // `source` for any other.
  static vellum::xml::XmlElement readAchievements(const std::string& text,
                                                  const std::string& source);
  // The replay's text when the options ask for it in a crash report; nullopt otherwise.
  virtual Text crashReplay();
  // "EV1_2026-12-16_12'46'07": the game and the local time (the crash kit's clock), without
  // blanks or colons.
  virtual std::string getSessionId();
  virtual void cleanFactories();
  virtual void clearReboot();
  virtual Ref<StatBucket> getStatBucket(const std::string& stat, bool visibleOnly = false);
  // The first binding set of that id (exact); null when none has it.
  virtual Ref<HotKeys> getHotkeys(const std::string& id);
  virtual bool isCutsceneModeHD();
  virtual bool isStandardScreen();
  virtual bool isWideScreen();
  virtual bool isScreenRatio(double ratio, double tolerance = 0.22);
  virtual bool isSpriteModeHD();
  virtual void setConstants();
  virtual std::string slash();
  virtual std::string modPath(const std::string& file);
  virtual std::string savePath(const std::string& file);
  virtual std::string fixSlashes(const std::string& path);
};

}  // namespace com::corvanta::vexil
