/*
 * Feeds sprite atlas descriptions in five formats to their readers and compares the resulting
 * frames with expected rectangles, source sizes, offsets and angles, or the raised error with an
 * expected message. Most tests start from a 64 by 64 sheet, read one description into it and look
 * frames up by name. A graphic keeps the first atlas read for it, so tests that read again under
 * the same key empty the cache first. Pixel checks compare painted frames with the sheet
 * coordinate each pixel came from.
 */
#include "kite/graphics/frames/KtAtlasFrames.h"

#include <gtest/gtest.h>

#include <string>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "loom/Assets.h"

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtAtlasFrames;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Filled by position in the tests: name, rectangle on the sheet, source size, offset, angle. The
// flips come last and default to false, so only mirrored frames need to give them. The rectangle
// is in stored orientation, so a turned frame may have w and h swapped against its source size.
struct Expected {
  const char* name;
  double x, y, w, h;
  double sourceW, sourceH;
  double offsetX, offsetY;
  int32_t angle;
  bool flipX = false;
  bool flipY = false;
};

// The ASSERT leaves only this helper when the name is missing: it guards the dereferences below,
// and the calling test goes on to its next frame. The trace puts the frame's name into each
// failure, since the failing lines are the same for every frame.
void expectFrame(const Ref<KtAtlasFrames>& atlas, const Expected& e) {
  SCOPED_TRACE(e.name);
  auto f = atlas->getByName(e.name);
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(f->frame->x, e.x);
  EXPECT_DOUBLE_EQ(f->frame->y, e.y);
  EXPECT_DOUBLE_EQ(f->frame->width, e.w);
  EXPECT_DOUBLE_EQ(f->frame->height, e.h);
  EXPECT_DOUBLE_EQ(f->sourceSize->x, e.sourceW);
  EXPECT_DOUBLE_EQ(f->sourceSize->y, e.sourceH);
  EXPECT_DOUBLE_EQ(f->offset->x, e.offsetX);
  EXPECT_DOUBLE_EQ(f->offset->y, e.offsetY);
  EXPECT_EQ(f->angle, e.angle);
  EXPECT_EQ(f->flipX, e.flipX);
  EXPECT_EQ(f->flipY, e.flipY);
}

std::vector<std::string> names(const Ref<KtAtlasFrames>& atlas) {
  std::vector<std::string> list;
  for (const auto& f : atlas->frames) list.push_back(f->name.value_or("<none>"));
  return list;
}

class KtAtlasFramesTest : public kite::test::FixtureAssetsTest {
 protected:
  // The key matters beyond the cache: readers quote it in their messages when the description is
  // given as text, as in "Sparrow atlas of "bad"".
  Ref<KtGraphic> sheet(const std::string& key = "sheet") { return graphic(64, 64, key); }

  // The error a reader raises for a description, or "" when it raises none.
  template <typename Reader>
  std::string errorOf(Reader read, const std::string& description) {
    // Without this, a graphic still cached under "bad" could bring its earlier atlas along, and
    // the reader would return that instead of reading the new description.
    emptyCache();
    try {
      read(sheet("bad"), description);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
};

}  // namespace

// Sparrow ---------------------------------------------------------------------------------------

TEST_F(KtAtlasFramesTest, SparrowFrames) {
  auto atlas = KtAtlasFrames::fromSparrow(sheet(), std::string("test:assets/sparrow.xml"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(names(atlas), (std::vector<std::string>{"idle_0", "idle_1", "turned", "turnedTrim",
                                                    "mirror", "notTurned", "edge"}));
  expectFrame(atlas, {"idle_0", 0, 0, 16, 16, 16, 16, 0, 0, 0});
  expectFrame(atlas, {"idle_1", 16, 0, 12, 14, 16, 16, 3, 4, 0});
  // Stored 30 wide and 40 high but turned, so the upright source is 40 by 30 and the angle is -90.
  expectFrame(atlas, {"turned", 32, 0, 30, 40, 40, 30, 0, 0, -90});
  // Turned and trimmed together: the stored 10 by 20 stands upright as 20 by 10, placed at (1, 2)
  // inside a 24 by 14 source.
  expectFrame(atlas, {"turnedTrim", 0, 16, 10, 20, 24, 14, 1, 2, -90});
  expectFrame(atlas, {"mirror", 0, 40, 8, 8, 8, 8, 0, 0, 0, true, false});
  expectFrame(atlas, {"notTurned", 8, 40, 8, 8, 8, 8, 0, 0, 0});
  // Clipped to the sheet: the part that is there stays where it was in the picture.
  expectFrame(atlas, {"edge", 60, 56, 4, 8, 8, 8, 0, 0, 0});
  // A turned frame paints upright.
  auto turned = atlas->getByName("turned")->paint();
  // Upright pixel (i, j) comes from sheet column 32 + 30 - 1 - j and row i. So (0, 0) is read from
  // (61, 0), and (39, 29) from (32, 39).
  ASSERT_EQ(turned->width(), 40);
  EXPECT_EQ(turned->getPixel32(0, 0), coordinate(61, 0));
  EXPECT_EQ(turned->getPixel32(39, 29), coordinate(32, 39));
}

TEST_F(KtAtlasFramesTest, ATextThatIsNoAssetIdIsTheDescription) {
  auto atlas = KtAtlasFrames::fromSparrow(
      sheet(), std::string("<TextureAtlas imagePath=\"../images/sheet.png\">"
                           "<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                           "</TextureAtlas>"));
  EXPECT_EQ(names(atlas), std::vector<std::string>{"a"});
}

TEST_F(KtAtlasFramesTest, AGraphicIsReadOnce) {
  auto g = sheet();
  auto atlas = KtAtlasFrames::fromSparrow(g, std::string("test:assets/sparrow.xml"));
  // The second call names another file and the third another format, yet both return the first
  // atlas. The count of 7 below shows that nothing was added to it either.
  EXPECT_EQ(KtAtlasFrames::fromSparrow(g, std::string("test:assets/texturepacker.xml")), atlas);
  EXPECT_EQ(KtAtlasFrames::fromTexturePackerJson(g, std::nullopt), atlas);
  EXPECT_EQ(g->get_atlasFrames(), atlas);
  EXPECT_EQ(atlas->get_numFrames(), 7);
  // No description and no atlas yet: nothing is made.
  auto fresh = sheet("fresh");
  EXPECT_EQ(KtAtlasFrames::fromSparrow(fresh, std::nullopt), nullptr);
  // The null result alone would not show this: an empty atlas could still have been registered
  // with the graphic, and a later read would then find it.
  EXPECT_TRUE(
      fresh->getFramesCollections(kite::graphics::frames::KtFrameCollectionType::ATLAS).empty());
  // A source that gives no graphic.
  EXPECT_EQ(KtAtlasFrames::fromSparrow("assets/none/such.png", std::string("<a/>")), nullptr);
}

TEST_F(KtAtlasFramesTest, ATurnedRegionClippedByTheSheetKeepsItsVisiblePartInPlace) {
  // The region spans columns 60 to 67 and the sheet ends at 63, so 4 of 8 columns remain. Turned
  // upright, that width becomes height: the source is 4 by 8 and the visible part starts at row 4.
  auto atlas = KtAtlasFrames::fromSparrow(
      sheet(), std::string("<TextureAtlas><SubTexture name=\"t\" x=\"60\" y=\"0\" width=\"8\" "
                           "height=\"4\" rotated=\"true\"/></TextureAtlas>"));
  // Stored columns 64..67 fall off the sheet: they are the top rows of the upright picture.
  expectFrame(atlas, {"t", 60, 0, 4, 4, 4, 8, 0, 4, -90});
  auto painted = atlas->getByName("t")->paint();
  ASSERT_EQ(painted->height(), 8);
  // Row 3 belongs to the part that fell off the sheet, so it must stay transparent.
  EXPECT_EQ(painted->getPixel32(0, 3), 0u);
  // The column is counted from the full width of 8, not the clipped 4: row 4 reads column 63 and
  // row 7 reads column 60. Using the clipped width would shift the picture.
  for (int32_t j = 4; j < 8; ++j)
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(painted->getPixel32(i, j), coordinate(60 + 8 - 1 - j, i)) << i << "," << j;
}

TEST_F(KtAtlasFramesTest, RegionsOffTheSheetBecomeEmptyFrames) {
  auto atlas = KtAtlasFrames::fromSparrow(
      sheet(),
      std::string("<a>"
                  "<SubTexture name=\"out\" x=\"100\" y=\"0\" width=\"8\" height=\"8\"/>"
                  "<SubTexture name=\"negative\" x=\"10\" y=\"0\" width=\"-5\" height=\"8\"/>"
                  "<SubTexture name=\"huge\" x=\"0\" y=\"0\" width=\"1e300\" height=\"8\"/>"
                  "</a>"));
  // A region that starts past the sheet's edge still yields a named frame with its source size, so
  // looking it up does not fail.
  EXPECT_EQ(atlas->getByName("out")->type, KtFrameKind::EMPTY);
  EXPECT_EQ(atlas->getByName("out")->sourceSize->x, 8);
  EXPECT_EQ(atlas->getByName("negative")->type, KtFrameKind::EMPTY);
  // The width is clipped to the sheet's 64 while the source size keeps 1e300, so the clipping has
  // to cope with values far beyond the integer range.
  expectFrame(atlas, {"huge", 0, 0, 64, 8, 1e300, 8, 0, 0, 0});
  EXPECT_EQ(atlas->getByName("out")->paint()->getPixel32(0, 0), 0u);
}

TEST_F(KtAtlasFramesTest, MalformedSparrowIsReportedByElement) {
  auto read = [](const Ref<KtGraphic>& g, const std::string& d) {
    KtAtlasFrames::fromSparrow(g, d);
  };
  // Elements are counted from 1. An element that lacks its name can be identified by that number
  // only; the others are quoted with their name as well. Giving frameX makes frameY required.
  struct Case {
    const char* description;
    const char* expected;  // a part of the message
  } cases[] = {
      {"<TextureAtlas><SubTexture name=\"a\"", "not XML"},
      {"", "no root element"},
      {"<!-- only a comment -->", "no root element"},
      {"<a><SubTexture x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></a>",
       "<SubTexture> (element 1) has no attribute \"name\""},
      {"<a><SubTexture name=\"n\" x=\"0\" y=\"0\" width=\"1\"/></a>",
       "<SubTexture name=\"n\"> (element 1) has no attribute \"height\""},
      {"<a><SubTexture name=\"n\" x=\"abc\" y=\"0\" width=\"1\" height=\"1\"/></a>",
       "attribute \"x\" is not a number: \"abc\""},
      {"<a><SubTexture name=\"n\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" frameX=\"0\"/></a>",
       "has no attribute \"frameY\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    std::string message = errorOf(read, c.description);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // The graphic's key stands in the message because the description came as text; one read from
    // an asset is reported by its id instead.
    EXPECT_NE(message.find("Sparrow atlas of \"bad\""), std::string::npos) << message;
  }
  // Entities are not expanded beyond the predefined ones, and deep nesting is harmless.
  std::string deep;
  // 100000 open tags that are never closed must end in an ordinary parse error, not in exhausted
  // stack.
  for (int i = 0; i < 100000; ++i) deep += "<d>";
  EXPECT_NE(errorOf(read, deep).find("not XML"), std::string::npos);
  std::string closed = "<a>" + deep;
  // The same depth with every tag closed is valid XML, and having no SubTexture it simply gives no
  // frames.
  for (int i = 0; i < 100000; ++i) closed += "</d>";
  EXPECT_EQ(errorOf(read, closed + "</a>"), "");
  EXPECT_EQ(errorOf(read,
                    "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                    "<a><SubTexture name=\"&e;\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></a>"),
            "");
  // errorOf leaves its graphic in the cache, so the atlas it read can be fetched by key. The name
  // is still the literal "&e;", which shows the entity was not replaced.
  EXPECT_EQ(names(KtAtlasFrames::findFrame(kite::KtG::bitmap->get("bad"))),
            (std::vector<std::string>{"&e;"}));
}

TEST_F(KtAtlasFramesTest, AFailedReadKeepsTheFramesBeforeTheError) {
  auto g = sheet();
  try {
    KtAtlasFrames::fromSparrow(g, std::string("test:assets/sparrow_missing_width.xml"));
    // Reached only if the reader raised nothing.
    FAIL();
  } catch (const vellum::core::Error& e) {
    // The whole message is compared here: the asset id takes the place of the graphic's key, and
    // the faulty element is the second one.
    EXPECT_EQ(e.message(),
              "Sparrow atlas \"test:assets/sparrow_missing_width.xml\": <SubTexture "
              "name=\"bad\"> (element 2) has no attribute \"width\"");
  }
  // Passing no description returns whatever atlas the graphic already has, here the one from the
  // failed read, holding the single frame parsed before the error.
  auto atlas = KtAtlasFrames::fromSparrow(g, std::nullopt);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(names(atlas), std::vector<std::string>{"good"});
}

// TexturePacker ---------------------------------------------------------------------------------

TEST_F(KtAtlasFramesTest, TexturePackerJsonArrayAndHashGiveTheSameFrames) {
  for (const char* file :
       {"test:assets/texturepacker_array.json", "test:assets/texturepacker_hash.json"}) {
    SCOPED_TRACE(file);
    // Without this the second file could be answered with the atlas of the first, and the
    // comparison would prove nothing.
    emptyCache();
    auto atlas = KtAtlasFrames::fromTexturePackerJson(sheet(), std::string(file));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(names(atlas), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    expectFrame(atlas, {"a.png", 0, 0, 16, 16, 16, 16, 0, 0, 0});
    expectFrame(atlas, {"b.png", 10, 20, 40, 30, 44, 36, 2, 3, -90});
    // Half of the 8 source columns are lost on the left, so the offset moves to 4. A frame clipped
    // at the right edge, such as Sparrow's "edge", keeps offset 0.
    expectFrame(atlas, {"c.png", 0, 0, 4, 8, 8, 8, 4, 0, 0});  // clipped at the left edge
  }
}

TEST_F(KtAtlasFramesTest, TexturePackerJsonKeepsDocumentOrderAndDefaults) {
  // "z" stands before "a", so a reader that sorted its keys would fail the order check. A null
  // "rotated" counts as not turned.
  auto atlas = KtAtlasFrames::fromTexturePackerJson(sheet(), std::string(R"({"frames": {
        "z": {"frame": {"x": 1}, "sourceSize": {}, "spriteSourceSize": {}},
        "a": {"frame": {"x": 2, "y": 2, "w": 2, "h": 2}, "rotated": null,
              "sourceSize": {"w": 2, "h": 2}, "spriteSourceSize": {"x": 0, "y": 0}}}})"));
  EXPECT_EQ(names(atlas), (std::vector<std::string>{"z", "a"}));
  EXPECT_EQ(atlas->getByName("z")->type, KtFrameKind::EMPTY);  // absent numbers are 0
  expectFrame(atlas, {"a", 2, 2, 2, 2, 2, 2, 0, 0, 0});
  emptyCache();
  // An array entry without "filename" is accepted and gives a frame without a name.
  auto unnamed = KtAtlasFrames::fromTexturePackerJson(
      sheet(), std::string(R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 4, "h": 4},
        "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}}]})"));
  EXPECT_EQ(names(unnamed), std::vector<std::string>{"<none>"});
  emptyCache();
  // A document without "frames" gives an atlas with no frames, not an error or null.
  EXPECT_EQ(KtAtlasFrames::fromTexturePackerJson(sheet(), std::string(R"({"meta": {}})"))
                ->get_numFrames(),
            0);
}

TEST_F(KtAtlasFramesTest, MalformedTexturePackerJsonIsReportedByFrame) {
  auto read = [](const Ref<KtGraphic>& g, const std::string& d) {
    KtAtlasFrames::fromTexturePackerJson(g, d);
  };
  // The two objects a frame needs besides "frame", spliced into the cases so that each one breaks
  // a single rule.
  const std::string sizes =
      R"("sourceSize": {"w": 1, "h": 1}, "spriteSourceSize": {"x": 0, "y": 0})";
  // Frames in an object are reported by key, those in an array by position counted from 1. The
  // last case is refused for its depth, before its content matters.
  struct Case {
    std::string description;
    const char* expected;
  } cases[] = {
      {"{\"frames\": [", "not JSON"},
      {R"({"frames": {"f": {)" + sizes + "}}}", "frame \"f\" has no \"frame\" object"},
      {R"({"frames": {"f": {"frame": {"x": 0}, "sourceSize": {"w": 1}}}})",
       "frame \"f\" has no \"spriteSourceSize\" object"},
      {R"({"frames": {"f": {"frame": {"x": "abc"}, )" + sizes + "}}}",
       "frame \"f\": \"x\" is not a number: \"abc\""},
      {R"({"frames": {"f": {"frame": {"x": 0}, "rotated": "yes", )" + sizes + "}}}",
       "frame \"f\": \"rotated\" is not true or false"},
      {R"({"frames": [{"filename": 3, "frame": {}, )" + sizes + "}]}",
       "frame 1: \"filename\" is not text"},
      {R"({"frames": [7]})", "frame 1 is not an object"},
      {std::string(1000, '[') + std::string(1000, ']'), "nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    // Cut short because the nesting case is 2000 characters long.
    SCOPED_TRACE(c.description.substr(0, 80));
    std::string message = errorOf(read, c.description);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_NE(message.find("TexturePacker JSON atlas of \"bad\""), std::string::npos) << message;
  }
}

TEST_F(KtAtlasFramesTest, TexturePackerJsonDepthCountsBracketsOutsideTexts) {
  auto read = [](const Ref<KtGraphic>& g, const std::string& d) {
    KtAtlasFrames::fromTexturePackerJson(g, d);
  };
  // The outer object is one level, so levels - 1 arrays are added: nested(64) is 1 + 63 and just
  // fits, nested(65) is one too many.
  auto nested = [](int levels) {
    return "{\"frames\": {}, \"x\": " + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + "}";
  };
  EXPECT_EQ(errorOf(read, nested(64)), "");
  EXPECT_NE(errorOf(read, nested(65)).find("nested deeper than 64 levels"), std::string::npos);
  // The text opens with an escaped quote. A counter that took it for the end of the text would
  // count the 100 brackets after it and refuse the document.
  const std::string inText = "{\"frames\": {}, \"x\": \"\\\"" + std::string(100, '[') + "\"}";
  EXPECT_EQ(errorOf(read, inText), "") << inText;
}

TEST_F(KtAtlasFramesTest, TexturePackerXmlFrames) {
  auto atlas =
      KtAtlasFrames::fromTexturePackerXml(sheet(), std::string("test:assets/texturepacker.xml"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(names(atlas),
            (std::vector<std::string>{"plain", "turned", "upper", "trimY", "trimmed", "<none>"}));
  expectFrame(atlas, {"plain", 0, 0, 16, 16, 16, 16, 0, 0, 0});
  // The source size equals the stored 10 by 20 although the frame is turned, unlike Sparrow, where
  // the two sides are swapped.
  expectFrame(atlas, {"turned", 16, 0, 10, 20, 10, 20, 0, 0, -90});
  expectFrame(atlas, {"upper", 26, 0, 10, 20, 10, 20, 0, 0, 0});
  expectFrame(atlas, {"trimY", 0, 20, 8, 8, 0, 0, 0, 3, 0});
  expectFrame(atlas, {"trimmed", 8, 20, 8, 6, 10, 10, 1, 2, 0});
  // The last frame has no name, so it can be reached by index only.
  EXPECT_DOUBLE_EQ(atlas->frames[5]->frame->x, 20);

  auto read = [](const Ref<KtGraphic>& g, const std::string& d) {
    KtAtlasFrames::fromTexturePackerXml(g, d);
  };
  EXPECT_NE(errorOf(read, "<a><sprite").find("TexturePacker XML atlas of \"bad\": not XML"),
            std::string::npos);
  EXPECT_NE(errorOf(read, "  ").find("no root element"), std::string::npos);
  // Numbers that are not numbers count as 0 in this format.
  EXPECT_EQ(errorOf(read, "<a><s n=\"q\" x=\"abc\" y=\"1\" w=\"2\" h=\"2\"/></a>"), "");
}

// Text formats ----------------------------------------------------------------------------------

TEST_F(KtAtlasFramesTest, LibGdxWithAndWithoutTheSizeLine) {
  auto atlas = KtAtlasFrames::fromLibGdx(sheet(), std::string("test:assets/libgdx.atlas"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(names(atlas), (std::vector<std::string>{"a", "b"}));
  expectFrame(atlas, {"a", 0, 0, 16, 16, 16, 16, 0, 0, 0});
  // Turned frames get +90 in this format, where the Sparrow and TexturePacker readers give -90.
  expectFrame(atlas, {"b", 16, 0, 40, 30, 44, 36, 2, 3, 90});

  emptyCache();
  auto text = *loom::Assets::getText("test:assets/libgdx.atlas");
  // 12 is the length of the line with its line break. Both must go, or an empty line would remain
  // in the header.
  text.erase(text.find("size: 64,64\n"), 12);
  auto noSize = KtAtlasFrames::fromLibGdx(sheet(), text);
  EXPECT_EQ(names(noSize), (std::vector<std::string>{"a", "b"}));
  expectFrame(noSize, {"b", 16, 0, 40, 30, 44, 36, 2, 3, 90});
}

TEST_F(KtAtlasFramesTest, LibGdxCountsWholeBlocksOnly) {
  std::string header = "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  std::string block =
      "s\n rotate: false\n xy: 1, 2\n size: 3, 4\n orig: 3, 4\n offset: 0, 0\n index: -1\n";
  // Block "t" stops after three of the seven lines a region takes, so it is left out without an
  // error while "s" before it is kept.
  auto atlas =
      KtAtlasFrames::fromLibGdx(sheet(), header + block + "t\n rotate: false\n xy: 0, 0\n");
  EXPECT_EQ(names(atlas), std::vector<std::string>{"s"});
  expectFrame(atlas, {"s", 1, 2, 3, 4, 3, 4, 0, 0, 0});
  emptyCache();
  // Three lines are fewer than even the short header has, which gives an empty atlas.
  EXPECT_EQ(KtAtlasFrames::fromLibGdx(sheet(), std::string("a\nb\nc"))->get_numFrames(), 0);
  emptyCache();
  std::string crlf =
      "page.png\r\nformat: RGBA8888\r\nfilter: Linear,Linear\r\nrepeat: none\r\n"
      "s\r\n rotate: false\r\n xy: 1, 2\r\n size: 3, 4\r\n orig: 3, 4\r\n"
      " offset: 0, 0\r\n index: -1";
  // Lines are split at the line feed alone, so the name keeps its carriage return. The last block
  // counts as whole although no line break follows it.
  auto carriage = KtAtlasFrames::fromLibGdx(sheet(), crlf);
  EXPECT_EQ(names(carriage), std::vector<std::string>{"s\r"});
}

TEST_F(KtAtlasFramesTest, GetDimensionsReadsTheNumbersAroundTheComma) {
  std::array<int32_t, 2> temp{};
  EXPECT_EQ(KtAtlasFrames::getDimensions("  xy: 12, -7", temp), (std::array<int32_t, 2>{12, -7}));
  // "0x" directly after the colon makes the number hexadecimal, so 0x10 is 16.
  EXPECT_EQ(KtAtlasFrames::getDimensions("size:0x10,5", temp), (std::array<int32_t, 2>{16, 5}));
  // Hexadecimal only when "0x" opens the number's text: after the blank it reads as decimal 0.
  EXPECT_EQ(KtAtlasFrames::getDimensions("size: 0x10,5", temp), (std::array<int32_t, 2>{0, 5}));
  EXPECT_EQ(KtAtlasFrames::getDimensions("nothing here", temp), (std::array<int32_t, 2>{0, 0}));
}

TEST_F(KtAtlasFramesTest, SpriteSheetPackerLines) {
  auto atlas = KtAtlasFrames::fromSpriteSheetPacker(
      sheet(), std::string("test:assets/spritesheetpacker.txt"));
  EXPECT_EQ(names(atlas), (std::vector<std::string>{"a", "b"}));
  expectFrame(atlas, {"a", 1, 2, 3, 4, 3, 4, 0, 0, 0});
  expectFrame(atlas, {"b", 10, 10, 8, 8, 8, 8, 0, 0, 0});
  emptyCache();
  // The double blank makes an empty field that reads as 0, so the fields are 1, 0, 2, 3 and the
  // final 4 is left over.
  auto doubled = KtAtlasFrames::fromSpriteSheetPacker(sheet(), std::string("a = 1  2 3 4"));
  expectFrame(doubled, {"a", 1, 0, 2, 3, 2, 3, 0, 0, 0});

  auto read = [](const Ref<KtGraphic>& g, const std::string& d) {
    KtAtlasFrames::fromSpriteSheetPacker(g, d);
  };
  // Lines are counted from 1, and the valid first line does not hide the error in the second.
  EXPECT_EQ(errorOf(read, "a = 1 2 3 4\nbroken"),
            "SpriteSheetPacker atlas of \"bad\": line 2 has no \"=\"");
}

// Borders ---------------------------------------------------------------------------------------

TEST_F(KtAtlasFramesTest, AddBorderInsetsEveryFrameOnce) {
  auto atlas =
      KtAtlasFrames::fromSpriteSheetPacker(sheet(), std::string("a = 0 0 16 16\nb = 16 0 8 8"));
  // A zero border changes nothing, so the same atlas comes back instead of a copy.
  EXPECT_EQ(atlas->addBorder(KtPoint::get(0, 0)), atlas);
  auto bordered = vellum::core::cast<KtAtlasFrames>(atlas->addBorder(KtPoint::get(1, 1)));
  ASSERT_TRUE(bordered);
  EXPECT_NE(bordered, atlas);
  EXPECT_EQ(bordered->border->x, 1);
  // Each side moves in by 1: x and y grow by 1, while width and height shrink by 2, from 16 to 14.
  // The source size shrinks along with them.
  expectFrame(bordered, {"a", 1, 1, 14, 14, 14, 14, 0, 0, 0});
  expectFrame(bordered, {"b", 17, 1, 6, 6, 6, 6, 0, 0, 0});
  // The bordered atlas is kept with the graphic under its border size, so asking again, or
  // searching by that border, gives the same object.
  EXPECT_EQ(atlas->addBorder(KtPoint::get(1, 1)), bordered);
  EXPECT_EQ(KtAtlasFrames::findFrame(atlas->get_parent(), KtPoint::get(1, 1)), bordered);
  // Adding a border must not replace the plain atlas as the graphic's default.
  EXPECT_EQ(atlas->get_parent()->get_atlasFrames(), atlas);
}

TEST_F(KtAtlasFramesTest, EveryFormatRefusesMoreFramesThanTheLimitBeforeMakingAny) {
  using Reader = Ref<KtAtlasFrames> (*)(const kite::system::KtGraphicAsset&,
                                        const std::optional<std::string>&);
  // One more than the limit, the smallest count that has to be refused.
  const size_t n = KtAtlasFrames::MAX_FRAMES + 1;
  auto repeat = [&](const std::string& item) {
    std::string out;
    out.reserve(item.size() * n);
    for (size_t i = 0; i < n; ++i) out += item;
    return out;
  };
  std::string json = "{\"frames\": [" +
                     repeat(R"({"frame": {}, "sourceSize": {}, "spriteSourceSize": {}},)");
  // Overwrites the comma after the last item with the bracket that closes the array, since a
  // trailing comma is not valid JSON.
  json.back() = ']';
  json += "}";
  // The items are well formed in each format, so the count is the only thing left to refuse. All
  // five readers share one signature, which lets a plain function pointer select them.
  struct Case {
    const char* format;
    Reader read;
    std::string description;
  } cases[] = {
      {"Sparrow", &KtAtlasFrames::fromSparrow,
       "<a>" + repeat(R"(<SubTexture name="s" x="0" y="0" width="1" height="1"/>)") + "</a>"},
      {"TexturePacker XML", &KtAtlasFrames::fromTexturePackerXml,
       "<a>" + repeat(R"(<sprite x="0" y="0" w="1" h="1"/>)") + "</a>"},
      {"TexturePacker JSON", &KtAtlasFrames::fromTexturePackerJson, json},
      {"LibGDX", &KtAtlasFrames::fromLibGdx,
       "p.png\nsize: 1,1\nformat: A\nfilter: A,A\nrepeat: none\n" +
           repeat("s\nrotate: false\nxy: 0, 0\nsize: 1, 1\norig: 1, 1\noffset: 0, 0\nindex: -1\n")},
      {"SpriteSheetPacker", &KtAtlasFrames::fromSpriteSheetPacker, repeat("s = 0 0 1 1\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    emptyCache();
    // Kept in a variable so the graphic can be searched for its atlas after the reader has thrown.
    Ref<KtGraphic> g = sheet("big");
    std::string message;
    try {
      c.read(g, c.description);
    } catch (const vellum::core::Error& e) {
      message = e.message();
    }
    EXPECT_NE(message.find(std::string(c.format) + " atlas of \"big\": more than 65536 frames"),
              std::string::npos)
        << message;
    // The atlas exists but is empty, so the count is checked before the first frame is made. A
    // faulty element behaves differently: there the frames before it stay.
    auto atlas = KtAtlasFrames::findFrame(g);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->frames.size(), 0u) << "nothing of a refused description is kept";
  }
}
