#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/PearlStatus.h"

namespace com::corvanta::vexil {

class StructIntIntPair;
class StructStringStringPair;

// The campaign's state of one pass through the story: plot lines, site results per
// difficulty, the story's bookkeeping lists, features and triggers. Every operation works on
// the record it is called on; callers reach the pass in play through the hub. Texts compare
// exactly (case counts). The story's steps run from the progression table: the requirements
// of a plot line's element, then its actions.
class GameProgress : public vellum::core::Object {
  VELLUM_CLASS(GameProgress)
 public:
  template <typename T>
  using List = std::vector<vellum::core::Ref<T>>;
  using Clock = vellum::core::Callable<int64_t()>;

  // Fills the plot lines from the game progression table (UU::bakeGameProgression). A table
  // without `plotlines`, or a plot line without an `element`, raises the reader's
  // missing-element error (prefixed "game_progression: ") and no record is made; no table
  // at all gives no plot lines.
  void init();

  // Milliseconds since 1970, what `timeLastSaved` holds; tests set the clock, null restores
  // the system's. The hub reset puts it back.
  static int64_t now();
  static void setClock(Clock clock);

  double secPlayed = 0;
  int64_t timeLastSaved = 0;
  double progressPercent = 0;
  std::vector<std::string> plotLines;
  std::vector<bool> ignoreList;
  std::vector<std::string> plotProgressions;
  int32_t currPos = 0;
  List<StructIntIntPair> pearlConnections;
  std::vector<int32_t> visiblePearls;
  std::vector<std::string> pearlsStarted;
  std::vector<std::string> pearlsDisabled;
  std::vector<std::string> townsStarted;
  List<StructIntIntPair> pearlCasualProgress;
  List<StructIntIntPair> pearlEasyProgress;
  List<StructIntIntPair> pearlMedProgress;
  List<StructIntIntPair> pearlHardProgress;
  std::vector<std::string> list_cutscenes;
  List<StructStringStringPair> list_town_cutscenes_unlocked;
  std::vector<std::string> list_cutscenes_started;
  std::vector<std::string> list_puppets;
  std::vector<std::string> list_puppets_started;
  List<StructStringStringPair> list_yougot_started;
  std::vector<std::string> list_features_hidden;
  std::vector<std::string> list_features_shown;
  List<StructStringStringPair> list_generic_triggers;

  // The empty text.
  std::string toString() override;

  // Empties the lists in their declaration order (triggers last); not used again after.
  virtual void destroy();
  virtual void clearFeatures();

  // --- campaign results: sites walked in the map index's order ---
  // The highest battle site id passed (or perfected) at a difficulty the site offers; 0 for
  // none. Only "casual", "easy", "medium"/"med" and "hard" are understood.
  virtual int32_t getMaxLevelBeaten(const std::optional<std::string>& difficulty = "easy",
                                    bool perfect = false);
  virtual bool isCutsceneWatched(const std::string& name);
  // x: stars won, y: perfect stars, over battle and side-quest sites, optional ones too:
  // the worth of the stars the world map draws, so every screen shows the figure the map gives.
  virtual vellum::core::Ref<kite::math::KtPoint> countStarsAchieved();
  // The world map's star of one difficulty ("Casual", "Easy", "Med", "Hard"; `c` its result,
  // `e` the easy one, `k` the casual one): the image name, empty when the difficulty shows
  // none. Casual and easy share the first slot: casual's until easy is finished, easy's after.
  static std::string starImage(const std::string& difficulty, int32_t c, int32_t e, int32_t k);
  // What a star image is worth: x blue, y gold (a split image is worth a half of each colour).
  static std::pair<double, double> starWorth(const std::string& image);
  // Whether a battle site of that level id is passed at its easiest offered difficulty.
  virtual bool checkLevelBeaten(const std::string& levelId, bool skipOptional = true);
  // x: the map's required battle sites passed, y: all of them.
  virtual vellum::core::Ref<kite::math::KtPoint> checkGameBeatenProgress();
  // 4 hard, 3 medium, 2 easy, 1 casual, 0 none: the hardest difficulty at which every
  // required battle site offering it is passed (perfect: perfected). A difficulty that no
  // such site offers counts as beaten.
  virtual int32_t checkGameBeaten(bool perfect);
  // Runs the story: while a plot line's element has its requirements met, its actions run,
  // the line moves to `next` and the game is saved. When no line advances and no screen was
  // asked for, a started and unfinished scene or reward is replayed, whatever the lines wait
  // on (every line at "none" included). True when a
  // screen switch was asked for, so the caller routes nowhere else. One loop, not a
  // recursion: it stops after as many advances as the table has elements (one trace line).
  // A progression naming no element of its line becomes "" (nothing left to test).
  virtual bool checkForCompletion(const vellum::xml::XmlElement& progression);
  // The story table's own checks of its values, made on a mod's table before the game reads it
  // (and the reasons the loop above stops or an action is passed over): "" when it has none, or
  // the first of a plot line whose elements lead round by `next` back to one of them, and an
  // action of scrap that gives no amount of 1 or more.
  static std::string storyDamage(const vellum::xml::XmlElement& progression);
  // The class of the story hero the check above would name first, when the step it would run
  // names one before any other screen; none otherwise. Only a look: nothing is run or
  // recorded, for a screen to have the naming's pictures decoded ahead.
  std::optional<std::string> heroNamedNext(const vellum::xml::XmlElement& progression);
  // Runs line i's element (not an ignored line, nor one at "none"), then the check above.
  virtual bool advance(int32_t index, const vellum::xml::XmlElement& progression);
  // A started puppet show, else a started cutscene, replayed from the first of its list.
  virtual bool checkOrphanedCutscenes();
  // The first started reward of kind spell, hero or money (scrap, gold) reopened. One that
  // no screen can show (a class no story hero has, a spell without base data, an amount
  // below 1) is booked as got with a line naming it and the slot's file, and the walk goes on.
  virtual bool checkOrphanedYougot();

  // --- the story's actions ---
  // Each reward answers whether it opened a screen: one with nothing to show opens none.
  // The reward screen for money: "scrap,<amount>,<text>"; none below 1 (the screen shows
  // whole amounts).
  virtual bool getMoney(const std::string& text = std::string(), double amount = 0);
  // None for a spell without base data.
  virtual bool learnSpell(const std::string& spell);
  // The story hero of that class joins, named by the pass: "$MISC_STRANGER" in the first.
  virtual void getSilentHero(const std::string& heroClass);
  virtual void disableClasses(const std::vector<std::string>& classes);
  virtual void getHiddenHero(const std::string& heroClass);
  // Records the scene as started, saves, and switches to it; a build error of the cutscene
  // screen goes to the error screen.
  virtual void showCutscene(const std::string& name);
  // The reward screen naming the story hero of that class, the party's own one if it has it;
  // none for a class no story hero has.
  virtual bool nameHero(const std::string& heroClass);

  // --- plot lines ---
  // Adds the table's plot lines not yet held, each at its first element.
  virtual void fillPlotVectors();
  virtual void setPlotProgression(const std::string& plotLine, const std::string& progression);
  // Every line of that name: ignored, progression "none". Line 0 is still never ignored.
  virtual void ignoreQuest(const std::string& plotLine);
  // Plot line 0 never is, whatever the flags say; a line beyond the flags is not.
  bool isPlotLineIgnored(size_t index) const;

  // --- features and triggers ---
  virtual void showHideFeatures(const std::vector<std::string>& show,
                                const std::vector<std::string>& hide);
  // Each entry up to its first ":" and then its first "@".
  virtual std::vector<std::string> getFeatureNamesPlain(bool shown = true);
  virtual void setShowFeature(const std::string& feature, bool show);
  // Moves the first shown entry starting with the name to the hidden list; an entry that is
  // the name alone is dropped.
  virtual void hideFeature(const std::string& name);
  virtual void showFeature(const std::string& name);
  // None when the trigger was never set.
  virtual std::optional<std::string> getGenericTrigger(const std::string& id);
  virtual void setGenericTrigger(const std::string& id, const std::string& value);

  // --- story lists ---
  virtual bool checkTownStarted(const std::string& levelId);
  virtual void startedTown(const std::string& levelId);
  virtual bool checkPearlStarted(const std::string& levelId);
  // Each adds the id unless it is there already; a puppet show only up to its first "*".
  virtual void startedPearl(const std::string& levelId);
  virtual void startedPuppetShow(const std::string& name);
  virtual void startedCutscene(const std::string& name);
  virtual void startedYouGot(const std::string& kind, const std::string& value);
  virtual void gotYouGot(const std::string& kind, const std::string& value);
  virtual void watchedPuppetShow(const std::string& name);
  virtual void unlockTownCutscene(const std::string& town, const std::string& cutscene);
  virtual bool isTownCutsceneUnlocked(const std::string& town, const std::string& cutscene);
  virtual void watchedCutscene(const std::string& name);

  // --- site status and results ---
  virtual bool isPearlStarted(const std::string& levelId);
  virtual bool isPearlDisabled(const std::string& levelId);
  virtual bool isPearlComplete(const std::string& levelId, const std::string& difficulty);
  virtual bool isPearlPerfect(const std::string& levelId, const std::string& difficulty);
  // The map index's site id of the level id, -1 for none.
  virtual int32_t getPearlIndex(const std::string& levelId);
  // None for a level id that names no site or a difficulty that names no list.
  virtual enums::PearlStatus getPearlStatus(const std::string& levelId,
                                            const std::string& difficulty);
  // The held entry, not a copy: changing its y changes the record.
  virtual vellum::core::Ref<StructIntIntPair> getPearlProgressByStr(
      const std::string& levelId, const std::string& difficulty);
  // The site's result in the line of that difficulty ("medium" and "med" share one); none
  // without one or for another name.
  virtual vellum::core::Ref<StructIntIntPair> getPearlProgress(int32_t id,
                                                               const std::string& difficulty);
  // Replaces the site's result at that difficulty ("passed"/"pass" 1, "perfect" 2, any other
  // text 0) and carries nothing down. An empty difficulty, or one naming no list, changes
  // nothing; a level id naming no site is kept under -1.
  virtual void setPearlProgress(const std::string& levelId, const std::string& difficulty,
                                const std::string& status);
  // The first element of that (lower-case) name in the first plot line of that name having
  // one; an empty view for none. A table without `plotlines` raises the reader's error.
  virtual vellum::xml::XmlElement getPlotLineMatching(const std::string& plotLine,
                                                      const std::string& element,
                                                      const vellum::xml::XmlElement& root);

  // --- reading a save ---
  // Fills this fresh record from the save's root: the `progress` section, or `progress_plus`
  // for the plus text "_plus" exactly (never falling back). A section without `info`, or with
  // neither play time nor date, sets only the saved time. The readers append and never clear.
  // Always 0; a missing `hidden`, `shown`, `you_gots` or `ignore` raises the reader's
  // missing-element error with the readers before it applied.
  virtual int32_t fromXML(const vellum::xml::XmlElement& root,
                          const std::string& plus = std::string());
  // The section the readers take; an empty view for none.
  static vellum::xml::XmlElement progOrProgPlus(const vellum::xml::XmlElement& root,
                                                bool plus = false);
  // The section readers, in the order fromXML runs them.
  virtual void getPlotLines(const vellum::xml::XmlElement& root, bool plus = false);
  // A result carries down to the easier difficulties; a `diff` naming no list is skipped.
  virtual void getProgress(const vellum::xml::XmlElement& root, bool plus = false);
  virtual void getCutscenes(const vellum::xml::XmlElement& root, bool plus = false);
  virtual void getTriggers(const vellum::xml::XmlElement& root, bool plus = false);
  virtual void getFeatures(const vellum::xml::XmlElement& root, bool plus = false);
  virtual void getConnections(const vellum::xml::XmlElement& root, bool plus = false);
  virtual void getVisibility(const vellum::xml::XmlElement& root, bool plus = false);

  // The result list of a difficulty name, null for a name that is none of them.
  List<StructIntIntPair>* resultList(const std::string& difficulty);

 private:
  // By-name forms of the operations whose lists or XML views a dynamic value cannot carry:
  // lists as arrays of texts; the element looked up in the game's own table, as its text.
  void showHideFeaturesByName(vellum::core::Ref<vellum::core::DynamicArray> show,
                              vellum::core::Ref<vellum::core::DynamicArray> hide);
  vellum::core::Ref<vellum::core::DynamicArray> getFeatureNamesPlainByName(vellum::core::Dynamic shown);
  std::optional<std::string> getPlotLineMatchingByName(const std::string& plotLine,
                                                       const std::string& element);
  bool checkForCompletionByName();
  bool advanceByName(int32_t index);
  void disableClassesByName(vellum::core::Ref<vellum::core::DynamicArray> classes);

  // One check: the index of the plot line to advance, or none.
  std::optional<size_t> findAdvance(const vellum::xml::XmlElement& table);
  // Line i's element run: its actions, `next`, the save. True when an action asked for a
  // screen.
  bool runElement(size_t index, const vellum::xml::XmlElement& table);
  bool requirementMet(const vellum::xml::XmlElement& requirement, bool flag);
  bool runAction(const vellum::xml::XmlElement& action);
};

}  // namespace com::corvanta::vexil
