/*
 * Checks the sound front end: volume and muting, its control keys, saved preferences, the music,
 * and the pool of reusable sounds. The fixture swaps in a new keyboard and no save, and its
 * volumeHandler appends each reported volume to told, so tests can see both what is stored and
 * what is heard. Key tests set states directly and call update themselves.
 */
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include "kite/input/KtInput.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/SoundTestFixture.h"
#include "kite/util/KtSave.h"

namespace kite::testing {
namespace {

using kite::input::KtInputState;
using kite::input::keyboard::KtKeyboard;
using kite::system::KtSound;
using kite::system::frontEnds::SoundFrontEnd;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class SoundFrontEndTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    savedKeys = KtG::keys;
    savedStore = KtG::save;
    KtG::keys = make<KtKeyboard>();
    KtG::save = nullptr;
    fe = KtG::sound;
    fe->volumeHandler = [this](double v) { told.push_back(v); };
  }
  void TearDown() override {
    // The hub's own objects go back before the base fixture tears down.
    KtG::keys = savedKeys;
    KtG::save = savedStore;
    SoundFixture::TearDown();
  }
  void release(std::initializer_list<int32_t> codes) {
    // Writes the state without an event. As the keyboard is not updated here, the state lasts
    // until a test changes it.
    for (auto c : codes) KtG::keys->getKey(c)->current = KtInputState::JUST_RELEASED;
  }

  Ref<SoundFrontEnd> fe;
  std::vector<double> told;
  decltype(KtG::keys) savedKeys;
  decltype(KtG::save) savedStore;
};

TEST_F(SoundFrontEndTest, SetVolumeClampsAndTellsTheHandlerTheEffectiveVolume) {
  struct Case {
    double in;
    bool muted;
    double stored;
    double heard;
  };
  // 1.5 is cut to 1 and -0.2 is raised to 0. When muted, 0.4 is stored as given, but the handler
  // is told 0.
  for (auto c : {Case{1.5, false, 1, 1}, Case{-0.2, false, 0, 0}, Case{0.4, true, 0.4, 0}}) {
    told.clear();
    fe->muted = c.muted;
    EXPECT_DOUBLE_EQ(fe->set_volume(c.in), c.stored) << c.in;
    EXPECT_DOUBLE_EQ(fe->volume, c.stored);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_DOUBLE_EQ(told[0], c.heard);
  }
}

TEST_F(SoundFrontEndTest, ToggleTwiceRestoresAndChangeVolumeUnmutes) {
  fe->set_volume(0.5);
  told.clear();
  fe->toggleMuted();
  fe->toggleMuted();
  EXPECT_FALSE(fe->muted);
  // Muting reports 0 and leaves the stored volume alone, so the second toggle can report 0.5
  // again.
  EXPECT_EQ(told, (std::vector<double>{0, 0.5}));
  fe->toggleMuted();
  told.clear();
  // Unmuting must come before the report: 0.5 + 0.1 gives a single call with 0.6, where a muted
  // front end would report 0.
  fe->changeVolume(0.1);
  EXPECT_FALSE(fe->muted);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_DOUBLE_EQ(told[0], 0.6) << "the new volume, not 0";
}

TEST_F(SoundFrontEndTest, KeyStepTakesOneActionMuteFirstAndNullListsMatchNothing) {
  fe->set_volume(0.5);
  // Key 48 mutes and 187 raises the volume; both are released in one step to show which one wins.
  release({48, 187});
  fe->update(0);
  EXPECT_TRUE(fe->muted);
  EXPECT_DOUBLE_EQ(fe->volume, 0.5) << "only the mute in that step";
  release({109});
  // Left as just released, 48 would be taken first again, and the volume key 109 would have no
  // turn.
  KtG::keys->getKey(48)->current = KtInputState::RELEASED;
  KtG::keys->getKey(187)->current = KtInputState::RELEASED;
  fe->update(0);
  EXPECT_FALSE(fe->muted) << "a volume key unmutes";
  // One key step is 0.1, so 0.5 falls to 0.4.
  EXPECT_DOUBLE_EQ(fe->volume, 0.4);

  fe->muteKeys.reset();
  fe->volumeUpKeys.reset();
  fe->volumeDownKeys.reset();
  release({48, 96, 107, 187, 109, 189});
  fe->update(0);
  EXPECT_FALSE(fe->muted);
  EXPECT_DOUBLE_EQ(fe->volume, 0.4);
}

TEST_F(SoundFrontEndTest, SavedPrefsReplaceTheInitialValuesWhenPresent) {
  KtG::save = make<kite::util::KtSave>();
  KtG::save->data = Dynamic::map();
  // Preferences are read during construction, so the save must be in place first. An empty one
  // leaves the defaults, full volume and not muted.
  auto fresh = make<SoundFrontEnd>();
  EXPECT_DOUBLE_EQ(fresh->volume, 1);
  EXPECT_FALSE(fresh->muted);
  KtG::save->data->set("volume", 2.0);
  fresh = make<SoundFrontEnd>();
  EXPECT_DOUBLE_EQ(fresh->volume, 1) << "clamped";
  EXPECT_FALSE(fresh->muted) << "no \"mute\" leaves it off";
  KtG::save->data->set("volume", 0.25);
  KtG::save->data->set("mute", true);
  fresh = make<SoundFrontEnd>();
  EXPECT_DOUBLE_EQ(fresh->volume, 0.25);
  EXPECT_TRUE(fresh->muted);
}

TEST_F(SoundFrontEndTest, MusicIsPersistentReusedAndEndedOnlyByAForcedDestroy) {
  fe->playMusic("music/song.ogg", 0.5);
  auto music = fe->music;
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(music->persist);
  EXPECT_TRUE(music->looped);
  EXPECT_EQ(music->get_group(), fe->defaultMusicGroup);
  EXPECT_EQ(fe->list->length, 0) << "the music is never pooled";
  // A second call reuses the same sound object, so references to fe->music stay valid.
  fe->playMusic("music/song.ogg");
  EXPECT_EQ(fe->music, music);
  // Without force, persistent music is spared and keeps playing; the forced call below also clears
  // the pointer.
  fe->destroy();
  EXPECT_EQ(fe->music, music);
  EXPECT_TRUE(music->get_playing());
  fe->destroy(true);
  EXPECT_EQ(fe->music, nullptr);
}

TEST_F(SoundFrontEndTest, PoolLoadsPlaysAndReusesFinishedSounds) {
  // With nothing to load, no pool member is taken.
  EXPECT_EQ(fe->load(), nullptr);
  EXPECT_EQ(fe->list->length, 0);

  auto unknown = fe->play("sfx/none.ogg", 0.3);
  ASSERT_NE(unknown, nullptr) << "an unknown id still takes a pooled sound";
  EXPECT_EQ(unknown->sound(), nullptr);
  EXPECT_DOUBLE_EQ(unknown->get_volume(), 0.3);
  EXPECT_EQ(unknown->get_group(), fe->defaultSoundGroup);
  EXPECT_FALSE(unknown->get_playing());

  auto loaded = fe->load("sfx/level.wav");
  EXPECT_EQ(loaded, unknown) << "a member without data does not exist and is reused";
  EXPECT_FALSE(loaded->get_playing());
  // Loading leaves the sound for the caller to play again, while play marks it to be destroyed
  // when it ends.
  EXPECT_FALSE(loaded->autoDestroy);
  auto played = fe->play("sfx/level.wav");
  EXPECT_TRUE(played->autoDestroy);
  EXPECT_TRUE(played->get_playing());
  // The loaded sound exists, so play could not reuse it and added a second member.
  EXPECT_EQ(fe->list->length, 2);
  // Destroying the sounds leaves them in the pool as members that do not exist, ready for reuse,
  // so the length stays at 2.
  fe->destroy();
  EXPECT_FALSE(loaded->exists);
  EXPECT_FALSE(played->exists);
  auto again = fe->play("sfx/level.wav");
  EXPECT_EQ(again, loaded) << "the first destroyed member is reused";
  EXPECT_EQ(fe->list->length, 2);
  EXPECT_TRUE(again->get_playing());
}

TEST_F(SoundFrontEndTest, PauseSkipsInactiveSoundsAndResumeDoesNot) {
  // Counts the calls that reach a sound and passes pause and resume on to the real ones.
  struct Probe : KtSound {
    int paused = 0, resumed = 0, lost = 0;
    Ref<KtSound> pause() override { ++paused; return KtSound::pause(); }
    Ref<KtSound> resume() override { ++resumed; return KtSound::resume(); }
    void onFocusLost() override { ++lost; }
  };
  auto p = make<Probe>();
  p->set_exists(true);
  p->set_active(false);
  fe->list->add(p);
  fe->pause();
  fe->resume();
  fe->onFocusLost();
  EXPECT_EQ(p->paused, 0);
  // resume reaches a sound that exists even when it is inactive, whereas pause requires it to be
  // active.
  EXPECT_EQ(p->resumed, 1);
  EXPECT_EQ(p->lost, 1) << "focus changes reach every pooled sound";
}

TEST_F(SoundFrontEndTest, CacheAnswersOnlySoundAndMusicAssets) {
  EXPECT_NE(fe->cache("music/song.ogg"), nullptr);
  EXPECT_NE(fe->cache("sfx/level.wav"), nullptr);
  EXPECT_EQ(fe->cache("sfx/none.ogg"), nullptr);
  // Empties the asset libraries and the cache so that cacheAll has nothing to walk.
  loom::Assets::reset();
  vellum::Assets::cache.clear();
  fe->cacheAll();  // no sound assets: nothing to do, nothing reported
}

}  // namespace
}  // namespace kite::testing
