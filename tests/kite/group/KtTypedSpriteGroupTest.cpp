/*
 * Exercises a sprite group that is itself a sprite: it has its own position, alpha, scale and
 * flags, and hands changes to them down to the members held by an inner group. Position and angle
 * travel as differences and alpha as a ratio, so members keep their own offsets, while flags,
 * colours and point fields are copied as plain values. Adding a sprite applies the group's
 * settings to it, and removing it takes only some of them back. The tests change a group through
 * its setters, or write raw fields to bypass them, and then read the members. The closing fixture
 * adds bitmaps for the pixel checks.
 */
#include "kite/group/KtTypedSpriteGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

using kite::KtBasic;
using kite::KtCamera;
using kite::KtCameraList;
using kite::KtG;
using kite::KtObject;
using kite::KtSprite;
using kite::group::KtGroup;
using kite::group::KtSpriteGroup;
using kite::group::KtTypedGroupBase;
using kite::group::KtTypedSpriteGroup;
using kite::group::KtTypedSpriteGroupBase;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

namespace spritegrouptest {

// A sprite that can run a hook in its update.
class HookSprite : public KtSprite {
 public:
  std::function<void()> onUpdate;
  void update(double elapsed) override {
    KtSprite::update(elapsed);
    // Calling an empty std::function throws std::bad_function_call, so a sprite without a hook
    // skips the call.
    if (onUpdate) onUpdate();
  }
};

// The size is set by hand because no graphic is loaded, which gives the span tests exact edges.
// With the defaults, whatever shows up in the sprite's position came from the group.
Ref<KtSprite> sprite(double x = 0, double y = 0, double w = 0, double h = 0) {
  auto s = make<KtSprite>(x, y);
  s->set_width(w);
  s->set_height(h);
  return s;
}

TEST(KtTypedSpriteGroup, NewGroupIsAnEmptyKindFourSpriteWithUnitPoints) {
  auto g = make<KtSpriteGroup>(3.0, 4.0, 5);
  EXPECT_EQ(g->kiteType, KtBasic::KIND_SPRITEGROUP);
  EXPECT_DOUBLE_EQ(g->x, 3);
  EXPECT_DOUBLE_EQ(g->y, 4);
  EXPECT_EQ(g->get_maxSize(), 5);
  EXPECT_EQ(g->get_length(), 0);
  EXPECT_DOUBLE_EQ(g->get_width(), 0);
  EXPECT_DOUBLE_EQ(g->get_height(), 0);
  EXPECT_DOUBLE_EQ(g->scale->x, 1);
  EXPECT_DOUBLE_EQ(g->scale->y, 1);
  EXPECT_DOUBLE_EQ(g->scrollFactor->x, 1);
  EXPECT_DOUBLE_EQ(g->scrollFactor->y, 1);
  EXPECT_TRUE(g->pixelPerfectPosition);
  EXPECT_FALSE(g->pixelPerfectRender.has_value());
  EXPECT_EQ(g->animation, nullptr);
  EXPECT_EQ(g->last, nullptr);
  // The member array is the inner group's own.
  EXPECT_EQ(g->_sprites, g->group->members);
  // Code that walks plain groups reaches the members through this lookup, so it must give the
  // inner group and not the sprite around it.
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(g), g->group.get());
  EXPECT_EQ(g->getClass().name(), "kite.group.KtTypedSpriteGroup");
}

TEST(KtTypedSpriteGroup, MadeByNameIsAGroupOfPlainSprites) {
  auto made = vellum::core::Reflect::createInstance("kite.group.KtTypedSpriteGroup", {7.0, 8.0, 2});
  auto g = std::dynamic_pointer_cast<KtSpriteGroup>(made);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->x, 7);
  EXPECT_EQ(g->get_maxSize(), 2);
}

TEST(KtTypedSpriteGroup, SizeIsTheSpanOfEveryNonNullMember) {
  auto g = make<KtSpriteGroup>();
  auto a = sprite(10, 0, 20, 4);
  auto b = sprite(50, 30, 5, 6);
  g->add(a);
  g->add(b);
  // Killed and hidden members still count. The span runs from a's left edge at 10 to b's right
  // edge at 50 + 5, so 45 wide, and from 0 to 30 + 6, so 36 high.
  b->kill();
  a->set_visible(false);
  EXPECT_DOUBLE_EQ(g->get_width(), 45);
  EXPECT_DOUBLE_EQ(g->get_height(), 36);
  // The setter hands back its argument, but the width still comes from the members.
  EXPECT_DOUBLE_EQ(g->set_width(500), 500);
  EXPECT_DOUBLE_EQ(g->get_width(), 45);

  // A nested group counts from its own x with its span.
  auto outer = make<KtSpriteGroup>();
  outer->add(sprite(-5, 0, 1, 1));
  outer->add(g);
  // g counts from its own x of 0, not from its first member at 10, so it ends at 0 + 45. From -5
  // to 45 is 50; the members' real edges would give 60.
  EXPECT_DOUBLE_EQ(outer->get_width(), 50);

  // Removed without splicing, the slots stay but hold nothing.
  g->remove(a);
  g->remove(b);
  EXPECT_EQ(g->get_length(), 2);
  EXPECT_DOUBLE_EQ(g->get_width(), 0);
  EXPECT_DOUBLE_EQ(g->get_height(), 0);
}

TEST(KtTypedSpriteGroup, AddAndRemoveMoveTheSpriteIntoAndOutOfTheGroup) {
  auto g = make<KtSpriteGroup>(100.0, 50.0);
  auto cams = std::make_shared<KtCameraList>(KtCameraList{make<KtCamera>()});
  g->set_cameras(cams);
  g->scrollFactor->set(0.5, 0.25);
  auto s = sprite(5, 5);
  EXPECT_EQ(g->add(s), s);
  EXPECT_DOUBLE_EQ(s->x, 105);
  EXPECT_DOUBLE_EQ(s->y, 55);
  EXPECT_DOUBLE_EQ(s->scrollFactor->x, 0.5);
  EXPECT_DOUBLE_EQ(s->scrollFactor->y, 0.25);
  EXPECT_EQ(s->get_cameras(), cams);

  // A second add moves again while membership stays as it was.
  g->set_alpha(0.5);
  // The alpha setter has already brought the member to 0.5, and the repeated add multiplies by the
  // group's 0.5 once more, giving 0.25. In the same way x goes from 105 to 205.
  g->add(s);
  EXPECT_DOUBLE_EQ(s->x, 205);
  EXPECT_DOUBLE_EQ(s->alpha, 0.25);
  EXPECT_EQ(g->get_length(), 1);

  g->x = 100;  // back to the first frame without moving the member
  // Takes back the second shift, so the removal starts from the values of the first add: 105 - 100
  // and 55 - 50 both give 5.
  s->set_x(105);
  s->set_y(55);
  EXPECT_EQ(g->remove(s), s);
  EXPECT_DOUBLE_EQ(s->x, 5);
  EXPECT_DOUBLE_EQ(s->y, 5);
  EXPECT_NE(s->get_cameras(), cams);
  // The scroll factor is not restored.
  EXPECT_DOUBLE_EQ(s->scrollFactor->x, 0.5);

  // A sprite that is no member is shifted all the same.
  auto stranger = sprite(0, 0);
  // Null reports that nothing was removed, yet the group's x of 100 has been subtracted from 0. A
  // caller that cares about the position has to check membership first.
  EXPECT_EQ(g->remove(stranger), nullptr);
  EXPECT_DOUBLE_EQ(stranger->x, -100);
}

TEST(KtTypedSpriteGroup, AddToAFullGroupStillAppliesTheGroupSettings) {
  auto g = make<KtSpriteGroup>(10.0, 0.0, 1);
  g->add(sprite());
  auto extra = sprite();
  // The cap of 1 is already used up, so extra does not become a member, but it is still moved from
  // 0 to 10.
  g->add(extra);
  EXPECT_EQ(g->get_length(), 1);
  EXPECT_DOUBLE_EQ(extra->x, 10);
}

TEST(KtTypedSpriteGroup, AlphaScalesMembersByTheRatioOfNewToOld) {
  auto g = make<KtSpriteGroup>();
  g->set_alpha(0.5);
  auto s = sprite();
  g->add(s);
  EXPECT_DOUBLE_EQ(s->alpha, 0.5);
  // The ratio is 1 / 0.5 = 2, which takes the member from 0.5 back to 1.
  g->set_alpha(1);
  EXPECT_DOUBLE_EQ(s->alpha, 1);
  // The input is clamped to 1, and the return value is the clamped alpha, not the argument.
  EXPECT_DOUBLE_EQ(g->set_alpha(1.5), 1);
  EXPECT_DOUBLE_EQ(g->alpha, 1);
  EXPECT_DOUBLE_EQ(s->alpha, 1);
  // From 0 the factor is 0: members stay transparent.
  g->set_alpha(0);
  EXPECT_DOUBLE_EQ(s->alpha, 0);
  // A ratio to an old alpha of 0 cannot be formed, so raising the group's alpha does not bring
  // faded members back. They need an alpha of their own again, as s gets below.
  g->set_alpha(0.8);
  EXPECT_DOUBLE_EQ(s->alpha, 0);
  EXPECT_DOUBLE_EQ(g->alpha, 0.8);
  // Not a number counts as transparent rather than spreading to the members.
  s->set_alpha(1);
  g->set_alpha(std::nan(""));
  EXPECT_DOUBLE_EQ(g->alpha, 0);
  EXPECT_DOUBLE_EQ(s->alpha, 0);
}

TEST(KtTypedSpriteGroup, PositionPassesOnOnlyWhileTheGroupExists) {
  auto g = make<KtSpriteGroup>();
  auto s = sprite(1, 2);
  g->add(s);
  g->set_x(10);
  g->set_y(20);
  EXPECT_DOUBLE_EQ(s->x, 11);
  EXPECT_DOUBLE_EQ(s->y, 22);

  g->exists = false;  // the flag alone, so the members still exist
  // The group stores 100 while the member stays at 11. That movement is lost to the member: the
  // next set_x passes on 101 - 100 = 1, not 101 - 10 = 91.
  g->set_x(100);
  EXPECT_DOUBLE_EQ(s->x, 11);
  g->exists = true;
  g->set_x(101);  // later changes reach members as differences from the stored x
  EXPECT_DOUBLE_EQ(s->x, 12);
}

TEST(KtTypedSpriteGroup, SetPositionMovesOnlyExistingMembersInOnePass) {
  auto g = make<KtSpriteGroup>();
  auto live = sprite(0, 0);
  auto gone = sprite(0, 0);
  g->add(live);
  g->add(gone);
  gone->exists = false;
  g->setPosition(5, 7);
  EXPECT_DOUBLE_EQ(g->x, 5);
  EXPECT_DOUBLE_EQ(g->y, 7);
  EXPECT_DOUBLE_EQ(live->x, 5);
  EXPECT_DOUBLE_EQ(live->y, 7);
  EXPECT_DOUBLE_EQ(gone->x, 0);
  // Has to be false again once setPosition is done, so that the plain set_x below reaches the
  // members.
  EXPECT_FALSE(g->_skipTransformChildren);
  // Plain assignment moves every non-null member, existing or not.
  g->set_x(6);
  EXPECT_DOUBLE_EQ(live->x, 6);
  // This member missed the move to 5 and gets only the difference 6 - 5, so it ends at 1 while
  // live stands at 6.
  EXPECT_DOUBLE_EQ(gone->x, 1);
}

TEST(KtTypedSpriteGroup, MultiTransformWithTooFewValuesChangesNothing) {
  auto g = make<KtSpriteGroup>();
  auto s = sprite(1, 1);
  g->add(s);
  // Two transforms come with a single value, so the second would have no argument. The whole call
  // is dropped rather than half applied, which is why x stays at 1 as well.
  g->multiTransformChildren(
      {&KtTypedSpriteGroupBase::xTransform, &KtTypedSpriteGroupBase::yTransform}, {5});
  EXPECT_DOUBLE_EQ(s->x, 1);
  EXPECT_DOUBLE_EQ(s->y, 1);
}

TEST(KtTypedSpriteGroup, VisualSettingsTravelDownNestedGroups) {
  auto outer = make<KtSpriteGroup>();
  auto inner = make<KtSpriteGroup>();
  auto leaf = sprite();
  inner->add(leaf);
  outer->add(inner);
  // The leaf sits two levels down, so each of these setters has to go through inner, which passes
  // the value on in turn.
  outer->set_angle(30);
  outer->set_color(0x336699);
  outer->set_flipX(true);
  outer->set_flipY(true);
  outer->set_facing(KtObject::LEFT);
  outer->set_blend(vellum::display::BlendMode::Add);
  outer->set_moves(false);
  outer->set_immovable(true);
  outer->set_solid(false);
  outer->set_pixelPerfectRender(true);
  EXPECT_DOUBLE_EQ(leaf->angle, 30);
  EXPECT_EQ(leaf->color, 0x336699u);
  EXPECT_TRUE(leaf->flipX);
  EXPECT_TRUE(leaf->flipY);
  EXPECT_EQ(leaf->facing, KtObject::LEFT);
  EXPECT_EQ(leaf->blend, vellum::display::BlendMode::Add);
  EXPECT_FALSE(leaf->moves);
  EXPECT_TRUE(leaf->immovable);
  EXPECT_FALSE(leaf->get_solid());
  EXPECT_EQ(leaf->pixelPerfectRender, std::optional<bool>(true));
  // The angle passes on as a difference.
  leaf->set_angle(40);
  // The difference is 35 - 30 = 5, so the leaf's own 40 becomes 45 and its turn relative to the
  // group is kept.
  outer->set_angle(35);
  EXPECT_DOUBLE_EQ(leaf->angle, 45);
  // An unchanged value makes no pass: a member changed on its own keeps its value.
  leaf->set_color(0x111111);
  outer->set_color(0x336699);
  EXPECT_EQ(leaf->color, 0x111111u);
}

TEST(KtTypedSpriteGroup, KillThenReviveLeavesMembersExistingButNotAlive) {
  auto g = make<KtSpriteGroup>();
  auto a = sprite();
  auto b = sprite();
  g->add(a);
  g->add(b);
  g->kill();
  EXPECT_FALSE(g->exists);
  EXPECT_FALSE(a->exists);
  EXPECT_FALSE(a->alive);
  // Revive hands down only the exists flag, so the members' alive stays false after the kill. Code
  // that needs living members must revive them itself or use reset.
  g->revive();
  EXPECT_TRUE(g->exists);
  EXPECT_TRUE(g->alive);
  EXPECT_TRUE(a->exists);
  EXPECT_TRUE(b->exists);
  EXPECT_FALSE(a->alive);
  EXPECT_FALSE(b->alive);
}

TEST(KtTypedSpriteGroup, FlagsPassOnWhenTheyChange) {
  auto g = make<KtSpriteGroup>();
  auto s = sprite();
  g->add(s);
  g->set_visible(false);
  g->set_active(false);
  EXPECT_FALSE(s->visible);
  EXPECT_FALSE(s->active);
  s->set_visible(true);
  g->set_visible(false);  // unchanged: no pass
  EXPECT_TRUE(s->visible);
  // Exists passes on even while the group does not exist.
  g->set_exists(false);
  EXPECT_FALSE(s->exists);
  g->set_exists(true);
  EXPECT_TRUE(s->exists);
}

TEST(KtTypedSpriteGroup, ResetPutsEveryMemberExactlyThere) {
  auto g = make<KtSpriteGroup>(10.0, 10.0);
  auto a = sprite(0, 0);
  auto b = sprite(3, 4);
  g->add(a);
  g->add(b);
  b->exists = false;
  g->kill();
  // Reset places members outright instead of passing a difference: b stood at (13, 14) and lands
  // on (50, 60) like a, so the spacing between members is lost. Unlike revive, it also makes them
  // alive.
  g->reset(50, 60);
  EXPECT_TRUE(g->exists);
  EXPECT_DOUBLE_EQ(g->x, 50);
  for (const auto& s : {a, b}) {
    EXPECT_DOUBLE_EQ(s->x, 50);
    EXPECT_DOUBLE_EQ(s->y, 60);
    EXPECT_TRUE(s->exists);
    EXPECT_TRUE(s->alive);
  }
}

TEST(KtTypedSpriteGroup, CameraListsAreSharedNotCopied) {
  auto g = make<KtSpriteGroup>();
  auto a = sprite();
  auto b = sprite();
  g->add(a);
  g->add(b);
  auto list = std::make_shared<KtCameraList>(KtCameraList{make<KtCamera>()});
  g->set_cameras(list);
  EXPECT_EQ(a->get_cameras(), list);
  EXPECT_EQ(b->get_cameras(), list);
  auto other = make<KtCamera>();
  // The group already has a list and shares it with its members, so the new camera shows through a
  // as well.
  g->set_camera(other);
  EXPECT_EQ(a->get_camera(), other);

  // Without its own list, a single camera gives the group a new list; members keep theirs.
  auto bare = make<KtSpriteGroup>();
  auto c = sprite();
  auto own = std::make_shared<KtCameraList>(KtCameraList{make<KtCamera>()});
  c->set_cameras(own);
  // Adding through the inner group bypasses the sprite group's own add, which also applies
  // position, alpha and cameras, so c keeps the list it came with.
  bare->group->add(c);
  bare->set_camera(other);
  EXPECT_EQ(bare->get_camera(), other);
  EXPECT_EQ(c->get_cameras(), own);
}

TEST(KtTypedSpriteGroup, PointFieldsAreCopiedIntoEveryMember) {
  auto g = make<KtSpriteGroup>();
  auto a = sprite();
  auto b = sprite();
  b->scale->set(3, 4);
  g->add(a);
  g->add(b);
  b->kill();
  // Changing the point in place is enough, with no setter call on the group. The member's own (3,
  // 4) is overwritten even though b is killed.
  g->scale->set(2, 2);
  for (const auto& s : {a, b}) {
    EXPECT_DOUBLE_EQ(s->scale->x, 2);
    EXPECT_DOUBLE_EQ(s->scale->y, 2);
  }
  g->origin->set_x(7);
  g->offset->set(1, 2);
  g->scrollFactor->set_y(0);
  EXPECT_DOUBLE_EQ(a->origin->x, 7);
  EXPECT_DOUBLE_EQ(a->offset->y, 2);
  EXPECT_DOUBLE_EQ(b->scrollFactor->y, 0);
  // Also while the group does not exist.
  g->set_exists(false);
  g->scale->set_x(5);
  EXPECT_DOUBLE_EQ(a->scale->x, 5);
}

TEST(KtTypedSpriteGroup, CloneCopiesPositionCapAndMembers) {
  auto g = make<KtSpriteGroup>(20.0, 30.0, 4);
  g->add(sprite(1, 1));
  g->add(sprite(2, 2));
  g->set_alpha(0.5);
  // Only position, cap and members carry over; alpha starts again at 1. The source members stand
  // at (21, 31) and (22, 32), but their offsets of 1 and 2 are not kept.
  auto copy = std::dynamic_pointer_cast<KtSpriteGroup>(g->clone());
  ASSERT_TRUE(copy);
  EXPECT_DOUBLE_EQ(copy->x, 20);
  EXPECT_DOUBLE_EQ(copy->y, 30);
  EXPECT_EQ(copy->get_maxSize(), 4);
  ASSERT_EQ(copy->get_length(), 2);
  EXPECT_DOUBLE_EQ(copy->alpha, 1);
  for (const auto& m : *copy->get_members()) {
    // Each clone starts at (0, 0) and is moved by the group's position.
    EXPECT_DOUBLE_EQ(m->x, 20);
    EXPECT_DOUBLE_EQ(m->y, 30);
  }
  EXPECT_NE((*copy->get_members())[0], (*g->get_members())[0]);
}

TEST(KtTypedSpriteGroup, PointQueriesAskOnlyExistingVisibleMembers) {
  auto g = make<KtSpriteGroup>();
  auto hidden = sprite(0, 0, 10, 10);
  auto gone = sprite(0, 0, 10, 10);
  g->add(hidden);
  g->add(gone);
  hidden->set_visible(false);
  gone->exists = false;
  auto p = KtPoint::get(5, 5);
  // Both members cover (5, 5), so a hit here could only come from asking a hidden or non-existing
  // one.
  EXPECT_FALSE(g->overlapsPoint(p));
  auto shown = sprite(0, 0, 10, 10);
  g->add(shown);
  EXPECT_TRUE(g->overlapsPoint(p));
  p->put();

  // A weak point goes back to its pool once, after every member had it.
  auto weak = KtPoint::get(50, 50);
  weak->_weak = true;
  auto far = sprite(45, 45, 10, 10);
  g->add(far);
  // The sprite shown is asked before far and misses (50, 50). If its query put the point back, far
  // would be tested against a point that the pool may already have handed out again.
  EXPECT_TRUE(g->overlapsPoint(weak));
  EXPECT_TRUE(weak->_inPool);
}

TEST(KtTypedSpriteGroup, SortPassesTheDefaultOrder) {
  auto g = make<KtSpriteGroup>();
  auto a = sprite(2, 0);
  auto b = sprite(1, 0);
  g->add(a);
  g->add(b);
  std::vector<int32_t> orders;
  // The comparator records the order it is given and otherwise ignores it, so b with x 1 comes
  // before a with x 2 through the return value alone.
  g->sort([&](int32_t order, const Ref<KtSprite>& p, const Ref<KtSprite>& q) {
    orders.push_back(order);
    return p->x < q->x ? -1 : p->x > q->x ? 1 : 0;
  });
  ASSERT_FALSE(orders.empty());
  for (int32_t o : orders) EXPECT_EQ(o, -1);
  EXPECT_EQ((*g->get_members())[0], b);
}

TEST(KtTypedSpriteGroup, UpdateMovesGroupAndMembersAlike) {
  auto g = make<KtSpriteGroup>();
  auto s = sprite(3, 0);
  g->add(s);
  // Only the group has a velocity. Ten steps of 1/60 second move it by 10 and 5, and the member
  // follows by the same amount, from 3 to 13. The tolerance below covers the rounding of the
  // summed steps.
  g->velocity->set(60, 30);
  for (int i = 0; i < 10; ++i) g->update(1.0 / 60);
  EXPECT_NEAR(g->x, 10, 1e-9);
  EXPECT_NEAR(g->y, 5, 1e-9);
  EXPECT_NEAR(s->x, 13, 1e-9);
  EXPECT_NEAR(s->y, 5, 1e-9);
}

TEST(KtTypedSpriteGroup, OverlapTestsSeeThroughTheGroup) {
  auto g = make<KtSpriteGroup>(100.0, 100.0);
  g->add(sprite(0, 0, 10, 10));  // at (100, 100)
  auto probe = make<KtObject>(105.0, 105.0, 2.0, 2.0);
  EXPECT_TRUE(probe->overlaps(g));
  auto away = make<KtObject>(0.0, 0.0, 2.0, 2.0);
  EXPECT_FALSE(away->overlaps(g));

  // The hub's quad tree tests the members, not the group.
  auto saved = KtG::worldBounds;
  // The bounds are static and outlive this test, so they are set to hold both objects and put back
  // afterwards.
  KtG::worldBounds = kite::math::KtRect::get(-10, -10, 820, 620);
  std::vector<KtObject*> hits;
  EXPECT_TRUE(KtG::overlap(
      g, probe, [&](const Ref<KtObject>& a, const Ref<KtObject>&) { hits.push_back(a.get()); }));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], (*g->get_members())[0].get());
  KtG::worldBounds = saved;

  // A plain group walked with recursion enters the sprite group too.
  auto plain = make<KtGroup>();
  plain->add(g);
  int visited = 0;
  plain->forEach([&](const Ref<KtBasic>&) { ++visited; }, true);
  // One visit is the sprite group itself, the other its single member.
  EXPECT_EQ(visited, 2);
}

TEST(KtTypedSpriteGroup, DestroyReleasesMembersAndLeavesSettersHarmless) {
  auto g = make<KtSpriteGroup>();
  auto s = sprite();
  g->add(s);
  g->destroy();
  EXPECT_FALSE(s->exists);
  EXPECT_EQ(g->group, nullptr);
  EXPECT_EQ(g->_sprites, nullptr);
  EXPECT_EQ(g->scale, nullptr);
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(g), nullptr);
  // With the inner group gone, the setters still store their value and have no member to pass it
  // to. Update and get_length cannot do without the inner group and throw instead.
  g->set_x(5);
  g->set_alpha(0.5);
  g->set_visible(false);
  EXPECT_DOUBLE_EQ(g->x, 5);
  EXPECT_DOUBLE_EQ(g->get_width(), 0);
  g->destroy();
  EXPECT_THROW(g->update(0.1), vellum::core::Error);
  EXPECT_THROW(g->get_length(), vellum::core::Error);
}

TEST(KtTypedSpriteGroup, DestroyFromInsideAMembersUpdateIsSafe) {
  auto g = make<KtSpriteGroup>();
  auto s = make<HookSprite>();
  KtSpriteGroup* raw = g.get();
  // A raw pointer keeps the hook from owning the group; a strong one would close a cycle from
  // group to member to hook and back. The local g keeps the group alive during the call.
  s->onUpdate = [raw] { raw->destroy(); };
  g->add(s);
  g->velocity->set(10, 0);
  g->update(0.1);
  EXPECT_EQ(g->group, nullptr);
}

TEST(KtTypedSpriteGroup, TypedMembersKeepTheirType) {
  auto g = make<KtTypedSpriteGroup<HookSprite>>();
  auto s = make<HookSprite>();
  int updates = 0;
  s->onUpdate = [&] { ++updates; };
  g->add(s);
  // The callback gets a HookSprite, so onUpdate is reachable without a cast. This direct call
  // makes the first count, and the update below makes the second.
  g->forEachAlive([&](const Ref<HookSprite>& m) { m->onUpdate(); });
  g->update(0.1);
  EXPECT_EQ(updates, 2);
  g->set_alpha(0.25);
  EXPECT_DOUBLE_EQ(s->alpha, 0.25);
}

class SpriteGroupPixels : public kite::test::CacheTest {
 protected:
  // A sprite over a unique bitmap of one colour.
  Ref<KtSprite> filled(double x, double y, uint32_t argb) {
    auto s = make<KtSprite>(x, y);
    // Each sprite gets its own key, since two members sharing one cached bitmap would both change
    // when either is recoloured.
    s->makeGraphic(4, 4, argb, true, "member" + std::to_string(++made));
    return s;
  }
  int made = 0;
};

TEST_F(SpriteGroupPixels, ReplaceColorReachesEveryMember) {
  auto g = make<KtSpriteGroup>();
  auto a = filled(0, 0, 0xFFFF0000u);
  auto b = filled(10, 0, 0xFFFF0000u);
  g->add(a);
  g->add(b);
  b->kill();
  // Asking for positions yields one point per replaced pixel: two members of 4 by 4 give 2 * 16 =
  // 32, the killed one included. The points are pooled, so the caller puts each back.
  auto positions = g->replaceColor(0xFFFF0000u, 0xFF00FF00u, true);
  ASSERT_TRUE(positions.has_value());
  EXPECT_EQ(positions->size(), 32u);
  EXPECT_EQ(b->get_pixels()->getPixel32(3, 3), 0xFF00FF00u);
  for (auto& p : *positions) p->put();
  // Without the third argument no positions come back, yet the pixels are still replaced.
  EXPECT_FALSE(g->replaceColor(0xFF00FF00u, 0xFF0000FFu).has_value());
  EXPECT_EQ(a->get_pixels()->getPixel32(0, 0), 0xFF0000FFu);
}

TEST_F(SpriteGroupPixels, PixelQueriesAskOnlyExistingVisibleMembers) {
  auto camera = make<KtCamera>(0.0, 0.0, 100, 100);
  auto g = make<KtSpriteGroup>();
  auto shown = filled(0, 0, 0xFFFFFFFFu);
  auto hidden = filled(20, 0, 0xFFFFFFFFu);
  g->add(shown);
  g->add(hidden);
  hidden->set_visible(false);
  EXPECT_TRUE(g->pixelsOverlapPoint(KtPoint::get(2, 2), 0xFF, camera));
  // The hidden sprite covers x from 20 to 24, so (22, 2) would hit if hidden members were asked.
  EXPECT_FALSE(g->pixelsOverlapPoint(KtPoint::get(22, 2), 0xFF, camera));
  // The group itself paints and stamps nothing.
  g->calcFrame(true);
  g->stamp(shown);
  EXPECT_EQ(g->get_pixels(), nullptr);
  EXPECT_EQ(g->framePixels, nullptr);
}

}  // namespace spritegrouptest
