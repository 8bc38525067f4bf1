// The mute switches: their start from the sound manager, a click's flip of the mute, the option
// and the file, and a destroyed switch's deafness.
#include "vexil/ui/MuteButton.h"

#include <gtest/gtest.h>

#include "vellum/core/BackgroundWriter.h"

#include "kite/addons/ui/KtUIButton.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class MuteButtonTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on without the
    // title screen.
    ASSERT_GE(startAtTitle(), 0);
    button = make<kite::addons::ui::KtUIButton>();
    // The switch shows the mute through the button's toggled state, so the button has to be a
    // toggle.
    button->set_has_toggle(true);
  }
  static std::string stored() {
    // The options are written in the background; without the flush the read could find the file as
    // it was before the click.
    vellum::core::BackgroundWriter::flush();
    return UU::readCapped(Main::saveFolder() + "options.xml", 1 << 20);
  }
  Ref<kite::addons::ui::KtUIButton> button;
};

TEST_F(MuteButtonTest, StartsInTheSoundManagersStateWithTheMatchingIcon) {
  struct Case {
    const char* type;
    bool musicMuted, sfxMuted, shows;
  };
  // The two mutes differ in each row, so a switch that read the other sound's flag would show the
  // wrong state.
  const Case cases[] = {{"music", true, false, true},
                        {"music", false, true, false},
                        {"sfx", true, false, false},
                        {"sfx", false, true, true}};
  for (const auto& c : cases) {
    // The flags are static and outlive each switch, so both are set for each case, before the
    // switch that reads them is made.
    SoundManager::MUTE_MUSIC = c.musicMuted;
    SoundManager::MUTE_SFX = c.sfxMuted;
    auto b = make<kite::addons::ui::KtUIButton>();
    b->set_has_toggle(true);
    auto mute = make<MuteButton>(c.type, b);
    EXPECT_EQ(mute->muted, c.shows) << c.type;
    EXPECT_EQ(b->get_toggled(), c.shows) << c.type;
    ASSERT_TRUE(mute->icon && mute->icon_mute) << c.type;
    EXPECT_GT(mute->icon->get_width(), 0) << "the icon was drawn";
    EXPECT_DOUBLE_EQ(mute->icon->get_width(), 32) << "64 pixels at a 600-pixel height";
  }
}

TEST_F(MuteButtonTest, AClickFlipsTheMuteRecordsItAndWritesTheOptions) {
  // A click flips whatever is there, so the test starts from a known unmuted state.
  SoundManager::set_MUTE_SFX(false);
  auto mute = make<MuteButton>("sfx", button);
  mute->onClick();
  EXPECT_TRUE(SoundManager::MUTE_SFX);
  EXPECT_TRUE(OmniData::OMNI->options->getBool("audio.mute.sfx"));
  EXPECT_TRUE(button->get_toggled());
  // Kept to compare with the file after the second click, which has to differ because the mute is
  // back to false.
  const std::string once = stored();
  EXPECT_NE(once.find("<sfx value=\"true\""), std::string::npos) << once;
  mute->onClick();
  EXPECT_FALSE(SoundManager::MUTE_SFX);
  EXPECT_FALSE(OmniData::OMNI->options->getBool("audio.mute.sfx"));
  EXPECT_FALSE(button->get_toggled());
  EXPECT_NE(stored(), once) << "written again";
}

TEST_F(MuteButtonTest, ADestroyedSwitchIgnoresClicksAndSetMutePicTouchesNoSound) {
  SoundManager::set_MUTE_MUSIC(false);
  auto mute = make<MuteButton>("music", button);
  // Only the button's look changes: the toggle goes on while the flag and the option stay false.
  mute->setMutePic(true);
  EXPECT_TRUE(button->get_toggled());
  EXPECT_FALSE(SoundManager::MUTE_MUSIC);
  EXPECT_FALSE(OmniData::OMNI->options->getBool("audio.mute.music"));
  mute->destroy();
  EXPECT_EQ(mute->icon, nullptr);
  // Taken after destroy, so the comparison below covers the click alone.
  const std::string before = stored();
  // The music is unmuted here, so a click still heard would turn the flag true.
  mute->onClick();
  EXPECT_FALSE(SoundManager::MUTE_MUSIC);
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace com::corvanta::vexil
