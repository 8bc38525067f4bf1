/*
 * Checks the plugin front end's list: what it starts with, how it refuses a second plugin of the
 * same simple class name, how it removes, and how update and draw walk it. Logging plugins write
 * each call to a shared Log, so a walk is judged by the order of its entries. The timer and tween
 * managers are static, so each test ends by resetting the hub.
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtTimerManager.h"

namespace kite::testing {
namespace {

using kite::system::frontEnds::PluginFrontEnd;
using kite::tweens::KtTweenManager;
using kite::util::KtTimerManager;
using vellum::core::make;
using vellum::core::Ref;
using Log = std::vector<std::string>;

class NamedPlugin : public KtBasic {
 public:
  std::string name;
  // Not owned: the Log has to outlive the plugin's calls, and null turns logging off.
  Log* log = nullptr;
  std::function<void()> onUpdate;
  void update(double) override {
    if (log) log->push_back(name + ".update");
    // Runs after the entry is logged, so a plugin that removes itself here still shows its update.
    if (onUpdate) onUpdate();
  }
  void draw() override {
    if (log) log->push_back(name + ".draw");
  }
};

// A plugin class of its own name, and one whose simple name matches the tween manager's.
class OtherPlugin : public NamedPlugin {
  VELLUM_CLASS(OtherPlugin)
};
namespace elsewhere {
class KtTweenManager : public NamedPlugin {
  VELLUM_CLASS(KtTweenManager)
};
}  // namespace elsewhere

TEST(PluginFrontEnd, StartsWithTheTimerAndTweenManagers) {
  auto plugins = make<PluginFrontEnd>();
  ASSERT_EQ(plugins->list.size(), 2u);
  EXPECT_EQ(plugins->list[0], kite::util::KtTimer::manager);
  EXPECT_EQ(plugins->list[1], kite::tweens::KtTween::manager);
  // Invisible, so the draw walk passes over both managers.
  EXPECT_FALSE(plugins->list[0]->visible);
  EXPECT_FALSE(plugins->list[1]->visible);
  EXPECT_EQ(plugins->get<KtBasic>(), plugins->list[0]) << "a base class matches its subclasses";
  EXPECT_EQ(plugins->get<kite::addons::plugin::screengrab::KtScreenGrab>(), nullptr);
  GameFixture::resetHub();
}

TEST(PluginFrontEnd, RefusesSameSimpleClassNames) {
  auto plugins = make<PluginFrontEnd>();
  auto second = make<KtTweenManager>();
  EXPECT_EQ(plugins->add(second), second);
  auto samename = make<elsewhere::KtTweenManager>();
  // Another package with the same last name part is enough to be refused; the object is returned
  // all the same, and the list stays at two.
  EXPECT_EQ(plugins->add(samename), samename);
  EXPECT_EQ(plugins->list.size(), 2u);
  EXPECT_EQ(plugins->get<KtTweenManager>(), kite::tweens::KtTween::manager);
  auto grab = make<kite::addons::plugin::screengrab::KtScreenGrab>();
  plugins->add(grab);
  EXPECT_EQ(plugins->list.size(), 3u);
  GameFixture::resetHub();
}

TEST(PluginFrontEnd, RemoveAndRemoveType) {
  auto plugins = make<PluginFrontEnd>();
  auto outsider = make<OtherPlugin>();
  // Removing an unlisted plugin returns it and changes nothing.
  EXPECT_EQ(plugins->remove(outsider), outsider);
  EXPECT_EQ(plugins->list.size(), 2u);
  // Goes on past the first match and takes out both managers, so the second call finds nothing and
  // answers false.
  EXPECT_TRUE(plugins->removeType<KtBasic>()) << "both managers are basic objects";
  EXPECT_TRUE(plugins->list.empty());
  EXPECT_FALSE(plugins->removeType<KtBasic>());
  GameFixture::resetHub();
}

TEST(PluginFrontEnd, WalksHonourTheFlagsAndTheLiveList) {
  auto plugins = make<PluginFrontEnd>();
  plugins->list.clear();
  Log log;
  auto plugin = [&](const std::string& name) {
    auto p = make<OtherPlugin>();
    p->name = name;
    p->log = &log;
    return p;
  };
  auto gone = plugin("gone"), idle = plugin("idle"), hidden = plugin("hidden");
  gone->exists = false;
  idle->active = false;
  hidden->visible = false;
  // Pushed directly, because the three share one class name and add would list only the first.
  for (auto& p : {gone, idle, hidden}) plugins->list.push_back(p);
  plugins->update(0.1);
  plugins->draw();
  // exists gates both walks, active only the update and visible only the draw, so gone leaves no
  // entry at all.
  EXPECT_EQ(log, (Log{"hidden.update", "idle.draw"}));

  // One appended during the walk runs in the same walk; one that removes itself makes the walk
  // pass over the entry that moved into its place until the next step.
  plugins->list.clear();
  log.clear();
  auto a = plugin("a"), b = plugin("b"), late = plugin("late");
  a->onUpdate = [&] {
    plugins->remove(a);
    plugins->list.push_back(late);
  };
  plugins->list = {a, b};
  // At index 0, a removes itself and appends late, which makes the list b, late. The walk goes on
  // at index 1, finds late because the size is read live, and has passed b.
  plugins->update(0.1);
  EXPECT_EQ(log, (Log{"a.update", "late.update"}));
  GameFixture::resetHub();
}

}  // namespace
}  // namespace kite::testing

VELLUM_DEFINE_CLASS(kite::testing::OtherPlugin, "kite.testing.OtherPlugin", kite::KtBasic) {}
// The simple name here has to remain "KtTweenManager", or the refusal test would no longer meet a
// clash.
VELLUM_DEFINE_CLASS(kite::testing::elsewhere::KtTweenManager, "other.pkg.KtTweenManager",
                    kite::KtBasic) {}
