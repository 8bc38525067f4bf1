/*
 * Builds the battle effects in one pass, then only feeds them frame time. Creation runs the game's
 * start-up, makes its hub the global one and gives that hub an effect factory, from which the psi
 * ball later comes. The hub's options are shared state: they are swapped just before each number
 * is made, so a number is built under its own record's art style. Sprites added to the state are
 * updated through it, while the factory is destroyed by hand.
 */
#include "BattleEffectsScene.h"

#include <cstdio>
#include <string>

#include "kite/KtG.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/NumberEffectParams.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/GameClock.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Options choosing the sprites' art style.
Ref<vx::OptionsData> spriteStyle(bool hd) {
  // The maps nest as video, graphics, sprites, and are filled from the innermost outwards.
  auto tree = Dynamic::map(), video = Dynamic::map(), graphics = Dynamic::map();
  graphics->set("sprites", hd ? "hd" : "original");
  video->set("graphics", Dynamic(graphics));
  tree->set("video", Dynamic(video));
  return make<vx::OptionsData>(Dynamic(tree));
}

// What the battle would show for a kind: an amount, or the word of a word kind.
std::string textOf(int32_t type) {
  using S = vx::enums::DamageSignal;
  switch (type) {
    case S::BLUNTED: return "blunt";
    case S::INEFFECTIVE: return "immune";
    case S::MISSED: return "miss";
    case S::TROLLOL: return "troll";
    case S::COUNTER: return "counter";
    case S::DEVOURED: return "devoured";
    case S::EXALTED_BARRIER: return "barrier";
    case S::SAVED: return "saved!";
    // Each remaining kind gets its own amount: kind 2 shows 7 + 2 * 13 = 33, kind 3 shows 46.
    default: return std::to_string(7 + type * 13);
  }
}

}  // namespace

void BattleEffectsState::create() {
  kite::KtG::cameras->set_bgColor(0xFF203040);
  loom::Assets::initialize();
  auto state = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = state->_omni;
  const Ref<vx::OmniData>& hub = state->_omni;
  _factory = make<vx::Factory_Effect>(hub.get());
  hub->factory_effect = _factory;
  // Tested here because the loop below dereferences the list.
  if (!hub->list_number_effects) throw vellum::core::Error("display-demo: no number effects");

  // Every number starts again where it began once it has landed.
  vx::NumberEffect::OnKill again = [](const Ref<vx::NumberEffect>& n) {
    n->point->set(n->point->x, n->point->y);
    // The same sprite is used again, so nothing new has to be added to the state.
    n->revive();
    n->startBounce(n->point, n->text);
  };
  // Numbers placed so far, original style first, then HD. Each side fills its own grid even if the
  // records mix the styles.
  int32_t shown[2] = {0, 0};
  for (const auto& record : *hub->list_number_effects) {
    const int32_t side = record->isHD ? 1 : 0;
    hub->options = spriteStyle(record->isHD);
    // The slot within the side, two to a row. The third HD record has i = 2, so it starts at x =
    // 400 + 150 + 0 - 32 = 518 and y = 20 + 54 = 74.
    const int32_t i = shown[side]++;
    // A centred number ends at the middle of its square: columns by their right edges.
    auto start = make<kite::math::KtPoint>(side * 400 + 150.0 + (i % 2) * 200 - SQUARE / 2,
                                           20.0 + (i / 2) * 54);
    add(make<vx::NumberEffect>(record, textOf(record->type), SQUARE, start, true, false, 0.0,
                               again));
  }
  // The last record may have left the HD style set; what follows is made under the original one.
  hub->options = spriteStyle(false);

  _psi = _factory->getTargetEffect("psi_get", SQUARE, make<kite::math::KtPoint>(360.0, 540.0),
                                   make<kite::math::KtPoint>(60.0, 560.0), 120);
  _psi->content = "psi";
  _psi->startAnim(true);
  add(_psi);

  vx::InteractiveSpriteParams params;
  // Each link is tested before the next is followed, so a gap anywhere gives null and ends in the
  // error below.
  params.data = hub->index && hub->index->interactives && hub->index->interactives->count("bomb")
                    ? hub->index->interactives->at("bomb")
                    : nullptr;
  if (!params.data) throw vellum::core::Error("display-demo: the map index has no bomb");
  params.time = 3;
  params.triggerCallback = [](const Ref<vx::InteractiveSprite>& bomb) {
    std::printf("bomb %s\n", bomb->data->id.value_or("").c_str());
    // Flushed so that the line comes out at once even when the output is a pipe.
    std::fflush(stdout);
  };
  _bomb = make<vx::InteractiveSprite>(params);
  _bomb->makeGraphic(32, 32, 0xFF303030);
  _bomb->set_x(560);
  _bomb->set_y(540);
  add(_bomb);
}

void BattleEffectsState::update(double elapsed) {
  // The battle sprites move and animate by the game's frame time.
  vx::GameClock::elapsed = elapsed;
  KtState::update(elapsed);
}

void BattleEffectsState::destroy() {
  // The factory is still null if create never got as far as making it.
  if (_factory) _factory->destroy();
  _factory = nullptr;
  _psi = nullptr;
  _bomb = nullptr;
  KtState::destroy();
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattleEffectsState, "displayDemo.BattleEffectsState",
                    kite::KtState) {
  c.constructor();
}
