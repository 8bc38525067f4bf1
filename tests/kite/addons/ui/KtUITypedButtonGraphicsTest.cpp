// The UI typed button's frame graphics: nine-slice builds from the stock images, stacked
// sheets and separate images, their cache keys, the frame grabber and the assemblers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using Asset = IKtUIButton::Asset;
using Assets = IKtUIButton::Assets;
using Slices = IKtUIButton::Slices;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The same grid that the stock builds spell out in their cache keys.
const std::vector<int32_t> SLICE = {6, 6, 11, 11};

// A sheet of frames w × h stacked, frame i filled with colours[i].
Ref<BitmapData> sheet(int32_t w, int32_t h, const std::vector<uint32_t>& colours) {
  // The bitmap starts out clear and is as tall as all its frames together: three colours at 80 ×
  // 20 make it 80 × 60, with frame 1 starting at y = 20.
  auto b = make<BitmapData>(w, h * static_cast<int32_t>(colours.size()), true, 0u);
  for (size_t i = 0; i < colours.size(); ++i)
    b->fillRect({0, double(i) * h, double(w), double(h)}, colours[i]);
  return b;
}

// The colour at the middle of each of the button's frames, or at (x, y) of each.
std::vector<uint32_t> frameMiddles(const Ref<KtUITypedButton>& b, int32_t x = -1,
                                   int32_t y = -1) {
  // A negative coordinate stands for the middle. Reading at i * h + y relies on the frames being
  // stacked in one column: with a height of 20 and y = 2 the samples are at 2, 22, 42 and so on.
  std::vector<uint32_t> out;
  auto pixels = b->get_pixels();
  const int32_t w = b->frameWidth, h = b->frameHeight;
  for (int32_t i = 0; i < b->numFrames; ++i)
    out.push_back(pixels->getPixel32(x < 0 ? w / 2 : x, i * h + (y < 0 ? h / 2 : y)));
  return out;
}

class KtUITypedButtonGraphicsTest : public ButtonFixture {
 protected:
  // A label button without any graphic yet.
  static Ref<KtUIButton> bare() {
    return make<KtUIButton>(0.0, 0.0, std::nullopt, nullptr, false, false);
  }
  // Stores a bitmap under a key, so that an Asset made from that name finds it.
  static void cache(const std::string& key, const Ref<BitmapData>& b) {
    kite::graphics::KtGraphic::fromBitmapData(b, false, key);
  }
  // Compared before and after a call to show that a build added nothing to the cache.
  static size_t cached() { return kite::KtG::bitmap->_cache->size(); }
};

// All are fully opaque, so none of them can be confused with 0, the value of a clear frame.
constexpr uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu,
                   K = 0xFF000000u;

TEST_F(KtUITypedButtonGraphicsTest, FrameIndicesArePaddedAndClamped) {
  // A missing slot i gets i - 1: {0} becomes {0, 0, 1}, and {0, 1, 2} with toggle goes on with 2,
  // 3, 4. Given indices are limited to 0 to 5, even without toggle, so 7 becomes 5 and -2 becomes
  // 0.
  struct Case {
    std::optional<std::vector<int32_t>> given;
    bool toggle;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false, {0, 1, 2}},
      {std::nullopt, true, {0, 1, 2, 3, 4, 5}},
      {std::vector<int32_t>{0}, false, {0, 0, 1}},
      {std::vector<int32_t>{0, 1, 2}, true, {0, 1, 2, 2, 3, 4}},
      {std::vector<int32_t>{7, -2, 1}, false, {5, 0, 1}},
  };
  for (const auto& c : cases) {
    auto b = bare();
    // No asset list at all selects the stock image, unlike an empty list, which gives a blank
    // graphic.
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, c.toggle, 0, 0, c.given);
    ASSERT_TRUE(b->_frame_indeces);
    EXPECT_EQ(*b->_frame_indeces, c.expected);
    EXPECT_EQ(b->numFrames, c.toggle ? 6 : 3);
  }
}

TEST_F(KtUITypedButtonGraphicsTest, KeysSpellOutTheBuild) {
  cache("sheet", sheet(80, 20, {R, G, B}));
  // The stock rows pass a source size of 0 and still get 18x18 in the key. In the last row the
  // source size is the whole 80 × 60 sheet, so there is just one frame and the key ends without
  // "_multiframe".
  struct Case {
    const char* name;
    std::optional<Assets> assets;
    std::optional<Slices> slices;
    bool toggle;
    int32_t srcW, srcH, w, h;
    const char* key;
    std::vector<const char*> frameKeys;
  };
  const std::vector<Case> cases = {
      {"stock", std::nullopt, std::nullopt, false, 0, 0, 80, 20,
       "[kite/kite-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]"
       "_all_multiframe",
       {"[kite/kite-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_all_multiframe"
        "{x:0y:18w:18h:18}"}},
      {"stock toggle", std::nullopt, std::nullopt, true, 0, 0, 80, 20,
       "[kite/kite-ui/img/button_toggle.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20"
       "_fi=[0,1,2,3,4,5]_all_multiframe",
       {}},
      {"stacked", Assets{Asset("sheet")}, std::nullopt, false, 80, 20, 80, 20,
       "[sheet]_slice9=null_src=80x20_final=80x20_fi=[0,1,2]_all_multiframe",
       {"[sheet]_slice9=null_src=80x20_all_multiframe{x:0y:0w:80h:20}",
        "[sheet]_slice9=null_src=80x20_all_multiframe{x:0y:20w:80h:20}"}},
      {"one frame", Assets{Asset("sheet")}, std::nullopt, false, 80, 60, 80, 60,
       "[sheet]_slice9=null_src=80x60_final=80x60_fi=[0,1,2]_all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = bare();
    // Keeps the cut frames in the cache after the load, so that their keys can be looked up until
    // cleanup is called.
    b->_autoCleanup = false;
    b->loadGraphicSlice9(c.assets, c.w, c.h, c.slices, 0, -1, c.toggle, c.srcW, c.srcH);
    ASSERT_TRUE(b->graphic);
    EXPECT_EQ(b->graphic->key, c.key);
    for (const char* k : c.frameKeys) EXPECT_TRUE(kite::KtG::bitmap->get(k)) << k;
    ASSERT_TRUE(b->_assetsToCleanup);
    // Cleanup must remove every frame key listed in the row, so the same keys are looked up once
    // more.
    b->cleanup();
    for (const char* k : c.frameKeys) EXPECT_FALSE(kite::KtG::bitmap->get(k)) << k;
  }
  // Frames are cut from the sheet in status order; one frame of the sheet's size is itself.
  auto stacked = bare();
  stacked->loadGraphicSlice9(Assets{Asset("sheet")}, 80, 20, std::nullopt, 0, -1, false, 80, 20);
  EXPECT_EQ(frameMiddles(stacked), (std::vector<uint32_t>{R, G, B}));
  EXPECT_FALSE(stacked->_assetsToCleanup) << "grabbed frames leave the cache with the load";
}

TEST_F(KtUITypedButtonGraphicsTest, AFourFrameSheetRepeatsFramesWhenToggled) {
  cache("four", sheet(10, 10, {R, G, B, K}));
  auto b = bare();
  b->loadGraphicSlice9(Assets{Asset("four")}, 10, 10, std::nullopt, 0, -1, true, 10, 10);
  // A toggle button has six slots but the sheet only frames 0 to 3, so slot 4 repeats frame 3 and
  // slot 5 repeats frame 2.
  EXPECT_EQ(frameMiddles(b), (std::vector<uint32_t>{R, G, B, K, K, B}));
  // A frame beyond any other sheet keeps the default fill.
  cache("two", sheet(10, 10, {R, G}));
  auto c = bare();
  c->loadGraphicSlice9(Assets{Asset("two")}, 10, 10, std::nullopt, 0, -1, false, 10, 10);
  // With two frames and no toggle there is no such repetition: the third slot has no source and
  // shows white.
  EXPECT_EQ(frameMiddles(c), (std::vector<uint32_t>{R, G, W}));
}

TEST_F(KtUITypedButtonGraphicsTest, OneAssetWithoutAFrameSizeIsAmbiguous) {
  cache("sheet", sheet(80, 20, {R, G, B}));
  auto b = bare();
  const size_t before = cached();
  // The exception is caught by hand because its exact message is compared as well.
  try {
    b->loadGraphicSlice9(Assets{Asset("sheet")});
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(),
              "Ambiguous situation! If you only provide one asset, you MUST provide src_w and "
              "src_h. Otherwise I can't tell if it's a stacked set of frames or a single frame.");
  }
  // The error must come before anything is cut or stored, leaving both the cache and the button as
  // they were.
  EXPECT_EQ(cached(), before);
  EXPECT_FALSE(b->graphic);
}

TEST_F(KtUITypedButtonGraphicsTest, FourSlicedImagesMakeAToggleButtonShowingSlotZeroToggled) {
  for (auto [id, c] : {std::pair{"i0", R}, {"i1", G}, {"i2", B}, {"i3", K}})
    cache(id, sheet(18, 18, {c}));
  auto b = bare();
  b->loadGraphicSlice9(Assets{Asset("i0"), Asset("i1"), Asset("i2"), Asset("i3")}, 40, 20,
                       Slices{SLICE});
  // Toggle was not asked for; four images are enough to switch it on. The indices are still the
  // three of a plain button, so the toggled frames all fall back to slot 0 and the black fourth
  // image is not shown.
  EXPECT_TRUE(b->has_toggle);
  EXPECT_EQ(*b->_frame_indeces, (std::vector<int32_t>{0, 1, 2}));
  // Slices past the first are absent: those images are shown at their own size.
  EXPECT_EQ(frameMiddles(b, 2, 2), (std::vector<uint32_t>{R, G, B, R, R, R}));
  // The middle is at x = 20, beyond the 18 pixel images, so the unsliced ones show the white fill
  // there. The first image has slices and is stretched over the full 40 × 20, as are the toggled
  // frames made from it.
  EXPECT_EQ(frameMiddles(b), (std::vector<uint32_t>{R, W, W, R, R, R}));
  EXPECT_EQ(b->get_width(), 40);
}

TEST_F(KtUITypedButtonGraphicsTest, AnEmptyNormalSlotIsAClearFrame) {
  for (auto [id, c] : {std::pair{"i0", R}, {"i1", G}, {"i2", B}, {"i3", K}})
    cache(id, sheet(18, 18, {c}));
  auto b = bare();
  b->loadGraphicSlice9(Assets{Asset("i0"), Asset("i1"), Asset("i2"), Asset("i3")}, 40, 20,
                       Slices{SLICE}, 0, -1, false, 0, 0, std::vector<int32_t>{4, 1, 2});
  ASSERT_EQ(b->numFrames, 6);
  // Index 4 points past the four images, so the normal frame has no source and stays clear, while
  // the toggled frames still show slot 0.
  EXPECT_EQ(frameMiddles(b, 2, 2), (std::vector<uint32_t>{0u, G, B, R, R, R}));
  // The requested width holds even though the first frame has no image to take a size from.
  EXPECT_EQ(b->frameWidth, 40);
}

TEST_F(KtUITypedButtonGraphicsTest, NoAssetsGiveABlankGraphic) {
  auto b = bare();
  // The list is present but empty, which is not the same as passing no list.
  b->loadGraphicSlice9(Assets{}, 50, 10);
  EXPECT_TRUE(b->_no_graphic);
  EXPECT_EQ(frameMiddles(b), (std::vector<uint32_t>{0u, 0u, 0u}));
  EXPECT_EQ(b->get_width(), 50);
  // A blank button rebuilds blank at its new size.
  b->_slice9_assets.reset();
  // With the stored assets gone, a resize would otherwise build the stock image; the blank mark
  // set by the first load prevents that.
  b->resize(30, 12);
  EXPECT_EQ(b->get_width(), 30);
  EXPECT_EQ(frameMiddles(b), (std::vector<uint32_t>{0u, 0u, 0u}));
}

TEST_F(KtUITypedButtonGraphicsTest, TheSameBuildPaintsOnce) {
  // Without labels, whose texts would be cached too.
  auto a = make<KtUIButton>();
  // Counted after the first button, so whatever that one had to build is already included.
  const size_t before = cached();
  auto b = make<KtUIButton>();
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(cached(), before) << "nothing cut or painted";
  // The size is part of the key, so 120 × 30 is a separate build, and returning to 80 × 20 leads
  // back to the graphic that the first button uses.
  b->resize(120, 30);
  b->resize(80, 20);
  EXPECT_EQ(a->graphic, b->graphic) << "back at an earlier size";
}

TEST_F(KtUITypedButtonGraphicsTest, BitmapsNeverShareCutSections) {
  // Two bitmap sources of the same size: each button shows its own.
  auto red = sheet(18, 18, {R, R, R}), blue = sheet(18, 18, {B, B, B});
  auto a = bare(), b = bare();
  a->loadGraphicSlice9(Assets{Asset(red)}, 40, 20, Slices{SLICE}, 0, -1, false, 18, 18);
  b->loadGraphicSlice9(Assets{Asset(blue)}, 40, 20, Slices{SLICE}, 0, -1, false, 18, 18);
  EXPECT_EQ(frameMiddles(a), (std::vector<uint32_t>{R, R, R}));
  EXPECT_EQ(frameMiddles(b), (std::vector<uint32_t>{B, B, B}));
  // These two share their second image and differ only in the first, so one common source must not
  // make the builds count as equal.
  auto c = bare(), d = bare();
  auto green = sheet(18, 18, {G});
  c->loadGraphicSlice9(Assets{Asset(sheet(18, 18, {K})), Asset(green)}, 40, 20, Slices{SLICE});
  d->loadGraphicSlice9(Assets{Asset(sheet(18, 18, {W})), Asset(green)}, 40, 20, Slices{SLICE});
  EXPECT_EQ(frameMiddles(c)[0], K);
  EXPECT_EQ(frameMiddles(d)[0], W);
}

TEST_F(KtUITypedButtonGraphicsTest, SeparateImagesStackAtTheirOwnSize) {
  cache("a", sheet(10, 10, {R}));
  cache("b", sheet(10, 10, {G}));
  auto one = bare();
  // Empty slots repeat the image before them, which also shows in the key: a, a, a.
  one->loadGraphicsMultiple(Assets{Asset("a"), Asset(), Asset()});
  ASSERT_TRUE(one->graphic);
  EXPECT_EQ(one->graphic->key, "a,a,a");
  EXPECT_EQ(frameMiddles(one), (std::vector<uint32_t>{R, R, R}));
  auto again = bare();
  again->loadGraphicsMultiple(Assets{Asset("a"), Asset(), Asset()});
  // Equal keys lead to the same graphic, so the second load does not stack the images again.
  EXPECT_EQ(again->graphic, one->graphic);
  auto toggle = bare();
  // An explicit key replaces the one made from the image names. The two slots without an image
  // repeat the fourth, green.
  toggle->loadGraphicsMultiple(Assets{Asset("a"), Asset("b"), Asset("a"), Asset("b")}, "t");
  EXPECT_TRUE(toggle->has_toggle);
  EXPECT_EQ(toggle->graphic->key, "t");
  EXPECT_EQ(frameMiddles(toggle), (std::vector<uint32_t>{R, G, R, G, G, G}));
  auto many = bare();
  // Seven images are more than the six frames of a toggle button, so nothing is loaded.
  many->loadGraphicsMultiple(Assets(7, Asset("a")));
  EXPECT_FALSE(many->graphic);
}

TEST_F(KtUITypedButtonGraphicsTest, AssemblersStackWhatTheyAreGiven) {
  auto b = bare();
  auto up = sheet(4, 3, {R}), over = sheet(4, 3, {G}), down = sheet(4, 3, {B});
  EXPECT_EQ(b->assembleButtonFrames(up, over, down)->height(), 9);
  // Each part is 3 high, so the height tells how many were stacked: 9, 6 or 3.
  EXPECT_EQ(b->assembleButtonFrames(up, over, nullptr)->height(), 6);
  EXPECT_EQ(b->assembleButtonFrames(up, nullptr, down)->height(), 3) << "down needs an over";
  auto joined = b->combineToggleBitmaps(up, b->assembleButtonFrames(over, down, nullptr));
  EXPECT_EQ(joined->height(), 9);
  // Rows 0 to 2 come from the first bitmap, 3 to 5 from the second and 6 to 8 from the third, so
  // row 7 is blue.
  EXPECT_EQ(joined->getPixel32(0, 7), B);
  // An absent key reads "null" in the frame key.
  cache("null{x:0y:3w:4h:3}", down);
  // Frame 1 of the sheet starts at y = 3, which gives exactly the key stored above. Getting the
  // blue bitmap back, and not a green cut, shows that the cache is asked before anything is cut.
  EXPECT_EQ(b->grabButtonFrame(sheet(4, 3, {R, G, B}), 1), down);
}

TEST_F(KtUITypedButtonGraphicsTest, ResizingReplaysTheBuildAndCopiesFollowIt) {
  cache("sheet", sheet(18, 18, {R, G, B}));
  auto b = bare();
  b->loadGraphicSlice9(Assets{Asset("sheet")}, 40, 20, Slices{SLICE}, 0, -1, false, 18, 18);
  // Only the final size in the key changes; assets, slices, source size and indices are those
  // remembered from the load.
  b->resize(60, 24);
  EXPECT_EQ(b->get_width(), 60);
  EXPECT_EQ(b->graphic->key,
            "[sheet]_slice9=[[6,6,11,11]]_src=18x18_final=60x24_fi=[0,1,2]_all_multiframe");
  auto copy = bare();
  // The copy uses the same graphic object and takes over its current size without building
  // anything.
  copy->copyGraphic(b);
  EXPECT_EQ(copy->graphic, b->graphic);
  EXPECT_EQ(copy->get_width(), 60);
  // A plain stacked load forgets the build: a resize falls back to the stock graphic.
  b->loadGraphicsUpOverDown(Asset(sheet(10, 10, {R, G, B})));
  EXPECT_FALSE(b->_slice9_assets);
  // With no remembered assets and no blank mark, the resize builds the stock image at the new
  // size, using the stock slices and source size.
  b->resize(50, 20);
  EXPECT_FALSE(b->has_toggle);
  EXPECT_EQ(b->graphic->key,
            "[kite/kite-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=50x20"
            "_fi=[0,1,2]_all_multiframe");
}

}  // namespace
}  // namespace kite::addons::ui::testing
