#include "vexil/progress/AchievementPopup.h"

#include "kite/KtG.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void AchievementPopup::init(const Ref<vellum::core::Object>& record, const Completion& completion) {
  KtTypedSpriteGroup<kite::KtSprite>::init(0, 0, 0);
  achievement = record;
  onComplete = completion;
  scrollFactor->set(0, 0);
  kill();
}

void AchievementPopup::processNext() {
  if (ActivePopup || Queue.empty()) return;
  Ref<AchievementPopup> next = Queue.front();
  Queue.erase(Queue.begin());
  ActivePopup = next;
  next->revive();
  next->startAnimation();
}

void AchievementPopup::resetStatics() {
  Queue.clear();
  ActivePopup = nullptr;
}

void AchievementPopup::startAnimation() {
  _animating = true;
}

void AchievementPopup::finishAnimation() {
  _animating = false;
  // The callback may destroy the banner; hold it and the callback for the call.
  Completion done = onComplete;
  if (done) done(self<AchievementPopup>());
}

void AchievementPopup::update(double elapsed) {
  KtTypedSpriteGroup<kite::KtSprite>::update(elapsed);
  if (get_destroyed()) return;
  if (_animating) finishAnimation();
}

void AchievementPopup::destroy() {
  KtTypedSpriteGroup<kite::KtSprite>::destroy();
  onComplete = nullptr;
  achievement = nullptr;
  _animating = false;
}

namespace {
const bool staticsReset = kite::KtG::addStartReset(&AchievementPopup::resetStatics);
}  // namespace

}  // namespace com::corvanta::vexil
