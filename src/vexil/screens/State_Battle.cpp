#include "vexil/screens/State_Battle.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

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
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/KtInputState.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtTimer.h"
#include "vellum/Assets.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Num.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/WalkMapIndex.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleOutcome.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/MapArtItem.h"
#include "vexil/battle/MapPreviewXml.h"
#include "vexil/battle/Recall.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/enums/TargetType.h"
#include "vexil/hud/KtUIBoostBar.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_BattleMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "vexil/hud/VEXILPieDial.h"
#include "vexil/items/Item.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialPlaceInteractive.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUITileTest;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The enemy panel and the wave bar (their block stands at the end of the file).
namespace {
Dynamic requestBattleEnemyMenu(State_Battle& screen, const State_Battle::Sender& sender);
void onWaveNextHover(const Ref<UI_EnemyWaveBar>& bar, bool over);
void onWaveBarSignal(const Ref<UI_EnemyWaveBar>& bar, const std::string& message,
                     const Dynamic& data);
}  // namespace

namespace {
const std::string UI_GET = "ui_get:";
const std::string UI_GET_GROUP = "ui_get_group:";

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

namespace {

// The layout's two chrome panels the screen replaces by pictures of the chrome folder.
constexpr std::pair<const char*, const char*> CHROME_PANELS[] = {
    {"panel", "battle_panel.png"}, {"selected_panel", "selected_panel.png"}};

void addPicture(std::vector<std::string>& ids, const std::string& id) {
  if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// The pictures a load of the entity definition's skins decodes: those named, or every skin.
void addEntityPictures(std::vector<std::string>& ids, const std::string& folder,
                       const std::string& name, const std::vector<std::string>& skins = {}) {
  Ref<kite::editors::EntityGraphics> graphics;
  try {
    graphics = EntityGraphicsReader::read(
        folder, name, [](const std::string& id, const std::string&) { return id; }, true);
  } catch (const std::exception&) {
    return;  // The opening reports it.
  }
  if (!graphics) return;
  // The definition is the session's: its skin is put back.
  const std::string shown = graphics->skinName;
  for (const auto& skin : graphics->getSkins()) {
    if (!skin || !skin->name) continue;
    if (!skins.empty() && std::find(skins.begin(), skins.end(), *skin->name) == skins.end())
      continue;
    graphics->skinName = *skin->name;
    for (const std::string& id : kite::editors::EntitySprite::picturesOf(graphics))
      addPicture(ids, id);
  }
  graphics->skinName = shown;
}

// The skins a hero's art is shown in at the opening, as the defender factory names them: on
// the field, and as the summoning menu's head and card (with their high-definition forms).
std::vector<std::string> heroSkins(const Character& hero, bool hd) {
  const std::string base = hero.get_isHero() ? "hero" : "generic";
  std::vector<std::string> skins{base, base + "_head", base + "_icon", base + "_icon_crop"};
  if (hd) {
    for (size_t i = 0, n = skins.size(); i < n; ++i) {
      skins.push_back(skins[i] + "_hd");
      skins.push_back(skins[i] + "_hd_half");
    }
  }
  return skins;
}

// The enemy types of the map's waves at the difficulty, as the battle reads them.
std::vector<std::string> waveTypes(const std::string& pearlId, const std::string& difficulty) {
  std::vector<std::string> types;
  std::optional<MapPreviewXml::WaveList> waves;
  try {
    waves = MapPreviewXml::bakeWaveXml(pearlId, difficulty);
  } catch (const std::exception&) {
    return types;  // The opening reports it.
  }
  if (waves)
    for (const auto& wave : *waves)
      if (wave && std::find(types.begin(), types.end(), wave->type) == types.end())
        types.push_back(wave->type);
  return types;
}

}  // namespace

std::vector<std::string> State_Battle::sitePictures(const std::string& pearlId,
                                                    const std::string& difficulty) {
  using kite::addons::ui::U;
  std::vector<std::string> ids;
  if (pearlId.empty()) return ids;
  addPicture(ids, "assets/maps/" + pearlId + ".png");
  // The walk maps' sheet: the opening walks the map's track to see that it lays one.
  addPicture(ids, WalkMapIndex::GRAPHIC);
  // The map's tile and doodad sheets and features.
  if (XmlElement map = U::xml(pearlId, "xml", true, "assets/maps/")) {
    try {
      const auto info = BattleFieldUtility::processXml(map, 0, 0, difficulty);
      for (const std::string& id : BattleFieldUtility::mapPictures(*info))
        addPicture(ids, id);
    } catch (const std::exception&) {
      // The opening reports it.
    }
  }
  // The waves' enemies, shown on the wave bar from the start.
  auto hub = OmniData::OMNI;
  if (hub && hub->factory_enemy)
    for (const std::string& type : waveTypes(pearlId, difficulty))
      if (auto params = hub->factory_enemy->getEnemyParams(type))
        addEntityPictures(ids, "enemies", params->graphicName.value_or(type));
  return ids;
}

std::vector<std::string> State_Battle::picturesFor(const std::string& pearlId,
                                                   const std::string& difficulty) {
  using kite::addons::ui::U;
  std::vector<std::string> ids = sitePictures(pearlId, difficulty);
  if (pearlId.empty()) return ids;
  auto hub = OmniData::OMNI;
  const bool hd = hub && hub->isSpriteModeHD();
  const std::string style = hd ? "_hd/" : "_orig/";
  // The chrome: the panels, the wave bar's and the defender panel's (in their wide forms on a
  // wide screen), the wave blocks and their sigils in both styles (the bar picks one by its
  // height), the map's sigils, selection square, crater and dial.
  const std::string chrome = UI_EnemyWaveBar::CHROME;
  const std::string wide = hub && hub->isWideScreen() ? "wide/" : "";
  for (const auto& panel : CHROME_PANELS) addPicture(ids, chrome + wide + panel.second);
  for (const char* file : {"enemy_panel.png", "stats_panel.png"})
    addPicture(ids, chrome + wide + file);
  addPicture(ids, chrome + "next_block.png");
  for (const char* blockStyle : {"_orig/", "_hd/"}) {
    for (const char* file : {"enemy_block.png", "enemy_block_over.png", "enemy_block_gold.png",
                             "enemy_block_gold_over.png"})
      addPicture(ids, std::string("assets/gfx/") + blockStyle + "ui/chrome/" + file);
    addPicture(ids, std::string("assets/gfx/") + blockStyle + "ui/doodads/sigils.png");
  }
  addPicture(ids, U::gfx("_hd/tiles/sigils"));
  // The layout's endless-waves sign on the "more" button.
  addPicture(ids, U::gfx("_hd/ui/doodads/infinity_white"));
  addPicture(ids, "assets/gfx/_orig/ui/battle_selecter.png");
  const bool hdCrater = hd && vellum::Assets::exists(U::gfx("_hd/features/mcguffin_crater"));
  addPicture(ids, U::gfx(std::string(hdCrater ? "_hd/" : "_orig/") + "features/mcguffin_crater"));
  addPicture(ids, VEXILPieDial::IMAGE);
  addPicture(ids, U::gfx("finger", "_hd", "ui"));
  // The plate of an achievement's banner: the first battle of a save unlocks one.
  addPicture(ids, U::gfx(AchievementPopup::PLATE));
  // The defenders' shadow (in HD the original's too, which sizes it) and boost strip.
  addPicture(ids, U::gfx(style + "defenders/shadow"));
  if (hd) addPicture(ids, U::gfx("_orig/defenders/shadow"));
  addPicture(ids, U::gfx("boost_doodad", hd ? "_hd" : "_orig", "ui", "doodads"));
  // The spell icons' frame pictures and the skill orbs of the hero card.
  for (const char* name : {"illegal", "x"})
    addPicture(ids, SpellIcon::imagePath(SpellIcon::stylePrefix(), name));
  addPicture(ids, U::gfx(SpellIcon::stylePrefix() + "spells/cursor"));
  addPicture(ids, U::gfx("_hd/ui/doodads/orbs"));
  // The icons of the target buttons and of the stats the hero card, the defender panel and
  // the enemy panel show.
  for (const auto& [mode, icon] : UI_BattleMenu::TARGET_ICONS)
    addPicture(ids, U::gfx(std::string("_hd/ui/doodads/stat_") + icon));
  for (const auto& [mode, icon] : UI_BattleDefenderMenu::TARGET_ICONS)
    addPicture(ids, U::gfx(std::string("_hd/ui/doodads/stat_") + icon));
  std::vector<std::string> stats{"attack"};
  for (const char* preview : {"character_preview", "defender_preview"}) {
    const auto columns = UI_CharacterPreview::readStatColumns(preview);
    for (const auto* column : {&columns.offense, &columns.defense})
      stats.insert(stats.end(), column->begin(), column->end());
  }
  for (const std::string& stat : stats)
    for (const std::string& id : GameTexts::statIconPictures(stat)) addPicture(ids, id);
  // The party's heroes, in the summoning menu and (the protected one) on the field, each
  // class in the skins its heroes are shown in.
  auto party = hub ? hub->party_data : nullptr;
  if (party) {
    std::vector<std::pair<std::string, std::vector<std::string>>> classes;
    auto addHero = [&](const Ref<Character>& hero) {
      if (!hero) return;
      auto it = std::find_if(classes.begin(), classes.end(),
                             [&](const auto& c) { return c.first == hero->_charClass; });
      if (it == classes.end()) it = classes.insert(classes.end(), {hero->_charClass, {}});
      for (const std::string& skin : heroSkins(*hero, hd)) addPicture(it->second, skin);
    };
    addHero(party->_mcguffin);
    if (party->_list_characters)
      for (const auto& roster : *party->_list_characters)
        if (roster)
          for (const auto& hero : *roster) addHero(hero);
    for (const auto& [cls, skins] : classes) addEntityPictures(ids, "defenders", cls, skins);
    if (party->_mcguffin) {
      addPicture(ids, Factory_Defender::portraitPath(party->_mcguffin, "battle"));
      for (const std::string& id : UI_BattleMcguffinMenu::spellPictures(party->_mcguffin))
        addPicture(ids, id);
    }
  }
  return ids;
}

std::vector<std::string> State_Battle::picturesAhead() const {
  return picturesFor(_pearlId, _difficulty);
}

void State_Battle::init(std::string pearlId, std::string difficulty, bool isBonusBattle) {
  _pearlId = std::move(pearlId);
  _difficulty = std::move(difficulty);
  _isBonusBattle = isBonusBattle;
  State_TutorialHaver::init();
}

// --- set-up ---

void State_Battle::create() {
  auto hub = OmniData::OMNI;
  if (hub && hub->party_data) hub->party_data->allCharactersOnField(false);
  if (hub) hub->cleanFactories();
  _xml_id = LAYOUT_ID;
  actionSet = "MenuControls";
  _partsLater = true;
  _openingFrame = true;
  State_TutorialHaver::create();
  _partsLater = false;
  if (get_destroyed()) return;
  // The screen cannot run without these; one error names the first the layout lacks.
  std::string missing = findMissingAsset();
  if (!missing.empty()) {
    const std::string file = _ui && !_ui->_data.source().empty()
                                 ? _ui->_data.source()
                                 : "assets/xml/" + std::string(LAYOUT_ID) + ".xml";
    Main::handleError(file + ": the battle screen's layout lacks " + missing,
                      "State_Battle.create");
    return;
  }
  postCreate();
}

std::string State_Battle::findMissingAsset() {
  // Every layout has a screen region of the whole window; the battle's own one is its stage.
  bool stage = false;
  if (_ui)
    for (const XmlElement& region : _ui->_data.elements("region"))
      stage = stage || kite::addons::ui::U::xml_name(region) == "screen";
  if (!stage || !_ui->getAsset("screen")) return "the region \"screen\"";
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
  if (!vellum::core::cast<kite::addons::ui::KtUIText>(_enemyWaveBar->getAsset("wave_text")))
    return "the text \"wave_text\" of the group \"wave_bar\"";
  return {};
}

Ref<KtUI> State_Battle::createUI(const XmlElement& data, kite::addons::ui::IEventGetter* receiver,
                                 const Ref<KtUI>& superIndex,
                                 const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                                 const std::string& liquidMode) {
  return make<UI_BattleMenu>(data, receiver, superIndex, tongue, liquidMode);
}

void State_Battle::postCreate() {
  if (auto s = _ui ? _ui->getAsset("screen") : nullptr) {
    const double w = s->get_width();
    KtG::camera->x = Conventions::toInt((KtG::width - w) * 0.5);
    KtG::camera->width = Conventions::toInt(w);
  }
  initBattle();
  // The HUD's widgets stand in no rows (the bar along the top, the panel down the side): each
  // arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  // The HUD's blocks lie far apart across the field: an arrow keeps within its cone, and the
  // bottom row's Left or Down reaches no top bar nor far speed button.
  if (cursor) cursor->reachBeyondTheCone = false;
  // The finger by Next is not drawn over the next wave's block, which Next calls: with no room
  // left of it, it stands over Next's own near part. The blocks are built a frame after the
  // opening and glide up to Next, so the lane's end beside Next counts as drawn too: a finger
  // placed there over an empty lane came to lie over the first block that reached it.
  if (cursor)
    cursor->coversDrawn = [this](double x, double y, double w, double h) -> double {
      // Past the edges of the view the screen's camera draws, the finger is not drawn at all
      // (the screen is narrower than a wide window): its place there is no place.
      if (const auto& camera = KtG::camera; camera && (x < 0 || x + w > camera->width))
        return w * h;
      const Ref<UI_EnemyWaveBar>& bar = _enemyWaveBar;
      if (!bar || !bar->visible) return 0;
      auto meets = [&](double bx, double by, double bw, double bh) {
        return bw > 0 && bh > 0 && bx < x + w && x < bx + bw && by < y + h && y < by + bh;
      };
      if (const auto& back = bar->bar; back && back->visible && bar->btn_next) {
        auto& next = *bar->btn_next;
        if (bar->isVertical ? meets(back->x, next.y + next.get_height(), back->get_width(), h)
                            : meets(next.x + next.get_width(), back->y, w, back->get_height()))
          return w * h;
      }
      if (const auto& blocks = bar->list_blocks)
        for (const auto& block : *blocks)
          if (block && block->visible &&
              meets(block->x, block->y, block->get_width(), block->get_height()))
            return w * h;
      return 0;
    };
  loadStuff();
  if (get_destroyed() || !_battlefield) return;
  const double w = _battlefield->get_widthInPixels(), h = _battlefield->get_heightInPixels();
  rootTutorialPoint =
      kite::math::KtPoint::get(_battlefield->get_x() + w * 0.5, _battlefield->get_y() + h * 0.5 + h * 0.25);
  _battlefield->onSelectCharacter(nullptr);
  buildModel();
}

void State_Battle::initBattle() {
  initUI();
  auto hub = OmniData::OMNI;
  _mcguffin = hub && hub->party_data ? hub->party_data->_mcguffin : nullptr;
  maxPSI = psi = heroPsi(_mcguffin);
  fixKeys();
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
  // The opening's cover hides the menu's side of the screen in its first frames.
  _charMenuPending = _battleCharMenu && _partsLater;
  if (!_charMenuPending) setUpCharMenu();
  if (_battleEnemyMenu) {
    if (!_battleEnemyMenu->buildLater) _battleEnemyMenu->init();
    showBattleEnemyMenu(false);
  }
  if (_mcguffinMenu) _mcguffinMenu->init();
  if (_enemyWaveBar) {
    _enemyWaveBar->difficulty = _difficulty;
    // Its blocks' template is needed no sooner than its blocks.
    _enemyWaveBar->templateLater = _partsLater;
    _enemyWaveBar->init();
    _enemyWaveBar->templateLater = false;
  }
  if (_mcguffinMenu && _mcguffinMenu->psiBar) {
    const auto r = _mcguffinMenu->psiBar->getRect();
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

void State_Battle::setUpCharMenu() {
  _charMenuPending = false;
  if (!_battleCharMenu) return;
  _battleCharMenu->build();
  _battleCharMenu->init();
  // The menu opens on its first class: with none shown it is a blank panel beside the map
  // until the player finds the tabs.
  if (_battleCharMenu->_initialized && !_battleCharMenu->_classArray.empty())
    _battleCharMenu->onSelectClass(std::nullopt, 0, true);
}

const Ref<UI_BattleCharacterMenu>& State_Battle::charMenu() {
  if (!_charMenuPending) return _battleCharMenu;
  // The cursor lists the menu's widgets among the layout's, as the layout's load lists them.
  relistCursor(vellum::core::Callable<void()>([this] { setUpCharMenu(); }));
  return _battleCharMenu;
}

void State_Battle::loadStuff() {
  loadBattleField(_pearlId, _difficulty);
  if (get_destroyed()) return;
  loadTutorials();
}

void State_Battle::loadBattleField(const std::string& pearlId, const std::string& difficulty) {
  _layout = nullptr;
  makeBattleField();
  auto t = asset<KtUITileTest>(_layout, "battlefield");
  if (!t) return;
  auto hub = OmniData::OMNI;
  const int32_t q = SquareScale::processSquareSize(t->tileHeight);
  DefaultMapInfo geometry;
  geometry.widthInSquares = t->get_widthInTiles();
  geometry.heightInSquares = t->get_heightInTiles();
  geometry.squareWidth = q;
  geometry.squareHeight = q;
  geometry.tilesPerSquare = hub && hub->index ? hub->index->tiles_per_square : 1;
  geometry.tilesetStyle = hub && hub->index ? hub->index->tileset_style : std::string();
  // The battle's squares are the layout's whole tiles, one a square, whatever the window: the
  // pixels a window's rounding leaves (a tile of 38.4 offered, squares of 38) pad no square
  // (the battle would go otherwise); a ring of drawn squares covers them.
  kite::KtObject view;
  view.width = double(t->get_widthInTiles()) * q;
  view.height = double(t->get_heightInTiles()) * q;
  const double areaW = std::max(t->areaWidth, t->get_width());
  const double areaH = std::max(t->areaHeight, t->get_height());
  _battlefield->ringSquares =
      areaW > view.width + 0.5 || areaH > view.height + 0.5
          ? std::max(1, Conventions::toInt(
                            std::ceil(std::max(areaW - view.width, areaH - view.height) / q)))
          : 0;
  _battlefield->init(pearlId, difficulty, geometry, view);
  const bool wide = hub && hub->isWideScreen();
  for (const auto& [name, file] : CHROME_PANELS) {
    auto a = _layout->getAsset(name);
    if (!a) continue;
    const std::string path = std::string(UI_EnemyWaveBar::CHROME) + (wide ? "wide/" : "") + file;
    auto panel = make<KtUISprite>(0.0, 0.0);
    // In whole pixels over every pixel the region touches: in a scaled layout a region's place
    // is fractional while its size is whole, and the bottom panel must still reach the
    // window's last row.
    const double left = std::floor(a->x), top = std::floor(a->y);
    ChromePanel c{panel, path, left, top, std::ceil(a->x + a->get_width()) - left,
                  std::ceil(a->y + a->get_height()) - top,
                  {a->x, a->y, a->get_width(), a->get_height()}};
    _layout->replaceAsset(name, panel, false, false);
    if (_openingFrame && std::string_view(name) == "selected_panel") {
      panel->set_visible(false);
      _sidePanel = std::move(c);
    } else {
      skinChromePanel(c);
    }
  }
  centerBattlefield();
  battleFieldBounds = {_battlefield->get_x(), _battlefield->get_y(),
                       static_cast<double>(_battlefield->get_widthInPixels()),
                       static_cast<double>(_battlefield->get_heightInPixels())};
}

void State_Battle::skinSidePanel() {
  if (!_sidePanel) return;
  const ChromePanel c = std::move(*_sidePanel);
  _sidePanel.reset();
  skinChromePanel(c);
}

void State_Battle::skinChromePanel(const ChromePanel& c) {
  if (auto key = kite::addons::ui::U::loadScaledImage(c.path, c.width, c.height))
    c.panel->loadGraphic(kite::system::KtGraphicAsset(*key));
  // Centred on its region when whole, else over every pixel the region touches.
  const bool whole = c.width == c.region.width && c.height == c.region.height;
  c.panel->set_x(whole ? c.region.x + (c.region.width - c.panel->get_width()) * 0.5 : c.left);
  c.panel->set_y(whole ? c.region.y + (c.region.height - c.panel->get_height()) * 0.5 : c.top);
  c.panel->set_visible(true);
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
  // The pad's cursor and the scroll keys place the pointer as the finger's keys do, on the
  // square where the battle's camera shows it.
  _battlefield->placePointer = [](double x, double y) {
    if (virtualMouse) virtualMouse->setWorldPosition(x, y);
  };
  add(_battlefield);
  if (auto placeholder = _layout ? _layout->getAsset("battlefield") : nullptr)
    placeholder->set_visible(false);
  if (_ui) {
    Ref<KtUI> ui = _ui;
    remove(ui, true);
    add(ui);
  }
  _target_effect_group = make<kite::group::KtTypedGroup<kite::KtBasic>>();
  add(_target_effect_group);
  // The finger was added with the layout: it goes back over the field and the HUD, or a pad
  // player would not see what A presses.
  if (cursor) {
    Ref<kite::KtBasic> hand = cursor;
    remove(hand, true);
    add(hand);
  }
}

void State_Battle::centerBattlefield() {
  auto b = _layout ? _layout->getAsset("battlefield") : nullptr;
  if (!b || !_battlefield) return;
  _battlefield->set_x(b->x + (b->get_width() - _battlefield->get_widthInPixels()) * 0.5);
  _battlefield->set_y(b->y + (b->get_height() - _battlefield->get_heightInPixels()) * 0.5);
  _battlefield->shownBounds = vellum::geom::Rectangle(b->x, b->y, b->get_width(), b->get_height());
}

void State_Battle::loadTutorials() {
  XmlElement root = kite::addons::ui::U::xml(_pearlId, "xml", true, "assets/maps/");
  setTutList(root ? TutorialBucket::listFromXML({root}, false) : TutorialBucket::Buckets());
}

void State_Battle::buildModel() {
  setupMcguffinItems(true);
  _model = makeModel();
  // The model's set-up asks the same of the party; asked again here for the screen's own use.
  _mcguffin = _model->getTheMcguffin(_battlefield->info);
  if (_mcguffinMenu) _mcguffinMenu->initPortrait(_mcguffin);
  maxPSI = psi = heroPsi(_mcguffin);
  _model->signalUI->add(BattleModel::UISignal::Listener::bind(this, &State_Battle::onSignalUI));
  _model->signalBattle->add(
      BattleModel::BattleSignal::Listener::bind(this, &State_Battle::onSignalBattle));
  _model->signalTutorial->add(
      BattleModel::TutorialSignal::Listener::bind(this, &State_Battle::onSignalTutorial));
  if (_enemyWaveBar) {
    // The opening's cover hides the track in its first frame: the blocks wait for the next.
    _enemyWaveBar->blocksLater = _openingFrame;
    _enemyWaveBar->initBlocks(_model->_inactive_waves);
    _enemyWaveBar->blocksLater = false;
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

Ref<kite::math::KtPoint> State_Battle::getHintLoc(double x, double y) {
  const double s = _battlefield ? _battlefield->squareScale : 1;
  const double fx = _battlefield ? _battlefield->get_x() : 0;
  const double fy = _battlefield ? _battlefield->get_y() : 0;
  return kite::math::KtPoint::get(x * s + fx, y * s + fy);
}

void State_Battle::initMusic() {
  std::string id = _model ? _model->music : std::string();
  if (id.empty()) id = "battle";
  if (SoundManager::GAME) {
    SoundManager::GAME->prepareMusic(id, true);
    SoundManager::GAME->playMusic();
  }
  if (OmniData::OMNI) OmniData::OMNI->suppress_music_change = false;
}

void State_Battle::startWaves() {
  if (_model) _model->startWaves();
  if (_enemyWaveBar) _enemyWaveBar->startWaves();
  if (_model) _model->markStart();
  auto layout = OmniData::OMNI ? OmniData::OMNI->battleLayout : nullptr;
  if (layout && _battlefield) {
    layout->originX = _battlefield->squareOriginX;
    layout->originY = _battlefield->squareOriginY;
  }
  showPromptBattleLayout = layout && !layout->isEmpty();
}

void State_Battle::finishTransIn() {
  State_TutorialHaver::finishTransIn();
  _tweens = KtG::plugins ? KtG::plugins->get<kite::tweens::KtTweenManager>() : nullptr;
  if (_tweens) _tweens->active = false;
}

void State_Battle::giveBackTweens() {
  if (!_tweens) return;
  _tweens->active = true;
  _tweens = nullptr;
}

void State_Battle::transitionToState(const Ref<kite::KtState>& next) {
  giveBackTweens();
  State_TutorialHaver::transitionToState(next);
}

// --- frame ---

void State_Battle::tryUpdate(double elapsed) {
  // The opening's own frame runs this too, right after the creation. The hidden parts are
  // built one a frame after it.
  if (_openingFrame) {
    _openingFrame = false;
  } else if (_charMenuPending) {
    // Under the opening's cover: the summoning menu and the wave blocks first, then the
    // hidden parts.
    charMenu();
  } else if (_sidePanel ||
             (_enemyWaveBar && (_enemyWaveBar->blocksPending() || _enemyWaveBar->templatePending()))) {
    // The wave track, its blocks' template and the side panel: the cover still lies over
    // the panel's side for some frames.
    if (_enemyWaveBar) {
      _enemyWaveBar->buildBlocks();
      _enemyWaveBar->buildTemplate();
    }
    skinSidePanel();
  } else if (_battleDefMenu && !_battleDefMenu->built()) {
    // The panel in two frames, its load and then its second pass.
    _battleDefMenu->buildStep();
    if (_battleDefMenu->built()) relistCursor();
  } else if (_battleCharMenu && _battleCharMenu->previewPending())
    _battleCharMenu->characterPreview();
  else if (_battleEnemyMenu && !_battleEnemyMenu->built())
    _battleEnemyMenu->build();
  State_TutorialHaver::tryUpdate(elapsed);
}

void State_Battle::update(double t) {
  boostedThisFrame = false;
  _mouseOverSpellThisFrame = false;
  if (_fingerToDefMenu) {
    _fingerToDefMenu = false;
    if (_selectedDefender && module && _battleDefMenu) module->landFingerIn(*_battleDefMenu);
  }
  fingerAsideWhileAiming();
  padHotKeys();
  if (get_destroyed()) return;
  vexilUpdate(t);
  if (get_destroyed()) return;
  const double b = GameClock::elapsed;
  if (tooltips) tooltips->update(t);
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
    member->update(member == _ui ? t : b);
    if (get_destroyed()) return;
  }
}

void State_Battle::battleUpdate() {
  const double b = GameClock::elapsed;
  // The virtual mouse has had its step with the real time in vexilUpdate; a second step with
  // no direction would reset its speed every frame, so it would never accelerate here.
  if (_tweens) _tweens->update(b);
  if (!battleOver && _model) _model->update(b);
  inputJunk();
}

void State_Battle::draw() {
  if (_model) _model->present();
  State_TutorialHaver::draw();
  if (_model && _debugLayer && _debugLayer->visible) _model->draw();
}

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
  State_TutorialHaver::closeSubState();
  if (_battlefield) _battlefield->refreshCursor(psi);
  if (charMenu()) charMenu()->refreshInput();
  fixKeys();
  refreshTimeIndex();
  std::erase_if(_queueTimers, [](const auto& timer) { return !timer || timer->finished; });
  auto timer = make<kite::util::KtTimer>();
  _queueTimers.push_back(timer);
  timer->start(0.5, kite::util::KtTimer::Callback([weak = weak_from_this()](const auto&) {
    auto owner = vellum::core::cast<State_Battle>(Ref<vellum::core::Object>(weak.lock()));
    if (!owner || owner->get_destroyed() || owner->pendingSubStates.empty()) return;
    auto next = owner->pendingSubStates.front();
    owner->pendingSubStates.erase(owner->pendingSubStates.begin());
    owner->openSubState(next);
  }));
}

void State_Battle::resetSubState() {
  State_TutorialHaver::resetSubState();
  // A dialog the reset opened has just taken the keys for itself (its Back, its Enter): the
  // battle's mode and finger come back only when none stands over it. Its speed too: a dialog
  // runs at the real time it set, so the pause menu over a battle stopped at "||" still takes
  // its buttons; closing it brings the battle's speed back.
  if (!subState) {
    fixKeys();
    refreshTimeIndex();
  }
}

void State_Battle::fixKeys() {
  if (cursor) cursor->keysClick = std::make_shared<kite::addons::ui::KtUICursor::Bindings>();
  // The keys themselves reach onHotKey through the module, which gives them to the screen.
  if (module) module->registerHotKeys();
  auto hub = OmniData::OMNI;
  if (hub && hub->the_hotkeys) hub->the_hotkeys->setMode(HotKeys::MODE_BATTLE);
}

void State_Battle::destroy() {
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
  if (OmniData::OMNI) OmniData::OMNI->cleanFactories();
  auto pending = std::move(pendingSubStates);
  pendingSubStates.clear();
  for (const auto& s : pending)
    if (s) s->destroy();
}

// --- events and requests ---


Dynamic State_Battle::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                                 const Params& params) {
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
    if (what == "boost_bar") {
      auto element = vellum::core::unbox<XmlElement>(data);
      auto bar = make<KtUIBoostBar>(element ? *element : XmlElement(), this, _ui);
      return Dynamic(Ref<vellum::core::Object>(bar));
    }
    if (what == "battle_character_menu") return requestBattleCharMenu(sender);
    if (what == "battle_defender_menu") return requestBattleDefMenu(sender);
    if (what == "battle_enemy_menu") return requestBattleEnemyMenu(*this, sender);
    if (what == "effect") return requestEffect(data, params);
    // The other unit menus come with their own classes.
    return {};
  }
  if (name.rfind(UI_GET_GROUP, 0) == 0) {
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
  return onField == 0 && psi == maxPSI;
}

// --- speed and pause ---

double State_Battle::timeIndexToMultiplier(int32_t index) {
  return index >= 0 && index < TIME_STEP_COUNT ? TIME_STEPS[index] : 0;
}

int32_t State_Battle::getTimeIndexFromMult(double multiplier) {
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
  return std::dynamic_pointer_cast<kite::addons::ui::IKtUIButton>(
      static_cast<std::shared_ptr<kite::KtSprite>>(widget));
}

Ref<kite::addons::ui::IKtUIButton> State_Battle::getTimeButtonFromMultiplier(double multiplier) {
  return getTimeButtonFromIndex(multiplierToTimeIndex(multiplier));
}

void State_Battle::changeTimeIndex(int32_t index) {
  if (index < 0 || index >= TIME_STEP_COUNT) return;
  double mult = timeIndexToMultiplier(index);
  if (index == 0) _oldTime = GameClock::timeMult != 0 ? GameClock::timeMult : 1;
  GameClock::timeMult = mult;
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
  changeTimeIndex(getTimeIndexFromMult(GameClock::timeMult) + direction);
}

void State_Battle::togglePause() {
  const double old = GameClock::timeMult;
  if (old != 0) {
    changeTimeMult(0);
  } else {
    if (_oldTime == 0) _oldTime = 1;
    changeTimeMult(_oldTime);
  }
  _oldTime = old;
}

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
  psi = std::isnan(value) ? 0 : std::clamp(value, 0.0, std::max(0.0, maxPSI));
  if (_mcguffinMenu) _mcguffinMenu->refreshPsiBar(psi);
  if (_selectedDefender && defMenu())
    defMenu()->refreshPSI(_selectedDefender, get_isExaltedBattle(), psi);
  if (_battlefield) _battlefield->refreshPSI(psi);
}

void State_Battle::refreshTechniqueBars(const std::vector<double>& bars, int32_t count) {
  if (defMenu()) defMenu()->refreshTechniqueBars(bars, count);
}

void State_Battle::setTechniqueBars(const std::vector<std::string>& bars,
                                    const Ref<Character>& hero, int32_t count) {
  if (defMenu()) defMenu()->setTechniqueBars(bars, hero, count);
}



void State_Battle::onSignalTutorial(const std::string& message,
                                    const std::vector<std::string>& params) {
  tutTrigger(message, params);
}

Ref<kite::math::KtPoint> State_Battle::getPopupOffset() {
  const auto& b = battleFieldBounds;
  return kite::math::KtPoint::get(-0.5 * (KtG::width - (b.x + b.width) - b.x),
                                  -0.5 * (KtG::height - (b.y + b.height) - b.y));
}

// --- events; the purse, placement, recall, boost, targets, formation, rules, hot keys ---

namespace {
bool affirmative(const Dynamic& answer, bool formation = false) {
  if (!answer.isString()) return false;
  const std::string& a = answer.asString();
  return a == "ok" || a == "okay" || a == "yes" || (formation && a == "affirm");
}

// Text to integer as the HUD's names and parameters carry them: no integer gives 0.
int32_t intOf(const std::string& text) {
  int32_t v = 0;
  return Conventions::readInt(text, v) ? v : 0;
}

std::string textOf(const Dynamic& d) {
  if (d.isNull()) return {};
  return d.isString() ? d.asString() : d.as<std::string>();
}

Dynamic param(const State_Battle::Params& params, size_t i) {
  return params && i < params->size() ? (*params)[i] : Dynamic();
}

template <typename T>
Ref<T> objectOf(const Dynamic& d) {
  if (d.kind() != Dynamic::Kind::Object) return nullptr;
  return vellum::core::cast<T>(Ref<vellum::core::Object>(d.asObject()));
}

Ref<kite::math::KtPoint> pointOf(const Dynamic& d) { return objectOf<kite::math::KtPoint>(d); }

// The rest of the name after the first occurrence of the prefix, as an index.
int32_t indexAfter(const std::string& name, const std::string& prefix) {
  const auto at = name.find(prefix);
  return at == std::string::npos ? 0 : intOf(name.substr(at + prefix.size()));
}

std::string nameOf(const State_Battle::Sender& widget) {
  if (!widget) return {};
  auto n = widget->get_name();
  return n ? *n : std::string();
}

bool hasName(const State_Battle::Sender& widget) { return widget && widget->get_name().has_value(); }

Ref<LevelUpTable> levelUpTable() {
  return OmniData::OMNI ? OmniData::OMNI->level_up_table : nullptr;
}

Ref<BattleLayout> savedFormation() {
  return OmniData::OMNI ? OmniData::OMNI->battleLayout : nullptr;
}

// The tile centre of a creature on the map, in pixels.
Ref<kite::math::KtPoint> centreOf(BattleField& field, VEXILEntitySprite& sprite) {
  return field.getMapLocInPixels(sprite.get_locX() + 0.5, sprite.get_locY() + 0.5);
}
}  // namespace

void State_Battle::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                            const Params& params) {
  GameInput::checkClickSound(name, params.get());
  const Sender& widget = sender;
  if (name == "quit") {
    if (affirmative(data)) quitBattle();
  } else if (name == "restart") {
    if (affirmative(data)) restartBattle();
  } else if (name == "confirm_formation") {
    if (affirmative(data, true))
      loadBattleLayout();
    else if (auto layout = savedFormation())
      layout->clear();
  } else if (name == "confirm_cash_out") {
    auto hero = affirmative(data) && _model ? _model->get__mcguffin() : nullptr;
    if (hero) {
      cashedOut = true;
      hero->takeDamage(hero->get_maxHealth() * 2, nullptr, true, false, true, true, -1, false,
                       false, false, nullptr);
    }
  } else if (name == "tut_trigger") {
    // In the model's kept lists: a weak defender sends one at every blow.
    const size_t n = params ? params->size() : 0;
    const auto fill = [&](std::vector<std::string>& values) {
      for (size_t i = 0; i < n; ++i) values[i] = textOf((*params)[i]);
    };
    const auto send = [&](const std::vector<std::string>& values) {
      tutTrigger(textOf(data), values);
    };
    if (const Ref<BattleModel> model = _model) {
      model->withTutorialTexts(n, fill, send);
    } else {
      std::vector<std::string> values(n);
      fill(values);
      send(values);
    }
  } else if (name == "defeat" || name == "victory") {
    endBattle(true);
  } else if (name == "select_enemy") {
    onSelectEnemy(objectOf<EnemySprite>(data));
  } else if (name == "select_defender") {
    if (data.isNull()) {
      onSelectDefender(nullptr);
    } else if (auto d = objectOf<DefenderSprite>(data)) {
      onSelectDefender(d);
    } else if (auto hero = objectOf<Character>(data)) {
      if (_battlefield)
        if (auto d = _battlefield->getDefender(hero)) _battlefield->onSelectDefender(d);
    }
  } else if (name == "select_character") {
    onSelectCharacter(objectOf<Character>(data));
  } else if (name == "character_cooldown") {
    if (!data.isNull()) refreshMenuFor(nullptr, objectOf<Character>(data));
  } else if (name == "make_psi") {
    const Dynamic amount = param(params, 0);
    makePSIBall(amount.isNull() ? 0 : amount.as<double>(), _psi_point, pointOf(param(params, 1)));
  } else if (name == "target_effect_arrive") {
    if (auto effect = objectOf<TargetEffect>(data)) {
      receiveTargetEffectContent(effect->content, effect->amount);
      effect->stopKill();
    }
  } else if (name == "place_spell") {
    tryPlaceSpell(objectOf<Spell>(data));
  } else if (name == "place_defender") {
    const Dynamic x = param(params, 0), y = param(params, 1);
    tryPlaceDefender(objectOf<Character>(data), x.isNull() ? 0 : Conventions::toInt(x.as<double>()),
                     y.isNull() ? 0 : Conventions::toInt(y.as<double>()));
  } else if (name == "spell_ready") {
    if (_battlefield)
      _battlefield->updateSpellReady(textOf(param(params, 0)), !data.isNull() && data.as<bool>());
  } else if (name == "toggle_tech") {
    if (_selectedDefender) {
      // The boost bars send their level.
      _selectedDefender->toggleTechBar(data.isNull() ? 0 : Conventions::toInt(data.as<double>()));
      if (_model && _model->canSaveLayout())
        if (auto layout = savedFormation()) layout->add(_selectedDefender);
    }
  } else if (name == "tab_menu_click") {
    if (hasName(widget)) onTabMenuClick(nameOf(widget), data, params);
  } else if (name == "over_button" || name == "out_button") {
    if (hasName(widget)) onButtonHover(name == "over_button", widget, data, params);
  } else if (name == "click_button") {
    if (hasName(widget)) onButtonClick(widget, params);
  } else if (name == "force_click_spell") {
    enablePlaceSpellMode(intOf(textOf(param(params, 0))));
  } else if (name == "finish_load") {
    if (sender && _ui && sender.get() == static_cast<kite::addons::ui::IKtUIWidget*>(_ui.get()))
      initMenus();
  } else if (name == "nuke") {
    if (_enemyWaveBar) _enemyWaveBar->startFade(std::min(GameClock::timeMult * 0.5, 0.01));
  }
}

void State_Battle::onButtonClick(const Sender& widget, const Params& params) {
  const std::string n = nameOf(widget);
  auto has = [&](const char* part) { return n.find(part) != std::string::npos; };
  if (has("time")) {
    changeTimeIndex(indexAfter(n, "time_"));
  } else if (has("char_")) {
    if (charMenu()) charMenu()->onSelectCharacter(indexAfter(n, "char_"));
  } else if (has("target_")) {
    auto button = std::dynamic_pointer_cast<kite::addons::ui::IKtUIButton>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(widget));
    changeTarget(n.substr(n.find("target_") + 7), button && button->get_toggled());
  } else if (has("boost")) {
    tryBoost(_selectedDefender);
  } else if (has("recall")) {
    sellDefender(_selectedDefender);
  } else if (has("def_x")) {
    if (_battlefield) _battlefield->onSelectDefender(nullptr);
  } else if (has("enemy_x")) {
    if (_battlefield) _battlefield->onSelectEnemy(nullptr);
  } else if (has("spell")) {
    if (_battlefield) _battlefield->mouseIsOverSpellButton = true;
    enablePlaceSpellMode(intOf(textOf(param(params, 0))));
  } else if (has("wave_next")) {
    if (_model) _model->forceNextWave = true;
    if (_enemyWaveBar) _enemyWaveBar->showSendNext(false);
  } else if (has("cash_out")) {
    // Centred on the window as the pause menu's questions are, not on the battlefield.
    auto question = make<Popup_Confirmation>(
        "$UI_BATTLE_CASH_OUT?", "$UI_BATTLE_CASH_OUT_TEXT", std::string("confirm_cash_out"),
        Popup_Confirmation::Button{"$MISC_OK", "ok"},
        Popup_Confirmation::Button{"$MISC_CANCEL", "cancel"}, std::nullopt, 0.5);
    // Its OK ends the battle where it stands.
    question->keepsOnCancel();
    openSubState(question);
  } else if (has("options")) {
    openOptions();
  }
}

void State_Battle::onTabMenuClick(const std::string& menu, const Dynamic& data,
                                  const Params& params) {
  if (menu == "char_tab_menu") {
    const std::string cls = textOf(param(params, 0));
    if (charMenu()) charMenu()->onSelectClass(cls, std::nullopt);
    tutTrigger("select_class", {cls});
  } else if (menu == "stats_menu" && defMenu()) {
    const std::string page = textOf(data);
    if (page == "tab_1")
      defMenu()->showStats(_selectedDefender);
    else if (page == "tab_2")
      defMenu()->showTraits(_selectedDefender);
  }
}

void State_Battle::onButtonHover(bool over, const Sender& widget, const Dynamic& data,
                                 const Params& params) {
  const std::string n = nameOf(widget);
  if (n == "wave_next") onWaveNextHover(_enemyWaveBar, over);
  if (n.find("char_") != std::string::npos && charMenu()) {
    const int32_t i = indexAfter(n, "char_");
    if (over)
      charMenu()->onPreviewCharacter(i);
    else
      charMenu()->onOutPreviewCharacter(i);
  }
  if (n.find("spell_") != std::string::npos) {
    if (over) {
      _mouseOverSpellThisFrame = true;
      if (_battlefield) _battlefield->mouseIsOverSpellButton = true;
      showSpellPreview(indexAfter(n, "spell_"));
    } else if (!_mouseOverSpellThisFrame) {
      if (_battlefield) _battlefield->mouseIsOverSpellButton = false;
      if (_mcguffinMenu) _mcguffinMenu->showSpellPanel(nullptr, "");
    }
  }
  if (n == "boost") {
    if (defMenu()) defMenu()->getEvent(over ? "over_button" : "out_button", widget, data, params);
    if (_battlefield && _selectedDefender)
      _battlefield->showRangePreviewBoost(
          _selectedDefender, over ? std::optional<int32_t>(_selectedDefender->boost) : std::nullopt);
  }
}

void State_Battle::showSpellPreview(int32_t index) {
  if (!_mcguffinMenu) return;
  auto spell = _mcguffinMenu->getSpell(index);
  if (!spell || !_mcguffin) return;
  const int32_t level = _mcguffin->getSkillLevel("attack", spell->str_id);
  auto skill = _mcguffin->class_ptr ? _mcguffin->class_ptr->getSkill(spell->str_id) : nullptr;
  auto caster = _battlefield ? _battlefield->getDefender(_mcguffin) : nullptr;
  auto built = getSpell(index, true, caster, level);
  const std::string text =
      skill && skill->locFlag ? UU::sysTxt(*skill->locFlag, "u", true) : std::string();
  _mcguffinMenu->showSpellPanel(built, text);
}

void State_Battle::openOptions() {
  Main::openStateOptions(enums::GameState::Battle, getPopupOffset());
}

void State_Battle::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  State_TutorialHaver::onHotKey(name, value, kind);
  if (kind != 2) return;
  static constexpr const char* MODES[] = {"first", "last", "strong", "weak", "fast"};
  static constexpr const char* OPTIONS[] = {"cheap", "effect", "chance", "bulldog"};
  if (name == "back") {
    onBack();
  } else if (name == "class") {
    if (_selectedDefender || _selectedEnemy) onBack();
    if (charMenu()) charMenu()->onSelectClass(std::nullopt, value, true);
  } else if (name == "character") {
    if (_selectedDefender) onBack();
    if (charMenu()) charMenu()->onSelectCharacter(value);
  } else if (name == "time") {
    if (value == -1 || value == 1)
      deltaTime(value);
    else if (value == 0)
      togglePause();
  } else if (name == "target") {
    if (value >= 0 && value < 5) changeTarget(MODES[value], true);
  } else if (name == "target_option") {
    if (value >= 0 && value < 4)
      changeTarget(OPTIONS[value], !isTarget(OPTIONS[value]));
    else if (value == 4)
      changeTarget("save", true);
    else if (value == 5)
      changeTarget("boss", true);
  } else if (name == "spell") {
    if (!checkRule(enums::SpecialRuleType::MUTE) && _mcguffinMenu)
      _mcguffinMenu->forceClickSpell(value);
  } else if (name == "boost") {
    _act_boost(_selectedDefender);
  } else if (name == "recall") {
    _act_recall(_selectedDefender);
  } else if (name == "cycle") {
    _act_cycle_defender(value);
  } else if (name == "scroll_h") {
    _act_key_scroll(value, 0);
  } else if (name == "scroll_v") {
    _act_key_scroll(0, value);
  }
  // Any other verb gives the chosen spell up; aiming it (the pointer's keys, the scroll keys)
  // and casting it (Return: "click" and "accept") keep it.
  static constexpr const char* KEEP_SPELL[] = {"spell",   "time",   "click",    "accept",
                                               "arrow_h", "arrow_v", "scroll_h", "scroll_v"};
  if (_battlefield && std::none_of(std::begin(KEEP_SPELL), std::end(KEEP_SPELL),
                                   [&](const char* verb) { return name == verb; }))
    _battlefield->onSelectSpell(nullptr, psi);
}

void State_Battle::onActionDigital(DigitalAction& action) {
  if (aimsByPad()) {
    int32_t dx = 0, dy = 0;
    if (action.name == "menu_left") dx = -1;
    else if (action.name == "menu_right") dx = 1;
    else if (action.name == "menu_up") dy = -1;
    else if (action.name == "menu_down") dy = 1;
    if (dx != 0 || dy != 0) {
      // The aim's first step from the HUD button that chose the hero or the spell (one over
      // the field's edge, at some sizes, too) enters the field at its first square; a pointer
      // moved since walks on from its square.
      const auto& mouse = KtG::mouse;
      const bool fromButton = !_padAimed && _padAimFrom && mouse &&
                              mouse->x == _padAimFrom->first && mouse->y == _padAimFrom->second;
      _battlefield->stepPointer(dx, dy, fromButton);
      _padAimed = true;
      return;
    }
  }
  // The menu button (the pad's Start, the keyboard's "menu" key) opens the pause menu at once,
  // whatever is chosen; the cancel steps back out of a choice first.
  if (action.name == "menu_menu" && !subState) {
    openOptions();
    return;
  }
  State_TutorialHaver::onActionDigital(action);
}

bool State_Battle::aimsByPad() {
  return _battlefield && (_battlefield->_selectedChar || _battlefield->hasSelectedSpell());
}

void State_Battle::fingerAsideWhileAiming() {
  if (!aimsByPad()) {
    _padAimed = false;
    _padAimFrom.reset();
  } else if (!_padAimFrom && KtG::mouse) {
    _padAimFrom = std::pair{KtG::mouse->x, KtG::mouse->y};
  }
  if (!cursor) return;
  if (!usingGamepad) {
    handAsideForTheKeys();
    return;
  }
  const bool aiming = aimsByPad() && !subState;
  if (aiming && (_fingerAside || cursor->visible)) {
    _fingerAside = true;
    // Each frame: placing the pointer takes the finger along and wakes it, and its own update
    // would walk it with the same directions.
    if (cursor->visible) cursor->set_visible(false);
    cursor->active = false;
  } else if (!aiming && _fingerAside) {
    _fingerAside = false;
    cursor->active = true;
    cursor->set_visible(true);
    // Back by the widget it stood on (the hero's button, the spell's).
    cursor->set_location(cursor->location);
  }
}

void State_Battle::handAsideForTheKeys() {
  const bool aiming = aimsByPad() && !subState;
  if (aiming == _keysAiming) return;
  _keysAiming = aiming;
  if (!aiming || !cursor->visible) return;
  // Held while the hand shows (chosen by its key or by Return on its button): Return places
  // the hero, or casts the spell, where the ghost stands, not on the HUD widget the hand is
  // on. The pointer stood where the hand last pressed, no aim of the player's: the aim enters
  // the field as the pad's does, beside the track, and the pointer keys walk it from there.
  cursor->set_visible(false);
  if (_battlefield) _battlefield->stepPointer(0, 0, true);
}

void State_Battle::padHotKeys() {
  if (!usingGamepad || subState) return;
  const Ref<OmniData>& hub = OmniData::OMNI;
  const Ref<HotKeys> keys = hub ? hub->the_hotkeys : nullptr;
  if (!keys || keys->type != HotKeyType::Gamepad || !keys->list) return;
  const Ref<kite::input::gamepad::KtGamepad> pad = GameInput::getGamepad();
  if (!pad) return;
  // The verbs the Controls page binds on the pad that neither the finger (its directions and
  // accept) nor the menu set (back, menu) reads.
  static constexpr const char* POLLED[] = {"cycle", "boost", "recall"};
  for (const Ref<HotKey>& key : std::vector<Ref<HotKey>>(*keys->list)) {
    if (!key || std::none_of(std::begin(POLLED), std::end(POLLED),
                             [&](const char* verb) { return key->verb == verb; }))
      continue;
    const int32_t id = kite::input::gamepad::KtGamepadInputID::fromString(key->key);
    if (pad->checkStatus(id, kite::input::KtInputState::JUST_PRESSED))
      onHotKey(key->verb, key->value, 2);
  }
}

void State_Battle::onPadSelect() {
  if (aimsByPad()) {
    // The square the directions chose is where the pointer stands.
    padTap();
    return;
  }
  State_TutorialHaver::onPadSelect();
}

bool State_Battle::pointerAims() {
  const auto& mouse = KtG::mouse;
  if (!mouse || !_battlefield) return false;
  const auto& b = battleFieldBounds;
  return mouse->x >= b.x && mouse->x < b.x + b.width && mouse->y >= b.y && mouse->y < b.y + b.height;
}

std::optional<std::pair<double, double>> State_Battle::bannerCorner() {
  // The defender's panel stands where the others do, built or not.
  if (!_battleDefMenu) return std::nullopt;
  return std::pair{_battleDefMenu->x, _battleDefMenu->y};
}

void State_Battle::onBack() {
  if (_selectedDefender) {
    if (_battlefield) _battlefield->onSelectDefender(nullptr);
  } else if (_selectedEnemy) {
    if (_battlefield) _battlefield->onSelectEnemy(nullptr);
  } else if (_battlefield && _battlefield->hasSelectedSpell()) {
    _battlefield->onSelectSpell(nullptr, 0);
  } else if (!charMenu() || !charMenu()->onBack()) {
    openOptions();
  }
}

// The purse.

void State_Battle::setMaxPSI(double value, bool fill) {
  maxPSI = value;
  if (fill) setPSI(value);
}

void State_Battle::givePSI(double amount, bool applyTax) {
  const double tax = _rules ? _rules->psiTax : 0;
  if (applyTax && tax > 0) amount *= std::max(0.0, 1 - tax);
  setPSI(psi + amount);
}

void State_Battle::spendPSI(double amount) { setPSI(psi - amount); }

bool State_Battle::trySpendPSI(double amount) {
  if (!(psi - amount >= 0)) return false;
  spendPSI(amount);
  return true;
}

Ref<TargetEffect> State_Battle::makePSIBall(double value, const Ref<kite::math::KtPoint>& target,
                                            const Ref<kite::math::KtPoint>& origin, double speed,
                                            double delay, bool startVisible) {
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_effect : nullptr;
  if (!factory || !target || !origin) return nullptr;
  const double dx = target->x - origin->x, dy = target->y - origin->y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double square = _battlefield ? _battlefield->squareHeight : 0;
  auto ball = factory->getTargetEffect("psi_get", square, target, origin, speed * d, delay + 0.2,
                                       startVisible);
  if (!ball) return nullptr;
  if (!ball->recycled && _target_effect_group) _target_effect_group->add(ball);
  ball->content = "psi";
  ball->amount = value;
  ball->startAnim(true);
  return ball;
}

// Placement, recall, boost and death.

int32_t State_Battle::getRecallValue(const Ref<DefenderSprite>& defender) {
  return Recall::value(defender, get__wave_count());
}

void State_Battle::tryPlaceDefender(const Ref<Character>& hero, int32_t column, int32_t row) {
  if (!hero || !_model || !_battlefield) return;
  auto protectedHero = _model->get__mcguffin();
  if (!protectedHero || !protectedHero->alive || protectedHero->dying) return;
  if (hero->cooling_down) return;
  if (!hero->class_ptr || !trySpendPSI(hero->class_ptr->cost_summon)) return;
  tutTrigger("place_defender", {hero->get_charClass(), hero->get_handle()});
  _model->placeDefender(hero, nullptr, column, row);
  castSummonVisual(_battlefield->getDefender(hero));
  if (charMenu()) charMenu()->onSummonCharacter(hero);
  _battlefield->onSelectSpell(nullptr, psi);
  _model->updateHealers();
  _battlefield->onSelectCharacter(nullptr);
}

bool State_Battle::sellDefender(const Ref<DefenderSprite>& defender) {
  if (!defender) return false;
  const int32_t n = getRecallValue(defender);
  const int32_t eighth = Conventions::toInt(n * 0.125);
  const int32_t rest = n % 8;
  if (_battlefield) {
    auto c = centreOf(*_battlefield, *defender);
    const double sx = 24.0 * KtG::height / 600, sy = 48.0 * KtG::height / 600;
    auto ball = [&](double value) {
      const double r1 = vellum::core::Random::fraction(), r2 = vellum::core::Random::fraction();
      makePSIBall(value, _psi_point,
                  make<kite::math::KtPoint>(c->x + (r1 - 0.5) * sx, c->y + (r2 - 0.5) * sy));
    };
    for (int32_t i = 0; i < 8; ++i) ball(eighth);
    if (rest > 0) ball(rest);
  }
  // Held: the removal may drop the model's last other reference to it.
  Ref<DefenderSprite> held = defender;
  if (_model) _model->removeDefender(held);
  held->recalled = true;
  if (held->character) held->character->set_onField(false);
  held->kill();
  if (_model) _model->updateHealers();
  if (held == _selectedDefender && _battlefield) _battlefield->onSelectDefender(nullptr);
  return true;
}

bool State_Battle::tryBoost(const Ref<DefenderSprite>& defender, bool free, bool force) {
  if (boostedThisFrame && !force) return false;
  if (!defender) return false;
  auto table = levelUpTable();
  const int32_t cap = table ? table->MAX_BOOST : 5;
  if (defender->boost >= cap) return false;
  const std::string id = defender->charClass ? defender->charClass->id : std::string();
  const double cost = table ? table->getBoostCost(id, defender->boost + 1) : 0;
  if (!free && !trySpendPSI(cost)) return false;
  defender->set_boost(defender->boost + 1);
  defender->showBoostAnim();
  castSummonVisual(defender, defender->boost);
  if (defender == _selectedDefender) {
    defender->forceRefreshTechBars();
    if (defMenu())
      defMenu()->showDefender(defender, UI_BattleDefenderMenu::Psi(psi),
                                   UI_BattleDefenderMenu::Waves(get__wave_count()), _isBossBattle);
    if (_battlefield) _battlefield->showRangePreviewBoost(defender, std::nullopt);
  }
  if (get_isExaltedBattle() && defender->charClass && defender->charClass->isMcguffin &&
      !defender->charClass->isAlly)
    castSpellExalt(defender);
  boostedThisFrame = true;
  if (_model && _model->canSaveLayout())
    if (auto layout = savedFormation()) layout->add(defender);
  return true;
}

void State_Battle::onDefenderStartKilled(const Ref<DefenderSprite>& defender, bool showEffect) {
  if (!defender) return;
  refreshMenuFor(defender, nullptr);
  if (!showEffect || !_battlefield) return;
  // A dying hero struck again is told of its death again: without an effect factory its
  // fragments are drawn for (the random sequence stays as it was) but nothing is made.
  const bool shown = OmniData::OMNI && OmniData::OMNI->factory_effect;
  auto c = shown ? centreOf(*_battlefield, *defender) : nullptr;
  const double m = _battlefield->squareHeight / 40.0;
  auto hero = defender->character;
  const bool big = hero && hero->class_ptr && hero->class_ptr->isBig;
  const double a = (big ? 15 : 10) * m, b = 15 * m, f = 100 * m;
  auto u = [](double lo, double hi) { return lo + vellum::core::Random::fraction() * (hi - lo); };
  std::string label;
  if (c)
    label = (defender->charClass ? defender->charClass->id : std::string()) + "_" +
            (hero ? hero->get_handle() : std::string());
  for (int32_t i = 0; i < 15; ++i) {
    if (!c) {
      for (int32_t draw = 0; draw < 6; ++draw) vellum::core::Random::fraction();
      continue;
    }
    auto start = make<kite::math::KtPoint>(c->x + u(-a, a), c->y + u(-b, b));
    auto end = make<kite::math::KtPoint>(c->x + u(-f, f), c->y + u(-f, f));
    const double speed = 0.25 + u(0, 1) * 0.5 * m;
    const double delay = u(0, 1) * 0.2 - 0.2;
    if (auto fragment = makePSIBall(0, end, start, speed, delay, false)) {
      fragment->content = label;
      fragment->stop_on_end = false;
    }
  }
  if (!hero) return;
  const auto fill = [&hero](std::vector<std::string>& values) {
    values[0].assign(hero->get_charClass());
    values[1].assign(hero->get_handle());
    values[2].assign(hero->get_name());
  };
  const auto send = [this](const std::vector<std::string>& values) {
    tutTrigger("defender_die", values);
  };
  if (const Ref<BattleModel> model = _model) {
    model->withTutorialTexts(3, fill, send);
  } else {
    std::vector<std::string> values(3);
    fill(values);
    send(values);
  }
}

void State_Battle::onDefenderEndKilled(const Ref<DefenderSprite>& defender) {
  if (!defender) return;
  // Held: the removal may drop the model's last other reference to it.
  Ref<DefenderSprite> held = defender;
  auto model = _model;
  if (_mcguffin && held->character == _mcguffin && model && model->signalBattle)
    model->signalBattle->dispatch(std::string(enums::BattleSignal::DEFEAT), Dynamic());
  clearDefender(held);
  refreshMenuFor(held, nullptr);
  if (held->alive && model) model->removeDefender(held);
}

void State_Battle::clearDefender(const Ref<DefenderSprite>& defender) {
  if (!defender || !defender->character) return;
  defender->character->setCoolingDown(true, checkRule(enums::SpecialRuleType::PERMADEATH));
  defender->character->set_onField(false);
}

void State_Battle::refreshMenuFor(const Ref<DefenderSprite>& defender, const Ref<Character>& hero) {
  if (_selectedDefender &&
      (_selectedDefender == defender || _selectedDefender->character == hero) && _battlefield)
    _battlefield->onSelectDefender(nullptr);
  if (charMenu()) charMenu()->refreshFor(defender, hero);
}

void State_Battle::onExaltStartKilled(const Ref<CreatureSprite>& creature, double longestDelay) {
  if (!creature || !_battlefield || !KtG::random) return;
  auto c = _battlefield->getMapLocInPixels(creature->get_apparentLocX() + 0.5,
                                           creature->get_apparentLocY() + 0.5);
  const double r = 2.0 * std::max(_battlefield->get_heightInPixels(), _battlefield->get_widthInPixels());
  double vx = 0, vy = r;
  for (int32_t i = 0; i < 100; ++i) {
    const double turn = KtG::random->float_(0, 360) * M_PI / 180;
    const double nx = vx * std::cos(turn) - vy * std::sin(turn);
    vy = vx * std::sin(turn) + vy * std::cos(turn);
    vx = nx;
    const double speed = KtG::random->float_(0.2, 0.45);
    const double delay = KtG::random->float_(0, longestDelay) - 0.2;
    if (auto ray = makePSIBall(0, make<kite::math::KtPoint>(c->x + vx, c->y + vy),
                               make<kite::math::KtPoint>(c->x, c->y), speed, delay, false)) {
      ray->stop_on_end = false;
      ray->content = "exalt";
    }
  }
}

// Target modes.

bool State_Battle::isTarget(const std::string& name) {
  if (!_selectedDefender) return false;
  const int32_t t = enums::TargetType::fromString(name);
  if (t == -1) return false;
  if (t == _selectedDefender->target_priority) return true;
  switch (t) {
    case enums::TargetType::CHEAP: return _selectedDefender->target_cheap;
    case enums::TargetType::EFFECT: return _selectedDefender->target_effect;
    case enums::TargetType::CHANCE: return _selectedDefender->target_chance;
    case enums::TargetType::BOSS: return _selectedDefender->target_boss;
    case enums::TargetType::BULLDOG: return _selectedDefender->target_bulldog;
    default: return false;
  }
}

void State_Battle::changeTarget(const std::string& name, bool on, const Ref<CreatureSprite>& creature) {
  auto d = _selectedDefender;
  if (!d) return;
  const int32_t t = enums::TargetType::fromString(name);
  if (t != -1) {
    if (!d->setTargetPriority(t)) {
      if (OmniData::OMNI && OmniData::OMNI->achievementChecker)
        OmniData::OMNI->achievementChecker->unlockAchievement("USE_TARGETS");
      d->setTargetOption(t, on, creature);
    }
  } else if ((name == "save" || name == "unsaved") && d->character) {
    auto& hero = *d->character;
    hero.default_target_priority = enums::TargetType::toString(d->target_priority);
    hero.default_target_boss = d->target_boss;
    hero.default_target_chance = d->target_chance;
    hero.default_target_cheap = d->target_cheap;
    hero.default_target_effect = d->target_effect;
  }
  changeTargetFromDefender();
  if (_model && _model->canSaveLayout())
    if (auto layout = savedFormation()) layout->add(d);
}

void State_Battle::changeTargetFromDefender() {
  if (_selectedDefender && defMenu())
    defMenu()->changeTargetFromDefender(_selectedDefender, _isBossBattle);
}

// The starting formation.

void State_Battle::promptBattleLayout() {
  auto layout = savedFormation();
  // Centred on the window, as the cash-out question is.
  if (layout && !layout->isEmpty())
    openSubState(make<Popup_Confirmation>(
        "", UU::sysTxt("$BATTLE_STARTING_FORMATION_TEXT"), std::string("confirm_formation"),
        Popup_Confirmation::Button{UU::sysTxt("$MISC_YES", "fu"), "yes"},
        Popup_Confirmation::Button{UU::sysTxt("$MISC_NO", "fu"), "cancel"}, std::nullopt, 0.5));
  showPromptBattleLayout = false;
}

void State_Battle::loadBattleLayout() {
  auto layout = savedFormation();
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  if (!layout) return;
  layout->locked = true;
  Ref<Character> lastHero;
  // A copy: the entries are the record's own, walked in the order they were added.
  for (const auto& entry : layout->orderedEntries()) {
    if (!entry) continue;
    auto hero = party ? party->getCharacter(entry->charClass, entry->handle) : nullptr;
    if (!hero || !hero->class_ptr || hero->class_ptr->isMcguffin || hero->class_ptr->isAlly) continue;
    const int32_t ox = _battlefield ? _battlefield->squareOriginX : 0;
    const int32_t oy = _battlefield ? _battlefield->squareOriginY : 0;
    tryPlaceDefender(hero, ox + entry->x, entry->y + oy);
    auto d = _battlefield ? _battlefield->getDefender(hero) : nullptr;
    if (d)
      for (int32_t i = 0; i < entry->boost - 1; ++i) tryBoost(d, false, true);
    _selectedDefender = d;
    if (auto target = entry->target) {
      if (!target->priority.empty()) changeTarget(target->priority);
      changeTarget(target->boss ? "boss" : "");
      changeTarget(target->bulldog ? "bulldog" : "");
      changeTarget(target->chance ? "chance" : "");
      changeTarget(target->cheap ? "cheap" : "");
      changeTarget(target->effect ? "effect" : "");
    }
    if (entry->attacksDisabled && d)
      for (size_t i = 0; i < entry->attacksDisabled->size(); ++i)
        if ((*entry->attacksDisabled)[i]) d->toggleTechBar(static_cast<int32_t>(i));
    lastHero = d ? d->character : nullptr;
  }
  _selectedDefender = nullptr;
  layout->locked = false;
  if (lastHero && charMenu()) charMenu()->onSelectClass(lastHero->get_charClass(), std::nullopt, true);
}

// The hero's items and the battle rules.

void State_Battle::setupMcguffinItems(bool early) {
  if (!_rules) _rules = make<Rules>();
  if (_mcguffin && _mcguffin->items)
    for (const auto& item : *_mcguffin->items) {
      if (!item || !item->specials) continue;
      for (const auto& ability : *item->specials) {
        if (!ability) continue;
        const std::string difficulty = ability->difficulty.value_or("");
        if (difficulty != "unknown" && difficulty != _difficulty) continue;
        if (early) {
          if (ability->type >= enums::SpecialAbilityType::AUGMENT_SPELL &&
              ability->type <= enums::SpecialAbilityType::RULE)
            applyRule(ability);
        } else if (ability->type == enums::SpecialAbilityType::PLACE_INTERACTIVE) {
          placeInteractive(vellum::core::cast<SpecialPlaceInteractive>(ability));
        }
      }
    }
  checkRules();
}

void State_Battle::applyRule(const Ref<SpecialAbility>& ability) {
  if (_rules && ability) _rules->add(ability, _mcguffin);
}

void State_Battle::checkRules() {
  if (!_rules) return;
  for (int32_t rule : _rules->list())
    if (rule == enums::SpecialRuleType::MUTE && _mcguffinMenu) _mcguffinMenu->disableSpells();
}

void State_Battle::placeInteractive(const Ref<SpecialPlaceInteractive>& ability) {
  auto hero = _model ? _model->get__mcguffin() : nullptr;
  if (!ability || !hero || !_battlefield) return;
  const int32_t x = Conventions::toInt(hero->get_locX()), y = Conventions::toInt(hero->get_locY());
  SpecialPlaceInteractive::Points squares;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if (_battlefield->isSquareLegal(x + dx, y + dy))
        squares.push_back(make<kite::math::KtPoint>(x + dx, y + dy));
  for (const auto& p : ability->getPlacements(squares, _mcguffin)) {
    auto feature = make<MapArtItem>();
    feature->asset = p.asset;
    feature->x = p.x;
    feature->y = p.y;
    feature->layer = p.layer;
    _battlefield->addFeature(*feature, false);
  }
}

// Battle actions of the hot keys and tutorials.

bool State_Battle::_act_boost(const Ref<DefenderSprite>& defender,
                              const std::vector<Ref<CreatureSprite>>* list) {
  if (list) {
    bool any = false;
    for (const auto& c : *list)
      if (auto d = vellum::core::cast<DefenderSprite>(c)) any = _act_boost(d) || any;
    return any;
  }
  if (!defender) return false;
  if (defender->charClass && defender->charClass->isMcguffin && !get_isExaltedBattle()) return false;
  return tryBoost(defender);
}

void State_Battle::_act_cycle_defender(int32_t step, int32_t depth) {
  if (!_model) return;
  select_def_index += step;
  const auto& all = _model->getAllDefenders_unsafe();
  const int32_t n = static_cast<int32_t>(all.size());
  if (select_def_index >= n) select_def_index -= n;
  if (select_def_index < 0) select_def_index += n;
  Ref<DefenderSprite> d = select_def_index >= 0 && select_def_index < n
                              ? all[static_cast<size_t>(select_def_index)]
                              : nullptr;
  if (d && d->alive && !d->dying) {
    if (_battlefield) _battlefield->onSelectDefender(d);
  } else if (depth < 100) {
    _act_cycle_defender(step, depth + 1);
  }
}

void State_Battle::_act_key_scroll(double horizontal, double vertical) {
  // A pointer outside the field shown (on Next, where the finger took it, over the field's rows
  // the wave bar hides, or on a hero's button) is on no square a player sees: the first step
  // enters where the pad's aim does, not a step from the square hidden under it.
  if (_battlefield) _battlefield->keyScroll(horizontal, vertical, !pointerAims());
}

bool State_Battle::_act_recall(const Ref<DefenderSprite>& defender) {
  if (!defender || (defender->charClass && defender->charClass->isMcguffin)) return false;
  return sellDefender(defender);
}

// --- the summoning menu ---

vellum::core::Callable<void()> State_Battle::relistWhenBuilt() {
  // The cursor lists a part's widgets among the layout's, as the layout's load lists them.
  return vellum::core::Callable<void()>([weak = weak_from_this()] {
    auto owner = vellum::core::cast<State_Battle>(Ref<vellum::core::Object>(weak.lock()));
    if (owner && !owner->get_destroyed()) owner->relistCursor();
  });
}

Dynamic State_Battle::requestBattleCharMenu(const Sender& sender) {
  auto super = vellum::core::cast<KtUI>(sender);
  _battleCharMenu = make<UI_BattleCharacterMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                                 super, _tongue, !_partsLater);
  _battleCharMenu->previewLater = _partsLater;
  _battleCharMenu->onPreviewBuilt = relistWhenBuilt();
  return Dynamic(Ref<vellum::core::Object>(_battleCharMenu));
}

// ---- battle end, quit and restart

void State_Battle::endBattle(bool record) {
  battleOver = true;
  if (_battlefield) _battlefield->onSelectSpell(nullptr, psi);
  Ref<RewardParameters> r;
  if (record) {
    r = outcome();
    r->pending = _wonPending;
    if (_model) {
      _xp += _model->_xp;
      _gold += _model->_gold;
    }
  }
  if (SoundManager::GAME) SoundManager::GAME->fadeOutAll(0.33);
  Main::endBattle(r);
}

Ref<RewardParameters> State_Battle::outcome() {
  const double xp = _xp + (_model ? _model->_xp : 0);
  const double gold = _gold + (_model ? _model->_gold : 0);
  const int32_t all = _model ? _model->countAltTargets() : 0;
  const int32_t alive = _model ? _model->countAltTargets(true) : 0;
  const int32_t perfect = _model ? _model->countAltTargets(false, true) : 0;
  const std::string grade =
      EnemyTexts::getVictoryStatus(battleWon, battlePerfect, all, alive, perfect);
  bool unlocked = false;
  OmniData* hub = OmniData::OMNI.get();
  if (hub && !hub->PLAY_PLUS && battleWon) {
    auto progress = hub->get_currGameProgress();
    auto beaten = progress ? progress->checkGameBeatenProgress() : nullptr;
    if (beaten && beaten->x == beaten->y - 1 && !progress->checkLevelBeaten(_pearlId, true)) {
      auto site = hub->index ? hub->index->getPearlData(_pearlId) : nullptr;
      unlocked = site && !site->optional;
    }
  }
  const std::string mcguffin =
      _mcguffin ? _mcguffin->get_charClass() + "_" + _mcguffin->get_handle() : std::string();
  // A won battle beat every wave it sent; of a lost one the waves still standing are not
  // kept in order, so it claims none beaten rather than one it did not beat.
  const int32_t beaten = battleWon ? get__wave_count() : 0;
  auto r = make<RewardParameters>(_pearlId, _difficulty, battleWon, battlePerfect, xp, gold,
                                  nullptr, get_isExaltedBattle(), get__wave_count(), beaten,
                                  _isBonusBattle, mcguffin,
                                  getMcguffinStatus(battleWon, battlePerfect), grade, unlocked);
  if (!battleWon && _model) {
    r->gameOver = _model->gameOverOnFail;
    r->gameOverScene = _model->gameOverScene;
  }
  return r;
}

void State_Battle::clearBattle() {
  if (_battlefield) _battlefield->onSelectSpell(nullptr, psi);
  if (OmniData::OMNI && OmniData::OMNI->party_data) {
    OmniData::OMNI->party_data->allCharactersOnField(false);
    OmniData::OMNI->party_data->allCharactersAbsent(false);
  }
}

void State_Battle::quitBattle() {
  clearBattle();
  KtG::switchState(make<State_Overworld>());
}

void State_Battle::restartBattle() {
  clearBattle();
  KtG::switchState(make<State_Battle>(_pearlId, _difficulty, _isBonusBattle));
}

Ref<vellum::core::DynamicArray> State_Battle::getMcguffinStatus(bool victory, bool perfect) {
  auto list = Dynamic::array();
  auto entry = [&](const std::string& id, const std::string& name, int32_t status) {
    auto m = Dynamic::map();
    m->set("id", Dynamic(id));
    m->set("name", Dynamic(name));
    m->set("status", Dynamic(status));
    list->push_back(Dynamic(m));
  };
  entry(_mcguffin ? _mcguffin->get_charClass() + "-" + _mcguffin->get_handle() : std::string(),
        _mcguffin ? _mcguffin->get_name() : std::string(), perfect ? 2 : victory ? 1 : 0);
  if (_model)
    for (const auto& t : _model->getAltTargetStatus()) entry(t.id, t.name, t.status);
  return list;
}

// ---- selection, signals and unit panels

void State_Battle::onSelectEnemy(const Ref<EnemySprite>& enemy) {
  if (enemy) tutTrigger("select_enemy", {enemy->name.value_or(std::string())});
  if (_selectedEnemy) _selectedEnemy->isSelected = false;
  _selectedEnemy = enemy;
  if (enemy) enemy->isSelected = true;
  if (enemy) {
    showBattleCharMenu(false);
    showBattleDefMenu(false);
    showBattleEnemyMenu(true);
  } else {
    showBattleEnemyMenu(false);
    showBattleCharMenu(true);
  }
  // Without a selection the field drops its own, without telling back.
  if (!_selectedDefender && !_selectedEnemy && _battlefield)
    _battlefield->onSelectEnemy(nullptr, false);
}

void State_Battle::onSelectDefender(const Ref<DefenderSprite>& defender) {
  select_def_index = -1;
  if (_model) {
    const auto& all = _model->getAllDefenders_unsafe();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == defender) {
        select_def_index = static_cast<int32_t>(i);
        break;
      }
  }
  if (defender && defender->character)
    tutTrigger("select_defender",
               {defender->character->get_charClass(), defender->character->get_handle()});
  if (_selectedDefender) _selectedDefender->isSelected = false;
  _selectedDefender = defender;
  if (defender) showBattleEnemyMenu(false);
  showBattleCharMenu(!defender);
  showBattleDefMenu(defender != nullptr);
  if (defender) defender->isSelected = true;
  // The unit's panel stands in the summoning menu's place: the finger (the keys' or the pad's,
  // which choose by the cycle keys) goes onto it in the next frame, once a panel built just now
  // has settled, so its boost and recall are reached.
  _fingerToDefMenu = defender != nullptr;
}

void State_Battle::showBattleEnemyMenu(bool show) {
  if (_layout) _layout->showGroup("enemy", show);
  if (_battleEnemyMenu) _battleEnemyMenu->show(_selectedEnemy);
}

void State_Battle::showBattleCharMenu(bool show) {
  if (_layout) _layout->showGroup("chars", show);
  if (charMenu()) charMenu()->show(show);
}

void State_Battle::showBattleDefMenu(bool show) {
  if (defMenu())
    defMenu()->showDefender(show ? _selectedDefender : nullptr, UI_BattleDefenderMenu::Psi(psi),
                                 UI_BattleDefenderMenu::Waves(get__wave_count()), _isBossBattle);
  if (!show && tooltips && _battleDefMenu &&
      tooltips->doesCurrentTooltipBelongTo(Ref<kite::KtObject>(_battleDefMenu)))
    tooltips->hideCurrent();
}

void State_Battle::updateSelectedDefender(bool healthOnly) {
  if (!_selectedDefender || !defMenu()) return;
  if (_selectedDefender->alive && !_selectedDefender->dying) {
    if (healthOnly)
      defMenu()->showDefenderHealth(_selectedDefender, get__wave_count());
    else
      defMenu()->showDefender(_selectedDefender, UI_BattleDefenderMenu::Psi(psi),
                                   UI_BattleDefenderMenu::Waves(get__wave_count()), _isBossBattle);
  } else {
    defMenu()->showDefender(nullptr, UI_BattleDefenderMenu::Psi(psi),
                                 UI_BattleDefenderMenu::Waves(get__wave_count()), _isBossBattle);
  }
}

void State_Battle::onCreatureHealthChange(CreatureSprite& creature) {
  if (auto* defender = dynamic_cast<DefenderSprite*>(&creature)) {
    if (defender == _selectedDefender.get() && defMenu())
      defMenu()->showDefenderHealth(_selectedDefender, get__wave_count());
    if (_mcguffin && defender->character == _mcguffin && _mcguffinMenu)
      _mcguffinMenu->refreshHealthBar(defender->health);
  }
  if (_selectedEnemy && &creature == _selectedEnemy.get() && _battleEnemyMenu)
    _battleEnemyMenu->showHealth(_selectedEnemy);
}

void State_Battle::onSignalUI(std::string message, Dynamic data) {
  if (message == "update_selected_defender") {
    updateSelectedDefender(false);
  } else if (message == "update_selected_defender_health") {
    updateSelectedDefender(true);
  } else if (message == "select_enemy") {
    onSelectEnemy(data.isNull() ? nullptr : vellum::core::cast<EnemySprite>(data.asObject()));
  } else if (message == "status_change" && !data.isNull()) {
    auto thing = data.asObject();
    if (_selectedDefender && thing == _selectedDefender) updateSelectedDefender(false);
    if (_selectedEnemy && thing == _selectedEnemy) onSelectEnemy(_selectedEnemy);
  }
  onWaveBarSignal(_enemyWaveBar, message, data);
}

void State_Battle::onSignalBattle(std::string message, Dynamic) {
  if (!BattleOutcome::take(message, battleWon, battlePerfect)) return;
  // A blow before the screen listened (in the set-up) is still the model's.
  if (_model && !_model->isPerfect) battlePerfect = false;
  // The model stops with the outcome known; the popup's answer ends the battle. A spell held
  // to cast has nothing left to be cast on: its cursor is not left over the result.
  battleOver = true;
  if (_battlefield) _battlefield->onSelectSpell(nullptr, psi);
  // Only the screen on show opens its result popup.
  if (KtG::game && KtG::get_state().get() == this) openResultPopup(message);
}

void State_Battle::openResultPopup(const std::string& signal) {
  // Centred across the window as the pause menu is; down, on the battlefield above the panel.
  auto offset = kite::math::KtPoint::get(KtG::camera ? -KtG::camera->x : 0.0, getPopupOffset()->y);
  const int32_t all = _model ? _model->countAltTargets() : 0;
  const int32_t alive = _model ? _model->countAltTargets(true) : 0;
  const int32_t perfect = _model ? _model->countAltTargets(false, true) : 0;
  const std::string grade =
      EnemyTexts::getVictoryStatus(battleWon, battlePerfect, all, alive, perfect);
  std::vector<std::string> units;
  auto status = getMcguffinStatus(battleWon, battlePerfect);
  for (const auto& entry : *status) units.push_back(entry.asMap()->get("name").toString());
  const auto text = EnemyTexts::getBattleStatusText(grade, units);
  if (cashedOut) {
    getEvent(signal, nullptr, Dynamic(), nullptr);
    return;
  }
  auto progress = battleWon && _wonPending.empty() && OmniData::OMNI
                      ? OmniData::OMNI->get_currGameProgress()
                      : nullptr;
  if (progress) {
    _wonPending = outcome()->pendingText();
    progress->startedYouGot("battle", _wonPending);
    Main::saveGame();
    // "Passed" shows the win the disk holds.
    Main::slotOnDisk();
  }
  openSubState(make<Popup_Confirmation>(text.title, text.description, signal,
                                        Popup_Confirmation::Button{"$MISC_OK", "ok"},
                                        std::nullopt, std::nullopt, 0.5, offset));
}

void State_Battle::onSelectCharacter(const Ref<Character>& hero) {
  charJustSelected = true;
  const bool summonable = hero && !hero->cooling_down && !hero->get_onField();
  if (summonable) tutTrigger("select_character", {hero->get_charClass(), hero->get_handle()});
  // A second click on the selected hero deselects it.
  if (_battlefield && (!hero || hero == _battlefield->_selectedChar)) {
    if (charMenu()) charMenu()->onDeselectCharacter();
    _battlefield->onSelectCharacter(nullptr);
    return;
  }
  if (summonable && _battlefield) {
    _battlefield->onSelectCharacter(hero);
    if (charMenu() && OmniData::OMNI && OmniData::OMNI->party_data)
      charMenu()->showSelectedCharacter(OmniData::OMNI->party_data->getCharacterIndex(hero));
  }
}

// --- status icons, arriving target effects ---

void State_Battle::receiveTargetEffectContent(const std::string& content, double amount) {
  // Only a psi ball credits anything.
  if (content == "psi") givePSI(amount);
}

Dynamic State_Battle::requestEffect(const Dynamic& name, const Params& params) {
  if (!_model) return {};
  const double number = params && !params->empty() ? (*params)[0].asFloat() : 1.0;
  auto effect = _model->getEffect(name.isString() ? name.asString() : name.toString(), number);
  return effect ? Dynamic(Ref<vellum::core::Object>(effect)) : Dynamic();
}

// ---- the enemy panel and the wave bar

namespace {

Dynamic requestBattleEnemyMenu(State_Battle& screen, const State_Battle::Sender& sender) {
  auto owner = vellum::core::cast<KtUI>(sender);
  screen._battleEnemyMenu = make<UI_BattleEnemyMenu>(
      static_cast<kite::addons::ui::IEventGetter*>(&screen), owner, screen._tongue,
      !screen._partsLater);
  screen._battleEnemyMenu->buildLater = screen._partsLater;
  screen._battleEnemyMenu->onBuilt = screen.relistWhenBuilt();
  return Dynamic(Ref<vellum::core::Object>(screen._battleEnemyMenu));
}

void onWaveNextHover(const Ref<UI_EnemyWaveBar>& bar, bool over) {
  if (!bar) return;
  if (over)
    bar->onOverNext();
  else
    bar->onOutNext();
}

void onWaveBarSignal(const Ref<UI_EnemyWaveBar>& bar, const std::string& message,
                     const Dynamic& data) {
  if (!bar) return;
  if (message == "can_send_next") {
    bar->showSendNext(!data.isNull() && data.asBool());
  } else if (message == "add_wave" && !data.isNull()) {
    if (auto wave = vellum::core::cast<EnemyWave>(data.asObject())) bar->addWave(wave);
  }
}

}  // namespace

}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {

// ---- the defender panel

Dynamic State_Battle::requestBattleDefMenu(const Sender& sender) {
  _battleDefMenu = make<UI_BattleDefenderMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                               vellum::core::cast<KtUI>(sender), _tongue,
                                               !_partsLater);
  return Dynamic(Ref<vellum::core::Object>(_battleDefMenu));
}

const Ref<UI_BattleDefenderMenu>& State_Battle::defMenu() {
  if (!_battleDefMenu || _battleDefMenu->built()) return _battleDefMenu;
  _battleDefMenu->build();
  // The cursor lists the panel's widgets among the layout's, as the layout's load lists them.
  relistCursor();
  return _battleDefMenu;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Battle, "com.corvanta.vexil.State_Battle",
                    com::corvanta::vexil::State_TutorialHaver) {
  using com::corvanta::vexil::State_Battle;
  // The debug operations no key or menu reaches: a tester or a driver calls them by name.
  // consoleDamage stays out: a by-name call without its amount would deal 0, not its 1.
  c.method("cheatForceTeleport", &State_Battle::cheatForceTeleport)
      .method("cheatKillSelected", &State_Battle::cheatKillSelected)
      .method("cheatDamageSelected", &State_Battle::cheatDamageSelected)
      .method("consoleSetup", &State_Battle::consoleSetup)
      .method("showLevelEditor", &State_Battle::showLevelEditor)
      .method("instaVictory", &State_Battle::instaVictory)
      .method("showDebugLayer", &State_Battle::showDebugLayer)
      .constructor();
}
