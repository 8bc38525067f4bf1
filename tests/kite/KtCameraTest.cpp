#include <gtest/gtest.h>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

using kite::KtCamera;
using kite::KtG;
using vellum::core::make;

TEST(KtCamera, SizeAndZoomFallBackToTheGameAndTheDefault) {
  int32_t w = KtG::width, h = KtG::height;
  KtG::width = 800;
  KtG::height = 600;
  auto c = make<KtCamera>();
  EXPECT_EQ(c->width, 800);
  EXPECT_EQ(c->height, 600);
  EXPECT_EQ(c->zoom, KtCamera::defaultZoom);
  EXPECT_EQ(c->bgColor, 0xFF000000u);  // no main camera yet
  EXPECT_EQ(c->kiteType, 0);
  ASSERT_NE(c->scroll, nullptr);
  EXPECT_EQ(c->scroll->x, 0);

  auto d = make<KtCamera>(0.0, 0.0, 320, 240, 2.0);
  EXPECT_EQ(d->width, 320);
  EXPECT_EQ(d->zoom, 2);
  KtG::camera = d;
  d->bgColor = 0xFF112233;
  EXPECT_EQ(make<KtCamera>()->bgColor, 0xFF112233u);  // the main camera's colour
  KtG::camera = nullptr;
  KtG::width = w;
  KtG::height = h;

  auto scroll = d->scroll;
  d->destroy();
  EXPECT_TRUE(scroll->_inPool);
  d->destroy();
  EXPECT_FALSE(d->exists);
}
