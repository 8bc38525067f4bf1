/*
 * Runs the battle screen: it builds the field, the model and the menus from a layout and steps
 * them each frame. create checks the layout, then postCreate makes the battlefield, loads the
 * tutorials and builds the model last, because the model is given the finished field. update works
 * through tutorial, members, effects and model, testing for destruction between steps. Game speed
 * lives in the shared VEXILState::timeMult, while victory, defeat and tutorial messages come back
 * from the model through signals.
 */
#include "vexil/State_Battle.h"

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITileTest.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/BattleField.h"
#include "vexil/BattleLayout.h"
#include "vexil/BattleModel.h"
#include "vexil/Character.h"
#include "vexil/CharacterClass.h"
#include "vexil/Conventions.h"
#include "vexil/CreatureAttack.h"
#include "vexil/DefaultMapInfo.h"
#include "vexil/DefenderSprite.h"
#include "vexil/DefenderStats.h"
#include "vexil/HintBucket.h"
#include "vexil/HotKeys.h"
#include "vexil/IndexData.h"
#include "vexil/KtUIHealthBar.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/Popup_Confirmation.h"
#include "vexil/Rules.h"
#include "vexil/SoundManager.h"
#include "vexil/Spell.h"
#include "vexil/TutorialBucket.h"
#include "vexil/UI_BattleMcguffinMenu.h"
#include "vexil/UI_BattleMenu.h"
#include "vexil/UI_EnemyWaveBar.h"
#include "vexil/UU.h"
#include "vexil/VirtualMouse.h"
#include "vexil/enums/BattleSignal.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUITileTest;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {
const std::string UI_GET = "ui_get:";
const std::string UI_GET_GROUP = "ui_get_group:";

// Null when the interface is absent, when it has no such asset or when the asset is of another
// type, so callers need only one test.
template <typename T>
Ref<T> asset(const Ref<KtUI>& ui, const std::string& name) {
  return ui ? vellum::core::cast<T>(ui->getAsset(name)) : nullptr;
}

// The protected hero's psi with skills, equipment and item specials, at the hero's level.
double heroPsi(const Ref<Character>& hero) {
  if (!hero) return 0;
  auto stats = hero->getStats(true, true, -1, true);
  return stats ? stats->psi : 0;
}
}  // namespace

void State_Battle::init(std::string pearlId, std::string difficulty, bool isBonusBattle) {
  _pearlId = std::move(pearlId);
  _difficulty = std::move(difficulty);
  _isBonusBattle = isBonusBattle;
  State_TutorialHaver::init();
}

// --- set-up ---

void State_Battle::create() {
  auto hub = Main::OMNI;
  if (hub && hub->party_data) hub->party_data->allCharactersOnField(false);
  if (hub) hub->cleanFactories();
  _xml_id = LAYOUT_ID;
  State_TutorialHaver::create();
  // The base create can end with the screen already destroyed, and nothing below may run on it
  // then.
  if (get_destroyed()) return;
  // The screen cannot run without these; one error names the first the layout lacks.
  std::string missing = findMissingAsset();
  if (!missing.empty()) {
    Main::handleError(std::string(LAYOUT_ID) + ": the battle screen's layout lacks " + missing,
                      "State_Battle.create");
    return;
  }
  postCreate();
}

// Returns an empty string when the layout is complete, otherwise the first lack in test order. The
// menu and the wave bar are tested through their members, not by asset name, because getRequest
// fills those members when the layout asks for the groups.
std::string State_Battle::findMissingAsset() {
  if (!_ui || !_ui->getAsset("screen")) return "\"screen\"";
  Ref<KtUI> group = asset<KtUI>(_ui, "tall");
  if (!group) group = asset<KtUI>(_ui, "wide");
  if (!group) return "the group \"tall\" or \"wide\"";
  if (!asset<KtUITileTest>(group, "battlefield")) return "the tile test \"battlefield\"";
  for (const char* name : {"panel", "selected_panel"})
    if (!group->getAsset(name)) return "\"" + std::string(name) + "\"";
  if (!_mcguffinMenu) return "the group \"mcguffin\"";
  if (!_mcguffinMenu->healthBar || !_mcguffinMenu->psiBar)
    return "the hero bars \"mcg_health_bar\" and \"mcg_psi_bar\"";
  if (!_enemyWaveBar) return "the group \"wave_bar\"";
  return {};
}

// The root must be a UI_BattleMenu: initUI casts _ui to that type, and with another one _battleUI
// would stay null.
Ref<KtUI> State_Battle::createUI(const XmlElement& data, kite::addons::ui::IEventGetter* receiver,
                                 const Ref<KtUI>& superIndex,
                                 const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                                 const std::string& liquidMode) {
  return make<UI_BattleMenu>(data, receiver, superIndex, tongue, liquidMode);
}

void State_Battle::postCreate() {
  if (auto s = _ui ? _ui->getAsset("screen") : nullptr) {
    const double w = s->get_width();
    // Centres the camera on the layout's screen area and narrows it to that width. With a game
    // width of 1000 and a screen asset 800 wide, x becomes 100 and the width 800.
    KtG::camera->x = Conventions::toInt((KtG::width - w) * 0.5);
    KtG::camera->width = Conventions::toInt(w);
  }
  initBattle();
  loadStuff();
  if (get_destroyed() || !_battlefield) return;
  const double w = _battlefield->get_widthInPixels(), h = _battlefield->get_heightInPixels();
  // Halfway across the field and three quarters of the way down: a field at y 100 that is 400 high
  // gives 100 + 200 + 100 = 400.
  rootTutorialPoint =
      kite::math::KtPoint::get(_battlefield->get_x() + w * 0.5, _battlefield->get_y() + h * 0.5 + h * 0.25);
  _battlefield->onSelectCharacter(nullptr);
  buildModel();
}

void State_Battle::initBattle() {
  initUI();
  auto hub = Main::OMNI;
  _mcguffin = hub && hub->party_data ? hub->party_data->_mcguffin : nullptr;
  // The purse starts full from the party's hero. buildModel sets both values again from the hero
  // the model names, so that later pair is the one the battle begins with.
  maxPSI = psi = heroPsi(_mcguffin);
  if (hub && hub->the_hotkeys) {
    hub->the_hotkeys->setCallback(HotKeys::Callback::bind(this, &State_Battle::onHotKey));
    hub->the_hotkeys->setMode(1);
  }
}

void State_Battle::initUI() {
  _battleUI = vellum::core::cast<UI_BattleMenu>(_ui);
  if (!_layout) {
    _isLayoutTall = true;
    _layout = asset<KtUI>(_ui, "tall");
    if (!_layout) {
      _isLayoutTall = false;
      _layout = asset<KtUI>(_ui, "wide");
    }
  }
  if (_battleUI) _battleUI->init();
}

void State_Battle::initMenus() {
  if (_mcguffinMenu) _mcguffinMenu->init();
  if (_enemyWaveBar) {
    _enemyWaveBar->difficulty = _difficulty;
    _enemyWaveBar->init();
  }
  if (_mcguffinMenu && _mcguffinMenu->psiBar) {
    const auto r = _mcguffinMenu->psiBar->getRect();
    // Half the bar's height is added to both coordinates, which gives the middle of a square at
    // the bar's left end, not the middle of the bar. A bar at (10, 20) that is 30 high gives (25,
    // 35), however wide it is.
    _psi_point = make<kite::math::KtPoint>(Conventions::toInt(r.x + r.height * 0.5),
                                           Conventions::toInt(r.y + r.height * 0.5));
  }
  if (_mcguffinMenu && _ui) {
    // Moved, not copied: a panel left in its group layout as well would be updated and drawn
    // twice (its spell cooldowns at double speed).
    // (The layout group is not chosen yet: the panel is taken out of whichever holds it.)
    Ref<kite::KtSprite> menu = _mcguffinMenu;
    for (const auto& ui : {asset<KtUI>(_ui, "tall"), asset<KtUI>(_ui, "wide"), _ui})
      if (ui) ui->remove(menu, true);
    _ui->addAsset(menu, _mcguffinMenu->name.value_or(""), "", true);
  }
}

void State_Battle::loadStuff() {
  loadBattleField(_pearlId, _difficulty);
  if (get_destroyed()) return;
  loadTutorials();
}

void State_Battle::loadBattleField(const std::string& pearlId, const std::string& difficulty) {
  // Cleared so that makeBattleField picks the layout group afresh, "tall" before "wide". The
  // lookup of the tile test below depends on that choice.
  _layout = nullptr;
  makeBattleField();
  auto t = asset<KtUITileTest>(_layout, "battlefield");
  if (!t) return;
  auto hub = Main::OMNI;
  // One size, worked out from the tile height alone, serves as both width and height, so the map's
  // squares are truly square.
  const int32_t q = UU::processSquareSize(t->tileHeight);
  DefaultMapInfo geometry;
  geometry.widthInSquares = t->get_widthInTiles();
  geometry.heightInSquares = t->get_heightInTiles();
  geometry.squareWidth = q;
  geometry.squareHeight = q;
  geometry.tilesPerSquare = hub && hub->index ? hub->index->tiles_per_square : 1;
  geometry.tilesetStyle = hub && hub->index ? hub->index->tileset_style : std::string();
  _battlefield->init(pearlId, difficulty, geometry, *t);
  const bool wide = hub && hub->isWideScreen();
  for (const auto& [name, file] : {std::pair<const char*, const char*>{"panel", "battle_panel.png"},
                                   {"selected_panel", "selected_panel.png"}}) {
    auto a = _layout->getAsset(name);
    if (!a) continue;
    const std::string path =
        std::string("assets/gfx/_hd/ui/chrome/") + (wide ? "wide/" : "") + file;
    // The new panel takes the placeholder's name and its picture is scaled to the placeholder's
    // size. If the picture cannot be loaded, the placeholder is still replaced, by a sprite that
    // was given no graphic.
    auto panel = make<KtUISprite>(0.0, 0.0);
    if (auto key = kite::addons::ui::U::loadScaledImage(path, a->get_width(), a->get_height()))
      panel->loadGraphic(kite::system::KtGraphicAsset(*key));
    _layout->replaceAsset(name, panel);
  }
  // Centring must come before the bounds are taken: they copy the field's position, and
  // getPopupOffset later relies on them.
  centerBattlefield();
  battleFieldBounds = {_battlefield->get_x(), _battlefield->get_y(),
                       static_cast<double>(_battlefield->get_widthInPixels()),
                       static_cast<double>(_battlefield->get_heightInPixels())};
}

void State_Battle::makeBattleField() {
  if (!_layout) {
    _layout = asset<KtUI>(_ui, "tall");
    if (!_layout) _layout = asset<KtUI>(_ui, "wide");
  }
  if (_battlefield) {
    Ref<BattleField> old = _battlefield;
    remove(old, true);
    old->destroy();
    _battlefield = nullptr;
  }
  _battlefield = make<BattleField>(self<State_Battle>());
  add(_battlefield);
  if (auto placeholder = _layout ? _layout->getAsset("battlefield") : nullptr)
    placeholder->set_visible(false);
  // Taking the interface out and adding it again puts it behind the new battlefield in the member
  // list, which updateBasic walks in order. The effect group is added after both.
  if (_ui) {
    Ref<KtUI> ui = _ui;
    remove(ui, true);
    add(ui);
  }
  _target_effect_group = make<kite::group::KtTypedGroup<kite::KtBasic>>();
  add(_target_effect_group);
}

void State_Battle::centerBattlefield() {
  auto b = _layout ? _layout->getAsset("battlefield") : nullptr;
  if (!b || !_battlefield) return;
  // Half the spare room goes on each side: a slot at x 100 that is 500 wide and a field 460 wide
  // give x 120. A field larger than its slot gets a negative share and overhangs equally on both
  // sides.
  _battlefield->set_x(b->x + (b->get_width() - _battlefield->get_widthInPixels()) * 0.5);
  _battlefield->set_y(b->y + (b->get_height() - _battlefield->get_heightInPixels()) * 0.5);
}

void State_Battle::loadTutorials() {
  std::vector<Ref<TutorialBucket>> list;
  XmlElement root = kite::addons::ui::U::xml(_pearlId, "xml", true, "assets/maps/");
  if (root)
    for (const XmlElement& e : root.elements("tutorial")) list.push_back(TutorialBucket::fromXML(e));
  // Handed over even when the map has no tutorial data, so the list is then set to empty.
  setTutList(list);
}

void State_Battle::setupMcguffinItems(bool first) {
  // A true argument always starts a new rule set, while false only fills a gap. The second call in
  // buildModel therefore keeps the rules made by the first.
  if (first || !_rules) _rules = make<Rules>();
}

void State_Battle::buildModel() {
  // The rules are made before the model, which receives this screen, so a checkRule asked during
  // its set-up already has a rule set to look in.
  setupMcguffinItems(true);
  _model = makeModel();
  // The model's set-up asks the same of the party; asked again here for the screen's own use.
  _mcguffin = _model->getTheMcguffin(_battlefield->info);
  if (_mcguffinMenu) _mcguffinMenu->initPortrait(_mcguffin);
  maxPSI = psi = heroPsi(_mcguffin);
  // The listeners are bound before startWaves runs at the end of this method, so signals sent from
  // the first wave on reach the screen.
  _model->signalUI->add(BattleModel::UISignal::Listener::bind(this, &State_Battle::onSignalUI));
  _model->signalBattle->add(
      BattleModel::BattleSignal::Listener::bind(this, &State_Battle::onSignalBattle));
  _model->signalTutorial->add(
      BattleModel::TutorialSignal::Listener::bind(this, &State_Battle::onSignalTutorial));
  if (_enemyWaveBar) {
    _enemyWaveBar->initBlocks(_model->_inactive_waves);
    _enemyWaveBar->set_isInfinite(_model->infiniteWaves);
    _enemyWaveBar->set_isBonus(_isBonusBattle);
  }
  _isBossBattle = _model->isBossBattle;
  changeTimeMult(1);
  setupMcguffinItems(false);
  _model->addRuleTimers(_rules);
  initMusic();
  if (hintBucket) {
    hintBucket->getHintLoc = HintBucket::HintLoc::bind(this, &State_Battle::getHintLoc);
    hintBucket->checkHint("battle", _pearlId, _difficulty);
  }
  startWaves();
}

Ref<BattleModel> State_Battle::makeModel() {
  return make<BattleModel>(_pearlId, _difficulty, self<State_Battle>(), _battlefield);
}

// Turns a point in the field's unscaled coordinates into a screen point. With a scale of 2 and the
// field at (100, 50), the point (10, 20) becomes (120, 90). Without a field the point comes back
// unchanged.
Ref<kite::math::KtPoint> State_Battle::getHintLoc(double x, double y) {
  const double s = _battlefield ? _battlefield->squareScale : 1;
  const double fx = _battlefield ? _battlefield->get_x() : 0;
  const double fy = _battlefield ? _battlefield->get_y() : 0;
  return kite::math::KtPoint::get(x * s + fx, y * s + fy);
}

void State_Battle::initMusic() {
  std::string id = _model ? _model->music : std::string();
  if (id.empty()) id = "battle";
  if (Main::sound_mgr) {
    Main::sound_mgr->prepareMusic(id, true);
    Main::sound_mgr->playMusic();
  }
  // Cleared last, once the battle music has been started, and also when there is no sound manager.
  if (Main::OMNI) Main::OMNI->suppress_music_change = false;
}

void State_Battle::startWaves() {
  if (_model) _model->startWaves();
  if (_enemyWaveBar) _enemyWaveBar->startWaves();
  if (_model) _model->markStart();
  auto layout = Main::OMNI ? Main::OMNI->battleLayout : nullptr;
  // The stored layout takes the field's current square origin before the prompt is decided. The
  // prompt is offered only if a layout exists and is not empty.
  if (layout && _battlefield) {
    layout->originX = _battlefield->squareOriginX;
    layout->originY = _battlefield->squareOriginY;
  }
  showPromptBattleLayout = layout && !layout->isEmpty();
}

void State_Battle::finishTransIn() {
  // The screen takes over the tween manager: it is made inactive here and battleUpdate steps it by
  // hand with the battle's time step. It must be made active again before the screen goes, which
  // giveBackTweens does.
  _tweens = KtG::plugins ? KtG::plugins->get<kite::tweens::KtTweenManager>() : nullptr;
  if (_tweens) _tweens->active = false;
}

void State_Battle::giveBackTweens() {
  if (!_tweens) return;
  _tweens->active = true;
  // Dropping the reference makes a second call harmless, which matters because both
  // transitionToState and destroy call this.
  _tweens = nullptr;
}

void State_Battle::transitionToState(const Ref<kite::KtState>& next) {
  giveBackTweens();
  KtG::switchState(next);
}

// --- frame ---

void State_Battle::update(double t) {
  boostedThisFrame = false;
  _mouseOverSpellThisFrame = false;
  vexilUpdate(t);
  if (get_destroyed()) return;
  const double b = VEXILState::elapsed;
  if (tooltips) tooltips->update(t);
  // Tutorials and effects get the larger of the real step and the battle step, so they keep moving
  // when the battle stands still and keep up when it runs fast. With a real step of 0.016, a
  // battle step of 0 gives 0.016 and one of 0.032 gives 0.032.
  const double atLeastReal = std::max(KtG::elapsed, b);
  updateTutorial(atLeastReal);
  if (get_destroyed()) return;
  updateBasic(b, t);
  if (get_destroyed()) return;
  updateFX(atLeastReal);
  battleUpdate();
}

void State_Battle::updateBasic(double b, double t) {
  // The count is read again for every member: members added on the way are reached too.
  for (int32_t i = 0; members && i < static_cast<int32_t>(members->size()); ++i) {
    Basic member = (*members)[static_cast<size_t>(i)];
    if (!member || !member->exists || !member->active) continue;
    // The interface is stepped with the frame's own time and the other members with the battle
    // step, so the menus do not slow down or stop with the battle.
    member->update(member == _ui ? t : b);
    if (get_destroyed()) return;
  }
}

void State_Battle::battleUpdate() {
  const double b = VEXILState::elapsed;
  // The virtual mouse has had its step with the real time in vexilUpdate; a second step with
  // no direction would reset its speed every frame, so it would never accelerate here.
  if (_tweens) _tweens->update(b);
  // Once the battle is over the model is no longer stepped, but tweens and input go on.
  if (!battleOver && _model) _model->update(b);
  inputJunk();
}

void State_Battle::draw() {
  State_TutorialHaver::draw();
  if (_model && _debugLayer && _debugLayer->visible) _model->draw();
}

// Shows one sub-state at a time and queues the others for closeSubState. Queued ones come back
// through this method, so a formation offer is tested again when its turn comes and is destroyed
// if a hero has been placed or psi spent meanwhile.
void State_Battle::openSubState(const Ref<kite::KtSubState>& s) {
  if (!s) return;
  if (auto popup = vellum::core::cast<Popup_Confirmation>(s)) {
    if (popup->get_eventCode() == "confirm_formation" && !allowFormation()) {
      popup->destroy();
      return;
    }
  }
  if (subState || _requestedSubState) {
    pendingSubStates.push_back(s);
    return;
  }
  State_TutorialHaver::openSubState(s);
}

void State_Battle::closeSubState() {
  baseCloseSubState();
  if (_battlefield) _battlefield->refreshCursor(psi);
  fixKeys();
  refreshTimeIndex();
  std::erase_if(_queueTimers, [](const auto& timer) { return !timer || timer->finished; });
  auto timer = make<kite::util::KtTimer>();
  _queueTimers.push_back(timer);
  // Each close opens at most one queued sub-state, half a second later: with A and B waiting,
  // closing the current one brings A, and closing A brings B. The callback holds only a weak
  // reference, so a waiting timer does not keep the screen alive.
  timer->start(0.5, kite::util::KtTimer::Callback([weak = weak_from_this()](const auto&) {
    auto owner = vellum::core::cast<State_Battle>(Ref<vellum::core::Object>(weak.lock()));
    if (!owner || owner->get_destroyed() || owner->pendingSubStates.empty()) return;
    auto next = owner->pendingSubStates.front();
    // Taken off the queue before it is opened, because openSubState may append to the same list:
    // if something else has opened during the delay, this one goes to the back.
    owner->pendingSubStates.erase(owner->pendingSubStates.begin());
    owner->openSubState(next);
  }));
}

void State_Battle::resetSubState() {
  State_TutorialHaver::resetSubState();
  fixKeys();
  refreshTimeIndex();
}

void State_Battle::fixKeys() {
  // The cursor gets an empty set of click keys, and the hotkeys are pointed at this screen again,
  // since a sub-state may have set its own callback or mode.
  if (cursor) cursor->keysClick = std::make_shared<kite::addons::ui::KtUICursor::Bindings>();
  auto hub = Main::OMNI;
  if (hub && hub->the_hotkeys) {
    hub->the_hotkeys->setCallback(HotKeys::Callback::bind(this, &State_Battle::onHotKey));
    hub->the_hotkeys->setMode(1);
  }
}

void State_Battle::destroy() {
  // Cancelled first, so that no delayed opening fires while the screen is being taken apart.
  for (const auto& timer : _queueTimers)
    if (timer) timer->cancel();
  _queueTimers.clear();
  // Given back here too: a screen that leaves without passing through transitionToState
  // would otherwise leave every later screen's tweens standing still.
  giveBackTweens();
  State_TutorialHaver::destroy();
  if (_model) {
    _model->destroy();
    _model = nullptr;
  }
  if (_battlefield) {
    _battlefield->destroy();
    _battlefield = nullptr;
  }
  if (_rules) {
    _rules->destroy();
    _rules = nullptr;
  }
  _target_effect_group = nullptr;
  _psi_point = nullptr;
  _mcguffin = nullptr;
  _selectedDefender = nullptr;
  _selectedEnemy = nullptr;
  _mcguffinMenu = nullptr;
  _enemyWaveBar = nullptr;
  _battleUI = nullptr;
  _layout = nullptr;
  _debugLayer = nullptr;
  if (Main::OMNI) Main::OMNI->cleanFactories();
  // Sub-states that never got their turn are destroyed here. The queue is moved out first, so a
  // destroy that touches pendingSubStates cannot disturb the loop.
  auto pending = std::move(pendingSubStates);
  pendingSubStates.clear();
  for (const auto& s : pending)
    if (s) s->destroy();
}

// --- events and requests ---

void State_Battle::getEvent(const std::string& name, const Sender& sender, const Dynamic&,
                            const Params&) {
  if (name == "finish_load") {
    // Only the root interface's own message sets up the menus, not one from a nested group. Both
    // sides are compared as IKtUIWidget pointers, because an object with several bases can have a
    // different address for each.
    if (sender && _ui && sender.get() == static_cast<kite::addons::ui::IKtUIWidget*>(_ui.get())) initMenus();
    return;
  }
}

Dynamic State_Battle::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                                 const Params&) {
  // Matches at the start of the name only. The two prefixes cannot be confused: "ui_get_group:"
  // has an underscore where "ui_get:" has its colon.
  if (name.rfind(UI_GET, 0) == 0) {
    const std::string what = name.substr(UI_GET.size());
    if (what == "def") {
      if (!_layout || !data.isString()) return {};
      XmlElement def = _layout->getDefinition(data.asString());
      return def ? Dynamic(def.print()) : Dynamic();
    }
    if (what == "tile_testx") {
      auto element = vellum::core::unbox<XmlElement>(data);
      if (!element || !_ui) return {};
      auto widget = _ui->loadThing("tile_test", *element);
      return widget ? Dynamic(Ref<vellum::core::Object>(widget)) : Dynamic();
    }
    // The effects, the boost bar and the unit menus come with their own classes.
    return {};
  }
  if (name.rfind(UI_GET_GROUP, 0) == 0) {
    // The wanted group comes from the data, and the rest of the name is ignored. The hero menu and
    // the wave bar are kept in members as they are made; an unknown group gets a plain empty one,
    // not an empty answer.
    const std::string group = data.isString() ? data.asString() : std::string();
    if (group == "mcguffin") {
      _mcguffinMenu = make<UI_BattleMcguffinMenu>(0.0, 0.0);
      return Dynamic(Ref<vellum::core::Object>(_mcguffinMenu));
    }
    if (group == "wave_bar") {
      _enemyWaveBar = make<UI_EnemyWaveBar>(0.0, 0.0);
      return Dynamic(Ref<vellum::core::Object>(_enemyWaveBar));
    }
    return Dynamic(Ref<vellum::core::Object>(make<kite::addons::ui::KtUIGroup>()));
  }
  (void)sender;
  if (name == "difficulty") return _model ? Dynamic(_model->difficulty) : Dynamic();
  if (name == "isExaltedBattle") return Dynamic(get_isExaltedBattle());
  return {};
}

bool State_Battle::isWaveBarOnTop() {
  // The first real answer is kept, so later size changes do not alter it; the false given while
  // there is no bar is not kept. On a screen 1000 high, a bar 60 high counts as on top and one 700
  // high does not.
  if (_isWaveBarOnTop) return *_isWaveBarOnTop;
  if (!_enemyWaveBar) return false;
  _isWaveBarOnTop = _enemyWaveBar->get_height() < KtG::height * 0.5;
  return *_isWaveBarOnTop;
}

bool State_Battle::allowFormation() {
  // Heroes the player has put on the field. The map's protected heroes and allies stand
  // there from the start: counted, they would make every offer lapse.
  int32_t onField = 0;
  if (_model && _model->_defenders && _model->_defenders->members)
    for (const auto& d : *_model->_defenders->members) {
      if (!d || !d->exists || !d->alive) continue;
      auto cls = d->character ? d->character->class_ptr : nullptr;
      if (cls && (cls->isMcguffin || cls->isAlly)) continue;
      ++onField;
    }
  // The exact comparison works because a full purse is a copy of maxPSI: both are set together,
  // and setPSI clamps to that same value.
  return onField == 0 && psi == maxPSI;
}

// --- speed and pause ---

double State_Battle::timeIndexToMultiplier(int32_t index) {
  return index >= 0 && index < TIME_STEP_COUNT ? TIME_STEPS[index] : 0;
}

int32_t State_Battle::getTimeIndexFromMult(double multiplier) {
  // Matches exactly, without rounding. A multiplier that is not in the table gives -1, which
  // changeTimeIndex ignores, so asking for an unlisted speed changes nothing.
  for (int32_t i = 0; i < TIME_STEP_COUNT; ++i)
    if (TIME_STEPS[i] == multiplier) return i;
  return -1;
}

int32_t State_Battle::multiplierToTimeIndex(double multiplier) {
  return std::max(0, getTimeIndexFromMult(multiplier));
}

Ref<kite::addons::ui::IKtUIButton> State_Battle::getTimeButtonFromIndex(int32_t index) {
  if (!_layout) return nullptr;
  auto widget = _layout->getAsset("time_" + Conventions::print(index));
  // The button interface is not reached through the sprite's own type, so this cast looks at the
  // real object and gives null when the asset is absent or is no button.
  return std::dynamic_pointer_cast<kite::addons::ui::IKtUIButton>(
      static_cast<std::shared_ptr<kite::KtSprite>>(widget));
}

Ref<kite::addons::ui::IKtUIButton> State_Battle::getTimeButtonFromMultiplier(double multiplier) {
  return getTimeButtonFromIndex(multiplierToTimeIndex(multiplier));
}

void State_Battle::changeTimeIndex(int32_t index) {
  if (index < 0 || index >= TIME_STEP_COUNT) return;
  double mult = timeIndexToMultiplier(index);
  // Index 0 is the pause step, so the speed being left is remembered for togglePause. If the game
  // already stands still, 1 is stored, so that resuming never goes back to 0.
  if (index == 0) _oldTime = VEXILState::timeMult != 0 ? VEXILState::timeMult : 1;
  VEXILState::timeMult = mult;
  // All buttons are released before one is pressed, which leaves a single toggled button for
  // refreshTimeIndex to find.
  for (int32_t i = 0; i < TIME_STEP_COUNT; ++i)
    if (auto button = getTimeButtonFromIndex(i)) button->set_toggled(false);
  if (auto button = getTimeButtonFromIndex(index)) button->set_toggled(true);
  tutTrigger("time", {vellum::core::Num::toText(mult)});
}

void State_Battle::changeTimeMult(double multiplier) {
  changeTimeIndex(getTimeIndexFromMult(multiplier));
}

void State_Battle::deltaTime(int32_t direction) {
  if (direction != 1 && direction != -1) return;
  // Steps past either end of the table are ignored by changeTimeIndex. A current speed that is not
  // in the table counts as -1, so a step up leads to index 0 and a step down to -2, which does
  // nothing.
  changeTimeIndex(getTimeIndexFromMult(VEXILState::timeMult) + direction);
}

void State_Battle::togglePause() {
  const double old = VEXILState::timeMult;
  if (old != 0) {
    changeTimeMult(0);
  } else {
    if (_oldTime == 0) _oldTime = 1;
    changeTimeMult(_oldTime);
  }
  // Stores the speed just left. If 2 is in the table, pausing from 2 stores 2, the next call goes
  // back to 2 and stores 0, and a further call pauses and stores 2 again.
  _oldTime = old;
}

// Takes the speed from the toggled button and applies it again, so a timeMult changed during a
// sub-state returns to what the buttons show. The search ends at the first missing button, so they
// must be numbered from time_0 without gaps.
void State_Battle::refreshTimeIndex() {
  for (int32_t i = 0; i < TIME_STEP_COUNT; ++i) {
    auto button = getTimeButtonFromIndex(i);
    if (!button) return;
    if (button->get_toggled()) {
      changeTimeIndex(i);
      return;
    }
  }
}

bool State_Battle::get_isExaltedBattle() { return _model && _model->isExaltedBattle; }

int32_t State_Battle::get__wave_count() { return _model ? _model->wavesCount : 0; }

// --- rules and purse ---

bool State_Battle::checkRule(int32_t kind) {
  return _rules && _rules->hasRule(kind);
}

double State_Battle::getRuleValue(int32_t kind) {
  return _rules ? _rules->getRuleValue(kind) : 0;
}

void State_Battle::setPSI(double value) {
  // NaN is caught first because clamp would let it through, and the upper bound is kept at 0 or
  // more because clamp needs ordered bounds. With maxPSI 100, 130 becomes 100 and -5 becomes 0.
  psi = std::isnan(value) ? 0 : std::clamp(value, 0.0, std::max(0.0, maxPSI));
}

void State_Battle::refreshTechniqueBars(const std::vector<double>&, int32_t) {}

void State_Battle::setTechniqueBars(const std::vector<std::string>&, const Ref<Character>&,
                                    int32_t) {}

void State_Battle::onCreatureHealthChange(const Ref<CreatureSprite>&) {}

void State_Battle::onDefenderStartKilled(const Ref<DefenderSprite>&) {}

void State_Battle::onDefenderEndKilled(const Ref<DefenderSprite>& defender) {
  if (!defender || !_model) return;
  // Held: the removal may drop the model's last other reference to it.
  auto model = _model;
  model->removeDefender(defender);
  // Losing the protected hero loses the battle. The defeat is sent as a signal, not set here, so
  // onSignalBattle and other listeners handle it in the same way.
  if (_mcguffin && defender->character == _mcguffin && model->signalBattle)
    model->signalBattle->dispatch(std::string(enums::BattleSignal::DEFEAT), Dynamic());
}

void State_Battle::onExaltStartKilled(const Ref<EnemySprite>&) {}

void State_Battle::onSignalUI(std::string, Dynamic) {}

void State_Battle::onSignalBattle(std::string message, Dynamic) {
  if (message == enums::BattleSignal::VICTORY) {
    battleWon = true;
    // Setting this stops the model's updates in battleUpdate. LOSE_PERFECT leaves it alone, so the
    // battle goes on after the perfect result is lost.
    battleOver = true;
  } else if (message == enums::BattleSignal::DEFEAT) {
    battleWon = false;
    battlePerfect = false;
    battleOver = true;
  } else if (message == enums::BattleSignal::LOSE_PERFECT) {
    battlePerfect = false;
  }
}

void State_Battle::onSignalTutorial(std::string message, std::vector<std::string> params) {
  tutTrigger(message, params);
}

Ref<kite::math::KtPoint> State_Battle::getPopupOffset() {
  const auto& b = battleFieldBounds;
  // Half the difference between the margins, which moves a popup from the screen's centre to the
  // field's. On a screen 1000 wide with the field at 200 and 700 wide, the margins are 200 and
  // 100, so x is 50: from 500 to the field's centre at 550.
  return kite::math::KtPoint::get(-0.5 * (KtG::width - (b.x + b.width) - b.x),
                                  -0.5 * (KtG::height - (b.y + b.height) - b.y));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Battle, "com.corvanta.vexil.State_Battle",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
}
