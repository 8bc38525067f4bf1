/*
 * Tests sound groups: membership, which the group's list and the sound's own group reference both
 * record, and the group volume. The membership test goes through add, remove and set_group in turn
 * and checks both sides after the moves, so the two records cannot drift apart.
 */
#include "kite/system/KtSoundGroup.h"

#include "kite/system/SoundTestFixture.h"

namespace kite::system {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class KtSoundGroupTest : public kite::testing::SoundFixture {
 protected:
  // Counts entries instead of just looking for one, so a sound listed twice is caught.
  static int count(const Ref<KtSoundGroup>& g, const Ref<KtSound>& s) {
    return static_cast<int>(std::count(g->sounds.begin(), g->sounds.end(), s));
  }
};

TEST_F(KtSoundGroupTest, ANewGroupHasFullVolumeAndNoMembers) {
  auto g = make<KtSoundGroup>();
  EXPECT_EQ(g->get_volume(), 1);
  EXPECT_TRUE(g->sounds.empty());
}

TEST_F(KtSoundGroupTest, EverySequenceLeavesASoundListedOnceInTheGroupItNames) {
  auto a = make<KtSoundGroup>();
  auto b = make<KtSoundGroup>();
  auto s = make<KtSound>();
  auto other = make<KtSound>();
  b->add(other);

  EXPECT_TRUE(a->add(s));
  EXPECT_FALSE(a->add(s));
  EXPECT_EQ(count(a, s), 1);
  EXPECT_EQ(s->get_group(), a);

  EXPECT_TRUE(b->add(s));  // moves it
  EXPECT_EQ(count(a, s), 0);
  EXPECT_EQ(count(b, s), 1);
  EXPECT_EQ(s->get_group(), b);
  // A sound that moves in is added behind the existing members.
  EXPECT_EQ(b->sounds.front(), other) << "the other member keeps its place";

  s->set_group(a);
  EXPECT_EQ(count(a, s), 1);
  EXPECT_EQ(count(b, s), 0);
  s->set_group(a);
  EXPECT_EQ(count(a, s), 1);

  s->set_group(nullptr);
  EXPECT_EQ(count(a, s), 0);
  EXPECT_EQ(s->get_group(), nullptr);

  a->add(s);
  EXPECT_TRUE(a->remove(s));
  EXPECT_EQ(s->get_group(), nullptr);
  EXPECT_FALSE(a->remove(s));
  // Removing a sound that is not a member returns false and leaves the group's other members in
  // place.
  EXPECT_FALSE(b->remove(s));
  EXPECT_EQ(count(b, other), 1);
}

TEST_F(KtSoundGroupTest, TheVolumeIsStoredUnclampedAndReachesPlayingMembersAtOnce) {
  // Samples of 8192 out of 32768 play at 0.25, so doubling the group volume gives 0.5 without
  // clipping.
  lib->entries["sfx/quarter.wav"] = {"SOUND", soundtest::constantWav(44100, 8192, 8192), {}};
  auto g = make<KtSoundGroup>();
  auto s = loaded("sfx/quarter.wav");
  g->add(s);
  s->play();
  EXPECT_FLOAT_EQ(mix(), 0.25f);
  EXPECT_EQ(g->set_volume(2), 2);
  EXPECT_EQ(g->get_volume(), 2);
  // No update() runs in between; the group's setter itself passes the new volume on.
  EXPECT_FLOAT_EQ(mix(), 0.5f);
  EXPECT_EQ(s->get_volume(), 1) << "the member's own volume stays within 0 .. 1";
  EXPECT_EQ(s->transform()->volume, 2);
}

}  // namespace
}  // namespace kite::system
