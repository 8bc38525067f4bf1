/*
 * Checks that a snapshot of the save folder, window size and full-screen flag is compared
 * correctly with the current settings. Constructing an OptionsDirtyCheck takes the snapshot from
 * the trees on OmniData::OMNI, and reset() takes it again. The dirty methods read the hub anew at
 * each call, so a test changes the hub after construction and then asks what differs. Since the
 * hub is global, the fixture swaps in its own for each test and puts the previous one back.
 */
#include "vexil/app/OptionsDirtyCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/math/KtPoint.h"
#include "vellum/core/Dynamic.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The "test.xml" argument goes to the parser along with the text; the XML comes from the string
// itself.
Ref<OptionsData> tree(const std::string& xml) {
  return make<OptionsData>(vellum::xml::XmlElement::parse(xml, "test.xml"), true);
}

// A hub of its own on OmniData::OMNI: options with a size of 800 × 600, windowed, and a folder
// tree whose save folder is "saves/".
class OptionsDirtyCheckTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the trees are in place when a test constructs its check and
  // thereby takes the first snapshot.
  void SetUp() override {
    old = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->options = tree(
        "<options><video><fullscreen b='false'/><screen><size pt='800,600'/></screen></video>"
        "</options>");
    OmniData::OMNI->paths = tree("<paths><save s='saves/'/><mods s='mods/'/></paths>");
  }
  void TearDown() override { OmniData::OMNI = old; }
  // Dereferences the hub's current tree at each call, so it must not be used once a test has set
  // options to null.
  OptionsData& options() { return *OmniData::OMNI->options; }
  Ref<OmniData> old;
};

TEST_F(OptionsDirtyCheckTest, NothingChangedIsNothingDirty) {
  auto check = make<OptionsDirtyCheck>();
  EXPECT_EQ(check->oldSavePath, "saves/");
  EXPECT_FALSE(check->oldFullscreen);
  ASSERT_TRUE(check->oldScreenSize);
  EXPECT_EQ(check->oldScreenSize->x, 800);
  EXPECT_FALSE(check->dirtySavePath());
  EXPECT_FALSE(check->dirtyScreenSize());
  EXPECT_FALSE(check->dirtyFullscreen());
}

TEST_F(OptionsDirtyCheckTest, TheSaveFolderChangedToAnotherOrToNoneAndBack) {
  auto check = make<OptionsDirtyCheck>();
  OmniData::OMNI->paths->set("save", std::string("elsewhere/"));
  EXPECT_TRUE(check->dirtySavePath());
  OmniData::OMNI->paths->set("save", std::string("saves/"));
  EXPECT_FALSE(check->dirtySavePath()) << "changed and changed back";
  // No folder at all: the tree holds no "save".
  OmniData::OMNI->paths = tree("<paths><mods s='mods/'/></paths>");
  // The whole tree was replaced after the snapshot, yet the change shows, because the check looks
  // up paths through the hub and keeps no tree of its own.
  EXPECT_TRUE(check->dirtySavePath());
  check->reset();
  EXPECT_EQ(check->oldSavePath, std::nullopt);
  EXPECT_FALSE(check->dirtySavePath()) << "none at the snapshot and none now";
  OmniData::OMNI->paths = tree("<paths><save s=''/></paths>");
  EXPECT_TRUE(check->dirtySavePath()) << "an empty folder text is a folder, not none";
}

TEST_F(OptionsDirtyCheckTest, TheWindowSizeChangedAndBack) {
  auto check = make<OptionsDirtyCheck>();
  options().set("video.screen.size", Dynamic(make<KtPoint>(1024, 768)));
  EXPECT_TRUE(check->dirtyScreenSize());
  // Text is accepted as a size too: "800x600" reads as the point (800, 600), which equals the
  // snapshot although the stored value is now a string.
  options().set("video.screen.size", std::string("800x600"));
  EXPECT_FALSE(check->dirtyScreenSize()) << "(800, 600) again";
  options().set("video.screen.size", Dynamic(make<KtPoint>(800, std::nan(""))));
  EXPECT_TRUE(check->dirtyScreenSize()) << "not-a-number equals nothing";
  check->reset();
  EXPECT_TRUE(check->dirtyScreenSize()) << "not even itself at the snapshot";
  // This text yields no point, so the reset below records a null size.
  options().set("video.screen.size", std::string("neither"));
  check->reset();
  EXPECT_FALSE(check->dirtyScreenSize()) << "no size at the snapshot and none now";
  options().set("video.screen.size", std::string("640,480"));
  EXPECT_TRUE(check->dirtyScreenSize()) << "a size where there was none";
}

TEST_F(OptionsDirtyCheckTest, ASizeChangedInPlaceCountsAsChanged) {
  auto check = make<OptionsDirtyCheck>();
  // The snapshot is a copy: the tree's own point may be changed without a `set`.
  Ref<KtPoint> held = options().getPoint("video.screen.size");
  ASSERT_TRUE(held);
  // Both points hold 800 × 600 here, so the inequality is about identity: two separate objects.
  EXPECT_NE(check->oldScreenSize, held);
  held->x = 1024;
  EXPECT_TRUE(check->dirtyScreenSize());
  held->x = 800;
  EXPECT_FALSE(check->dirtyScreenSize());
}

TEST_F(OptionsDirtyCheckTest, FullScreenChangedAndBackAndTheSnapshotRetaken) {
  auto check = make<OptionsDirtyCheck>();
  options().set("video.fullscreen", true);
  EXPECT_TRUE(check->dirtyFullscreen());
  EXPECT_FALSE(check->dirtyScreenSize());
  EXPECT_FALSE(check->dirtySavePath());
  check->reset();
  EXPECT_TRUE(check->oldFullscreen);
  EXPECT_FALSE(check->dirtyFullscreen());
  // The baseline is now true after the reset, so going back to the fixture's initial false counts
  // as a change.
  options().set("video.fullscreen", false);
  EXPECT_TRUE(check->dirtyFullscreen());
}

TEST_F(OptionsDirtyCheckTest, AHubWithoutTreesReadsAsNothingSet) {
  // The trees are removed before the check is constructed, so both the snapshot and the later
  // comparisons must cope with null.
  OmniData::OMNI->options = nullptr;
  OmniData::OMNI->paths = nullptr;
  auto check = make<OptionsDirtyCheck>();
  EXPECT_EQ(check->oldSavePath, std::nullopt);
  EXPECT_EQ(check->oldScreenSize, nullptr);
  EXPECT_FALSE(check->dirtySavePath());
  EXPECT_FALSE(check->dirtyScreenSize());
  EXPECT_FALSE(check->dirtyFullscreen());
}

}  // namespace
}  // namespace com::corvanta::vexil
