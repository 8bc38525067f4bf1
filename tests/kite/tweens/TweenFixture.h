/*
 * Gives each test its own tween manager, installed as KtTween::manager before the body and
 * destroyed and unset after it, so tweens do not carry over into the next test. Time moves only
 * when step() is called, and the callbacks made by noting() append to log, whose order a test can
 * then compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"

namespace kite::tweens::testing {

// A tween manager of its own as KtTween::manager, stepped by hand.
class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { KtTween::manager = manager; }
  void TearDown() override {
    if (manager) manager->destroy();
    KtTween::manager = nullptr;
  }
  // A quarter is exact in binary, so four default steps add up to exactly 1 s and results can be
  // compared without a tolerance.
  void step(int n = 1, double elapsed = 0.25) {
    for (int i = 0; i < n; ++i) manager->update(elapsed);
  }
  bool listed(const vellum::core::Ref<KtTween>& tween) const {
    for (const auto& t : manager->tweens())
      if (t == tween) return true;
    return false;
  }
  // Options with the given type whose callbacks note "<name> start|update|complete".
  vellum::core::Ref<TweenOptions> noting(const std::string& name, int32_t type = 0) {
    auto o = vellum::core::make<TweenOptions>();
    if (type) o->type = type;
    o->onStart = [this, name](const vellum::core::Ref<KtTween>&) {
      log.push_back(name + " start");
    };
    o->onUpdate = [this, name](const vellum::core::Ref<KtTween>&) {
      log.push_back(name + " update");
    };
    o->onComplete = [this, name](const vellum::core::Ref<KtTween>&) {
      log.push_back(name + " complete");
    };
    return o;
  }

  vellum::core::Ref<KtTweenManager> manager = vellum::core::make<KtTweenManager>();
  std::vector<std::string> log;
};

}  // namespace kite::tweens::testing
