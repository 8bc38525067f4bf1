/*
 * Runs the world map screen: it draws the map at a scale worked out from the window's height,
 * stands the hero on the site recorded in the progress, and lets mouse, keys and pad scroll the
 * view or walk him from site to site. create() runs the setup steps in a fixed order, because the
 * later ones stand on the map, the hero and the current site that the earlier ones make. Every
 * choice of a site ends in clickPearl(), which either opens the site's preview or fills movePath;
 * update() then walks that path hop by hop through updateMarker(). moveCounter is the shared state
 * of the walk: below 0 the hero stands, from 0 up it is the distance covered in the present hop,
 * and movePath must then hold the hop's target at its front. scrollPointRaw holds the exact view
 * position and scrollPoint its whole-pixel copy, which the camera follows. A battle asked for from
 * elsewhere waits in the static pending fields until the next map takes it over and, once set up,
 * goes straight on to it.
 */
#include "vexil/data/HandState.h"
#include "vexil/screens/State_Overworld.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/AnimSweetSpot.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputAnalogGamepad.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/text/KtTextAlign.h"
#include "kite/util/KtTimer.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/text/TextField.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/GameState.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/ScreenFlow.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/tutorials/TutorialArrow.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/ui/Popup_OverworldMenu.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/BlinkSprite.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// The value itself is unused; initialising it hands resetStatics to KtG, so that a pending battle
// or town does not outlive a fresh start of the game.
const bool staticsReset = kite::KtG::addStartReset(&State_Overworld::resetStatics);

// Gives -1 until the hub and its graphics data are loaded. scalesFor() takes any height that isn't
// positive as absent, and heroLookFor() raises the resulting step to at least 1, so callers need
// no check of their own.
int32_t heightOf(const std::string& name) {
  if (!OmniData::OMNI || !OmniData::OMNI->GRAPHICS) return -1;
  return OmniData::OMNI->GRAPHICS->getHeight(name);
}

using kite::input::actions::KtActionAnalog;
using kite::input::actions::KtActionDigital;
using kite::input::actions::KtActionInputAnalogGamepad;
using kite::input::actions::KtActionInputDigitalGamepad;
using kite::input::actions::KtActionSet;
using Pad = kite::input::gamepad::KtGamepadInputID;

// The map's actions and the pad input each gets when the actions file gives it none.
struct MapDefault {
  // Matched by exact text against the action's name in setupActions(). A name may stand in more
  // than one row, as map_menu does, and its action then gets the input of each.
  const char* name;
  int32_t input;  // -1: none (move_any is rebuilt)
  int32_t trigger;
};
constexpr MapDefault kAnalogDefaults[] = {
    {"move_map", Pad::LEFT_ANALOG_STICK, 2},
    {"scroll_map", Pad::RIGHT_ANALOG_STICK, 1},
};
constexpr MapDefault kDigitalDefaults[] = {
    {"move_up", Pad::DPAD_UP, 1},      {"move_down", Pad::DPAD_DOWN, 1},
    {"move_left", Pad::DPAD_LEFT, 1},  {"move_right", Pad::DPAD_RIGHT, 1},
    {"move_any", -1, 2},               {"map_select", Pad::A, 2},
    {"map_exit", Pad::B, 2},           {"map_journal", Pad::Y, 2},
    {"map_menu", Pad::X, 2},
    // The Controls page shows the pad's Start as the menu button: the map's menu is its menu.
    {"map_menu", Pad::START, 2},
};

// A missing list and an empty one count alike: both mean that the actions file gave the action
// nothing, so the defaults may fill it.
bool hasInputs(const kite::input::actions::KtAction& a) { return a.inputs && !a.inputs->empty(); }

// The "MapControls" set of the hub's action manager; an actions file without one gets it made
// here with every action of the map, so the pad defaults still apply.
Ref<KtActionSet> mapControls() {
  // Without a hub or manager there is no set to find or make. setupActions() then stops after the
  // base's part and leaves the action fields as they are, which is why the handlers test each one
  // for null before comparing.
  if (!OmniData::OMNI || !OmniData::OMNI->actionManager) return nullptr;
  const auto& manager = OmniData::OMNI->actionManager;
  if (auto set = manager->getSet(manager->getSetIndex(State_Overworld::MAP_CONTROLS))) return set;
  vellum::core::Trace::trace(Dynamic(std::string("assets/xml/actions.json has no set ") +
                                     State_Overworld::MAP_CONTROLS +
                                     "; the world map uses its pad defaults"));
  auto digital = std::make_shared<KtActionSet::DigitalList>();
  for (const MapDefault& d : kDigitalDefaults)
    digital->push_back(make<KtActionDigital>(d.name, &VEXILState::sendActionDigital));
  auto analog = std::make_shared<KtActionSet::AnalogList>();
  for (const MapDefault& d : kAnalogDefaults)
    analog->push_back(make<KtActionAnalog>(d.name, &VEXILState::sendActionAnalog));
  // Made under the same name that was looked up, and added to the manager, so that whatever asks
  // the manager for the set by name gets this one.
  auto set = make<KtActionSet>(State_Overworld::MAP_CONTROLS, digital, analog);
  manager->addSet(set);
  return set;
}

// Zero counts as positive. tryMoveMapMarker() therefore pairs its sign test with a tolerance, for
// sites that lie almost straight along the other axis.
double signOf(double a) { return a < 0 ? -1 : 1; }

// (x, y) at length 1; (0, 0) stays.
std::pair<double, double> unit(double x, double y) {
  // The test is written as !(len > 0) so that a length that is not a number also ends as (0, 0)
  // instead of spreading through the scores.
  const double len = std::sqrt(x * x + y * y);
  if (!(len > 0)) return {0, 0};
  return {x / len, y / len};
}
}  // namespace

// --- statics ---

bool State_Overworld::hasPending() { return !pending_town.empty() || !pending_battle.empty(); }

// A town comes before a battle when both are set. Nothing is cleared by asking.
std::optional<State_Overworld::Pending> State_Overworld::getPending() {
  if (!pending_town.empty()) return Pending{pending_town, enums::PearlType::Place};
  if (!pending_battle.empty()) return Pending{pending_battle, enums::PearlType::Battle};
  return std::nullopt;
}

// Sets one slot and leaves the other, so both kinds can be pending at once. A type that is neither
// Battle nor Place changes nothing, and the difficulty and bonus fields are set apart from this.
void State_Overworld::setPending(const std::string& id, enums::PearlType type) {
  if (type == enums::PearlType::Battle) pending_battle = id;
  if (type == enums::PearlType::Place) pending_town = id;
}

void State_Overworld::resetStatics() {
  pending_town.clear();
  pending_battle.clear();
  pending_diff.clear();
  pending_bonus = false;
}

// Adds the stars of both modes into a new point: x is compared with the blue thresholds and y with
// the gold ones in checkBonus(). The plus mode counts only while it is being played: normal (10,
// 4) and plus (3, 2) give (13, 6) with PLAY_PLUS set and (10, 4) without it.
Ref<kite::math::KtPoint> State_Overworld::countStars() {
  auto totals = make<kite::math::KtPoint>(0, 0);
  const Ref<OmniData> hub = OmniData::OMNI;
  if (!hub) return totals;
  if (hub->gameProgress_normal)
    if (auto first = hub->gameProgress_normal->countStarsAchieved()) totals->set(first->x, first->y);
  if (hub->PLAY_PLUS && hub->gameProgress_plus)
    if (auto plus = hub->gameProgress_plus->countStarsAchieved())
      totals->set(totals->x + plus->x, totals->y + plus->y);
  return totals;
}

// True as soon as one bonus mission's threshold is met; reaching the exact number is enough. A
// star colour other than blue or gold can't unlock anything here, and no hub or index means no
// bonus.
bool State_Overworld::checkBonus() {
  const Ref<OmniData> hub = OmniData::OMNI;
  if (!hub || !hub->index) return false;
  auto bonuses = hub->index->get_bonuses();
  if (!bonuses) return false;
  const Ref<kite::math::KtPoint> totals = countStars();
  for (const auto& bonus : *bonuses) {
    if (!bonus) continue;
    if (bonus->star_color == "blue" && totals->x >= bonus->min_stars) return true;
    if (bonus->star_color == "gold" && totals->y >= bonus->min_stars) return true;
  }
  return false;
}

// Works out the map's scale from the window height H and the design heights in the graphics data,
// in steps whose order matters: the plain ratio, then whole tiles, then the small-window override,
// then whole steps for the original style, then a last guard. It reads heights only through
// heightOf, so it depends on nothing but its arguments.
State_Overworld::Scales State_Overworld::scalesFor(double H, bool smooth, const HeightOf& heightOf) {
  auto height = [&](const char* name) {
    const int32_t h = heightOf ? heightOf(name) : -1;
    return h > 0 ? std::optional<double>(h) : std::nullopt;
  };
  Scales s;
  // An absent minimum becomes 0, which turns off the small-window override below.
  s.minimumResolution = height("minimum").value_or(0);
  std::optional<double> h;
  if (smooth) {
    h = height("overworld_hd");
    if (auto native = height("native_hd_overworld")) s.hdScaleFactor = H / *native;
  } else {
    h = height("overworld");
  }
  // With no design height the ratio is H / H, so the map is drawn at 1.
  s.drawScale = H / h.value_or(H);
  if (auto t = height("tile")) {
    // Cuts the scale so that a tile covers a whole number of pixels. With a tile of 20 and a ratio
    // of 1.6667, a tile would cover 33.33 pixels; it is cut to 33, and the scale becomes 1.65.
    const double rounded = std::trunc(s.drawScale * *t) / *t;
    // A scale under one tile step keeps its own value rather than vanishing.
    if (rounded > 0) s.drawScale = rounded;
  }
  // In a window no taller than the minimum, the computed scales are dropped for fixed ones. This
  // stands after the tile step so that nothing recomputes them.
  if (s.minimumResolution > 0 && s.minimumResolution >= H) {
    s.drawScale = 1;
    s.hdScaleFactor = 0.5;
  }
  // The original style grows in whole steps only, and never below 1: 2.65 becomes 2 and 0.8
  // becomes 1. The smooth style keeps its fraction.
  if (!smooth) s.drawScale = std::max(1.0, std::floor(s.drawScale));
  // Catches what a window height of 0 makes of the divisions above, 0 or not a number, since later
  // code multiplies every map position by this scale.
  if (!(s.drawScale > 0) || !std::isfinite(s.drawScale)) s.drawScale = 1;
  return s;
}

// Chooses the hero's skin and scale together, because the half-size skin only looks right with the
// doubled scale that goes with it. A caller that takes one from the result must take the other.
State_Overworld::HeroLook State_Overworld::heroLookFor(double target, double originalHeight,
                                                      double drawScale, double fineness,
                                                      bool hasHalfSkin, const std::string& skin) {
  HeroLook look;
  look.skin = skin;
  // The whole step the original style would draw him at. A target of 40 over an original height of
  // 20 at a scale of 1.5 gives 3; an original height of 0 counts as a ratio of 1, and the step is
  // at least 1 even for an absent target.
  const double original =
      std::max(1.0, std::trunc((originalHeight > 0 ? target / originalHeight : 1) * drawScale));
  double f = SquareScale::figureScale(original, fineness);
  // Compared with a tolerance, as the scale comes out of floating-point arithmetic and may miss
  // 0.5 by a hair.
  if (std::abs(0.5 - f) < 0.001) {
    look.half = true;
    if (hasHalfSkin) {
      look.skin += "_half";
      f *= 2;
    }
  }
  look.scale = f;
  return look;
}

// Shortens only when the caller has found that the full text reaches too far, and only from 10000
// up. The division drops the rest: 19999 becomes ":19K", while 9999 stays ":9999".
std::string State_Overworld::goldText(int32_t gold, bool reachesPastMusic) {
  if (reachesPastMusic && gold > 9999) return ":" + std::to_string(gold / 1000) + "K";
  return ":" + std::to_string(gold);
}

// How far under the hero's position the site's button stands, in design pixels times the scale. A
// battle with a hard or medium difficulty has its button lower: at scale 2 that is 104 pixels
// against 60. An empty result means that this kind of site has no button, and showButtons() hides
// both.
std::optional<double> State_Overworld::buttonDrop(const std::string& type, bool hasHard,
                                                  bool hasMed, double scale) {
  if (type == MapPearl::BATTLE || type == MapPearl::SIDEQUEST)
    return scale * ((hasHard || hasMed) ? 52 : 30);
  if (type == MapPearl::PLACE) return scale * 35;
  return std::nullopt;
}

// --- life cycle ---

void State_Overworld::init() { State_TutorialHaver::init(); }

// The action set's name and the layout id are set before the base's create(), and everything that
// reads _ui comes after it. The setup steps below must keep their order: onMapLoad() makes the
// map, setup0() the hero and the current site on it, and setup5() shows the buttons that need
// both.
void State_Overworld::create() {
  if (usingGamepad) _makeCursor = false;
  actionSet = MAP_CONTROLS;
  mouse = KtG::mouse;
  keys = KtG::keys;
  prevMouse = nullptr;
  isDragging = false;
  _xml_id = std::string(LAYOUT_ID);
  const double W = KtG::width;
  const double H = KtG::height;
  // As large as the window, with its corner at the view's top left corner. The camera follows this
  // object, not the hero, so the view can be scrolled away from him.
  scrollPoint = make<kite::KtObject>(0, 0, W, H);
  scrollPointRaw = make<kite::math::KtPoint>(0, 0);
  State_TutorialHaver::create();
  // The bar along the bottom and the sites' buttons on the map: each arrow goes where it points,
  // so Right from Quit is Party, never a button up on the map.
  if (cursor) cursor->byDirection = true;
  // The creation ran only the module's set-up: the map's actions are taken here.
  setupActions();

  drawSmooth = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  const Scales scales = scalesFor(H, drawSmooth, HeightOf(&heightOf));
  drawScale = scales.drawScale;
  // The original style's whole step, kept in the HD style too. The hero, the site buttons and
  // their labels are sized by it, while positions on the map go by drawScale; mixing up the two
  // puts things in the wrong place in HD only.
  pictureStep = drawSmooth ? scalesFor(H, false, HeightOf(&heightOf)).drawScale : drawScale;
  hdScaleFactor = scales.hdScaleFactor;
  minimumResolution = scales.minimumResolution;

  Ref<kite::KtSprite> chrome = _ui ? _ui->getAsset("chrome") : nullptr;
  // The part of the window where a click means the map: above the bar's top edge, and short of the
  // right edge by the bar's own x. checkMouse() ignores releases outside it, so a press on the bar
  // doesn't also choose a site behind it.
  mapClickBounds = make<kite::math::KtRect>(0, 0, W - (chrome ? chrome->x : 0),
                                            chrome ? chrome->y : H);

  setupProgress();
  onMapLoad();
  setup0();
  setup3();
  setup4();
  setup5();
  // The camera's second set-up, the scroll keys and the opening save wait for this timer.
  // destroy() cancels it, because the callback is bound to this screen.
  _scrollTimer = make<kite::util::KtTimer>();
  _scrollTimer->start(SCROLL_DELAY,
                      kite::util::KtTimer::Callback::bind(this, &State_Overworld::setUpScroll), 1);
  // Read only now, since setup0() still needs comeBack to restore the view. The menu stays shut
  // when a battle was taken over, as the next call leaves this screen.
  const bool menuAgain = comeBack.pending && comeBack.viaMenu;
  comeBack = ComeBack{};
  if (menuAgain && !battle_id) openSubState(make<Popup_OverworldMenu>());
  enterPendingBattle();
}

// Lists the pictures that the map's opening will want, so they can be decoded beforehand. It has
// to choose style, scales and skins by the same rules as create() and setup0(); a change there
// that isn't made here leaves the opening to decode pictures itself.
std::vector<std::string> State_Overworld::picturesFor() {
  const bool smooth = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  std::vector<std::string> ids = WorldMap::picturesFor(smooth);
  // Keeps the order of first mention and skips repeats, because the skins may share pictures.
  const auto add = [&ids](const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  // The HD map's ground pieces the opening shows are decoded ahead by the pieces' own worker,
  // not this list's, and held for it.
  const Scales scales = scalesFor(KtG::height, smooth, HeightOf(&heightOf));
  WorldMap::basePiecesAround(scales.drawScale, scales.hdScaleFactor, KtG::width, KtG::height);
  Ref<kite::editors::EntityGraphics> hero;
  try {
    hero = EntityGraphicsReader::read(
        "defenders", "mcguffin", [](const std::string& id, const std::string&) { return id; },
        true);
  } catch (const std::exception&) {
    hero = nullptr;  // The opening reports it.
  }
  if (hero) {
    // The session's definition: its skin is put back.
    const std::string shown = hero->skinName;
    // Of the four skins, only those of the current style pass: names with "_hd" in the HD style,
    // names without it in the original one. Both the full and the half skin are listed, since
    // heroLookFor() decides between them later.
    for (const char* skin : {"hero", "hero_half", "hero_hd", "hero_hd_half"}) {
      if ((std::string_view(skin).find("_hd") != std::string_view::npos) != smooth ||
          !hero->hasSkin(skin))
        continue;
      hero->skinName = skin;
      for (const std::string& id : kite::editors::EntitySprite::picturesOf(hero)) add(id);
    }
    hero->skinName = shown;
  }
  for (const char* icon : {"music_on", "music_off", "sound_on", "sound_off"})
    add(kite::addons::ui::U::gfx(icon, "_hd", "ui", "buttons"));
  add(kite::addons::ui::U::gfx("_hd/ui/doodads/tutorial_arrow"));
  return ids;
}

std::vector<std::string> State_Overworld::picturesAhead() const { return picturesFor(); }

// Checks whether the progress completes something new, and otherwise takes over a pending battle.
// Either case sets fadeOutMusic, which transitionOut() reads. When something is new the battle is
// not taken here but left for onMapLoad().
void State_Overworld::setupProgress() {
  new_state = false;
  if (OmniData::OMNI)
    if (auto progress = OmniData::OMNI->get_currGameProgress())
      new_state = progress->checkForCompletion(UU::bakeGameProgression());
  if (new_state)
    fadeOutMusic = true;
  else if (checkPending())
    fadeOutMusic = true;
}

// Moves the pending battle from the statics into this screen's own fields and clears the statics,
// so it is taken once: a second call finds nothing and returns false. A pending town is not
// touched.
bool State_Overworld::checkPending() {
  if (pending_battle.empty()) return false;
  battle_id = pending_battle;
  battle_diff = pending_diff;
  battle_bonus = pending_bonus;
  pending_battle.clear();
  pending_diff.clear();
  pending_bonus = false;
  return true;
}

// Makes the map and records this screen as the last one shown. The previous state's name has to be
// read before it is overwritten. Its test for "cutscene" matters only when setupProgress() found
// something new, as the pending battle would have been taken already otherwise.
void State_Overworld::onMapLoad() {
  const std::string last = Main::last_state;
  Main::last_screen = Main::SCREEN_OVERWORLD;
  Main::last_state = Main::SCREEN_OVERWORLD;
  // A taken-over battle still gets its map: the later steps stand on it.
  if (last != "cutscene" && checkPending()) fadeOutMusic = true;
  showSecret = OmniData::OMNI && OmniData::OMNI->party_data &&
               OmniData::OMNI->party_data->checkForSpecialRule(4);
  group_scroll = _ui ? _ui->getGroup("scroll") : nullptr;
  group_noscroll = _ui ? _ui->getGroup("noscroll") : nullptr;
  // The tile height from the layout goes into the map as a whole number, with 20 standing in when
  // the layout has no such asset.
  if (!_map && group_scroll) {
    Ref<kite::KtSprite> tile = _ui->getAsset("tile_size");
    _map = make<WorldMap>(drawScale, tile ? int32_t(tile->height) : 20, hdScaleFactor,
                          pictureStep);
    group_scroll->add(_map);
    _map->init(showSecret);
  }
  // Hidden while the following steps place the hero, the buttons and the view; setup5() shows the
  // screen again.
  set_visible(false);
}

// Leaves for the battle that checkPending() took over, if there is one. It is the last step of
// create() because the setup before it needs the map, and the switch should find a fully built
// screen.
void State_Overworld::enterPendingBattle() {
  if (!battle_id) return;
  const std::string id = *battle_id;
  // Cleared before the lookup, so an id that names no site is traced once and the map simply stays
  // open.
  battle_id.reset();
  Ref<PearlData> pearl =
      OmniData::OMNI && OmniData::OMNI->index ? OmniData::OMNI->index->getPearlData(id) : nullptr;
  if (!pearl) {
    vellum::core::Trace::trace(
        Dynamic("State_Overworld: the pending battle " + id + " names no site"));
    return;
  }
  KtG::switchState(make<State_Transition>(
      make<PearlParams>(pearl, nullptr, battle_diff.value_or(std::string()))));
}

// Finds the hero's site, makes the hero and sizes him, points the camera, readies the two site
// buttons and sets the opening view. Without a scroll group it stops after the camera, since there
// is nothing to put the hero or the buttons into.
void State_Overworld::setup0() {
  curr_pearl = nullptr;
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  if (_map && _map->pearls) {
    auto& pearls = *_map->pearls;
    // The recorded position must name a visible node to be used. The replacement is written back
    // to the progress because clickPearl() starts its routes from currPos, and it would otherwise
    // start from a node the hero isn't on.
    auto here = progress ? pearls.find(progress->currPos) : pearls.end();
    if (here == pearls.end() || !here->second || !here->second->isVisible) {
      // A position naming no shown node: the lowest-id visible node, recorded.
      here = std::find_if(pearls.begin(), pearls.end(),
                          [](const auto& p) { return p.second && p.second->isVisible; });
      if (here != pearls.end() && progress) progress->currPos = here->first;
    }
    if (here != pearls.end()) curr_pearl = here->second;
  }
  // The highlight numbers are shared with checkMouse(): 2 for the site he stands on, 3 for that
  // site under the pointer, 1 for another one under the pointer and 0 for none.
  if (curr_pearl) curr_pearl->setHighlighted(2);

  auto graphics = make<kite::editors::EntityGraphics>();
  graphics->fromXML(kite::addons::ui::U::xml("entities/defenders/mcguffin"));
  std::string skin = "hero";
  std::string anim = "idle_overworld";
  // The hero stands at the size the original style gives him: its height and whole steps.
  graphics->skinName = skin;
  // The height is read while the plain "hero" skin is still chosen. Read after the switch to the
  // HD skin, it would give that skin's height and so another step.
  auto original = graphics->get_skin();
  const double originalHeight = original ? original->height : 0;
  graphics->scaleSmooth = drawSmooth;
  // Skin and animation change name together, and only if the entity has the HD skin; otherwise the
  // HD map shows the original figure with its original animation.
  if (drawSmooth && graphics->hasSkin(skin + "_hd")) {
    skin += "_hd";
    anim += "_hd";
  }
  graphics->skinName = skin;
  heroLook = heroLookFor(heightOf("overworld_character"), originalHeight, pictureStep,
                         EntityGraphicsReader::fineness(*graphics),
                         graphics->hasSkin(skin + "_half"), skin);
  graphics->skinName = heroLook.skin;
  graphics->scaleX = graphics->scaleY = heroLook.scale;
  charSprite = make<kite::editors::EntitySprite>(0, 0, graphics);
  charSprite->origin->set(0, 0);
  if (charSprite->animation) charSprite->animation->play(anim, true);
  const double k = heroLook.half ? 0.5 : 1;
  // He stands on his site's picture, which stands in from its place's corner.
  const double inset = _map && curr_pearl ? _map->siteInset(*curr_pearl) : 0;
  if (auto spot = charSprite->getSweetSpot(anim, std::nullopt, std::string("offset")))
    charSprite->offset->set(spot->x * heroLook.scale * k - inset,
                            spot->y * heroLook.scale * k - inset);

  // A scroll factor of 0 keeps the bar still in the window while the camera moves over the map.
  if (group_noscroll) group_noscroll->scrollFactor->set(0, 0);
  if (KtG::camera && _map) {
    const MapArea area = mapArea();
    KtG::camera->setScrollBoundsRect(area.x, area.y, area.width, area.height);
    KtG::camera->follow(scrollPoint, kite::KtCameraFollowStyle::NO_DEAD_ZONE);
    const double cw = KtG::camera->width, ch = KtG::camera->height;
    // Set after follow(), here and in setUpScroll(), so that no zone chosen by the follow style
    // can replace it.
    KtG::camera->deadzone = make<kite::math::KtRect>(cw * 0.5, ch * 0.5, cw * 0.5, ch * 0.5);
  }
  charSpriteSpeed = make<kite::math::KtPoint>(0, 0);
  if (!group_scroll) return;
  // A hero only stands on a shown node.
  if (curr_pearl) group_scroll->add(charSprite);

  btn_town = _ui->getAsset("btn_town");
  btn_battle = _ui->getAsset("btn_battle");
  // Hides both buttons once they are sized; showButtons() brings back the one that fits the site.
  for (const auto& btn : {btn_battle, btn_town}) {
    if (!btn) continue;
    // The button and its label stand on the map as its sites do, at the original style's
    // whole step in both styles; the label grows before the resize centres it.
    // Its size is its own, not the layout's unit: 8 pixels at 1.33 are laid out as 8, not as
    // the design's 6 scaled, whose advances made the word 2 columns wider.
    if (auto button = cast<KtUIButton>(btn))
      if (auto label = button->getLabel()) {
        if (label->textField) label->textField->set_inDesignUnit(false);
        // The label's size is cut to a whole number and kept at 1 or more: a size of 8 at step 2
        // becomes 16.
        label->set_size(std::max(1, vellum::core::Num::toInt(label->get_size() * pictureStep)));
      }
    if (auto* r = dynamic_cast<kite::addons::ui::IResizable*>(btn.get()))
      r->resize(r->get_width() * pictureStep, r->get_height() * pictureStep);
    btn->set_visible(false);
  }
  // Taken out and added again so that they come after the hero in the group and are drawn over
  // him.
  for (const auto& btn : {btn_town, btn_battle}) {
    if (!btn) continue;
    group_scroll->remove(btn, true);
    group_scroll->add(btn);
  }
  // A node's mapCoords times drawScale is its place on the drawn map. updateMarker() uses the same
  // product for the hop's end, so he arrives exactly where he would have been placed here.
  if (curr_pearl && curr_pearl->mapCoords)
    charSprite->setPosition(curr_pearl->mapCoords->x * drawScale,
                            curr_pearl->mapCoords->y * drawScale);
  scrollPoint->setSize(KtG::width, KtG::height);
  const vellum::geom::Point centre = viewCentre();
  // The view's corner is its centre less half the window: a centre of (900, 700) in a 1280 by 720
  // window gives (260, 340).
  scrollPoint->setPosition(centre.x - KtG::width * 0.5, centre.y - KtG::height * 0.5);
  scrollPointRaw->set(scrollPoint->x, scrollPoint->y);
  if (comeBack.pending) {
    // Built again under the options: the view the player scrolled to stays.
    scrollPointRaw->set(comeBack.x, comeBack.y);
    // The remembered position belongs to the earlier screen, whose window and so whose map may
    // have had another size; it is brought inside the present map before use.
    checkScrollPoint();
    scrollPoint->setPosition(std::trunc(scrollPointRaw->x), std::trunc(scrollPointRaw->y));
  }
  // The view stands where it opens before the first frame: what the hand may stand on is
  // weighed where the window shows it (the HD town's button, unscrolled, fell under the bar
  // and the hand took the bar's Quit).
  if (KtG::camera && KtG::camera->target == scrollPoint) KtG::camera->snapToTarget();
}

// Runs once, SCROLL_DELAY after create(). It sets the camera to follow with an extra argument of
// 10 that the opening follow doesn't have, loads the scroll keys, turns swiping off on the
// layout's buttons and saves the game.
void State_Overworld::setUpScroll(const Ref<kite::util::KtTimer>& timer) {
  _scrollTimer = nullptr;
  // The callback may still arrive for a screen that has ended, whose members are gone by then.
  if (destroyed) return;
  if (KtG::camera && _map) {
    KtG::camera->follow(nullptr);
    const MapArea area = mapArea();
    KtG::camera->setScrollBoundsRect(area.x, area.y, area.width, area.height);
    KtG::camera->follow(scrollPoint, kite::KtCameraFollowStyle::NO_DEAD_ZONE, 10);
    const double cw = KtG::camera->width, ch = KtG::camera->height;
    KtG::camera->deadzone = make<kite::math::KtRect>(cw * 0.5, ch * 0.5, cw * 0.5, ch * 0.5);
  }
  if (timer) timer->cancel();
  refreshScrollButtons();
  if (_ui)
    for (const std::string& key : _ui->getAssetKeys())
      if (auto button = cast<KtUIButton>(_ui->getAsset(key))) button->allowSwiping = false;
  IGameHost::get().trySaveGame();
}

// Counts the unread entries of the mode being played, passing the other mode's journal to the
// count. setup3() and onCloseJournal() both use it, so the counter follows one rule at the opening
// and after reading.
int32_t State_Overworld::countNewEntries() {
  const Ref<OmniData> hub = OmniData::OMNI;
  if (!hub) return 0;
  if (hub->PLAY_PLUS)
    return hub->journalProgress_plus
               ? hub->journalProgress_plus->getNewEntries(hub->journalProgress_normal)
               : 0;
  return hub->journalProgress_normal
             ? hub->journalProgress_normal->getNewEntries(hub->journalProgress_plus, "journal:",
                                                          true)
             : 0;
}

// Fills the bar: the journal counter, the bonus button, the purse and the two mute buttons. The
// bonus button starts hidden, and updateBonus() relies on that to know whether it still has to
// make room for it.
void State_Overworld::setup3() {
  if (!_ui) return;
  auto t0 = _ui->getAsset("txt_journal_0");
  auto t1 = _ui->getAsset("txt_journal_1");
  if (t0 && t1) {
    // The counter draws both texts itself; the layout's groups let go of them.
    for (const auto& t : {t0, t1}) {
      if (auto holder = _ui->getAssetGroup(std::string(), t)) holder->remove(t, true);
    }
    journal_count = make<BlinkSprite>(t0, t1);
    if (group_noscroll) group_noscroll->add(journal_count);
    const int32_t n = countNewEntries();
    // Below 1 the counter is hidden and its texts are left as the layout has them;
    // onCloseJournal() writes both before it shows the counter again.
    if (n < 1) {
      journal_count->set_visible(false);
    } else {
      for (const auto& t : {t0, t1})
        if (auto text = cast<KtUIText>(t)) text->set_text(std::to_string(n));
    }
  }
  bonus_btn = _ui->getAsset("bonus_btn");
  if (bonus_btn) bonus_btn->set_visible(false);
  scrap_icon = _ui->getAsset("scrap_icon");
  scrap_text = cast<KtUIText>(_ui->getAsset("scrap_text"));
  const int32_t gold =
      OmniData::OMNI && OmniData::OMNI->party_data ? OmniData::OMNI->party_data->gold : 0;
  if (scrap_text) {
    scrap_text->setPosition(std::trunc(scrap_text->x), std::trunc(scrap_text->y));
    // One line as long as its count: a purse of ten digits is shortened where it would reach
    // the music button, never wrapped out of the window's bottom.
    scrap_text->set_fieldWidth(0);
    // The full amount is set first, because only its laid-out width tells whether it reaches the
    // music button. The test at the end of this method shortens it if so.
    scrap_text->set_text(goldText(gold, false));
    if (auto chrome = _ui->getAsset("chrome"))
      scrap_text->y = chrome->y + (chrome->height - scrap_text->height) * 0.5;
  }
  if (scrap_icon) add(scrap_icon);
  if (scrap_text) {
    add(scrap_text);
    UU::roundThing(scrap_text);
  }
  mute_music_btn = make<MuteButton>("music", cast<KtUIButton>(_ui->getAsset("music_btn")));
  mute_sfx_btn = make<MuteButton>("sfx", cast<KtUIButton>(_ui->getAsset("sfx_btn")));
  auto music = _ui->getAsset("music_btn");
  // Runs after the text is placed and rounded, as it compares its right edge with the music
  // button. A purse of 1234567 is then shown as ":1234K"; amounts up to 9999 stay as they are.
  if (scrap_text && music && scrap_text->x + scrap_text->width > music->x)
    scrap_text->set_text(goldText(gold, true));
}

// The return leaves only this step: after the switch is asked for, create() still goes on with
// setup5() on this screen, so that step has to cope with it.
void State_Overworld::setup4() {
  const Ref<OmniData> hub = OmniData::OMNI;
  if (hub && hub->party_data && hub->party_data->list_fake_progress) {
    Main::loadFakeProgress();
    KtG::switchState(make<State_Transition>());
    return;
  }
  // The node under the hero uncovers what it covers at once, not after a first hop.
  if (!new_state) finishMoveSprite();
}

// Brings the finished screen to life. The tutorial list, menu and arrow are made before the
// "start" trigger, because the trigger may show a tutorial at once. The buttons come after the
// bonus check, and the music comes last.
void State_Overworld::setup5() {
  const Ref<OmniData> hub = OmniData::OMNI;
  if (hub) setTutList(hub->list_overworld_tutorials ? *hub->list_overworld_tutorials
                                                     : std::vector<Ref<TutorialBucket>>{});
  if (hub && hub->party_data) hub->party_data->allCharactersAbsent(false);
  set_visible(true);
  Main::refreshMouse();
  makeTutorialMenu();
  tutArrow = make<TutorialArrow>(0, 0);
  add(tutArrow);
  tutArrow->set_visible(false);
  tutTrigger("start", {});
  if (hub && hub->party_data && hub->party_data->_mcguffin) hub->party_data->_mcguffin->set_onField(true);
  calculateStats();
  if (hub && hub->party_data) hub->party_data->synchWithGoodies();
  updateBonus();
  showButtons();
  playMusic();
}

// Updates the statistics before the achievements, and does neither while a mod is active, so
// modded play earns nothing here.
void State_Overworld::calculateStats() {
  if (GameInfo::MOD_IS_ACTIVE || !OmniData::OMNI || !OmniData::OMNI->achievementChecker) return;
  const Ref<AchievementChecker> checker = OmniData::OMNI->achievementChecker;
  checker->updateStats();
  checker->updateAchievements();
}

// The suppress flag works once: it is cleared here as the map starts, leaving the music that is
// already playing. Whoever sets it saves exactly one change of music at this point.
void State_Overworld::playMusic() {
  if (OmniData::OMNI && OmniData::OMNI->suppress_music_change) {
    OmniData::OMNI->suppress_music_change = false;
    return;
  }
  if (!SoundManager::GAME) return;
  SoundManager::GAME->prepareMusic("happy");
  SoundManager::GAME->fadeInMusic(0.5);
}

void State_Overworld::transitionOut(vellum::core::Callable<void()> onExit) {
  // Read without clearing it, because a later playMusic() is the one that uses it up. Music fades
  // out only if a setup step asked for it and no one is holding it.
  const bool suppress = OmniData::OMNI && OmniData::OMNI->suppress_music_change;
  if (!suppress && fadeOutMusic && SoundManager::GAME) SoundManager::GAME->fadeOutAll(0.33);
  State_TutorialHaver::transitionOut(std::move(onExit));
}

// When the options close over the map, a new map screen is built in place of this one, so changed
// settings such as the picture style take effect. The scroll position and the way the options were
// opened travel in comeBack; every other substate closes in the base's way.
void State_Overworld::resetSubState() {
  if (cast<State_Options>(subState) && _ui) {
    auto again = make<State_Overworld>();
    again->comeBack = ComeBack{true, scrollPointRaw ? scrollPointRaw->x : 0,
                               scrollPointRaw ? scrollPointRaw->y : 0, _optionsViaMenu};
    // Both flags are set before the switch, so the replacement happens without a transition and
    // looks like the same screen staying open.
    kite::addons::transition::KtTransitionableState::skipNextTransIn = true;
    kite::addons::transition::KtTransitionableState::skipNextTransOut = true;
    KtG::switchState(again);
    return;
  }
  State_TutorialHaver::resetSubState();
}

// One step of the self-playing map: it chooses the hero's own site if that has not been started,
// or else the first visible unstarted one in the table, and then arms the timer again. With
// nothing left to start it arms no timer, and that ends the run.
void State_Overworld::autoPlay(const Ref<kite::util::KtTimer>&) {
  _autoPlayTimer = nullptr;
  if (destroyed || !_map || !_map->pearls) return;
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  // A node without a level has nothing to start: it is never a target.
  auto unstarted = [&](const Ref<MapPearl>& p) {
    return p && p->level_id && !(progress && progress->checkPearlStarted(*p->level_id));
  };
  auto again = [this] {
    _autoPlayTimer = make<kite::util::KtTimer>();
    _autoPlayTimer->start(AUTOPLAY_DELAY,
                          kite::util::KtTimer::Callback::bind(this, &State_Overworld::autoPlay), 1);
  };
  // While he walks nothing is clicked, but the timer is still armed, so the next step tries again
  // once he may have arrived.
  const bool standing = moveCounter < 0;
  if (curr_pearl && standing && unstarted(curr_pearl)) {
    clickPearl(curr_pearl);
    if (!destroyed) again();
    return;
  }
  // Held: a click may change the nodes' states, not the table.
  const auto pearls = _map->pearls;
  for (const auto& [id, p] : *pearls)
    if (p && p->isVisible && unstarted(p)) {
      if (standing) clickPearl(p);
      if (!destroyed) again();
      return;
    }
}

// The keys and the walk come before the base's update, so its members are updated with this
// frame's positions. The mouse is read last, after the base has dealt with its widgets, and only
// if the screen is still there, since a button may have ended it.
void State_Overworld::update(double elapsed) {
  if (!active) return;
  checkKeys();
  updateMarker();
  decodePreviewAhead();
  State_TutorialHaver::update(elapsed);
  if (!destroyed) checkMouse();
}

void State_Overworld::destroy() {
  // Timers go first: their callbacks are bound to this screen and must not run once its members
  // are let go.
  for (auto* timer : {&_scrollTimer, &_autoPlayTimer, &_directionTimer}) {
    if (*timer) (*timer)->cancel();
    *timer = nullptr;
  }
  // A tutorial may have put the arrow into the scroll group. It is taken out and destroyed before
  // the base destroys the groups, so the group no longer holds it by then.
  if (tutArrow && group_scroll) {
    group_scroll->autoBounds = false;
    group_scroll->remove(tutArrow, true);
  }
  if (tutArrow) tutArrow->destroy();
  tutArrow = nullptr;
  active = false;
  _map = nullptr;
  // The pointers below are dropped only after the base's destroy(), which may still use the
  // objects they name.
  State_TutorialHaver::destroy();
  charSprite = nullptr;
  charSpriteSpeed = nullptr;
  scrollPoint = nullptr;
  scrap_icon = nullptr;
  scrap_text = nullptr;
  journal_count = nullptr;
  bonus_btn = nullptr;
  group_scroll = nullptr;
  group_noscroll = nullptr;
  btn_town = nullptr;
  btn_battle = nullptr;
  curr_pearl = nullptr;
  scrollPointRaw = nullptr;
  movePath.clear();
  mouse = nullptr;
  keys = nullptr;
  prevMouse = nullptr;
  for (auto* a : {&dAny, &dSelect, &dN, &dE, &dS, &dW, &dExit, &dMenu, &dJournal}) *a = nullptr;
  aMove = aScroll = nullptr;
}

// --- events and buttons ---

void State_Overworld::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                               const Params& params) {
  State_TutorialHaver::getEvent(name, sender, data, params);
  if (name == "click_button") {
    if (params && !params->empty() && (*params)[0].toString() == "options") {
      // Tells the bar's own options button from any other sender, such as the menu popup.
      // resetSubState() carries the answer to the rebuilt map, which opens the menu again only if
      // the options came from there. It must be set before onButton() opens them.
      const Ref<kite::KtSprite> bar = _ui ? _ui->getAsset("options_btn") : nullptr;
      _optionsViaMenu = !bar || dynamic_cast<kite::KtSprite*>(sender.get()) != bar.get();
    }
    if (params && !params->empty()) onButton((*params)[0].toString());
  } else if (name == "close_journal") {
    onCloseJournal();
  } else if (name == "pending_town") {
    setPending(data.toString(), enums::PearlType::Place);
  } else if (name == "change_window_size") {
    // The desktop gave the window another size: the map, its camera and its bar are laid out
    // for the window as the screen is built, so it is built again.
    ScreenFlow::synchSessionAndPreload([] { Main::returnToState(enums::GameState::Overworld); });
  }
}

// The actions are told apart by identity against the fields that setupActions() filled, not by
// name. Nothing is done while a substate is open, so a popup's presses don't also move the hero.
void State_Overworld::onActionDigital(DigitalAction& action) {
  State_TutorialHaver::onActionDigital(action);
  if (destroyed || subState) return;
  if (dAny && &action == dAny.get()) {
    // Each new direction press restarts the short wait, and the buttons are read when it ends. Two
    // of them pressed a moment apart are thus read together as a diagonal, not as the first one
    // alone.
    if (_directionTimer) _directionTimer->cancel();
    _directionTimer = make<kite::util::KtTimer>();
    _directionTimer->start(
        DIRECTION_DELAY,
        kite::util::KtTimer::Callback::bind(this, &State_Overworld::onDirectionTimer), 1);
  } else if (dSelect && &action == dSelect.get()) {
    // The pad's select presses what the finger shows (the bar's Journal, say), as a dialog's
    // does; only with no finger shown does it open the site the hero stands at.
    if (!module || !module->pressFinger()) showConfirmation();
  } else if (dExit && &action == dExit.get()) {
    onExitButton();
  } else if (dJournal && &action == dJournal.get()) {
    onJournalButton();
  } else if ((dMenu && &action == dMenu.get()) || action.name == "menu_menu") {
    // "menu_menu" while a dialog's menu set is still the active one.
    openSubState(make<Popup_OverworldMenu>());
  }
}

// Reads which directions are held now, not which one started the timer. If all were let go during
// the wait, the hero stays where he is.
void State_Overworld::onDirectionTimer(const Ref<kite::util::KtTimer>&) {
  _directionTimer = nullptr;
  if (destroyed) return;
  auto held = [](const Ref<DigitalAction>& a) { return a && a->check(); };
  const bool up = held(dN), down = held(dS), left = held(dW), right = held(dE);
  struct Dir {
    bool on;
    double dx, dy;
  };
  // Diagonals come first because the first matching row wins: with up and left both held, a plain
  // up row ahead of them would hide the diagonal.
  const Dir table[] = {{up && left, -1, -1},  {up && right, 1, -1}, {down && left, -1, 1},
                       {down && right, 1, 1}, {up, 0, -1},          {down, 0, 1},
                       {left, -1, 0},         {right, 1, 0}};
  for (const Dir& d : table)
    if (d.on) {
      tryMoveMapMarker(d.dx, d.dy);
      return;
    }
}

void State_Overworld::onActionAnalog(AnalogAction& action) {
  State_TutorialHaver::onActionAnalog(action);
  if (destroyed) return;
  if (aMove && &action == aMove.get())
    tryMoveMapMarker(action.get_x(), action.get_y());
  else if (aScroll && &action == aScroll.get())
    scrollMap(action.get_x(), action.get_y());
}

// Finds or makes the map's action set, fills in pad inputs for actions that have none, stores the
// actions the handlers compare against, and builds move_any out of the four directions.
void State_Overworld::setupActions() {
  // Made before the module activates the screen's set by name.
  Ref<KtActionSet> set = mapControls();
  State_TutorialHaver::setupActions();
  if (!set) return;
  // Cleared so that, after the loop, an empty field means the set has no move_any and one must be
  // made.
  dAny = nullptr;
  if (set->analogActions)
    for (const auto& a : *set->analogActions) {
      if (!a) continue;
      for (const MapDefault& d : kAnalogDefaults)
        if (a->name == d.name && !hasInputs(*a))
          a->addInput(make<KtActionInputAnalogGamepad>(
              d.input, d.trigger, kite::input::actions::KtInputAxis::EITHER_AXIS));
      if (a->name == "scroll_map") aScroll = a;
      if (a->name == "move_map") aMove = a;
    }
  const std::pair<const char*, Ref<DigitalAction>*> fields[] = {
      {"move_up", &dN},         {"move_down", &dS},     {"move_left", &dW},
      {"move_right", &dE},      {"move_any", &dAny},    {"map_select", &dSelect},
      {"map_exit", &dExit},     {"map_journal", &dJournal}, {"map_menu", &dMenu}};
  if (set->digitalActions)
    for (const auto& a : *set->digitalActions) {
      if (!a) continue;
      // Read once before the rows are walked. Asked again for each row, map_menu would stop being
      // bare after its first input and never get its second.
      const bool bare = !hasInputs(*a);
      for (const MapDefault& d : kDigitalDefaults)
        if (a->name == d.name && d.input >= 0 && bare)
          a->addInput(make<KtActionInputDigitalGamepad>(d.input, d.trigger, 0));
      for (const auto& [name, field] : fields)
        if (a->name == name) *field = a;
    }
  // Added to the set as well as kept in the field; an action outside the set would not be active
  // with the others.
  if (!dAny) {
    dAny = make<KtActionDigital>("move_any", &VEXILState::sendActionDigital);
    set->addDigital(dAny);
  }
  // Rebuilt from the pad's direction buttons only: the keyboard scrolls, it never walks.
  if (dAny->inputs)
    for (const auto& input : std::vector(*dAny->inputs)) dAny->removeInput(input);
  // Each pad button bound to a direction is repeated on move_any, with the same device, so
  // rebinding a direction in the actions file changes the walk's trigger with it. Inputs of other
  // kinds fail the cast and are left out.
  for (const auto& dir : {dN, dS, dW, dE}) {
    if (!dir || !dir->inputs) continue;
    for (const auto& input : *dir->inputs)
      if (auto pad = cast<KtActionInputDigitalGamepad>(input))
        dAny->addInput(make<KtActionInputDigitalGamepad>(pad->inputID, 2, pad->deviceID));
  }
}

// --- tutorials ---

std::optional<vellum::geom::Rectangle> State_Overworld::getTutTargetObject(const std::string& type,
                                                                         const std::string& name) {
  // An unknown type, a missing button or a site that isn't there gives this empty rectangle, not
  // an empty optional, so a caller has to look at the size to see that nothing was found.
  vellum::geom::Rectangle r(0, 0, 0, 0);
  if (type == "button") {
    const Ref<kite::KtSprite> button =
        name == "battle" ? btn_battle : name == "town" ? btn_town : nullptr;
    if (button) {
      auto p = button->getScreenPosition();
      r = vellum::geom::Rectangle(p->x, p->y, button->width, button->height);
    }
  } else if (type == "pearl" && _map && _map->pearls) {
    for (const auto& [id, p] : *_map->pearls)
      if (p && p->level_id == name) {
        r = vellum::geom::Rectangle(p->x, p->y, p->width, p->height);
        break;
      }
  }
  return r;
}

// Tells whether the named condition holds at present. Without any progress no site counts as
// started, so "pearl_not_started" and "pearl_not_finished" both hold. A type that isn't known
// gives false.
bool State_Overworld::checkDontShowCondition(const std::string& type, const std::string& value) {
  const Ref<OmniData> hub = OmniData::OMNI;
  auto progress = hub ? hub->get_currGameProgress() : nullptr;
  if (type == "game_type") return (hub && hub->PLAY_PLUS) ? value == "plus" : value != "plus";
  auto started = [&] {
    return progress && std::find(progress->pearlsStarted.begin(), progress->pearlsStarted.end(),
                                 value) != progress->pearlsStarted.end();
  };
  if (type == "pearl_started") return started();
  if (type == "pearl_not_started") return !started();
  if (type == "pearl_not_finished") {
    auto result = progress ? progress->getPearlProgressByStr(value, "casual") : nullptr;
    // No casual result, or one whose y is 0, counts as not finished.
    return !result || result->y == 0;
  }
  return false;
}

// Shows the matching tutorial itself through autoTrigger() instead of reporting a match. A
// "click_pearl" bucket matches when one of its level_id pairs equals the clicked site's level,
// which clickPearl() passes as the first value.
bool State_Overworld::checkTrigger(const Ref<TutorialBucket>& bucket,
                                   const std::vector<std::string>& values) {
  if (!bucket) return false;
  if (bucket->trigger == "start") {
    autoTrigger(bucket, false);
  } else if (bucket->trigger == "click_pearl" && !values.empty()) {
    for (const auto& pair : bucket->t_values)
      if (pair && pair->a == "level_id" && pair->b == values[0]) {
        autoTrigger(bucket, false);
        break;
      }
  }
  // Shown already when it was to be: the base must not show it again.
  return false;
}

// --- scrolling ---

void State_Overworld::refreshScrollButtons() {
  // The keys' scroll keys, which hold beside the pad's in the pad's mode.
  const Ref<HotKeys> set = GameInput::keyBindings();
  if (!set || !set->list) return;
  // Copies the bound keys into the four scroll fields by verb and sign. A value other than -1 or 1
  // is passed over, a direction without a binding keeps the key it had, and of two bindings for
  // one direction the later wins.
  for (const auto& key : *set->list) {
    if (!key) continue;
    int32_t* field = nullptr;
    if (key->verb == "scroll_h") field = key->value == -1 ? &SCROLL_LEFT : key->value == 1 ? &SCROLL_RIGHT : nullptr;
    if (key->verb == "scroll_v") field = key->value == -1 ? &SCROLL_UP : key->value == 1 ? &SCROLL_DOWN : nullptr;
    if (field) *field = key->ktKey;
  }
}

// Runs each frame and turns the held scroll keys into a direction. Opposite keys cancel out, and a
// code of -1 stands for no key and is not asked about.
void State_Overworld::checkKeys() {
  if (!keys) return;
  auto held = [this](int32_t code) {
    return code != -1 && keys->checkStatus(code, kite::input::KtInputState::PRESSED);
  };
  double dy = held(SCROLL_DOWN) ? 1 : 0;
  if (held(SCROLL_UP)) dy -= 1;
  double dx = held(SCROLL_LEFT) ? -1 : 0;
  if (held(SCROLL_RIGHT)) dx += 1;
  if (dx != 0 || dy != 0) scrollMap(dx, dy);
}

// Moves the view at SCROLL_SPEED pixels a second; multiplying by the frame's time keeps the speed
// the same at any frame rate. The fraction stays in scrollPointRaw, so slow scrolling isn't lost:
// at 0.4 pixels a frame the view first moves on the third frame, at 1.2.
void State_Overworld::scrollMap(double dx, double dy) {
  if (tutArrow && tutArrow->visible) tutArrow->set_visible(false);
  if (!group_scroll || !scrollPointRaw || !scrollPoint) return;
  const double e = KtG::elapsed;
  scrollPointRaw->set(scrollPointRaw->x + e * dx * SCROLL_SPEED,
                      scrollPointRaw->y + e * dy * SCROLL_SPEED);
  checkScrollPoint();
  scrollPoint->setPosition(std::trunc(scrollPointRaw->x), std::trunc(scrollPointRaw->y));
}

// For a dragged pointer: the distances are already pixels, so the frame's time must not be applied
// to them.
void State_Overworld::scrollMapAbsolute(double dx, double dy) {
  if (tutArrow && tutArrow->visible) tutArrow->set_visible(false);
  if (!scrollPointRaw || !scrollPoint) return;
  scrollPointRaw->set(scrollPointRaw->x + dx, scrollPointRaw->y + dy);
  checkScrollPoint();
  scrollPoint->setPosition(std::trunc(scrollPointRaw->x), std::trunc(scrollPointRaw->y));
}

// Keeps the view inside the map by correcting the raw position, so callers run it before copying
// that into scrollPoint. On a map 3000 wide from 0 with a 1280 window, x can go up to 1720.
void State_Overworld::checkScrollPoint() {
  if (!scrollPointRaw || !scrollPoint) return;
  const MapArea a = mapArea();
  if (scrollPointRaw->x + scrollPoint->width > a.x + a.width)
    scrollPointRaw->x = a.x + a.width - scrollPoint->width;
  else if (scrollPointRaw->x < a.x)
    scrollPointRaw->x = a.x;
  if (scrollPointRaw->y + scrollPoint->height > a.y + a.height)
    scrollPointRaw->y = a.y + a.height - scrollPoint->height;
  else if (scrollPointRaw->y < a.y)
    scrollPointRaw->y = a.y;
}

// The map's rectangle in drawn pixels. The offsets are in the map's own units and are scaled here,
// while the width and height are used as the map gives them. The camera's bounds and
// checkScrollPoint() both take it from here and so agree on the edges.
State_Overworld::MapArea State_Overworld::mapArea() {
  if (!_map) return {};
  // The terrain lies at the view's offset: bounds at 0 would show a strip past its far edge.
  return {double(_map->atDrawScale(_map->mapOffX)), double(_map->atDrawScale(_map->mapOffY)),
          _map->map_width, _map->map_height};
}

void State_Overworld::snapScrollToChar() {
  if (!charSprite || !scrollPointRaw || !scrollPoint) return;
  // The hero's place in the view's middle both ways, as the map opens: a square of the window's
  // longer side centred on his figure stood him (W - H) / 2 below the middle, 740 pixels at
  // 2560x1080, past the window's bottom with his site's button.
  const vellum::geom::Point centre = viewCentre();
  scrollPointRaw->set(centre.x - scrollPoint->width * 0.5, centre.y - scrollPoint->height * 0.5);
  // Near the map's edge the view stops there, and the hero then stands off its middle.
  checkScrollPoint();
  scrollPoint->setPosition(std::trunc(scrollPointRaw->x), std::trunc(scrollPointRaw->y));
}

// The hero's position is the corner of his site, so half the site's size is added to reach the
// middle. Without a hero it gives (0, 0), and without a current site the corner itself.
vellum::geom::Point State_Overworld::viewCentre() const {
  if (!charSprite) return {};
  // Every site's sphere is of one size: the one he stands on or left gives the half.
  const double hw = curr_pearl ? curr_pearl->get_width() * 0.5 : 0;
  const double hh = curr_pearl ? curr_pearl->get_height() * 0.5 : 0;
  return {charSprite->x + hw, charSprite->y + hh};
}

// Handles the pointer in three parts whose order counts: the highlights, then the release, which
// may end a drag or choose a site, and then the press, which may start or go on with a drag. The
// later parts return early, so code added at the end may not be reached.
void State_Overworld::checkMouse() {
  if (!mouse) return;
  const Ref<kite::KtCamera>& cam = KtG::camera;
  if (_map && _map->pearls) {
    // A pooled point: this runs every frame.
    const Ref<kite::math::KtPoint> at = kite::math::KtPoint::get(mouse->x, mouse->y);
    // A site's picture (the town's roof) lights the site as the site itself does.
    const Ref<MapPearl> pictured = _map->pearlOfPictureAt(mouse->x, mouse->y, cam);
    for (const auto& [id, p] : *_map->pearls) {
      if (!p || !p->isVisible || p->suppressed || !p->isOnScreen(cam)) continue;
      const bool over = p == pictured || p->overlapsPoint(at, false, cam);
      // The standing highlights apply only while he stands. During a walk the site he left is
      // treated like any other.
      if (p == curr_pearl && moveCounter == -1)
        p->setHighlighted(over ? 3 : 2);
      else
        p->setHighlighted(over ? 1 : 0);
    }
    at->put();
  }
  // Kept in window coordinates: map coordinates would shift under a still pointer as the drag
  // moves the view.
  if (mouse->get_justPressed()) prevMouse = make<kite::math::KtPoint>(mouse->screenX, mouse->screenY);
  if (mouse->get_justReleased() && isDragging) {
    isDragging = false;
    scrollMap(0, 0);
    // The release ends the drag; it is no click.
    mouse->reset();
  }
  // A drag starts only from a press this screen saw: a press it missed (the pad's A taps the
  // hand's widget from the module's step) found the place of the last click, a walk's away,
  // and dragged the map off under the hand's button.
  if (mouse->get_justReleased()) prevMouse = nullptr;
  if (mouse->get_justReleased() && moveCounter < 0 && !isDragging && scrollPointRaw &&
      mapClickBounds) {
    // Taking the view's corner off the pointer's map position gives its place in the window, which
    // is what mapClickBounds is measured in: 1500 on the map with the view at 300 is 1200. The far
    // edges are outside.
    const double mx = mouse->x - scrollPointRaw->x, my = mouse->y - scrollPointRaw->y;
    const auto& b = *mapClickBounds;
    if (b.x <= mx && mx < b.x + b.width && b.y <= my && my < b.y + b.height) {
      // The click is used up before a site is chosen, as the choice may open a popup that should
      // not get the same release.
      mouse->reset();
      if (_map && _map->pearls) {
        // Held: a choice may change the table's nodes' states, not the table.
        const auto pearls = _map->pearls;
        auto at = make<kite::math::KtPoint>(mouse->x, mouse->y);
        bool pressed = false;
        // The loop doesn't stop at the first hit, so overlapping sites are each clicked.
        // moveAlongPath() allows for such a second choice while a hop has just begun. A click can
        // also end the screen, hence the check after it.
        for (const auto& [id, p] : *pearls)
          if (p && p->isVisible && !p->suppressed && p->overlapsPoint(at, false, cam)) {
            pressed = true;
            clickPearl(p);
            if (destroyed) return;
          }
        // Off every site, a site's picture presses its site: by the mouse, and by the keys'
        // pointer, whose click is the mouse's.
        if (!pressed)
          if (const Ref<MapPearl> pictured = _map->pearlOfPictureAt(mouse->x, mouse->y, cam)) {
            clickPearl(pictured);
            if (destroyed) return;
          }
      }
    }
  }
  if (mouse->get_pressed() || mouse->get_justPressed()) {
    const double cx = mouse->screenX, cy = mouse->screenY;
    if (!isDragging) {
      if (!prevMouse) return;
      const double ddx = prevMouse->x - cx, ddy = prevMouse->y - cy;
      // The squared distance is compared with 100, so a drag starts beyond 10 pixels: a shift of
      // (6, 8) is still a click, and (7, 8) is a drag.
      if (ddx * ddx + ddy * ddy > 100)
        isDragging = true;
      else
        return;
    }
    // The view moves against the pointer so that the map goes with it: from 500 to 480 the view
    // moves 20 to the right. The last position is then replaced, which makes each step count from
    // the frame before.
    scrollMapAbsolute(prevMouse->x - cx, prevMouse->y - cy);
    prevMouse->set(mouse->screenX, mouse->screenY);
  }
}

// --- the hero's walk ---

Ref<MapPearl> State_Overworld::pearlById(int32_t id) const {
  // Gives null for an id that isn't in the table, which links in the map's data may well name.
  if (!_map || !_map->pearls) return nullptr;
  auto it = _map->pearls->find(id);
  return it == _map->pearls->end() ? nullptr : it->second;
}

// The single way in for choosing a site, by mouse, keys, pad or the self-playing map. The hero's
// own site opens its preview, a neighbour is walked to directly, and a site further off gets a
// route.
void State_Overworld::clickPearl(const Ref<MapPearl>& p) {
  if (!p) return;
  tutTrigger("click_pearl", {p->level_id.value_or(std::string())});
  // The trigger may show a tutorial or otherwise end this screen, so nothing of it is touched
  // before this check.
  if (destroyed) return;
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  if (!progress) return;
  if (progress->currPos == p->id) {
    showConfirmation();
    return;
  }
  Ref<MapPearl> here = pearlById(progress->currPos);
  if (!here) return;
  // A neighbour skips the search, as its route is the one hop.
  if (here->isAdjacent(p)) {
    here->setHighlighted(0);
    p->setHighlighted(1);
    moveAlongPath({p});
  } else {
    here->setHighlighted(0);
    findPath(here, p);
    p->setHighlighted(1);
  }
}

// Finds a route with the fewest hops. The result leaves out the start and ends with the goal. With
// links 1-2, 2-3, 1-4, 4-5 and 5-3, the way from 1 to 3 is {2, 3}: node 2 is taken from the queue
// first and finds the goal, and the way round by 4 and 5 is never tried. An empty result means
// that there is no route.
State_Overworld::Path State_Overworld::getPath(const Ref<MapPearl>& start,
                                               const Ref<MapPearl>& goal) {
  Path result;
  // The hero's own node is chosen, never walked to.
  if (!start || !goal || start == goal) return result;
  // Breadth first, each node queued once: the route the plain search finds first, without
  // its copies of every partial route.
  std::unordered_map<const MapPearl*, const MapPearl*> parent{{start.get(), nullptr}};
  // The search works with plain pointers; this table keeps a counted reference to each node seen
  // and gives it back when the route is put together.
  std::unordered_map<const MapPearl*, Ref<MapPearl>> held{{start.get(), start}};
  std::deque<const MapPearl*> queue{start.get()};
  const MapPearl* reached = nullptr;
  int32_t iterations = 0;
  while (!queue.empty() && !reached && iterations < PATH_LIMIT) {
    const MapPearl* current = queue.front();
    queue.pop_front();
    for (int32_t id : current->adjPearls) {
      Ref<MapPearl> next = pearlById(id);
      // A link to an id without a node leads nowhere.
      if (!next) continue;
      // The goal is never queued. It is recorded with the node that first found it, and the outer
      // loop then ends.
      if (next == goal) {
        if (!reached) {
          parent[goal.get()] = current;
          held[goal.get()] = goal;
          reached = goal.get();
        }
        continue;
      }
      if (parent.count(next.get())) continue;
      parent[next.get()] = current;
      held[next.get()] = next;
      queue.push_back(next.get());
    }
    ++iterations;
  }
  // Using up all the passes counts as having no route. The message is traced once, so repeated
  // clicks on the same site don't fill the log.
  if (iterations > PATH_LIMIT - 1) {
    if (!_pathLimitTraced)
      vellum::core::Trace::trace(Dynamic(std::string("whoa! infinite loop!")));
    _pathLimitTraced = true;
    return result;
  }
  // Walks back from the goal by the recorded parents until it passes the start, whose parent is
  // null. If the goal was not reached, the loop doesn't run at all.
  for (const MapPearl* at = reached; at; at = parent[at]) result.push_back(held[at]);
  std::reverse(result.begin(), result.end());
  if (!result.empty()) result.erase(result.begin());
  return result;
}

void State_Overworld::findPath(const Ref<MapPearl>& start, const Ref<MapPearl>& goal) {
  moveAlongPath(getPath(start, goal));
}

// Replaces the present route and starts its first hop. An empty route while the hero stands clears
// movePath and leaves him there.
void State_Overworld::moveAlongPath(const Path& path) {
  // A second choice in the hop's frame that finds no route leaves the hop its target.
  if (path.empty() && moveCounter >= 0) return;
  movePath = path;
  if (!movePath.empty()) moveMapMarker(movePath.front());
}

// Starts one hop. The speed is four times the distance a second, so each hop takes a quarter of a
// second however long it is: 200 pixels go at 800 a second. The buttons are hidden for the walk,
// and the view jumps back to the hero if it was scrolled away.
void State_Overworld::moveMapMarker(const Ref<MapPearl>& t) {
  if (!t || !charSprite) return;
  hideButtons();
  const double vx = t->x - charSprite->x, vy = t->y - charSprite->y;
  moveCounter = 0;
  if (!charSpriteSpeed) charSpriteSpeed = make<kite::math::KtPoint>(0, 0);
  charSpriteSpeed->set(4 * vx, 4 * vy);
  snapScrollToChar();
  const double len = std::sqrt(vx * vx + vy * vy);
  move_speed = 4 * len;
  move_dist = len;
}

// Moves the hero along the present hop each frame and handles his arrival: the exact position,
// then the progress and the current site, and then either the next hop or the end of the walk.
void State_Overworld::updateMarker() {
  if (!charSprite || moveCounter < 0) return;
  if (movePath.empty()) {
    // Cannot happen while the invariant holds; stand rather than walk nowhere.
    moveCounter = -1;
    return;
  }
  const double e = KtG::elapsed;
  charSprite->x += charSpriteSpeed->x * e;
  charSprite->y += charSpriteSpeed->y * e;
  snapScrollToChar();
  moveCounter += move_speed * e;
  const Ref<MapPearl> next = movePath.front();
  const double tx = next->mapCoords ? next->mapCoords->x * drawScale : next->x;
  const double ty = next->mapCoords ? next->mapCoords->y * drawScale : next->y;
  const double gx = group_scroll ? group_scroll->x : 0, gy = group_scroll ? group_scroll->y : 0;
  // Arrival is accepted within 7 map pixels on both axes, 11.55 drawn pixels at a scale of 1.65,
  // or once the whole distance is covered. The second test ends the hop even if a long frame
  // carries him past the site.
  const double near = 7 * drawScale;
  const bool arrived = moveCounter >= move_dist ||
                       (std::abs(charSprite->x - gx - tx) < near &&
                        std::abs(charSprite->y - gy - ty) < near);
  if (!arrived) return;
  // Put exactly on the node, so that small errors don't add up over a long route.
  charSprite->x = std::trunc(tx + gx);
  charSprite->y = std::trunc(ty + gy);
  charSpriteSpeed->set(0, 0);
  if (charSprite->velocity) charSprite->velocity->set(0, 0);
  movePath.erase(movePath.begin());
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  // Each node on the way is recorded, not just the last, so leaving the map in mid-walk keeps the
  // last site reached.
  if (progress) progress->currPos = next->id;
  // Must come before showButtons() and finishMoveSprite(), which both work on the current site.
  curr_pearl = pearlById(next->id);
  if (movePath.empty()) {
    showButtons();
    moveCounter = -1;
    finishMoveSprite();
    handOnSiteButton();
  } else {
    finishMoveSprite();
    moveMapMarker(movePath.front());
  }
}

void State_Overworld::handOnSiteButton() {
  // A walk the keys or the pad led ends with the hand on the site's button, which their next
  // press (Return, A) opens as it would the site itself.
  if (!module || (!usingGamepad && module->handState->lastInputMoved == LAST_INPUT_MOUSE)) return;
  // showButtons() leaves at most one of the two visible, so the hand has one place to go, or none
  // at a site without a button.
  for (const auto& button : {btn_battle, btn_town})
    if (button && button->visible)
      module->landFingerOn(std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(button));
}

// Tells the map which site he has reached, so that it can uncover what that site hides. Runs at
// each node passed, not just at the walk's end.
void State_Overworld::finishMoveSprite() {
  if (_map && curr_pearl) _map->updateTouchHide(curr_pearl->id);
}

// Turns a pushed direction into a neighbour to walk to. It compares directions of length 1, so
// distance plays no part: pushing right, a link at (100, 10) scores about 0.10 and one at (50, 50)
// about 1.0, and the first is taken. A push during a walk is ignored.
void State_Overworld::tryMoveMapMarker(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  if (moveCounter >= 0 || !curr_pearl || !curr_pearl->mapCoords || !_map || !_map->pearls) return;
  const auto [dirX, dirY] = unit(dx, dy);
  const auto offOf = [this](const MapPearl& p) {
    return unit(p.mapCoords->x - curr_pearl->mapCoords->x, p.mapCoords->y - curr_pearl->mapCoords->y);
  };
  const auto& links = curr_pearl->adjPearls;
  Ref<MapPearl> best;
  double bestScore = std::numeric_limits<double>::infinity();
  for (const auto& [id, p] : *_map->pearls) {
    if (!p || p == curr_pearl || !p->isVisible || p->suppressed || !p->mapCoords) continue;
    const auto [ox, oy] = offOf(*p);
    // A site must lie on the pushed side of each axis that is pushed at all. The 0.1 tolerance
    // admits sites nearly in line: with the stick at (-0.05, -1), a site straight above has an x
    // of 0, whose sign differs, but the gap is just 0.05.
    const bool h = dx == 0 || signOf(ox) == signOf(dx) || std::abs(ox - dirX) < 0.1;
    const bool v = dy == 0 || signOf(oy) == signOf(dy) || std::abs(oy - dirY) < 0.1;
    if (!h || !v) continue;
    // One link away only: a node without a route would win the press and go nowhere.
    if (std::find(links.begin(), links.end(), id) == links.end()) continue;
    const double score = std::abs(dirY - oy) + std::abs(dirX - ox);
    // Strictly less, so of two equal scores the site that comes first in the table wins.
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  if (best) clickPearl(best);
}

// Maps the name that a button sends to its handler; both the bar and popups arrive here through
// getEvent(). A name that isn't listed does nothing.
void State_Overworld::onButton(const std::string& id) {
  if (id == "quit") onExitButton();
  else if (id == "sfx") { if (mute_sfx_btn) mute_sfx_btn->onClick(); }
  else if (id == "music") { if (mute_music_btn) mute_music_btn->onClick(); }
  else if (id == "tips") onTipsButton();
  else if (id == "journal") onJournalButton();
  else if (id == "movies") onMoviesButton();
  else if (id == "battle") onBattleButton();
  else if (id == "town") onTownButton();
  else if (id == "options") onOptionsButton();
  else if (id == "bonus") onBonusButton();
  else if (id == "party") onPartyButton();
}

void State_Overworld::onExitButton() {
  if (destroyed) return;
  // The map saves as it opens, not as the hero walks: saved on the way out, the site he walked
  // to is where the game goes on, so leaving (the bar's Quit, the pad's B) loses nothing and
  // asks nothing.
  IGameHost::get().trySaveGame();
  if (group_scroll) group_scroll->setPosition(0, 0);
  KtG::switchState(make<State_Title>());
}

// Makes the popup by its registered class name, so this screen needs no header for it. An
// unregistered name, a class that isn't a substate or a substate already open leaves the map as it
// is.
void State_Overworld::openPopup(const std::string& className) {
  if (destroyed || subState || !vellum::core::Reflect::findClass(className)) return;
  if (auto popup = cast<kite::KtSubState>(vellum::core::Reflect::createInstance(className)))
    openSubState(popup);
}

void State_Overworld::onTipsButton() { openPopup("com.corvanta.vexil.Popup_Tips"); }
void State_Overworld::onJournalButton() { openPopup("com.corvanta.vexil.Popup_Journal"); }
void State_Overworld::onMoviesButton() { openPopup("com.corvanta.vexil.Popup_Movies"); }
void State_Overworld::onBonusButton() { openPopup("com.corvanta.vexil.Popup_BonusMissions"); }

// Opens the preview of the site the hero stands on; the battle isn't started from here. A site
// without a level, or one the index doesn't know, opens nothing.
void State_Overworld::onBattleButton() {
  if (!curr_pearl || !curr_pearl->level_id || !OmniData::OMNI || !OmniData::OMNI->index) return;
  auto pearl = OmniData::OMNI->index->getPearlData(*curr_pearl->level_id);
  if (!pearl || subState || destroyed) return;
  openSubState(make<Popup_MapPreview>(pearl));
}

void State_Overworld::onTownButton() { onBattleButton(); }

// Decodes the pictures of the current site's preview before it is asked for, once he stands still
// with nothing open. The first call only counts the frame, because the counter is tested before it
// is raised.
void State_Overworld::decodePreviewAhead() {
  // Not in the opening's frame, nor under its transition: in a frame that has little to do.
  if (!_framesShown++ || !curr_pearl || !curr_pearl->level_id || !movePath.empty() || subState)
    return;
  if (_previewAhead == curr_pearl->level_id) return;
  // Recorded before the lookup, so a site with no data or no pictures isn't looked up again in
  // every frame.
  _previewAhead = curr_pearl->level_id;
  const auto pearl = OmniData::OMNI && OmniData::OMNI->index
                         ? OmniData::OMNI->index->getPearlData(*curr_pearl->level_id)
                         : nullptr;
  const std::vector<std::string> ids = Popup_MapPreview::picturesFor(pearl);
  if (!ids.empty()) vellum::Assets::decodeAhead(ids);
}

void State_Overworld::onOptionsButton() {
  if (destroyed) return;
  Main::openStateOptions(enums::GameState::Overworld);
}

void State_Overworld::onPartyButton() {
  if (destroyed) return;
  KtG::switchState(make<State_Party>(enums::GameState::Overworld));
}

// Reading may have changed the journal, so the game is saved and the counter is set again. Objects
// 1 and 2 are the two texts it blinks between, and both need the number.
void State_Overworld::onCloseJournal() {
  IGameHost::get().trySaveGame();
  if (!journal_count) return;
  const int32_t n = countNewEntries();
  for (int32_t which : {1, 2})
    if (auto text = cast<KtUIText>(journal_count->getObject(which)))
      text->set_text(std::to_string(n));
  journal_count->set_visible(n > 0);
}

// Does what pressing the site's button would do, for a click on the hero's own site or the pad's
// select. Sites of other kinds give no answer.
void State_Overworld::showConfirmation() {
  if (!curr_pearl || !curr_pearl->type) return;
  const std::string& type = *curr_pearl->type;
  if (type == MapPearl::BATTLE || type == MapPearl::SIDEQUEST)
    onBattleButton();
  else if (type == MapPearl::PLACE)
    onTownButton();
}

void State_Overworld::onClick() {
  if (!destroyed) showConfirmation();
}

void State_Overworld::hideButtons() {
  if (btn_town) btn_town->set_visible(false);
  if (btn_battle) btn_battle->set_visible(false);
}

void State_Overworld::hideScrap() {
  if (scrap_icon) scrap_icon->set_visible(false);
  if (scrap_text) scrap_text->set_visible(false);
}

// Shows the one button that fits the current site, labels it and places it under the hero. It
// depends on curr_pearl and on the hero's final position, so it must run after both are set.
void State_Overworld::showButtons() {
  if (!curr_pearl || !charSprite) return;
  const std::string type = curr_pearl->type.value_or(std::string());
  const auto drop = buttonDrop(type, curr_pearl->hasHard, curr_pearl->hasMed, pictureStep);
  // A node of another kind has no button.
  if (!drop) {
    hideButtons();
    return;
  }
  // The site's own text comes first. If it has none, or its text comes back empty, the general
  // town or battle word is used.
  std::string label = curr_pearl->button_text.empty()
                          ? std::string()
                          : UU::sysTxt(curr_pearl->button_text, "u", true);
  const bool town = type == MapPearl::PLACE;
  if (label.empty()) label = UU::sysTxt(town ? "$MISC_TOWN" : "$MISC_BATTLE", "u", true);
  Ref<kite::KtSprite> button = town ? btn_town : btn_battle;
  hideButtons();
  if (!button) return;
  // The button can be one of two widget kinds: one with a plain label, and one whose label is a
  // group of icon and text.
  if (auto ui = cast<KtUIButton>(button)) {
    if (ui->label) ui->label->set_text(label);
  } else if (auto sprite = cast<kite::addons::ui::KtUISpriteButton>(button)) {
    if (auto group = cast<kite::addons::ui::KtUIGroup>(sprite->label)) labelGroup(*group, label);
  }
  button->set_visible(true);
  // With a drop of 60, the hero at 400.6 and an inset of 3, the button stands at 463: the sum is
  // cut to a whole pixel.
  const double y = std::trunc(*drop + charSprite->y + (_map ? _map->siteInset(*curr_pearl) : 0));
  // Centred on the site: a site at 500 that is 40 wide and a button 100 wide give 470, which
  // clearOfStars() may then shift sideways.
  const double x = clearOfStars(
      std::trunc(curr_pearl->x + (curr_pearl->width - button->width) * 0.5), y, button->width,
      button->height);
  if (cast<KtUIButton>(button))
    button->reset(x, y);
  else
    button->setPosition(x, y);
}

// Returns an x at which the button keeps off the difficulty stars; y is left alone. Whatever
// visible sprite in the group is neither a site nor a marker is taken for a star, so a new kind of
// sprite put there would push the button too.
double State_Overworld::clearOfStars(double x, double y, double w, double h) {
  if (!_map || !_map->group_pearls || !_map->group_pearls->get_members()) return x;
  // A neighbour's difficulty stars stay readable: the button steps aside, away from them.
  const auto members = *_map->group_pearls->get_members();
  constexpr double GAP = 2;
  // A second pass is made because a step away from one star can land on another that was already
  // checked.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& m : members) {
      auto star = cast<kite::KtSprite>(m);
      if (!star || !star->visible || cast<MapPearl>(m) || cast<MapMarker>(m)) continue;
      const bool overlaps = star->x < x + w && x < star->x + star->width && star->y < y + h &&
                            y < star->y + star->height;
      if (!overlaps) continue;
      // The button goes to the side away from the star's middle. A button at 470, 100 wide, has
      // its middle at 520; a star at 550, 20 wide, has its at 560, so the button moves to 550 -
      // 100 - 2 = 448.
      x = star->x + star->width * 0.5 >= x + w * 0.5 ? std::trunc(star->x - w - GAP)
                                                     : std::trunc(star->x + star->width + GAP);
    }
  return x;
}

// Lays out a label made of an icon with text beneath it and a backdrop behind the text. It can run
// again for each site, as it finds the backdrop it made earlier by its name. Without a text or an
// icon it leaves the layout alone.
void State_Overworld::labelGroup(kite::addons::ui::KtUIGroup& group, const std::string& label) {
  using kite::addons::ui::KtUISprite;
  Ref<KtUIText> text;
  Ref<KtUISprite> icon, bkg;
  const auto members = group.get_members();
  if (!members) return;
  for (const auto& member : *members) {
    if (auto t = cast<KtUIText>(member)) {
      t->set_text(label);
      text = t;
    } else if (auto s = cast<KtUISprite>(member)) {
      if (s->name == std::string("bkg"))
        bkg = s;
      else
        icon = s;
    }
  }
  if (!text || !icon) return;
  text->x = icon->x + (icon->width - text->width) * 0.5;
  text->y = icon->y + icon->height;
  text->set_alignment(kite::text::KtTextAlign::CENTER);
  if (!bkg) {
    // Made once: drawn under the icon and the text, which go back on top.
    bkg = make<KtUISprite>(0, 0);
    // A single pixel, stretched to the wanted size by the scale set further down, so a new label
    // needs no new graphic.
    bkg->makeGraphic(1, 1, 0x40000000u);
    bkg->name = std::string("bkg");
    group.add(bkg);
    group.remove(icon, true);
    group.add(icon);
    group.remove(text, true);
    group.add(text);
  }
  // Measures the drawn letters, not the text field, so the backdrop fits the visible word. Without
  // pixels the bounds are empty and only the margin is left.
  const vellum::geom::Rectangle bounds =
      text->framePixels ? UU::transparentBounds(text->framePixels) : vellum::geom::Rectangle();
  const double w = bounds.width + UU::pt600(4), h = bounds.height + UU::pt600(4);
  bkg->scale->set(w, h);
  // Needed after the change of scale, so that the backdrop's width and height match what is drawn.
  bkg->updateHitbox();
  bkg->x = std::trunc(UU::pt600(1) + text->x + (text->width - w) * 0.5);
  bkg->y = std::trunc(UU::pt600(1) + text->y + (text->height - h) * 0.5);
}

// Shows the bonus button once it is earned and moves the purse along to make room. The visibility
// test keeps a second call from moving the purse again.
void State_Overworld::updateBonus() {
  if (!bonus_btn) return;
  if (checkBonus()) {
    if (!bonus_btn->visible) {
      bonus_btn->set_visible(true);
      auto tips = _ui->getAsset("tips_btn");
      // The gap between the tips button and the bonus button, plus the bonus button's width: tips
      // at 100, 60 wide, and bonus at 170, 60 wide, give 10 + 60 = 70.
      const double s = (bonus_btn->x - tips->x - tips->width) + bonus_btn->width;
      for (const auto& sprite : {scrap_icon, Ref<kite::KtSprite>(scrap_text)})
        if (sprite) sprite->x += s;
    }
  } else {
    bonus_btn->set_visible(false);
  }
  if (_ui) _ui->setMode(usingGamepad ? "gamepad" : "no_gamepad");
}

// Opens a preview by the site's index in the data, whether or not the hero stands there;
// onBattleButton() goes by the current site's level id instead.
void State_Overworld::onPearl(int32_t id) {
  if (!OmniData::OMNI || !OmniData::OMNI->index) return;
  auto pearl = OmniData::OMNI->index->getPearlDataByIndex(id);
  if (!pearl || subState) return;
  openSubState(make<Popup_MapPreview>(pearl));
}

}  // namespace com::corvanta::vexil

// Registers the screen by name, with the pending fields and their helpers, so that code working
// through reflection can set up or ask about a pending battle or town without this class's header.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Overworld, "com.corvanta.vexil.State_Overworld",
                    com::corvanta::vexil::State_TutorialHaver) {
  using S = com::corvanta::vexil::State_Overworld;
  c.accessor("pending_battle", &S::get_pending_battle, &S::set_pending_battle)
      .accessor("pending_diff", &S::get_pending_diff, &S::set_pending_diff)
      .accessor("pending_bonus", &S::get_pending_bonus, &S::set_pending_bonus)
      .accessor("pending_town", &S::get_pending_town, &S::set_pending_town)
      .staticMethod("countStars", &S::countStars)
      .staticMethod("checkBonus", &S::checkBonus)
      .staticMethod("hasPending", &S::hasPending)
      .staticMethod("getPending", +[]() -> vellum::core::Dynamic {
        // The optional becomes a value that dynamic code can read: null when nothing is pending,
        // or else a map with the id and the type as a number.
        auto pending = S::getPending();
        if (!pending) return vellum::core::Dynamic();
        auto out = vellum::core::Dynamic::map();
        out->set("id", pending->id);
        out->set("type", int32_t(pending->type));
        return vellum::core::Dynamic(out);
      })
      .staticMethod("setPending", +[](const std::string& id, int32_t type) {
        // The number is cast without a range check, but setPending() acts on the Battle and Place
        // values alone, so any other number changes nothing.
        S::setPending(id, static_cast<com::corvanta::vexil::enums::PearlType>(type));
      })
      .method("onClick", &S::onClick)
      .method("hideScrap", &S::hideScrap)
      .method("autoPlay", &S::autoPlayByName)
      .constructor();
}
