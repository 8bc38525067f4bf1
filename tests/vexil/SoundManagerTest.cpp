/*
 * Drives the sound manager against generated waves and checks what is heard, which tracks and
 * effects are active, and what is logged. Each wave holds one constant level, so the value
 * returned by a mixed step identifies the source: level / 32768, times the default volume of 0.5.
 * A step mixes one sixtieth of a second and then updates the manager, and the tests count such
 * steps to place ends, fades and limits exactly. Tracks, fades and the effect list are static
 * members of the manager, so a test that makes a second manager has to reset them first.
 */
#include "vexil/util/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/math/KtRandom.h"
#include "kite/system/SoundTestFixture.h"
#include "vellum/core/Random.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using SM = SoundManager;

// Music and effects as short constant levels, so a mixed sample says which one plays.
class SoundManagerTest : public kite::testing::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The game pointer starts out null, so title music requests find no manager until a test
    // assigns one.
    SoundManager::GAME = nullptr;
    add("assets/audio/music/title_intro.ogg", 4410, 8000);
    add("assets/audio/music/title.ogg", 4410, 16000);
    // Loudest of the title files, at 30000 / 32768 * 0.5 = 0.46: if it were picked over the plain
    // loop, the mixed value would show it.
    add("assets/audio/music/title_loop.ogg", 4410, 30000);
    add("assets/audio/music/song_intro.ogg", 4410, 8000);
    // There is deliberately no plain "song.ogg" among the entries; the suffix test depends on its
    // absence.
    add("assets/audio/music/song_loop.ogg", 4410, 24000);
    add("assets/audio/music/plain.ogg", 44100, 12000);
    // 2205 frames are 0.05 s at 44100 frames a second, so this track runs out after three steps.
    add("assets/audio/music/short.ogg", 2205, 12000);
    for (const char* id : {"hit_1", "hit_2", "hit_3", "hit_4", "hit_5", "clang_1", "clang_2",
                           "clang_3", "click_1", "scroll", "a", "b", "c", "d", "e", "loop"})
      add(std::string("assets/audio/sfx/") + id + ".ogg", 44100, 10000);
    mgr = make<SM>();
  }
  void TearDown() override {
    // A test may install a source that captures its own locals by reference, so it must be removed
    // before anything draws again.
    vellum::core::Random::setSource(nullptr);
    SoundManager::GAME = nullptr;
    SoundFixture::TearDown();
  }
  // Frames are counted at 44100 a second, so 4410 last 0.1 s; both channels get the same level.
  void add(const std::string& id, int32_t frames, int16_t level) {
    lib->entries[id] = {"SOUND", ::soundtest::constantWav(frames, level, level), {}};
  }
  // One engine step of 1/60 s: the mixer, its completions, then the manager.
  float step() {
    // 735 frames are 44100 / 60. Mixing comes first so that a completion raised in it is already
    // there when the manager updates; the reverse order would delay reactions by a step.
    float v = mix(735);
    mgr->update(1.0 / 60);
    return v;
  }
  // Idle objects stay in the list for reuse, so the list size does not tell how many effects
  // sound; only active ones are counted. An empty id counts them whatever their name.
  int playingEffects(const std::string& id = std::string()) {
    int n = 0;
    for (const auto& s : SM::list_sfx)
      if (s->active && (id.empty() || s->str_id == id)) ++n;
    return n;
  }

  vellum::core::Ref<SM> mgr;
};

TEST_F(SoundManagerTest, VariantTableHoldsItsEntriesAndCounts) {
  const auto& table = SM::variantTable();
  int total = 0;
  for (const auto& e : table) total += e.second;
  EXPECT_EQ(table.size(), 72u);
  EXPECT_EQ(total, 130);
  EXPECT_EQ(SM::list_sfx_count.size(), 72u);
  struct Case {
    const char* id;
    int32_t count;
  };
  // Lookup ignores case, as "HiT" shows, but otherwise wants the whole key: "fire_breath" and
  // "firebreath" are separate entries with different counts. An unknown id gives 0.
  for (auto c : {Case{"hit", 5}, Case{"HiT", 5}, Case{"hit_weak", 3}, Case{"ice_shard_pierce", 5},
                 Case{"freeze", 1}, Case{"fire_breath", 2}, Case{"firebreath", 1},
                 Case{"nothing", 0}})
    EXPECT_EQ(mgr->checkSoundNum(c.id), c.count) << c.id;
}

TEST_F(SoundManagerTest, IntroPlaysOnceThenThePlainLoopStartsAtZeroAndRepeats) {
  UU::playTitleMusic();  // no manager yet: nothing
  SoundManager::GAME = mgr;
  UU::playTitleMusic();
  EXPECT_TRUE(SM::playingIntro);
  // Expected mixes are about 0.122 for the intro and 0.244 for the loop, far enough apart for the
  // 1e-3 tolerance.
  const float intro = 8000 / 32768.0f * 0.5f, loop = 16000 / 32768.0f * 0.5f;
  EXPECT_NEAR(step(), intro, 1e-3);
  // The intro is 0.1 s: six steps of 1/60 s play it out.
  for (int i = 0; i < 5; ++i) step();
  step();  // the completion arrives and the loop starts in that step
  EXPECT_FALSE(SM::playingIntro);
  EXPECT_TRUE(SM::bgm2->active);
  EXPECT_LT(SM::bgm2->getChannelPosition(), 0.02) << "the loop starts from its beginning";
  EXPECT_EQ(SM::bgm1->sound(), nullptr) << "the intro is released";
  // Each restart of the loop comes with the completion at the next frame, so the step in
  // which a pass ends may close on silence; the intro and the "_loop" file never return.
  int atLoop = 0;
  for (int i = 0; i < 30; ++i) {
    const float v = step();
    EXPECT_TRUE(std::fabs(v - loop) < 1e-3 || v == 0.0f) << "step " << i << ": " << v;
    if (std::fabs(v - loop) < 1e-3) ++atLoop;
  }
  // A pass lasts six steps, so 30 steps hold five passes, and at most one silent step is allowed
  // for each: 30 - 5 = 25.
  EXPECT_GE(atLoop, 25);
  EXPECT_TRUE(SM::bgm2->active) << "the loop repeats";
  EXPECT_EQ(mgr->getCurrMusic(), "title");
  UU::playTitleMusic();  // already the current track: no restart
  EXPECT_FALSE(SM::playingIntro);
}

TEST_F(SoundManagerTest, LoopFileWithTheLoopSuffixServesWhenThePlainOneIsMissing) {
  mgr->prepareIntroAndLoop("song");
  mgr->playIntroWithLoop();
  // Six steps use up the 0.1 s intro and the seventh starts the loop, so the eighth is the first
  // to mix the loop alone, at about 0.366.
  for (int i = 0; i < 7; ++i) step();
  EXPECT_NEAR(step(), 24000 / 32768.0f * 0.5f, 1e-3);
  mgr->prepareIntroAndLoop("missing");
  EXPECT_TRUE(SM::playingIntro) << "set even without the parts";
  EXPECT_EQ(mgr->getCurrMusic(), "missing");
}

TEST_F(SoundManagerTest, FadeOutAllOverThirtyStepsStopsTheMusicAndCallsBackOnce) {
  mgr->prepareMusic("plain");
  mgr->playMusic();
  mgr->playSFX("a");
  int calls = 0;
  // Over 0.5 s the multipliers fall by (1/60) / 0.5 = 1/30 a step, so 30 steps reach zero.
  mgr->fadeOutAll(0.5, [&] { ++calls; });
  for (int i = 0; i < 29; ++i) step();
  EXPECT_TRUE(SM::bgm2->active);
  // After 29 steps 1/30 is left. The music is still active here, which pins the stop to the
  // thirtieth step and not earlier.
  EXPECT_NEAR(SM::vol_mus_mult, 1 - 29 * 2.0 / 60, 1e-9);
  EXPECT_NEAR(SM::bgm2->get_volume(), 0.5 * SM::vol_mus_mult, 1e-9);
  step();
  EXPECT_FALSE(SM::bgm2->active);
  EXPECT_EQ(mgr->getCurrMusic(), "");
  EXPECT_EQ(calls, 1);
  // Both multipliers go back to 1 once the fade is done; otherwise whatever played next would be
  // silent.
  EXPECT_DOUBLE_EQ(SM::vol_mus_mult, 1);
  EXPECT_DOUBLE_EQ(SM::vol_sfx_mult, 1);
  EXPECT_DOUBLE_EQ(SM::list_sfx[0]->get_volume(), 0.5) << "a playing effect returns to full";
  // Further updates must not find the finished callback again.
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(mix(), 10000 / 32768.0f * 0.5f, 1e-3) << "only the effect is heard";
}

TEST_F(SoundManagerTest, FadeInRisesAtTheRateAndAZeroDurationEndsAtTheNextUpdate) {
  mgr->prepareMusic("plain");
  mgr->fadeInMusic(0.5);
  EXPECT_DOUBLE_EQ(SM::vol_mus_mult, 0);
  // The rate is 1 / 0.5 = 2 per second: 0.1 s gives 0.2, and the remaining 0.4 s brings the
  // multiplier to exactly 1.
  mgr->update(0.1);
  EXPECT_NEAR(SM::vol_mus_mult, 0.2, 1e-12);
  mgr->update(0.4);
  EXPECT_DOUBLE_EQ(SM::vol_mus_mult, 1);
  EXPECT_FALSE(SM::fade_mus_in);

  // A zero duration with a zero time step is the edge case 0 / 0; the volume must not become NaN,
  // and the fade must still finish and clear the current track.
  mgr->fadeOutAll(0);
  mgr->update(0);
  EXPECT_FALSE(SM::fade_mus);
  EXPECT_FALSE(std::isnan(SM::bgm2->get_volume()));
  EXPECT_EQ(mgr->getCurrMusic(), "");
}

TEST_F(SoundManagerTest, MasterMuteSilencesTheManagersSounds) {
  mgr->prepareMusic("plain");
  mgr->playMusic();
  EXPECT_GT(step(), 0.1f);
  kite::KtG::sound->muted = true;
  // The mute flag alone does not reach a sound that already plays; its volume is recomputed when
  // its transform is updated. The effect started below under mute is silent without that call.
  SM::bgm2->updateTransform();
  EXPECT_FLOAT_EQ(step(), 0.0f);
  mgr->playSFX("a");
  EXPECT_FLOAT_EQ(step(), 0.0f);
  kite::KtG::sound->muted = false;
  // Both playing sounds are refreshed, since each holds the silent volume it got under mute.
  SM::bgm2->updateTransform();
  SM::list_sfx[0]->updateTransform();
  EXPECT_GT(step(), 0.1f);
}

TEST_F(SoundManagerTest, PreparingTheCurrentTrackKeepsItPlayingAndCancelsAFadeOut) {
  mgr->prepareMusic("plain");
  // Starts half a second into the one-second track, so any restart would show as a position near
  // 0.
  mgr->playMusic(0.5);
  EXPECT_NEAR(SM::bgm2->getChannelPosition(), 0.5, 1e-3);
  for (int i = 0; i < 6; ++i) step();
  mgr->fadeOutAll(1);
  step();
  // Taken after one step of the fade, when the volume is already lowered. Asking for the same
  // track must restore the volume to 0.5 and leave this position untouched.
  const double pos = mgr->getCurrMusicPos();
  mgr->prepareMusic("plain");
  mgr->playMusic();
  EXPECT_FALSE(SM::fade_mus);
  EXPECT_DOUBLE_EQ(SM::bgm2->get_volume(), 0.5);
  EXPECT_NEAR(mgr->getCurrMusicPos(), pos, 1e-9) << "no restart";
  mgr->stopMusic();
  EXPECT_DOUBLE_EQ(mgr->getCurrMusicPos(), 0);
}

TEST_F(SoundManagerTest, APlainTrackThatEndedIsHeardAgainWhenAskedFor) {
  mgr->prepareMusic("short", false);
  mgr->playMusic();
  // Three steps play the track out; the others let the completion arrive. The current name is then
  // emptied, without which the next request would count as already playing and stay silent.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_FALSE(SM::bgm2->active);
  EXPECT_EQ(mgr->getCurrMusic(), "");
  mgr->prepareMusic("short", false);
  mgr->playMusic();
  EXPECT_TRUE(SM::bgm2->active);
}

TEST_F(SoundManagerTest, FourOfFiveStartsInAStepAndLoopingOnesAlways) {
  // Nothing updates the manager between these calls, so they fall in one step and the fifth start
  // is refused.
  for (const char* id : {"a", "b", "c", "d", "e"}) mgr->playSFX(id);
  EXPECT_EQ(playingEffects(), 4);
  EXPECT_EQ(SM::list_sfx.size(), 5u) << "the dropped request's object stays idle";
  mgr->playSFX("loop", true);
  EXPECT_EQ(playingEffects("loop"), 1);
  // The update opens a new step, so "e" may start now, in the object its refused request left
  // behind.
  mgr->update(1.0 / 60);
  mgr->playSFX("e");
  EXPECT_EQ(playingEffects("e"), 1) << "the idle object is reused";
  EXPECT_EQ(SM::list_sfx.size(), 6u);
}

TEST_F(SoundManagerTest, ALoopingEffectPlaysOnceAndIsHeardAgainAfterKillLoopingSFX) {
  mgr->playSFX("loop", true);
  // The second request for a looping effect that already plays adds neither an object nor a second
  // voice.
  mgr->playSFX("loop", true);
  EXPECT_EQ(SM::list_sfx.size(), 1u);
  EXPECT_EQ(playingEffects("loop"), 1);
  mgr->killLoopingSFX();
  EXPECT_EQ(playingEffects(), 0);
  // Killing takes the sound out of the object but keeps the object listed, so a later request must
  // load it again and not merely restart it.
  EXPECT_EQ(SM::list_sfx[0]->sound(), nullptr);
  mgr->playSFX("loop", true);
  EXPECT_EQ(SM::list_sfx.size(), 1u);
  EXPECT_EQ(playingEffects("loop"), 1) << "the emptied object is loaded again";
  EXPECT_GT(step(), 0.1f);
}

TEST_F(SoundManagerTest, PartnerNamesAndKillSFXCoverBothSpellings) {
  // Only "click_1" exists. A name without a file falls back to its partner, with "_1" added or
  // removed, and the object is filed under the name that was found.
  mgr->playSFX("click");
  ASSERT_EQ(SM::list_sfx.size(), 1u);
  EXPECT_EQ(SM::list_sfx[0]->str_id, "click_1");
  mgr->playSFX("scroll_1");
  ASSERT_EQ(SM::list_sfx.size(), 2u);
  EXPECT_EQ(SM::list_sfx[1]->str_id, "scroll");
  mgr->playSFX("missing");
  EXPECT_EQ(SM::list_sfx.size(), 2u);
  // Stopping accepts the spelling used in the request, although the objects carry the partner's
  // name.
  mgr->killSFX("click");
  mgr->killSFX("scroll_1");
  EXPECT_EQ(playingEffects(), 0);
}

TEST_F(SoundManagerTest, AMissingTrackOrEffectIsOneWarningNamingTheFile) {
  std::vector<std::string> lines;
  auto old = vellum::core::Trace::get();
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    lines.push_back(v.toString());
  });
  for (int i = 0; i < 3; ++i) {
    mgr->playSFX("Missing");
    mgr->prepareMusic("gone", true);
    // Clearing the current name makes each pass ask for the missing track anew, so the single
    // warning comes from remembering the file and not from skipping a repeated request.
    SM::curr_music.clear();
  }
  mgr->prepareIntroAndLoop("halfsong");  // neither part there
  mgr->playSFX("click");                // there under its partner's name: no warning
  mgr->prepareMusic("plain", true);
  // The sink captures a local list by reference, so the old one is put back before the test ends.
  vellum::core::Trace::set(old);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "assets/audio/sfx/missing.ogg: no such sound; played silent",
                       "assets/audio/music/gone.ogg: no such sound; played silent",
                       "assets/audio/music/halfsong_intro.ogg: no such sound; played silent",
                       "assets/audio/music/halfsong.ogg: no such sound; played silent"}));
}

// A seeded battle draws the same with sound on or off: the variant comes from the manager's own
// source, never from the platform fraction the battle rolls with.
TEST_F(SoundManagerTest, RandomEffectsDrawTheVariantFromTheirOwnSource) {
  int drawn = 0;
  // Counts each draw from the platform source; the count must still be 0 after both runs.
  vellum::core::Random::setSource([&drawn] {
    ++drawn;
    return 0.5;
  });
  std::vector<std::string> picks;
  for (int run = 0; run < 2; ++run) {
    SM::resetStatics();
    mgr = make<SM>();
    // The same seed in both runs must give the same six picks, in order.
    mgr->variety = make<kite::math::KtRandom>(7);
    for (int k = 0; k < 6; ++k) mgr->playRandomSFX("hit");
    ASSERT_EQ(SM::list_sfx.size(), 6u);
    for (const auto& s : SM::list_sfx) {
      ASSERT_TRUE(s->str_id);
      EXPECT_EQ(s->str_id->rfind("hit_", 0), 0u) << *s->str_id;
      if (run == 0) picks.push_back(*s->str_id);
    }
    if (run == 1) {
      for (size_t k = 0; k < picks.size(); ++k) EXPECT_EQ(*SM::list_sfx[k]->str_id, picks[k]) << k;
    }
  }
  EXPECT_EQ(drawn, 0) << "the platform fraction is untouched";
  // Neither an empty id nor one absent from the variant table adds an object.
  mgr->playRandomSFX("");
  mgr->playRandomSFX("nothing");
  EXPECT_EQ(SM::list_sfx.size(), 6u);
}

TEST_F(SoundManagerTest, ClangRequestsAreRateLimitedOnlyInLowerCase) {
  struct Case {
    const char* id;
    double gap;
    int heard;
  };
  // The limit lies between 0.2 s, where the second request is dropped, and 0.35 s, where both are
  // heard. Upper-case "CLANG" plays twice even at 0.2 s.
  for (auto c : {Case{"clang", 0.2, 1}, Case{"clang", 0.35, 2}, Case{"CLANG", 0.2, 2}}) {
    SM::resetStatics();
    mgr = make<SM>();
    mgr->playRandomSFX(c.id);
    // Advances the manager's time by the gap in one update, without mixing, so the first effect is
    // still active when counted.
    mgr->update(c.gap);
    mgr->playRandomSFX(c.id);
    EXPECT_EQ(playingEffects(), c.heard) << c.id << " " << c.gap;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
