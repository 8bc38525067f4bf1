#include "vexil/screens/Popup_MapPreview.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/U.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/UI_MapPreviewStar.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::KtSprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using enums::Difficulty;
using enums::PearlStatus;
using enums::PearlType;
using enums::PearlTypes;

namespace {

Ref<GameProgress> progress() {
  return Main::OMNI ? Main::OMNI->get_currGameProgress() : nullptr;
}

std::string withHeroNames(const std::string& text) {
  if (Main::OMNI && Main::OMNI->party_data) return Main::OMNI->party_data->replaceHeroNameFlags(text);
  return text;
}

}  // namespace

void Popup_MapPreview::init(const Ref<PearlData>& pearl, const std::shared_ptr<BonusInfo>& bonusInfo) {
  _pearlType = PearlType::Battle;
  _difficulty = "easy";
  isBonus = false;
  hasSticky = true;
  cursorJumpedThisFrame = false;
  VEXILPopUp::init();
  _pearlData = pearl;
  _bonusData = bonusInfo;
  isBonus = bonusInfo && bonusInfo->bonus;
}

void Popup_MapPreview::create() {
  _xml_id = std::string(LAYOUT);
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
  if (cursor) cursor->scrollFactor->set(0, 0);
  _text_title = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("text_title"));
  _text_body = std::dynamic_pointer_cast<KtUIText>(_ui->getAsset("text_body"));
  if (_bonusData) {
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
  const double dx = KtG::width + x_ - (back->x + back->get_width());
  const double dy = y_ - back->y;
  _ui->set_x(_ui->x + dx);
  _ui->set_y(_ui->y + dy);
}

void Popup_MapPreview::setupBonus() {
  if (!_ui) return;
  _ui->setMode("bonus");
  const Ref<BonusData> bonus = _bonusData ? _bonusData->bonus : nullptr;
  if (!bonus) return;
  if (_text_title) _text_title->set_text(UU::sysTxt(bonus->title));
  if (_text_body) _text_body->set_text(withHeroNames(UU::sysTxt(bonus->description)));
}

void Popup_MapPreview::setup() {
  if (!_ui || !_pearlData) return;
  _pearlType = PearlTypes::fromString(_pearlData->type);
  const bool small = !(_pearlData->hasHard && _pearlData->hasMed);
  // Only a style template of rewards not yet earned.
  _ui->removeAsset("text_reward_not_earned");
  if (_pearlType == PearlType::Place || small)
    setupSmall();
  else
    setupStars();
  UU::popButtons({"btn_cancel", "btn_begin"}, _ui);
}

void Popup_MapPreview::showIndexTexts() {
  const std::string id = UU::upperText(_pearlData->level_id.value_or(""));
  if (_text_title) _text_title->set_text(UU::sysTxt("$INDEX_" + id + "_TITLE"));
  if (_text_body) _text_body->set_text(withHeroNames(UU::sysTxt("$INDEX_" + id + "_TEXT")));
}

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
    _ui->setMode("destroyed");
  } else {
    body = UU::sysTxt("$INDEX_" + id + "_TEXT");
  }
  if (_text_body) _text_body->set_text(withHeroNames(body));
  if (auto region = _ui->getAsset("reg_text_body_small")) {
    if (_text_body) {
      const double textHeight =
          _text_body->textField ? _text_body->textField->get_textHeight() : _text_body->get_height();
      _text_body->set_x(std::trunc(region->x +
                                   (region->get_width() - _text_body->get_width()) * 0.5));
      _text_body->set_y(std::trunc(region->y + (region->get_height() - textHeight) * 0.5));
    }
    _ui->removeAsset("reg_text_body_small");
  }
}

Popup_MapPreview::WaveSummary Popup_MapPreview::getWaveData(const Waves& waves,
                                                           const std::string& difficulty) {
  WaveSummary summary;
  summary.numWaves = static_cast<int32_t>(waves.size());
  int32_t lowest = 999999, highest = 0;
  for (const auto& boss : boss_data) {
    const int32_t level = U::xml_i(boss, difficulty);
    lowest = std::min(lowest, level);
    highest = std::max(highest, level);
    summary.types.emplace_back("Boss");
    summary.names.push_back(U::xml_name(boss));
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
    if (wave->isInfinite) summary.numWaves = -1;
  }
  for (auto& type : summary.types) type = UU::FU(type);
  summary.minLevel = lowest;
  summary.maxLevel = highest;
  return summary;
}

void Popup_MapPreview::calcWaveData() {
  const std::string map = _pearlData ? _pearlData->level_id.value_or("") : std::string();
  if (auto found = UU::getAllyBossXML(map)) {
    boss_data = found->bosses;
    ally_data = found->allies;
  }
  easy_waves = UU::bakeWaveXml(map, "easy");
  med_waves = UU::bakeWaveXml(map, "medium");
  hard_waves = UU::bakeWaveXml(map, "hard");
  easy_data = getWaveData(easy_waves.value_or(Waves{}), "easy");
  med_data = getWaveData(med_waves.value_or(Waves{}), "medium");
  hard_data = getWaveData(hard_waves.value_or(Waves{}), "hard");
}

void Popup_MapPreview::setupStars() {
  _ui->setMode("big");
  if (VEXILState::roundPositions && module) module->initRound();
  calcWaveData();
  const auto statusStyle = _ui->getLabelStyleFromDefinition("label_status");
  const auto difficultyStyle = _ui->getLabelStyleFromDefinition("label_difficulty");
  _stars.emplace();
  std::string preselected(Difficulty::HARD);
  const Ref<GameProgress> game = progress();
  for (int32_t i = 0; i <= 3; ++i) {
    const std::string regionName = "reg_star_" + std::to_string(i);
    const Ref<KtSprite> region = _ui->getAsset(regionName);
    if (!region) continue;
    const std::string d = Difficulty::fromInt(i);
    PearlStatus status = PearlStatus::None;
    if (game) {
      const auto entry = game->getPearlProgress(_pearlData->id, d);
      if (entry && entry->y == 2) status = PearlStatus::Perfect;
      if (entry && entry->y == 1) status = PearlStatus::Passed;
    }
    if (status == PearlStatus::None && Difficulty::toInt(d) < Difficulty::toInt(preselected))
      preselected = d;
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
    _ui->addAsset(star, "star_" + d);
    _ui->removeAsset(regionName);
    star->clickSignal->add([this](const std::string& chosen) { onClick(chosen); });
    (*_stars)[d] = star;
  }
  showIndexTexts();
  if (cursor) cursor->clearWidgets();
  addStarRegions();
  onClick(preselected);
  if (usingGamepad) {
    _cursorStar = Difficulty::toInt(preselected);
    _cursorTimer = make<kite::util::KtTimer>();
    _cursorTimer->start(CURSOR_DELAY,
                        kite::util::KtTimer::Callback::bind(this, &Popup_MapPreview::onCursorTimer));
  }
  UU::popButtons({"btn_scroll_minus", "btn_scroll_plus"}, _ui);
}

void Popup_MapPreview::onCursorTimer(const Ref<kite::util::KtTimer>&) {
  _cursorTimer = nullptr;
  if (destroyed || !_ui || !cursor) return;
  const Ref<KtSprite> region =
      _ui->getAsset("star_region_" + std::to_string(_cursorStar));
  cursor->set_visible(true);
  int32_t index = -1;
  if (cursor->_widgets && region) {
    const auto widget = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
        std::static_pointer_cast<vellum::core::Object>(region));
    const auto& list = *cursor->_widgets;
    const auto it = std::find(list.begin(), list.end(), widget);
    if (it != list.end()) index = static_cast<int32_t>(it - list.begin());
  }
  cursor->set_location(index);
  onCursorEvent("cursor_jump", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
                                   std::static_pointer_cast<vellum::core::Object>(region)));
}

void Popup_MapPreview::addStarRegions() {
  if (!_stars) return;
  const Ref<UI_MapPreviewStar> easy = getStar(std::string(Difficulty::EASY));
  for (int32_t code = 0; code <= 3; ++code) {
    const auto star = getStar(Difficulty::fromInt(code));
    if (!star) continue;
    auto region = make<CursorRegion>();
    region->ID = code;
    const std::string name = "star_region_" + std::to_string(code);
    region->name = name;
    // Every region takes the easy star's button size; without one, its own.
    const auto& sizeFrom = easy ? easy->getStarBtn() : star->getStarBtn();
    region->resize(sizeFrom->get_width(), sizeFrom->get_height());
    region->set_x(x + star->getStarBtn()->x);
    region->set_y(y + star->getStarBtn()->y);
    region->scrollFactor->set(0, 0);
    _ui->removeAsset(name);
    _ui->addAsset(region, name);
    if (cursor) cursor->addWidget(region);
  }
}

Ref<UI_MapPreviewStar> Popup_MapPreview::getStar(const std::string& difficulty) {
  if (!_stars) return nullptr;
  const auto it = _stars->find(difficulty);
  return it == _stars->end() ? nullptr : it->second;
}

void Popup_MapPreview::onClick(const std::string& difficulty) {
  // A difficulty without a star would select nothing and show another's waves.
  if (!getStar(difficulty)) return;
  for (auto& [name, star] : *_stars)
    if (star) star->set_selected(false);
  getStar(difficulty)->set_selected(true);
  _difficulty = difficulty;
  if (difficulty == Difficulty::MEDIUM)
    showEnemyData(med_waves, med_data);
  else if (difficulty == Difficulty::HARD)
    showEnemyData(hard_waves, hard_data);
  else
    showEnemyData(easy_waves, easy_data);
  showRewardData(difficulty);
  showMapData();
  refreshTooltips();
}

void Popup_MapPreview::showEnemyData(const std::optional<Waves>&, const std::optional<WaveSummary>&) {}
void Popup_MapPreview::showRewardData(const std::string&) {}
void Popup_MapPreview::showMapData() {}
void Popup_MapPreview::refreshTooltips() {}

void Popup_MapPreview::update(double elapsed) {
  VEXILPopUp::update(elapsed);
  if (isBonus && !destroyed)
    if (const auto parent = get_parentState()) parent->update(elapsed);
  cursorJumpedThisFrame = false;
}

void Popup_MapPreview::destroy() {
  if (_cursorTimer) {
    _cursorTimer->cancel();
    _cursorTimer = nullptr;
  }
  _text_title = nullptr;
  _text_body = nullptr;
  _pearlData = nullptr;
  VEXILPopUp::destroy();
}

void Popup_MapPreview::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                                const Params& params) {
  if (name != "click_button" || !params || params->empty()) return;
  UU::checkClickSound(name, params.get());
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
  VEXILPopUp::onActionDigital(action);
  if (destroyed || !aSelect || &action != aSelect.get()) return;
  if (isBonus)
    beginBonus();
  else
    beginPearl();
}

void Popup_MapPreview::enter(const Ref<PearlData>& pearl, const Ref<BonusData>& bonus,
                             const std::string& difficulty) {
  KtG::switchState(make<State_Transition>(make<PearlParams>(pearl, bonus, difficulty)));
}

void Popup_MapPreview::beginPearl() {
  if (!_pearlData) return;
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
    game->startedTown(levelId);
    if (game->checkForCompletion(UU::bakeGameProgression())) {
      if (auto* parent = castParent())
        parent->getEvent("pending_town", nullptr, Dynamic(levelId), nullptr);
      return;
    }
  }
  enter(_pearlData, nullptr, _difficulty);
}

void Popup_MapPreview::beginBonus() {
  if (!_bonusData || !_bonusData->bonus) return;
  enter(nullptr, _bonusData->bonus, std::string(Difficulty::EASY));
}

void Popup_MapPreview::closeThis() {
  if (auto* parent = castParent())
    parent->getEvent("close_map_preview", nullptr, Dynamic("cancel"), nullptr);
  close();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_MapPreview, "com.corvanta.vexil.Popup_MapPreview",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
