#include "kite/GameFixture.h"

#include "kite/addons/ui/KtUI9SliceSprite.h"

VELLUM_DEFINE_CLASS(kite::testing::LoggingState, "kite.testing.LoggingState", kite::KtState) {
  c.constructor();
}

namespace {

// Tests without the fixture change the hub too (a flag, a size): after every test of this
// binary the hub is put back, so any order in one process sees the start-up values.
class HubReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    kite::KtG::resetToStart();
    kite::addons::ui::KtUI9SliceSprite::resetStatics();
  }
};

const bool hubResetInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HubReset);
  return true;
}();

}  // namespace
