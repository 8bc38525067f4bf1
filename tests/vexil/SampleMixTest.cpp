// The sample's music and effects as the game mixes them at its default volumes: an effect is
// heard over the track it plays with, and the track is not drowned by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "kite/system/SoundTestFixture.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using SM = SoundManager;

// The loudest 50 ms of what was mixed, in dB of full scale (RMS over both sides).
double loudest50ms(const std::vector<float>& stereo) {
  const size_t window = 2 * 44100 / 20;
  double best = 0;
  for (size_t at = 0; at + window <= stereo.size(); at += window / 2) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += double(stereo[i]) * stereo[i];
    best = std::max(best, sum / double(window));
  }
  return best > 0 ? 10 * std::log10(best) : -200;
}

// The whole of what was mixed, RMS in dB of full scale.
double overall(const std::vector<float>& stereo) {
  double sum = 0;
  for (float v : stereo) sum += double(v) * v;
  return stereo.empty() || sum <= 0 ? -200 : 10 * std::log10(sum / double(stereo.size()));
}

class SampleMixTest : public kite::testing::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    SM::GAME = nullptr;
    mgr = vellum::core::make<SM>();
    // The default volumes of a first start.
    SM::set_MUTE_MUSIC(false);
    SM::set_MUTE_SFX(false);
    SM::set_VOLUME_MUSIC(0.5);
    SM::set_VOLUME_SFX(0.5);
  }
  void TearDown() override {
    mgr->stopMusic();
    SM::GAME = nullptr;
    SoundFixture::TearDown();
  }
  // The generated file, served as the game's library serves it.
  void serve(const std::string& id) {
    std::ifstream in(std::string(EV_SOURCE_DIR) + "/" + id, std::ios::binary);
    ASSERT_TRUE(in) << id << " (made by make-content)";
    lib->entries[id] = {"SOUND",
                        std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()),
                        {}};
  }
  // Mixes the seconds, a step of 1/60 s at a time, and gives what was mixed.
  std::vector<float> listen(double seconds) {
    std::vector<float> out;
    for (int i = 0; i < int(seconds * 60); ++i) {
      mixer.advance(735);
      mixer.dispatchPending();
      auto block = mixer.takeCaptured();
      out.insert(out.end(), block.begin(), block.end());
      mgr->update(1.0 / 60);
    }
    return out;
  }
  // The track's level over four seconds, alone.
  double track(const std::string& id) {
    serve("assets/audio/music/" + id + ".ogg");
    mgr->prepareMusic(id, true);
    mgr->playMusic();
    const double level = overall(listen(4));
    mgr->stopMusic();
    listen(0.2);
    return level;
  }
  // The effect's loudest 50 ms, alone.
  double effect(const std::string& id) {
    serve("assets/audio/sfx/" + id + ".ogg");
    mgr->playSFX(id);
    const double level = loudest50ms(listen(1));
    listen(0.2);
    return level;
  }

  vellum::core::Ref<SM> mgr;
};

// Each effect against the track it is heard with: its loudest 50 ms over the track's level by
// enough to be heard, and not by so much that the music is lost under it.
TEST_F(SampleMixTest, EachEffectStandsOverItsTrackWithoutDrowningIt) {
  struct Scene {
    const char* track;
    std::vector<const char*> effects;
  };
  const Scene scenes[] = {
      {"battle",
       {"spell_zap_1", "hit_1", "hit_weak_1", "axe_each_1", "death_1", "clang_1", "summon", "stun",
        "boost_1", "defender_killed_1", "ember_splash_1"}},
      {"title", {"click_1", "scroll_1"}},
      {"happy", {"hint"}},
      {"victory", {"get", "level_up_1"}},
      {"town_theme", {"bell", "flute_short", "stone_chunk_1"}},
  };
  for (const Scene& scene : scenes) {
    const double music = track(scene.track);
    EXPECT_GT(music, -30) << scene.track << " is heard at all";
    for (const char* id : scene.effects) {
      const double over = effect(id) - music;
      EXPECT_GE(over, 2) << id << " over " << scene.track << ", in dB";
      EXPECT_LE(over, 10) << id << " over " << scene.track << ", in dB";
    }
  }
}

// The zap and a blow at once over the battle's music, at the options' first volumes: nothing
// clips, and the music goes on under them.
TEST_F(SampleMixTest, TheZapAndABlowOverTheBattleMusicStayInsideFullScale) {
  SM::set_VOLUME_MUSIC(0.8);
  SM::set_VOLUME_SFX(0.8);
  for (const char* id : {"assets/audio/music/battle.ogg", "assets/audio/sfx/spell_zap_1.ogg",
                         "assets/audio/sfx/hit_1.ogg"})
    serve(id);
  mgr->prepareMusic("battle", true);
  mgr->playMusic();
  const double alone = overall(listen(1));
  mgr->playSFX("spell_zap_1");
  mgr->playSFX("hit_1");
  const auto both = listen(0.5);
  float peak = 0;
  for (float v : both) peak = std::max(peak, std::abs(v));
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(alone, -30);
  EXPECT_GT(overall(listen(1)), alone - 3) << "the music once the effects have passed";
}

}  // namespace
}  // namespace com::corvanta::vexil
