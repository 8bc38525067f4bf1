/*
 * Checks that the engine's embedded button image, fonts and sounds come out the same whichever way
 * they are reached. The routes compared are the asset library by id, the generated __ASSET__
 * classes made directly or by name through Reflect, and the raw bytes in KtResources. The tests
 * share the AssetFolder fixture, whose library() supplies the library to those that look assets up
 * by id.
 */
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "evig1/__ASSET__kite_fonts_kitepixel_ttf.h"
#include "evig1/__ASSET__kite_fonts_kitesans_ttf.h"
#include "evig1/__ASSET__kite_images_ui_button_png.h"
#include "evig1/__ASSET__kite_sounds_beep_ogg.h"
#include "evig1/__ASSET__kite_sounds_kite_ogg.h"
#include "kite/system/KtResources.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/graphics/Image.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Reflect;

using EmbeddedAssetTest = AssetFolder;

TEST_F(EmbeddedAssetTest, TheButtonIsThreeFramesOf80By20) {
  auto lib = library();
  auto a = lib->getImage("kite/images/ui/button.png");
  auto b = lib->getImage("kite/images/ui/button.png");
  ASSERT_TRUE(a && b);
  // Each request gives its own image object, yet the pixels compared below are equal.
  EXPECT_NE(a, b);
  // Three frames of 20 rows stacked give the height of 60, so the rows 10, 30 and 50 sampled below
  // fall in the middle of rows 0-19, 20-39 and 40-59.
  ASSERT_EQ(a->width(), 80);
  ASSERT_EQ(a->height(), 60);
  EXPECT_EQ(a->getPixels(a->rect()), b->getPixels(b->rect()));
  // Opaque frames that differ from each other: up, over, down.
  const uint32_t up = a->getPixel32(40, 10), over = a->getPixel32(40, 30),
                 down = a->getPixel32(40, 50);
  // The top byte of a pixel is its alpha, so the shift leaves 0xFF for an opaque one.
  EXPECT_EQ(up >> 24, 0xFFu);
  EXPECT_NE(up, over);
  EXPECT_NE(up, down);
  EXPECT_NE(over, down);
  // Each frame has its outline on its own rows.
  for (int frame = 0; frame < 3; ++frame) {
    // For frame 1 this compares the top edge at (40, 20) with the left edge at (0, 30); the next
    // check wants that edge to differ from the middle at (40, 30).
    EXPECT_EQ(a->getPixel32(40, frame * 20), a->getPixel32(0, frame * 20 + 10)) << frame;
    EXPECT_NE(a->getPixel32(40, frame * 20), a->getPixel32(40, frame * 20 + 10)) << frame;
  }
  auto png = kite::system::KtResources::get(__ASSET__kite_images_ui_button_png::resourceName);
  ASSERT_TRUE(png);
  // P is no hex digit, so the escape ends after 89 and the literal is the four bytes that open a
  // PNG file.
  EXPECT_EQ(std::string(png->begin(), png->begin() + 4), "\x89PNG");
  // Made from the drawing without its bytes, the pixels its bytes decode to.
  const auto decoded = vellum::display::BitmapData::fromBytes(*png);
  EXPECT_EQ(a->getPixels(a->rect()), decoded->getPixels(decoded->rect()));
}

TEST_F(EmbeddedAssetTest, TheEngineFontsAreNamedForTheEngineAndFoundByNameOnly) {
  struct Case {
    vellum::core::Ref<loom::text::Font> font;
    const char* name;
    const char* family;
  };
  for (const auto& c :
       {Case{make<__ASSET__kite_fonts_kitesans_ttf>(), "Kite Sans", "DejaVu Sans"},
        Case{make<__ASSET__kite_fonts_kitepixel_ttf>(), "Kite Pixel", "DejaVu Sans Mono"}}) {
    ASSERT_TRUE(c.font->src()) << c.name;
    // The name is the engine's own while the family differs from it: the font named Kite Sans
    // reports DejaVu Sans.
    EXPECT_EQ(c.font->name, c.name);
    EXPECT_EQ(c.font->familyName(), c.family);
    EXPECT_FALSE(c.font->fontPath());
  }
  auto lib = library();
  auto font = lib->getFont("kite/fonts/kitesans.ttf");
  // The library hands back the generated class itself, not just some font with the same glyphs,
  // and a new object at each call.
  EXPECT_TRUE(Reflect::is<__ASSET__kite_fonts_kitesans_ttf>(font.get()));
  EXPECT_NE(font, lib->getFont("kite/fonts/kitesans.ttf"));
}

TEST_F(EmbeddedAssetTest, ArgumentsToTheClassesAreIgnored) {
  // An arbitrary number and string: each object built with them must equal one made without
  // arguments, or carry its usual name.
  const vellum::core::DynamicArray args{1, "x"};
  auto image = cast<loom::graphics::Image>(
      Reflect::createInstance("__ASSET__kite_images_ui_button_png", args));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels(), make<__ASSET__kite_images_ui_button_png>()->pixels());
  auto font =
      cast<loom::text::Font>(Reflect::createInstance("__ASSET__kite_fonts_kitepixel_ttf", args));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "Kite Pixel");
  EXPECT_EQ(font->src()->bytes(), make<__ASSET__kite_fonts_kitepixel_ttf>()->src()->bytes());
  auto sound =
      cast<loom::utils::Bytes>(Reflect::createInstance("__ASSET__kite_sounds_kite_ogg", args));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->data, make<__ASSET__kite_sounds_kite_ogg>()->data);
  auto gameFont =
      cast<loom::text::Font>(Reflect::createInstance("__ASSET__assets_fonts_verdana_ttf", args));
  ASSERT_TRUE(gameFont);
  EXPECT_EQ(gameFont->name, "Verdana");
}

TEST_F(EmbeddedAssetTest, TheEngineSoundsAreTheEmbeddedOggFilesByteForByte) {
  auto lib = library();
  // The first pair spells out its type so that the second can be written as bare braces.
  for (const auto& [id, resource] :
       {std::pair<const char*, const char*>{"kite/sounds/beep.ogg",
                                            __ASSET__kite_sounds_beep_ogg::resourceName},
        {"kite/sounds/kite.ogg", __ASSET__kite_sounds_kite_ogg::resourceName}}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(kite::system::KtResources::exists(resource));
    auto bytes = lib->getBytes(id);
    ASSERT_TRUE(bytes);
    // Guards the four-byte read below against running past the end.
    ASSERT_GE(bytes->size(), 4u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "OggS");
    EXPECT_EQ(*bytes, *kite::system::KtResources::get(resource));
    auto audio = lib->getAudioBuffer(id);
    ASSERT_TRUE(audio);
    // The audio buffer holds the Ogg file still encoded, not decoded samples.
    EXPECT_EQ(audio->data(), *bytes);
  }
}

}  // namespace
