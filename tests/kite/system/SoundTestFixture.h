#pragma once

// Engine sound tests run the platform mixer by hand and check what it mixed.

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/system/KtSound.h"
#include "kite/system/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/media/Mixer.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/Assets.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"

namespace kite::testing {

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer.reset();
    mixer.setManual(true);
    mixer.setCapture(true);
    KtG::sound = vellum::core::make<kite::system::frontEnds::SoundFrontEnd>();
    kite::tweens::KtTween::manager = tweens;
    lib = vellum::core::make<loom::AssetLibrary>();
    // One second of a constant level: half scale on both sides.
    lib->entries["sfx/level.wav"] = {"SOUND", soundtest::constantWav(44100, 16384, 16384), {}};
    // A tenth of a second, to reach the end quickly.
    lib->entries["sfx/short.wav"] = {"SOUND", soundtest::constantWav(4410, 16384, 16384), {}};
    lib->entries["music/song.ogg"] = {"MUSIC", soundtest::ogg(440, 0.5), {}};
    lib->entries["sfx/broken.ogg"] = {"SOUND", {'O', 'g', 'g', 'S', 1, 2, 3}, {}};
    loom::Assets::registerLibrary("default", lib);
  }
  void TearDown() override {
    tweens->destroy();
    kite::tweens::KtTween::manager = nullptr;
    KtG::sound = nullptr;
    loom::Assets::reset();
    vellum::Assets::cache.clear();
    mixer.reset();
    mixer.setManual(false);
  }

  static vellum::core::Ref<kite::system::KtSound> loaded(const char* id, bool looped = false,
                                                        bool autoDestroy = false) {
    auto s = vellum::core::make<kite::system::KtSound>();
    s->loadEmbedded(id, looped, autoDestroy);
    return s;
  }

  // Mixes `frames` frames, runs the queued events as the next frame would, and returns the
  // left sample of the last mixed frame.
  float mix(int64_t frames = loom::media::Mixer::BLOCK) {
    mixer.advance(frames);
    mixer.dispatchPending();
    auto out = mixer.takeCaptured();
    return out.empty() ? 0.0f : out[out.size() - 2];
  }
  float mixRight(int64_t frames = loom::media::Mixer::BLOCK) {
    mixer.advance(frames);
    mixer.dispatchPending();
    auto out = mixer.takeCaptured();
    return out.empty() ? 0.0f : out.back();
  }

  loom::media::Mixer& mixer = loom::media::Mixer::shared();
  vellum::core::Ref<kite::tweens::KtTweenManager> tweens =
      vellum::core::make<kite::tweens::KtTweenManager>();
  vellum::core::Ref<loom::AssetLibrary> lib;
};

}  // namespace kite::testing
