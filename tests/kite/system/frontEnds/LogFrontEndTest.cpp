/*
 * Checks that the log front end can silence traces and give them back, that its logging calls do
 * nothing, and what the standard trace function prints; one test covers the debugger front end's
 * setters. The trace function is global, so the order counts: the fixture installs its recorder
 * first, and a front end made afterwards remembers that recorder as the one to restore.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "vellum/core/Trace.h"

using kite::system::frontEnds::DebuggerFrontEnd;
using kite::system::frontEnds::LogFrontEnd;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Trace;

namespace {

// Installs a trace function that records what it receives; the standard one comes back
// afterwards.
class LogFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder captures this, so TearDown has to uninstall it before the fixture is destroyed.
    // Each value is followed by a semicolon, which makes the order and number of traces readable.
    Trace::set(Trace::Function(
        [this](const Dynamic& v, const Trace::PosInfos*) { seen += v.toString() + ";"; }));
  }
  void TearDown() override { Trace::set(nullptr); }
  std::string seen;
};

}  // namespace

TEST_F(LogFrontEndTest, RedirectionDropsTracesAndRestoresTheFunctionInForceAtCreation) {
  auto log = make<LogFrontEnd>();
  Trace::trace("one");
  EXPECT_TRUE(log->set_redirectTraces(true));
  EXPECT_TRUE(log->redirectTraces);
  Trace::PosInfos pos;
  pos.customParams = {Dynamic(1), Dynamic("two")};
  Trace::trace("dropped", &pos);
  EXPECT_FALSE(log->set_redirectTraces(false));
  Trace::trace("three");
  EXPECT_EQ(seen, "one;three;");
}

TEST_F(LogFrontEndTest, RedirectedTracesOfAGoneFrontEndAreHarmless) {
  auto log = make<LogFrontEnd>();
  log->set_redirectTraces(true);
  // The dropping function stays installed after its front end is gone, so it must work without
  // that object.
  log.reset();
  Trace::trace("nobody");
  EXPECT_EQ(seen, "");
}

TEST_F(LogFrontEndTest, LogOperationsDoNothing) {
  auto log = make<LogFrontEnd>();
  log->add("a");
  log->warn("b");
  log->error("c");
  log->notice("d");
  log->advanced("e");
  log->clear();
  EXPECT_EQ(seen, "");
}

TEST(Trace, StandardFunctionPrintsTheValueAndExtrasOnStandardError) {
  Trace::set(nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Trace::PosInfos pos;
  pos.customParams = {Dynamic(2), Dynamic(true)};
  Trace::trace(1.5, &pos);
  Trace::trace("plain");
  // The extras follow the value, joined by commas, with one newline per trace: 1.5 with 2 and true
  // gives "1.5,2,true".
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "1.5,2,true\nplain\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "standard output is the program's";
}

TEST(DebuggerFrontEnd, SettersStoreWithoutSignalling) {
  auto d = make<DebuggerFrontEnd>();
  int calls = 0;
  d->drawDebugChanged->add(vellum::core::Callable<void()>([&] { ++calls; }));
  EXPECT_TRUE(d->set_drawDebug(true));
  EXPECT_TRUE(d->drawDebug);
  EXPECT_TRUE(d->set_visible(true));
  EXPECT_TRUE(d->visible);
  EXPECT_EQ(calls, 0);
  // Adding a button or a tracker window yields nothing here, so callers have to expect null.
  EXPECT_EQ(d->addButton({}, nullptr, nullptr), nullptr);
  EXPECT_EQ(d->track(d, "window"), nullptr);
}
