#include "kite/util/KtSpriteUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "kite/KtObject.h"
#include "kite/KtSprite.h"

namespace {

using kite::KtObject;
using kite::util::KtSpriteUtil;
using vellum::core::make;
using vellum::core::Ref;

TEST(KtSpriteUtilTest, SpaceLaysObjectsOutInSteps) {
  std::vector<Ref<KtObject>> objects{make<KtObject>(), make<KtObject>(7, 7), make<KtObject>()};
  KtSpriteUtil::space(objects, 10, 20, 5);
  const double expected[][2] = {{10, 20}, {15, 20}, {20, 20}};
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->x, expected[i][0]);
    EXPECT_EQ(objects[i]->y, expected[i][1]);
  }
  KtSpriteUtil::space(objects, 0, 100, -3, -40);
  EXPECT_EQ(objects[2]->x, -6);
  EXPECT_EQ(objects[2]->y, 20);
}

TEST(KtSpriteUtilTest, AlphaTweenGoesThroughTheSetter) {
  auto sprite = make<kite::KtSprite>();
  KtSpriteUtil::alphaTween(sprite, 1.5);
  EXPECT_EQ(sprite->alpha, 1) << "the setter clamps";
  KtSpriteUtil::alphaTween(sprite, 0.25);
  EXPECT_EQ(sprite->alpha, 0.25);
  EXPECT_EQ(sprite->colorTransform.alphaMultiplier, 0.25);
}

}  // namespace
