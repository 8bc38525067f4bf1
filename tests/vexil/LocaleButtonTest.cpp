// The flag on a language button: small at first, larger once chosen, none for a locale
// without a flag.
#include "vexil/ui/LocaleButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class LocaleButtonTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    // A fatal failure here keeps the test body from running without a title screen.
    ASSERT_GE(startAtTitle(), 0);
  }
};

TEST_F(LocaleButtonTest, TheFlagGrowsWhenChosenAndALocaleWithoutOneChangesNothing) {
  auto button = make<kite::addons::ui::KtUIButton>(0, 0, std::string("English"));
  button->resize(160, 40);
  ASSERT_GT(button->get_height(), 0);
  // The flag's size is a share of the button's real height, so the height is read back rather than
  // taken as 40.
  const double h = button->get_height();
  auto english = make<LocaleButton>("en-US", button);
  ASSERT_NE(english->icon, nullptr);
  // At a height of 40 the two sizes are 16 and 30, so a tolerance of 1 still tells them apart.
  EXPECT_NEAR(english->icon->get_height(), 0.4 * h, 1);
  english->setLocale("xx-XX");
  ASSERT_NE(english->icon, nullptr) << "no flag: the icon stays";
  EXPECT_NEAR(english->icon->get_height(), 0.4 * h, 1);
  // This is the locale the button was made with: the flag grows because of the call, not because
  // the locale differs.
  english->setLocale("en-US");
  EXPECT_NEAR(english->icon->get_height(), 0.75 * h, 1);
  EXPECT_EQ(english->locale, "en-US");
  english->destroy();
  EXPECT_EQ(english->icon, nullptr);

  auto other = make<LocaleButton>("xx-XX", make<kite::addons::ui::KtUIButton>(0, 0, std::string("?")));
  EXPECT_EQ(other->icon, nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
