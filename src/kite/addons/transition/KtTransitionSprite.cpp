/*
 * Runs one tile through a delayed switch of status, using four animations cut from a strip of
 * frames. start only records the wanted status; update counts the delay and onTime then applies it
 * through setStatus, which plays the matching animation. When that animation ends, onFinishAnim
 * moves an IN or OUT tile on to its resting status. init must come first, since it registers the
 * animations that setStatus plays by name.
 */
#include "kite/addons/transition/KtTransitionSprite.h"

#include <memory>
#include <vector>

#include "kite/addons/transition/GraphicTransTileDiamond.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"

namespace kite::addons::transition {

using vellum::core::make;
using FrameList = kite::animation::KtAnimationController::FrameList;

namespace {

const char* animationOf(TransitionStatus status) {
  switch (status) {
    case TransitionStatus::IN: return "in";
    case TransitionStatus::OUT: return "out";
    case TransitionStatus::EMPTY:
    case TransitionStatus::NO_STATUS: return "empty";
    case TransitionStatus::FULL: return "full";
  }
  return nullptr;
}

}  // namespace

void KtTransitionSprite::init(double x, double y, double delay,
                              const kite::system::KtGraphicAsset& graphic, int32_t graphicWidth,
                              int32_t graphicHeight, int32_t frameRate) {
  KtSprite::init(x, y);
  _newStatus = TransitionStatus::NO_STATUS;
  status = TransitionStatus::IN;
  _finished = false;
  _starting = true;
  // Works on a copy, because the graphic passed in is const and may be replaced by the default
  // strip.
  kite::system::KtGraphicAsset source = graphic;
  if (source.isNone()) {
    source = kite::graphics::KtGraphic::fromClass(GraphicTransTileDiamond::staticClass());
    graphicWidth = GraphicTransTileDiamond::TILE;
    graphicHeight = GraphicTransTileDiamond::TILE;
  }
  _delay = delay;
  loadGraphic(source, true, graphicWidth, graphicHeight);
  // The strip stays cached across screen switches: every tile of every sweep shares it.
  if (this->graphic) {
    this->graphic->persist = true;
    this->graphic->set_destroyOnNoUse(false);
  }
  const int32_t n = numFrames;
  // The first and last frames are left to "empty" and "full": a strip of 17 plays 1 to 15 here,
  // and "out" plays 15 to 1. With fewer than three frames both lists are empty.
  auto in = std::make_shared<FrameList>();
  for (int32_t i = 1; i <= n - 2; ++i) in->push_back(i);
  auto out = std::make_shared<FrameList>(in->rbegin(), in->rend());
  auto one = [](int32_t i) { return std::make_shared<FrameList>(1, i); };
  animation->add("empty", one(0), 0, false);
  animation->add("in", in, frameRate, false);
  animation->add("full", one(n > 0 ? n - 1 : 0), 0, false);
  animation->add("out", out, frameRate, false);
  setStatus(TransitionStatus::FULL);
}

void KtTransitionSprite::start(TransitionStatus value) {
  _starting = true;
  _finished = false;
  _count = 0;
  _newStatus = value;
}

void KtTransitionSprite::startStatus(TransitionStatus value) { setStatus(value); }

void KtTransitionSprite::setStatus(TransitionStatus value) {
  if (const char* name = animationOf(value)) animation->play(std::string(name));
  animation->finishCallback = [this](const std::string& name) { onFinishAnim(name); };
  status = value;
}

// The flag is set before setStatus, as the resting animation played there reports its end here
// too; start clears it for the next run.
void KtTransitionSprite::onFinishAnim(const std::string&) {
  if (_finished) return;
  _finished = true;
  if (status == TransitionStatus::OUT)
    setStatus(TransitionStatus::EMPTY);
  else if (status == TransitionStatus::IN)
    setStatus(TransitionStatus::FULL);
}

void KtTransitionSprite::update(double elapsed) {
  KtSprite::update(elapsed);
  if (!_starting || get_destroyed()) return;
  _count += elapsed;
  // The delay is met on the first update that reaches it: 0.05 with steps of 0.02 switches on the
  // third, and a delay of 0 on the first.
  if (_count >= _delay) onTime();
}

void KtTransitionSprite::onTime() {
  _starting = false;
  _count = 0;
  setStatus(_newStatus);
  _newStatus = TransitionStatus::NO_STATUS;
}

}  // namespace kite::addons::transition
