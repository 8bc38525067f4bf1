/*
 * Checks how one colour swatch turns a colour scheme into pixels, a cache key and a click report.
 * The scheme is copied and padded to four entries, painted as nested rings into a square bitmap,
 * and stored under a key made of the template's key and the colours, so that equal swatches share
 * one graphic. Setting a colour changes both the scheme and the image. The painting tests sample a
 * diagonal of the bitmap, and the click test reads the events recorded by the fixture's state.
 */
#include "kite/addons/ui/KtUIColorSwatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuTestUtil.h"
#include "kite/KtG.h"
#include "kite/addons/ui/InputTextFixture.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Colors = SwatchData::Colors;
using Strings = std::vector<std::string>;

Ref<SwatchData> data(Colors colors, const char* name = "s") {
  return make<SwatchData>(name, std::make_shared<Colors>(std::move(colors)));
}

class KtUIColorSwatchTest : public InputTextFixture {
 protected:
  Ref<KtState> makeHolder() override {
    auto state = make<MenuEventState>();
    events = state.get();
    return state;
  }
  // No template image is given, so the swatch is painted at 16 by 16. Null colours make a
  // single-coloured swatch that shows color as its tint.
  Ref<KtUIColorSwatch> square(const Ref<SwatchData>& colors, uint32_t color = 0xFFFFFFu) {
    return make<KtUIColorSwatch>(0, 0, color, colors, nullptr, nullptr, 16, 16);
  }
  // The swatch's own events, apart from those of the button beneath.
  Strings swatchEvents() {
    Strings out;
    for (const auto& line : events->got)
      if (line.starts_with("click_color_swatch")) out.push_back(line);
    return out;
  }
  MenuEventState* events = nullptr;
};

// The colour of each pixel on the diagonal from the corner to the centre.
std::vector<uint32_t> diagonal(const Ref<KtUIColorSwatch>& s) {
  std::vector<uint32_t> out;
  // Eight samples reach the middle of a 16 pixel square. The rings are square and concentric, so
  // the run length of a colour is the thickness of its ring.
  for (int32_t i = 0; i < 8; ++i) out.push_back(s->graphic->bitmap->getPixel32(i, i));
  return out;
}

TEST_F(KtUIColorSwatchTest, PaintsTheSchemeAsNestedRingsInABlackFrame) {
  auto s = square(make<SwatchData>("dummy"));
  EXPECT_EQ(s->_origKey, "Swatch16x16");
  EXPECT_EQ(s->colorKey(), "Swatch16x16+#FFFFFF+#888888+#444444+#000000");
  EXPECT_EQ(*s->graphic->key, s->colorKey());
  // Four colours share 7 pixels, int(7 / 4) = 1 each, inside a 1 pixel black frame. The last
  // colour lies outermost, so the frame and the black ring look like one 2 pixel band, and white
  // fills what is left from pixel 4.
  EXPECT_EQ(diagonal(s), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFF444444u,
                                                0xFF888888u, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                0xFFFFFFFFu, 0xFFFFFFFFu}));
  const auto& bmp = s->graphic->bitmap;
  EXPECT_EQ(bmp->getPixel32(11, 11), 0xFFFFFFFFu) << "an 8 by 8 centre at (4, 4)";
  EXPECT_EQ(bmp->getPixel32(12, 12), 0xFF888888u);
  EXPECT_EQ(bmp->getPixel32(15, 8), 0xFF000000u);
  EXPECT_EQ(bmp->getPixel32(14, 8), 0xFF000000u);
  EXPECT_EQ(bmp->getPixel32(13, 8), 0xFF444444u);
  EXPECT_TRUE(s->multiColored);
  EXPECT_EQ(s->hilight, 0xFFFFFFFFu);
  EXPECT_EQ(s->shadowDark, 0xFF000000u);
}

TEST_F(KtUIColorSwatchTest, ACopyPaddedWithZeroesShowsOnlyItsColours) {
  auto given = data({0xFFFF0000u, 0xFF00FF00u});
  auto s = square(given);
  EXPECT_NE(s->colors, given);
  EXPECT_EQ(*s->colors->colors, (Colors{0xFFFF0000u, 0xFF00FF00u, 0, 0}));
  EXPECT_EQ(given->colors->size(), 2u);
  EXPECT_TRUE(s->colorKey().ends_with("+#000000+#000000"));
  // Two rings of int(7 / 2) = 3 pixels: green outside, red inside.
  EXPECT_EQ(diagonal(s), (std::vector<uint32_t>{0xFF000000u, 0xFF00FF00u, 0xFF00FF00u,
                                                0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u,
                                                0xFFFF0000u, 0xFFFF0000u}));
  auto black = square(data({0, 0}));
  EXPECT_EQ(diagonal(black), std::vector<uint32_t>(8, 0xFF000000u)) << "nothing to paint";
}

TEST_F(KtUIColorSwatchTest, EqualSwatchesShareOnePaintedBitmap) {
  auto first = square(make<SwatchData>("dummy"));
  const auto& cached = first->graphic;
  // Neither names nor separate objects count: the same default template and the same colours lead
  // to the same graphic.
  auto asset = make<KtUIColorSwatch>(0, 0, 0xFFFFFFu, make<SwatchData>("a"));
  auto second = make<KtUIColorSwatch>(0, 0, 0xFFFFFFu, make<SwatchData>("b"));
  EXPECT_EQ(asset->graphic, second->graphic) << "same template, same colours";
  EXPECT_EQ(asset->_origKey, second->_origKey);
  EXPECT_TRUE(cached);
  EXPECT_TRUE(KtG::bitmap->checkCache(first->colorKey()));
}

TEST_F(KtUIColorSwatchTest, ColourSettersChangeTheSchemeAndTheImage) {
  auto s = square(make<SwatchData>("dummy"));
  const uint32_t tint = s->color;
  // On a multi-coloured swatch this replaces entry 1, the ring at pixel 3, and leaves the tint
  // alone.
  s->set_color(0xFF0000FFu);
  EXPECT_EQ(s->midtone, 0xFF0000FFu);
  EXPECT_EQ((*s->colors->colors)[1], 0xFF0000FFu);
  EXPECT_EQ(s->color, tint) << "multi-coloured, the tint stays";
  EXPECT_EQ(s->graphic->bitmap->getPixel32(3, 3), 0xFF0000FFu);
  // Writing past the end extends the list: entries 4 and 5 are filled with 0, and the key then
  // lists them as #000000.
  s->setColorAtIndex(0xFF010203u, 6);
  EXPECT_EQ(s->colors->colors->size(), 7u);
  EXPECT_EQ((*s->colors->colors)[4], 0u);
  EXPECT_TRUE(s->colorKey().ends_with("+#000000+#000000+#010203"));

  // Without a scheme the graphic is the bare template under its own key, and the colour comes from
  // the tint.
  auto single = square(nullptr, 0xFFFF0000u);
  EXPECT_FALSE(single->multiColored);
  EXPECT_EQ(single->color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(*single->graphic->key, single->_origKey);
}

TEST_F(KtUIColorSwatchTest, AClickCallsTheCallbackThenReportsTheColours) {
  int calls = 0;
  auto s = make<KtUIColorSwatch>(10, 10, 0xFFFFFFu, make<SwatchData>("dummy"), nullptr,
                                 [&calls] { ++calls; }, 16, 16);
  holder->add(s);
  step();
  clickAt(18, 18);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(swatchEvents(), (Strings{"click_color_swatch " + s->colors->toString()}));
  EXPECT_EQ(events->lastSender.get(), static_cast<IKtUIWidget*>(s.get()));
  // Switching the broadcast off silences the events, including those of the button beneath, but
  // the callback still runs.
  s->broadcastToKtUI = false;
  events->got.clear();
  clickAt(18, 18);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(events->got.empty());

  EXPECT_TRUE(s->equalsSwatch(make<SwatchData>("other")));
  EXPECT_EQ(s->getRawDifferenceSwatch(make<SwatchData>("other")), 0);
  // Different names had no effect above, but alpha counts: 0x00FFFFFF does not equal 0xFFFFFFFF.
  EXPECT_FALSE(s->equalsSwatch(data({0x00FFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u})));
}

TEST_F(KtUIColorSwatchTest, ReflectsItsFieldsInOrder) {
  auto s = square(make<SwatchData>("dummy"));
  const auto fields = vellum::core::Reflect::fields(*s);
  const Strings own = {"multiColored", "hilight", "midtone",  "shadowMid", "shadowDark",
                       "colors",       "_origKey", "_skipRefresh", "callback"};
  // Guards the subtraction from end() below; only the fields after the inherited ones are
  // compared.
  ASSERT_GE(fields.size(), own.size());
  EXPECT_EQ(Strings(fields.end() - static_cast<std::ptrdiff_t>(own.size()), fields.end()), own);
}

}  // namespace
}  // namespace kite::addons::ui::testing
