/*
 * Takes a sound object through loading, playing, looping, pausing and cache clearing, and checks
 * its id, recorded source, position and callbacks along the way. Where callbacks matter, the
 * fixture builds the object so that each callback appends the sound it was handed to a list; other
 * tests use an object without callbacks. Playback runs on through repeated mix() calls, so the
 * lists are examined after enough of them to pass the sound's end.
 */
#include "vexil/util/KtSoundX.h"

#include <gtest/gtest.h>

#include "kite/system/SoundTestFixture.h"
#include "vellum/media/Sound.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class KtSoundXTest : public kite::testing::SoundFixture {
 protected:
  // Both callbacks capture the fixture, so a sound built here must not fire them after it is gone.
  Ref<KtSoundX> recording() {
    return make<KtSoundX>([this](const Ref<KtSoundX>& s) { ended.push_back(s); },
                          [this](const Ref<KtSoundX>& s) { looped.push_back(s); });
  }
  std::vector<Ref<KtSoundX>> ended, looped;
};

TEST_F(KtSoundXTest, IdsAndSourcesOfANewAndALoadedObject) {
  auto s = make<KtSoundX>();
  EXPECT_EQ(s->embeddedSound, "");
  EXPECT_FALSE(s->str_id.has_value());
  EXPECT_TRUE(s->isSameAndReady(std::nullopt));
  EXPECT_FALSE(s->isSameAndReady("x"));

  s->loadEmbedded("sfx/none.ogg");
  EXPECT_EQ(s->embeddedSound, "sfx/none.ogg") << "recorded though no such asset exists";
  s->loadEmbedded(vellum::Assets::getSound("sfx/level.wav"));
  EXPECT_EQ(s->embeddedSound, "sfx/none.ogg") << "a sound object leaves it";
}

TEST_F(KtSoundXTest, ComparisonsFollowTheLoopFlagAndThePlayState) {
  auto s = make<KtSoundX>();
  s->str_id = "hit";
  s->loadEmbedded("sfx/level.wav");
  EXPECT_FALSE(s->isSameAndLooping("hit"));
  s->play();
  // Playing without the loop flag matches neither question: one needs the flag, the other needs
  // the sound not to be playing.
  EXPECT_FALSE(s->isSameAndLooping("hit"));
  EXPECT_FALSE(s->isSameAndReady("hit"));
  s->setLoop(true);
  EXPECT_TRUE(s->isLooping());
  EXPECT_TRUE(s->isSameAndLooping("hit"));
  EXPECT_FALSE(s->isSameAndLooping("HIT"));
  s->stop();
  EXPECT_TRUE(s->isSameAndReady("hit"));
}

TEST_F(KtSoundXTest, ALoopRestartsAtZeroThroughTheLoopCallbackAndAnEndCallsOnEndOnce) {
  auto s = recording();
  int completions = 0;
  s->loadEmbedded("sfx/short.wav", true, false, [&] { ++completions; });
  // loopTime lies far beyond the 0.1 s sound, so a restart that used it could not pass the
  // position check below.
  s->loopTime = 3;
  s->play();
  for (int i = 0; i < 6; ++i) mix();  // past the 0.1 s end
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(looped[0], s);
  EXPECT_TRUE(s->get_playing());
  EXPECT_LT(s->getChannelPosition(), 0.1) << "from 0, not from loopTime";
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(ended.empty());

  // The flag counts when the end is reached, so clearing it during playback sends the next end to
  // the other callback.
  s->setLoop(false);
  for (int i = 0; i < 6; ++i) mix();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], s);
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(completions, 0);
}

TEST_F(KtSoundXTest, ChannelPositionRestartsAPausedSoundAtTheGivenPlace) {
  auto s = make<KtSoundX>();
  s->loadEmbedded("sfx/level.wav");
  s->play();
  mix();
  s->pause();
  s->setChannelPosition(0.6);
  EXPECT_TRUE(s->get_playing());
  EXPECT_NEAR(s->getChannelPosition(), 0.6, 1e-3);
}

TEST_F(KtSoundXTest, ClearingTheCacheDropsThePlatformCopyAndEmptiesTheObject) {
  auto s = recording();
  s->str_id = "level";
  s->loadEmbedded("sfx/level.wav");
  // Keeping this reference holds the old sound alive, so a newly loaded one cannot land on its
  // address and compare equal.
  auto cached = vellum::Assets::getSound("sfx/level.wav");
  s->clearVellumCache();
  EXPECT_EQ(s->embeddedSound, "");
  EXPECT_EQ(s->sound(), nullptr);
  EXPECT_EQ(s->str_id, "level");
  EXPECT_NE(vellum::Assets::getSound("sfx/level.wav"), cached);

  auto other = make<KtSoundX>();
  other->loadEmbedded(vellum::Assets::getSound("sfx/level.wav"));
  auto kept = vellum::Assets::getSound("sfx/level.wav");
  other->clearVellumCache();
  EXPECT_EQ(vellum::Assets::getSound("sfx/level.wav"), kept) << "no id: nothing removed";
  EXPECT_EQ(other->sound(), nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
