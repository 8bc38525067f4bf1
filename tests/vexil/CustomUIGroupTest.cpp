// The named widget group: the index written by add and by the build, its one-time hook, and
// what removeAsset takes out of the index and the member list.
#include "vexil/ui/CustomUIGroup.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/addons/ui/KtUISprite.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtSprite;
using kite::addons::ui::KtUISprite;
using vellum::core::make;
using vellum::core::Ref;

// Counts the hook's calls and then passes on to the base hook, so the group's own set-up still
// runs.
class CountingGroup : public CustomUIGroup {
 public:
  int inits = 0;
  void onInit() override {
    ++inits;
    CustomUIGroup::onInit();
  }
};

// The slot of a member in the group's inner list; -1 for none.
int32_t slotOf(const CustomUIGroup& g, const Ref<KtSprite>& s) {
  // Empty slots count as positions here, so a member's number changes only when the list itself
  // closes up.
  const auto& m = *g.group->members;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i] == s) return static_cast<int32_t>(i);
  return -1;
}

class CustomUIGroupTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(0);
    group = make<CountingGroup>(0.0, 0.0);
  }
  // The name is set before the widget is handed out because the group files it under the name it
  // has when added. The graphic gives it a size of 10 by 10.
  Ref<KtUISprite> widget(const std::string& name, double x = 0, double y = 0) {
    auto w = make<KtUISprite>(x, y);
    w->makeGraphic(10, 10, 0xFF00FF00);
    w->name = name;
    return w;
  }
  Ref<CountingGroup> group;
};

TEST_F(CustomUIGroupTest, InitRunsTheHookOnceAndTheBuildIndexesMembersAddedAround) {
  auto a = widget("a");
  // Put in through the inner group, so only the build can index it.
  group->group->add(a);
  EXPECT_EQ(group->getAsset("a"), nullptr);
  group->init();
  // The second call must do nothing: the hook count stays at 1.
  group->init();
  EXPECT_EQ(group->inits, 1);
  EXPECT_TRUE(group->_inited);
  EXPECT_EQ(group->getAsset("a"), a);
  auto b = widget("b");
  group->add(b);
  EXPECT_EQ(group->getAsset("b"), b) << "added after init: indexed at once";
  EXPECT_EQ(group->getAsset("never"), nullptr);
}

TEST_F(CustomUIGroupTest, TheLastOfOneNameWinsAndRemovingEitherDropsTheOneEntry) {
  auto first = widget("twin");
  auto second = widget("twin");
  group->add(first);
  group->add(second);
  EXPECT_EQ(group->getAsset("twin"), second);
  // The index holds one entry per name, and by now it points at the second twin. Removal goes by
  // name, so taking out the first drops that entry all the same.
  group->removeAsset(first);
  EXPECT_EQ(group->getAsset("twin"), nullptr);
  // Without the splice flag slot 0 is left empty, so the second twin keeps slot 1.
  EXPECT_EQ(slotOf(*group, second), 1) << "the other twin stays a member";
}

TEST_F(CustomUIGroupTest, TheIndexDoesNotFollowRenamesOrPlainRemovals) {
  auto w = widget("old");
  group->add(w);
  w->name = "new";
  // The key was taken at add, so a rename leaves the widget under its old name until the index is
  // changed.
  EXPECT_EQ(group->getAsset("old"), w);
  EXPECT_EQ(group->getAsset("new"), nullptr);
  group->removeAsset(w);
  EXPECT_EQ(group->getAsset("old"), w) << "removeAsset looked for the new name";
  EXPECT_EQ(slotOf(*group, w), -1);

  auto kept = widget("kept");
  group->add(kept);
  group->remove(kept);
  // The inherited removal leaves the index alone, so a lookup can return a widget that is no
  // longer a member.
  EXPECT_EQ(group->getAsset("kept"), kept);
}

TEST_F(CustomUIGroupTest, RemoveAssetLeavesOrClosesTheSlotAndBypassesTheGroupsRemove) {
  // The middle of three widgets is removed. Left open, the list keeps length 3 and the third stays
  // at 2; spliced, the length is 2 and the third moves to 1.
  struct Case {
    bool splice;
    int32_t length;
    int32_t thirdAt;
  };
  for (const Case& c : {Case{false, 3, 2}, Case{true, 2, 1}}) {
    // An origin away from zero makes absolute and relative positions differ, so a removal that
    // converted the widget's x back would show.
    auto g = make<CustomUIGroup>(100.0, 50.0);
    auto a = widget("a", 0, 0), b = widget("b", 30, 0), d = widget("c", 60, 0);
    g->add(a);
    g->add(b);
    g->add(d);
    double width = g->get_width();
    double bx = b->x;
    g->removeAsset(b, c.splice);
    EXPECT_EQ(g->group->length, c.length) << c.splice;
    EXPECT_EQ(slotOf(*g, d), c.thirdAt) << c.splice;
    if (!c.splice) {
      EXPECT_EQ((*g->group->members)[1], nullptr);
    }
    EXPECT_EQ(g->get_width(), width) << "bounds are not recomputed";
    EXPECT_EQ(b->x, bx) << "the widget keeps its absolute position";
    EXPECT_FALSE(b->get_destroyed());
    EXPECT_EQ(g->getAsset("b"), nullptr);
  }
}

TEST_F(CustomUIGroupTest, PlainSpritesAndEmptySlotsAreNotIndexedAndDestroyDropsTheIndex) {
  auto plain = make<KtSprite>(0.0, 0.0);
  group->add(plain);
  auto w = widget("w");
  group->add(w);
  group->group->remove(plain);  // leaves an empty slot before the widget
  // The build has to step over the empty slot 0 to reach the widget in slot 1.
  group->buildAssetIndex();
  EXPECT_EQ(group->_asset_index->size(), 1u);
  group->destroy();
  EXPECT_EQ(group->_asset_index, nullptr);
  EXPECT_EQ(group->getAsset("w"), nullptr);
  EXPECT_TRUE(w->get_destroyed()) << "the members go with the group";
  // A second destroy meets an index that is already null and must still pass.
  group->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
