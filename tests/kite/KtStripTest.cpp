/*
 * Tests a triangle-mesh sprite at two levels. The StripTest cases draw it to cameras that only
 * record their drawTriangles arguments, so the rules for visibility, alpha, scrolling and
 * destruction are checked without rendering. The StripDrawTest cases start a whole game, compose
 * the stage into a bitmap and read pixels back, once for blit and once for tile rendering. There
 * the strip is reached through a static Ref that the state fills in create() and clears in
 * destroy(), so it is usable only while that state lives.
 */
#include "kite/KtStrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/render/Compositor.h"

namespace {

using kite::KtCamera;
using kite::KtCameraList;
using kite::KtG;
using kite::KtStrip;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BlendMode;

// Notes what every drawTriangles call receives.
class RecordingCamera : public KtCamera {
 public:
  // Holds copies in vectors, because the spans handed to drawTriangles are only views and the mesh
  // may change before a test looks at the call.
  struct Call {
    Ref<kite::graphics::KtGraphic> graphic;
    std::vector<double> vertices, uvtData;
    std::vector<int32_t> indices, colors;
    double x = 0, y = 0;
    std::optional<BlendMode> blend;
    bool repeat = false, smoothing = false;
  };
  std::vector<Call> calls;

  void drawTriangles(const Ref<kite::graphics::KtGraphic>& graphic,
                     std::span<const double> vertices, std::span<const int32_t> indices,
                     std::span<const double> uvtData, std::span<const int32_t> colors,
                     const Ref<kite::math::KtPoint>& position, std::optional<BlendMode> blend,
                     bool repeat, bool smoothing) override {
    // The initializers follow the member order of Call, where uvtData comes before indices
    // although the parameters come the other way round. A null position is recorded as -1e9, which
    // matches no expected coordinate, so it shows up as a failed comparison instead of a crash.
    calls.push_back({graphic,
                     {vertices.begin(), vertices.end()},
                     {uvtData.begin(), uvtData.end()},
                     {indices.begin(), indices.end()},
                     {colors.begin(), colors.end()},
                     position ? position->x : -1e9,
                     position ? position->y : -1e9,
                     blend,
                     repeat,
                     smoothing});
  }
};

class StripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size and scale mode are statics of KtG that outlive this test, so they are saved here
    // and put back in TearDown.
    savedW = KtG::width;
    savedH = KtG::height;
    savedMode = KtG::scaleMode;
    KtG::width = 64;
    KtG::height = 48;
    KtG::scaleMode = make<kite::system::scaleModes::BaseScaleMode>();
    KtG::scaleMode->scale->set(1, 1);
    strip = make<KtStrip>(5.0, 7.0);
    strip->makeGraphic(4, 4, 0xFF00FF00, true);
    *strip->vertices = {0, 0, 10, 0, 0, 10};
    *strip->indices = {0, 1, 2};
    *strip->uvtData = {0, 0, 1, 0, 0, 1};
    cameras = std::make_shared<KtCameraList>();
    for (int i = 0; i < 3; ++i) {
      // Each recorder is held twice: by its own type in recorders, where the tests read its calls,
      // and as a plain camera in the list given to the strip.
      recorders.push_back(make<RecordingCamera>(0.0, 0.0, 64, 48, 1.0));
      cameras->push_back(recorders.back());
    }
    strip->set_cameras(cameras);
  }
  void TearDown() override {
    // One test has already destroyed the strip twice when this runs, so destroy() has to accept
    // repeated calls.
    strip->destroy();
    KtG::width = savedW;
    KtG::height = savedH;
    KtG::scaleMode = savedMode;
  }
  size_t callsOf(int camera) const { return recorders[camera]->calls.size(); }

  int32_t savedW = 0, savedH = 0;
  Ref<kite::system::scaleModes::BaseScaleMode> savedMode;
  Ref<KtStrip> strip;
  Ref<KtCameraList> cameras;
  std::vector<Ref<RecordingCamera>> recorders;
};

TEST_F(StripTest, HandsTheMeshToEveryCameraThatShowsIt) {
  strip->blend = BlendMode::Add;
  strip->repeat = true;
  strip->set_antialiasing(true);
  strip->set_angle(45);  // frame transforms play no part
  strip->scale->set(3, 3);
  recorders[1]->set_visible(false);
  recorders[2]->exists = false;
  // The null goes in front of the recorders, so the strip has to step over it to reach them. It is
  // added to cameras only, which keeps the indices used by callsOf unchanged.
  cameras->insert(cameras->begin(), nullptr);
  strip->draw();
  ASSERT_EQ(callsOf(0), 1u);
  EXPECT_EQ(callsOf(1), 0u);
  EXPECT_EQ(callsOf(2), 0u);
  // c refers into the calls vector, and the second draw() below appends to that vector, so c must
  // not be used after it.
  const auto& c = recorders[0]->calls[0];
  EXPECT_EQ(c.graphic, strip->graphic);
  EXPECT_EQ(c.vertices, *strip->vertices);
  EXPECT_EQ(c.indices, *strip->indices);
  EXPECT_EQ(c.uvtData, *strip->uvtData);
  EXPECT_TRUE(c.colors.empty());
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.y, 7);
  EXPECT_EQ(c.blend, BlendMode::Add);
  EXPECT_TRUE(c.repeat);
  EXPECT_TRUE(c.smoothing);

  recorders[1]->set_visible(true);
  recorders[2]->exists = true;
  // One colour for each of the triangle's three vertices, compared below as the same signed
  // values.
  strip->colors->assign({-1, 0x7F00FF00, 0x10203040});
  strip->draw();
  EXPECT_EQ(callsOf(0), 2u);
  EXPECT_EQ(callsOf(1), 1u);
  EXPECT_EQ(callsOf(2), 1u);
  EXPECT_EQ(recorders[2]->calls[0].colors, *strip->colors);
}

TEST_F(StripTest, AlphaOnlyAsATestForZero) {
  // Half alpha changes nothing in what the camera receives. Only alpha 0 stops the draw, which is
  // why the count stays at 1 after the second draw().
  strip->set_alpha(0.5);
  strip->draw();
  ASSERT_EQ(callsOf(0), 1u);
  EXPECT_EQ(recorders[0]->calls[0].vertices, *strip->vertices);
  strip->set_alpha(0);
  strip->draw();
  EXPECT_EQ(callsOf(0), 1u);
}

TEST_F(StripTest, NothingWithoutAGraphicOrAfterDestroy) {
  auto bare = make<KtStrip>();
  *bare->vertices = {0, 0, 1, 0, 0, 1};
  // This strip has vertices and cameras but was given no graphic, and that must be enough to keep
  // it from drawing.
  bare->set_cameras(cameras);
  bare->draw();
  EXPECT_EQ(callsOf(0), 0u);
  bare->destroy();

  strip->destroy();
  EXPECT_EQ(strip->vertices, nullptr);
  EXPECT_EQ(strip->indices, nullptr);
  EXPECT_EQ(strip->uvtData, nullptr);
  EXPECT_EQ(strip->colors, nullptr);
  // Both calls run with the mesh vectors already null and must simply return.
  strip->draw();
  strip->destroy();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(callsOf(i), 0u);
}

TEST_F(StripTest, ScrollMovesTheMeshByTheScrollFactor) {
  // The drawn position is the strip's position minus scroll times scroll factor: 5 - 10 = -5 and 7
  // - 4 = 3 at factor 1. At factor 0 the plain 5 and 7 come back.
  recorders[0]->scroll->set(10, 4);
  strip->draw();
  EXPECT_EQ(recorders[0]->calls.back().x, -5);
  EXPECT_EQ(recorders[0]->calls.back().y, 3);
  EXPECT_EQ(recorders[1]->calls.back().x, 5) << "cameras scroll apart";
  strip->scrollFactor->set(0, 0);
  strip->draw();
  EXPECT_EQ(recorders[0]->calls.back().x, 5);
  EXPECT_EQ(recorders[0]->calls.back().y, 7);
}

}  // namespace

namespace kite::testing {
namespace {

// A strip over a quad of two triangles, textured with four colours; drawn by a whole game in
// either render mode and composed onto the stage.
class StripState : public KtState {
  VELLUM_CLASS(StripState)
 public:
  static inline Ref<KtStrip> strip;
  void create() override {
    auto bits = make<vellum::display::BitmapData>(2, 2, true, 0);
    bits->setPixel32(0, 0, 0xFFFF0000);
    bits->setPixel32(1, 0, 0xFF00FF00);
    bits->setPixel32(0, 1, 0xFF0000FF);
    bits->setPixel32(1, 1, 0xFFFFFFFF);
    // The 8 by 8 quad spans the whole 2 by 2 texture, so each texel covers 4 by 4 pixels. The
    // vertices run top left, top right, bottom left, bottom right, and the two triangles share the
    // diagonal between vertices 1 and 2.
    strip = make<KtStrip>(4.0, 4.0, kite::system::KtGraphicAsset(bits));
    *strip->vertices = {0, 0, 8, 0, 0, 8, 8, 8};
    *strip->indices = {0, 1, 2, 1, 3, 2};
    *strip->uvtData = {0, 0, 1, 0, 0, 1, 1, 1};
    add(strip);
    KtG::cameras->set_bgColor(0xFF000000);
  }
  void destroy() override {
    // The static Ref would otherwise keep the strip alive after its state is gone.
    strip = nullptr;
    KtState::destroy();
  }
};

class StripDrawTest : public GameFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    stage->setStageSize(16, 16);
    start(&StripState::staticClass());
    // Exactly one of the two flags is on. Both must be set before the reset() below, which makes
    // the camera that follows them.
    KtG::renderBlit = GetParam();
    KtG::renderTile = !GetParam();
    KtG::cameras->reset();           // a main camera of this mode
    KtG::mouse->set_visible(false);  // the drawn cursor would cover the corner
    frame(17);
    // A fatal failure in SetUp skips the test body, which dereferences the strip unchecked.
    ASSERT_NE(StripState::strip, nullptr);
  }
  // The stage as the window would show it.
  Ref<vellum::display::BitmapData> shown() {
    // The step comes first so that changes a test has just made to the strip or camera are drawn
    // before the stage is composed.
    frame(17);
    auto out = make<vellum::display::BitmapData>(16, 16, false, 0);
    vellum::render::Compositor compositor;
    compositor.renderStage(*stage, *out);
    return out;
  }
  // Offsets 1 and 6 fall in the first and second texel block on each axis. Pixel (3, 3) is the
  // last one of the red block and touches the shared diagonal, so colour blended in from the
  // neighbouring texels would show there.
  void expectQuadAt(const vellum::display::BitmapData& b, int x, int y) {
    EXPECT_EQ(b.getPixel32(x + 1, y + 1), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(x + 6, y + 1), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(x + 1, y + 6), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel32(x + 6, y + 6), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(x + 3, y + 3), 0xFFFF0000u);
  }
};

TEST_P(StripDrawTest, TheMeshShowsItsTextureAtTheSpritesPosition) {
  auto b = shown();
  expectQuadAt(*b, 4, 4);
  // The quad covers 4 to 11 on both axes, so a coordinate of 2 or 13 lies on the background.
  EXPECT_EQ(b->getPixel32(2, 2), 0xFF000000u);
  EXPECT_EQ(b->getPixel32(13, 13), 0xFF000000u);
  EXPECT_EQ(b->getPixel32(13, 5), 0xFF000000u);

  // Colours sort the mesh into another batch but do not change its pixels; scrolling moves it.
  StripState::strip->colors->assign({-1, -1, -1, -1});
  KtG::camera->scroll->set(2, 0);
  b = shown();
  expectQuadAt(*b, 2, 4);
  // Scrolled by 2, the quad covers x 2 to 9, so x 11 has turned from quad into background.
  EXPECT_EQ(b->getPixel32(11, 5), 0xFF000000u);

  StripState::strip->set_alpha(0);
  b = shown();
  // This pixel lies inside the scrolled quad, so black here means that the mesh was not drawn at
  // all.
  EXPECT_EQ(b->getPixel32(3, 5), 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(RenderModes, StripDrawTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "blit" : "tile";
                         });

}  // namespace
}  // namespace kite::testing

VELLUM_DEFINE_CLASS(kite::testing::StripState, "kite.testing.StripState", kite::KtState) {
  c.constructor();
}
