// The watch and tracker windows and the tracker profile's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/system/debug/DebugDisplayFixture.h"
#include "kite/system/debug/watch/Tracker.h"
#include "kite/system/debug/watch/TrackerProfile.h"
#include "kite/system/debug/watch/Watch.h"
#include "kite/util/KtPool.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"

namespace {

using kite::system::debug::Window;
using kite::system::debug::watch::Tracker;
using kite::system::debug::watch::TrackerProfile;
using kite::system::debug::watch::Watch;
using vellum::core::make;

class WatchTest : public kite::testing::DebugDisplayFixture {};

TEST_F(WatchTest, ADefaultTrackerIsAResizableUnclosableWindowTakingTheNextIndex) {
  // Takes index 0, so the tracker gets 1 and the watch 2. This relies on the window count standing
  // at zero when the test starts.
  auto first = make<Window>("first");
  auto tracker = make<Tracker>("tracker");
  auto watch = make<Watch>("watch", nullptr, 10, 10);
  EXPECT_EQ(tracker->get_id(), 1);
  EXPECT_EQ(watch->get_id(), 2);
  EXPECT_EQ(Window::WINDOW_AMOUNT, 3);
  EXPECT_EQ(tracker->get_windowWidth(), 0);
  EXPECT_EQ(tracker->get_windowHeight(), 0);
  EXPECT_NE(tracker->get_handle(), nullptr);
  EXPECT_EQ(tracker->get_closeButton(), nullptr);
  EXPECT_TRUE(tracker->get_visible());
  // The requested width of 10 is raised to 50, while the tracker, made without a size, keeps 0.
  EXPECT_EQ(watch->get_windowWidth(), 50);
  // Goes by the registered class information: a Tracker counts as a Watch, and a Watch as a
  // Window.
  EXPECT_TRUE(vellum::core::Reflect::is(tracker.get(), Watch::staticClass()));
  EXPECT_TRUE(vellum::core::Reflect::is(watch.get(), Window::staticClass()));
}

TEST_F(WatchTest, BothWindowClassesAreMadeByName) {
  for (const char* name : {"kite.system.debug.watch.Watch", "kite.system.debug.watch.Tracker"}) {
    // The arguments are given in constructor order as dynamic values. The last one asks for the
    // close button that a default tracker lacks.
    auto made = vellum::core::Reflect::createInstance(
        name, {"by name", nullptr, 80.0, 40.0, true, nullptr, true});
    auto w =
        std::dynamic_pointer_cast<Window>(static_cast<std::shared_ptr<vellum::core::Object>>(made));
    ASSERT_TRUE(w) << name;
    // Both objects are held as plain windows, so the class name is what proves that the requested
    // class was made.
    EXPECT_EQ(w->getClass().name(), name);
    EXPECT_EQ(w->get_windowWidth(), 80);
    EXPECT_NE(w->get_closeButton(), nullptr);
  }
}

TEST(TrackerProfileTest, TheTextListsTheVariablesAndExtensionsWithoutSpacesInTheLists) {
  const auto& sprite = kite::KtSprite::staticClass();
  // A missing list and an empty one print differently: the first as null, the second as [].
  // Classes are printed by their full registered name.
  struct Case {
    TrackerProfile::Names variables;
    TrackerProfile::Classes extensions;
    const char* text;
  } cases[] = {
      {std::vector<std::string>{"x", "y"}, std::nullopt, "(variables: [x,y] | extensions: null)"},
      {std::vector<std::string>{}, std::vector<const vellum::core::ClassInfo*>{},
       "(variables: [] | extensions: [])"},
      {std::nullopt, std::nullopt, "(variables: null | extensions: null)"},
      {std::vector<std::string>{"alpha"}, std::vector<const vellum::core::ClassInfo*>{&sprite},
       "(variables: [alpha] | extensions: [kite.KtSprite])"},
  };
  for (const Case& c : cases) {
    auto profile = make<TrackerProfile>(&sprite, c.variables, c.extensions);
    EXPECT_EQ(profile->toString(), c.text);
    EXPECT_EQ(profile->objectClass, &sprite);
  }
  // No class at all still prints.
  EXPECT_EQ(make<TrackerProfile>(nullptr)->toString(), "(variables: null | extensions: null)");
  // The pairs went back to their pool.
  const int32_t pooled = kite::util::LabelValuePair::_pool().get_length();
  // The calls above have already put pairs into the pool. If toString took some out and kept them,
  // the length would come out smaller than before.
  make<TrackerProfile>(nullptr)->toString();
  EXPECT_EQ(kite::util::LabelValuePair::_pool().get_length(), pooled);
}

TEST(TrackerProfileTest, MadeByNameAndPrintedByName) {
  auto made = vellum::core::Reflect::createInstance(
      "kite.system.debug.watch.TrackerProfile", {vellum::core::box(&kite::KtSprite::staticClass()),
                                                 vellum::core::Dynamic::array({"x", "y"})});
  // Only two arguments were passed, so the extensions keep their default and print as null. The
  // array of names has to be converted to the constructor's own list type on the way.
  ASSERT_TRUE(made);
  // The method is found by its name at run time and its result comes back as a dynamic value, so
  // the text is read out with asString.
  EXPECT_EQ(vellum::core::Reflect::callMethod(*made, "toString", {}).asString(),
            "(variables: [x,y] | extensions: null)");
}

}  // namespace
