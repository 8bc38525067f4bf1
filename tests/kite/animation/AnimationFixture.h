#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"

namespace kite::test {

// Sprites with numbered or named 8 x 8 frames in tile mode, the callbacks of their
// controller written to one log, and the shared generator reseeded and put back.
class AnimationTest : public CacheTest {
 protected:
  using FrameList = kite::animation::KtAnimation::FrameList;
  // Its first draws of int_(0, 4) are 2, 4, 0, 2, 2, 3.
  static constexpr int32_t SEED = 987654321;

  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
    _savedRandom = KtG::random;
    KtG::random = vellum::core::make<kite::math::KtRandom>(SEED);
  }
  void TearDown() override {
    KtG::random = _savedRandom;
    CacheTest::TearDown();
  }

  // A strip of `count` unnamed frames.
  vellum::core::Ref<KtSprite> sprite(int32_t count) {
    auto s = vellum::core::make<KtSprite>();
    s->loadGraphic(graphic(8 * count, 8, "strip" + std::to_string(count)), true, 8, 8);
    return s;
  }
  // One frame for each name, in this order.
  vellum::core::Ref<KtSprite> namedSprite(const std::vector<std::string>& names) {
    auto g = graphic(8 * static_cast<int32_t>(names.size()), 8, "named");
    auto collection = vellum::core::make<kite::graphics::frames::KtFramesCollection>(g);
    for (size_t i = 0; i < names.size(); ++i)
      collection->addAtlasFrame(kite::math::KtRect::get(8.0 * i, 0, 8, 8),
                                kite::math::KtPoint::get(8, 8), kite::math::KtPoint::get(0, 0),
                                names[i]);
    auto s = vellum::core::make<KtSprite>();
    s->set_frames(collection);
    return s;
  }
  static vellum::core::Ref<FrameList> frames(std::initializer_list<int32_t> list) {
    return std::make_shared<FrameList>(list);
  }

  // "frame <name> <number> <index>" and "finish <name>", in the order they fire.
  void record(kite::animation::KtAnimationController& c) {
    c.callback = [this](const std::optional<std::string>& name, int32_t number, int32_t index) {
      log.push_back("frame " + name.value_or("null") + " " + std::to_string(number) + " " +
                    std::to_string(index));
    };
    c.finishCallback = [this](const std::string& name) { log.push_back("finish " + name); };
  }

  std::vector<std::string> log;

 private:
  vellum::core::Ref<kite::math::KtRandom> _savedRandom;
};

}  // namespace kite::test
