/*
 * Drives a colour swatch picker inside a test state and checks the members it builds, the grid it
 * lays out, the swatch it selects and the events it sends. The fixture makes the picker, adds it
 * to the holder and keeps a pointer to the state that records events. Palette swatches stand first
 * in the member list, followed by the selection frame and the preview, and several checks rely on
 * that order. A changed column limit shows only after step(), whereas a selection can be read at
 * once.
 */
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuTestUtil.h"
#include "kite/addons/ui/InputTextFixture.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;
using Colors = SwatchData::Colors;
using Strings = std::vector<std::string>;
using Selecter = KtUIColorSwatchSelecter;

Ref<SwatchData> data(const char* name, Colors colors) {
  return make<SwatchData>(name, std::make_shared<Colors>(std::move(colors)));
}
const Selecter::Graphic SQUARE{nullptr, 16, 16};

Selecter::SwatchList palette() {
  return {data("red", {0xFFFF0000u, 0xFF800000u}), data("green", {0xFF00FF00u, 0xFF008000u}),
          data("blue", {0xFF0000FFu, 0xFF000080u})};
}

class KtUIColorSwatchSelecterTest : public InputTextFixture {
 protected:
  Ref<KtState> makeHolder() override {
    auto state = make<MenuEventState>();
    events = state.get();
    return state;
  }
  // A 16 pixel square and a spacing of 2 give a pitch of 18 pixels. With maxColumns left at -1 the
  // whole palette stays in one row.
  Ref<Selecter> selecter(const Selecter::SwatchList& list, double maxColumns = -1) {
    auto s = make<Selecter>(0, 0, nullptr, std::nullopt, list, std::nullopt, 2, 2, maxColumns,
                            SQUARE, SQUARE);
    holder->add(s);
    return s;
  }
  // i counts members, not palette entries, and is not checked against the size of the list.
  Ref<KtUIColorSwatch> swatchAt(const Ref<Selecter>& s, size_t i) {
    return std::dynamic_pointer_cast<KtUIColorSwatch>((*s->get_members())[i]);
  }
  Strings names(const Ref<Selecter>& s) {
    Strings out;
    for (const auto& m : *s->get_members()) {
      // The frame and the preview are recognised by identity before the cast, since a swatch used
      // as the preview would otherwise be listed under its own name.
      if (m == s->_selectionSprite) out.push_back("frame");
      else if (m == s->_previewSwatch) out.push_back("preview");
      else if (auto w = std::dynamic_pointer_cast<KtUIColorSwatch>(m)) out.push_back(w->name.value_or("?"));
    }
    return out;
  }
  MenuEventState* events = nullptr;
};

TEST_F(KtUIColorSwatchSelecterTest, BuildsSwatchesAFrameAndAPreviewAndSelectsTheFirst) {
  auto s = selecter(palette());
  EXPECT_EQ(names(s), (Strings{"red", "green", "blue", "frame", "preview"}));
  EXPECT_EQ(s->get_numSwatches(), 3);
  EXPECT_EQ(s->get_selectedSwatch(), swatchAt(s, 0));
  EXPECT_EQ(*s->_selectionSprite->graphic->key, "selection_sprite_16x160xFFFFFFFF");
  // The border is 2 pixels thick and lies outside the 16 pixel swatch: pixels 0 and 1 are white, 2
  // to 17 are clear, and white starts again at 18.
  EXPECT_EQ(s->_selectionSprite->x, -2);
  EXPECT_EQ(s->_selectionSprite->y, -2);
  const auto& frame = s->_selectionSprite->graphic->bitmap;
  EXPECT_EQ(frame->getPixel32(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(frame->getPixel32(2, 2), 0u);
  EXPECT_EQ(frame->getPixel32(17, 17), 0u);
  EXPECT_EQ(frame->getPixel32(18, 18), 0xFFFFFFFFu);
  EXPECT_TRUE(s->_previewSwatch->equalsSwatch(swatchAt(s, 0)->colors));
  EXPECT_NE(s->_previewSwatch->colors, swatchAt(s, 0)->colors);

  auto bare = make<Selecter>();
  EXPECT_EQ(bare->get_numSwatches(), 0) << "the palette swatches, not the members minus 2";
}

TEST_F(KtUIColorSwatchSelecterTest, LaysTheGridOutAtTheNextUpdate) {
  auto s = selecter(palette());
  s->set_maxColumns(2);
  // Still the one-row position, 2 * 18 = 36. With two columns the third swatch then wraps to x 0
  // and y 18.
  EXPECT_EQ(swatchAt(s, 2)->x, 36) << "not at once";
  step();
  EXPECT_EQ(swatchAt(s, 0)->x, 0);
  EXPECT_EQ(swatchAt(s, 1)->x, 18);
  EXPECT_EQ(swatchAt(s, 1)->y, 0);
  EXPECT_EQ(swatchAt(s, 2)->x, 0);
  EXPECT_EQ(swatchAt(s, 2)->y, 18);
  EXPECT_EQ(s->_previewSwatch->x, -23);
  EXPECT_EQ(s->_previewSwatch->y, 18);
}

TEST_F(KtUIColorSwatchSelecterTest, SelectsByColoursNearestFirstAndTiesToTheEarlier) {
  auto list = palette();
  list.push_back(data("green again", {0xFF00FF00u, 0xFF008000u}));
  auto s = selecter(list);
  // 0xF0 against 0xFF in the green byte is the smallest difference, and both green entries have
  // it, so the lower index wins.
  s->selectByColors(data("x", {0xFF00F000u, 0xFF008000u}));
  EXPECT_EQ(s->get_selectedSwatch()->name, "green");
  // The swatches hold their data padded to four entries.
  s->selectByColors(data("x", {0xFF00FF00u, 0xFF008000u, 0, 0}), false);
  EXPECT_EQ(s->get_selectedSwatch()->name, "green");
  // With false as the second argument only an exact match counts. No swatch has 0xFF00F000, so the
  // selection is cleared and the frame hidden.
  s->selectByColors(data("x", {0xFF00F000u}), false);
  EXPECT_FALSE(s->get_selectedSwatch());
  EXPECT_FALSE(s->_selectionSprite->visible);
  swatchAt(s, 1)->set_visible(false);
  s->selectByColors(data("x", {0xFF00FF00u, 0xFF008000u}));
  EXPECT_EQ(s->get_selectedSwatch()->name, "green again") << "hidden swatches are passed over";
  s->selectByColors(data("x", {0, 0xFF800000u}));
  EXPECT_EQ(s->get_selectedSwatch()->name, "red") << "transparent entries do not count";

  s->selectByIndex(99);
  EXPECT_FALSE(s->get_selectedSwatch());
  // Four swatches take indexes 0 to 3, which makes 4 the first member that is not one of them.
  s->selectByIndex(4);
  EXPECT_FALSE(s->get_selectedSwatch()) << "the frame's index";
  s->selectByName("blue");
  EXPECT_EQ(s->get_selectedSwatch(), swatchAt(s, 2));
}

TEST_F(KtUIColorSwatchSelecterTest, APaletteClickSendsOnlyTheSelecterEvent) {
  auto s = selecter(palette());
  step();
  // The second swatch covers x 18 to 33, so this hits its centre.
  clickAt(18 + 8, 8);
  EXPECT_EQ(s->get_selectedSwatch()->name, "green");
  // One event in all: the swatch under the pointer must stay silent and leave the report to the
  // selecter.
  ASSERT_EQ(events->got.size(), 1u);
  EXPECT_TRUE(events->got[0].starts_with("click_color_swatch_selecter ")) << events->got[0];
  EXPECT_EQ(events->lastSender.get(), static_cast<IKtUIWidget*>(s.get()));
}

TEST_F(KtUIColorSwatchSelecterTest, ChangingColoursReusesSwatchesAndKeepsTheNearestChoice) {
  auto s = selecter(palette());
  s->selectByIndex(1);
  auto longer = palette();
  // Lime differs from the old green by 0x10 in red and in blue, closer than the other entries, so
  // the choice stays at index 1.
  longer[1] = data("lime", {0xFF10FF10u, 0xFF008000u});
  longer.push_back(data("white", {0xFFFFFFFFu, 0xFFFFFFFFu}));
  s->changeColors(longer);
  EXPECT_EQ(names(s), (Strings{"red", "green", "blue", "white", "frame", "preview"}))
      << "reused swatches keep their names";
  EXPECT_EQ(s->get_numSwatches(), 4);
  EXPECT_EQ(s->get_selectedSwatch(), swatchAt(s, 1)) << "the nearest, not the first";

  // Shrinking drops the surplus swatches that stood before the frame. Black becomes the choice as
  // the only candidate, shown by a swatch still named red.
  s->changeColors({data("black", {0xFF000000u, 0xFF000000u})});
  EXPECT_EQ(names(s), (Strings{"red", "frame", "preview"}));
  EXPECT_EQ(s->get_numSwatches(), 1);
  EXPECT_EQ(s->get_selectedSwatch(), swatchAt(s, 0));
  EXPECT_EQ(*swatchAt(s, 0)->colors->colors, (Colors{0xFF000000u, 0xFF000000u, 0, 0}));
}

TEST_F(KtUIColorSwatchSelecterTest, AnswersTheGameScreensByName) {
  auto s = selecter(palette());
  auto list = std::make_shared<vellum::core::DynamicArray>();
  for (const auto& d : palette()) list->push_back(Dynamic(Ref<vellum::core::Object>(d)));
  Reflect::callMethod(*s, "changeColors", {Dynamic(list)});
  Reflect::callMethod(*s, "selectByIndex", {Dynamic(2)});
  EXPECT_EQ(Reflect::callMethod(*s, "get_numSwatches", {}).as<int32_t>(), 3);
  EXPECT_EQ(Reflect::callMethod(*s, "get_selectedSwatch", {}).asObject().get(),
            static_cast<vellum::core::Object*>(swatchAt(s, 2).get()));
  Reflect::callMethod(*s, "selectByColors",
                      {Dynamic(Ref<vellum::core::Object>(palette()[0])), Dynamic(true),
                       Dynamic(true)});
  EXPECT_EQ(s->get_selectedSwatch(), swatchAt(s, 0));
  const auto fields = Reflect::fields(*s);
  const Strings own = {"spacingH",        "spacingV",     "maxColumns",      "_previewSwatch",
                       "skipButtonUpdate", "numSwatches", "selectedSwatch",  "destroyed",
                       "_previewGraphic", "_swatchGraphic", "_selectedSwatch", "_selectionSprite",
                       "_dirtyLayout"};
  // Inherited fields come first, so only the tail is compared; this check keeps the iterator below
  // from moving before the beginning.
  ASSERT_GE(fields.size(), own.size());
  EXPECT_EQ(Strings(fields.end() - static_cast<std::ptrdiff_t>(own.size()), fields.end()), own);
}

}  // namespace
}  // namespace kite::addons::ui::testing
