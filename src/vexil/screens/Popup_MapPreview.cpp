/*
 * Shows what awaits the player at a site or bonus mission and starts it. create loads the layout
 * and then takes one of three ways: a short page for towns and sites with a single difficulty, a
 * page with difficulty stars, or the bonus page placed beside the mission list. On the star page
 * the waves of the four difficulties are read once, and onClick picks the set to show, refreshing
 * enemies, rewards, map and tooltips in that order. The chosen difficulty is shared state that
 * those steps and the final start read. Cursor regions are laid over stars and enemy icons so that
 * keys and pad can reach them, and are rebuilt whenever the enemies change.
 */
#include "vexil/screens/Popup_MapPreview.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipFixedPosition.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "lexicon/Replace.h"
#include "vellum/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/text/TextField.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/battle/BattleFieldPreview.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/MapPreviewXml.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/Popup_MapPreview_BonusLine.h"
#include "vexil/ui/UI_MapPreviewStar.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::KtSprite;
using kite::addons::ui::Anchor;
using kite::addons::ui::FontDef;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::TooltipData;
using kite::addons::ui::TooltipStyle;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using enums::Difficulty;
using enums::PearlStatus;
using enums::PearlType;
using enums::PearlTypes;

namespace {

// Null while no game data is loaded; callers treat that as no progress at all.
Ref<GameProgress> progress() {
  return OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
}

// The heroes' names as the party holds them now: the keeper named a moment ago is not yet
// the name the party's list recorded at its start.
std::string withHeroNames(const std::string& text) {
  // Puts in the current names first and hands the rest to the party, whose own replacement then
  // only finds flags that are still left. A hero who is absent or has an empty name is therefore
  // left to the party.
  const Ref<PartyData> party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  if (!party) return text;
  std::vector<std::string> flags, values;
  auto current = [&](const std::string& cls) {
    const Ref<Character> hero = party->getHero(cls);
    if (!hero || hero->get_name().empty()) return;
    // The flag is a dollar sign and the first three letters of the class in capitals: a class
    // "knight" would be looked for as "$KNI".
    flags.push_back("$" + Conventions::upper(cls.substr(0, 3)));
    values.push_back(U::FU(hero->get_name()));
  };
  if (party->_mcguffin) current(party->_mcguffin->get_charClass());
  if (party->_list_classes)
    for (const auto& cls : *party->_list_classes) current(cls);
  return party->replaceHeroNameFlags(lexicon::Replace::flags(text, flags, values));
}

bool hd() {
  return OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
}

std::string lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& by) {
  // An empty search text is found at any position, so the loop below would not end.
  if (what.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is stored too. Empty parts are
  // kept: "a__b" split at the underscore gives "a", "" and "b", which matters to callers that
  // count the parts.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == at) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// Null when there is no layout, no such asset, or the asset is not a text, so callers have to
// check the result.
Ref<KtUIText> textOf(const Ref<kite::addons::ui::KtUI>& ui, const std::string& name) {
  return ui ? std::dynamic_pointer_cast<KtUIText>(ui->getAsset(name, true)) : nullptr;
}

// The tooltip box left of its owner, centred on it.
Ref<Anchor> ownerAnchor() {
  return make<Anchor>(0, 0, Anchor::LEFT, Anchor::CENTER, Anchor::RIGHT, Anchor::CENTER);
}

// A pinned box right of its region, centred on it.
Ref<Anchor> pinAnchor() {
  return make<Anchor>(0, 0, Anchor::RIGHT, Anchor::CENTER, Anchor::LEFT, Anchor::CENTER);
}

// Title and body share one width, and sizes are cut to whole pixels after scaling. The fonts may
// be null, as they are when the layout lacks the sample texts.
Ref<TooltipStyle> tooltipStyle(const Ref<FontDef>& title = nullptr, const Ref<FontDef>& body = nullptr) {
  auto style = make<TooltipStyle>();
  style->titleFormat = title;
  style->bodyFormat = body;
  const double width = std::trunc(UU::pt600(200));
  const double pad = std::trunc(UU::pt600(5));
  style->titleWidth = width;
  style->bodyWidth = width;
  style->leftPadding = pad;
  style->rightPadding = pad;
  style->topPadding = pad;
  style->bottomPadding = pad;
  return style;
}

// Places the box beside its owner by default. Callers that want it at a fixed region set pinned on
// the result before they hand it to the tooltip manager.
Ref<TooltipData> tooltip(const std::string& title, const std::string& body,
                         const Ref<TooltipStyle>& style) {
  auto data = make<TooltipData>();
  data->title = title;
  data->body = body;
  data->anchor = ownerAnchor();
  data->style = style;
  return data;
}

// The widget interface is reached by a dynamic cast from the common Object base, so a sprite that
// is no widget gives null.
Ref<kite::addons::ui::IKtUIWidget> asWidget(const Ref<KtSprite>& sprite) {
  return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
      std::static_pointer_cast<vellum::core::Object>(sprite));
}

// A boss element's level at the difficulty: the nearest easier level it gives.
int32_t bossLevel(const vellum::xml::XmlElement& boss, const std::string& difficulty) {
  // Starts from the difficulty's own attribute, 0 if absent, and the branches then look for an
  // easier one. A boss with easy 3 and hard 7 is level 3 on casual, easy and medium, and 7 on
  // hard.
  int32_t level = U::xml_i(boss, difficulty, 0);
  const bool easyGiven = boss.hasAttribute("casual") || boss.hasAttribute("easy");
  if (difficulty == Difficulty::CASUAL && boss.hasAttribute("casual")) {
    // The casual battle places the boss at its casual level.
    level = U::xml_i(boss, "casual", 0);
  } else if (difficulty == Difficulty::CASUAL || difficulty == Difficulty::EASY) {
    if (easyGiven) level = U::xml_i(boss, "easy", 0);
  } else if (difficulty == Difficulty::MEDIUM) {
    if (boss.hasAttribute("medium"))
      level = U::xml_i(boss, "medium", 0);
    else if (easyGiven)
      level = U::xml_i(boss, "easy", 0);
  } else if (difficulty == Difficulty::HARD) {
    if (boss.hasAttribute("hard"))
      level = U::xml_i(boss, "hard", 0);
    else if (boss.hasAttribute("medium"))
      level = U::xml_i(boss, "medium", 0);
    else if (easyGiven)
      level = U::xml_i(boss, "easy", 0);
  }
  return level;
}

// The enemy a boss element places: its name, in the second pass with "_plus" as the battle
// appends it.
std::string bossType(const vellum::xml::XmlElement& boss) {
  // showMonsters compares this name with the ids getWaveData collected. Both get it from here, so
  // a change to the suffix has to stay in this one place.
  std::string name = U::xml_name(boss);
  if (OmniData::OMNI && OmniData::OMNI->PLAY_PLUS) name += "_plus";
  return name;
}

}  // namespace

// Takes either a site or a bonus info, the other being null. create chooses the page by the info
// object, while isBonus also asks for a mission inside it and decides later how begin and other
// clicks are handled.
void Popup_MapPreview::init(const Ref<PearlData>& pearl, const std::shared_ptr<BonusInfo>& bonusInfo) {
  _pearlType = PearlType::Battle;
  _difficulty = "easy";
  isBonus = false;
  VEXILPopUp::init();
  _pearlData = pearl;
  _bonusData = bonusInfo;
  isBonus = bonusInfo && bonusInfo->bonus;
}

// Collects the pictures the page and its battles need, each id once and in the order first met. A
// place or a site without a level id gives an empty list.
std::vector<std::string> Popup_MapPreview::picturesFor(const Ref<PearlData>& pearl) {
  std::vector<std::string> ids;
  if (!pearl || !pearl->level_id || PearlTypes::fromString(pearl->type) == PearlType::Place)
    return ids;
  const auto add = [&ids](const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const std::string_view difficulty : {Difficulty::CASUAL, Difficulty::EASY,
                                             Difficulty::MEDIUM, Difficulty::HARD}) {
    // Casual and easy are gathered for any site that gets this far; medium and hard only where the
    // site offers them, so no pictures are listed for battles that cannot be chosen.
    if ((difficulty == Difficulty::MEDIUM && !pearl->hasMed) ||
        (difficulty == Difficulty::HARD && !pearl->hasHard))
      continue;
    for (const std::string& id :
         State_Battle::sitePictures(*pearl->level_id, std::string(difficulty)))
      add(id);
  }
  // The page's own: the stars, and the markers and sigils over the map's picture.
  for (const std::string& id : UI_MapPreviewStar::pictures()) add(id);
  for (const std::string& id : BattleFieldPreview::pictures()) add(id);
  return ids;
}

void Popup_MapPreview::create() {
  _xml_id = std::string(LAYOUT);
  // On a site's page the cursor is shown later by onCursorTimer, once there is a widget for it to
  // stand on.
  showCursorRightAway = false;
  VEXILPopUp::create();
  // Its select action begins, so it binds the menu actions itself; close gives the opener's
  // set back.
  setupActions();
  if (!_ui) return;
  if (auto black = _ui->getAsset("black")) {
    black->scale->set(KtG::width, KtG::height);
    black->updateHitbox();
  }
  forceScrollFactor(0, 0);
  if (cursor) {
    cursor->scrollFactor->set(0, 0);
    // The page's widgets stand in no rows: each arrow goes where it points.
    cursor->byDirection = true;
  }
  _text_title = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("text_title"));
  _text_body = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("text_body"));
  if (_bonusData) {
    // The move has to come before setupBonus. The map and the infinity sign are added to the
    // popup, not to the layout, at coordinates read from the layout's regions, so a later move
    // would leave them behind.
    showForBonus(_bonusData->x, _bonusData->y);
    setupBonus();
  } else {
    setup();
  }
}

void Popup_MapPreview::showForBonus(double x_, double y_) {
  if (!_ui) return;
  if (auto black = _ui->getAsset("black")) black->set_visible(false);
  auto back = _ui->getAsset("back");
  if (!back) return;
  // Brings the right edge of "back" to the game's width plus x_. With a width of 800, x_ of -20
  // and a back reaching to 500, dx is 280 and the edge ends at 780.
  const double dx = KtG::width + x_ - (back->x + back->get_width());
  const double dy = y_ - back->y;
  // The whole layout is shifted rather than the background alone, so that its parts keep their
  // places to each other.
  _ui->set_x(_ui->x + dx);
  _ui->set_y(_ui->y + dy);
}

// Chooses between the short page and the star page and prepares the two reward fonts. The fonts
// have to be copied before the template text is removed and before any star is clicked, since
// showRewardData picks between them.
void Popup_MapPreview::setup() {
  if (!_ui || !_pearlData) return;
  _pearlType = PearlTypes::fromString(_pearlData->type);
  // A site that offers a harder difficulty than easy lets the player choose it.
  const bool small = !(_pearlData->hasHard || _pearlData->hasMed);
  if (auto earned = textOf(_ui, "text_reward_pass_value"))
    _textDefRewardEarned = FontDef::copyFromKtText(earned);
  // Only a style template of rewards not yet earned.
  if (auto notEarned = textOf(_ui, "text_reward_not_earned"))
    _textDefRewardNotEarned = FontDef::copyFromKtText(notEarned);
  _ui->removeAsset("text_reward_not_earned");
  if (_pearlType == PearlType::Place || small) {
    setupSmall();
    // Only a pad needs the delayed cursor. This page sets no star, so the timer leads to the begin
    // button.
    if (usingGamepad) {
      _cursorTimer = make<kite::util::KtTimer>();
      _cursorTimer->start(CURSOR_DELAY, kite::util::KtTimer::Callback::bind(
                                            this, &Popup_MapPreview::onCursorTimer));
    }
  } else {
    setupStars();
  }
  GameInput::popButtons({"btn_cancel", "btn_begin"}, _ui);
}

void Popup_MapPreview::showIndexTexts() {
  const std::string id = UU::upperText(_pearlData->level_id.value_or(""));
  if (_text_title) _text_title->set_text(UU::sysTxt("$INDEX_" + id + "_TITLE"));
  if (_text_body) _text_body->set_text(withHeroNames(UU::sysTxt("$INDEX_" + id + "_TEXT")));
}

// The short page: a title, one text and the button, with no waves or rewards. A town's button is
// relabelled, and a site the progress has disabled shows its destruction text in a mode of its
// own.
void Popup_MapPreview::setupSmall() {
  const std::string levelId = _pearlData->level_id.value_or("");
  const std::string id = UU::upperText(levelId);
  if (PearlTypes::fromString(_pearlData->type) == PearlType::Place) {
    auto begin = std::dynamic_pointer_cast<kite::addons::ui::IKtUIButton>(
        std::static_pointer_cast<vellum::core::Object>(_ui->getAsset("btn_begin")));
    if (begin) U::setButtonLabel(begin, UU::sysTxt("$MISC_ENTER", "u"));
  }
  _ui->setMode("small");
  const Ref<GameProgress> game = progress();
  const bool destroyed = game && game->isPearlDisabled(levelId);
  if (_text_title) _text_title->set_text(UU::sysTxt("$INDEX_" + id + "_TITLE"));
  std::string body;
  if (destroyed) {
    body = UU::sysTxt("$INDEX_" + id + "_DESTROY_TEXT");
    // Replaces the "small" mode set above, so it has to come after it.
    _ui->setMode("destroyed");
  } else {
    body = UU::sysTxt("$INDEX_" + id + "_TEXT");
  }
  if (_text_body) _text_body->set_text(withHeroNames(body));
  if (auto region = _ui->getAsset("reg_text_body_small")) {
    if (_text_body) {
      // The height of the written text is preferred to that of the text's box, which would put a
      // short text off the middle. The text must already be set when this is measured.
      const double textHeight =
          _text_body->textField ? _text_body->textField->get_textHeight() : _text_body->get_height();
      _text_body->set_x(std::trunc(region->x +
                                   (region->get_width() - _text_body->get_width()) * 0.5));
      _text_body->set_y(std::trunc(region->y + (region->get_height() - textHeight) * 0.5));
    }
    // The region served only to place the text and is not needed on the page any more.
    _ui->removeAsset("reg_text_body_small");
  }
}

// Sums up one difficulty's enemies from the bosses in boss_data and the given waves, so boss_data
// has to be loaded first. With a boss at level 5 and waves at 3 and 8, the levels run from 3 to 8.
Popup_MapPreview::WaveSummary Popup_MapPreview::getWaveData(const Waves& waves,
                                                           const std::string& difficulty) {
  WaveSummary summary;
  summary.numWaves = static_cast<int32_t>(waves.size());
  int32_t lowest = 999999, highest = 0;
  for (const auto& boss : boss_data) {
    const int32_t level = U::xml_i(boss, difficulty);
    lowest = std::min(lowest, level);
    highest = std::max(highest, level);
    // Bosses are entered one by one without a check for doubles, while the waves below add a
    // nickname or enemy id only if it is not yet listed.
    summary.types.emplace_back("Boss");
    summary.names.push_back(bossType(boss));
  }
  auto has = [](const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  };
  for (const auto& wave : waves) {
    if (!wave) continue;
    lowest = std::min(lowest, wave->level);
    highest = std::max(highest, wave->level);
    if (!has(summary.types, wave->nickname)) summary.types.push_back(wave->nickname);
    if (!has(summary.names, wave->type)) summary.names.push_back(wave->type);
    // One endless wave makes the whole count -1, which showEnemyData shows as the infinity sign
    // instead of a number.
    if (wave->isInfinite) summary.numWaves = -1;
  }
  for (auto& type : summary.types) type = UU::FU(type);
  summary.minLevel = lowest;
  summary.maxLevel = highest;
  return summary;
}

// Reads the four difficulties at once, so a click on a star only has to pick from them. A
// difficulty without waves is summed up from an empty list, to which the bosses still count.
void Popup_MapPreview::calcWaveData() {
  const std::string map = _pearlData ? _pearlData->level_id.value_or("") : std::string();
  if (auto found = MapPreviewXml::getAllyBossXML(map)) {
    boss_data = found->bosses;
    ally_data = found->allies;
  }
  casual_waves = MapPreviewXml::bakeWaveXml(map, "casual");
  easy_waves = MapPreviewXml::bakeWaveXml(map, "easy");
  med_waves = MapPreviewXml::bakeWaveXml(map, "medium");
  hard_waves = MapPreviewXml::bakeWaveXml(map, "hard");
  casual_data = getWaveData(casual_waves.value_or(Waves{}), "casual");
  easy_data = getWaveData(easy_waves.value_or(Waves{}), "easy");
  med_data = getWaveData(med_waves.value_or(Waves{}), "medium");
  hard_data = getWaveData(hard_waves.value_or(Waves{}), "hard");
}

// Builds the page of a site with several difficulties. Waves come first, then the stars, then the
// cursor's widgets; the closing onClick needs all three, as it looks up the star, shows its waves
// and rebuilds the widgets.
void Popup_MapPreview::setupStars() {
  _ui->setMode("big");
  if (VEXILState::roundPositions && module) module->initRound();
  calcWaveData();
  const auto statusStyle = _ui->getLabelStyleFromDefinition("label_status");
  const auto difficultyStyle = _ui->getLabelStyleFromDefinition("label_difficulty");
  _stars.emplace();
  // Only the difficulties the site offers get a star; the hardest of them is preselected
  // when every star has a result.
  auto offered = [this](const std::string& d) {
    return (d != Difficulty::MEDIUM || _pearlData->hasMed) &&
           (d != Difficulty::HARD || _pearlData->hasHard);
  };
  std::string preselected(_pearlData->hasHard ? Difficulty::HARD
                          : _pearlData->hasMed ? Difficulty::MEDIUM
                                               : Difficulty::EASY);
  const Ref<GameProgress> game = progress();
  for (int32_t i = 0; i <= 3; ++i) {
    const std::string regionName = "reg_star_" + std::to_string(i);
    const Ref<KtSprite> region = _ui->getAsset(regionName);
    if (!region) continue;
    const std::string d = Difficulty::fromInt(i);
    if (!offered(d)) {
      // The placeholder goes together with its difficulty, so no empty spot stays in the layout.
      _ui->removeAsset(regionName);
      continue;
    }
    PearlStatus status = PearlStatus::None;
    if (game) {
      const auto entry = game->getPearlProgress(_pearlData->id, d);
      // A stored y of 2 means perfect and 1 means passed; any other value, or no entry, counts as
      // not yet done.
      if (entry && entry->y == 2) status = PearlStatus::Perfect;
      if (entry && entry->y == 1) status = PearlStatus::Passed;
    }
    // Moves the choice down to the easiest difficulty without a result. With hard offered, easy
    // passed and medium not, it goes from hard to medium.
    if (status == PearlStatus::None && Difficulty::toInt(d) < Difficulty::toInt(preselected))
      preselected = d;
    // Casual is not preselected, even when it has no result: the choice then falls on easy.
    if (preselected == Difficulty::CASUAL) preselected = Difficulty::EASY;
    auto star = make<UI_MapPreviewStar>(status, d, difficultyStyle, statusStyle, 2,
                                        region->get_width(), region->get_height());
    const auto bounds = star->get_rect();
    star->set_x(std::trunc(region->x + (region->get_width() - bounds->width) * 0.5));
    star->set_y(std::trunc(region->y + (region->get_height() - bounds->height) * 0.5));
    bounds->put();
    const auto label = star->getDiffLabel();
    kite::math::KtPoint offset;
    offset.set(0, std::trunc(region->y + region->get_height() - (label ? label->y : 0)));
    star->set_labelOffset(offset);
    // The star takes over from its region, which is removed once its place and size have been
    // read.
    _ui->addAsset(star, "star_" + d);
    _ui->removeAsset(regionName);
    // The signal hands over the star's difficulty, so clicking a star and preselecting one take
    // the same path through onClick.
    star->clickSignal->add([this](const std::string& chosen) { onClick(chosen); });
    (*_stars)[d] = star;
  }
  showIndexTexts();
  // Starts from an empty list, so that the stars come before the buttons in the cursor's order.
  if (cursor) cursor->clearWidgets();
  addStarRegions();
  addButtons();
  onClick(preselected);
  // onCursorTimer and fingerOpensOn turn this number into the name of a star region: 2 gives
  // "star_region_2".
  _cursorStar = Difficulty::toInt(preselected);
  if (usingGamepad) {
    _cursorTimer = make<kite::util::KtTimer>();
    _cursorTimer->start(CURSOR_DELAY,
                        kite::util::KtTimer::Callback::bind(this, &Popup_MapPreview::onCursorTimer));
  }
  GameInput::popButtons({"btn_scroll_minus", "btn_scroll_plus"}, _ui);
}

void Popup_MapPreview::onCursorTimer(const Ref<kite::util::KtTimer>&) {
  // Let go first, so that destroy does not cancel a timer that has already fired.
  _cursorTimer = nullptr;
  // The popup may have been closed or lost its layout in the time between start and firing.
  if (destroyed || !_ui || !cursor) return;
  // A page without stars has its one action to take: Begin (Enter for a town).
  const Ref<KtSprite> region = _ui->getAsset(
      _cursorStar >= 0 ? "star_region_" + std::to_string(_cursorStar) : std::string("btn_begin"));
  cursor->set_visible(true);
  // A widget no list holds leaves the cursor where it is.
  if (region)
    cursor->jumpTo(std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
        std::static_pointer_cast<vellum::core::Object>(region)));
  // Reported by hand as well, so that the star's tooltip is pinned as it is when the player moves
  // the cursor there.
  onCursorEvent("cursor_jump", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
                                   std::static_pointer_cast<vellum::core::Object>(region)));
}

// Names the widget the keys' finger starts on: the first enemy for a bonus mission, else the
// preselected star or the begin button. The pointer is not owned by the caller, and it is null
// when the layout has no such asset.
kite::KtBasic* Popup_MapPreview::fingerOpensOn() {
  if (!_ui) return nullptr;
  // A bonus mission's page chooses nothing for the player: its first enemy, whichever the
  // reading order of a size puts first (their icons stand at slightly different heights).
  if (_bonusData) return _ui->getAsset("monster_region_0", true).get();
  return _ui
      ->getAsset(_cursorStar >= 0 ? "star_region_" + std::to_string(_cursorStar)
                                  : std::string("btn_begin"),
                 true)
      .get();
}

// Lays an invisible target over each star for the cursor. It is called again through
// addMonsterRegions on each choice of a difficulty, so it has to be repeatable.
void Popup_MapPreview::addStarRegions() {
  if (!_stars) return;
  const Ref<UI_MapPreviewStar> easy = getStar(std::string(Difficulty::EASY));
  for (int32_t code = 0; code <= 3; ++code) {
    const auto star = getStar(Difficulty::fromInt(code));
    if (!star) continue;
    auto region = make<CursorRegion>();
    // The ID is the difficulty's number, the same one that stands in the region's name.
    region->ID = code;
    const std::string name = "star_region_" + std::to_string(code);
    region->name = name;
    // Every region takes the easy star's button size; without one, its own.
    const auto& sizeFrom = easy ? easy->getStarBtn() : star->getStarBtn();
    region->resize(sizeFrom->get_width(), sizeFrom->get_height());
    region->set_x(x + star->getStarBtn()->x);
    region->set_y(y + star->getStarBtn()->y);
    region->scrollFactor->set(0, 0);
    // The region of an earlier call is dropped before the new one takes its name.
    _ui->removeAsset(name);
    _ui->addAsset(region, name);
    if (cursor) cursor->addWidget(region);
  }
}

void Popup_MapPreview::addButtons() {
  if (!cursor || !_ui) return;
  // The order here is the order in which the cursor gets the buttons. A button the layout lacks is
  // skipped, so the same list serves all pages.
  for (const char* name : {"btn_cancel", "btn_scroll_minus", "btn_scroll_plus", "btn_begin"})
    if (const Ref<KtSprite> button = _ui->getAsset(name, true))
      cursor->addWidget(asWidget(button));
}

// Null before setupStars has run and for difficulties the site does not offer.
Ref<UI_MapPreviewStar> Popup_MapPreview::getStar(const std::string& difficulty) {
  if (!_stars) return nullptr;
  const auto it = _stars->find(difficulty);
  return it == _stars->end() ? nullptr : it->second;
}

// Makes a difficulty the current one and redraws all that depends on it.
void Popup_MapPreview::onClick(const std::string& difficulty) {
  // A difficulty without a star would select nothing and show another's waves.
  if (!getStar(difficulty)) return;
  for (auto& [name, star] : *_stars)
    if (star) star->set_selected(false);
  getStar(difficulty)->set_selected(true);
  // Set before the calls below: the enemy texts, the bosses' levels and the map's picture read
  // this field instead of a parameter.
  _difficulty = difficulty;
  if (difficulty == Difficulty::CASUAL)
    showEnemyData(casual_waves, casual_data);
  else if (difficulty == Difficulty::MEDIUM)
    showEnemyData(med_waves, med_data);
  else if (difficulty == Difficulty::HARD)
    showEnemyData(hard_waves, hard_data);
  else
    showEnemyData(easy_waves, easy_data);
  showRewardData(difficulty);
  showMapData();
  // Has to stay last, because showMonsters clears the tooltip manager and with it the stars'
  // tooltips.
  refreshTooltips();
}

// Writes the level range and the wave count, then hands the names to showMonsters. Levels 3 to 8
// read "3-8", while an equal minimum and maximum give a single number.
void Popup_MapPreview::showEnemyData(const std::optional<Waves>& waves,
                                     const std::optional<WaveSummary>& summary) {
  if (!_ui) return;
  const WaveSummary data = summary.value_or(WaveSummary{});
  const Ref<KtUIText> wavesText = textOf(_ui, "text_waves_value");
  const Ref<KtUIText> levelsText = textOf(_ui, "text_levels_value");
  if (levelsText)
    levelsText->set_text(data.minLevel == data.maxLevel
                             ? std::to_string(data.minLevel)
                             : std::to_string(data.minLevel) + "-" + std::to_string(data.maxLevel));
  if (wavesText) wavesText->set_text(std::to_string(data.numWaves));
  if (data.numWaves == -1) {
    if (wavesText) wavesText->set_text("");
    // The sign is made at the first endless difficulty and from then on only shown or hidden.
    if (!_infinity) {
      _infinity = make<KtSprite>(0.0, 0.0);
      // The scale follows the game's height against 1200, so at a height of 600 the picture is
      // drawn at half its size.
      if (auto key = U::loadMonoScaledImage("assets/gfx/_hd/ui/doodads/infinity_black.png",
                                            KtG::height / 1200.0, {.smooth = true}))
        _infinity->loadGraphic(*key);
      _infinity->scrollFactor->set(0, 0);
      if (wavesText) {
        _infinity->set_x(std::trunc(wavesText->x +
                                    (wavesText->get_width() - _infinity->get_width()) * 0.5));
        _infinity->set_y(std::trunc(wavesText->y +
                                    (wavesText->get_height() - _infinity->get_height()) * 0.5));
      }
      add(_infinity);
    }
    _infinity->set_visible(true);
  } else if (_infinity) {
    _infinity->set_visible(false);
  }
  // Casual is passed on by itself because the enemy table is asked for its casual values then.
  showMonsters(data.names, waves.value_or(Waves{}), _difficulty == Difficulty::CASUAL);
}

// Replaces the enemy icons and their tooltips with those of the given names. Waves and boss_data
// are searched again for each enemy, to find the levels it has at the current difficulty.
void Popup_MapPreview::showMonsters(const std::vector<std::string>& names, const Waves& waves,
                                    bool casual) {
  if (!_ui) return;
  const Ref<KtUIText> titleText = textOf(_ui, "text_tooltip_title");
  const Ref<KtUIText> bodyText = textOf(_ui, "text_tooltip_body");
  // The two texts are only samples of the tooltip fonts and are not meant to be read on the page.
  if (titleText) titleText->set_visible(false);
  if (bodyText) bodyText->set_visible(false);
  const Ref<FontDef> titleFormat = titleText ? FontDef::copyFromKtText(titleText) : nullptr;
  const Ref<FontDef> bodyFormat = bodyText ? FontDef::copyFromKtText(bodyText) : nullptr;
  // Empties the whole manager, the stars' tooltips included; onClick puts those back through
  // refreshTooltips.
  if (tooltips) tooltips->clear();
  const Ref<KtSprite> area = _ui->getAsset("region_types", true);
  if (!_group_icons) {
    _group_icons = _ui->getGroup("icons", true);
    if (!_group_icons) return;
    // Once, so the icons draw over the whole layout.
    _ui->remove(_group_icons, true);
    _ui->add(_group_icons);
  }
  while (_group_icons->get_members() && !_group_icons->get_members()->empty()) {
    const Ref<KtSprite> first = _group_icons->get_members()->front();
    // The removal must shorten the list, as the loop takes the front entry until none is left. An
    // empty entry is taken out too, before the null check skips the rest.
    _group_icons->remove(first, true);
    if (!first) continue;
    first->kill();
    first->destroy();
  }
  const bool styleHD = hd();
  // Both styles stand the enemies at the original style's whole factor for its own icons: the
  // HD art is drawn finer at that size.
  const int32_t iconHeight = OmniData::OMNI && OmniData::OMNI->GRAPHICS
                                 ? OmniData::OMNI->GRAPHICS->getHeight("enemy_icon")
                                 : -1;
  // The icons get half the area's height. With an area of 128 pixels and icons of 16, wholeFactor
  // is given 4. A missing icon height counts as 1, which avoids a division by zero.
  const double scale = SquareScale::wholeFactor((area ? area->get_height() : 0) * 0.5 /
                                                (iconHeight > 0 ? iconHeight : 1));
  const Ref<Factory_Enemy> factory = OmniData::OMNI ? OmniData::OMNI->factory_enemy : nullptr;
  const Ref<TooltipStyle> style = tooltipStyle(titleFormat, bodyFormat);
  // Beside its icon an enemy's box lay over the waves, the levels and Cancel: it stands at the
  // enemies' region, by the pointer as by the keys.
  const Ref<KtSprite> pin = _ui->getAsset("region_tooltip_monster", true);
  for (const auto& id : names) {
    const Ref<EnemyParams> params = factory ? factory->getEnemyParams(id, true, casual) : nullptr;
    if (!params) {
      // An id the enemy table lacks shows nothing rather than the stand-in's icon.
      vellum::core::Trace::trace(Dynamic(mapName() + ": no enemy \"" + id + "\" to preview"));
      continue;
    }
    const bool boss = params->list_types &&
                      std::find(params->list_types->begin(), params->list_types->end(), "boss") !=
                          params->list_types->end();
    Ref<KtSprite> icon;
    // Starts with the lowest above any expected level, so the first match sets both ends of the
    // range.
    int32_t lowest = 9999999, highest = 0;
    if (boss) {
      auto sprite = make<KtUISprite>(0.0, 0.0);
      const std::string path =
          U::gfx(std::string(styleHD ? "_hd/" : "_orig/") + "enemies/unknown/icon");
      const double drawn = SquareScale::figureScale(scale, SquareScale::fineness(path));
      if (auto key = U::loadMonoScaledImage(path, drawn, {.smooth = styleHD})) {
        sprite->loadGraphic(*key);
        icon = sprite;
      }
    } else if (factory) {
      icon = factory->getIcon(id, scale, -1,
                              false, false);
    }
    // An enemy without an icon is left out of the group, so it takes up no cell and gets no cursor
    // region.
    if (!icon) continue;
    _group_icons->add(icon);
    if (area) {
      icon->set_x(area->x);
      icon->set_y(area->y);
    }
    // Its levels: where it stands as a boss, and in the waves that send it.
    for (const auto& element : boss_data) {
      // Levels come from bossLevel, which falls back to an easier difficulty, so a boss that gives
      // no level for the chosen one still shows a number.
      if (bossType(element) != id) continue;
      const int32_t level = bossLevel(element, _difficulty);
      highest = std::max(highest, level);
      lowest = std::min(lowest, level);
    }
    for (const auto& wave : waves) {
      if (!wave || wave->type != id) continue;
      highest = std::max(highest, wave->level);
      lowest = std::min(lowest, wave->level);
    }
    // Nothing matched if the lowest is still above the highest; the range then reads as 0 instead
    // of the starting value.
    if (highest < lowest) lowest = highest = 0;
    const std::string body =
        EnemyTexts::getEnemyDescShort(params.get(), lowest, highest, _difficulty);
    const std::string title = boss ? "???" : UU::sysTxt(params->flavor_name.value_or(""), "u");
    auto data = tooltip(title, body, style);
    if (pin) data->pinned = make<kite::addons::ui::TooltipFixedPosition>(pin, pinAnchor());
    if (tooltips) tooltips->add(icon, data);
  }
  // The icons have to stand in their places first, because the regions made next copy their
  // positions and sizes.
  layOutIcons();
  addMonsterRegions();
}

void Popup_MapPreview::layOutIcons() {
  const auto members = _group_icons ? _group_icons->get_members() : nullptr;
  if (!members) return;
  const int32_t n = static_cast<int32_t>(members->size());
  // Up to four icons share one row; more are spread over two, the upper one taking the odd icon.
  // Five icons give three places, so three stand above and two below.
  const int32_t rows = n <= 4 ? 1 : 2;
  const int32_t places = n <= 4 ? n : (n + 1) / 2;
  const Ref<KtSprite> area = _ui->getAsset(rows == 1 ? "region_types_small" : "region_types", true);
  if (!area) return;
  // The caption follows the chosen area, since the two areas may start at different heights.
  if (const Ref<KtUIText> caption = textOf(_ui, "text_types"))
    caption->set_y(std::trunc(area->y - std::trunc(UU::pt600(5)) - caption->get_height()));
  // Without icons there is nothing to place, and the division below would be by zero.
  if (places <= 0) return;
  // In an area 300 wide starting at 10, three places give cells of 100 with their centres at 60,
  // 160 and 260.
  const double cellWidth = std::trunc(area->get_width() / places);
  const double cellHeight = std::trunc(area->get_height() / rows);
  // Each icon's visible part is centred in its cell, so the icons keep inside the area: on the
  // cell's left quarter and the area's top edge they stood left of it and over the caption.
  const double firstX = std::trunc(cellWidth * 0.5 + area->x);
  double rowY = std::trunc(cellHeight * 0.5 + area->y);
  int32_t index = 0;
  for (int32_t row = 0; row < rows; ++row) {
    double columnX = firstX;
    for (int32_t place = 0; place < places; ++place, ++index) {
      if (index >= n) break;
      const Ref<KtSprite> icon = (*members)[static_cast<size_t>(index)];
      // An icon without a picture is passed over and does not use up the cell: the next one in the
      // row takes its place.
      if (!icon || !icon->graphic) continue;
      const auto pixels = icon->updateFramePixels();
      const auto bounds = pixels ? UU::transparentBounds(*pixels) : vellum::geom::Rectangle();
      // Centres the visible part and not the picture. Pixels starting at 4 and 20 wide, in a cell
      // centred on 60, put the icon at 60 - 4 - 10 = 46.
      icon->set_x(std::trunc(columnX - bounds.x - bounds.width * 0.5));
      icon->set_y(std::trunc(rowY - bounds.y - bounds.height * 0.5));
      columnX += cellWidth;
    }
    rowY += cellHeight;
  }
}

// Gives the cursor a target for each enemy icon. The cursor's list is emptied and built again as
// stars, buttons, enemies, so that the enemies come last after each change.
void Popup_MapPreview::addMonsterRegions() {
  const auto members = _group_icons ? _group_icons->get_members() : nullptr;
  if (!members || !cursor) return;
  const size_t n = members->size();
  for (size_t i = 0; i < n; ++i)
    if (auto old = _ui->getAsset("monster_region_" + std::to_string(i), true))
      cursor->removeWidget(asWidget(old));
  cursor->clearWidgets();
  addStarRegions();
  addButtons();
  // Never below 1, so the rounding has a valid step even on a very small screen.
  const int32_t step = std::max<int32_t>(1, vellum::core::Num::toInt(std::trunc(UU::pt600(10))));
  for (size_t i = 0; i < n; ++i) {
    const Ref<KtSprite> icon = (*members)[i];
    if (!icon) continue;
    const std::string name = "monster_region_" + std::to_string(i);
    // A region left from the previous difficulty is used again and only moved and resized, so the
    // layout holds one per name.
    auto region = std::dynamic_pointer_cast<CursorRegion>(_ui->getAsset(name, true));
    if (!region) {
      region = make<CursorRegion>();
      // The number is the icon's index in the group, by which getIconFromCursorWidget finds the
      // icon again.
      region->ID = static_cast<int32_t>(i);
      region->scrollFactor->set(0, 0);
      _ui->addAsset(region, name);
    }
    region->name = name;
    region->resize(icon->get_width(), GameInput::quantize(icon->get_height(), step));
    region->set_x(icon->x);
    // Icons centred on their visible parts differ a little in height. Rounding top and height to
    // the same step evens this out for the cursor's order.
    region->set_y(GameInput::quantize(icon->y, step));
    cursor->addWidget(region);
  }
}

// Gives the stars' buttons their tooltips. It depends on showMonsters having cleared the manager,
// so call it once after each change of the enemies.
void Popup_MapPreview::refreshTooltips() {
  if (!_stars || !tooltips) return;
  // In the layout's tooltip fonts, as the enemies' are: the tooltip manager's own stays 1:1.
  const Ref<KtUIText> titleText = textOf(_ui, "text_tooltip_title");
  const Ref<KtUIText> bodyText = textOf(_ui, "text_tooltip_body");
  const Ref<TooltipStyle> style =
      tooltipStyle(titleText ? FontDef::copyFromKtText(titleText) : nullptr,
                   bodyText ? FontDef::copyFromKtText(bodyText) : nullptr);
  // Beside its star a star's box lies over the next star (Normal's over Casual): it stands
  // at the stars' region, by the pointer as by the keys.
  const Ref<KtSprite> region = _ui ? _ui->getAsset("region_tooltip_star", true) : nullptr;
  for (const auto& [name, star] : *_stars) {
    if (!star) continue;
    // The shown names differ from the inner ones: easy is looked up as NORMAL, medium as ADVANCED
    // and hard as EXTREME, both for the title and for the text.
    std::string word = "UNKNOWN";
    if (name == Difficulty::CASUAL) word = "CASUAL";
    else if (name == Difficulty::EASY) word = "NORMAL";
    else if (name == Difficulty::MEDIUM) word = "ADVANCED";
    else if (name == Difficulty::HARD) word = "EXTREME";
    auto data = tooltip(UU::sysTxt("$MISC_" + word, "fu"), UU::sysTxt("$TOOLTIP_" + word), style);
    if (region) data->pinned = make<kite::addons::ui::TooltipFixedPosition>(region, pinAnchor());
    tooltips->add(star->getStarBtn(), data);
  }
}

// Pins the tooltips to a region or lets them go. An empty region name counts as letting go, and
// hasSticky records the state for the cursor and pointer handlers.
void Popup_MapPreview::onStickyTooltip(bool sticky, const std::string& regionName) {
  if (!tooltips) return;
  if (!sticky || regionName.empty()) {
    hasSticky = false;
    tooltips->set_showTooltipArrow(true);
    tooltips->set_fixedPosition(nullptr);
    return;
  }
  hasSticky = true;
  // The arrow is switched off because a pinned box does not stand beside its owner.
  tooltips->set_showTooltipArrow(false);
  if (const Ref<KtSprite> region = _ui ? _ui->getAsset(regionName, true) : nullptr)
    tooltips->set_fixedPosition(make<kite::addons::ui::TooltipFixedPosition>(region, pinAnchor()));
}

void Popup_MapPreview::onCursorEvent(const std::string& code, const Sender& widget) {
  VEXILPopUp::onCursorEvent(code, widget);
  // Handling the event in the base class may already have closed the popup.
  if (destroyed) return;
  // The keys' finger on a star pins its tooltip at the stars' region; elsewhere it lets go.
  const auto region = std::dynamic_pointer_cast<CursorRegion>(widget);
  if (region && region->name && region->name->find("star_region") != std::string::npos)
    onStickyTooltip(true, "region_tooltip_star");
  else if (hasSticky)
    onStickyTooltip(false);
}

void Popup_MapPreview::onActionAnalog(kite::input::actions::KtActionAnalog& action) {
  VEXILPopUp::onActionAnalog(action);
  // The pointer moving lets a pinned tooltip go.
  if (hasSticky) onStickyTooltip(false);
}

std::string Popup_MapPreview::getStarDifficultyFromCursorWidget(const Sender& widget) {
  if (_stars)
    for (const auto& [name, star] : *_stars)
      if (star && widget && asWidget(star->getStarBtn()) == widget) return star->difficulty;
  return "unknown";
}

// Relies on the ID that addMonsterRegions gave the region, which is the icon's place in the group.
// An ID outside the group gives null.
Ref<KtSprite> Popup_MapPreview::getIconFromCursorWidget(const Sender& widget) {
  const auto basic = std::dynamic_pointer_cast<kite::KtBasic>(widget);
  if (!widget) return nullptr;
  const int32_t id = basic ? basic->ID : 0;
  const auto members = _group_icons ? _group_icons->get_members() : nullptr;
  if (id < 0 || !members || static_cast<size_t>(id) >= members->size()) return nullptr;
  return (*members)[static_cast<size_t>(id)];
}

void Popup_MapPreview::showMapData(const std::optional<std::string>& mapId) {
  if (!_ui) return;
  const Ref<KtSprite> region = _ui->getAsset("region_thumbnail", true);
  // A bonus mission passes its own id, as it has no site; otherwise the site's level id is used.
  const std::string map = mapId ? *mapId : (_pearlData ? _pearlData->level_id.value_or("") : "");
  if (!region || map.empty() || !OmniData::OMNI || !OmniData::OMNI->index ||
      !GameSessionData::SESSION)
    return;
  const int32_t perSquare = OmniData::OMNI->index->tiles_per_square;
  const int32_t tilesHigh = GameSessionData::SESSION->heightInSquares * perSquare;
  const int32_t tilesWide = GameSessionData::SESSION->widthInSquares * perSquare;
  if (tilesHigh <= 0 || tilesWide <= 0) return;
  // At least a pixel a tile: a region lower than the map would draw nothing.
  const int32_t scale =
      std::max(1, vellum::core::Num::toInt(std::trunc(region->get_height() / tilesHigh)));
  const int32_t height = tilesHigh * scale;
  const int32_t width = tilesWide * scale;
  const int32_t X = vellum::core::Num::toInt(std::trunc(region->x + (region->get_width() - width) * 0.5));
  const int32_t Y =
      vellum::core::Num::toInt(std::trunc(region->y + (region->get_height() - height) * 0.5));
  // The preview is made for one difficulty, so another choice needs a new one. The old one has to
  // leave the popup before it is destroyed.
  if (thePreview) {
    remove(thePreview, true);
    thePreview->destroy();
    thePreview = nullptr;
  }
  thePreview = make<BattleFieldPreview>(X, Y, map, _difficulty, scale);
  add(thePreview);
  // The cursor is taken out and added again so that it draws over the new map.
  if (cursor) {
    remove(cursor, true);
    add(cursor);
  }
}

// Shows both rewards of a difficulty and marks by font which are already earned. A merely passed
// site shows the pass reward as earned and the perfect one as open; a perfect result marks both.
void Popup_MapPreview::showRewardData(const std::string& difficulty) {
  if (!_ui || !_pearlData) return;
  const bool plus = OmniData::OMNI && OmniData::OMNI->PLAY_PLUS;
  const Ref<ScenarioReward> pass = _pearlData->getReward(difficulty, false, plus);
  const Ref<ScenarioReward> perfect = _pearlData->getReward(difficulty, true, plus);
  const Ref<GameProgress> game = progress();
  const PearlStatus status =
      game ? game->getPearlStatus(_pearlData->level_id.value_or(""), difficulty) : PearlStatus::None;
  const Ref<FontDef> passStyle =
      status == PearlStatus::None ? _textDefRewardNotEarned : _textDefRewardEarned;
  const Ref<FontDef> perfectStyle =
      status == PearlStatus::Perfect ? _textDefRewardEarned : _textDefRewardNotEarned;
  showRewardLine(pass, "text_reward_pass", "text_reward_pass_value", passStyle, _itemPassed);
  showRewardLine(perfect, "text_reward_perfect", "text_reward_perfect_value", perfectStyle,
                 _itemPerfect);
}

// Writes one reward line and swaps its icon. The icon parameter refers to the popup's own field,
// so what is made here is found and replaced at the next choice.
void Popup_MapPreview::showRewardLine(const Ref<ScenarioReward>& reward, const std::string& label,
                                      const std::string& value, const Ref<FontDef>& style,
                                      Ref<KtUISprite>& icon) {
  const Ref<KtUIText> labelText = textOf(_ui, label);
  const Ref<KtUIText> valueText = textOf(_ui, value);
  if (style) {
    // The font goes on first, because the icon's size and place below are measured on the styled
    // texts.
    if (labelText) style->apply(nullptr, labelText);
    if (valueText) style->apply(nullptr, valueText);
  }
  // A difficulty without that reward shows an empty value.
  if (valueText) valueText->set_text(reward ? reward->shownDescription() : std::string());
  if (reward && reward->item && labelText && valueText) {
    const double height = labelText->get_height();
    // In the original style the icon is a quarter higher than the label: a label of 20 pixels
    // gives an icon of 25.
    const double size = hd() ? height : std::trunc(1.25 * height);
    auto made = StatusIcons::getItemIcon(reward->item, size);
    if (icon) {
      _ui->remove(icon, true);
      icon->destroy();
      icon = nullptr;
    }
    icon = made;
    if (icon) {
      icon->set_x(valueText->x);
      icon->set_y(valueText->y + (valueText->get_height() - icon->get_height()) * 0.5);
      _ui->add(icon);
      icon->set_visible(true);
      // The leading spaces make room for the icon, which stands at the start of the value.
      valueText->set_text("  " + valueText->text);
    }
  } else if (icon) {
    // The icon is kept and only hidden, until a later choice with an item replaces it.
    icon->set_visible(false);
  }
}

// Returns the reward's item, or looks it up from a value made of class, id and level.
// "weapon_book_3" becomes the accessory "book" at level 3. Null when the value does not have
// exactly three parts or no item index is loaded.
Ref<Item> Popup_MapPreview::getItemFromReward(const Ref<ScenarioReward>& reward) {
  if (!reward) return nullptr;
  if (reward->item) return reward->item;
  std::vector<std::string> parts = split(reward->value, '_');
  if (parts.size() != 3) return nullptr;
  // A book is an accessory.
  if (lower(parts[0]) == "weapon" && lower(parts[1]) == "book") parts[0] = "accessory";
  if (!OmniData::OMNI || !OmniData::OMNI->itemIndex) return nullptr;
  bool ok = false;
  int32_t level = vellum::core::Num::parseInt(parts[2], &ok);
  // A level that is no number counts as 0 and does not give up the whole item.
  if (!ok) level = 0;
  return OmniData::OMNI->itemIndex->getItem(enums::ItemClasses::fromString(parts[0]), parts[1],
                                            level);
}

// Only names the page in traces and errors; the text is not shown to the player.
std::string Popup_MapPreview::mapName() const {
  if (_bonusData && _bonusData->bonus) return "bonus mission \"" + _bonusData->bonus->id + "\"";
  if (_pearlData) return "map \"" + _pearlData->level_id.value_or("") + "\"";
  return "map preview";
}

// Fills the bonus page, which has no stars: a mission is previewed with its easy waves only, in
// keeping with beginBonus. Then comes a line for each reward with its condition.
void Popup_MapPreview::setupBonus() {
  if (!_ui) return;
  _ui->setMode("bonus");
  const Ref<BonusData> bonus = _bonusData ? _bonusData->bonus : nullptr;
  if (!bonus) return;
  if (_text_title) _text_title->set_text(UU::sysTxt(bonus->title));
  if (_text_body) _text_body->set_text(withHeroNames(UU::sysTxt(bonus->description)));
  // Must come before getWaveData, which counts the bosses in.
  if (auto found = MapPreviewXml::getAllyBossXML(bonus->id)) {
    boss_data = found->bosses;
    ally_data = found->allies;
  }
  easy_waves = MapPreviewXml::bakeWaveXml(bonus->id, "easy");
  easy_data = getWaveData(easy_waves.value_or(Waves{}), "easy");
  showMapData(bonus->id);
  showEnemyData(easy_waves, easy_data);

  // Each pass keeps its own record, so a reward earned in the first one does not show as earned in
  // the second.
  const Ref<BonusProgressEntry> entry =
      OmniData::OMNI && OmniData::OMNI->PLAY_PLUS
          ? (OmniData::OMNI->bonusProgress_plus
                 ? OmniData::OMNI->bonusProgress_plus->getBonusProgressEntry(bonus->id)
                 : nullptr)
          : (OmniData::OMNI && OmniData::OMNI->bonusProgress
                 ? OmniData::OMNI->bonusProgress->getBonusProgressEntry(bonus->id)
                 : nullptr);
  const size_t count = bonus->reward_feats.elements
                           ? static_cast<size_t>(ArrayStringPair::pairLength(bonus->reward_feats))
                           : 0;
  for (size_t i = 0; i < count; ++i) {
    // A condition whose reward is missing gets no line, and the remaining ones move up.
    if (!bonus->rewards || i >= bonus->rewards->size() || !(*bonus->rewards)[i]) continue;
    const Ref<ScenarioReward> reward = (*bonus->rewards)[i];
    const auto index = static_cast<int32_t>(i);
    const std::string feat = ArrayStringPair::a(bonus->reward_feats, index).value_or("");
    const std::string goal = ArrayStringPair::b(bonus->reward_feats, index).value_or("");
    std::string criterion;
    if (feat == "reach_wave")
      criterion = replaceAll(UU::sysTxt("$BONUS_REACH_WAVE"), "<WAVE_NUM>", goal);
    else if (feat == "kill_wave")
      criterion = replaceAll(UU::sysTxt("$BONUS_BEAT_WAVE"), "<WAVE_NUM>", goal);
    else if (feat == "pass")
      criterion = UU::upperText(UU::sysTxt("$MISC_PASS"));
    else if (feat == "perfect")
      criterion = UU::upperText(UU::sysTxt("$MISC_PERFECT"));
    else
      throw vellum::core::Error(mapName() + ": unknown bonus criteria: " + feat);
    const std::string type = lower(reward->type);
    // Stays as the text for a reward type not handled below.
    std::string text = ".........";
    Ref<Item> item;
    if (type == "gold") {
      text = reward->value + " " + UU::upperText(UU::sysTxt("$MISC_SCRAP"));
    } else if (type == "xp") {
      text = reward->value + " " + UU::upperText(UU::sysTxt("$MISC_XP"));
    } else if (type == "item") {
      // The item found is stored in the reward itself, so the next preview of the mission need not
      // search again.
      if (!reward->item) reward->item = getItemFromReward(reward);
      item = reward->item;
      if (!item) {
        vellum::core::Trace::trace(Dynamic(mapName() + ": the reward \"" + reward->value +
                                           "\" names no item"));
        continue;
      }
      text = item->get_name();
    }
    bool earned = false;
    bool found = false;
    // A stored achievement decides even when it says not achieved. Only without one is the
    // mission's own rewards_earned list asked, where a 1 means earned.
    if (entry && entry->achievements && i < entry->achievements->size() &&
        (*entry->achievements)[i]) {
      found = true;
      earned = (*entry->achievements)[i]->achieved;
    }
    if (!found)
      earned = bonus->rewards_earned && i < bonus->rewards_earned->size() &&
               (*bonus->rewards_earned)[i] == 1;
    auto line = make<Popup_MapPreview_BonusLine>(criterion, text, item, _ui, _tongue);
    bonusLines.push_back(line);
    line->set_locked(!earned);
    add(line);
  }
  const Ref<KtSprite> region = _ui->getAsset("reg_bonus", true);
  if (!region || bonusLines.empty()) return;
  const double n = static_cast<double>(bonusLines.size());
  // Spreads the lines with equal gaps above, between and below. Three lines of 20 in a region of
  // 100 leave (100 - 60) / 4 = 10, so they start at 10, 40 and 70.
  const double gap = (region->get_height() - n * bonusLines.front()->get_height()) / (n + 1);
  double y_ = region->y;
  for (const auto& line : bonusLines) {
    line->set_x(region->x + region->get_width() * 0.5 - line->get_width() * 0.5);
    line->set_y(y_ + gap);
    y_ = line->y + line->get_height();
  }
}

// Over the bonus list the parent is kept running, so that its rows still react and another mission
// can be picked while this preview is open. The check comes after the base update, which may have
// closed the popup.
void Popup_MapPreview::update(double elapsed) {
  VEXILPopUp::update(elapsed);
  if (isBonus && !destroyed)
    if (const auto parent = get_parentState()) parent->update(elapsed);
}

void Popup_MapPreview::destroy() {
  // The timer holds a callback into this popup, so it has to be stopped before anything is
  // released.
  if (_cursorTimer) {
    _cursorTimer->cancel();
    _cursorTimer = nullptr;
  }
  bonusLines.clear();
  thePreview = nullptr;
  _group_icons = nullptr;
  _infinity = nullptr;
  _itemPassed = nullptr;
  _itemPerfect = nullptr;
  _text_title = nullptr;
  _text_body = nullptr;
  _pearlData = nullptr;
  // Comes last, after the popup's own references are dropped, so nothing here still points at
  // sprites the base class takes down.
  VEXILPopUp::destroy();
}

// Handles cancel and begin itself. On a bonus page other choices go on to the parent, so
// "select_challenge" from the list below reaches its handler, which closes this preview and opens
// the next.
void Popup_MapPreview::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                                const Params& params) {
  if (name != "click_button" || !params || params->empty()) return;
  GameInput::checkClickSound(name, params.get());
  const std::string choice = (*params)[0].toString();
  if (choice == "cancel") {
    closeThis();
  } else if (choice == "begin") {
    if (isBonus)
      beginBonus();
    else
      beginPearl();
  } else if (isBonus) {
    if (auto* parent = castParent()) parent->getEvent(name, sender, data, params);
  }
}

void Popup_MapPreview::onActionDigital(kite::input::actions::KtActionDigital& action) {
  // Compared by identity, since only this popup's own select action starts the battle.
  const bool select = aSelect && &action == aSelect.get();
  // With the finger shown the select presses what it shows (a star, Cancel), as Return does.
  if (select && module && module->pressFinger()) return;
  VEXILPopUp::onActionDigital(action);
  // The base class sees the action first and may close the popup; starting a battle after that has
  // to be prevented.
  if (destroyed || !select) return;
  if (isBonus)
    beginBonus();
  else
    beginPearl();
}

// The one way into a battle or town. Callers give either a site or a mission and pass null for the
// other.
void Popup_MapPreview::enter(const Ref<PearlData>& pearl, const Ref<BonusData>& bonus,
                             const std::string& difficulty) {
  KtG::switchState(make<State_Transition>(make<PearlParams>(pearl, bonus, difficulty)));
}

void Popup_MapPreview::beginPearl() {
  if (!_pearlData) return;
  // A town has no difficulty to choose and may first bring the progress to an end, so it takes its
  // own way.
  if (PearlTypes::fromString(_pearlData->type) == PearlType::Place) {
    checkStartTown();
    return;
  }
  enter(_pearlData, nullptr, _difficulty);
}

void Popup_MapPreview::checkStartTown() {
  if (!_pearlData) return;
  const std::string levelId = _pearlData->level_id.value_or("");
  const Ref<GameProgress> game = progress();
  if (game) {
    // The visit is recorded before the check for completion, so the check can take it into
    // account.
    game->startedTown(levelId);
    if (game->checkForCompletion(UU::bakeGameProgression())) {
      // When the check succeeds the town is not entered from here: the parent gets its level id as
      // pending and decides what follows.
      if (auto* parent = castParent())
        parent->getEvent("pending_town", nullptr, Dynamic(levelId), nullptr);
      return;
    }
  }
  enter(_pearlData, nullptr, _difficulty);
}

void Popup_MapPreview::beginBonus() {
  if (!_bonusData || !_bonusData->bonus) return;
  // Uses easy whatever _difficulty holds, matching the waves setupBonus has shown.
  enter(nullptr, _bonusData->bonus, std::string(Difficulty::EASY));
}

void Popup_MapPreview::closeThis() {
  // The parent is told before close, while this popup is still attached to it.
  if (auto* parent = castParent())
    parent->getEvent("close_map_preview", nullptr, Dynamic("cancel"), nullptr);
  close();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_MapPreview, "com.corvanta.vexil.Popup_MapPreview",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
