/*
 * Tests a single sound through its life: loading, playing, pausing, looping, fading, proximity,
 * focus changes, kill and destroy. The fixture replaces the audio device with a mixer that the
 * tests advance by hand, so mix() both moves time forward and returns the level heard. Volume,
 * pan, position and amplitude are mostly brought up to date in update(), which is why many tests
 * mix first, then update, then check. Tweens are advanced by hand as well, so fades have exact
 * values at each step.
 */
#include "kite/system/KtSound.h"

#include <cmath>
#include <limits>

#include "kite/KtObject.h"
#include "kite/system/SoundTestFixture.h"
#include "vellum/media/Sound.h"

namespace kite::system {
namespace {

using kite::testing::SoundFixture;
using vellum::core::make;
using vellum::core::Ref;

class KtSoundTest : public SoundFixture {};

TEST_F(KtSoundTest, ANewSoundHasNoDataAndDoesNotExist) {
  auto s = make<KtSound>();
  EXPECT_FALSE(s->exists);
  EXPECT_FALSE(s->active);
  EXPECT_FALSE(s->visible);
  EXPECT_TRUE(s->alive);
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->get_volume(), 1);
  EXPECT_EQ(s->get_pan(), 0);
  EXPECT_EQ(s->time, 0);
  EXPECT_EQ(s->toString(), "(playing: false | time: 0 | volume: 1)");
  // Without data play() does nothing and raises no error.
  s->play();
  EXPECT_FALSE(s->get_playing());
}

TEST_F(KtSoundTest, LoadsFromEachKindOfSource) {
  auto platform = make<vellum::media::Sound>(soundtest::constantWav(10, 1, 1));
  struct Case {
    const char* what;
    vellum::core::Dynamic source;
    bool hasData;
  };
  const Case cases[] = {
      {"platform sound", platform, true},
      {"sound asset", "sfx/level.wav", true},
      {"music asset", "music/song.ogg", true},
      {"unknown id", "sfx/none.wav", false},
      {"another object", make<KtObject>(), false},
      {"a number", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = make<KtSound>();
    // Set to something other than 1 first, so that the reset done by the load can be seen.
    s->set_volume(0.5);
    EXPECT_EQ(s->loadEmbedded(c.source, true), s);
    EXPECT_EQ(s->sound() != nullptr, c.hasData);
    // Loading marks the sound as existing even when the source gave no data, so `exists` does not
    // tell whether it can play.
    EXPECT_TRUE(s->exists);
    EXPECT_TRUE(s->looped);
    EXPECT_EQ(s->get_volume(), 1) << "a load resets the volume";
    EXPECT_FALSE(s->get_playing()) << "loading never plays";
  }
  auto fromClass = make<KtSound>();
  // A class source is instantiated and used if the result is a platform sound. KtObject is not, so
  // the second load also drops the data from the first.
  fromClass->loadEmbedded(vellum::media::Sound::staticClass());
  EXPECT_NE(fromClass->sound(), nullptr);
  fromClass->loadEmbedded(KtObject::staticClass());
  EXPECT_EQ(fromClass->sound(), nullptr);

  auto kept = loaded("sfx/level.wav");
  // Unlike an unknown id, which leaves the sound without data, an empty source returns early and
  // keeps what was loaded.
  kept->loadEmbedded(vellum::core::Dynamic());
  EXPECT_NE(kept->sound(), nullptr) << "a none source changes nothing";
}

TEST_F(KtSoundTest, ChannelVolumeIsMuteTimesMasterTimesGroupTimesOwnTimesDistance) {
  KtG::sound->volume = 0.5;
  auto s = loaded("sfx/level.wav");
  auto group = make<KtSoundGroup>(0.8);
  s->set_group(group);
  s->set_volume(0.5);
  s->play();
  ASSERT_TRUE(s->get_playing());
  EXPECT_TRUE(s->active);
  // The file's level is 0.5, so master 0.5, group 0.8 and own volume 0.5 bring it to 0.1.
  EXPECT_FLOAT_EQ(mix(), 0.5f * 0.5f * 0.8f * 0.5f);

  // The master volume reaches a sound at its next volume rule, not before.
  KtG::sound->volume = 1;
  EXPECT_FLOAT_EQ(mix(), 0.1f);
  s->update(0);
  // After the update the master counts as 1, and the level doubles to 0.2.
  EXPECT_FLOAT_EQ(mix(), 0.5f * 0.8f * 0.5f);

  KtG::sound->muted = true;
  s->update(0);
  EXPECT_EQ(mix(), 0.0f);
  EXPECT_EQ(s->transform()->volume, 0);
  EXPECT_EQ(s->getActualVolume(), 0.5) << "the mute, master and group stay out of it";
  EXPECT_EQ(s->amplitude, 0) << "no level without volume";
}

TEST_F(KtSoundTest, TheVolumeSetterClampsAndReturnsItsArgument) {
  auto s = loaded("sfx/level.wav");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, double> cases[] = {{1.5, 1}, {-2, 0}, {0.25, 0.25}, {nan, 0}};
  for (auto [given, stored] : cases) {
    double result = s->set_volume(given);
    // The setter returns its raw argument even when it stores a clamped one. NaN never equals
    // itself, so it needs the second condition.
    EXPECT_TRUE(result == given || (std::isnan(result) && std::isnan(given)));
    EXPECT_EQ(s->get_volume(), stored) << given;
  }
}

TEST_F(KtSoundTest, AmplitudesArePeaksDividedByTheAppliedVolume) {
  auto s = loaded("sfx/level.wav");
  s->set_volume(0.5);
  s->play();
  mix();
  s->update(0);
  // The channel peaks at 0.25, half the file's 0.5; divided by the volume of 0.5 that gives 0.5
  // again, so the amplitude describes the data and not the loudness.
  EXPECT_FLOAT_EQ(s->amplitudeLeft, 0.5f);
  EXPECT_FLOAT_EQ(s->amplitudeRight, 0.5f);
  EXPECT_FLOAT_EQ(s->amplitude, 0.5f);
}

TEST_F(KtSoundTest, PlayGoesOnUnlessForcedToRestart) {
  auto s = loaded("sfx/level.wav");
  s->play(false, 0.5);
  // At 44100 Hz, 4410 frames are 0.1 s, which takes the time from 0.5 to 0.6.
  mix(4410);
  s->update(0);
  EXPECT_DOUBLE_EQ(s->time, 0.6);
  auto channel = s->channel();
  // Without the force flag a playing sound keeps its channel and the start time is ignored;
  // forcing it opens a new channel at the given time.
  s->play(false, 0);
  EXPECT_EQ(s->channel(), channel);
  s->play(true, 0.25);
  EXPECT_NE(s->channel(), channel);
  EXPECT_DOUBLE_EQ(s->time, 0.25);
  EXPECT_DOUBLE_EQ(s->channel()->get_position(), 0.25);
}

TEST_F(KtSoundTest, PauseKeepsThePositionAndPlayResumesThere) {
  auto s = loaded("sfx/level.wav");
  s->resume();
  EXPECT_FALSE(s->get_playing()) << "resume without a pause does nothing";
  s->pause();
  EXPECT_EQ(s->time, 0) << "pause without a channel does nothing";
  s->play();
  mix(4410);
  s->pause();
  EXPECT_FALSE(s->get_playing());
  EXPECT_FALSE(s->active);
  // The pause gives up the channel, so the position is saved in `time`, from where the next play()
  // goes on.
  EXPECT_DOUBLE_EQ(s->time, 0.1);
  EXPECT_EQ(mix(), 0.0f) << "silent while paused";
  s->play(false, 5);
  ASSERT_TRUE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->channel()->get_position(), 0.1) << "the start time is ignored";
  EXPECT_FLOAT_EQ(mix(), 0.5f);
}

TEST_F(KtSoundTest, AtTheNaturalEndTheCallbackRunsAndThePositionReturnsToZero) {
  auto s = make<KtSound>();
  int calls = 0;
  s->loadEmbedded("sfx/short.wav", false, false, [&] { ++calls; });
  s->play();
  // The file lasts 4410 frames; the ten extra make sure that the end is passed within this call.
  mix(4410 + 10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->time, 0);
  EXPECT_TRUE(s->exists) << "ready to play again";
  s->play();
  EXPECT_TRUE(s->get_playing());
}

TEST_F(KtSoundTest, ALoopedSoundCallsBackFirstAndRestartsAtItsLoopTime) {
  auto s = make<KtSound>();
  std::vector<bool> playingAtCallback;
  s->loadEmbedded("sfx/short.wav", true, false,
                  [&] { playingAtCallback.push_back(s->get_playing()); });
  // Ten frames past the end, the sound starts again at 0.05 s. Half the file is left from there,
  // so 2205 frames reach the end a second time.
  s->loopTime = 0.05;
  s->play();
  mix(4410 + 10);
  ASSERT_EQ(playingAtCallback, std::vector<bool>{true}) << "before the restart";
  ASSERT_TRUE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->channel()->get_position(), 0.05);
  mix(2205 + 10);
  EXPECT_EQ(playingAtCallback.size(), 2u);
  EXPECT_TRUE(s->get_playing());
}

TEST_F(KtSoundTest, AutoDestroyResetsAtTheEndAndAtStop) {
  for (bool byStop : {false, true}) {
    SCOPED_TRACE(byStop ? "stop" : "natural end");
    auto s = loaded("sfx/short.wav", false, true);
    // A volume other than 1 shows that the automatic destroy really resets the object.
    s->set_volume(0.3);
    s->play();
    if (byStop)
      s->stop();
    else
      mix(4410 + 10);
    EXPECT_FALSE(s->exists);
    EXPECT_EQ(s->sound(), nullptr);
    EXPECT_EQ(s->get_volume(), 1);
    EXPECT_FALSE(s->get_playing());
  }
  auto plain = loaded("sfx/short.wav");
  int calls = 0;
  plain->onComplete = [&] { ++calls; };
  plain->play();
  // A stopped sound has no channel left, so even mixing past the file's length cannot bring the
  // callback.
  plain->stop();
  mix(4410 + 10);
  EXPECT_EQ(calls, 0) << "stop does not call back";
  EXPECT_TRUE(plain->exists);
}

TEST_F(KtSoundTest, DataThePlatformCannotPlayLeavesAFreeObject) {
  auto s = loaded("sfx/broken.ogg");
  ASSERT_NE(s->sound(), nullptr);
  s->play();
  EXPECT_FALSE(s->get_playing());
  // When no channel can be opened the sound stops existing, so its slot can be reused. The data
  // stays, so revive() alone makes it exist again.
  EXPECT_FALSE(s->exists);
  EXPECT_FALSE(s->active);
  EXPECT_NE(s->sound(), nullptr) << "the data is kept";
  s->revive();
  EXPECT_TRUE(s->exists);
}

TEST_F(KtSoundTest, ProximityScalesByDistanceAndPansTowardsTheSide) {
  auto listener = make<KtObject>(0, 0, 10, 10);
  struct Case {
    double x, y;
    double factor, pan;
  };
  // With radius 100 the factor is 1 minus distance / 100, no lower than 0, and the pan is the
  // horizontal offset / 100, held within -1 and 1. For (50, 0) both are 0.5; for (-300, 0) they
  // are 0 and -1. Distances are taken from the listener's x and y, not its centre.
  const Case cases[] = {
      {0, 0, 1, 0}, {50, 0, 0.5, 0.5}, {0, -50, 0.5, 0}, {100, 0, 0, 1}, {-300, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    auto s = loaded("sfx/level.wav");
    s->proximity(c.x, c.y, listener, 100);
    s->play();
    // Distance and pan are worked out in update(), so without this call the sound would still play
    // at full volume in the middle.
    s->update(0);
    EXPECT_DOUBLE_EQ(s->getActualVolume(), c.factor);
    EXPECT_DOUBLE_EQ(s->get_pan(), c.pan);
    mixer.advance(16);
    auto out = mixer.takeCaptured();
    const double v = 0.5 * c.factor;
    // Panning lowers the far side only. At (50, 0) the left ear gets 0.25 × 0.5 = 0.125 and the
    // right the full 0.25.
    EXPECT_FLOAT_EQ(out[0], static_cast<float>(v * (c.pan > 0 ? 1 - c.pan : 1)));
    EXPECT_FLOAT_EQ(out[1], static_cast<float>(v * (c.pan < 0 ? 1 + c.pan : 1)));
    // Ends this voice so it is not mixed into the next case.
    s->stop();
  }
  auto noPan = loaded("sfx/level.wav");
  noPan->proximity(50, 0, listener, 100, false);
  noPan->play();
  noPan->update(0);
  EXPECT_EQ(noPan->get_pan(), 0);
}

TEST_F(KtSoundTest, ANewPanReachesTheChannelWithTheNextVolumeRule) {
  auto s = loaded("sfx/level.wav");
  s->play();
  s->set_pan(1);
  // The setter only stores the pan; the left ear goes silent once update() has applied it.
  EXPECT_FLOAT_EQ(mix(), 0.5f);
  s->update(0);
  EXPECT_EQ(mix(), 0.0f);
  EXPECT_FLOAT_EQ(mixRight(), 0.5f);
}

TEST_F(KtSoundTest, FadeInStartsAStoppedSoundAndRaisesItsVolume) {
  auto s = loaded("sfx/level.wav");
  int done = 0;
  s->fadeIn(1, 0, 0.8, [&](const Ref<kite::tweens::KtTween>&) { ++done; });
  ASSERT_TRUE(s->get_playing());
  tweens->update(0.5);
  // Halfway from 0 to 0.8 the volume is 0.4, and the file's 0.5 then plays at 0.2.
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.4);
  EXPECT_FLOAT_EQ(mix(), 0.2f) << "each fade step applies the volume rule";
  tweens->update(0.5);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.8);
  EXPECT_EQ(done, 1);

  s->fadeOut(0.5);
  tweens->update(0.5);
  EXPECT_EQ(s->get_volume(), 0);
  EXPECT_TRUE(s->get_playing()) << "a fade out does not stop the sound";
}

TEST_F(KtSoundTest, AFadeStillRunningGoesOnAfterALoad) {
  auto s = loaded("sfx/level.wav");
  s->play();
  s->fadeOut(1, 0);
  tweens->update(0.5);
  s->loadEmbedded("music/song.ogg");
  EXPECT_EQ(s->get_volume(), 1);
  tweens->update(0.25);
  // The fade computes its value from its own start and elapsed time: at 0.75 of the way from 1 to
  // 0 it writes 0.25 and overrides the 1 set by the load. Cancel a running fade before loading if
  // the reset is to last.
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.25);
}

TEST_F(KtSoundTest, FocusPausesAndResumesOnlyWhatWasPlaying) {
  auto s = loaded("sfx/level.wav");
  s->play();
  mix(4410);
  // Losing the focus pauses the sound at 0.1 s, and onFocus() picks it up from there.
  s->onFocusLost();
  EXPECT_FALSE(s->get_playing());
  s->onFocus();
  ASSERT_TRUE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->channel()->get_position(), 0.1);

  s->pause();
  s->onFocusLost();
  s->onFocus();
  // Only a sound that was interrupted by the focus loss is resumed, so a pause asked for by the
  // game survives it.
  EXPECT_FALSE(s->get_playing()) << "paused before the focus went, paused after";
}

TEST_F(KtSoundTest, KillStopsAndRewindsUntilRevived) {
  auto s = loaded("sfx/level.wav");
  s->play();
  mix(4410);
  s->kill();
  EXPECT_FALSE(s->alive);
  EXPECT_FALSE(s->exists);
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->time, 0);
  // A killed sound does not exist, and play() ignores it until revive().
  s->play();
  EXPECT_FALSE(s->get_playing());
  s->revive();
  s->play();
  EXPECT_TRUE(s->get_playing());
}

TEST_F(KtSoundTest, DestroyDropsEverythingButTheGroup) {
  auto group = make<KtSoundGroup>();
  auto s = loaded("sfx/level.wav");
  group->add(s);
  s->play();
  s->destroy();
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->sound(), nullptr);
  EXPECT_EQ(s->transform(), nullptr);
  // The voice must be gone from the mixer too, or the destroyed sound would still be heard.
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(s->get_group(), group);
  ASSERT_EQ(group->sounds.size(), 1u);
  // The group still lists the destroyed sound, whose transform is now null, so passing on a volume
  // has to skip it.
  group->set_volume(0.5);  // passes over the member without a transform
  s->loadEmbedded("sfx/level.wav");
  s->play();
  EXPECT_FLOAT_EQ(mix(), 0.25f) << "loaded again, with its group's volume";
}

TEST_F(KtSoundTest, AStreamGivesNameAndArtistFromItsTags) {
  lib->entries["music/tagged.mp3"] = {"MUSIC", soundtest::silentMp3(8, "Ashen Road", "Vigil"), {}};
  auto s = make<KtSound>();
  s->loadStream("music/tagged.mp3");
  EXPECT_TRUE(s->exists);
  // The tags arrive as an event, so the name stays empty until the mixer dispatches what is
  // pending.
  EXPECT_FALSE(s->name);
  mixer.dispatchPending();
  EXPECT_EQ(s->name, "Ashen Road");
  EXPECT_EQ(s->artist, "Vigil");
  s->play();
  EXPECT_TRUE(s->get_playing());

  s->loadStream("https://example.com/x.mp3");
  s->play();
  // The new load also ends the tagged stream that was playing, so the play() call cannot fall back
  // on it.
  EXPECT_FALSE(s->get_playing()) << "no network: nothing to play";
}

}  // namespace
}  // namespace kite::system
