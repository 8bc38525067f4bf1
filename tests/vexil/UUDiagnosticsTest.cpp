// UU's developer aids: lines on standard output and the dump of a dispatcher's listeners.
#include <gtest/gtest.h>

#include <string>

#include "vellum/core/Callable.h"
#include "vellum/display/Sprite.h"
#include "vellum/events/Event.h"
#include "vexil/util/UU.h"

namespace {

using com::corvanta::vexil::UU;
using vellum::events::Event;
using Listener = vellum::core::Callable<void(Event&)>;

// What the call printed on standard output.
template <typename F>
std::string printed(F call) {
  ::testing::internal::CaptureStdout();
  // GoogleTest allows one standard output capture at a time, so the call passed in must not use
  // printed itself. Anything it writes is swallowed and returned instead of reaching the console.
  call();
  return ::testing::internal::GetCapturedStdout();
}

TEST(UUDiagnosticsTest, PrintlnWritesTheTextAndALineBreak) {
  EXPECT_EQ(printed([] { UU::println("one line"); }), "one line\n");
  EXPECT_EQ(printed([] { UU::println(""); }), "\n");
}

TEST(UUDiagnosticsTest, DumpListsEachTypesListenersInCallingOrder) {
  auto sprite = vellum::core::make<vellum::display::Sprite>();
  // Without listeners even the heading for all types is left out.
  EXPECT_EQ(printed([&] { UU::dumpEventListeners(*sprite); }), "") << "no listeners at all";
  sprite->addEventListener("tick", Listener([](Event&) {}));
  sprite->addEventListener("tick", Listener([](Event&) {}), false, 5);
  sprite->addEventListener("tock", Listener([](Event&) {}));
  // The dump labels its blocks with the dispatcher's own text form, so the expected strings are
  // built from it.
  const std::string name = sprite->toString();
  // Naming a type prints that type's block alone, without the heading that the full dump begins
  // with. The number after the type is the listener count, and the indices below it start at 0.
  EXPECT_EQ(printed([&] { UU::dumpEventListeners(*sprite, "tock"); }),
            "   " + name + ", tock: 1\n    0 <function>\n");
  EXPECT_EQ(printed([&] { UU::dumpEventListeners(*sprite, "none"); }), "")
      << "a type without listeners";
  EXPECT_EQ(printed([&] { UU::dumpEventListeners(*sprite); }),
            "--> dump all types\n"
            "   " +
                name +
                ", tick: 2\n    0 <function>\n    1 <function>\n"
                "   " +
                name + ", tock: 1\n    0 <function>\n");
}

TEST(UUDiagnosticsTest, DuringADispatchTheDumpShowsTheListAsThatDispatchChangedIt) {
  auto sprite = vellum::core::make<vellum::display::Sprite>();
  Listener later([](Event&) {});
  std::string seen;
  // The listener adds a second one for the type being dispatched and dumps at once, so a count of
  // 2 means the dump reads the changed list. The capture is opened inside the listener, around the
  // dump only. Captures are by reference, which is fine since the dispatch below ends before the
  // locals do, and it keeps the sprite from owning itself through its listener.
  sprite->addEventListener("tick", Listener([&](Event&) {
                             sprite->addEventListener("tick", later);
                             seen = printed([&] { UU::dumpEventListeners(*sprite, "tick"); });
                           }));
  sprite->dispatchEvent(vellum::core::make<Event>("tick"));
  EXPECT_EQ(seen, "   " + sprite->toString() + ", tick: 2\n    0 <function>\n    1 <function>\n");
}

TEST(UUDiagnosticsTest, TheProfilingHooksDoNothing) {
  EXPECT_EQ(UU::beginProfile(), "");
  EXPECT_EQ(printed([] { UU::endProfile(); }), "");
}

}  // namespace
