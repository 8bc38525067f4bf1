#include "kite/group/KtTypedGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

using kite::KtBasic;
using kite::group::KtGroup;
using kite::group::KtTypedGroup;
using kite::group::KtTypedGroupBase;
using vellum::core::make;
using vellum::core::Ref;

namespace grouptest {

// An engine object that records what the group does to it.
class Probe : public KtBasic {
  VELLUM_CLASS(Probe)
 public:
  std::string name;
  double y = 0;
  int updates = 0, draws = 0, kills = 0, revives = 0, destroys = 0;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;
  std::vector<std::string>* log = nullptr;

  void update(double) override {
    ++updates;
    if (log) log->push_back("update " + name);
    if (onUpdate) onUpdate();
  }
  void draw() override {
    ++draws;
    if (log) log->push_back("draw " + name);
  }
  void kill() override {
    ++kills;
    KtBasic::kill();
  }
  void revive() override {
    ++revives;
    KtBasic::revive();
  }
  void destroy() override {
    ++destroys;
    if (log) log->push_back("destroy " + name);
    KtBasic::destroy();
    if (onDestroy) onDestroy();
  }
};

class DerivedProbe : public Probe {
  VELLUM_CLASS(DerivedProbe)
};

}  // namespace grouptest

VELLUM_DEFINE_CLASS(grouptest::Probe, "test.group.Probe", kite::KtBasic) {
  c.constructor();
}
VELLUM_DEFINE_CLASS(grouptest::DerivedProbe, "test.group.DerivedProbe", grouptest::Probe) {
  c.constructor();
}

using grouptest::DerivedProbe;
using grouptest::Probe;
using Group = KtTypedGroup<Probe>;

namespace {

Ref<Probe> probe(const std::string& name, std::vector<std::string>* log = nullptr) {
  auto p = make<Probe>();
  p->name = name;
  p->log = log;
  return p;
}

// The names in slot order, "-" for an empty slot.
std::string slots(const Group& g) {
  std::string s;
  for (const auto& m : *g.members) s += m ? m->name : "-";
  return s;
}

Ref<Probe> dead(const std::string& name) {
  auto p = probe(name);
  p->kill();
  p->kills = 0;
  return p;
}

}  // namespace

class KtTypedGroupTest : public ::testing::Test {
 protected:
  Ref<Group> g = make<Group>();
  Ref<Probe> a = probe("A"), b = probe("B"), c = probe("C"), d = probe("D");

  // Slots A, empty, C.
  void withGap() {
    g->add(a);
    g->add(b);
    g->add(c);
    g->remove(b);
  }
};

TEST_F(KtTypedGroupTest, NewGroup) {
  EXPECT_EQ(g->kiteType, KtBasic::KIND_GROUP);
  EXPECT_EQ(g->length, 0);
  EXPECT_EQ(g->maxSize, 0);
  EXPECT_TRUE(g->members->empty());
  EXPECT_EQ(g->getClass().name(), "kite.group.KtTypedGroup");
  EXPECT_EQ(make<Group>(-4)->maxSize, 4);
  EXPECT_EQ(g->set_maxSize(-4), 4);
  EXPECT_EQ(g->set_maxSize(INT32_MIN), INT32_MAX);

  auto byName = vellum::core::Reflect::createInstance("kite.group.KtTypedGroup", {3});
  auto made = vellum::core::cast<KtGroup>(byName);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->maxSize, 3);
}

TEST_F(KtTypedGroupTest, Add) {
  EXPECT_EQ(g->add(nullptr), nullptr);
  EXPECT_EQ(g->length, 0);
  EXPECT_EQ(g->add(a), a);
  EXPECT_EQ(g->add(a), a);
  EXPECT_EQ(slots(*g), "A");

  g = make<Group>();
  withGap();
  EXPECT_EQ(g->add(d), d);
  EXPECT_EQ(slots(*g), "ADC");
  EXPECT_EQ(g->length, 3);
}

TEST_F(KtTypedGroupTest, CappedAddFillsOnlyFreeSlots) {
  g->set_maxSize(2);
  g->add(a);
  g->add(b);
  EXPECT_EQ(g->add(c), c);
  EXPECT_EQ(slots(*g), "AB");
  g->remove(a);
  EXPECT_EQ(g->add(c), c);
  EXPECT_EQ(slots(*g), "CB");

  auto free = make<Group>();
  for (int i = 0; i < 100; ++i) free->add(probe("x"));
  EXPECT_EQ(free->length, 100);
}

TEST_F(KtTypedGroupTest, Insert) {
  withGap();
  EXPECT_EQ(g->insert(1, d), d);
  EXPECT_EQ(slots(*g), "ADC");

  g = make<Group>();
  g->add(a), g->add(b), g->add(c);
  EXPECT_EQ(g->insert(1, d), d);
  EXPECT_EQ(slots(*g), "ADBC");
  EXPECT_EQ(g->length, 4);
  EXPECT_EQ(g->insert(0, d), d);  // already a member
  EXPECT_EQ(g->insert(0, nullptr), nullptr);
  EXPECT_EQ(slots(*g), "ADBC");

  auto e = probe("E"), f = probe("F"), h = probe("H");
  g->insert(4, e);  // the length appends
  g->insert(99, f);
  g->insert(-3, h);
  EXPECT_EQ(slots(*g), "HADBCEF");

  auto capped = make<Group>(2);
  capped->add(a), capped->add(b);
  EXPECT_EQ(capped->insert(0, c), c);
  EXPECT_EQ(slots(*capped), "AB");
}

TEST_F(KtTypedGroupTest, RemoveAndReplace) {
  g->add(a), g->add(b), g->add(c);
  EXPECT_EQ(g->remove(b), b);
  EXPECT_EQ(slots(*g), "A-C");
  EXPECT_EQ(g->length, 3);
  EXPECT_EQ(g->remove(b), nullptr);
  EXPECT_EQ(g->remove(c, true), c);
  EXPECT_EQ(slots(*g), "A-");
  EXPECT_EQ(g->length, 2);
  EXPECT_TRUE(a->exists && a->alive);
  EXPECT_EQ(a->kills + a->destroys, 0);

  EXPECT_EQ(g->replace(d, b), nullptr);
  EXPECT_EQ(g->replace(a, d), d);
  EXPECT_EQ(slots(*g), "D-");
  EXPECT_EQ(g->replace(d, nullptr), nullptr);
  EXPECT_EQ(slots(*g), "--");
}

TEST_F(KtTypedGroupTest, SetMaxSizeDestroysWhatItCutsOff) {
  std::vector<Ref<Probe>> five;
  for (const char* n : {"0", "1", "2", "3", "4"}) five.push_back(g->add(probe(n)));
  g->set_maxSize(5);
  for (int i = 0; i < 3; ++i) g->recycle();
  g->remove(five[3]);  // an empty slot among those cut off
  g->set_maxSize(2);
  EXPECT_EQ(g->length, 2);
  EXPECT_EQ(slots(*g), "01");
  EXPECT_EQ(five[0]->destroys + five[1]->destroys + five[3]->destroys, 0);
  EXPECT_EQ(five[2]->destroys + five[4]->destroys, 2);
  // The marker stood at 3; with a cap of 2 it starts again at slot 0.
  EXPECT_EQ(g->recycle(), five[0]);
}

// A member that takes itself out while being destroyed does not upset the cut.
TEST_F(KtTypedGroupTest, SetMaxSizeSurvivesMembersLeavingOnDestroy) {
  std::vector<Ref<Probe>> four;
  for (const char* n : {"0", "1", "2", "3"}) four.push_back(g->add(probe(n)));
  Group* group = g.get();
  four[1]->onDestroy = [group, p = four[1].get()] { group->remove(p->self<Probe>(), true); };
  four[2]->onDestroy = [group, p = four[2].get()] { group->remove(p->self<Probe>(), true); };
  g->set_maxSize(1);
  EXPECT_EQ(g->length, 1);
  EXPECT_EQ(slots(*g), "0");
}

TEST_F(KtTypedGroupTest, SearchesAndCounts) {
  EXPECT_EQ(g->countLiving(), -1);
  EXPECT_EQ(g->countDead(), -1);
  EXPECT_EQ(g->getFirstNull(), -1);
  EXPECT_EQ(g->getFirstExisting(), nullptr);

  auto gone = dead("gone");
  g->add(gone);
  EXPECT_EQ(g->countLiving(), 0);
  EXPECT_EQ(g->countDead(), 1);
  g->remove(gone);
  EXPECT_EQ(g->countLiving(), -1);  // only an empty slot
  EXPECT_EQ(g->getFirstNull(), 0);

  // Slots: empty, a dead one that exists, a hidden living one, a living one.
  auto zombie = probe("zombie");
  zombie->set_alive(false);
  auto ghost = probe("ghost");
  ghost->set_exists(false);
  auto live = probe("live");
  g->add(zombie), g->add(ghost), g->add(live);
  g->remove(zombie);
  g->add(live);
  g->insert(1, zombie);
  EXPECT_EQ(slots(*g), "-zombieghostlive");
  EXPECT_EQ(g->getFirstNull(), 0);
  EXPECT_EQ(g->getFirstExisting(), zombie);
  EXPECT_EQ(g->getFirstAlive(), live);
  EXPECT_EQ(g->getFirstDead(), zombie);
  EXPECT_EQ(g->getFirstAvailable(), ghost);
  EXPECT_EQ(g->countLiving(), 1);
  EXPECT_EQ(g->countDead(), 1);
}

TEST_F(KtTypedGroupTest, GetFirstAvailableByClass) {
  auto derived = make<DerivedProbe>();
  derived->set_exists(false);
  auto plain = probe("plain");
  plain->set_exists(false);
  g->add(derived);
  g->add(plain);
  const auto* probeClass = &Probe::staticClass();
  EXPECT_EQ(g->getFirstAvailable(probeClass), derived);
  EXPECT_EQ(g->getFirstAvailable(probeClass, true), plain);
  EXPECT_EQ(g->getFirstAvailable(&DerivedProbe::staticClass(), true), derived);
  EXPECT_EQ(g->getFirstAvailable(nullptr, true), nullptr);
}

TEST_F(KtTypedGroupTest, RecycleCappedFullGroupGoesRoundTheRing) {
  g->set_maxSize(3);
  auto made = 0;
  Group::Factory factory = [&made] {
    ++made;
    return probe("new");
  };
  // Room left: new objects, not revived.
  for (int i = 0; i < 3; ++i) g->recycle(nullptr, factory);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(g->length, 3);
  std::vector<Ref<Probe>> ring(g->members->begin(), g->members->end());
  for (const auto& p : ring) EXPECT_EQ(p->revives, 0);
  // Full: slots 0, 1, 2, then 0 again, each revived, whatever its state.
  ring[1]->kill();
  for (int expected : {0, 1, 2, 0}) EXPECT_EQ(g->recycle(nullptr, factory), ring[expected]);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(ring[0]->revives, 2);
  EXPECT_EQ(ring[1]->revives, 1);
  EXPECT_TRUE(ring[1]->alive && ring[1]->exists);
  EXPECT_EQ(g->recycle(nullptr, factory, false, false), ring[1]);
  EXPECT_EQ(ring[1]->revives, 1);
}

// The ring's next slot is empty: there is nothing to revive, so the slot gets a new object,
// as a group with room would make one. Without a way to make one the answer is none.
TEST_F(KtTypedGroupTest, RecycleCappedFullGroupFillsAnEmptyRingSlot) {
  g->set_maxSize(2);
  g->add(a), g->add(b);
  g->remove(a);
  EXPECT_EQ(g->recycle(), nullptr);
  EXPECT_EQ(slots(*g), "-B");
  EXPECT_EQ(g->recycle(), b);
  auto made = g->recycle(nullptr, [] { return probe("N"); });
  ASSERT_TRUE(made);
  EXPECT_EQ(slots(*g), "NB");
  EXPECT_EQ(made->revives, 0);
  auto byClass = g->recycle(&Probe::staticClass());
  EXPECT_EQ(byClass, b);
}

TEST_F(KtTypedGroupTest, RecycleWithoutCap) {
  auto gone = dead("gone");
  g->add(a), g->add(gone), g->add(c);
  EXPECT_EQ(g->recycle(), gone);
  EXPECT_TRUE(gone->alive && gone->exists);
  EXPECT_EQ(gone->revives, 1);

  // No member available: made by the factory, else by the class, and added.
  auto made = g->recycle(nullptr, [] { return probe("F"); });
  EXPECT_EQ(made->name, "F");
  EXPECT_EQ(g->length, 4);
  auto byClass = g->recycle(&DerivedProbe::staticClass());
  ASSERT_TRUE(byClass);
  EXPECT_EQ(byClass->getClass().name(), "test.group.DerivedProbe");
  EXPECT_EQ(g->members->back(), byClass);
  EXPECT_EQ(g->recycle(), nullptr);
  EXPECT_EQ(g->recycle(nullptr, [] { return Ref<Probe>(); }), nullptr);
  EXPECT_EQ(g->length, 5);

  // A class that is not a member type is refused.
  EXPECT_THROW(g->recycle(&KtGroup::staticClass()), vellum::core::Error);

  // Without revive a dead member comes back dead.
  auto dead2 = dead("dead2");
  g->add(dead2);
  EXPECT_EQ(g->recycle(nullptr, nullptr, false, false), dead2);
  EXPECT_FALSE(dead2->exists);
}

TEST_F(KtTypedGroupTest, KillAndRevive) {
  auto ghost = probe("ghost");
  ghost->set_exists(false);
  g->add(a), g->add(ghost);
  g->kill();
  EXPECT_EQ(a->kills, 1);
  EXPECT_EQ(ghost->kills, 0);
  EXPECT_FALSE(g->alive || g->exists);
  g->revive();
  EXPECT_EQ(a->revives, 1);
  EXPECT_EQ(ghost->revives, 1);
  EXPECT_TRUE(g->alive && g->exists);
  // Only the group's own flag changes.
  g->set_visible(false);
  EXPECT_TRUE(a->visible);
}

TEST_F(KtTypedGroupTest, UpdateAndDrawSkipWhatDoesNotTakePart) {
  std::vector<std::string> log;
  auto on = probe("on", &log), off = probe("off", &log), hidden = probe("hidden", &log),
       gone = probe("gone", &log);
  off->set_active(false);
  hidden->set_visible(false);
  gone->set_exists(false);
  for (auto& p : {on, off, hidden, gone}) g->add(p);
  g->add(probe("x"));
  g->remove(g->members->back());  // an empty slot
  g->set_active(false);           // the group's own flags are its parent's business
  g->set_visible(false);
  g->update(0.016);
  g->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"update on", "update hidden", "draw on", "draw off"}));
}

// Walks re-read the length: a member appended during the walk is reached in it; after a
// spliced removal the member that moved down into the passed slot waits for the next walk.
TEST_F(KtTypedGroupTest, UpdateWhileMembersComeAndGo) {
  std::vector<std::string> log;
  auto first = probe("first", &log), second = probe("second", &log), third = probe("third", &log);
  auto late = probe("late", &log);
  Group* group = g.get();
  first->onUpdate = [group, late] { group->add(late); };
  second->onUpdate = [group, second = second.get()] { group->remove(second->self<Probe>(), true); };
  g->add(first), g->add(second), g->add(third);
  g->update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update first", "update second", "update late"}));
  log.clear();
  first->onUpdate = nullptr;
  g->update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update first", "update third", "update late"}));
}

// The group alone owns the member that drops itself from the group during its own update:
// it lives to the end of its call (it counts once more after dropping itself) and is freed
// by the time the walk is over. The sanitizer build sees any write to a freed member.
TEST_F(KtTypedGroupTest, AMemberDroppingItselfLivesToTheEndOfTheWalk) {
  struct Case {
    const char* how;
    std::function<void(Group&, Probe&)> drop;
  };
  const Case cases[] = {
      {"remove", [](Group& group, Probe& p) { group.remove(p.self<Probe>()); }},
      {"splice", [](Group& group, Probe& p) { group.remove(p.self<Probe>(), true); }},
      {"replace", [](Group& group, Probe& p) { group.replace(p.self<Probe>(), make<Probe>()); }},
      {"clear", [](Group& group, Probe&) { group.clear(); }},
      {"cap", [](Group& group, Probe&) { group.set_maxSize(1); }},
      {"destroy", [](Group& group, Probe&) { group.destroy(); }},
  };
  for (const Case& c : cases) {
    auto group = make<Group>();
    group->add(a);
    std::weak_ptr<Probe> gone;
    {
      auto own = probe("own");
      gone = own;
      Group* raw = group.get();
      Probe* self = own.get();
      std::function<void(Group&, Probe&)> drop = c.drop;
      own->onUpdate = [raw, self, drop] {
        drop(*raw, *self);
        ++self->updates;  // still here
      };
      group->add(own);
    }
    group->add(b);
    group->update(1);
    EXPECT_TRUE(gone.expired()) << c.how;
    group->destroy();
  }
}

TEST_F(KtTypedGroupTest, DestroyFromInsideAMemberUpdate) {
  Group* group = g.get();
  a->onUpdate = [group] { group->destroy(); };
  g->add(a), g->add(b);
  g->update(1);
  EXPECT_EQ(b->updates, 0);
  EXPECT_EQ(a->destroys + b->destroys, 2);
  EXPECT_EQ(g->members, nullptr);
  g->destroy();  // safe twice
  EXPECT_EQ(a->destroys, 1);
}

TEST_F(KtTypedGroupTest, Destroy) {
  std::vector<std::string> log;
  auto x = probe("x", &log), y = probe("y", &log);
  g->add(x), g->add(b), g->add(y);
  g->remove(b);
  g->destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy x", "destroy y"}));
  EXPECT_FALSE(g->exists);
  EXPECT_FALSE(g->hasMembers());
  EXPECT_EQ(g->length, 3);
  EXPECT_EQ(g->remove(x), nullptr);
  EXPECT_EQ(g->basicMemberAt(0), nullptr);
  // Other uses of a destroyed group fail with the system's error, not a crash.
  EXPECT_THROW(g->add(a), vellum::core::Error);
  g->update(1);
  g->draw();
}

TEST_F(KtTypedGroupTest, ClearKeepsTheArrayAndTheMembers) {
  g->add(a), g->add(b);
  auto it = g->iterator();
  auto array = g->members;
  g->clear();
  EXPECT_EQ(g->length, 0);
  EXPECT_EQ(g->members, array);
  EXPECT_TRUE(g->members->empty());
  EXPECT_FALSE(it.hasNext());
  EXPECT_TRUE(a->exists && a->alive);
}

TEST_F(KtTypedGroupTest, Iterator) {
  withGap();
  auto it = g->iterator([this](const Ref<Probe>& p) { return p != c; });
  EXPECT_TRUE(it.hasNext());
  EXPECT_EQ(it.next(), a);
  EXPECT_FALSE(it.hasNext());
  EXPECT_EQ(it.next(), nullptr);

  // Contents as they are when reached, never past the size at creation.
  auto all = g->iterator();
  EXPECT_EQ(all.next(), a);
  g->members->at(1) = d;
  g->add(b);
  EXPECT_EQ(all.next(), d);
  EXPECT_EQ(all.next(), c);
  EXPECT_EQ(all.next(), nullptr);
  auto shrinking = g->iterator();
  g->remove(a, true);
  g->remove(d, true);
  EXPECT_EQ(shrinking.next(), c);
  EXPECT_EQ(shrinking.next(), b);
  EXPECT_EQ(shrinking.next(), nullptr);
}

TEST_F(KtTypedGroupTest, SortByY) {
  auto byY = [](int32_t order, const Ref<Probe>& p, const Ref<Probe>& q) {
    return p->y < q->y ? order : p->y > q->y ? -order : 0;
  };
  a->y = 3, b->y = 1, c->y = 2, d->y = 1;
  g->add(a), g->add(b), g->add(c), g->add(d);
  g->sort(byY);
  EXPECT_EQ(slots(*g), "BDCA");  // equal ys keep their order
  g->sort(byY, 1);
  EXPECT_EQ(slots(*g), "ACBD");
  EXPECT_EQ(g->length, 4);
}

// Empty slots never reach the comparison (which would dereference them); they go last.
TEST_F(KtTypedGroupTest, SortWithEmptySlots) {
  a->y = 3, c->y = 2;
  g->add(a), g->add(b), g->add(c);
  g->remove(b);
  int calls = 0;
  g->sort([&calls](int32_t order, const Ref<Probe>& p, const Ref<Probe>& q) {
    ++calls;
    return p->y < q->y ? order : p->y > q->y ? -order : 0;
  });
  EXPECT_EQ(slots(*g), "CA-");
  EXPECT_GT(calls, 0);
  EXPECT_EQ(g->length, 3);

  // A comparison that fails leaves the slots as they were.
  EXPECT_THROW(g->sort([](int32_t, const Ref<Probe>&, const Ref<Probe>&) -> int32_t {
    throw vellum::core::Error("no order");
  }),
               vellum::core::Error);
  EXPECT_EQ(slots(*g), "CA-");
}

TEST_F(KtTypedGroupTest, ForEachFamily) {
  auto zombie = probe("zombie");
  zombie->set_alive(false);
  auto ghost = probe("ghost");
  ghost->set_exists(false);
  g->add(a), g->add(zombie), g->add(ghost), g->add(b);
  g->remove(b);
  struct Case {
    void (Group::*walk)(const Group::Visitor&, bool);
    std::string visited;
  };
  const Case cases[] = {{&Group::forEach, "A zombie ghost "},
                        {&Group::forEachAlive, "A "},
                        {&Group::forEachDead, "zombie "},
                        {&Group::forEachExists, "A zombie "}};
  for (const auto& walk : cases) {
    std::string visited;
    ((*g).*walk.walk)([&visited](const Ref<Probe>& p) { visited += p->name + " "; }, false);
    EXPECT_EQ(visited, walk.visited);
  }
}

TEST_F(KtTypedGroupTest, ForEachWhileMembersComeAndGo) {
  g->add(a), g->add(b), g->add(c);
  std::string visited;
  Group* group = g.get();
  g->forEach([&](const Ref<Probe>& p) {
    visited += p->name;
    if (p == a) group->add(d);
    if (p == b) group->remove(b, true);
  });
  EXPECT_EQ(visited, "ABD");
  EXPECT_EQ(slots(*g), "ACD");
}

// Nested groups are walked before the group itself is visited.
TEST(KtTypedGroupNesting, RecursionVisitsInnerMembersFirst) {
  auto outer = make<KtGroup>();
  auto inner = make<KtGroup>();
  auto x = probe("x"), y = probe("y"), z = probe("z");
  inner->add(x), inner->add(y);
  outer->add(inner), outer->add(z);
  std::vector<Ref<KtBasic>> seen;
  outer->forEach([&seen](const Ref<KtBasic>& m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<Ref<KtBasic>>{x, y, inner, z}));

  seen.clear();
  outer->forEach([&seen](const Ref<KtBasic>& m) { seen.push_back(m); });
  EXPECT_EQ(seen, (std::vector<Ref<KtBasic>>{inner, z}));

  // A dead nested group is neither visited nor entered by forEachAlive.
  inner->kill();
  inner->set_exists(true);
  seen.clear();
  outer->forEachAlive([&seen](const Ref<KtBasic>& m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<Ref<KtBasic>>{z}));
}

TEST(KtTypedGroupNesting, ForEachOfType) {
  auto outer = make<KtGroup>();
  auto inner = make<KtGroup>();
  auto p = probe("p");
  auto dp = make<DerivedProbe>();
  auto bare = make<KtBasic>();
  inner->add(p);
  outer->add(dp), outer->add(inner), outer->add(bare);
  std::vector<Ref<KtBasic>> seen;
  outer->forEachOfType<Probe>([&seen](const Ref<Probe>& m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<Ref<KtBasic>>{dp}));  // the inner group is no Probe
  seen.clear();
  outer->forEachOfType<KtTypedGroupBase>(
      [&seen](const Ref<KtTypedGroupBase>& m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<Ref<KtBasic>>{inner}));
}

TEST(KtTypedGroupStatics, ResolveGroupAndOverlaps) {
  auto group = make<KtGroup>();
  auto bare = make<KtBasic>();
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(nullptr), nullptr);
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(bare), nullptr);
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(group), group.get());
  // A tag set on an object that is no group does not make it one.
  bare->kiteType = KtBasic::KIND_GROUP;
  EXPECT_EQ(KtTypedGroupBase::resolveGroup(bare), nullptr);

  auto x = probe("x"), y = probe("y");
  group->add(x), group->add(y);
  std::vector<Ref<KtBasic>> tested;
  auto test = [&tested, y](const Ref<KtBasic>& m, double px, double py, bool screen,
                           const Ref<kite::KtCamera>&) {
    tested.push_back(m);
    return m == y && px == 1 && py == 2 && screen;
  };
  EXPECT_TRUE(KtTypedGroupBase::overlaps(test, group.get(), 1, 2, true, nullptr));
  EXPECT_EQ(tested, (std::vector<Ref<KtBasic>>{x, y}));
  EXPECT_FALSE(KtTypedGroupBase::overlaps(test, group.get(), 1, 2, false, nullptr));
  EXPECT_FALSE(KtTypedGroupBase::overlaps(test, nullptr, 1, 2, true, nullptr));
}

// The shared generator picks the slot: from seed 42 floor(4 × state / M) gives 0 2 1 1 2 3,
// and over slots 2 … 3 the picks are 2 + (0 or 1): C D C C.
TEST_F(KtTypedGroupTest, GetRandomDrawsFromTheSharedGenerator) {
  auto& shared = kite::KtG::random;
  shared->set_initialSeed(42);
  EXPECT_EQ(g->getRandom(), nullptr);
  EXPECT_EQ(shared->get_currentSeed(), 42);  // no draw for an empty group

  g->add(a), g->add(b), g->add(c), g->add(d);
  std::string picks;
  for (int i = 0; i < 6; ++i) picks += g->getRandom()->name;
  EXPECT_EQ(picks, "ACBBCD");
  shared->set_initialSeed(42);
  picks.clear();
  for (int i = 0; i < 4; ++i) picks += g->getRandom(2, 3)->name;
  EXPECT_EQ(picks, "CDCC");
  shared->set_initialSeed(42);
  picks.clear();
  for (int i = 0; i < 6; ++i) picks += g->getRandom(-7, -1)->name;  // the whole group
  EXPECT_EQ(picks, "ACBBCD");

  // A chosen empty slot gives none, after one draw.
  g->remove(c);
  shared->set_initialSeed(42);
  EXPECT_EQ(g->getRandom(2, 2), nullptr);
  EXPECT_EQ(shared->get_currentSeed(), 2027382);
}
