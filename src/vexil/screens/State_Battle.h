#pragma once

// Ownership. The screen owns the battle: the battlefield (also on its display list), the model,
// the rules, the HUD menus and the target-effect group over the HUD. The model and the
// battlefield hold the screen back by Ref, as their host (IBattleHost): the screen's destroy
// destroys the model and the field, which breaks both cycles. The sprites of the battle
// belong to the model's groups and the factories' pools (see BattleModel.h); the screen's
// selections (_selectedDefender, _selectedEnemy) only name them.
//
// Pooled sprites. A dead sprite (alive false) may be handed out again at once: psi balls and
// effects by the hub's effect factory (the first dead one of the name), creatures and
// projectiles by theirs. So a selection is dropped when its sprite dies (refreshMenuFor, the
// model's "select_enemy" with none) and not used after: the next one made may be that object.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "kite/group/KtTypedGroup.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/IBattleHost.h"
#include "vexil/screens/State_TutorialHaver.h"

namespace kite {
class KtBasic;
class KtSubState;
}  // namespace kite

namespace kite::math {
class KtPoint;
}

namespace kite::tweens {
class KtTweenManager;
}

namespace kite::util {
class KtTimer;
}

namespace kite::addons::ui {
class IKtUIButton;
class KtUI;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class BattleField;
class BattleModel;
class Character;
class CreatureAttack;
class CreatureAttackFlavor;
class CreatureSprite;
class DefenderSprite;
class EnemyAttack;
class EnemySprite;
class InteractiveData;
class RewardParameters;
class Rules;
class SpecialAbility;
class SpecialPlaceInteractive;
class Spell;
class TargetEffect;
class UI_BattleCharacterMenu;
class SpellAction;
class StructStringNumPair;
class StructStringStringPair;
class TriggerHitResult;
class TutorialBucket;
class UI_BattleMcguffinMenu;
class UI_BattleMenu;
class UI_BattleDefenderMenu;
class UI_BattleEnemyMenu;
class UI_EnemyWaveBar;

// The screen on which one battle is played. Its set-up builds the layout "ui/state_battle"
// (the HUD menus come from the layout's requests), the battlefield from the map's files and
// the battle model over it, and starts the first waves; its frame runs the HUD at real speed
// and the map, its effects, the tweens and the model at battle speed (the speed steps of the
// time buttons). Dialogs opened over it wait their turn, half a second of real time apart.
//
// The summoning menu and the unit panels are not built yet: every call to them is skipped.
class State_Battle : public State_TutorialHaver, public IBattleHost {
  VELLUM_CLASS(State_Battle)
 public:
  using Basic = vellum::core::Ref<kite::KtBasic>;
  // The speed steps: index 0 pauses.
  static constexpr double TIME_STEPS[] = {0, 0.25, 0.5, 1, 2, 4, 8, 16};
  static constexpr int32_t TIME_STEP_COUNT = 8;
  static constexpr const char* LAYOUT_ID = "ui/state_battle";

  void init(std::string pearlId = std::string(), std::string difficulty = std::string(),
            bool isBonusBattle = false);

  std::optional<bool> _isWaveBarOnTop;
  // From the moment the battle ends the model is no longer updated.
  bool battleOver = false;
  bool cashedOut = false;
  bool _mouseOverSpellThisFrame = false;
  // Target effects and psi balls, over the HUD.
  vellum::core::Ref<kite::group::KtTypedGroup<kite::KtBasic>> _target_effect_group;
  // Where psi balls end: the left end of the hero panel's psi bar.
  vellum::core::Ref<kite::math::KtPoint> _psi_point;
  // The speed to resume with after a pause; never 0 once paused.
  double _oldTime = 0;
  // The psi purse and its cap (set-up fills both with the protected hero's psi).
  double psi = 0;
  double maxPSI = 9999;
  bool _isLayoutTall = false;
  // The outcome as the battle signals tell it.
  bool battleWon = false;
  bool battlePerfect = true;
  double _xp = 0;
  double _gold = 0;
  bool _isBossBattle = false;
  bool _isBonusBattle = false;
  // The model the screen drives; its destroy breaks the link back.
  vellum::core::Ref<BattleModel> _model;
  vellum::core::Ref<Rules> _rules;
  // The protected hero of this battle; its defender's death loses the battle.
  vellum::core::Ref<Character> _mcguffin;
  vellum::core::Ref<DefenderSprite> _selectedDefender;
  vellum::core::Ref<EnemySprite> _selectedEnemy;
  // The engine's tween manager while the screen drives it at battle speed.
  vellum::core::Ref<kite::tweens::KtTweenManager> _tweens;
  vellum::core::Ref<UI_BattleMcguffinMenu> _mcguffinMenu;
  vellum::core::Ref<UI_EnemyWaveBar> _enemyWaveBar;
  std::string _pearlId;
  std::string _difficulty;
  vellum::core::Ref<UI_BattleMenu> _battleUI;
  // The layout group in use, "tall" or "wide": every HUD asset is looked up in it.
  vellum::core::Ref<kite::addons::ui::KtUI> _layout;
  vellum::core::Ref<kite::group::KtTypedGroup<kite::KtBasic>> _debugLayer;
  vellum::core::Ref<BattleField> _battlefield;
  bool charJustSelected = false;
  // Dialogs waiting to open, first in first out.
  std::vector<vellum::core::Ref<kite::KtSubState>> pendingSubStates;
  bool showPromptBattleLayout = false;
  bool boostedThisFrame = false;
  bool _fingerAside = false;
  // A hero or a spell held while the keys, not the pad, are the device.
  bool _keysAiming = false;
  bool _padAimed = false;
  // Where the pointer stood as the aim began.
  std::optional<std::pair<double, double>> _padAimFrom;
  int32_t select_def_index = 0;
  // The battlefield's position and size in pixels, once it is built.
  vellum::geom::Rectangle battleFieldBounds;

  // --- set-up ---
  void create() override;
  // The pictures the screen's opening loads for the battle on that map at that difficulty,
  // decoded while the screen before fades out: the map, the HUD's own chrome and icons, the
  // art of the waves' enemies and of the party's heroes (every skin their definitions name),
  // the protected hero's portrait.
  static std::vector<std::string> picturesFor(const std::string& pearlId,
                                              const std::string& difficulty);
  // Of those, the site's own: the map with its sheets and features, and the art of the waves'
  // enemies at that difficulty (what the map preview shows of the battle too).
  static std::vector<std::string> sitePictures(const std::string& pearlId,
                                               const std::string& difficulty);
  std::vector<std::string> picturesAhead() const override;
  vellum::core::Ref<kite::addons::ui::KtUI> createUI(
      const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
      kite::addons::ui::IEventGetter* receiver = nullptr,
      const vellum::core::Ref<kite::addons::ui::KtUI>& superIndex = nullptr,
      const std::shared_ptr<kite::addons::ui::ILexicon>& tongue = nullptr,
      const std::string& liquidMode = std::string()) override;
  virtual void postCreate();
  virtual void initBattle();
  virtual void initUI();
  virtual void initMenus();
  virtual void initMusic();
  virtual void loadStuff();
  virtual void loadBattleField(const std::string& pearlId, const std::string& difficulty);
  virtual void makeBattleField();
  virtual void loadTutorials();
  virtual void centerBattlefield();
  virtual void buildModel();
  // The battle model over the battlefield; a subclass may make its own kind.
  virtual vellum::core::Ref<BattleModel> makeModel();
  // A hint position of the map (in map units) on the screen.
  virtual vellum::core::Ref<kite::math::KtPoint> getHintLoc(double x, double y);
  virtual void startWaves();
  // The transition-in has ended: the screen takes the tween manager and drives it at battle
  // speed.
  void finishTransIn() override;
  // Gives the tween manager back, then switches.
  void transitionToState(const vellum::core::Ref<kite::KtState>& next) override;
  // The protected hero's item abilities of this difficulty: the rules (early) or the objects
  // placed around the hero (late).
  virtual void setupMcguffinItems(bool early);
  // The first thing the layout lacks of what the screen requires, or empty when it has all.
  virtual std::string findMissingAsset();

  // --- frame ---
  void update(double elapsed) override;
  // Builds the parts the opening left to build, one a frame after it: the defender panel
  // (hidden until a defender is selected), the hero card (until a hero is previewed), then the
  // enemy panel's health bar (until an enemy is selected).
  void tryUpdate(double elapsed) override;
  virtual void updateBasic(double battleElapsed, double realElapsed);
  virtual void battleUpdate();
  virtual void inputJunk() {}
  void draw() override;
  void openSubState(const vellum::core::Ref<kite::KtSubState>& subState) override;
  void closeSubState() override;
  void resetSubState() override;
  // The pause menu, opened by its key from anywhere, gives the hand back on the HUD's first
  // widget.
  bool handStaysAfterOptions() const override { return false; }
  // The battle's key mode and a finger that never clicks by its own keys, with the hot keys
  // given to the screen again.
  virtual void fixKeys();
  void destroy() override;

  // --- events, requests, hot keys ---
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual vellum::core::Ref<Character> getMcguffin() { return _mcguffin; }
  // Whether the wave bar is less than half the game high; measured once. False without a
  // wave bar (not kept, so a bar built later is measured).
  bool isWaveBarOnTop() override;
  // No defender on the field and a full purse.
  virtual bool allowFormation();

  // --- speed and pause ---
  virtual double timeIndexToMultiplier(int32_t index);
  // -1 for a multiplier not in the table.
  virtual int32_t getTimeIndexFromMult(double multiplier);
  // 0 for a multiplier not in the table.
  virtual int32_t multiplierToTimeIndex(double multiplier);
  virtual vellum::core::Ref<kite::addons::ui::IKtUIButton> getTimeButtonFromIndex(int32_t index);
  virtual vellum::core::Ref<kite::addons::ui::IKtUIButton> getTimeButtonFromMultiplier(
      double multiplier);
  virtual void changeTimeIndex(int32_t index);
  virtual void changeTimeMult(double multiplier);
  virtual void deltaTime(int32_t direction);
  virtual void togglePause();
  virtual void refreshTimeIndex();

  virtual bool get_isExaltedBattle();
  virtual int32_t get__wave_count();

  // --- the battle's rules and purse ---
  // Whether the battle's rules hold the special rule (enums::SpecialRuleType); false without
  // rules.
  bool checkRule(int32_t kind) override;
  double getRuleValue(int32_t kind) override;
  const vellum::core::Ref<Rules>& getRules() override { return _rules; }
  double getPSI() override { return psi; }
  // The purse becomes the value held between 0 and maxPSI (NaN gives 0).
  void setPSI(double value) override;
  void refreshTechniqueBars(const std::vector<double>& bars, int32_t index) override;
  void setTechniqueBars(const std::vector<std::string>& bars,
                        const vellum::core::Ref<Character>& hero, int32_t index) override;
  // The tutorials' trigger, for the model as for the screen: the base's, then after "start"
  // the formation prompt.
  bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                  bool delayed = true, double delay = 0.1) override;

  // A trigger of the rules' hit table after it is matched: each rule result acts on the
  // defender or enemy the values name; one whose creature is not on the field is skipped.
  virtual void handOverToRules(const std::string& trigger, const std::vector<std::string>& values);
  // "hit" damages the creature, "splash" the other side around it; the linked spell's sound.
  virtual void doSpecialTriggerResult(const vellum::core::Ref<TriggerHitResult>& result,
                                      const vellum::core::Ref<CreatureSprite>& creature);

  // --- tutorial conditions ---
  using TutParams = std::vector<vellum::core::Ref<StructStringStringPair>>;
  using TutValues = std::vector<std::string>;
  // A comparison text read as flags and a number ("<>3": not 3; ">=2": at least 2).
  struct TestCondition {
    bool greaterThan = false;
    bool lessThan = false;
    bool equalTo = false;
    double value = 0;
  };
  // A bucket without parameters fits every trigger; otherwise its trigger picks the test.
  bool checkTrigger(const vellum::core::Ref<TutorialBucket>& bucket,
                    const std::vector<std::string>& values) override;
  static bool checkCharacter(const TutParams& params, const TutValues& values);
  static bool checkClass(const TutParams& params, const TutValues& values);
  static bool checkDefender(const TutParams& params, const TutValues& values);
  static bool checkWave(const TutParams& params, const TutValues& values);
  static bool checkSpell(const TutParams& params, const TutValues& values);
  static bool checkKills(const TutParams& params, const TutValues& values);
  static bool checkType(const TutParams& params, const TutValues& values);
  static bool checkTime(const TutParams& params, const TutValues& values);
  static bool checkEnemy(const TutParams& params, const TutValues& values);
  static bool checkEnemyReachNode(const TutParams& params, const TutValues& values);
  static bool checkKillExalted(const TutParams& params, const TutValues& values);
  static TestCondition getTestCondition(const std::string& text);
  static bool testCondition(const TestCondition& condition, double x);
  // Tutorials of a map site already won on "casual" show by default no more.
  void showTutorialBucket(const vellum::core::Ref<TutorialBucket>& bucket,
                          bool showByDefault = true) override;
  bool checkDontShowCondition(const std::string& condition, const std::string& value) override;
  // "defender" and "defender-boost" with an optional "_<class>" suffix; the rest as the base
  // counts the part before the first "_".
  double countThing(const std::string& thing) override;

  // --- tutorial actions and targets ---
  // Runs the named action ("select_defender", "set_time", "hide_craters", "show_craters",
  // "guarantee_psi", "spawn", "summon", "friend_spell", "setdefval"; any other does nothing),
  // then raises "instant".
  void doTutAct(const std::string& id, const std::vector<std::string>& params) override;
  // A tutorial closed mid-battle is saved with the battle's end, not in its middle.
  bool savesTutorialBooking() override { return false; }
  // [name, "hero"?, handle?]: the hero's defender on the field becomes the selection; a hero
  // off the field changes nothing.
  virtual void act_selectDefender(const std::vector<std::string>& params);
  // [speed word]: "pause", "1/4", ".5", "2.0" ... pick the speed step; another word nothing.
  virtual void act_setTime(const std::vector<std::string>& params);
  virtual void act_showTeleports(bool show);
  // [amount]: the purse rises to the amount (capped), never falls.
  virtual void act_guaranteePSI(const std::vector<std::string>& params);
  virtual void act_spawnEnemyManually(const std::string& enemy, int32_t level,
                                      const std::string& spawnNode);
  // The hero joins on the square as an ally, its attacks unready, for no psi.
  virtual void act_summonAlly(const std::string& classId, const std::string& handle, int32_t x,
                              int32_t y, bool visual = true);
  // The living defender casts its hero's spell at the named enemy; nothing unless both exist.
  virtual void act_friendSpell(const std::string& classId, const std::string& handle,
                               const std::string& spell, const std::string& target);
  virtual void act_setDefenderValue(const std::string& classId, const std::string& handle,
                                    const std::string& name, const std::string& value);
  // The rectangle, in screen pixels, of the menu tab, button, defender, sigil, square, speed
  // button, panel widget or wave block a tutorial page points at; none for anything else.
  std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                            const std::string& value) override;

  // --- the creatures' callbacks ---
  void onCreatureHealthChange(CreatureSprite& creature) override;
  void onDefenderStartKilled(const vellum::core::Ref<DefenderSprite>& defender,
                             bool showEffect = true) override;
  // The model removes the defender; the death of the protected hero's defender loses the
  // battle ("defeat" on the model's battle signal).
  void onDefenderEndKilled(const vellum::core::Ref<DefenderSprite>& defender) override;
  void onExaltStartKilled(const vellum::core::Ref<CreatureSprite>& creature,
                          double longestDelay = 3) override;

  // --- listeners on the model's signals ---
  virtual void onSignalUI(std::string message, vellum::core::Dynamic data);
  // "victory" wins; "defeat" ends the battle neither won nor perfect; "lose_perfect" spoils
  // the perfect result.
  virtual void onSignalBattle(std::string message, vellum::core::Dynamic data);
  // Passes the event to the tutorial trigger with its defaults.
  virtual void onSignalTutorial(const std::string& message, const std::vector<std::string>& params);

  // How far the battlefield's centre lies from the screen's: popups are shifted by it so they
  // stand over the field. A point of the pool.
  virtual vellum::core::Ref<kite::math::KtPoint> getPopupOffset();

  // --- the purse, placement, recall, boost, targets, formation, rules, hot keys ---
  // The sum a recall of the defender would pay now: its worth, at 75 % once a wave has started
  // or it has acted, times its health share (the defender panel's recall label shows it).
  virtual int32_t getRecallValue(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void setMaxPSI(double value, bool fill = true);
  // Less the rules' psi tax when asked; income over the cap is lost.
  virtual void givePSI(double amount, bool applyTax = true);
  virtual void spendPSI(double amount);
  // Spends only when the purse covers the amount.
  virtual bool trySpendPSI(double amount);
  // A flying psi ball from the origin to the target; it credits its value on arrival.
  virtual vellum::core::Ref<TargetEffect> makePSIBall(
      double value, const vellum::core::Ref<kite::math::KtPoint>& target,
      const vellum::core::Ref<kite::math::KtPoint>& origin, double speed = 1, double delay = 0,
      bool startVisible = true);
  // Places the hero when the protected hero stands, the hero is not cooling down and the
  // purse pays its summon cost; otherwise nothing happens.
  virtual void tryPlaceDefender(const vellum::core::Ref<Character>& hero, int32_t column,
                                int32_t row);
  // Recalls the defender: its refund flies back as eight equal balls and the remainder.
  virtual bool sellDefender(const vellum::core::Ref<DefenderSprite>& defender);
  // One boost a frame unless forced; a free boost costs nothing.
  virtual bool tryBoost(const vellum::core::Ref<DefenderSprite>& defender, bool free = false,
                        bool force = false);
  // The hero cools down (for good under PERMADEATH) and leaves the field.
  virtual void clearDefender(const vellum::core::Ref<DefenderSprite>& defender);
  // Closes the defender panel when it shows that defender or hero; tells the summoning menu.
  virtual void refreshMenuFor(const vellum::core::Ref<DefenderSprite>& defender,
                              const vellum::core::Ref<Character>& hero);
  virtual bool isTarget(const std::string& name);
  virtual void changeTarget(const std::string& name, bool on = true,
                            const vellum::core::Ref<CreatureSprite>& creature = nullptr);
  virtual void changeTargetFromDefender();
  // Offers the saved starting formation once.
  virtual void promptBattleLayout();
  virtual void loadBattleLayout();
  virtual void applyRule(const vellum::core::Ref<SpecialAbility>& ability);
  virtual void checkRules();
  virtual void placeInteractive(const vellum::core::Ref<SpecialPlaceInteractive>& ability);
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;
  // While a hero is being placed or a spell aimed (`aimsByPad`), the pad's directions move the
  // pointer a square at a time (as the scroll keys do) and its select presses the square under
  // the pointer.
  void onActionDigital(DigitalAction& action) override;
  void onPadSelect() override;
  bool aimsByPad();
  // The finger stands aside while the pad aims: the pointer shows where its select presses.
  // Notes too where the pointer stood as the aim began.
  void fingerAsideWhileAiming();
  // With the keys: the hand leaves the HUD as a hero or a spell is taken up, the pointer on
  // the field.
  void handAsideForTheKeys();
  // The pad's hot keys no menu action stands for and the hot-key set's own polling (the
  // keyboard's) never reads: the shoulders walk the placed heroes ("cycle"), and "boost" and
  // "recall" (Y and Back by default) act on the chosen one, as the Controls page shows them.
  void padHotKeys();
  // A defender was chosen: the finger lands on its panel in the next frame.
  bool _fingerToDefMenu = false;
  // Over the field, where the pointer places a hero or casts a spell.
  bool pointerAims() override;
  // The pointer is the aim of a placement or a spell (and over a hero's button it opens the
  // hero's card, whose own widgets the finger would walk): it stays where it was steered.
  bool pointerGoesWithFinger() override { return false; }
  // Left of the column the hero's, the defender's and the enemy's panels take, below the wave
  // bar: at the camera's corner a banner lay over the panel's portrait and name.
  std::optional<std::pair<double, double>> bannerCorner() override;
  // Undoes the innermost selection; with nothing to undo, opens the options.
  virtual void onBack();
  virtual void openOptions();
  virtual bool _act_boost(const vellum::core::Ref<DefenderSprite>& defender,
                          const std::vector<vellum::core::Ref<CreatureSprite>>* list = nullptr);
  virtual void _act_cycle_defender(int32_t step, int32_t depth = 0);
  virtual void _act_key_scroll(double horizontal = 0, double vertical = 0);
  virtual bool _act_recall(const vellum::core::Ref<DefenderSprite>& defender);
  // The three button events and the tab menus of getEvent, for a widget with a name.
  virtual void onButtonClick(const Sender& widget, const Params& params);
  virtual void onButtonHover(bool over, const Sender& widget, const vellum::core::Dynamic& data,
                             const Params& params);
  virtual void onTabMenuClick(const std::string& menu, const vellum::core::Dynamic& data,
                              const Params& params);
  // The hero panel's spell at that position, built for the protected hero, in the info panel.
  virtual void showSpellPreview(int32_t index);

  // ---- battle end, quit and restart
  // Ends the battle: with a record, the result (the model's experience and gold added, the
  // grade, whether the second pass is unlocked) goes to Main::endBattle; without, none does.
  virtual void endBattle(bool record = true);
  // The record endBattle hands on, as the battle stands now (the model's experience and gold
  // counted in, not yet added).
  vellum::core::Ref<RewardParameters> outcome();
  // A win shown is kept from then on: its record waits in the slot, saved at once, until its
  // results are paid, so the game ended on the popup, the way to the results or the results
  // before they are paid shows them again at the next start (as the reward screen does).
  // The record's text; empty until a win is shown.
  std::string _wonPending;
  // No hero of the party counts as on the field or absent any more.
  virtual void clearBattle();
  // Ends without a result to the world map.
  virtual void quitBattle();
  // The same battle again on a new screen.
  virtual void restartBattle();
  // The protected hero's entry ("<class>-<handle>", name, 2 perfect / 1 won / 0), then one
  // per alternate target of the map; records with "id", "name" and "status".
  virtual vellum::core::Ref<vellum::core::DynamicArray> getMcguffinStatus(bool victory,
                                                                         bool perfect);

  // ---- selection and unit panels
  vellum::core::Ref<UI_BattleDefenderMenu> _battleDefMenu;
  // Whether the layout's hidden parts (the defender panel, the summoning menu's hero card, the
  // enemy panel's health bar) and the parts the opening's cover still hides (the summoning
  // menu's set-up, the wave bar's blocks) are left to build after the opening.
  bool _partsLater = false;
  // For a part built after the opening: relists the cursor, while the screen lives.
  vellum::core::Callable<void()> relistWhenBuilt();
  bool _openingFrame = false;
  vellum::core::Ref<UI_BattleEnemyMenu> _battleEnemyMenu;
  // An enemy shows the enemy panel; none shows the summoning menu again.
  virtual void onSelectEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  // `select_def_index` follows the model's list (-1 when not in it); a defender shows its
  // panel, none the summoning menu.
  virtual void onSelectDefender(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void showBattleEnemyMenu(bool show);
  virtual void showBattleCharMenu(bool show);
  virtual void showBattleDefMenu(bool show);
  // A dead or dying selected defender empties its panel; the selection stays.
  virtual void updateSelectedDefender(bool healthOnly);
  // A summonable hero (not cooling down, not on the field) shows where it can stand; none, or
  // the hero already selected, deselects.
  virtual void onSelectCharacter(const vellum::core::Ref<Character>& hero);
  // The victory or defeat popup (graded, over the battlefield), or at once without one after
  // a cash-out.
  virtual void openResultPopup(const std::string& signal);

 private:
  // Screen timers that open the next queued dialog; cancelled with the screen.
  std::vector<vellum::core::Ref<kite::util::KtTimer>> _queueTimers;
  void giveBackTweens();

  // --- the summoning menu ---
 public:
  vellum::core::Ref<UI_BattleCharacterMenu> _battleCharMenu;
  // The layout's "battle_character_menu" element: the menu, made once, kept in _battleCharMenu.
  virtual vellum::core::Dynamic requestBattleCharMenu(const Sender& sender);
  // The menu, set up first (its buttons' faces, its first class open) if the opening left
  // that to the frame after it; null without one.
  const vellum::core::Ref<UI_BattleCharacterMenu>& charMenu();
  bool charMenuPending() const { return _charMenuPending; }
  // Whether the side panel's picture, behind the summoning menu, waits for a frame after the
  // opening (the cover lies longest over that side); the panel stands hidden meanwhile.
  bool sidePanelPending() const { return _sidePanel.has_value(); }

 private:
  bool _charMenuPending = false;
  void setUpCharMenu();
  // A chrome panel's picture, scaled to the whole pixels its region touches, and where the
  // region stood.
  struct ChromePanel {
    vellum::core::Ref<kite::KtSprite> panel;
    std::string path;
    double left, top, width, height;
    vellum::geom::Rectangle region;
  };
  std::optional<ChromePanel> _sidePanel;
  void skinSidePanel();
  void skinChromePanel(const ChromePanel& c);

 public:
 public:
  // --- spells: lookup, casting, actions and targets, exalt and global spells, spell-made
  // map objects and bombs (State_BattleSpells.cpp) ---
  using SpellTargets = std::vector<vellum::core::Ref<kite::KtSprite>>;
  using CreatureList = std::vector<vellum::core::Ref<CreatureSprite>>;
  using SpellFlavors = std::shared_ptr<std::vector<vellum::core::Ref<CreatureAttackFlavor>>>;
  using SpellEffects = std::shared_ptr<std::vector<vellum::core::Ref<StructStringNumPair>>>;
  using InteractiveEntry = BattleField::InteractiveRef;
  // What a zap action affected and where its bolt goes (map squares).
  struct SpellHit {
    vellum::core::Ref<kite::KtSprite> thing;
    vellum::core::Ref<kite::math::KtPoint> loc;
  };

  // The hero whose spells the creature casts: the protected hero for none, a defender's own.
  virtual vellum::core::Ref<Character> getSpellChar(const vellum::core::Ref<CreatureSprite>& caster);
  virtual vellum::core::Ref<Spell> getSpell(int32_t numId, bool applyRules = false,
                                            const vellum::core::Ref<CreatureSprite>& caster = nullptr,
                                            int32_t level = -1);
  // An enemy gets a copy of the global definition (no level, no rules); another creature that
  // is no defender gets none.
  virtual vellum::core::Ref<Spell> getSpellByName(
      const std::string& id, bool applyRules = false,
      const vellum::core::Ref<CreatureSprite>& caster = nullptr, int32_t level = -1);
  // The spell recomputed for a higher level, then replaced and augmented by the rules; the
  // given spell itself when neither applies. None stays none.
  virtual vellum::core::Ref<Spell> getSpellSub(const vellum::core::Ref<Spell>& spell,
                                               bool applyRules,
                                               const vellum::core::Ref<Character>& hero,
                                               int32_t level = -1);
  // The attack's spell with its magnitudes, effects and (copied) flavours. A spell id that
  // names no spell casts nothing and is logged once.
  bool castEnemySpell(const vellum::core::Ref<EnemySprite>& enemy,
                      const vellum::core::Ref<EnemyAttack>& attack) override;
  bool castCreatureSpell(const vellum::core::Ref<Spell>& spell,
                         const vellum::core::Ref<CreatureSprite>& caster,
                         const vellum::core::Ref<CreatureAttack>& attack) override;
  // By kind: "zap" or "global"; anything else casts nothing. No caster is the hero's own cast
  // ("cast_spell").
  virtual bool trySpell(const vellum::core::Ref<Spell>& spell,
                        const vellum::core::Ref<CreatureSprite>& caster,
                        const vellum::core::Ref<CreatureAttack>& attack,
                        const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
                        bool casterFlag = false);
  virtual void enablePlaceSpellMode(int32_t numId);
  // The hero's cast from the map: paid, cooled down, and refunded untaxed when it fails.
  virtual void tryPlaceSpell(const vellum::core::Ref<Spell>& spell);

  virtual bool castSpellActions(const vellum::core::Ref<Spell>& spell,
                                vellum::core::Ref<kite::math::KtPoint> point,
                                const vellum::core::Ref<CreatureSprite>& caster,
                                bool includePhased = false);
  virtual bool _act_splash(const vellum::core::Ref<CreatureSprite>& source,
                           const CreatureList& targets, const SpellEffects& effects,
                           double damage, const SpellFlavors& flavors, const std::string& shape,
                           double radius = -1,
                           const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
                           bool harmless = false, const std::string& loopSound = "");
  virtual CreatureList getTargets(const std::string& kind, int32_t count,
                                  const kite::math::KtPoint& point, double range,
                                  bool includePhased = false, bool notMcguffin = false,
                                  bool notAlly = false);
  // One target (possibly an empty element) or several through getSomeTargets.
  virtual SpellTargets getSpellTargets(const kite::math::KtPoint& origin,
                                       const vellum::core::Ref<SpellAction>& action,
                                       double range = 0, bool random = false,
                                       bool skipPhased = true,
                                       const vellum::core::Ref<Spell>& spell = nullptr,
                                       const vellum::core::Ref<CreatureAttack>& attack = nullptr);
  // The nearest remaining target pass after pass, near to far; a negative count takes all.
  virtual SpellTargets getSomeTargets(int32_t count, const kite::math::KtPoint& origin,
                                      double range, const vellum::core::Ref<SpellAction>& action,
                                      bool skipPhased = true,
                                      const vellum::core::Ref<Spell>& spell = nullptr);
  // The zap road's action on its targets, the amounts attenuated target by target.
  virtual std::vector<SpellHit> castSpellActionOnTargets(
      const kite::math::KtPoint& point, const vellum::core::Ref<Spell>& spell,
      const vellum::core::Ref<SpellAction>& action, const SpellTargets& targets);

  virtual bool castSpellGlobal(const vellum::core::Ref<Spell>& spell,
                               const vellum::core::Ref<CreatureSprite>& caster,
                               const vellum::core::Ref<kite::math::KtPoint>& point,
                               bool casterFlag = false);
  // The protected hero's burst: "exalt" as a zap, its damage scaled by the protected heroes.
  virtual void castSpellExalt(const vellum::core::Ref<DefenderSprite>& defender);

  virtual bool castSpellActionCreate(const kite::math::KtPoint& point,
                                     const vellum::core::Ref<Spell>& spell,
                                     const vellum::core::Ref<SpellAction>& action,
                                     const vellum::core::Ref<kite::math::KtPoint>& report);
  virtual bool castSpellTriggers(const InteractiveEntry& entry,
                                 const vellum::core::Ref<Spell>& spell,
                                 const vellum::core::Ref<kite::math::KtPoint>& point);
  virtual bool triggerSomething(const InteractiveEntry& entry,
                                vellum::core::Ref<InteractiveData> data = nullptr,
                                const vellum::core::Ref<Spell>& spell = nullptr);
  // Without an "explosion" attack nothing goes off (false).
  virtual bool triggerBomb(const InteractiveEntry& entry,
                           const vellum::core::Ref<InteractiveData>& data,
                           const vellum::core::Ref<Spell>& spell);
  virtual vellum::core::Ref<CreatureAttack> getExplosion();

  // Battle actions of the spells and the rule results; true when any target was affected.
  virtual bool _act_damage(double amount, const CreatureList& targets, const SpellFlavors& flavors);
  virtual bool _act_heal(double amount, const CreatureList& targets, const SpellFlavors& flavors,
                         bool minor = false);
  virtual bool _act_healPercent(double fraction, const CreatureList& targets,
                                const SpellFlavors& flavors, bool minor = false);
  virtual bool _act_giveStatus(const vellum::core::Ref<CreatureAttackFlavor>& flavor,
                               const CreatureList& targets);
  virtual bool _act_removeStatus(const vellum::core::Ref<CreatureAttackFlavor>& flavor,
                                 const CreatureList& targets);

  // The zap road and the spell visuals.
  virtual bool castSpellZap(const vellum::core::Ref<Spell>& spell,
                            const vellum::core::Ref<CreatureSprite>& caster,
                            const vellum::core::Ref<CreatureAttack>& attack,
                            bool casterFlag = false);
  // One bolt from the creature (the hero's defender for none) to the square; the index is the
  // hit's place in the chain.
  virtual void castSpellZapSub(const vellum::core::Ref<Spell>& spell,
                               vellum::core::Ref<CreatureSprite> caster,
                               const vellum::core::Ref<CreatureAttack>& attack,
                               const vellum::core::Ref<kite::math::KtPoint>& target,
                               int32_t index = 0);
  virtual void castExaltBurstVisual(const vellum::core::Ref<Character>& character,
                                    const vellum::core::Ref<CreatureSprite>& creature);
  // The summon bolt to a summoned or boosted defender, from the hero or from above the map's
  // top-left corner, with its sounds.
  virtual void castSummonVisual(const vellum::core::Ref<CreatureSprite>& target,
                                int32_t boostLevel = 0, bool fromEdge = false);
  virtual void doMcgSpellAnim(const vellum::core::Ref<Spell>& spell);
  virtual void castGlobalEffectVisual(const vellum::core::Ref<Spell>& spell);
  // The global spell's tile sweep over the field: its image scaled to one square a tile,
  // cleared across the field in the tile's direction, held until the spell's next visual.
  virtual void castGlobalTileSweep(const vellum::core::Ref<Spell>& spell,
                                   const vellum::core::Dynamic& tile, const std::string& graphic);
  // --- debug commands, reached by name only ---
  // Every standing enemy that can teleport does so now.
  virtual void cheatForceTeleport();
  virtual void cheatKillSelected(bool keepSpawns = false);
  virtual void cheatDamageSelected();
  // The protected hero takes the damage through its ordinary damage road.
  virtual void consoleDamage(double amount = 1);
  virtual void consoleSetup() {}
  virtual void showLevelEditor() {}
  // Wins with every remaining reward: the enemies on the field and the waves still to come.
  virtual void instaVictory();
  // The model's quad tree at 10 pixels a square, shown double size in the bottom-right corner.
  virtual void showDebugLayer(bool show);

  // A bolt between two pixel points styled by the spell's effect, added to the field as a
  // spell object (ending the spell's earlier ones when it is unique).
  virtual void addSpellBolt(const vellum::core::Ref<Spell>& spell,
                            const vellum::core::Ref<kite::math::KtPoint>& from,
                            const vellum::core::Ref<kite::math::KtPoint>& to, bool withAlphas);

  // --- status icons, arriving target effects ---
  // "ui_get:effect": the model's effect of the name at params[0] (1 without), none without a
  // model.
  virtual vellum::core::Dynamic requestEffect(const vellum::core::Dynamic& name,
                                              const Params& params);
  // A flying effect's content on arrival: "psi" (exactly) goes into the purse.
  virtual void receiveTargetEffectContent(const std::string& content, double amount);

  // ---- the defender panel
  // The panel, made when the layout asks for the widget "battle_defender_menu".
  virtual vellum::core::Dynamic requestBattleDefMenu(const Sender& sender);
  // The panel, built first if the opening left it to build; null without one.
  const vellum::core::Ref<UI_BattleDefenderMenu>& defMenu();

 private:
  // Spell ids already reported as missing, so each is logged once.
  std::set<std::string> _missingSpells;
  void logMissingSpell(const std::string& what, const std::string& id);
};

}  // namespace com::corvanta::vexil
