/*
 * Turns a matching hint into a pooled effect on the screen and takes it back when its animation
 * ends. `checkHint` fills the pending list and `showHint` starts one effect from it; that effect's
 * callback runs `killHint`, which starts the next, until the list is used up. `_placed` remembers,
 * for each effect, its display state and pool name, which `giveBack` uses to undo what showing it
 * changed. `init` has to come first, as it sets the owner and the two callables.
 */
#include "vexil/tutorials/HintBucket.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Trace.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/IVEXILState.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {
bool matches(const std::string& pattern, const std::string& given) {
  // Only the pattern side has wildcards: a given "*" matches just the patterns "" and "*".
  return pattern.empty() || pattern == "*" || pattern == given;
}

void skip(const HintData& hint, const std::string& why) {
  vellum::core::Trace::trace(
      vellum::core::Dynamic("Hint \"" + hint.id + "\" is not shown: " + why));
}
}  // namespace

void HintBucket::init(IVEXILState* owner) {
  state = owner;
  getHintLoc = HintLoc::bind(this, &HintBucket::_getHintLoc);
  add = Add::bind(this, &HintBucket::_add);
}

void HintBucket::destroy() {
  state = nullptr;
  if (hint_list) hint_list->clear();
  if (hint_effects) {
    // The effects are moved to a local list first, so the member list is already empty while each
    // one is given back.
    Effects shown = std::move(*hint_effects);
    hint_effects->clear();
    for (const Ref<Effect>& e : shown) giveBack(e);
  }
  _placed.clear();
  hint_list = nullptr;
  hint_effects = nullptr;
  getHintLoc = nullptr;
  add = nullptr;
}

void HintBucket::checkHint(const std::string& kind, const std::string& value,
                           const std::string& param) {
  OmniData* hub = OmniData::OMNI.get();
  if (!hub || !hub->party_data ||
      !hub->party_data->checkForSpecialRule(enums::SpecialRuleType::SECRET))
    return;
  // Replaced even when nothing matches, which drops the hints left from an earlier check.
  hint_list = std::make_shared<Hints>(getHints(kind, value, param));
  showHint();
}

HintBucket::Hints HintBucket::getHints(const std::string& kind, const std::string& value,
                                       const std::string& param) {
  Hints out;
  OmniData* hub = OmniData::OMNI.get();
  if (!hub || !hub->index || !hub->index->hints) return out;
  for (const Ref<HintData>& h : *hub->index->hints)
    if (h && h->type == kind && matches(h->value, value) && matches(h->param, param))
      out.push_back(h);
  return out;
}

void HintBucket::killHint(const std::string&, const Ref<Effect>& finished) {
  Ref<Effect> done;
  if (hint_effects && !hint_effects->empty()) {
    auto it = finished ? std::find(hint_effects->begin(), hint_effects->end(), finished)
                       : hint_effects->end() - 1;
    // An effect that is not in the list leaves `done` null, so it is not given back a second time;
    // the next pending hint is shown all the same.
    if (it != hint_effects->end()) {
      done = *it;
      hint_effects->erase(it);
    }
  }
  if (hint_effects && hint_effects->empty()) hint_effects = nullptr;
  if (hint_list && !hint_list->empty())
    showHint();
  else
    hint_list = nullptr;
  // Given back after the next hint has its effect: the finished one is still inside its own
  // finish, which deactivates it on return, so the pool must not hand it out again yet.
  if (done) giveBack(done);
}

Ref<kite::math::KtPoint> HintBucket::_getHintLoc(double x, double y) {
  return make<kite::math::KtPoint>(UU::pt600(x), UU::pt600(y));
}

void HintBucket::showHint() {
  OmniData* hub = OmniData::OMNI.get();
  while (hint_list && !hint_list->empty()) {
    // Taken off before it is tried, so a hint that has to be skipped cannot hold up the loop.
    Ref<HintData> hint = hint_list->back();
    hint_list->pop_back();
    if (!hub || !hub->factory_effect || !hub->factory_effect->getEffectParams(hint->effect)) {
      skip(*hint, "no effect \"" + hint->effect + "\"");
      continue;
    }
    Ref<Effect> effect = hub->factory_effect->get(hint->effect, UU::pt600(1));
    Ref<kite::animation::KtAnimation> twinkle =
        effect && effect->animation ? effect->animation->getByName("twinkle") : nullptr;
    if (!twinkle) {
      skip(*hint, "its effect \"" + hint->effect + "\" has no animation \"twinkle\"");
      if (effect) giveBack(effect);
      continue;
    }
    effect->animation->play(std::string("twinkle"), true);
    // The animation must end for the callback to bring on the next hint, so looping is turned off
    // whatever the effect's own setting.
    twinkle->looped = false;
    // Recorded before the next line overwrites the name, since `giveBack` must restore the pool's
    // name.
    _placed.push_back({effect.get(), {}, effect->name});
    effect->name = hint->id;
    // The callback holds the bucket weakly: the effect does not keep it alive, and a call after
    // the bucket is gone does nothing.
    std::weak_ptr<HintBucket> me = self<HintBucket>();
    const std::string id = hint->id;
    effect->anim_callback = [me, id](const Ref<Effect>& done) {
      if (Ref<HintBucket> bucket = me.lock()) bucket->killHint(id, done);
    };
    Ref<kite::math::KtPoint> p =
        getHintLoc ? getHintLoc(hint->x, hint->y) : _getHintLoc(hint->x, hint->y);
    // The position is the effect's centre: with p->x 300 and a width of 40, x becomes 280.
    effect->x = p->x - effect->get_width() / 2;
    effect->y = p->y - effect->get_height() / 2;
    if (!hint_effects) hint_effects = std::make_shared<Effects>();
    hint_effects->push_back(effect);
    if (add) add(effect);
    if (SoundManager::GAME) SoundManager::GAME->playSFX(hint->sound);
    // One hint at a time: the others wait in `hint_list` until `killHint` calls again.
    return;
  }
}

void HintBucket::_add(const Ref<Effect>& effect) {
  if (!effect) return;
  if (effect->scrollFactor) effect->scrollFactor->set(0, 0);
  Ref<kite::KtState> holder;
  if (dynamic_cast<kite::KtSubState*>(state)) {
    // The owner is a substate here, so the search starts from the game's current state and follows
    // the chain of substates to its end, which need not be the owner itself.
    Ref<kite::KtState> current = kite::KtG::get_state();
    Ref<kite::KtState> inner = current ? current->subState : nullptr;
    while (inner && inner->subState) inner = inner->subState;
    holder = inner;
  } else if (auto* screen = dynamic_cast<kite::KtState*>(state)) {
    holder = screen->self<kite::KtState>();
  }
  if (!holder) return;
  holder->add(effect);
  // `showHint` has already made an entry, which only lacks its holder; an effect added directly
  // gets a whole entry here, under its present name.
  auto it = std::find_if(_placed.begin(), _placed.end(),
                         [&](const Placed& p) { return p.effect == effect.get(); });
  if (it != _placed.end())
    it->holder = holder;
  else
    _placed.push_back({effect.get(), holder, effect->name});
}

void HintBucket::giveBack(const Ref<Effect>& effect) {
  if (!effect) return;
  auto it = std::find_if(_placed.begin(), _placed.end(),
                         [&](const Placed& p) { return p.effect == effect.get(); });
  if (it != _placed.end()) {
    // The holder is weak, so a state that has since been freed is simply passed over.
    if (Ref<kite::KtState> holder = it->holder.lock()) holder->remove(effect);
    effect->name = it->poolName;
    _placed.erase(it);
  }
  // Cleared before the kill, so that the effect's next use from the pool cannot call this bucket.
  effect->anim_callback = nullptr;
  if (!effect->get_destroyed()) effect->kill();
}

}  // namespace com::corvanta::vexil
